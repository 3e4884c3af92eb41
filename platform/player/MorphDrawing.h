// A morph shape at a ratio: its start and end edges paired in order and
// blended, and its morph styles blended into ordinary styles, so that it
// paints as a shape does.
#pragma once

#include <memory>

#include "CharacterLibrary.h"

class CDefineMorphShapeTag;

// The morph at `ratio` (0 the start shape, 65535 the end shape).
std::unique_ptr<ShapeDrawing> MorphDrawing(const CDefineMorphShapeTag& morph, uint16_t ratio);
