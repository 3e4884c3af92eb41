// The arguments the driver hands to the passes, computed from the parameter
// set. Each value is read with the type the pass needs, whatever type the set
// stores it with.
#pragma once

#include <cstdint>

#include "ParameterSet.h"

// Curve reduction of shapes or of glyphs.
struct ReduceArguments {
    double Deviation;
    double RectifyTolerance;
    double JointAngleThreshold;
    double CutOffRatio;
    int32_t ApproxMode;
};

// Coordinate precision of shapes, morph shapes or glyphs.
struct PrecisionArguments {
    double Ratio;
    bool Heuristic;
};

struct PictureArguments {
    double Ratio;
    int32_t Quality;
    int32_t Filter;
    bool Heuristic;
    bool KeepMetadata;
    bool ForceJPEG;
};

// The limits of the sound re-encoder, and whether streaming sound is
// re-encoded too.
struct SoundLimits {
    int32_t MaxChannels;
    int32_t MaxRate;  // Hz
    int32_t MaxRateCode;
    int32_t MaxBitRate;  // bit/s
    bool Streaming;
};

struct VideoArguments {
    int32_t BitRate;  // bit/s
    double Scale;
};

// The resize filter of the picture pass: Gaussian.
inline constexpr int32_t GaussianResizeFilter = 2;

ReduceArguments ShapeReduceArguments(const ParameterSet& params);
ReduceArguments FontReduceArguments(const ParameterSet& params);
PrecisionArguments ShapePrecisionArguments(const ParameterSet& params);
PrecisionArguments MorphPrecisionArguments(const ParameterSet& params);
PrecisionArguments FontPrecisionArguments(const ParameterSet& params);
PictureArguments PictureArgumentsOf(const ParameterSet& params);
SoundLimits SoundLimitsOf(const ParameterSet& params);
// The highest sample rate in Hz that the re-encoder writes for a
// "SoundsFrequency" index: 11025, 11025, 22050, and 44100 for 3 or any other
// index. MP3 has no 5.5 kHz rate, so index 0 writes what index 1 does.
int32_t SoundRateOfIndex(int32_t index);
VideoArguments VideoArgumentsOf(const ParameterSet& params);
double AllToSpriteRatio(const ParameterSet& params);

// Whether the output is written compressed ("CWS"): with "UseZLib" on as
// "CompressType" says (0 compressed), with it off as the input was.
bool CompressOutput(const ParameterSet& params, bool inputCompressed);
