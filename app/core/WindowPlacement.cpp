#include "WindowPlacement.h"

#include <algorithm>

namespace {

// `start` moved into [low, high - length], or to low when it does not fit.
int Fit(int start, int length, int low, int high) { return std::max(low, std::min(start, high - length)); }

// Whether [a, a + aLength) and [b, b + bLength), neither empty, share a point.
bool Overlap(int a, int aLength, int b, int bLength) {
    return aLength > 0 && bLength > 0 && a < b + bLength && b < a + aLength;
}

// `start` of a span `length` long moved up or down, whichever is less, to
// lie clear of [clear, clear + clearLength) and within [low, high); `start`
// itself when it is clear already or no such place exists.
int Clear(int start, int length, int clear, int clearLength, int low, int high) {
    if (!Overlap(start, length, clear, clearLength)) return start;
    const auto within = [&](int at) { return at >= low && at + length <= high; };
    const int before = clear - length;
    const int after = clear + clearLength;
    if (within(before) && (!within(after) || start - before <= after - start)) return before;
    return within(after) ? after : start;
}

}  // namespace

WindowPoint FramePositionBeside(const WindowRect& beside, int width, int height, const WindowRect& screen, int gap) {
    return {Fit(beside.x + beside.width + gap, width, screen.x, screen.x + screen.width),
            Fit(beside.y, height, screen.y, screen.y + screen.height)};
}

SideBySide FramesSideBySide(const WindowRect& main, int width, int height, const WindowRect& screen, int gap,
                            const WindowRect& keepClear) {
    WindowRect moved = main;
    const int both = main.width + gap + width;
    if (both <= screen.width) moved.x = Fit(main.x, both, screen.x, screen.x + screen.width);
    WindowPoint beside = FramePositionBeside(moved, width, height, screen, gap);
    // The part to keep clear moves with the main frame.
    if (Overlap(beside.x, width, keepClear.x + moved.x - main.x, keepClear.width))
        beside.y = Clear(beside.y, height, keepClear.y, keepClear.height, screen.y, screen.y + screen.height);
    return {{moved.x, moved.y}, beside};
}
