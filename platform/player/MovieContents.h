// What a movie holds, as far as the player is concerned: the kinds of
// content it draws, and whether its scripts do no more than the timeline
// control the player honours.
#pragma once

class CTagsItem;

struct MovieContents {
    // No script but stop, play, go to a frame or label, next and previous
    // frame in frames (buttons' scripts only run on input, so they count
    // as none).
    bool timelineOnly = true;
    bool shapes = false;
    bool gradients = false;
    bool bitmaps = false;
    bool text = false;
    bool morphs = false;
    bool buttons = false;
    bool video = false;
};

// Scans the tags, sprites' timelines included.
MovieContents ScanContents(const CTagsItem& tags);
