// The factor rule every precision pass shares: the factor for a ratio, the
// rounding of a scaled twip value, the matrix operations that make a fill
// follow scaled coordinates or undo a character's scaling at its placement,
// and the guard that keeps a picture scaling worth its while.
#pragma once

#include <cstdint>

class CMatrixItem;

// The factor for a ratio setting r: 1/(r+1); ratios below 0 count as 0.
double Preobr(double r);

// v scaled by f and rounded: the product narrowed to single precision, then
// 0.5 added away from zero and truncated, so halves round away from zero and
// 0 stays 0. Saturates far outside the 32-bit range (the callers check what
// fits their fields).
int64_t ScaleRound(int64_t v, double f);

// The same rounding of a value already computed in double precision, such
// as a twip value divided by a factor.
int64_t RoundScaled(double product);

// Left multiplication by diag(kx, ky): a fill matrix follows a (kx, ky)
// scaling of the shape's coordinates. Returns false and leaves the matrix as
// it was when a term would have no encoding.
bool SetScale(CMatrixItem* m, double kx, double ky);

// Right multiplication by diag(1/kx, 1/ky): a placement undoes a (kx, ky)
// scaling of the character it shows. With translateOnly, only the
// translation is scaled (by kx, ky). Returns false and leaves the matrix as
// it was when a term would have no encoding.
bool SetRatio(CMatrixItem* m, double kx, double ky, bool translateOnly);

// Adjusts the factors proposed for a w x h picture, per dimension: a scaling
// that would take off less than about one and a half pixels takes off two,
// and none leaves less than one pixel. A dimension below 1 keeps its factor.
void ChangeRange(int w, int h, double& kx, double& ky);
