// The player over the corpus: frames drawn per second of one core at the
// movies' own sizes, for the movies it can play (scripts of timeline control
// only), and how many movies draw faster than their own frame rate. Beside
// it, generated shapes of 1,000 to 200,000 edges on a 550 x 400 stage: the
// first picture of a movie, and the pictures after it.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <vector>

#include "CorpusFiles.h"
#include "MoviePlayer.h"
#include "ShapeMovies.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Every tenth playable movie keeps a run short and spread over the corpus.
constexpr size_t SampleStride = 10;
constexpr int FramesPerMovie = 10;

const std::vector<Bytes>& PlayableMovies() {
    static const std::vector<Bytes> movies = [] {
        std::vector<Bytes> sample;
        size_t playable = 0;
        for (const CorpusFile& file : CorpusFiles()) {
            Bytes bytes = ReadWholeFile(file.path);
            MoviePlayer player;
            if (!player.Load(bytes) || player.StageSize().isEmpty() || !player.Contents().timelineOnly) continue;
            if (playable++ % SampleStride == 0) sample.push_back(std::move(bytes));
        }
        return sample;
    }();
    return movies;
}

void BM_PlayerFrames(benchmark::State& state) {
    const std::vector<Bytes>& movies = PlayableMovies();
    if (movies.empty()) state.SkipWithError("no corpus");
    int64_t frames = 0;
    std::vector<double> speeds;  // frames drawn per second over the movie's frame rate
    for (auto _ : state) {
        speeds.clear();
        for (const Bytes& bytes : movies) {
            QElapsedTimer timer;
            timer.start();
            MoviePlayer player;
            player.Load(bytes);
            for (int frame = 1; frame <= FramesPerMovie; ++frame) {
                player.GoToFrame(frame);
                benchmark::DoNotOptimize(player.Render());
            }
            frames += FramesPerMovie;
            const double seconds = std::max(timer.nsecsElapsed() * 1e-9, 1e-9);
            if (player.FrameRate() > 0) speeds.push_back(FramesPerMovie / seconds / player.FrameRate());
        }
    }
    state.counters["movies"] = static_cast<double>(movies.size());
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    if (!speeds.empty()) {
        std::sort(speeds.begin(), speeds.end());
        state.counters["median x frame rate"] = speeds[speeds.size() / 2];
        state.counters["share faster than frame rate"] =
            static_cast<double>(speeds.end() - std::lower_bound(speeds.begin(), speeds.end(), 1.0)) / speeds.size();
    }
}
BENCHMARK(BM_PlayerFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

void ShapeSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"kind", "edges"});
    for (int kind : {0, 1, 2})
        for (int edges : {1000, 10000, 100000, 200000}) benchmark->Args({kind, edges});
    benchmark->Unit(benchmark::kMillisecond);
}

// The first picture of a freshly loaded movie: the shape drawn from its edges.
void BM_ShapeFirstPicture(benchmark::State& state) {
    const std::vector<uint8_t> bytes =
        ShapeMovie(static_cast<ShapeKind>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        MoviePlayer player;
        player.Load(bytes);
        state.ResumeTiming();
        benchmark::DoNotOptimize(player.Render());
    }
}
BENCHMARK(BM_ShapeFirstPicture)->Apply(ShapeSizes);

// Pictures after the first, of the shape standing still.
void BM_ShapeLaterPictures(benchmark::State& state) {
    MoviePlayer player;
    player.Load(ShapeMovie(static_cast<ShapeKind>(state.range(0)), static_cast<int>(state.range(1))));
    player.Render();
    for (auto _ : state) benchmark::DoNotOptimize(player.Render());
}
BENCHMARK(BM_ShapeLaterPictures)->Apply(ShapeSizes);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
