#include "NVFlashView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

#include "MoviePlayer.h"
#include "MovieSounds.h"
#include "SoundPlayback.h"

namespace {

constexpr double DefaultFrameRate = 12.0;
// Faster movies than this are played at this pace.
constexpr double MaxFrameRate = 120.0;
// How long a paint waits for the pictures of big shapes before it shows
// without them (the two players and the overview paint a frame within a
// 24 fps frame's time), and how often it looks for them afterwards.
constexpr int ShapeWaitMs = 10;
constexpr int ShapesCheckMs = 20;

}  // namespace

NVFlashView::LoadedMovie NVFlashView::ReadMovie(const std::vector<uint8_t>& bytes) {
    auto player = std::make_shared<MoviePlayer>();
    if (!player->Load(bytes) || player->StageSize().isEmpty()) return {};
    // The first picture is drawn here too, so the main thread meets a movie
    // whose characters are already decoded; so are its sounds.
    player->Render();
    auto sounds = std::make_shared<MovieSounds>();
    sounds->Read(*player->Document());
    return {player, sounds};
}

NVFlashView::NVFlashView(QWidget* parent) : QWidget(parent), m_Sound(new SoundPlayback(this)), m_Clock(&m_OwnClock) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setMinimumSize(1, 1);
    connect(&m_OwnClock, &MovieClock::tick, this, &NVFlashView::tick);
    connect(&m_Loader, &QFutureWatcher<LoadedMovie>::finished, this, &NVFlashView::loadFinished);
    m_ShapesCheck.setSingleShot(true);
    m_ShapesCheck.setInterval(ShapesCheckMs);
    connect(&m_ShapesCheck, &QTimer::timeout, this, &NVFlashView::checkDrawnShapes);
}

NVFlashView::~NVFlashView() = default;

void NVFlashView::loadMovie(std::vector<uint8_t> bytes) {
    stop();
    m_Loading = true;
    m_Loader.setFuture(QtConcurrent::run([bytes = std::move(bytes)] { return ReadMovie(bytes); }));
    update();
}

void NVFlashView::loadFinished() {
    // A watcher moved on to another load still delivers the end of the
    // first one; only the finished current load counts.
    if (!m_Loading || !m_Loader.future().isFinished()) return;
    m_Loading = false;
    const LoadedMovie movie = m_Loader.result();
    m_pPlayer = movie.player;
    if (!m_pPlayer) {
        m_Message = tr("This movie could not be read.");
        update();
        emit loaded(false);
        return;
    }
    if (m_OriginalRect.isEmpty() || !m_Geometry.setMovieRect(m_OriginalRect))
        m_Geometry.setMovieRect(m_pPlayer->StageTwips());
    updateCurrentRect();
    m_Sound->setSounds(movie.sounds);
    m_Playing = true;
    updateClock();
    m_Sound->startSounds(m_pPlayer->TakeSoundStarts());
    m_Sound->enterFrame(1, frameRate());
    showFrame();
    // Before the owner hears of the load: it may go to a frame at once.
    passUrlRequests();
    emit loaded(true);
}

void NVFlashView::setOriginalRect(double xMin, double yMin, double xMax, double yMax) {
    const QRectF rect(xMin, yMin, xMax - xMin, yMax - yMin);
    if (!m_Geometry.setMovieRect(rect)) return;
    m_OriginalRect = rect;
    update();
    emit regionChanged(currentRect());
}

int NVFlashView::totalFrames() const { return m_pPlayer ? m_pPlayer->FrameCount() : 0; }

int NVFlashView::currentFrame() const {
    return m_pPlayer ? ClampFrame(m_pPlayer->TimelineFrame() - 1, totalFrames()) : -1;
}

double NVFlashView::frameRate() const {
    const double rate = m_pPlayer ? m_pPlayer->FrameRate() : 0;
    return rate > 0 && std::isfinite(rate) ? std::min(rate, MaxFrameRate) : DefaultFrameRate;
}

void NVFlashView::gotoFrame(int frame) {
    if (!m_pPlayer) return;
    const int target = ClampFrame(frame, totalFrames());
    const int now = currentFrame();
    if (target < 0 || target == now) return;
    // Forward plays on from here; backward plays the frames from the start
    // again, from the nearest state kept on the way.
    m_Sound->silence();
    if (target < now) m_pPlayer->GoToFrame(target + 1);
    for (int steps = target - currentFrame(); steps > 0; --steps) m_pPlayer->Step();
    // The frames passed over stay silent and ask for nothing.
    m_pPlayer->TakeSoundStarts();
    m_pPlayer->TakeUrlRequests();
    showFrame();
}

void NVFlashView::play() {
    if (!m_pPlayer) return;
    m_Playing = true;
    updateClock();
}

void NVFlashView::stopPlay() {
    m_Playing = false;
    m_Sound->silence();
    updateClock();
}

void NVFlashView::stop() {
    m_Loading = false;
    m_pPlayer.reset();
    m_Sound->setSounds(nullptr);
    m_Message.clear();
    m_OriginalRect = {};
    m_Playing = false;
    updateClock();
    update();
}

void NVFlashView::rewind() {
    if (!m_pPlayer) return;
    m_pPlayer->GoToFrame(1);
    m_Sound->silence();
    if (m_Playing) m_Sound->enterFrame(1, frameRate());
    showFrame();
}

void NVFlashView::setSoundEnabled(bool enabled) { m_Sound->setEnabled(enabled); }

void NVFlashView::back() { gotoFrame(currentFrame() - 1); }

void NVFlashView::forward() { gotoFrame(currentFrame() + 1); }

void NVFlashView::setFlashQuality(int quality) {
    m_Quality = std::clamp(quality, 0, 2);
    update();
}

void NVFlashView::setZoomPercent(double percent) {
    if (!m_Geometry.setZoomPercent(percent)) return;
    update();
    emit regionChanged(currentRect());
}

void NVFlashView::setFitSize() {
    if (!m_Geometry.fit()) return;
    m_CanDrag = false;
    updateCursor();
    update();
    emit regionChanged(currentRect());
}

void NVFlashView::setOriginalSize() { setZoomPercent(100); }

void NVFlashView::setCanDrag(bool canDrag) {
    m_CanDrag = canDrag;
    updateCursor();
}

void NVFlashView::setCurrentRect(const QRectF& region) {
    if (!m_Geometry.setRegion(region)) return;
    update();
    emit regionChanged(currentRect());
}

void NVFlashView::displayZoomRect(const QRectF& region) { setCurrentRect(region); }

void NVFlashView::updateCurrentRect() {
    if (!m_Geometry.setViewSize(size())) return;
    update();
    emit regionChanged(currentRect());
}

void NVFlashView::setClock(MovieClock* clock) {
    if (m_Clock) disconnect(m_Clock, &MovieClock::tick, this, &NVFlashView::tick);
    m_Clock = clock != nullptr ? clock : &m_OwnClock;
    connect(m_Clock, &MovieClock::tick, this, &NVFlashView::tick, Qt::UniqueConnection);
    updateClock();
}

void NVFlashView::updateClock() {
    // A shared clock is run by its owner.
    if (m_Clock != &m_OwnClock) {
        m_OwnClock.stop();
        return;
    }
    if (m_Playing && m_pPlayer) {
        m_OwnClock.setFrameRate(frameRate());
        if (!m_OwnClock.isActive()) m_OwnClock.start();
    } else {
        m_OwnClock.stop();
    }
}

void NVFlashView::tick(int frames) {
    if (!m_Playing || !m_pPlayer) return;
    const int before = m_pPlayer->TimelineFrame();
    for (int i = 0; i < frames; ++i) m_pPlayer->Step();
    const int now = m_pPlayer->TimelineFrame();
    m_Sound->startSounds(m_pPlayer->TakeSoundStarts());
    if (now != before) m_Sound->enterFrame(now, frameRate());
    showFrame();
    passUrlRequests();
}

void NVFlashView::passUrlRequests() {
    if (!m_pPlayer) return;
    for (const UrlRequest& request : m_pPlayer->TakeUrlRequests())
        emit urlRequested(QString::fromStdString(request.url), QString::fromStdString(request.target), request.byClick);
}

void NVFlashView::showFrame() {
    update();
    emit frameChanged(currentFrame());
}

void NVFlashView::paintMovie(QPainter& painter, const QRectF& target) const {
    if (!m_pPlayer || target.isEmpty()) return;
    paintPlayer(painter, target);
}

void NVFlashView::paintPlayer(QPainter& painter, const QRectF& target) const {
    m_pPlayer->Paint(painter, target, QDeadlineTimer(ShapeWaitMs));
    if (m_pPlayer->DrawingShapes() && !m_ShapesCheck.isActive()) m_ShapesCheck.start();
}

void NVFlashView::checkDrawnShapes() {
    if (!m_pPlayer) return;
    if (m_pPlayer->TakeDrawnShapes())
        showFrame();
    else if (m_pPlayer->DrawingShapes())
        m_ShapesCheck.start();
}

void NVFlashView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_pPlayer) {
        const QString text = m_Loading ? tr("Loading…") : m_Message;
        if (!text.isEmpty()) {
            painter.setPen(Qt::darkGray);
            painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text);
        }
        return;
    }
    const QRectF target = m_Geometry.movieTarget();
    if (target.isEmpty()) return;
    if (m_Quality == 0) {
        // Low quality: half the pixels, drawn enlarged.
        const QRectF shown = target.intersected(QRectF(rect()));
        const QSize half = (shown.size() / 2).toSize();
        if (half.isEmpty()) return;
        QImage image(half, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter small(&image);
        small.scale(0.5, 0.5);
        small.translate(-shown.topLeft());
        paintPlayer(small, target);
        small.end();
        painter.drawImage(shown, image);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_Quality == 2);
    paintPlayer(painter, target);
}

void NVFlashView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateCurrentRect();
}

void NVFlashView::pointer(const QPointF& position, bool held) {
    if (!m_pPlayer) return;
    const QRectF target = m_Geometry.movieTarget();
    const QRectF stage = m_pPlayer->StageTwips();
    if (target.isEmpty() || stage.isEmpty()) return;
    const QPointF point(stage.x() + (position.x() - target.x()) * stage.width() / target.width(),
                        stage.y() + (position.y() - target.y()) * stage.height() / target.height());
    if (m_pPlayer->Pointer(point, held)) update();
    m_Sound->startSounds(m_pPlayer->TakeSoundStarts());
    updateCursor();
    passUrlRequests();
}

void NVFlashView::leaveEvent(QEvent* event) {
    // Far outside the stage: no button is under the mouse any more.
    if (!m_CanDrag) pointer(QPointF(-1e7, -1e7), false);
    QWidget::leaveEvent(event);
}

void NVFlashView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !m_CanDrag) return pointer(event->position(), true);
    if (event->button() != Qt::LeftButton || !m_CanDrag || !m_pPlayer) return QWidget::mousePressEvent(event);
    m_Dragging = true;
    m_DragFrom = event->position();
    updateCursor();
}

void NVFlashView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_Dragging && !m_CanDrag) return pointer(event->position(), event->buttons() & Qt::LeftButton);
    if (!m_Dragging) return QWidget::mouseMoveEvent(event);
    const QPointF to = event->position();
    m_Geometry.pan(to - m_DragFrom);
    update();
    emit wasDragged(m_DragFrom, to);
    emit regionChanged(currentRect());
    m_DragFrom = to;
}

void NVFlashView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !m_CanDrag) {
        pointer(event->position(), false);
        showFrame();
        return;
    }
    if (!m_Dragging) return QWidget::mouseReleaseEvent(event);
    m_Dragging = false;
    updateCursor();
}

void NVFlashView::contextMenuEvent(QContextMenuEvent* event) {
    if (m_Menu) m_Menu->popup(event->globalPos());
}

void NVFlashView::updateCursor() {
    if (!m_CanDrag && m_pPlayer && m_pPlayer->PointerOverButton())
        setCursor(Qt::PointingHandCursor);
    else if (!m_CanDrag)
        unsetCursor();
    else
        setCursor(m_Dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
}
