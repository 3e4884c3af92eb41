// The bounds a re-encoded sound must keep to, and which of them it passes.
#pragma once

#include <string>
#include <vector>

struct SoundFigures;
struct SoundSide;

// The defaults pass an MP3 re-encoding at 32 kbit/s mono of speech or music
// and fail a sound played at the wrong rate, with the wrong channel count or
// shifted by an encoder's delay.
struct SoundBounds {
    // The length may differ by this many MP3 frames of the output's rate
    // (1152 samples from 32 kHz up, 576 below): an encoder pads to whole
    // frames.
    double lengthFrames = 1;
    // The level may differ by this much either way.
    double levelDb = 1;
    // The spectra may differ by this much (a 32 kbit/s mono encoding of
    // speech or music stays near 2 dB; a sound an octave off is past 8).
    double distortionDb = 4;
    // The sound may be shifted by this much either way (an MP3 encoder's
    // delay is 25 ms at 44.1 kHz).
    double offsetMs = 5;
};

// Why a measured sound is outside the bounds: one text for each bound it exceeds,
// and one when an MP3 output's frames do not have the rate and channel
// count its format fields declare. Empty when it is within them all.
std::vector<std::string> OutOfBounds(const SoundFigures& figures, const SoundSide& output, const SoundBounds& bounds);
