// The player view with movies made in the test: loading in the background,
// damaged movies, frame stepping clamped to each movie, two views on one
// clock, and the overview choosing the region shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "ActionsItem.h"
#include "ActionsWithOperands.h"
#include "Buttons.h"
#include "CharacterLibrary.h"
#include "CorpusFiles.h"
#include "FixtureMovie.h"
#include "KeptStates.h"
#include "MoviePlayer.h"
#include "NVFlashView.h"
#include "NVFlashZoomPreview.h"
#include "PassRoundTrip.h"
#include "Timeline.h"

namespace {

// A 100 x 50 pixel movie of `frames` frames: a red square that moves 10
// pixels right each frame.
std::vector<uint8_t> MovingSquare(int frames) {
    FixtureMovie movie(100, 50);
    const uint16_t square = movie.AddRectangles({{QRect(0, 0, 10, 10), Qt::red}});
    for (int i = 0; i < frames; ++i) {
        if (i > 0) movie.Remove(1);
        movie.Place(1, square, QPoint(10 * i, 20));
        movie.ShowFrame();
    }
    return movie.Bytes();
}

bool Load(NVFlashView& view, std::vector<uint8_t> bytes) {
    QSignalSpy loaded(&view, &NVFlashView::loaded);
    view.loadMovie(std::move(bytes));
    EXPECT_TRUE(view.loading());
    if (!loaded.wait(10000)) return false;
    return loaded.first().first().toBool();
}

// A button at (10, 5), red when up and blue when over or down, whose
// release goes to the third frame; the first frame stops the movie.
std::vector<uint8_t> ButtonMovie() {
    FixtureMovie movie(100, 50);
    const uint16_t up = movie.AddRectangles({{QRect(0, 0, 40, 40), Qt::red}});
    const uint16_t over = movie.AddRectangles({{QRect(0, 0, 40, 40), Qt::blue}});
    const uint16_t id = movie.AddButton(up, over);
    CTagsItem& tags = *movie.m_Movie.m_pTags;
    auto& button = static_cast<CDefineButton2Tag&>(*tags.GetAt(tags.GetSize() - 1));
    button.m_pActions->Add(0);
    auto& release = *static_cast<CButtonCondActionItem*>(button.m_pActions->GetAt(0));
    release.m_CondOverDownToOverUp = true;
    release.m_pActions->Add(0x81);
    static_cast<CGoToFrameAction*>(release.m_pActions->GetAt(0))->m_Frame = 2;
    movie.Place(1, id, QPoint(10, 5));
    movie.Stop();
    for (int i = 0; i < 3; ++i) movie.ShowFrame();
    return movie.Bytes();
}

// A movie of 100 frames: a red square moving a pixel a frame over a sprite
// whose blue square runs through 7 places of its own.
std::vector<uint8_t> LongMovie(float frameRate = 12) {
    FixtureMovie movie(120, 50);
    movie.m_Movie.m_pHeader->m_FrameRate = frameRate;
    const uint16_t blue = movie.AddRectangles({{QRect(0, 0, 5, 5), Qt::blue}});
    const uint16_t sprite = movie.BeginSprite();
    for (int i = 0; i < 7; ++i) {
        if (i > 0) movie.Remove(1);
        movie.Place(1, blue, QPoint(5 * i, 30));
        movie.ShowFrame();
    }
    movie.EndSprite();
    const uint16_t red = movie.AddRectangles({{QRect(0, 0, 10, 10), Qt::red}});
    movie.Place(1, sprite);
    for (int i = 0; i < 100; ++i) {
        if (i > 0) movie.Remove(2);
        movie.Place(2, red, QPoint(i, 5));
        movie.ShowFrame();
    }
    return movie.Bytes();
}

// The mouse moved to `point` with no button held.
void Hover(QWidget& widget, QPoint point) {
    QMouseEvent move(QEvent::MouseMove, point, widget.mapToGlobal(point), Qt::NoButton, {}, {});
    QApplication::sendEvent(&widget, &move);
}

// The x of the first red pixel on the square's row, or -1.
int SquareAt(NVFlashView& view) {
    const QImage picture = view.grab().toImage();
    for (int x = 0; x < picture.width(); ++x)
        if (picture.pixelColor(x, 25) == QColor(Qt::red)) return x;
    return -1;
}

TEST(NVFlashViewTest, StepsThroughFramesClampedToTheMovie) {
    NVFlashView view;
    view.resize(100, 50);
    ASSERT_TRUE(Load(view, MovingSquare(5)));
    view.stopPlay();
    EXPECT_EQ(view.totalFrames(), 5);
    EXPECT_EQ(view.currentFrame(), 0);
    struct Step {
        std::function<void()> act;
        int frame;
    } steps[] = {{[&] { view.gotoFrame(3); }, 3},  {[&] { view.forward(); }, 4}, {[&] { view.forward(); }, 4},
                 {[&] { view.gotoFrame(99); }, 4}, {[&] { view.back(); }, 3},    {[&] { view.gotoFrame(1); }, 1},
                 {[&] { view.back(); }, 0},        {[&] { view.back(); }, 0},    {[&] { view.gotoFrame(-7); }, 0},
                 {[&] { view.gotoFrame(2); }, 2},  {[&] { view.rewind(); }, 0}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].act();
        EXPECT_EQ(view.currentFrame(), steps[i].frame) << "step " << i;
        EXPECT_EQ(SquareAt(view), 10 * steps[i].frame) << "step " << i;
    }
    // Unloaded, nothing is left to step.
    view.stop();
    view.forward();
    EXPECT_EQ(view.totalFrames(), 0);
    EXPECT_EQ(view.currentFrame(), -1);
}

TEST(NVFlashViewTest, ButtonsFollowTheMouseAndRunTheirTimelineControl) {
    NVFlashView view;
    view.resize(100, 50);
    ASSERT_TRUE(Load(view, ButtonMovie()));
    view.stopPlay();
    const auto colour = [&] { return view.grab().toImage().pixelColor(30, 25); };
    EXPECT_EQ(colour(), QColor(Qt::red));
    Hover(view, QPoint(30, 25));
    EXPECT_EQ(colour(), QColor(Qt::blue));
    Hover(view, QPoint(80, 25));
    EXPECT_EQ(colour(), QColor(Qt::red));
    // A press that ends outside the button does nothing.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(30, 25));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(80, 25));
    EXPECT_EQ(view.currentFrame(), 0);
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(30, 25));
    EXPECT_EQ(colour(), QColor(Qt::blue));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(30, 25));
    EXPECT_EQ(view.currentFrame(), 2);
}

// The addresses a movie asks for reach the view's owner, each marked by
// what asked: the release of a button, or a frame's script (also one that a
// button's jump reached). Going to a frame asks for nothing.
TEST(NVFlashViewTest, AddressesAreAskedForByAClickOrByAFramesScript) {
    FixtureMovie movie(100, 50);
    const uint16_t up = movie.AddRectangles({{QRect(0, 0, 40, 40), Qt::red}});
    const uint16_t button = movie.AddButton(up, up);
    CActionsItem& release = movie.ReleaseActions(button);
    FixtureMovie::AddGetURL(release, "https://example.com/clicked", "_blank");
    release.Add(0x81);
    static_cast<CGoToFrameAction*>(release.GetAt(release.GetSize() - 1))->m_Frame = 1;
    movie.Place(1, button, QPoint(10, 5));
    FixtureMovie::AddGetURL(movie.FrameActions(), "http://example.com/first");
    movie.Stop();
    movie.ShowFrame();
    FixtureMovie::AddGetURL(movie.FrameActions(), "mailto:second@example.com");
    movie.Stop();
    movie.ShowFrame();

    NVFlashView view;
    view.resize(100, 50);
    QSignalSpy asked(&view, &NVFlashView::urlRequested);
    ASSERT_TRUE(Load(view, movie.Bytes()));
    const auto takeAsked = [&] {
        std::vector<std::tuple<QString, QString, bool>> all;
        for (const QList<QVariant>& request : asked)
            all.emplace_back(request[0].toString(), request[1].toString(), request[2].toBool());
        asked.clear();
        return all;
    };
    using Asked = std::vector<std::tuple<QString, QString, bool>>;
    EXPECT_EQ(takeAsked(), (Asked{{"http://example.com/first", "", false}}));
    // A press that ends outside the button asks for nothing.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(30, 25));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(80, 25));
    EXPECT_EQ(takeAsked(), Asked{});
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(30, 25));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(30, 25));
    EXPECT_EQ(view.currentFrame(), 1);
    EXPECT_EQ(takeAsked(),
              (Asked{{"https://example.com/clicked", "_blank", true}, {"mailto:second@example.com", "", false}}));
    view.back();
    view.forward();
    view.rewind();
    EXPECT_EQ(takeAsked(), Asked{});
}

TEST(NVFlashViewTest, GoingBackFromKeptStatesShowsWhatPlayingFromTheStartShows) {
    const std::vector<uint8_t> bytes = LongMovie();
    MoviePlayer travelled;
    ASSERT_TRUE(travelled.Load(bytes));
    // Past the end and round again, then back to frames between kept states.
    travelled.GoToFrame(170);
    for (int frame : {150, 37, 36, 99, 3, 131}) {
        travelled.GoToFrame(frame);
        MoviePlayer fresh;
        ASSERT_TRUE(fresh.Load(bytes));
        fresh.GoToFrame(frame);
        EXPECT_EQ(travelled.TimelineFrame(), fresh.TimelineFrame()) << frame;
        EXPECT_EQ(travelled.Render(), fresh.Render()) << frame;
    }
}

TEST(NVFlashViewTest, KeptStatesStayWithinTheirBounds) {
    MoviePlayer player;
    ASSERT_TRUE(player.Load(LongMovie()));
    CharacterLibrary library(*player.Document());
    Timeline root(*player.Document()->m_pTags, library, 0);
    root.Start();
    const int onStage = library.m_LiveInstances;
    {
        KeptStates kept;
        for (int shown = 2; shown <= 5000; ++shown) {
            root.Tick();
            kept.Offer(shown, root, library);
        }
        EXPECT_LE(kept.Size(), KeptStates::MaxKept);
        EXPECT_GE(kept.Size(), KeptStates::MaxKept / 2);
        const auto [copy, shown] = kept.Nearest(4000);
        ASSERT_NE(copy, nullptr);
        EXPECT_LE(shown, 4000);
        EXPECT_GT(shown, 4000 - 5000 / static_cast<int>(KeptStates::MaxKept / 2));
        EXPECT_EQ(kept.Nearest(1).first, nullptr);
    }
    EXPECT_EQ(library.m_LiveInstances, onStage);
}

TEST(NVFlashViewTest, DamagedMovieShowsAMessage) {
    std::vector<uint8_t> cut = MovingSquare(3);
    cut.resize(12);
    for (std::vector<uint8_t> bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>(40, 0xFF), cut}) {
        NVFlashView view;
        view.resize(80, 40);
        EXPECT_FALSE(Load(view, bytes));
        EXPECT_FALSE(view.message().isEmpty());
        view.play();
        view.gotoFrame(2);
        view.setZoomPercent(300);
        EXPECT_EQ(view.currentFrame(), -1);
        EXPECT_FALSE(view.playing());
    }
}

TEST(NVFlashViewTest, TwoViewsOnOneClockStayInStep) {
    NVFlashView before, after;
    before.resize(100, 50);
    after.resize(100, 50);
    ASSERT_TRUE(Load(before, MovingSquare(5)));
    ASSERT_TRUE(Load(after, MovingSquare(1)));
    MovieClock clock;
    clock.setFrameRate(200);
    before.setClock(&clock);
    after.setClock(&clock);
    before.rewind();
    QSignalSpy beforeFrames(&before, &NVFlashView::frameChanged), afterFrames(&after, &NVFlashView::frameChanged);
    QSignalSpy ticks(&clock, &MovieClock::tick);
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(beforeFrames.count() >= 7, 10000);
    clock.stop();
    // Each tick stepped both by the frames that fell due; the one-frame
    // movie stays on its only frame.
    EXPECT_EQ(beforeFrames.count(), afterFrames.count());
    int stepped = 0;
    for (const QList<QVariant>& tick : ticks) stepped += tick.first().toInt();
    EXPECT_EQ(before.currentFrame(), stepped % 5);
    EXPECT_EQ(after.currentFrame(), 0);
    // Paused, a tick steps nothing.
    before.stopPlay();
    const int frame = before.currentFrame();
    clock.start();
    QTest::qWait(50);
    EXPECT_EQ(before.currentFrame(), frame);
}

// A 24 fps movie keeps its pace while the window is busy for most of every
// frame, or for several frames at a time: the frames that fell due meanwhile
// are stepped over, never shown late.
TEST(NVFlashViewTest, PlaysAtTheMoviesPaceHoweverBusyTheWindow) {
    struct Busy {
        int forMs, everyMs;
    } loads[] = {{0, 0}, {30, 40}, {120, 150}};
    for (const Busy& load : loads) {
        SCOPED_TRACE(load.forMs);
        NVFlashView view;
        view.resize(120, 50);
        ASSERT_TRUE(Load(view, LongMovie(24)));
        view.stopPlay();
        view.rewind();
        QTimer busy;
        QObject::connect(&busy, &QTimer::timeout, [&] { QThread::msleep(static_cast<unsigned long>(load.forMs)); });
        QElapsedTimer since;
        int shown = 0;
        QObject::connect(&view, &NVFlashView::frameChanged, [&](int frame) {
            const double due = since.nsecsElapsed() * 1e-9 * 24;
            EXPECT_LE(frame, due + 0.5);
            EXPECT_GE(frame, due - 2);
            ++shown;
        });
        if (load.everyMs > 0) busy.start(load.everyMs);
        since.start();
        view.play();
        QTest::qWait(800);
        view.stopPlay();
        EXPECT_GE(shown, 4);
        EXPECT_GE(view.currentFrame(), 14);
    }
}

TEST(NVFlashViewTest, RegionsPassBetweenViewsAndFromTheOverview) {
    NVFlashView before, after;
    before.resize(100, 50);
    after.resize(100, 50);
    ASSERT_TRUE(Load(before, MovingSquare(2)));
    ASSERT_TRUE(Load(after, MovingSquare(2)));
    before.setZoomPercent(400);
    EXPECT_EQ(before.currentRect(), QRectF(37.5, 18.75, 25, 12.5));
    after.setCurrentRect(before.currentRect());
    EXPECT_EQ(after.currentRect(), before.currentRect());
    // Dragging moves the region as a hand moves the movie.
    before.setCanDrag(true);
    QTest::mousePress(&before, Qt::LeftButton, {}, QPoint(50, 25));
    QTest::mouseMove(&before, QPoint(10, 25));
    QTest::mouseRelease(&before, Qt::LeftButton, {}, QPoint(10, 25));
    EXPECT_EQ(before.currentRect(), QRectF(47.5, 18.75, 25, 12.5));
    // Fitting shows the whole movie.
    before.setFitSize();
    EXPECT_EQ(before.currentRect(), QRectF(0, 0, 100, 50));

    NVFlashZoomPreview overview;
    overview.resize(200, 100);
    overview.setFlashView(&before);
    overview.restart();
    EXPECT_EQ(overview.stageRect(), QRectF(0, 0, 200, 100));
    QSignalSpy chosen(&overview, &NVFlashZoomPreview::zoomRectChanged);
    QTest::mousePress(&overview, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(&overview, QPoint(120, 70));
    QTest::mouseRelease(&overview, Qt::LeftButton, {}, QPoint(120, 70));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().first().toRectF(), QRectF(10, 10, 50, 25));
    EXPECT_EQ(before.currentRect(), QRectF(10, 10, 50, 25));
    overview.stopAndClear();
    EXPECT_TRUE(overview.stageRect().isEmpty());
}

// Corpus movies with buttons (a sample in the sanitizer build): the mouse
// sweeps the stage pressing and releasing while the movie plays on and
// steps back, and the player stays whole.
TEST(NVFlashViewTest, CorpusButtonsSurviveTheMouseAndSteppingBack) {
    const auto files = CorpusFilesWithTags({"DefineButton", "DefineButton2"});
    if (files.empty()) GTEST_SKIP() << "no corpus on this machine";
    int played = 0;
    for (size_t i = 0; i < files.size(); i += static_cast<size_t>(CorpusSampleStride())) {
        SCOPED_TRACE(files[i].name);
        MoviePlayer player;
        if (!player.Load(ReadWholeFile(files[i].path)) || player.StageTwips().isEmpty()) continue;
        ++played;
        const QRectF stage = player.StageTwips();
        for (int step = 0; step < 48; ++step) {
            const QPointF point(stage.x() + stage.width() * ((step * 7) % 16) / 16.0,
                                stage.y() + stage.height() * ((step * 5) % 12) / 12.0);
            player.Pointer(point, step % 3 == 1);
            player.Step();
            if (step % 17 == 16) player.GoToFrame(player.Frame() - 9);
        }
        EXPECT_FALSE(player.Render().isNull());
    }
    EXPECT_GT(played, 0);
}

}  // namespace
