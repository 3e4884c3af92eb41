#include "SoundVerdict.h"

#include <cmath>
#include <cstdio>

#include "SoundFigures.h"
#include "SoundSide.h"

namespace {

// Samples in an MP3 frame at a rate: MPEG-1 has 1152, MPEG-2 and 2.5 (below
// 32 kHz) 576.
double Mp3FrameSamples(int32_t rate) { return rate >= 32000 ? 1152 : 576; }

std::string Text(const char* format, double value, double bound) {
    char text[160];
    std::snprintf(text, sizeof text, format, value, bound);
    return text;
}

}  // namespace

std::vector<std::string> OutOfBounds(const SoundFigures& figures, const SoundSide& output, const SoundBounds& bounds) {
    std::vector<std::string> reasons;
    const double lengthBound = bounds.lengthFrames * Mp3FrameSamples(output.rate) * 1000.0 / output.rate;
    if (!(std::abs(figures.lengthMs) <= lengthBound))
        reasons.push_back(Text("its length differs by %+.1f ms (bound %.1f ms)", figures.lengthMs, lengthBound));
    if (!(std::abs(figures.levelDb) <= bounds.levelDb))
        reasons.push_back(Text("its level differs by %+.2f dB (bound %.2f dB)", figures.levelDb, bounds.levelDb));
    if (!(figures.distortionDb <= bounds.distortionDb))
        reasons.push_back(
            Text("its spectrum differs by %.2f dB (bound %.2f dB)", figures.distortionDb, bounds.distortionDb));
    if (!(std::abs(figures.offsetMs) <= bounds.offsetMs))
        reasons.push_back(Text("it is shifted %+.1f ms in time (bound %.1f ms)", figures.offsetMs, bounds.offsetMs));
    if (output.format == "MP3" && (output.rate != output.declaredRate || output.channels != output.declaredChannels)) {
        reasons.push_back("its MP3 frames are " + std::to_string(output.rate) + " Hz with " +
                          std::to_string(output.channels) + " channels, its format fields say " +
                          std::to_string(output.declaredRate) + " Hz with " + std::to_string(output.declaredChannels));
    }
    return reasons;
}
