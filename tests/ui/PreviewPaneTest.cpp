// The preview area: both players loaded and driven together, the counter
// following the player shown, the zoom controls, the layouts, the overview
// box's animation and place, Play loading the selected task's file, and the
// addresses a movie asks to open.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <algorithm>

#include "FixtureMovie.h"
#include "ImageButton.h"
#include "MainWindow.h"
#include "NVFlashView.h"
#include "NVFlashZoomPreview.h"
#include "PreviewPane.h"
#include "SWFInfo.h"
#include "SWFStream.h"
#include "TempFolder.h"
#include "TestMovies.h"
#include "UiText.h"

namespace {

// A movie of `frames` empty frames on a stage of `width` x `height` twips
// (100 x 50 pixels unless given).
Bytes FramesMovie(int frames, uint32_t width = 2000, uint32_t height = 1000) {
    Bytes image = {'F', 'W', 'S', 6, 0, 0, 0, 0};
    // The frame rectangle: 13-bit fields 0, width, 0, height.
    uint64_t bits = 0;
    int count = 0;
    const auto put = [&](uint32_t value, int width) {
        bits = (bits << width) | value;
        count += width;
    };
    put(13, 5);
    for (uint32_t value : {0u, width, 0u, height}) put(value, 13);
    put(0, 64 - count);
    // 57 bits of rectangle take 8 bytes.
    for (int i = 7; i >= 0; --i) image.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    // Frame rate 12, then the frame count.
    for (int byte : {0x00, 0x0C, frames & 0xFF, 0x00}) image.push_back(static_cast<uint8_t>(byte));
    for (int i = 0; i < frames; ++i)
        for (uint8_t byte : {0x40, 0x00}) image.push_back(byte);
    for (uint8_t byte : {0x00, 0x00}) image.push_back(byte);
    const auto length = static_cast<uint32_t>(image.size());
    for (int i = 0; i < 4; ++i) image[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    return image;
}

std::shared_ptr<const CSWFInfo> InfoOf(const Bytes& bytes) {
    CSWFStream stream;
    stream.WriteBuf(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.SetPosition(0);
    return std::make_shared<const CSWFInfo>(&stream);
}

struct PreviewPanes : ::testing::Test {
    PreviewPanes() { pane.resize(700, 300); }

    // Loads the movies and waits until both players are ready.
    void Load(const Bytes& before, const Bytes* after) {
        input = std::make_shared<const Bytes>(before);
        output = after != nullptr ? std::make_shared<const Bytes>(*after) : nullptr;
        pane.loadMovie(input, output, InfoOf(before).get(), after != nullptr ? InfoOf(*after).get() : nullptr);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !pane.playerBefore()->loading() && !pane.playerAfter()->loading(); }, 10000));
    }

    PreviewPane pane;
    PreviewPane::Bytes input, output;
};

TEST_F(PreviewPanes, CounterFollowsThePlayerShownAgainstTheInputsCount) {
    const Bytes five = FramesMovie(5), one = FramesMovie(1);
    Load(five, &one);
    EXPECT_TRUE(pane.isLoaded());
    EXPECT_TRUE(pane.bothMovies());
    EXPECT_EQ(pane.viewID(), 0);
    EXPECT_EQ(pane.captionBefore(), QStringLiteral("Original: %1 bytes").arg(five.size()));
    EXPECT_EQ(pane.framesSlider()->maximum(), 5);
    // Stepping pauses both players; the one-frame output stays on its frame.
    pane.rewindAction();
    pane.forwardAction();
    pane.forwardAction();
    EXPECT_TRUE(pane.isPaused());
    EXPECT_EQ(pane.playerBefore()->currentFrame(), 2);
    EXPECT_EQ(pane.playerAfter()->currentFrame(), 0);
    EXPECT_EQ(pane.framesText(), "3/5");
    // The slider moves both players, each within its own movie.
    pane.framesSlider()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(pane.playerBefore()->currentFrame(), 4);
    EXPECT_EQ(pane.playerAfter()->currentFrame(), 0);
    EXPECT_EQ(pane.framesText(), "5/5");
    pane.framesSlider()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(pane.playerBefore()->currentFrame(), 0);
    pane.showOnePlayer();
    pane.switchAction();
    EXPECT_EQ(pane.viewID(), 2);
    EXPECT_FALSE(pane.playerBefore()->isVisibleTo(&pane));
    pane.refreshFrames();
    EXPECT_EQ(pane.framesText(), "1/5");
    // Playing, one clock steps both.
    QSignalSpy before(pane.playerBefore(), &NVFlashView::frameChanged);
    QSignalSpy after(pane.playerAfter(), &NVFlashView::frameChanged);
    pane.playAction();
    EXPECT_FALSE(pane.isPaused());
    QTest::qWait(300);
    pane.playAction();
    EXPECT_GT(before.count(), 0);
    EXPECT_EQ(before.count(), after.count());
}

TEST_F(PreviewPanes, FitAndOneToOneAndTheSharedRegion) {
    const Bytes movie = FramesMovie(2);
    Load(movie, &movie);
    ImageButton* fit = pane.button("fit");
    fit->click();
    EXPECT_TRUE(fit->isChecked());
    EXPECT_FALSE(pane.button("drag")->isEnabled());
    EXPECT_EQ(pane.playerBefore()->currentRect().size(), pane.playerAfter()->currentRect().size());
    // The readout shows the zoom that fitting gave, and the slider stands
    // there: moving it leaves Fit.
    const long fitted = std::lround(pane.playerBefore()->zoomPercent());
    EXPECT_NE(fitted, 100);
    EXPECT_EQ(pane.zoomText(), Text("ZoomString", {QString::number(fitted)}));
    EXPECT_EQ(pane.zoomSlider()->value(), fitted);
    ASSERT_TRUE(pane.zoomSlider()->isEnabled());
    pane.zoomSlider()->setValue(250);
    EXPECT_FALSE(fit->isChecked());
    EXPECT_TRUE(pane.button("drag")->isEnabled());
    EXPECT_DOUBLE_EQ(pane.playerAfter()->zoomPercent(), 250);
    EXPECT_EQ(pane.zoomText(), Text("ZoomString", {"250"}));
    // 1:1 while Fit is on turns Fit off first.
    fit->click();
    ASSERT_TRUE(fit->isChecked());
    pane.setOriginalSizeAction();
    EXPECT_FALSE(fit->isChecked());
    EXPECT_EQ(pane.zoomSlider()->value(), 100);
    EXPECT_DOUBLE_EQ(pane.playerBefore()->zoomPercent(), 100);
    EXPECT_DOUBLE_EQ(pane.playerAfter()->zoomPercent(), 100);
    // Dragging the optimised player moves the input player's region.
    pane.zoomSlider()->setValue(400);
    pane.canDragAction();
    NVFlashView* after = pane.playerAfter();
    QTest::mousePress(after, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(after, QPoint(80, 60));
    QTest::mouseRelease(after, Qt::LeftButton, {}, QPoint(80, 60));
    EXPECT_NE(after->currentRect().center(), QPointF(50, 25));
    EXPECT_EQ(pane.playerBefore()->currentRect(), after->currentRect());
    pane.setQuality(0);
    EXPECT_EQ(pane.playerAfter()->flashQuality(), 0);
}

TEST_F(PreviewPanes, NothingToPlayLeavesTheControlsOff) {
    Load(Movie(), nullptr);
    EXPECT_FALSE(pane.isLoaded());
    EXPECT_EQ(pane.framesText(), "No movie");
    EXPECT_FALSE(pane.framesSlider()->isEnabled());
    EXPECT_FALSE(pane.button("forward")->isEnabled());
    EXPECT_FALSE(pane.playerBefore()->message().isEmpty());
}

TEST_F(PreviewPanes, OverviewBoxSlidesOutAndBackInSteps) {
    EXPECT_EQ(pane.zoomBoxWidth(), 123);
    // It rests while the window is hidden.
    pane.show();
    EXPECT_TRUE(pane.zoomView()->mirroring());
    pane.hide();
    EXPECT_FALSE(pane.zoomView()->mirroring());
    pane.show();
    EXPECT_TRUE(pane.zoomView()->mirroring());
    pane.showZoomPreviewAction();
    EXPECT_FALSE(pane.zoomVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.zoomBoxWidth() == 0; }, 2000));
    // Shown again in five steps of 24.6 points.
    pane.showZoomPreviewAction();
    std::vector<int> widths;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (widths.empty() || widths.back() != pane.zoomBoxWidth()) widths.push_back(pane.zoomBoxWidth());
            return pane.zoomBoxWidth() == 123;
        },
        2000));
    // A loaded machine may let a step pass unseen, never show another width.
    const std::vector<int> steps{0, 25, 49, 74, 98, 123};
    EXPECT_TRUE(std::is_sorted(widths.begin(), widths.end()));
    EXPECT_TRUE(std::includes(steps.begin(), steps.end(), widths.begin(), widths.end()));
    EXPECT_GT(widths.size(), 2u);
}

TEST(PreviewPlay, PlayWithNothingLoadedPlaysTheSelectedFileAlone) {
    TempFolder folder;
    const std::filesystem::path path = folder / "frames.swf";
    WriteFile(path, FramesMovie(4));
    MainWindow window;
    PreviewPane* pane = window.previewPane();
    QAction* play = window.commandForTag(MenuTag::Play);
    QAction* rewind = window.commandForTag(MenuTag::Rewind);
    // Nothing to play without a task.
    EXPECT_FALSE(pane->button("play")->isEnabled());
    EXPECT_FALSE(rewind->isEnabled());
    window.takeFiles({QString::fromStdString(path.string())}, MainWindow::Route::Drop);
    window.selectRow(0);
    EXPECT_TRUE(pane->button("play")->isEnabled());
    pane->playAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->isLoaded(); }, 10000));
    EXPECT_EQ(pane->viewID(), 1);
    EXPECT_FALSE(pane->bothMovies());
    EXPECT_EQ(pane->framesSlider()->maximum(), 4);
    EXPECT_TRUE(window.state().movieLoaded);
    EXPECT_EQ(window.state().layout, 1);
    // The player menu drives the pane and shows its state.
    QAction* low = window.commandForTag(MenuTag::QualityLow);
    ASSERT_TRUE(low->isEnabled());
    low->trigger();
    EXPECT_EQ(pane->playerBefore()->flashQuality(), 0);
    EXPECT_TRUE(low->isChecked());
    // Play says what it will do; Rewind goes back to the start and plays.
    EXPECT_EQ(play->text(), Text("PauseCommand"));
    window.commandForTag(MenuTag::StepForward)->trigger();
    EXPECT_TRUE(pane->isPaused());
    EXPECT_EQ(play->text(), Text("PlayCommand"));
    EXPECT_GT(pane->playerBefore()->currentFrame(), 0);
    ASSERT_TRUE(rewind->isEnabled());
    rewind->trigger();
    EXPECT_EQ(pane->playerBefore()->currentFrame(), 0);
    EXPECT_FALSE(pane->isPaused());
    EXPECT_EQ(play->text(), Text("PauseCommand"));
    // The players' context menu is the player menu, Rewind and all.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), pane->playerBefore()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(pane->playerBefore(), &click);
    QMenu* context = window.submenuForTag(MenuTag::PlayerMenu);
    EXPECT_TRUE(QTest::qWaitFor([&] { return context->isVisible(); }, 2000));
    EXPECT_TRUE(context->actions().contains(rewind));
    context->close();
    window.commandForTag(MenuTag::Stop)->trigger();
    EXPECT_FALSE(pane->isLoaded());
    EXPECT_EQ(pane->viewID(), 0);
}

TEST(PreviewPlay, TheOverviewBoxSitsBesideTheTaskTable) {
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PreviewPane* pane = window.previewPane();
    QWidget* box = pane->zoomBox();
    auto* table = window.findChild<QTableView*>();
    EXPECT_FALSE(pane->isAncestorOf(box));
    EXPECT_EQ(box->parentWidget(), table->parentWidget());
    EXPECT_EQ(box->geometry().left(), table->geometry().right() + 1);
    EXPECT_EQ(box->width(), 123);
    EXPECT_EQ(box->height(), table->height());
    // The players have the preview area's whole width.
    EXPECT_GT(pane->playerAfter()->geometry().right(), pane->width() - 20);
    // The table takes what the box leaves.
    const int tableWidth = table->width();
    pane->hideZoomView(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return table->width() == tableWidth + 123; }, 2000));
    EXPECT_FALSE(box->isVisible());
}

// A task's file that leaves the list and comes back changed is read again,
// not shown with what was kept of it.
TEST(PreviewPlay, AFileDeletedAndAddedAgainIsReadAgain) {
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "Delete All" : "Delete");
        TempFolder folder;
        const std::filesystem::path path = folder / "frames.swf";
        WriteFile(path, FramesMovie(2));
        MainWindow window;
        PreviewPane* pane = window.previewPane();
        const auto play = [&] {
            window.takeFiles({QString::fromStdString(path.string())}, MainWindow::Route::Drop);
            window.selectRow(0);
            pane->playAction();
            return QTest::qWaitFor([&] { return pane->isLoaded(); }, 10000);
        };
        ASSERT_TRUE(play());
        EXPECT_EQ(pane->playerBefore()->movieSize(), QSizeF(100, 50));
        pane->stopAction();
        if (all)
            window.deleteAllTasksAction();
        else
            window.deleteTaskAction();
        ASSERT_TRUE(window.tasks().empty());
        WriteFile(path, FramesMovie(2, 4000, 2000));
        ASSERT_TRUE(play());
        EXPECT_EQ(pane->playerBefore()->movieSize(), QSizeF(200, 100));
    }
}

// A movie whose whole stage is a button that asks for `url` when released,
// and whose first frame's script asks for an address by itself.
Bytes LinkMovie(const std::string& url) {
    FixtureMovie movie(100, 50);
    const uint16_t face = movie.AddRectangles({{QRect(0, 0, 100, 50), Qt::blue}});
    const uint16_t button = movie.AddButton(face, face);
    FixtureMovie::AddGetURL(movie.ReleaseActions(button), url, "_blank");
    movie.Place(1, button);
    FixtureMovie::AddGetURL(movie.FrameActions(), "https://example.com/by-itself");
    movie.Stop();
    movie.ShowFrame();
    return movie.Bytes();
}

// The warnings written to the log while it lives.
class LogLines {
public:
    LogLines() : m_Previous(qInstallMessageHandler(&Keep)) { s_Lines.clear(); }
    ~LogLines() { qInstallMessageHandler(m_Previous); }
    const QStringList& lines() const { return s_Lines; }

private:
    static void Keep(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg) s_Lines << text;
    }
    static inline QStringList s_Lines;
    QtMessageHandler m_Previous;
};

TEST(PreviewLinks, AClickOpensAWebOrMailAddressOnlyWhenAllowedAndAScriptNever) {
    struct Case {
        bool allow;
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {false, "https://example.com/page", false}, {true, "https://example.com/page", true},
        {true, "http://example.com/page", true},    {true, "mailto:someone@example.com", true},
        {true, "ftp://example.com/file", false},    {true, "file:///etc/passwd", false},
        {true, "javascript:alert(1)", false},       {true, "page.html", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        PreviewPane pane;
        pane.resize(700, 300);
        QStringList opened;
        pane.setUrlOpener([&](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        pane.setAllowURL(c.allow);
        LogLines log;
        const Bytes bytes = LinkMovie(c.url);
        pane.loadMovie(std::make_shared<const Bytes>(bytes), nullptr, InfoOf(bytes).get(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane.isLoaded(); }, 10000));
        // The frame's own request is refused and logged, whatever the preference.
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines()[0].contains("https://example.com/by-itself"));
        // Each click asks again; a refusal is logged once for the movie.
        NVFlashView* player = pane.playerBefore();
        for (int click = 0; click < 2; ++click) QTest::mouseClick(player, Qt::LeftButton, {}, player->rect().center());
        EXPECT_EQ(opened, (c.opens ? QStringList{c.url, c.url} : QStringList{}));
        ASSERT_EQ(log.lines().size(), c.opens ? 1 : 2);
        EXPECT_TRUE(log.lines().back().contains(c.opens ? "by-itself" : c.url));
    }
}
}  // namespace
