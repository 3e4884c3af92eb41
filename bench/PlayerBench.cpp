// The player over the corpus: frames drawn per second of one core at the
// movies' own sizes, for the movies it can play (scripts of timeline control
// only), and how many movies draw faster than their own frame rate. Beside
// it, generated shapes of 1,000 to 200,000 edges on a 550 x 400 stage: the
// first picture of a movie, and the pictures after it.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <random>
#include <vector>

#include "CorpusFiles.h"
#include "FixtureMovie.h"
#include "MoviePlayer.h"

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

enum class ShapeKind { Lines, Curves, Cells };
constexpr int StageWidth = 550, StageHeight = 400;

// A movie of one shape of about `edges` edges: a closed walk of straight or
// curved steps of up to 20 pixels that crosses itself all over the stage,
// or a grid of pixel squares.
std::vector<uint8_t> ShapeMovie(ShapeKind kind, int edges) {
    std::vector<std::vector<QPoint>> runs;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> step(-20, 20);
    const auto near = [&](QPoint p) {
        return QPoint(std::clamp(p.x() + step(random), 0, StageWidth),
                      std::clamp(p.y() + step(random), 0, StageHeight));
    };
    if (kind == ShapeKind::Cells) {
        for (int i = 0; i < edges / 4; ++i) {
            const QPoint at(2 * (i % (StageWidth / 2)), 2 * (i / (StageWidth / 2)) % StageHeight);
            runs.push_back({at, at + QPoint(1, 0), at + QPoint(1, 1), at + QPoint(0, 1), at});
        }
    } else {
        const QPoint start(StageWidth / 2, StageHeight / 2);
        std::vector<QPoint> walk{start};
        for (int i = 1; i < edges; ++i) {
            if (kind == ShapeKind::Curves) walk.push_back(near(walk.back()));
            walk.push_back(near(walk.back()));
        }
        if (kind == ShapeKind::Curves) walk.push_back(near(walk.back()));
        walk.push_back(start);
        runs.push_back(std::move(walk));
    }
    FixtureMovie movie(StageWidth, StageHeight);
    const uint16_t shape = movie.AddEdgeRuns(runs, QColor(40, 120, 60), kind == ShapeKind::Curves);
    movie.Place(1, shape);
    movie.ShowFrame();
    return movie.Bytes();
}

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
