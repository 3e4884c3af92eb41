// The placements of a character whose coordinates a precision pass scales:
// the heuristic that picks a character's factors from the scales it is
// placed at, the bounds its placements put on the factors, and their
// compensation. Placements are the referrers the character dictionary lists:
// PlaceObject, PlaceObject2 and PlaceObject3 tags (in sprites too, moves
// that change the matrix of the character at a depth included) and button
// records.
#pragma once

#include <cstdint>

#include "FactorLimits.h"

class CSWFTable;

// The heuristic factor pair of a character: the largest scale along x and
// along y among the matrices of its PlaceObject, PlaceObject2 (not
// PlaceObject3) and button record placements, 1 where there is none, times
// (ax, ay). A placement's scale along an axis is the length of the matrix
// column that axis maps through, so that a rotated or mirrored placement
// counts at the size it is shown. Creates no matrix.
void GetMxMyForShape(CSWFTable* t, int id, double& mx, double& my, double ax, double ay);

// Bounds the factors so that each compensated placement matrix still has an
// encoding for every term.
void LimitPlacements(const CSWFTable& t, uint16_t id, FactorLimits& limits);

// How many bytes the placement matrices of the character would grow by
// (negative: shrink) if compensated for a (fx, fy) scaling.
int64_t PlacementGrowth(const CSWFTable& t, uint16_t id, double fx, double fy);

// Undoes a (fx, fy) scaling of the character at every placement: its matrix
// is multiplied from the right by diag(1/fx, 1/fy). A button record without
// a matrix gets one; a PlaceObject2 or PlaceObject3 without one keeps the
// matrix already in force at its depth, which its own placement compensated.
void CompensatePlacements(CSWFTable& t, uint16_t id, double fx, double fy);
