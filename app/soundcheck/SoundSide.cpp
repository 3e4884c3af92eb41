#include "SoundSide.h"

#include "SoundDecoding.h"

SoundSide SideOf(const DecodedSound& sound) {
    SoundSide side;
    side.present = true;
    side.format = sound.format;
    side.declaredRate = sound.declaredRate;
    side.declaredChannels = sound.declaredChannels;
    side.rate = sound.rate;
    side.channels = static_cast<int32_t>(sound.channels.size());
    side.seconds = sound.rate > 0 ? static_cast<double>(sound.Length()) / sound.rate : 0.0;
    side.delay = sound.delay;
    side.problem = sound.problem;
    return side;
}
