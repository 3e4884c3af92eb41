#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "CurveFit.h"

namespace {

struct SampleShape {
    const char* name;
    // Sample k of 16 for a pair of the given size, from the origin.
    _geoNode2d_t_ (*at)(unsigned k, double size, std::mt19937& rng);
};

// Pairs as the reducer meets them, and the ones where rounding is worst: the
// points on a line, or all on one point, make the measure vanish.
const SampleShape Shapes[] = {
    {"straight",
     [](unsigned k, double size, std::mt19937&) {
         return _geoNode2d_t_{size * k / 16, 0.0};
     }},
    {"integer line",
     [](unsigned k, double size, std::mt19937&) {
         return _geoNode2d_t_{std::round(size * k / 16), std::round(size * k / 32)};
     }},
    {"one point",
     [](unsigned, double, std::mt19937&) {
         return _geoNode2d_t_{0.0, 0.0};
     }},
    {"arc",
     [](unsigned k, double size, std::mt19937&) {
         return _geoNode2d_t_{size * std::sin(0.1 * k), size * (1 - std::cos(0.1 * k))};
     }},
    {"ragged",
     [](unsigned k, double size, std::mt19937& rng) {
         std::uniform_real_distribution<double> jitter(-0.5 * size, 0.5 * size);
         return _geoNode2d_t_{size * k / 16 + jitter(rng), jitter(rng)};
     }},
};

TEST(CurveStrips, EstimateStaysWithinItsBoundOfTheMeasure) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (const SampleShape& shape : Shapes) {
        for (double magnitude : {0.0, 1e3, 1e5, 1e7, 2e9}) {
            for (double size : {0.01, 1.0, 40.0, 3000.0}) {
                SCOPED_TRACE(::testing::Message() << shape.name << " at " << magnitude << ", size " << size);
                const _geoNode2d_t_ origin = {magnitude * unit(rng), magnitude * unit(rng)};
                _geoNode2d_t_ samples[rdcSampleCount];
                for (unsigned k = 0; k < rdcSampleCount; ++k) {
                    const _geoNode2d_t_ p = shape.at(k, size, rng);
                    samples[k] = {origin.x + p.x, origin.y + p.y};
                }
                RdcStrips strips;
                rdcPrepareStrips(samples, &strips);
                RdcStripSlopes slopes;
                rdcPrepareSlopes(strips, &slopes);
                // Control points from sample 0 itself to a hundred times the
                // pair's size away, as the simplex's first steps reach.
                for (double reach : {0.0, 0.3, 1.0, 100.0}) {
                    for (int trial = 0; trial < 50; ++trial) {
                        const _geoNode2d_t_ control = {samples[0].x + reach * size * unit(rng),
                                                       samples[0].y + reach * size * unit(rng)};
                        const RdcEstimate estimate = rdcEstimateDiffArea(slopes, control);
                        const double measure = rdcCalcDiffArea(strips, control);
                        ASSERT_LE(std::fabs(estimate.value - measure), estimate.bound)
                            << control.x << "," << control.y << " measure " << measure;
                    }
                }
            }
        }
    }
}

TEST(CurveStrips, EstimateDecidesWhatTheSimplexCompares) {
    // Two segments of some 20 twips far from the origin, as a traced
    // outline has them: the simplex stops when its values lie within 1e-5
    // of each other, and a bound a hundred times finer leaves the measure
    // to the rare near ties.
    _geoNode2d_t_ samples[rdcSampleCount];
    for (unsigned k = 0; k < rdcSampleCount; ++k)
        samples[k] = {60000.0 + 2.5 * k, -30000.0 + 0.04 * (k - 8.0) * (k - 8.0)};
    RdcStrips strips;
    rdcPrepareStrips(samples, &strips);
    RdcStripSlopes slopes;
    rdcPrepareSlopes(strips, &slopes);
    for (const _geoNode2d_t_ control : {_geoNode2d_t_{60020.0, -29990.0}, _geoNode2d_t_{60020.0, -30001.0}}) {
        const RdcEstimate estimate = rdcEstimateDiffArea(slopes, control);
        EXPECT_LT(estimate.bound, 1e-7 * estimate.value) << control.x << "," << control.y;
    }
}

}  // namespace
