#include <gtest/gtest.h>

#include <span>

#include "WindowPlacement.h"

namespace {

TEST(WindowPlacement, TheFrameGoesBesideTheOtherAndWhollyOnTheScreen) {
    const WindowRect screen{0, 24, 1280, 776};    // below a panel
    const WindowRect right{1280, 0, 1920, 1080};  // a second screen
    struct Case {
        const char* what;
        WindowRect beside;
        int width, height;
        WindowRect screen;
        WindowPoint at;
    };
    const Case cases[] = {
        {"room on the right", {100, 100, 600, 500}, 480, 400, screen, {708, 100}},
        {"no room on the right", {300, 100, 860, 600}, 480, 400, screen, {800, 100}},
        {"the other not placed yet", {0, 0, 860, 600}, 480, 400, screen, {800, 24}},
        {"the other partly above the screen", {50, -200, 600, 500}, 480, 400, screen, {658, 24}},
        {"too low for its height", {50, 600, 600, 150}, 480, 400, screen, {658, 400}},
        {"larger than the screen", {0, 100, 600, 500}, 1400, 900, screen, {0, 24}},
        {"on the second screen", {1400, 50, 600, 500}, 480, 400, right, {2008, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPoint at = FramePositionBeside(c.beside, c.width, c.height, c.screen, 8);
        EXPECT_EQ(at.x, c.at.x);
        EXPECT_EQ(at.y, c.at.y);
    }
}

// Where FramesSideBySide puts a main frame and a frame `width` × `height`
// beside it.
struct SideBySideCase {
    const char* what;
    WindowRect main;
    WindowRect screen;
    SideBySide at;
    WindowRect controls;  // the part of the main frame to keep clear
};

void ExpectSideBySide(std::span<const SideBySideCase> cases, int width, int height) {
    for (const SideBySideCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SideBySide at = FramesSideBySide(c.main, width, height, c.screen, 8, c.controls);
        EXPECT_EQ(at.main, c.at.main);
        EXPECT_EQ(at.beside, c.at.beside);
    }
}

TEST(WindowPlacement, TheMainFrameMakesRoomWhenTheScreenHasIt) {
    const SideBySideCase cases[] = {
        {"room on the right", {100, 100, 860, 600}, {0, 0, 1600, 1000}, {{100, 100}, {968, 100}}, {}},
        {"centred on a wide screen", {371, 227, 860, 600}, {0, 0, 1600, 1000}, {{252, 227}, {1120, 227}}, {}},
        {"partly off the left edge", {-40, 50, 860, 600}, {0, 0, 1600, 1000}, {{0, 50}, {868, 50}}, {}},
        {"on the second screen", {2000, 100, 860, 600}, {1600, 0, 1600, 1000}, {{1852, 100}, {2720, 100}}, {}},
        {"both just fit", {100, 0, 1000, 600}, {0, 0, 1488, 1000}, {{0, 0}, {1008, 0}}, {}},
        {"a small screen", {82, 84, 860, 600}, {0, 0, 1024, 768}, {{82, 84}, {544, 84}}, {}},
    };
    ExpectSideBySide(cases, 480, 369);
}

TEST(WindowPlacement, WhereTheFramesOverlapTheNewOneKeepsClearOfTheControls) {
    // The parameters frame (482 × 390) beside the main frame (862 px wide)
    // whose preview has its row of controls across it: moved up (above) or
    // down (below) as little as it takes to lie clear of the row. With room
    // for both side by side, the row moves left with the main frame.
    const SideBySideCase cases[] = {
        {"1024 × 768", {81, 71, 862, 621}, {0, 0, 1024, 768}, {{81, 71}, {542, 49}}, {82, 439, 860, 36}},
        {"1600 × 1000", {369, 187, 862, 621}, {0, 0, 1600, 1000}, {{248, 187}, {1118, 187}}, {370, 555, 860, 36}},
        {"no room either way", {81, 0, 862, 600}, {0, 0, 1024, 600}, {{81, 0}, {542, 0}}, {82, 300, 860, 36}},
        {"room below only", {200, 100, 862, 700}, {0, 0, 1280, 1024}, {{200, 100}, {798, 186}}, {201, 150, 860, 36}},
        {"above is nearer", {200, 100, 862, 800}, {0, 0, 1280, 1024}, {{200, 100}, {798, 90}}, {201, 480, 860, 36}},
        {"below is nearer", {200, 400, 862, 600}, {0, 0, 1280, 1024}, {{200, 400}, {798, 486}}, {201, 450, 860, 36}},
        {"clear already", {81, 0, 862, 768}, {0, 0, 1024, 768}, {{81, 0}, {542, 0}}, {82, 700, 860, 36}},
        {"the row ends short", {81, 71, 862, 621}, {0, 0, 1024, 768}, {{81, 71}, {542, 71}}, {82, 439, 400, 36}},
    };
    ExpectSideBySide(cases, 482, 390);
}

}  // namespace
