// Coordinate precision of shapes and morph shapes: every coordinate of a
// character is multiplied by a factor (as a rule below 1) and rounded to
// whole twips, so that its records, bounds and matrices need fewer bits, and
// every placement of the character is compensated by dividing its matrix by
// the same factor, so that the movie looks the same on a coarser grid.
//
// A character's factors are lowered (or raised, when it would be scaled
// down) as far as every scaled value and every compensated placement needs
// to fit its field. A character keeps its precision when it cannot be
// scaled that way, when more than one shape definition claims its id, or
// when it and its compensated placements would not end up smaller: scale
// terms that identity placements gain can outweigh what a small shape
// saves.
#pragma once

class CDefineMorphShapeTag;
class CShapeTag;
class CSWF;

// Scales one shape: its styles, bounds (grown by the largest new line width
// on every side), a DefineShape4's edge bounds and its records. Returns
// false, changing nothing, when its records cannot hold the scaled points.
bool OptimizeShape(CShapeTag* tag, double kx, double ky);

// Scales one morph shape: both bounds, a DefineMorphShape2's edge bounds,
// the morph styles and the start and end edges. Returns false, changing
// nothing, when its records cannot hold the scaled points.
bool OptimizeMorphShape(CDefineMorphShapeTag* tag, double kx, double ky);

// The passes over the dictionary's shapes and morph shapes. The factor is
// 1/(ratio+1); with the heuristic it is multiplied per character by the
// largest scale the character is placed at. The document must hold its
// character dictionary.
void OptimizeShapes(CSWF* doc, double ratio, bool heuristic);
void OptimizeMorphShapes(CSWF* doc, double ratio, bool heuristic);
