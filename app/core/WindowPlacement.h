// Where a window goes the first time it is shown: beside another window,
// with its whole frame on the screen, so its title bar can always be reached
// and dragged; the other window makes room when the screen has it, and where
// the two must overlap, the new one keeps clear of the other's controls when
// it can.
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

struct SideBySide {
    WindowPoint main;    // the top-left corner of the main frame
    WindowPoint beside;  // and of the frame placed beside it
};

// Places a frame `width` × `height` right of the frame `main` as above.
// When the screen is wide enough for both, the main frame moves left as
// little as it takes for the two to lie side by side, neither over the
// other; else it stays and the new frame covers part of it, moved up or down
// as little as it takes to lie clear of `keepClear` (a part of the main
// frame, such as a row of controls; empty for none) while still wholly on
// the screen, or left level with the main frame when no such place exists.
SideBySide FramesSideBySide(const WindowRect& main, int width, int height, const WindowRect& screen, int gap,
                            const WindowRect& keepClear);
