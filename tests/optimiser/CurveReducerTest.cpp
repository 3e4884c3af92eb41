#include <gtest/gtest.h>

#include <climits>

#include "CurveFit.h"
#include "ReducerHarness.h"

namespace {

using Path = std::vector<PathEdge>;

const unsigned kModes[] = {0, 1, 2};

TEST(CurveReducer, OneSegmentComesOutAsItIs) {
    for (unsigned mode : kModes) {
        Reducer reducer({.mode = mode});
        EXPECT_EQ(reducer.simplify(10, 20, {quadEdge(100, 100, 200, 0)}), Path{quadEdge(100, 100, 200, 0)}) << mode;
    }
}

TEST(CurveReducer, NearlyStraightCurveComesOutStraight) {
    // Length and chord differ by far less than the rectify tolerance.
    Reducer reducer({.rectify = 0.01});
    EXPECT_EQ(reducer.simplify(0, 0, {quadEdge(500, 2, 1000, 0)}), Path{lineEdge(1000, 0)});
    Reducer strict({.rectify = 0.0});
    EXPECT_EQ(strict.simplify(0, 0, {quadEdge(500, 2, 1000, 0)}), Path{quadEdge(500, 2, 1000, 0)});
    // A long curve within the relative tolerance still strays 150 twips
    // from its chord: straightening it would cost far beyond the deviation.
    EXPECT_EQ(reducer.simplify(0, 0, {quadEdge(30000, 300, 60000, 0)}), Path{quadEdge(30000, 300, 60000, 0)});
}

TEST(CurveReducer, ZeroLengthEdgesMakeAnEmptyRun) {
    Reducer reducer;
    ASSERT_TRUE(reducer.put(5, 5, {lineEdge(0, 0), quadEdge(0, 0, 0, 0), lineEdge(0, 0)}));
    EXPECT_EQ(reducer.get()->segments->count, 0u);
    ASSERT_TRUE(rdcSimplify(reducer.get()));
    EXPECT_TRUE(reducer.read().empty());
}

TEST(CurveReducer, CollinearEdgesMergeIntoOneLine) {
    // Balanced (cut-off 10) and unbalanced (cut-off 0) costing, every fit,
    // from several anchors: the strip measure cannot tell where along the
    // line the control point lies, and a fit left beyond an end would make
    // a curve that runs back past it.
    const std::pair<int, int> anchors[] = {{0, 0}, {10, 10}, {-3000, 777}};
    for (double cutOff : {10.0, 0.0}) {
        for (unsigned mode : kModes) {
            for (const auto& [x, y] : anchors) {
                for (double rectify : {0.01, 0.000145}) {
                    Reducer reducer(
                        {.deviation = 4.9, .jointAngle = 104.2, .rectify = rectify, .cutOff = cutOff, .mode = mode});
                    EXPECT_EQ(reducer.simplify(x, y, {lineEdge(100, 0), lineEdge(100, 0)}), Path{lineEdge(200, 0)})
                        << "cut-off " << cutOff << " mode " << mode << " at " << x << "," << y << " rectify "
                        << rectify;
                    EXPECT_EQ(reducer.simplify(x, y, {lineEdge(60, 80), lineEdge(30, 40)}), Path{lineEdge(90, 120)})
                        << "cut-off " << cutOff << " mode " << mode << " at " << x << "," << y << " rectify "
                        << rectify;
                }
            }
        }
    }
}

TEST(CurveReducer, BevelIsSharpenedIntoACorner) {
    Reducer reducer({.deviation = 1.0, .jointAngle = 100.0, .rectify = 0.01, .cutOff = 10.0});
    EXPECT_EQ(reducer.simplify(0, 0, {lineEdge(1000, 0), lineEdge(10, 10), lineEdge(0, 1000)}),
              (Path{lineEdge(1010, 0), lineEdge(0, 1010)}));
}

TEST(CurveReducer, PairThatReturnsToItsStartIsNeverMerged) {
    Reducer reducer({.deviation = 1000.0, .jointAngle = 0.0});
    EXPECT_EQ(reducer.simplify(0, 0, {lineEdge(100, 0), lineEdge(-100, 0)}),
              (Path{lineEdge(100, 0), lineEdge(-100, 0)}));
}

TEST(CurveReducer, LastAndFirstSegmentsOfAClosedPathAreNoPair) {
    Reducer reducer({.deviation = 1.0, .jointAngle = 170.0});
    // A square: only consecutive sides pair up, and none of them is straight
    // enough to merge; the closing side does not pair with the first.
    const Path square = {lineEdge(100, 0), lineEdge(0, 100), lineEdge(-100, 0), lineEdge(0, -100)};
    ASSERT_TRUE(reducer.put(0, 0, square));
    for (uint32_t a = 0; a < 3; ++a) EXPECT_NE(rdcFindPair(reducer.get(), a, a + 1), nullptr) << a;
    EXPECT_EQ(rdcFindPair(reducer.get(), 3, 0), nullptr);
    ASSERT_TRUE(rdcSimplify(reducer.get()));
    EXPECT_EQ(reducer.read(), square);
}

TEST(CurveReducer, JointAngleThresholdDecidesWhichJointsQualify) {
    const Path corner = {lineEdge(100, 0), lineEdge(0, 100)};
    const Path straight = {lineEdge(100, 0), lineEdge(100, 0)};
    Reducer none({.deviation = 1e6, .jointAngle = 180.0});
    EXPECT_EQ(none.simplify(0, 0, straight), straight);
    Reducer all({.deviation = 1e6, .jointAngle = 0.0});
    EXPECT_EQ(all.simplify(0, 0, corner).size(), 1u);
    Reducer wide({.deviation = 1e6, .jointAngle = 100.0});  // the right angle is too sharp
    EXPECT_EQ(wide.simplify(0, 0, corner), corner);
}

TEST(CurveReducer, OutputRoundsHalvesUp) {
    Reducer reducer({.rectify = 0.0});
    ASSERT_TRUE(reducer.put(0, 0, {}));
    ASSERT_TRUE(rdcPutArea(reducer.get(), 2.5, 100.0, -5.0, 100.0));  // control x 2.5, end x -2.5
    ASSERT_TRUE(rdcSimplify(reducer.get()));
    rdcRestartGetting(reducer.get());
    ASSERT_TRUE(rdcSucc(reducer.get()));
    ASSERT_EQ(rdcGetKind(reducer.get()), 1);
    int cdx, cdy, adx, ady;
    ASSERT_TRUE(rdcGetQuad(reducer.get(), &cdx, &cdy, &adx, &ady));
    EXPECT_EQ(cdx, 3);
    EXPECT_EQ(adx, -5);  // from 3 to -2
    EXPECT_FALSE(rdcSucc(reducer.get()));
}

TEST(CurveReducer, DeltaBeyondIntRangeIsReportedNotWrapped) {
    Reducer reducer({.deviation = 1.0, .jointAngle = 170.0});
    ASSERT_TRUE(reducer.put(0, 0, {lineEdge(INT_MAX, 0), lineEdge(INT_MAX, 0)}));
    ASSERT_TRUE(rdcSimplify(reducer.get()));
    rdcRestartGetting(reducer.get());
    ASSERT_TRUE(rdcSucc(reducer.get()));
    int dx = 0, dy = 0;
    EXPECT_EQ(rdcGetLine(reducer.get(), &dx, &dy), 0);
}

TEST(CurveReducer, EdgeBeforeAnyAnchorIsRefused) {
    Reducer reducer;
    rdcRestartPutting(reducer.get());
    EXPECT_EQ(rdcPutLine(reducer.get(), 10, 0), 0);
    EXPECT_EQ(reducer.get()->segments->count, 0u);
}

TEST(CurveReducer, LongLineThenFineArcIsNotMergedIntoOneCurve) {
    // The arc is short next to the line (an unbalanced pair); a quadratic
    // through the line's control point fits the smoothed pair perfectly but
    // strays far from the real arc.
    const Path path = {lineEdge(1000, 0), quadEdge(50, 25, 0, 50)};
    for (unsigned mode : kModes) {
        Reducer reducer({.deviation = 2.0, .jointAngle = 45.0, .rectify = 0.01, .cutOff = 10.0, .mode = mode});
        EXPECT_EQ(reducer.simplify(0, 0, path), path) << mode;
    }
}

TEST(CurveReducer, UnbalancedPairCostsItsRealArea) {
    Reducer reducer({.deviation = 2.0, .jointAngle = 45.0, .rectify = 0.01, .cutOff = 10.0});
    ASSERT_TRUE(reducer.put(0, 0, {lineEdge(1000, 0), quadEdge(50, 25, 0, 50)}));
    const _swfPair_t_* pair = rdcFindPair(reducer.get(), 0, 1);
    ASSERT_NE(pair, nullptr);
    // The region between the real pair and the fitted curve is about the
    // triangle (0, 0), (1000, 0), (1000, 50); its measure is some 20 twips
    // per twip of path, where the smoothed pair alone measures about 0.
    EXPECT_GT(pair->area, 25000.0);
    EXPECT_GT(pair->cost, 20.0);
}

TEST(CurveReducer, SharpeningRecostsTheNeighbouringPairs) {
    // Line, line, bevel, line, line: sharpening moves the end of segment 1
    // and the start of segment 3, so the pairs (0, 1) and (3, 4) change too.
    Reducer reducer({.deviation = 0.0, .jointAngle = 100.0, .rectify = 0.01, .cutOff = 10.0});
    ASSERT_TRUE(reducer.put(0, 0,
                            {quadEdge(300, 100, 1000, 0), lineEdge(1000, 0), lineEdge(10, 10), lineEdge(0, 1000),
                             quadEdge(100, 300, 0, 1000)}));
    ASSERT_TRUE(rdcSimplify(reducer.get()));
    ASSERT_EQ(reducer.get()->order.size(), 4u);  // the bevel is gone
    for (const _swfPairKey_t_& key : {_swfPairKey_t_{0, 1}, _swfPairKey_t_{1, 3}, _swfPairKey_t_{3, 4}}) {
        const _swfPair_t_* stored = rdcFindPair(reducer.get(), key.a, key.b);
        ASSERT_NE(stored, nullptr) << key.a << "," << key.b;
        _swfPair_t_ fresh;
        rdcFillPair(reducer.get(), key.a, key.b, &fresh);
        EXPECT_EQ(stored->cost, fresh.cost) << key.a << "," << key.b;
        EXPECT_EQ(stored->area, fresh.area) << key.a << "," << key.b;
        EXPECT_EQ(stored->controlX, fresh.controlX) << key.a << "," << key.b;
    }
}

TEST(CurveReducer, SimplifyingTwiceGoesOnFromTheFirstResult) {
    Reducer reducer({.deviation = 1.0, .jointAngle = 170.0});
    ASSERT_TRUE(reducer.put(0, 0, {lineEdge(100, 0), lineEdge(100, 0), lineEdge(0, 100)}));
    ASSERT_TRUE(rdcSimplify(reducer.get()));
    const Path first = reducer.read();
    ASSERT_TRUE(rdcSimplify(reducer.get()));
    EXPECT_EQ(reducer.read(), first);
    EXPECT_EQ(first, (Path{lineEdge(200, 0), lineEdge(0, 100)}));
}

TEST(CurveReducer, KitKeepsNothingOfTheLastPathButItsStorage) {
    auto zigzag = [](int edges, int step) {
        Path path;
        for (int i = 0; i < edges; ++i)
            path.push_back(i % 3 == 2 ? quadEdge(step, step, 2 * step, 0) : lineEdge(step, 3));
        return path;
    };
    const Path longPath = zigzag(300, 40);
    const Path shortPath = zigzag(25, 70);
    const Path fresh = Reducer().simplify(7, 9, shortPath);
    ASSERT_FALSE(fresh.empty());
    for (size_t reserved : {size_t(0), shortPath.size(), longPath.size()}) {
        Reducer reducer;
        ASSERT_FALSE(reducer.simplify(0, 0, longPath).empty());
        ASSERT_TRUE(reducer.put(7, 9, {}));
        EXPECT_EQ(rdcReserveEdges(reducer.get(), reserved), 1);
        ASSERT_TRUE(rdcSimplify(reducer.get()));
        EXPECT_TRUE(reducer.read().empty()) << reserved;
        EXPECT_EQ(reducer.simplify(7, 9, shortPath), fresh) << reserved;
    }
    // A count past what the kit can index is refused, and the kit still works.
    Reducer reducer;
    EXPECT_EQ(rdcReserveEdges(reducer.get(), size_t(UINT_MAX)), 0);
    EXPECT_EQ(reducer.simplify(7, 9, shortPath), fresh);
}

TEST(CurveFit, StripMeasureIsTwiceTheAreaBetweenTheCurves) {
    // Samples on the x axis, candidate bulging to y = 50 at its middle: the
    // region between is 2/3 * 1600 * 100, measured on 16 chords.
    _geoNode2d_t_ samples[rdcSampleCount];
    for (unsigned k = 0; k < rdcSampleCount; ++k) samples[k] = {100.0 * k, 0.0};
    RdcStrips strips;
    rdcPrepareStrips(samples, &strips);
    const _geoNode2d_t_ control = {800.0, 100.0};
    const double exactTwice = 2.0 * (2.0 / 3.0) * 1600.0 * 50.0;
    EXPECT_NEAR(rdcCalcDiffArea(strips, control), exactTwice, exactTwice * 0.01);
    double areaA = 0.0, areaB = 0.0;
    rdcCalcDiffAreaBySide(strips, control, 8, &areaA, &areaB);
    EXPECT_DOUBLE_EQ(areaA, areaB);
    EXPECT_DOUBLE_EQ(areaA + areaB, rdcCalcDiffArea(strips, control));
}

TEST(CurveFit, EveryFitFindsTheQuadraticTheSamplesLieOn) {
    const _geoNode2d_t_ s = {0, 0}, k = {300, 400}, e = {1000, 0};
    _geoNode2d_t_ samples[rdcSampleCount];
    for (unsigned i = 0; i < rdcSampleCount; ++i) {
        const double t = i / 16.0, u = 1 - t;
        samples[i] = {u * u * s.x + 2 * t * u * k.x + t * t * e.x, u * u * s.y + 2 * t * u * k.y + t * t * e.y};
    }
    RdcStrips strips;
    rdcPrepareStrips(samples, &strips);
    const RdcFit fits[] = {rdcApproxByArea(strips, {500, 0}, 1000.0), rdcApproxByDeviation(strips),
                           rdcApproxByArea0(strips, {500, 0})};
    for (const RdcFit& fit : fits) {
        EXPECT_NEAR(fit.control.x, 300.0, 2.0);
        EXPECT_NEAR(fit.control.y, 400.0, 2.0);
        EXPECT_LT(fit.area, 2000.0);
    }
}

}  // namespace
