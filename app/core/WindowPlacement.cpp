#include "WindowPlacement.h"

#include <algorithm>

namespace {

// `start` moved into [low, high - length], or to low when it does not fit.
int Fit(int start, int length, int low, int high) { return std::max(low, std::min(start, high - length)); }

}  // namespace

WindowPoint FramePositionBeside(const WindowRect& beside, int width, int height, const WindowRect& screen, int gap) {
    return {Fit(beside.x + beside.width + gap, width, screen.x, screen.x + screen.width),
            Fit(beside.y, height, screen.y, screen.y + screen.height)};
}

SideBySide FramesSideBySide(const WindowRect& main, int width, int height, const WindowRect& screen, int gap) {
    WindowRect moved = main;
    const int both = main.width + gap + width;
    if (both <= screen.width) moved.x = Fit(main.x, both, screen.x, screen.x + screen.width);
    return {{moved.x, moved.y}, FramePositionBeside(moved, width, height, screen, gap)};
}
