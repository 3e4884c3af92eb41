// What the sound check reports of a decoded sound: its format as declared
// and as decoded, its length and the delay dropped.
#pragma once

#include <cstdint>
#include <string>

struct DecodedSound;

struct SoundSide {
    bool present = false;  // filled in from a decoding
    std::string format;
    // From its format fields.
    int32_t declaredRate = 0;
    int32_t declaredChannels = 0;
    // Of its samples.
    int32_t rate = 0;
    int32_t channels = 0;
    double seconds = 0;  // as played
    int32_t delay = 0;   // samples dropped at the start
    std::string problem;
};

SoundSide SideOf(const DecodedSound& sound);
