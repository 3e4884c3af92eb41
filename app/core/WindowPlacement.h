// Where a window goes the first time it is shown: beside another window,
// with its whole frame on the screen, so its title bar can always be reached
// and dragged.
#pragma once

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct WindowPoint {
    int x = 0;
    int y = 0;

    bool operator==(const WindowPoint&) const = default;
};

// The top-left corner of a frame `width` × `height` placed right of the frame
// `beside`, `gap` apart, tops level; moved as little as it takes to lie
// wholly on `screen` (the screen's free area). A frame larger than the
// screen keeps its top-left corner, and so its title bar, on it.
WindowPoint FramePositionBeside(const WindowRect& beside, int width, int height, const WindowRect& screen, int gap);
