/*
 * Keeps shape pictures drawn by DrawScenePicture in a byte-bounded store. Each picture is keyed by
 * the character, the transform with its whole-pixel translation removed and its fraction rounded
 * to quarter pixels, and the visible box. Paint first takes in what workers have finished. It then
 * shows a stored picture, draws on the calling thread when the deadline is forever, or starts a
 * worker and waits until the deadline, falling back to the character's latest picture. Workers
 * only append to the shared Finished list; pictures enter the store on the painting thread alone.
 * Eviction runs from the back of m_Recent, whose iterators each Stored entry keeps.
 */
#include "ShapePictures.h"

#include <QThreadPool>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "CoverageRaster.h"
#include "ShapePicture.h"

// What the workers hand back; shared with them, so that a worker that ends
// after its movie was closed still has somewhere to put its picture.
struct ShapePictures::Finished {
    // Guards `pictures`; `arrived` is notified after each append.
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<std::pair<Key, Picture>> pictures;
};

namespace {

// A shape moved by a fraction of a pixel shows the picture drawn at the
// nearest quarter pixel.
constexpr double SubpixelSteps = 4;
// Translations past this many pixels are not split into whole pixels.
constexpr double MaxOrigin = 1 << 24;
// Hairlines and antialiasing reach this far beyond a shape's outline.
constexpr double MarginPixels = 2;

QThreadPool& Workers() {
    // One pool for all instances; a function-local static is initialised once, even when first
    // reached on several threads.
    static QThreadPool pool;
    static const bool sized = [] {
        // Big shapes use a core or two, never the whole machine.
        pool.setMaxThreadCount(2);
        return true;
    }();
    (void)sized;
    return pool;
}

// How far the transform stretches a length at most.
double Stretch(const QTransform& t) {
    // The square root of the sum of the squares of the linear part, which is never below the
    // largest stretch. A uniform scale of 2 gives about 2.83.
    return std::sqrt(t.m11() * t.m11() + t.m12() * t.m12() + t.m21() * t.m21() + t.m22() * t.m22());
}

}  // namespace

ShapePictures::ShapePictures(qint64 maxBytes) : m_MaxBytes(maxBytes), m_pFinished(std::make_shared<Finished>()) {}

ShapePictures::~ShapePictures() = default;

void ShapePictures::Paint(QPainter& painter, const Character& character, const QTransform& transform,
                          const QRectF& bounds, double reach, const std::function<ShapeScene()>& scene,
                          const QDeadlineTimer& deadline) {
    // Taking in first frees m_Drawing for characters whose worker has ended and makes their
    // pictures available to this frame.
    TakeFinished();
    const auto paintWithQt = [&] {
        painter.save();
        PaintScene(painter, scene(), transform);
        painter.restore();
    };
    // Splits the translation. For dx 100.3 the whole part is 100 and the rest 0.3 rounds to 1 step
    // of 4, which is 0.25 pixel.
    const double wholeX = std::floor(transform.dx()), wholeY = std::floor(transform.dy());
    // Written as a negation so that a NaN translation, for which every comparison is false, also
    // falls back to Qt.
    if (!(std::abs(wholeX) < MaxOrigin && std::abs(wholeY) < MaxOrigin)) return paintWithQt();
    const QPoint origin(static_cast<int>(wholeX), static_cast<int>(wholeY));
    // The transform from the whole-pixel origin; pictures are kept under it.
    const QTransform local(transform.m11(), transform.m12(), transform.m21(), transform.m22(),
                           std::round((transform.dx() - wholeX) * SubpixelSteps) / SubpixelSteps,
                           std::round((transform.dy() - wholeY) * SubpixelSteps) / SubpixelSteps);
    const QRect device = QRect(QPoint(0, 0), QSize(painter.device()->width(), painter.device()->height()));
    // The margin is in pixels: the stroke reach in twips scaled by the stretch, plus the fixed
    // margin.
    const double margin = MarginPixels + reach * Stretch(local);
    const QRectF covered = local.mapRect(bounds).adjusted(-margin, -margin, margin, margin);
    if (!std::isfinite(covered.width()) || !std::isfinite(covered.height())) return paintWithQt();
    // The device rectangle is moved into the whole-pixel origin's coordinates, so only the
    // on-screen part is drawn and kept.
    const QRectF visible = covered & QRectF(device.translated(-origin));
    if (visible.isEmpty()) return;
    const QRect box = visible.toAlignedRect();
    // A visible box larger than the raster may cover is painted by Qt every frame.
    if (qint64{box.width()} * box.height() > CoverageRaster::MaxPixels) return paintWithQt();

    // The box is part of the key, so a stored picture is reused only for the same visible part.
    const Key key{character.Key(),
                  {local.m11(), local.m12(), local.m21(), local.m22(), local.dx(), local.dy()},
                  {box.x(), box.y(), box.width(), box.height()}};
    const QPoint at = origin + box.topLeft();
    if (m_Pictures.contains(key)) return Show(painter, key, at);
    // Kept with the picture so that StandIn can place it under a later transform.
    const QTransform toPicture = local * QTransform::fromTranslate(-box.x(), -box.y());
    if (deadline.isForever()) {
        const QImage image = DrawScenePicture(scene(), local, box);
        // Keep may refuse the image (null or over budget), but it is still drawn this once.
        Keep(key, {image, toPicture});
        painter.save();
        painter.resetTransform();
        painter.drawImage(at, image);
        painter.restore();
        return;
    }
    // Only one worker per character id. When one is already busy, nothing starts, and
    // drawing->second holds the key it is drawing.
    const auto [drawing, idle] = m_Drawing.try_emplace(character.id, key);
    if (idle) {
        // The task holds its own share of Finished, so it can end after this object is gone. The
        // scene is detached so its paths share no data with the movie thread's.
        Workers().start([finished = m_pFinished, key, own = Detached(scene()), local, box, toPicture] {
            Picture drawn{DrawScenePicture(own, local, box), toPicture};
            const std::lock_guard lock(finished->lock);
            finished->pictures.emplace_back(key, std::move(drawn));
            finished->arrived.notify_all();
        });
    }
    // Waiting is worth it only for the picture this frame needs.
    if (drawing->second == key) {
        std::unique_lock lock(m_pFinished->lock);
        // The predicate guards against spurious wakeups and against pictures of other keys
        // arriving first.
        m_pFinished->arrived.wait_until(lock, deadline.deadline<std::chrono::steady_clock>(), [&] {
            for (const auto& [finishedKey, picture] : m_pFinished->pictures)
                if (finishedKey == key) return true;
            return false;
        });
    }
    TakeFinished();
    if (m_Pictures.contains(key)) return Show(painter, key, at);
    // No picture in time: the latest one of this character is stretched into place, or nothing is
    // drawn if none is kept.
    StandIn(painter, character.id, transform);
}

bool ShapePictures::TakeFinished() {
    std::vector<std::pair<Key, Picture>> arrived;
    {
        const std::lock_guard lock(m_pFinished->lock);
        // Swapping under the lock keeps workers blocked only for the swap, not for Keep.
        arrived.swap(m_pFinished->pictures);
    }
    for (auto& [key, picture] : arrived) {
        // The id alone is erased, so a new worker for this character may start even if the picture
        // is not kept.
        m_Drawing.erase(std::get<0>(key.character));
        Keep(key, std::move(picture));
    }
    return !arrived.empty();
}

bool ShapePictures::Drawing() const { return !m_Drawing.empty(); }

void ShapePictures::Keep(const Key& key, Picture picture) {
    const qint64 bytes = picture.image.sizeInBytes();
    // A null image, one bigger than the whole budget, or a key already stored is dropped.
    if (picture.image.isNull() || bytes > m_MaxBytes || m_Pictures.contains(key)) return;
    while (m_Bytes + bytes > m_MaxBytes && !m_Recent.empty()) {
        const Key& oldest = m_Recent.back();
        const uint16_t id = std::get<0>(oldest.character);
        // m_Latest must not keep a key that is about to leave m_Pictures, or StandIn's lookup
        // would fail.
        if (auto latest = m_Latest.find(id); latest != m_Latest.end() && latest->second == oldest)
            m_Latest.erase(latest);
        // `oldest` refers into m_Recent, so the map entry is erased before pop_back destroys that
        // key.
        m_Bytes -= m_Pictures.at(oldest).picture.image.sizeInBytes();
        m_Pictures.erase(oldest);
        m_Recent.pop_back();
    }
    // The list iterator stored with the picture lets Show move it to the front in constant time.
    m_Recent.push_front(key);
    m_Pictures.emplace(key, Stored{std::move(picture), m_Recent.begin()});
    m_Bytes += bytes;
    m_Latest[std::get<0>(key.character)] = key;
}

void ShapePictures::Show(QPainter& painter, const Key& key, const QPoint& at) {
    Stored& stored = m_Pictures.at(key);
    // splice moves the node without invalidating the iterators the Stored entries hold.
    m_Recent.splice(m_Recent.begin(), m_Recent, stored.recent);
    painter.save();
    // `at` is in device pixels, so the painter's own transform must not apply.
    painter.resetTransform();
    painter.drawImage(at, stored.picture.image);
    painter.restore();
}

void ShapePictures::StandIn(QPainter& painter, uint16_t id, const QTransform& transform) {
    const auto latest = m_Latest.find(id);
    if (latest == m_Latest.end()) return;
    const Picture& picture = m_Pictures.at(latest->second).picture;
    bool invertible = false;
    // The inverse maps picture pixels back to twips; the current transform then maps them to the
    // device, so the old picture follows the shape's new place and scale.
    const QTransform fromPicture = picture.transform.inverted(&invertible);
    if (!invertible) return;
    painter.save();
    painter.setTransform(fromPicture * transform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QPointF(0, 0), picture.image);
    painter.restore();
}
