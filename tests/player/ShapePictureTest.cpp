// Big shapes drawn as pictures: the pictures against Qt's own drawing of the
// same scenes, and the store of pictures: what it keeps, what it draws
// again, what it lets go of, and what a frame shows while a worker draws.
#include <gtest/gtest.h>

#include <QLinearGradient>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

#include "ShapePicture.h"
#include "ShapePictures.h"

namespace {

constexpr QSize Device(200, 150);

// A star polygon of `points` points through (x, y) in twips whose edges
// cross each other all over it.
QPainterPath Star(int points, Qt::FillRule rule) {
    QPainterPath path;
    path.setFillRule(rule);
    for (int i = 0; i < points; ++i) {
        const double angle = 2 * std::numbers::pi * (i * (points / 2 - 1) % points) / points;
        const QPointF point(2000 + 1700 * std::cos(angle), 1500 + 1300 * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// A flower of curved petals, in twips.
QPainterPath Flower() {
    QPainterPath path;
    constexpr int Petals = 40;
    for (int i = 0; i <= Petals; ++i) {
        const double a = 2 * std::numbers::pi * i / Petals, b = a - std::numbers::pi / Petals;
        const QPointF tip(2000 + 1200 * std::cos(a), 1500 + 1200 * std::sin(a));
        if (i == 0)
            path.moveTo(tip);
        else
            path.quadTo(QPointF(2000 + 300 * std::cos(b), 1500 + 300 * std::sin(b)), tip);
    }
    path.closeSubpath();
    return path;
}

ScenePart Area(const QPainterPath& path, const QBrush& brush) {
    ScenePart part{path, {}, Qt::NoPen};
    part.fill.brush = brush;
    return part;
}

ScenePart Stroke(const QPainterPath& path, QPen pen) { return {path, {}, pen}; }

// Twips to pixels, with a translation off the pixel grid.
const QTransform ToDevice = QTransform::fromScale(0.05, 0.05) * QTransform::fromTranslate(12.3, 7.6);

QImage White() {
    QImage image(Device, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The share of pixels whose channels differ by more than 32.
double ShareApart(const QImage& a, const QImage& b) {
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            apart += most > 32;
        }
    return static_cast<double>(apart) / (a.width() * a.height());
}

TEST(ShapePicture, LooksAsQtDrawsTheSameScene) {
    QImage tile(4, 4, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::blue);
    for (int i = 0; i < 4; ++i) tile.setPixelColor(i, i, Qt::yellow);
    QBrush tiled(tile);
    tiled.setTransform(QTransform::fromScale(40, 40));
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, QColor(0, 0, 255, 128));
    ScenePart picture = Area(Flower(), Qt::NoBrush);
    picture.fill.clippedPicture = true;
    picture.fill.picture = tile;
    picture.fill.pictureTransform = QTransform::fromScale(1000, 1000);
    QPen wide(QColor(0, 128, 0), 70, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QPen hairline(QColor(90, 0, 90), 1.0);
    hairline.setCosmetic(true);

    struct Case {
        const char* name;
        ShapeScene scene;
    } cases[] = {
        {"crossing edges, odd-even", {Area(Star(301, Qt::OddEvenFill), Qt::red)}},
        {"crossing edges, winding", {Area(Star(301, Qt::WindingFill), Qt::red)}},
        {"curves, translucent", {Area(Flower(), QColor(0, 0, 255, 128))}},
        {"gradient", {Area(Star(51, Qt::OddEvenFill), gradient)}},
        {"tiled picture", {Area(Flower(), tiled)}},
        {"picture once", {picture}},
        {"strokes over an area",
         {Area(Flower(), Qt::yellow), Stroke(Star(31, Qt::OddEvenFill), wide), Stroke(Flower(), hairline)}},
    };
    for (const Case& c : cases) {
        QImage byQt = White();
        QPainter qt(&byQt);
        qt.setRenderHint(QPainter::Antialiasing);
        PaintScene(qt, c.scene, ToDevice);
        qt.end();
        QImage byPicture = White();
        QPainter onto(&byPicture);
        onto.drawImage(0, 0, DrawScenePicture(c.scene, ToDevice, QRect(QPoint(0, 0), Device)));
        onto.end();
        EXPECT_LE(ShareApart(byQt, byPicture), 0.001) << c.name;
        EXPECT_GT(ShareApart(byPicture, White()), 0.1) << c.name;
    }
}

// A red square of 20 pixels at 0, 0 in twips.
ShapeScene Square() {
    QPainterPath square;
    square.addRect(0, 0, 400, 400);
    return {Area(square, Qt::red)};
}

// A red star of 20,001 crossing edges round (2000, 1500) in twips, which
// takes a worker a while.
ShapeScene BigStar() { return {Area(Star(20001, Qt::WindingFill), Qt::red)}; }

// The store with one character: the scene `make` makes, the middle of
// `bounds`.
class Pictures {
public:
    Pictures(ShapeScene (*make)(), const QRectF& bounds, qint64 maxBytes = ShapePictures::MaxBytes)
        : m_Make(make), m_Bounds(bounds), m_Store(maxBytes) {}

    // Paints the character under `transform`; whether a scene was made for
    // a new picture.
    bool Paint(QImage& device, const QTransform& transform, ColorTransform color = {},
               QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever)) {
        const int before = m_Scenes;
        QPainter painter(&device);
        m_Store.Paint(
            painter, {7, 0, color}, transform, m_Bounds, 0,
            [this] {
                ++m_Scenes;
                return m_Make();
            },
            deadline);
        return m_Scenes > before;
    }
    // The colour at the character's middle as `transform` places it.
    QColor Middle(const QImage& device, const QTransform& transform) const {
        return device.pixelColor(transform.map(m_Bounds.center()).toPoint());
    }
    ShapePictures& Store() { return m_Store; }

private:
    ShapeScene (*m_Make)();
    QRectF m_Bounds;
    ShapePictures m_Store;
    int m_Scenes = 0;
};

TEST(ShapePictures, KeepsEachPictureAndDrawsOnlyWhatItHasNot) {
    const QTransform at = QTransform::fromScale(0.05, 0.05) * QTransform::fromTranslate(10, 10);
    ColorTransform dimmed;
    dimmed.mult = {128, 256, 256, 256};
    struct Step {
        const char* name;
        QTransform transform;
        ColorTransform color;
        bool drawn;
    } steps[] = {
        {"first", at, {}, true},
        {"again", at, {}, false},
        {"moved by whole pixels", at * QTransform::fromTranslate(70, -3), {}, false},
        {"moved by half a pixel", at * QTransform::fromTranslate(0.5, 0), {}, true},
        {"within the same quarter", at * QTransform::fromTranslate(0.55, 0), {}, false},
        {"twice the size", at * QTransform::fromScale(2, 2), {}, true},
        {"another colour", at, dimmed, true},
        {"the first again", at, {}, false},
    };
    Pictures pictures(Square, QRectF(0, 0, 400, 400));
    for (const Step& step : steps) {
        QImage device = White();
        EXPECT_EQ(pictures.Paint(device, step.transform, step.color), step.drawn) << step.name;
        EXPECT_EQ(pictures.Middle(device, step.transform), QColor(Qt::red)) << step.name;
    }

    // Room for one picture of the square (24 pixels a side with its
    // margin) only: each other one pushes it out.
    constexpr qint64 Room = 2 * 24 * 24 * 4;
    Pictures one(Square, QRectF(0, 0, 400, 400), Room);
    const QTransform bigger = at * QTransform::fromScale(1.1, 1.1);
    for (const auto& [transform, drawn] : {std::pair{at, true}, {at, false}, {bigger, true}, {at, true}}) {
        QImage device = White();
        EXPECT_EQ(one.Paint(device, transform), drawn);
        EXPECT_LE(one.Store().Bytes(), Room);
    }
}

TEST(ShapePictures, AFrameShowsWithoutWaitingForAWorker) {
    const QTransform at = QTransform::fromScale(0.02, 0.02) * QTransform::fromTranslate(10, 10);
    const QDeadlineTimer now(0);
    Pictures pictures(BigStar, QRectF(300, 200, 3400, 2600));
    QImage device = White();
    EXPECT_TRUE(pictures.Paint(device, at, {}, now));
    EXPECT_EQ(pictures.Middle(device, at), QColor(Qt::white));
    EXPECT_TRUE(pictures.Store().Drawing());
    const auto waitForWorker = [&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!pictures.Store().TakeFinished() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return !pictures.Store().Drawing();
    };
    ASSERT_TRUE(waitForWorker());
    device = White();
    EXPECT_FALSE(pictures.Paint(device, at, {}, now));
    EXPECT_EQ(pictures.Middle(device, at), QColor(Qt::red));

    // At another size the last picture stands in, stretched, while the
    // worker draws.
    const QTransform larger = at * QTransform::fromScale(2, 2);
    device = White();
    EXPECT_TRUE(pictures.Paint(device, larger, {}, now));
    EXPECT_EQ(pictures.Middle(device, larger), QColor(Qt::red));
    ASSERT_TRUE(waitForWorker());
}

}  // namespace
