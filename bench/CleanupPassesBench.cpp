// The clean-up passes, the removal of unused definitions and the timeline
// sprite: each on generated movies of up to 100 000 records (a linear fit
// shows it stays O(n)), and each alone over the corpus with the bytes it
// saves. Built together with the corpus read and write benchmarks, so that
// the passes' time stands next to what reading and writing the same movies
// costs.
#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "BasicTags.h"
#include "CorpusFiles.h"
#include "DisplayList.h"
#include "Document.h"
#include "EdgeCleanup.h"
#include "EdgeCounts.h"
#include "MovieForPasses.h"
#include "ShapeTags.h"
#include "StyleCleanup.h"
#include "TimelineSprite.h"
#include "UnusedObjects.h"

namespace {

// The default preset's ratio for the timeline sprite.
constexpr double SpriteRatio = 1.0;

void Edges(CSWF& movie) { OptimizeEdgesInShapes(&movie); }
void GlyphEdges(CSWF& movie) { OptimizeEdgesInFonts(&movie); }
void Styles(CSWF& movie) { RemoveNotUsedStyles(&movie); }
void Unused(CSWF& movie) { RemoveNotUsedObjects(&movie); }
void Sprite(CSWF& movie) { AllToSprite(&movie, SpriteRatio); }
void SpriteUnscaled(CSWF& movie) { AllToSprite(&movie, 0.0); }

CShapeTag& AddShape(CSWF& movie, uint16_t id) {
    movie.m_pTags->Add(32);
    auto& tag = *static_cast<CShapeTag*>(movie.m_pTags->GetAt(movie.m_pTags->GetSize() - 1));
    tag.m_ShapeID = id;
    return tag;
}

CStyleChangeRecordItem* AddChange(CShapeItem& shape) {
    auto* change = new CStyleChangeRecordItem(shape.m_pOwner, shape.m_Style);
    shape.Append(change);
    return change;
}

void AddLine(CShapeItem& shape, int dx, int dy) {
    auto* line = new CStraightedEdgeRecordItem(shape.m_pOwner, shape.m_Style);
    line->m_DeltaX = dx;
    line->m_DeltaY = dy;
    shape.Append(line);
}

// n edges in runs of ten collinear ones with a zero edge in each.
void CollinearRuns(CSWF& movie, int n) {
    CShapeItem& shape = *AddShape(movie, 1).m_pShapeWithStyle->m_pShapeRecords;
    for (int i = 0; i < n; ++i) {
        if (i % 10 == 0) {
            CStyleChangeRecordItem* change = AddChange(shape);
            change->m_StateMoveTo = 1;
            change->m_MoveDeltaX = i;
        }
        AddLine(shape, i % 10 == 5 ? 0 : 20, i % 10 == 5 ? 0 : 10);
    }
}

// n fill styles and n line styles, every other one selected by a record.
void HalfUsedStyles(CSWF& movie, int n) {
    CShapeWithStyleItem& body = *AddShape(movie, 1).m_pShapeWithStyle;
    for (int i = 0; i < n; ++i) {
        body.m_pFillStyles->Add(0);
        body.m_pLineStyles->Add(0);
        static_cast<CLineStyleItem*>(body.m_pLineStyles->GetAt(i))->m_Width = static_cast<uint16_t>(i);
    }
    for (int i = 1; i <= n; i += 2) {
        CStyleChangeRecordItem* change = AddChange(*body.m_pShapeRecords);
        change->m_StateFillStyle0 = change->m_StateLineStyle = 1;
        change->m_FillStyle0 = change->m_LineStyle = static_cast<uint32_t>(i);
        AddLine(*body.m_pShapeRecords, 10, 0);
    }
}

// n shapes, every other one placed.
void HalfPlacedShapes(CSWF& movie, int n) {
    for (int i = 1; i <= n; ++i) AddShape(movie, static_cast<uint16_t>(i));
    for (int i = 1; i <= n; i += 2) {
        movie.m_pTags->Add(26);
        auto* place = static_cast<CPlaceObject2Tag*>(movie.m_pTags->GetAt(movie.m_pTags->GetSize() - 1));
        place->m_PlaceFlagHasCharacter = true;
        place->m_CharacterID = static_cast<uint16_t>(i);
        place->m_Depth = static_cast<uint16_t>(i);
    }
}

// n frames, each placing the one shape anew, scaled by 2 at a far point.
void Frames(CSWF& movie, int n) {
    AddShape(movie, 1);
    for (int i = 0; i < n; ++i) {
        movie.m_pTags->Add(26);
        auto* place = static_cast<CPlaceObject2Tag*>(movie.m_pTags->GetAt(movie.m_pTags->GetSize() - 1));
        place->m_PlaceFlagHasCharacter = true;
        place->m_PlaceFlagMove = i > 0;
        place->m_CharacterID = 1;
        place->m_Depth = 1;
        place->SetHasMatrix(true);
        place->m_pMatrix->m_ScaleX = place->m_pMatrix->m_ScaleY = 2.0f;
        place->m_pMatrix->m_TranslateX = 100000 + i;
        movie.m_pTags->Add(1);
    }
}

size_t WrittenSize(CSWF& movie) {
    movie.m_pHeader->m_Compressed = false;
    CSWFStream out;
    return movie.WriteSWF(&out) ? out.GetSize() : 0;
}

// Runs `pass` over a fresh generated movie in each iteration.
void RunOnGenerated(benchmark::State& state, const std::function<void(CSWF&, int)>& build,
                    const std::function<void(CSWF&)>& pass) {
    const int n = static_cast<int>(state.range(0));
    size_t before = 0, after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto movie = std::make_unique<CSWF>(nullptr, NoItemStyle, false);
        build(*movie, n);
        movie->SetTable(new CSWFTable(movie->m_pTags));
        before = WrittenSize(*movie);
        state.ResumeTiming();
        pass(*movie);
        state.PauseTiming();
        after = WrittenSize(*movie);
        movie.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    state.counters["bytes_saved"] = double(before) - double(after);
}

void BM_EdgesInRuns(benchmark::State& state) { RunOnGenerated(state, CollinearRuns, Edges); }
void BM_HalfUsedStyles(benchmark::State& state) { RunOnGenerated(state, HalfUsedStyles, Styles); }
void BM_HalfPlacedShapes(benchmark::State& state) { RunOnGenerated(state, HalfPlacedShapes, Unused); }
void BM_TimelineOfFrames(benchmark::State& state) { RunOnGenerated(state, Frames, Sprite); }

const std::vector<std::vector<unsigned char>>& CorpusMovies() {
    static const std::vector<std::vector<unsigned char>> movies = [] {
        std::vector<std::vector<unsigned char>> m;
        for (const auto& file : CorpusFiles())
            if (file.signature == "FWS" || file.signature == "CWS") m.push_back(ReadWholeFile(file.path));
        return m;
    }();
    return movies;
}

// The pass alone over every corpus movie, with the uncompressed bytes it
// saves; the time is the processor time of the pass alone.
void RunOnCorpus(benchmark::State& state, const std::function<void(CSWF&)>& pass) {
    const auto& corpus = CorpusMovies();
    if (corpus.empty()) state.SkipWithError("no corpus");
    size_t before = 0, after = 0, changed = 0;
    for (auto _ : state) {
        before = after = changed = 0;
        std::clock_t spent = 0;
        for (const auto& bytes : corpus) {
            auto movie = ReadForPasses(bytes);
            if (!movie) continue;
            const size_t size = WrittenSize(*movie);
            const std::clock_t start = std::clock();
            pass(*movie);
            spent += std::clock() - start;
            const size_t written = WrittenSize(*movie);
            before += size;
            after += written;
            changed += written != size;
        }
        state.SetIterationTime(double(spent) / CLOCKS_PER_SEC);
    }
    state.counters["bytes_in"] = double(before);
    state.counters["bytes_saved"] = double(before) - double(after);
    state.counters["movies_changed"] = double(changed);
}

void BM_CorpusEdgesInShapes(benchmark::State& state) { RunOnCorpus(state, Edges); }
void BM_CorpusEdgesInFonts(benchmark::State& state) { RunOnCorpus(state, GlyphEdges); }
void BM_CorpusStyles(benchmark::State& state) { RunOnCorpus(state, Styles); }
void BM_CorpusUnusedObjects(benchmark::State& state) { RunOnCorpus(state, Unused); }
void BM_CorpusTimelineSprite(benchmark::State& state) { RunOnCorpus(state, Sprite); }
void BM_CorpusTimelineSpriteUnscaled(benchmark::State& state) { RunOnCorpus(state, SpriteUnscaled); }

BENCHMARK(BM_EdgesInRuns)->Apply(EdgeCounts);
// Index fields hold at most 15 bits, so at most 32767 styles.
BENCHMARK(BM_HalfUsedStyles)
    ->ArgName("styles")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_HalfPlacedShapes)
    ->ArgName("tags")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(60000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
// A timeline counts its frames in 16 bits.
BENCHMARK(BM_TimelineOfFrames)
    ->ArgName("frames")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(60000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_CorpusEdgesInShapes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusEdgesInFonts)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusStyles)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusUnusedObjects)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusTimelineSprite)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusTimelineSpriteUnscaled)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
