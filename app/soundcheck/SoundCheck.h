// The sound check of a movie and its optimised output: sounds paired by
// name (a definition by its id, a stream by its timeline), each pair
// decoded, measured and held to the bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "SoundDecoding.h"
#include "SoundFigures.h"
#include "SoundSide.h"
#include "SoundVerdict.h"

class CSWF;

enum class SoundStatus {
    Within,       // measured, within every bound
    Outside,      // measured and past a bound, or the output no longer decodes
    Same,         // left as it was: same format fields and bytes
    NotMeasured,  // the input does not decode, or one of them is too long
    Missing,      // in the input only
    Added,        // in the output only
};

struct SoundResult {
    std::string name;
    SoundStatus status = SoundStatus::Same;
    SoundSide input;
    SoundSide output;
    SoundFigures figures;  // when measured (Within or Outside with both decoded)
    bool measured = false;
    std::vector<std::string> reasons;  // why Outside or NotMeasured
};

// Every sound of the two movies, in the input's order, then those only in
// the output. A main timeline's stream that the output holds in a new
// sprite instead (the whole timeline moved into one) is paired with it.
std::vector<SoundResult> CheckSounds(CSWF& input, CSWF& output, const SoundBounds& bounds,
                                     size_t maxValues = DefaultDecodeValues);
