// How a sound and its re-encoding differ, in four figures: length, level,
// distortion and shift in time. Both are taken to the lower of their two
// rates; two stereo sounds are compared channel by channel, any other pair
// as mono mixes (a re-encoding may mix stereo down).
#pragma once

#include <cstdint>

#include "SoundDecoding.h"

struct SoundFigures {
    int32_t rate = 0;  // Hz at which the two were compared
    // The output's length less the input's.
    double lengthMs = 0;
    // The output's level over the input's in the bands of the distortion
    // figure (what every MP3 bit rate keeps), for the channel that differs
    // most.
    double levelDb = 0;
    // The mean log-spectral distance of the two in the critical bands from
    // 100 Hz to 4.4 kHz, over 20 ms frames, the output first brought to the
    // input's level (see SoundFigures.cpp).
    double distortionDb = 0;
    // How much later the output sounds than the input once both are aligned
    // by their stored delays (within 300 ms either way).
    double offsetMs = 0;
};

// The figures of two decoded sounds (both decoded, of a positive rate),
// which it takes over.
SoundFigures CompareSounds(DecodedSound in, DecodedSound out);
