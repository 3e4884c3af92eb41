// The outline passes: curve reduction, the knife and the precision passes on
// generated shapes of up to 100 000 edges (or placements), and each pass
// over the whole corpus at the default preset's values, with the edges and
// bytes they save, in all and in the shape, morph shape and font tags. Built together with
// the corpus read and write benchmarks, so that the passes' time stands
// next to what reading and writing the same movies costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "CorpusFiles.h"
#include "DisplayList.h"
#include "Document.h"
#include "EdgeCounts.h"
#include "FontPrecision.h"
#include "FontTables.h"
#include "FontTags.h"
#include "KnifePass.h"
#include "MorphShapes.h"
#include "MovieForPasses.h"
#include "Reduce.h"
#include "ShapePrecision.h"
#include "ShapeTagOutline.h"
#include "ShapeTags.h"

namespace {

// The default preset's values (resources/Presets/default.plist through the
// driver's argument functions).
constexpr double ShapeDeviation = 4.9, ShapeRectify = 0.000145, ShapeJointAngle = 104.2, ShapeCutOff = 19.0;
constexpr double FontDeviation = 2.9, FontRectify = 0.000545, FontJointAngle = 124.0, FontCutOff = 8.5;

void Reduce(CSWF& movie) { OptimizeReduce(&movie, ShapeDeviation, ShapeRectify, ShapeJointAngle, ShapeCutOff, 0); }
void ReduceFont(CSWF& movie) { OptimizeReduceFont(&movie, FontDeviation, FontRectify, FontJointAngle, FontCutOff, 0); }
void Knife(CSWF& movie) { OptimizeKnife(&movie); }
// The default preset's precision settings: ratio 1, the heuristic on for
// shapes and morph shapes and off for fonts.
void Shapes(CSWF& movie) { OptimizeShapes(&movie, 1, true); }
void Morphs(CSWF& movie) { OptimizeMorphShapes(&movie, 1, true); }
void Fonts(CSWF& movie) { OptimizeFonts(&movie, 1, false); }

CStyleChangeRecordItem* Change(CShapeItem& shape) {
    auto* change = new CStyleChangeRecordItem(shape.m_pOwner, shape.m_Style);
    shape.Append(change);
    return change;
}

void MoveTo(CStyleChangeRecordItem* change, int x, int y) {
    change->m_StateMoveTo = 1;
    change->m_MoveDeltaX = x;
    change->m_MoveDeltaY = y;
}

// A closed wavy ring of n edges around (cx, cy), every other one curved,
// about 20 twips each, filled on the side of fill style 1.
void WavyRing(CShapeItem& shape, int n, int cx, int cy) {
    const double radius = 20.0 * n / (2 * std::numbers::pi);
    std::vector<std::pair<int, int>> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        const double r = radius * (1.0 + 0.05 * std::sin(a * 37.0));
        points.emplace_back(cx + int(std::lround(r * std::cos(a))), cy + int(std::lround(r * std::sin(a))));
    }
    CStyleChangeRecordItem* start = Change(shape);
    MoveTo(start, points[0].first, points[0].second);
    start->m_StateFillStyle0 = 1;
    start->m_FillStyle0 = 1;
    for (int i = 0; i < n; ++i) {
        const auto [ax, ay] = points[size_t(i)];
        const auto [bx, by] = points[size_t(i + 1) % points.size()];
        if (i % 2) {
            auto* curve = new CCurvedEdgeRecordItem(shape.m_pOwner, shape.m_Style);
            curve->m_ControlDeltaX = (bx - ax) / 2 - (by - ay) / 8;
            curve->m_ControlDeltaY = (by - ay) / 2 + (bx - ax) / 8;
            curve->m_AnchorDeltaX = bx - ax - curve->m_ControlDeltaX;
            curve->m_AnchorDeltaY = by - ay - curve->m_ControlDeltaY;
            shape.Append(curve);
        } else {
            auto* line = new CStraightedEdgeRecordItem(shape.m_pOwner, shape.m_Style);
            line->m_DeltaX = bx - ax;
            line->m_DeltaY = by - ay;
            shape.Append(line);
        }
    }
}

// A movie of one DefineShape3 with one opaque fill; `draw` fills its records.
std::unique_ptr<CSWF> ShapeMovie(const std::function<void(CShapeItem&)>& draw) {
    auto movie = std::make_unique<CSWF>(nullptr, NoItemStyle, false);
    movie->m_pTags->Add(32);
    auto* tag = static_cast<CShapeTag*>(movie->m_pTags->GetAt(0));
    tag->m_ShapeID = 1;
    tag->m_pShapeWithStyle->m_pFillStyles->Add(0);
    draw(*tag->m_pShapeWithStyle->m_pShapeRecords);
    movie->SetTable(new CSWFTable(movie->m_pTags));
    return movie;
}

size_t EdgeRecords(const CShapeItem& shape) {
    size_t edges = 0;
    for (int i = 0; i < shape.GetSize(); ++i) {
        const int id = shape.GetAt(i)->GetClassID();
        edges += id == ClassId::CStraightedEdgeRecordItem || id == ClassId::CCurvedEdgeRecordItem;
    }
    return edges;
}

// The edge records of every shape and glyph of the dictionary.
size_t OutlineEdges(const CSWF& movie) {
    size_t edges = 0;
    for (CSWFObject* object : movie.m_pTable->m_pShapes->m_Items) {
        CShapeTag* tag = AsShapeTag(object);
        if (const CShapeItem* shape = tag != nullptr ? ShapeRecordsOf(*tag) : nullptr) edges += EdgeRecords(*shape);
    }
    for (CSWFObject* object : movie.m_pTable->m_pFonts->m_Items) {
        const int id = object != nullptr ? object->GetClassID() : 0;
        if (id != ClassId::CDefineFontTag && id != ClassId::CDefineFont2Tag && id != ClassId::CDefineFont3Tag) continue;
        const CGlyphShapeTableItem* glyphs = static_cast<CDefineFontTag*>(object)->m_pGlyphShapeTable;
        for (int i = 0; glyphs != nullptr && i < glyphs->GetSize(); ++i)
            edges += EdgeRecords(*static_cast<const CShapeItem*>(glyphs->GetAt(i)));
    }
    return edges;
}

// The written bytes of the shape, morph shape and font tags.
size_t CharacterBytes(const CSWF& movie) {
    size_t bytes = 0;
    for (const CObjectList* list :
         {movie.m_pTable->m_pShapes.get(), movie.m_pTable->m_pMorphShapes.get(), movie.m_pTable->m_pFonts.get()})
        for (CSWFObject* object : list->m_Items) {
            CSWFStream body;
            if (object != nullptr && object->WriteSWF(&body)) bytes += body.GetSize();
        }
    return bytes;
}

size_t WrittenSize(CSWF& movie) {
    movie.m_pHeader->m_Compressed = false;
    CSWFStream out;
    return movie.WriteSWF(&out) ? out.GetSize() : 0;
}

// Runs `pass` over a fresh copy of the generated movie in each iteration.
void RunOnShape(benchmark::State& state, const std::function<void(CShapeItem&, int)>& draw,
                const std::function<void(CSWF&)>& pass) {
    const int n = int(state.range(0));
    size_t edgesBefore = 0, edgesAfter = 0, bytesBefore = 0, bytesAfter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto movie = ShapeMovie([&](CShapeItem& shape) { draw(shape, n); });
        edgesBefore = OutlineEdges(*movie);
        bytesBefore = WrittenSize(*movie);
        state.ResumeTiming();
        pass(*movie);
        state.PauseTiming();
        edgesAfter = OutlineEdges(*movie);
        bytesAfter = WrittenSize(*movie);
        movie.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    state.counters["edges_in"] = double(edgesBefore);
    state.counters["edges_out"] = double(edgesAfter);
    state.counters["bytes_saved"] = double(bytesBefore) - double(bytesAfter);
}

// Rings of 500 edges in a grid, n edges in all, each its own run: the
// outlines of a traced picture.
constexpr int RingEdges = 500;
constexpr int RingSpacing = 4000;

template <class Draw>
void RingGrid(int n, Draw draw) {
    const int rings = std::max(1, n / RingEdges);
    const int columns = int(std::ceil(std::sqrt(double(rings))));
    for (int k = 0; k < rings; ++k) draw(RingSpacing * (k % columns), RingSpacing * (k / columns));
}

void BM_ReduceRings(benchmark::State& state) {
    RunOnShape(
        state, [](CShapeItem& shape, int n) { RingGrid(n, [&](int x, int y) { WavyRing(shape, RingEdges, x, y); }); },
        Reduce);
}

// One ring of n edges in one run: the reducer's queue at its longest.
void BM_ReduceOneRing(benchmark::State& state) {
    RunOnShape(
        state, [](CShapeItem& shape, int n) { WavyRing(shape, n, 0, 0); }, Reduce);
}

// The rings of BM_ReduceRings, each half under an opaque square of an upper
// layer (new style arrays): long hidden stretches.
// The rings of BM_ReduceRings scaled by the shape precision pass.
void BM_ShapePrecisionRings(benchmark::State& state) {
    RunOnShape(
        state, [](CShapeItem& shape, int n) { RingGrid(n, [&](int x, int y) { WavyRing(shape, RingEdges, x, y); }); },
        Shapes);
}

// n shapes of 4 edges, each placed twice: the heuristic and the
// compensation at their most placements.
void BM_ShapePrecisionPlacements(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Made and freed while the clock stands.
        std::unique_ptr<CSWF> movie = std::make_unique<CSWF>(nullptr, NoItemStyle, false);
        CTagsItem& tags = *movie->m_pTags;
        for (int i = 1; i <= n; ++i) {
            tags.Add(32);
            auto* tag = static_cast<CShapeTag*>(tags.GetAt(tags.GetSize() - 1));
            tag->m_ShapeID = uint16_t(i);
            tag->m_pShapeWithStyle->m_pFillStyles->Add(0);
            CShapeItem& shape = *tag->m_pShapeWithStyle->m_pShapeRecords;
            MoveTo(Change(shape), i, i);
            for (const auto& [dx, dy] : {std::pair{99, 0}, std::pair{0, 99}, std::pair{-99, 0}, std::pair{0, -99}}) {
                auto* line = new CStraightedEdgeRecordItem(shape.m_pOwner, shape.m_Style);
                line->m_DeltaX = dx;
                line->m_DeltaY = dy;
                shape.Append(line);
            }
            for (int copy = 0; copy < 2; ++copy) {
                tags.Add(26);
                auto* place = static_cast<CPlaceObject2Tag*>(tags.GetAt(tags.GetSize() - 1));
                place->m_PlaceFlagHasCharacter = true;
                place->m_CharacterID = uint16_t(i);
                place->m_Depth = uint16_t(2 * i + copy);
                place->SetHasMatrix(true);
                place->m_pMatrix->m_ScaleX = place->m_pMatrix->m_ScaleY = 0.5f + copy;
            }
        }
        movie->SetTable(new CSWFTable(movie->m_pTags));
        state.ResumeTiming();
        Shapes(*movie);
        state.PauseTiming();
        movie.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void BM_KnifeRingsUnderSquares(benchmark::State& state) {
    RunOnShape(
        state,
        [](CShapeItem& shape, int n) {
            RingGrid(n, [&](int x, int y) { WavyRing(shape, RingEdges, x, y); });
            CStyleChangeRecordItem* upper = Change(shape);
            upper->SetStateNewStyles(true);
            upper->m_pFillStyles->Add(0);
            upper->m_StateFillStyle0 = 1;
            upper->m_FillStyle0 = 1;
            const int side = RingSpacing / 2;
            RingGrid(n, [&](int x, int y) {
                MoveTo(Change(shape), x - side, y - side);
                for (const auto& [dx, dy] :
                     {std::pair{side, 0}, std::pair{0, 2 * side}, std::pair{-side, 0}, std::pair{0, -2 * side}}) {
                    auto* line = new CStraightedEdgeRecordItem(shape.m_pOwner, shape.m_Style);
                    line->m_DeltaX = dx;
                    line->m_DeltaY = dy;
                    shape.Append(line);
                }
            });
        },
        Knife);
}

// Every corpus movie that reads, as the driver holds it before its passes.
struct CorpusMovies {
    std::vector<std::vector<unsigned char>> files;
};

const CorpusMovies& Movies() {
    static const CorpusMovies movies = [] {
        CorpusMovies m;
        for (const auto& file : CorpusFiles())
            if (file.signature == "FWS" || file.signature == "CWS") m.files.push_back(ReadWholeFile(file.path));
        return m;
    }();
    return movies;
}

// The pass alone over every corpus movie (reading and writing are not
// timed), with what it saves in edges and in uncompressed bytes; the time is
// the processor time of the pass.
void RunOnCorpus(benchmark::State& state, const std::function<void(CSWF&)>& pass) {
    const CorpusMovies& corpus = Movies();
    if (corpus.files.empty()) state.SkipWithError("no corpus");
    size_t edgesBefore = 0, edgesAfter = 0, bytesBefore = 0, bytesAfter = 0, changed = 0;
    size_t charactersBefore = 0, charactersAfter = 0;
    for (auto _ : state) {
        edgesBefore = edgesAfter = bytesBefore = bytesAfter = changed = charactersBefore = charactersAfter = 0;
        // Processor time, which a busy machine disturbs less than the clock.
        std::clock_t spent = 0;
        for (const auto& bytes : corpus.files) {
            auto movie = ReadForPasses(bytes);
            if (!movie) continue;
            const size_t edges = OutlineEdges(*movie);
            const size_t size = WrittenSize(*movie);
            charactersBefore += CharacterBytes(*movie);
            const std::clock_t start = std::clock();
            pass(*movie);
            spent += std::clock() - start;
            const size_t after = WrittenSize(*movie);
            charactersAfter += CharacterBytes(*movie);
            edgesBefore += edges;
            edgesAfter += OutlineEdges(*movie);
            bytesBefore += size;
            bytesAfter += after;
            changed += after != size;
        }
        state.SetIterationTime(double(spent) / CLOCKS_PER_SEC);
    }
    state.counters["edges_in"] = double(edgesBefore);
    state.counters["edges_saved"] = double(edgesBefore) - double(edgesAfter);
    state.counters["bytes_saved"] = double(bytesBefore) - double(bytesAfter);
    state.counters["movies_changed"] = double(changed);
    state.counters["character_bytes_in"] = double(charactersBefore);
    state.counters["character_bytes_saved"] = double(charactersBefore) - double(charactersAfter);
}

void BM_CorpusReduce(benchmark::State& state) { RunOnCorpus(state, Reduce); }
void BM_CorpusReduceFont(benchmark::State& state) { RunOnCorpus(state, ReduceFont); }
void BM_CorpusKnife(benchmark::State& state) { RunOnCorpus(state, Knife); }
void BM_CorpusShapePrecision(benchmark::State& state) { RunOnCorpus(state, Shapes); }
void BM_CorpusMorphPrecision(benchmark::State& state) { RunOnCorpus(state, Morphs); }
void BM_CorpusFontPrecision(benchmark::State& state) { RunOnCorpus(state, Fonts); }

BENCHMARK(BM_ReduceRings)->Apply(EdgeCounts);
BENCHMARK(BM_ReduceOneRing)->Apply(EdgeCounts);
BENCHMARK(BM_KnifeRingsUnderSquares)->Apply(EdgeCounts);
BENCHMARK(BM_ShapePrecisionRings)->Apply(EdgeCounts);
BENCHMARK(BM_ShapePrecisionPlacements)
    ->RangeMultiplier(4)
    ->Range(1000, 16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_CorpusReduce)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusReduceFont)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusKnife)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusShapePrecision)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusMorphPrecision)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusFontPrecision)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
