#include <gtest/gtest.h>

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

TEST(WindowPlacement, TheMainFrameMakesRoomWhenTheScreenHasIt) {
    struct Case {
        const char* what;
        WindowRect main;
        WindowRect screen;
        SideBySide at;
    };
    const Case cases[] = {
        {"room on the right", {100, 100, 860, 600}, {0, 0, 1600, 1000}, {{100, 100}, {968, 100}}},
        {"centred on a wide screen", {371, 227, 860, 600}, {0, 0, 1600, 1000}, {{252, 227}, {1120, 227}}},
        {"partly off the left edge", {-40, 50, 860, 600}, {0, 0, 1600, 1000}, {{0, 50}, {868, 50}}},
        {"on the second screen", {2000, 100, 860, 600}, {1600, 0, 1600, 1000}, {{1852, 100}, {2720, 100}}},
        {"both just fit", {100, 0, 1000, 600}, {0, 0, 1488, 1000}, {{0, 0}, {1008, 0}}},
        {"a small screen", {82, 84, 860, 600}, {0, 0, 1024, 768}, {{82, 84}, {544, 84}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SideBySide at = FramesSideBySide(c.main, 480, 369, c.screen, 8);
        EXPECT_EQ(at.main, c.at.main);
        EXPECT_EQ(at.beside, c.at.beside);
    }
}

}  // namespace
