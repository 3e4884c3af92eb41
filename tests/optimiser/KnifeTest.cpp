/*
 * Tests a classifier that decides which parts of a lower layer's paths lie hidden under the closed
 * bodies of earlier layers, and replaces each hidden stretch with a straight shortcut. A KnifeRun
 * takes layers in order: the first is recorded as it is, and each later one is read back with its
 * hidden stretches shortcut and its other edges kept. Each edge gets a kind, such as shortcut,
 * crossing or outside, which the tests check next to the output. The point-location and crossing
 * predicates the classifier relies on are also tested on their own, as are the integer limits on
 * positions and on output deltas.
 */
#include <gtest/gtest.h>

#include <climits>

#include "KnifeClassify.h"
#include "KnifeHarness.h"

namespace {

using Path = std::vector<PathEdge>;
using Kinds = std::vector<uint8_t>;

// Upper body used by most tests: fill 1 on side 0 and fill 0 on side 1, around the square from (0,
// 0) to (1000, 1000).
const Layer kSquare = {1, 0, {rectangle(0, 0, 1000, 1000)}};

// Builds a vertex whose location is still unknown and that has no node, so knfVertexLocation has
// to work the location out from the recorded bodies.
uint32_t locate(KnifeRun& run, double x, double y) {
    _knfVertex_t_ v = {x, y, knfUnknown, knfNoNode};
    return knfVertexLocation(run.get(), &v);
}

// The square's four edges plus the one curve of the second subpath make the five flushed edges,
// all of one kind, in a single body.
TEST(Knife, TopLayerIsRecordedUnchanged) {
    KnifeRun run;
    run.layer({1, 0, {rectangle(0, 0, 1000, 1000), {50, 50, {quadEdge(10, 40, 20, 0)}}}});
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.get()->flushed, 5u);
    EXPECT_EQ(run.kindsSince(0), (Kinds{3, 3, 3, 3, 3}));
    EXPECT_EQ(run.get()->bodies->count, 1u);
    EXPECT_EQ(*kblsFirst(run.get()->bodies), 5u);
    EXPECT_EQ(run.read(), Path{});  // the top layer is not read back
}

// The inner square spans 200..800 and lies wholly inside, so its four edges merge into one
// shortcut from the anchor back to itself, a zero delta.
TEST(Knife, SquareInsideAnUpperSquareBecomesOneShortcut) {
    // Any fill index other than 0 counts, on either side.
    for (auto [fill0, fill1] : {std::pair{1u, 0u}, std::pair{256u, 0u}, std::pair{0u, 7u}}) {
        KnifeRun run;
        run.layer({fill0, fill1, {rectangle(0, 0, 1000, 1000)}});
        const auto out = run.layer({1, 0, {rectangle(200, 200, 600, 600)}});
        ASSERT_TRUE(run.ok);
        EXPECT_EQ(out, std::vector<Path>{{lineEdge(0, 0)}}) << fill0 << "," << fill1;
        EXPECT_EQ(run.kinds[0], Kinds{knfKindShortcut});
    }
}

// From (200, 500) the first two edges reach (600, 500) inside the square and merge into one
// 400-long shortcut, while the third runs out to x = 1400 across the right side and is kept
// unchanged.
TEST(Knife, HiddenStretchIsShortcutAndCrossingEdgeStaysWhole) {
    KnifeRun run;
    run.layer(kSquare);
    const auto out = run.layer({1, 0, {{200, 500, {lineEdge(200, 0), lineEdge(200, 0), lineEdge(800, 0)}}}});
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(out, (std::vector<Path>{{lineEdge(400, 0), lineEdge(800, 0)}}));
    EXPECT_EQ(run.kinds[0], (Kinds{knfKindShortcut, knfKindCrossing}));
}

// Two unstroked edges, two stroked ones, then two unstroked ones: each unstroked pair becomes one
// 200-long shortcut, and the stroked edges between them stay as they are and end the first
// stretch.
TEST(Knife, StrokedEdgesAreKeptWholeAndCloseAnOpenStretch) {
    KnifeRun run;
    run.layer(kSquare);
    _knf_t_* knf = run.get();
    knfPutFillStyle0(knf, 1);
    ASSERT_TRUE(knfPutAnchor(knf, 200, 500));
    ASSERT_TRUE(knfPutLine(knf, 100, 0));
    ASSERT_TRUE(knfPutLine(knf, 100, 0));
    knfPutLineStyle(knf, 1);
    ASSERT_TRUE(knfPutLine(knf, 100, 0));
    ASSERT_TRUE(knfPutLine(knf, 0, 100));
    knfPutLineStyle(knf, 0);
    ASSERT_TRUE(knfPutLine(knf, 100, 0));
    ASSERT_TRUE(knfPutLine(knf, 100, 0));
    ASSERT_TRUE(knfFlush(knf));
    EXPECT_EQ(run.read(), (Path{lineEdge(200, 0), lineEdge(100, 0), lineEdge(0, 100), lineEdge(200, 0)}));
    // Only kinds recorded since the last flushed count belong to this lower path.
    EXPECT_EQ(run.kindsSince(knf->flushed),
              (Kinds{knfKindShortcut, knfKindCrossing, knfKindCrossing, knfKindShortcut}));
    // Closing the layer forgets the line style, as it does the fill sides.
    ASSERT_TRUE(knfFlushBody(knf));
    EXPECT_EQ(knf->stroked, 0);
}

// Each edge moves 2 right and alternately 3 down and 3 up, so every point stays inside the square.
// The 2 * limit + 10 edges come out as two shortcuts of limit edges each, 2 * limit long, plus one
// 20-long shortcut for the last ten edges.
TEST(Knife, LongHiddenStretchGetsOneShortcutPerLimitOfEdges) {
    KnifeRun run;
    run.layer(kSquare);
    Subpath zigzag = {100, 500, {}};
    for (uint32_t i = 0; i < 2 * knfStretchLimit + 10; ++i) zigzag.edges.push_back(lineEdge(2, i % 2 ? 3 : -3));
    const auto out = run.layer({1, 0, {zigzag}});
    ASSERT_TRUE(run.ok);
    const int limit = int(knfStretchLimit);
    EXPECT_EQ(out, (std::vector<Path>{{lineEdge(2 * limit, 0), lineEdge(2 * limit, 0), lineEdge(20, 0)}}));
}

// The rectangle starts at x = 2000, beyond the square, so nothing is shortcut and its edges get
// the same kinds as the top layer's edges.
TEST(Knife, EdgesOutsideAreKept) {
    KnifeRun run;
    run.layer(kSquare);
    const Subpath outside = rectangle(2000, 0, 100, 100);
    const auto out = run.layer({1, 0, {outside}});
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(out, std::vector<Path>{outside.edges});
    EXPECT_EQ(run.kinds[0], (Kinds{3, 3, 3, 3}));
}

// Each curve starts at (100, 500) with its chord along y = 500. With a control offset of -1200 the
// curve's midpoint reaches y = 500 - 600 = -100, below the square. With -400 it reaches y = 300,
// and the hole spans x 470..530 and y 350..450 under the curve's lowest point at x = 500.
TEST(Knife, QuadraticIsHiddenOnlyWhenItsControlTriangleIs) {
    struct Case {
        const char* name;
        Layer upper;
        Subpath lower;
    };
    const Case cases[] = {
        // The chord is inside, the curve bulges out through the bottom.
        {"bulge", kSquare, {100, 500, {quadEdge(400, -1200, 800, 0)}}},
        // Chord and control legs are inside, but a hole of the upper body
        // lies between the curve and its chord.
        {"hole",
         {1, 0, {rectangle(0, 0, 1000, 1000), rectangle(470, 350, 60, 100)}},
         {100, 500, {quadEdge(400, -400, 800, 0)}}},
    };
    for (const Case& c : cases) {
        KnifeRun run;
        run.layer(c.upper);
        const auto out = run.layer({1, 0, {c.lower}});
        ASSERT_TRUE(run.ok) << c.name;
        EXPECT_EQ(out, std::vector<Path>{c.lower.edges}) << c.name;
    }
    // A curve well inside is hidden.
    KnifeRun run;
    run.layer(kSquare);
    EXPECT_EQ(run.layer({1, 0, {{100, 500, {quadEdge(400, -300, 800, 0)}}}}), std::vector<Path>{{lineEdge(800, 0)}});
}

// The hidden square's edges run right, up, left and down from (200, 200). The first two edges stay
// apart, while the top and left edges merge into one diagonal from (800, 800) back to (200, 200),
// since the triangle that diagonal cuts off holds no hole.
TEST(Knife, ShortcutNeverSweepsOverAHoleOfTheUpperBody) {
    // The hole lies in the triangle (200, 200), (800, 200), (800, 800): the
    // stretch may not be shortcut across that corner.
    KnifeRun run;
    run.layer({1, 0, {rectangle(0, 0, 1000, 1000), rectangle(600, 300, 100, 100)}});
    const auto out = run.layer({1, 0, {rectangle(200, 200, 600, 600)}});
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(out, (std::vector<Path>{{lineEdge(600, 0), lineEdge(0, 600), lineEdge(-600, -600)}}));
}

TEST(Knife, PointsOnAnUpperEdgeAreNeitherInsideNorOutside) {
    KnifeRun run;
    run.layer(kSquare);
    struct Case {
        double x, y;
        uint32_t location;
    };
    const Case cases[] = {{500, 500, knfInside},   {0, 500, knfOnEdge},   {1000, 1000, knfOnEdge}, {500, 0, knfOnEdge},
                          {1500, 500, knfOutside}, {-1, 500, knfOutside}, {500, 1001, knfOutside}};
    for (const Case& c : cases) EXPECT_EQ(locate(run, c.x, c.y), c.location) << c.x << "," << c.y;
    // A segment along an upper edge touches nothing it could cross and
    // counts as outside.
    const auto out = run.layer({1, 0, {{0, 200, {lineEdge(0, 600)}}}});
    EXPECT_EQ(out, std::vector<Path>{{lineEdge(0, 600)}});
    EXPECT_EQ(run.kinds[0], Kinds{knfKindOutside});
}

// The curve runs from (0, 100) through control (500, -100), so at t = 0.5 it reaches y = 100 - 100
// = 0, exactly at (500, 0).
TEST(Knife, TangentRayDoesNotCountAsACrossing) {
    // The body's lower side is a curve whose lowest point (500, 0) touches
    // the ray from (200, 0); points on that ray lie outside.
    const Layer upper = {
        1, 0, {{0, 100, {quadEdge(500, -200, 1000, 0), lineEdge(0, 400), lineEdge(-1000, 0), lineEdge(0, -400)}}}};
    KnifeRun run;
    run.layer(upper);
    EXPECT_EQ(locate(run, 200, 0), knfOutside);
    EXPECT_EQ(locate(run, 500, 50), knfInside);
    // From (200, 0) to (300, 0) along the tangent ray, then down to (400, -50), which is below the
    // body, so neither edge is hidden.
    const Path lower = {lineEdge(100, 0), lineEdge(100, -50)};
    EXPECT_EQ(run.layer({1, 0, {{200, 0, lower}}}), std::vector<Path>{lower});
}

TEST(Knife, RayTouchingAJoinOfTwoCurvesDoesNotCount) {
    // A dot of eight curves (as drawing programs export circles) whose
    // lowest point (43, 63) joins two curves with a level tangent: the first
    // meets the ray's line there at a double root, the second at a single one.
    auto curve = [](int cx, int cy, int ax, int ay) { return quadEdge(cx, cy, cx + ax, cy + ay); };
    const Subpath dot = {
        100,
        40,
        {curve(-24, 23, -33, 0), curve(-34, 0, -23, -23), curve(-24, -24, 0, -33), curve(0, -33, 24, -23),
         curve(23, -24, 34, 0), curve(33, 0, 24, 24), curve(23, 23, 0, 33), curve(0, 33, -23, 24)}};
    // Both fill sides are tried, so the result does not depend on which side of the edges the fill
    // is on.
    for (const auto& [fill0, fill1] : {std::pair{0u, 1u}, std::pair{1u, 0u}}) {
        KnifeRun run;
        run.layer({fill0, fill1, {dot}});
        EXPECT_EQ(locate(run, -100, 63), knfOutside) << fill0;
        EXPECT_EQ(locate(run, 43, 10), knfInside) << fill0;
    }
}

// An edge with the same fill index on both sides bounds nothing: it is marked inert, it never
// counts as a crossing, and a square under it keeps all four edges instead of collapsing into one
// shortcut.
TEST(Knife, InertEdgesNeverCount) {
    struct Case {
        unsigned fill0, fill1;
        bool inert;
    };
    const Case cases[] = {{1, 0, false}, {0, 1, false}, {1, 1, true}, {0, 0, true}};
    // The segment from a to b crosses the square's left side at x = 0.
    const _knfVertex_t_ a = {-100, 500, knfUnknown, knfNoNode};
    const _knfVertex_t_ b = {100, 500, knfUnknown, knfNoNode};
    for (const Case& c : cases) {
        KnifeRun run;
        run.layer({c.fill0, c.fill1, {rectangle(0, 0, 1000, 1000)}});
        EXPECT_EQ(run.get()->edges->items[0].inert, c.inert ? 1 : 0);
        EXPECT_EQ(knfIsCross(run.get(), &a, &b), !c.inert) << c.fill0 << "," << c.fill1;
        // A body that bounds nothing hides nothing.
        const auto out = run.layer({1, 0, {rectangle(200, 200, 100, 100)}});
        EXPECT_EQ(out.at(0).size(), c.inert ? 4u : 1u);
    }
}

// The open path from (200, 200) to (800, 800) is hidden, so its last flushed edge is a shortcut
// that is marked inert.
TEST(Knife, ShortcutsOfAClosedBodyAreNoCrossings) {
    KnifeRun run;
    run.layer(kSquare);
    run.layer({1, 0, {{200, 200, {lineEdge(600, 0), lineEdge(0, 600)}}}});
    ASSERT_TRUE(run.ok);
    const _knfEdge_t_& shortcut = run.get()->edges->items[run.get()->flushed - 1];
    ASSERT_EQ(shortcut.kind, knfKindShortcut);
    EXPECT_EQ(shortcut.inert, 1);
    // This segment crosses the line y = x between the path's two ends, but an inert shortcut does
    // not count as a crossing.
    const _knfVertex_t_ a = {700, 300, knfUnknown, knfNoNode};
    const _knfVertex_t_ b = {300, 700, knfUnknown, knfNoNode};
    EXPECT_FALSE(knfIsCross(run.get(), &a, &b));
}

// Every layer adds a body, and each body hides later paths, not only the first one.
TEST(Knife, EveryClosedBodyHides) {
    KnifeRun run;
    run.layer({1, 0, {rectangle(0, 0, 100, 100)}});
    // The second square lies beside the first one, not under it, so it is kept unchanged.
    const auto second = run.layer({1, 0, {rectangle(200, 0, 100, 100)}});
    EXPECT_EQ(second, std::vector<Path>{rectangle(200, 0, 100, 100).edges});
    // Each square of the third layer lies under a different earlier body, and each collapses into
    // its own zero shortcut.
    const auto third = run.layer({1, 0, {rectangle(210, 10, 80, 80), rectangle(10, 10, 80, 80)}});
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(third, (std::vector<Path>{{lineEdge(0, 0)}, {lineEdge(0, 0)}}));
    EXPECT_EQ(run.get()->bodies->count, 3u);
}

TEST(Knife, CrossingTestsAgreeWithTheGeometry) {
    // The segment under test runs from (0, 0) to (10, 0) along the x axis.
    const _knfNode_t_ a = {0, 0}, b = {10, 0};
    struct Case {
        _knfNode_t_ p, q;
        bool cross;
    };
    const Case lines[] = {
        {{5, -5}, {5, 5}, true},    {{10, -5}, {10, 5}, true},  // touching counts
        {{11, -5}, {11, 5}, false}, {{0, 0}, {20, 0}, false},   // parallel never crosses
        {{5, 1}, {5, 5}, false},
    };
    for (const Case& c : lines) EXPECT_EQ(knfIsCrossByLine(&a, &b, &c.p, &c.q), c.cross) << c.p.x << "," << c.p.y;
    const _knfNode_t_ k = {5, -10};
    // At t = 0.5 the curve's y is 0.25 * 5 + 0.5 * (-10) + 0.25 * 5 = -2.5, so it crosses the x
    // axis.
    const _knfNode_t_ p = {0, 5}, q = {10, 5};  // dips to y = -2.5
    const _knfNode_t_ high = {5, 20};           // stays above
    EXPECT_TRUE(knfIsCrossByQuad(&a, &b, &p, &k, &q));
    EXPECT_FALSE(knfIsCrossByQuad(&a, &b, &p, &high, &q));
}

// The upper square spans -2e9..2e9, built from half-side edges so that each delta fits in an int.
TEST(Knife, OutputDeltaBeyondIntRangeIsReported) {
    const int g = 2000000000;
    KnifeRun run;
    run.layer({1,
               0,
               {{-g,
                 -g,
                 {lineEdge(g, 0), lineEdge(g, 0), lineEdge(0, g), lineEdge(0, g), lineEdge(-g, 0), lineEdge(-g, 0),
                  lineEdge(0, -g), lineEdge(0, -g)}}}});
    ASSERT_TRUE(run.ok);
    knfPutFillStyle0(run.get(), 1);
    // Two hidden 1.5e9 edges merge into one 3e9 shortcut, which is more than INT_MAX (2147483647),
    // so knfGetLine cannot return it and gives 0.
    ASSERT_TRUE(knfPutAnchor(run.get(), -1500000000, 0));
    ASSERT_TRUE(knfPutLine(run.get(), 1500000000, 0));
    ASSERT_TRUE(knfPutLine(run.get(), 1500000000, 0));
    ASSERT_TRUE(knfFlush(run.get()));
    ASSERT_TRUE(knfSucc(run.get()));
    int dx = 0, dy = 0;
    EXPECT_EQ(knfGetLine(run.get(), &dx, &dy), 0);
}

TEST(Knife, PositionsBeyondTheLimitAreRefused) {
    KnifeRun run;
    EXPECT_EQ(knfPutLine(run.get(), 10, 0), 0);  // no anchor yet
    ASSERT_TRUE(knfPutAnchor(run.get(), 0, 0));
    int accepted = 0;
    while (accepted < 600 && knfPutLine(run.get(), INT_MAX, 0)) ++accepted;
    EXPECT_EQ(accepted, 512);  // 2^40 / (2^31 - 1)
    EXPECT_EQ(run.get()->edges->count, 512u);
}

}  // namespace
