// The outline passes against a rasteriser on generated shapes: reduction
// keeps the area between each old and new path within its deviation
// budget; the knife changes no covered point of the composite.
#include <gtest/gtest.h>

#include <cstdio>
#include <numbers>
#include <random>

#include "KnifePass.h"
#include "OutlineFixtures.h"
#include "OutlineRaster.h"
#include "Reduce.h"

namespace {

constexpr double Deviation = 4.9;  // the default preset's values for shapes

double PolylineLength(const Polyline& line) {
    double length = 0.0;
    for (size_t i = 0; i + 1 < line.size(); ++i)
        length += std::hypot(line[i + 1].x - line[i].x, line[i + 1].y - line[i].y);
    return length;
}

// A closed wavy outline of straight and curved edges around (cx, cy), its
// points rounded to whole twips, with some noise on traced-looking ones.
void WavyOutline(std::mt19937& rng, Records& records) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int count = 8 + int(rng() % 150);
    const double cx = 4000 * unit(rng), cy = 4000 * unit(rng);
    const double radius = 100 + 3000 * unit(rng);
    const double wave = 0.3 * unit(rng), waves = double(rng() % 9);
    const double noise = rng() % 3 == 0 ? 3.0 * unit(rng) : 0.0;
    const bool curves = rng() % 2;
    std::vector<OutlinePoint> points;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * std::numbers::pi * i / count;
        const double r = radius * (1 + wave * std::sin(waves * a)) + noise * (unit(rng) - 0.5);
        points.push_back({std::llround(cx + r * std::cos(a)), std::llround(cy + r * std::sin(a))});
    }
    records.Change().MoveTo(int32_t(points[0].x), int32_t(points[0].y)).Fill0(1);
    for (int i = 0; i < count; ++i) {
        const OutlinePoint& a = points[size_t(i)];
        const OutlinePoint& b = points[size_t(i + 1) % points.size()];
        const int32_t dx = int32_t(b.x - a.x), dy = int32_t(b.y - a.y);
        if (curves && rng() % 2) {
            const double bend = (unit(rng) - 0.5) * 0.3;
            const int32_t cdx = int32_t(std::lround(dx / 2.0 - dy * bend)),
                          cdy = int32_t(std::lround(dy / 2.0 + dx * bend));
            records.Curve(cdx, cdy, dx - cdx, dy - cdy);
        } else {
            records.Line(dx, dy);
        }
    }
}

// A closed polygon whose sides are cut into straight pieces along them, as
// exported drawings often are.
void CutPolygon(std::mt19937& rng, Records& records) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int corners = 3 + int(rng() % 6);
    const double cx = 4000 * unit(rng), cy = 4000 * unit(rng), radius = 100 + 3000 * unit(rng);
    std::vector<OutlinePoint> points;
    for (int i = 0; i < corners; ++i) {
        const double a = 2 * std::numbers::pi * (i + 0.8 * unit(rng)) / corners;
        points.push_back({std::llround(cx + radius * std::cos(a)), std::llround(cy + radius * std::sin(a))});
    }
    records.Change().MoveTo(int32_t(points[0].x), int32_t(points[0].y)).Fill0(1).Stroke(1);
    for (int i = 0; i < corners; ++i) {
        const OutlinePoint& a = points[size_t(i)];
        const OutlinePoint& b = points[size_t(i + 1) % points.size()];
        const int pieces = 1 + int(rng() % 5);
        OutlinePoint at = a;
        for (int k = 1; k <= pieces; ++k) {
            const OutlinePoint to = {a.x + (b.x - a.x) * k / pieces, a.y + (b.y - a.y) * k / pieces};
            records.Line(int32_t(to.x - at.x), int32_t(to.y - at.y));
            at = to;
        }
    }
}

TEST(OutlineGeometry, ReductionStaysWithinTheDeviationBudget) {
    std::mt19937 rng(2024);
    double worstShare = 0.0;  // area between the paths over the budget
    double worstDistance = 0.0;
    size_t edgesBefore = 0, edgesAfter = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        TestMovie movie;
        CShapeTag& tag = movie.Shape(1);
        CShapeItem& shape = *tag.m_pShapeWithStyle->m_pShapeRecords;
        Records records(shape);
        for (int i = 0, n = 1 + int(rng() % 3); i < n; ++i) WavyOutline(rng, records);
        CutPolygon(rng, records);
        const std::vector<OutlineRun> before = OutlineRuns(shape);
        std::vector<std::vector<EdgeDeltas>> old;
        for (const OutlineRun& run : before) old.push_back(RunEdges(shape, run));
        movie.Index();
        OptimizeReduce(&movie.doc, Deviation, 0.000145, 104.2, 19.0, int(round % 3));
        const std::vector<OutlineRun> after = OutlineRuns(shape);
        ASSERT_EQ(after.size(), before.size());
        for (size_t r = 0; r < before.size(); ++r) {
            if (old[r].empty()) continue;
            const std::vector<EdgeDeltas> reduced = RunEdges(shape, after[r]);
            edgesBefore += old[r].size();
            edgesAfter += reduced.size();
            ASSERT_EQ(after[r].start, before[r].start);
            const Polyline was = Flatten(before[r].start, old[r]);
            const Polyline now = Flatten(after[r].start, reduced);
            Polyline between = was;
            between.insert(between.end(), now.rbegin(), now.rend());
            double y0 = INFINITY, y1 = -INFINITY;
            for (const RasterPoint& p : between) y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            // The reducer's budget, and half a twip along the path for the
            // rounding of its points.
            const double length = PolylineLength(was);
            const double budget = 2 * Deviation * length + 0.5 * length;
            const double area = NonZeroArea({between}, y0, y1, 0.5);
            EXPECT_LE(area, budget) << "run " << r;
            worstShare = std::max(worstShare, area / budget);
            // How far the boundary moved at most, both ways, on coarser
            // polylines.
            const Polyline coarseWas = Flatten(before[r].start, old[r], 4);
            const Polyline coarseNow = Flatten(after[r].start, reduced, 4);
            for (const RasterPoint& p : coarseNow) worstDistance = std::max(worstDistance, DistanceToPolyline(p, was));
            for (const RasterPoint& p : coarseWas) worstDistance = std::max(worstDistance, DistanceToPolyline(p, now));
        }
    }
    std::printf("reduction: %zu edges -> %zu, area at most %.2f of the budget, points moved at most %.1f twips\n",
                edgesBefore, edgesAfter, worstShare, worstDistance);
    EXPECT_LT(edgesAfter, edgesBefore);
    // No point strays far either: a curve that ran back past an end of its
    // path would leave the area alone but show in a stroke.
    EXPECT_LT(worstDistance, 5 * Deviation);
}

// A closed star-shaped outline of straight and curved edges in the square
// (0, 0) to (1000, 1000); now and then its second half is stroked.
void Star(std::mt19937& rng, Records& records, uint32_t fill) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int count = 3 + int(rng() % 12);
    const double cx = 1000 * unit(rng), cy = 1000 * unit(rng), radius = 50 + 400 * unit(rng);
    std::vector<double> angles;
    for (int i = 0; i < count; ++i) angles.push_back(2 * std::numbers::pi * unit(rng));
    std::sort(angles.begin(), angles.end());
    std::vector<OutlinePoint> points;
    for (const double a : angles) {
        const double r = radius * (0.3 + 0.7 * unit(rng));
        points.push_back({std::llround(cx + r * std::cos(a)), std::llround(cy + r * std::sin(a))});
    }
    records.Change().MoveTo(int32_t(points[0].x), int32_t(points[0].y));
    if (rng() % 2)
        records.Fill0(fill).Fill1(0);
    else
        records.Fill1(fill).Fill0(0);
    const bool stroked = rng() % 3 == 0;
    for (int i = 0; i < count; ++i) {
        if (stroked && i == count / 2) records.Change().Stroke(1);
        const OutlinePoint& a = points[size_t(i)];
        const OutlinePoint& b = points[size_t(i + 1) % points.size()];
        const int32_t dx = int32_t(b.x - a.x), dy = int32_t(b.y - a.y);
        if (rng() % 2) {
            const double bend = (unit(rng) - 0.5) * 0.8;
            const int32_t cdx = int32_t(std::lround(dx / 2.0 - dy * bend)),
                          cdy = int32_t(std::lround(dy / 2.0 + dx * bend));
            records.Curve(cdx, cdy, dx - cdx, dy - cdy);
        } else {
            records.Line(dx, dy);
        }
    }
    if (stroked) records.Change().Stroke(0);
}

// Dots of eight curves, as drawing programs export circles, in a row at one
// height, so that their lowest and highest points (joins of two curves with
// a level tangent) meet the rays through the other dots' points.
void Dots(std::mt19937& rng, Records& records) {
    for (int i = 0, n = 1 + int(rng() % 4); i < n; ++i) {
        records.Change().MoveTo(60 + int32_t(rng() % 900), 500).Fill1(1).Fill0(0);
        records.Curve(-24, 23, -33, 0).Curve(-34, 0, -23, -23).Curve(-24, -24, 0, -33).Curve(0, -33, 24, -23);
        records.Curve(23, -24, 34, 0).Curve(33, 0, 24, 24).Curve(23, 23, 0, 33).Curve(0, 33, -23, 24);
    }
}

// An upper layer: a few rectangles, a sheet with small holes, or a row of
// dots.
void Cover(std::mt19937& rng, Records& records) {
    auto pick = [&](int lo, int hi) { return lo + int(rng() % unsigned(hi - lo)); };
    records.Change().NewStyles(1, 0).Fill0(1);
    if (rng() % 3 == 0) {
        Dots(rng, records);
        return;
    }
    if (rng() % 2) {
        records.Rect(-200, -200, 1400, 1400);
        for (int i = 0, n = pick(2, 8); i < n; ++i)
            records.Rect(pick(0, 1000), pick(0, 1000), pick(10, 80), pick(10, 80));
        return;
    }
    for (int i = 0, n = pick(1, 4); i < n; ++i)
        records.Rect(pick(0, 800), pick(0, 800), pick(100, 600), pick(100, 600));
}

// The loops of each layer: a subpath runs from a move to the next.
std::vector<std::vector<Polyline>> LayerLoops(const CShapeItem& shape) {
    std::vector<std::vector<Polyline>> layers;
    for (const OutlineRun& run : OutlineRuns(shape)) {
        if (size_t(run.scope) >= layers.size()) layers.resize(size_t(run.scope) + 1);
        std::vector<Polyline>& loops = layers[size_t(run.scope)];
        const auto* change =
            run.change >= 0 ? static_cast<const CStyleChangeRecordItem*>(shape.GetAt(run.change)) : nullptr;
        const Polyline edges = Flatten(run.start, RunEdges(shape, run));
        if (loops.empty() || change == nullptr || change->m_StateMoveTo || change->HasNewStyles())
            loops.push_back(edges);
        else
            loops.back().insert(loops.back().end(), edges.begin() + 1, edges.end());
    }
    return layers;
}

// For each sample point, the topmost layer that covers it (even-odd within
// a layer, as the knife takes its bodies), -1 for none.
std::vector<int> Composite(const CShapeItem& shape) {
    constexpr int Samples = 120;
    constexpr double Step = 1400.0 / Samples;
    const double y0 = -200 + 0.6180339887 * Step;
    std::vector<int> top(size_t(Samples) * Samples, -1);
    const auto layers = LayerLoops(shape);
    for (size_t layer = 0; layer < layers.size(); ++layer) {
        const auto rows = RowCrossings(layers[layer], y0 - Step / 2, y0 + (Samples - 0.5) * Step, Step);
        for (int j = 0; j < Samples; ++j) {
            const auto& row = rows[size_t(j)];
            size_t passed = 0;
            for (int i = 0; i < Samples; ++i) {
                const double x = -200 + (i + 0.3819660113) * Step;
                while (passed < row.size() && row[passed].x < x) ++passed;
                if (passed % 2) top[size_t(j) * Samples + size_t(i)] = int(layer);
            }
        }
    }
    return top;
}

TEST(OutlineGeometry, KnifeChangesNoCoveredPointOfTheComposite) {
    std::mt19937 rng(31337);
    size_t edgesBefore = 0, edgesAfter = 0;
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        TestMovie movie;
        CShapeTag& tag = movie.Shape(1);
        CShapeItem& shape = *tag.m_pShapeWithStyle->m_pShapeRecords;
        Records records(shape);
        for (int i = 0, n = 2 + int(rng() % 3); i < n; ++i) Star(rng, records, 1);
        Dots(rng, records);
        records.Change().NewStyles(1, 1);
        for (int i = 0, n = 1 + int(rng() % 2); i < n; ++i) Star(rng, records, 1);
        Dots(rng, records);
        Cover(rng, records);
        const std::vector<int> before = Composite(shape);
        const std::vector<OutlineRun> runs = OutlineRuns(shape);
        std::vector<std::vector<EdgeDeltas>> stroked;
        for (const OutlineRun& run : runs)
            if (run.styles.line != 0) stroked.push_back(RunEdges(shape, run));
        const int recordsBefore = shape.GetSize();
        movie.Index();
        OptimizeKnife(&movie.doc);
        edgesBefore += size_t(recordsBefore);
        edgesAfter += size_t(shape.GetSize());
        ASSERT_EQ(Composite(shape), before);
        size_t next = 0;
        for (const OutlineRun& run : OutlineRuns(shape)) {
            if (run.styles.line == 0) continue;
            EXPECT_EQ(RunEdges(shape, run), stroked[next++]) << "stroked edges changed";
        }
    }
    std::printf("knife: %zu records -> %zu\n", edgesBefore, edgesAfter);
    EXPECT_LT(edgesAfter, edgesBefore);
}

}  // namespace
