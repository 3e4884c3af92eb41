// The factors a character may be scaled by so that every value it and its
// placements hold still fits its field. Values scaled by a factor bound it
// from above (a coordinate must not outgrow its field); values divided by it
// bound it from below (a placement's scale term must not either). A factor
// outside its bounds is brought back to the nearest bound; a character whose
// bounds leave no factor is not scaled at all.
#pragma once

#include <cstdint>
#include <limits>

// The bounds of one factor.
struct FactorBounds {
    double low = 0.0;
    double high = std::numeric_limits<double>::infinity();

    // `magnitude` multiplied by the factor and rounded, plus up to `slack`
    // more, stays within `limit`.
    void Scaled(double magnitude, double limit, double slack = 1.0);
    // `magnitude` divided by the factor stays within `limit`.
    void Divided(double magnitude, double limit);
    bool Empty() const { return low > high; }
    // The factor brought within the bounds.
    double Fit(double factor) const;
};

// The bounds of a factor pair.
struct FactorLimits {
    FactorBounds x;
    FactorBounds y;

    // Brings (kx, ky) within the bounds; false, and (1, 1), when either
    // bound leaves no factor or the fitted pair scales nothing.
    bool Fit(double& kx, double& ky) const;
};

// The limits of the fields that scaled values go to.
namespace FieldLimit {
// Shape bounds, matrix translations and move-to points: 31-bit signed.
inline constexpr double Coordinate = (int64_t{1} << 30) - 1;
// Edge deltas of one record.
inline constexpr double Delta = (int64_t{1} << 16) - 1;
// A straight edge of a shape or glyph, which the writer may cut in pieces.
inline constexpr double LongDelta = std::numeric_limits<int32_t>::max();
// Matrix scale and rotate/skew terms (16.16 in at most 31 bits).
inline constexpr double MatrixTerm = 16383.5;
inline constexpr double U16 = 65535;
inline constexpr double S16 = 32767;
}  // namespace FieldLimit

// What rounding may add to a value of up to 2^31 twips scaled by a factor:
// the half of the rounding and the error of its single-precision product.
inline constexpr double RoundingSlack = 130.0;
