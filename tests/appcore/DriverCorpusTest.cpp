// Corpus movies run through the driver with every pass off but compression
// come back with the same placements: the same characters at the same depths
// with the same matrices, those the dictionary completed included; or, when
// that output is no smaller, as they were read. Movies through the default
// preset read back, and come out the same on one thread as on several.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <vector>

#include "CorpusFiles.h"
#include "DisplayList.h"
#include "Document.h"
#include "MovieBytes.h"
#include "ParameterSet.h"
#include "PassRoundTrip.h"
#include "PassTable.h"
#include "Preset.h"
#include "ProgressController.h"
#include "SpriteTag.h"
#include "TestMovies.h"

namespace {

using Placement = std::tuple<int, uint16_t, uint16_t, bool, float, float, float, float, int32_t, int32_t>;

void CollectPlacements(const CTagsItem* tags, std::vector<Placement>& out) {
    for (int i = 0; i < tags->GetSize(); ++i) {
        const CSWFItem* tag = tags->GetAt(i);
        const int id = tag->GetClassID();
        if (id == ClassId::CDefineSpriteTag) {
            CollectPlacements(static_cast<const CDefineSpriteTag*>(tag)->m_pControlTags, out);
        } else if (id == ClassId::CPlaceObject2Tag || id == ClassId::CPlaceObject3Tag) {
            auto* place = static_cast<const CPlaceObject2Tag*>(tag);
            const CMatrixItem* m = place->m_pMatrix;
            out.emplace_back(id, place->m_Depth, place->GetID(), m != nullptr, m ? m->m_ScaleX : 0.f,
                             m ? m->m_ScaleY : 0.f, m ? m->m_RotateSkew0 : 0.f, m ? m->m_RotateSkew1 : 0.f,
                             m ? m->m_TranslateX : 0, m ? m->m_TranslateY : 0);
        }
    }
}

// The placements of a movie file, completed by the dictionary when asked.
std::vector<Placement> Placements(const Bytes& bytes, bool complete) {
    CSWF document(nullptr, NoItemStyle, false);
    CSWFStream input;
    input.WriteBuf(bytes.data(), static_cast<uint32_t>(bytes.size()));
    input.SetPosition(0);
    std::vector<Placement> placements;
    if (!document.ReadSWF(&input)) return placements;
    if (complete) document.SetTable(new CSWFTable(document.m_pTags));
    CollectPlacements(document.m_pTags, placements);
    return placements;
}

TEST(DriverCorpus, EveryPassOffKeepsThePlacements) {
    const auto files = CorpusFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus on this machine";
    const auto folder = std::filesystem::temp_directory_path() / ("trevasse-driver-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    int compared = 0;
    // Every fifth movie keeps the run short and still meets hundreds of timelines.
    for (size_t i = 0; i < files.size(); i += 5) {
        const CorpusFile& file = files[i];
        if (file.signature != "FWS" && file.signature != "CWS") continue;
        SCOPED_TRACE(file.name);
        ProgressController sheet;
        sheet.setTasks({{file.path, 0, 0}});
        sheet.setIsPreview(false);
        sheet.setOutputFolder(folder);
        ParameterSet params;
        params.Set(UseZLibKey, true);
        sheet.setParameters(params);
        sheet.setPasses(BuiltPasses());
        sheet.optimizationTask();
        if (sheet.optimizedTasks().empty()) continue;
        const auto output = folder / (std::filesystem::path(file.path).stem().string() + "_opt.swf");
        const Bytes written = ReadFile(output);
        std::filesystem::remove(output);
        if (!sheet.keptTasks().empty()) {
            EXPECT_EQ(written, ReadFile(file.path));
            continue;
        }
        EXPECT_EQ(Placements(written, false), Placements(ReadFile(file.path), true));
        ++compared;
    }
    std::filesystem::remove_all(folder);
    EXPECT_GT(compared, 100);
}

bool ReportsFatalError(const RecordingSink& sink) {
    return std::any_of(sink.messages.begin(), sink.messages.end(),
                       [](const RecordedMessage& m) { return m.level == MessageLevel::Fatal; });
}

// Every movie that reads whole goes through the built-in preset, with every
// pass that is built, and comes out as a movie that reads back and writes the
// same bytes again; a movie that does not read whole fails.
TEST(DriverCorpus, TheDefaultPresetKeepsEveryMovieReadable) {
    const auto files = CorpusFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus on this machine";
    const auto preset = ReadPresetFile(std::filesystem::path(TREVASSE_RESOURCES_DIR) / "Presets" / "default.plist");
    ASSERT_TRUE(preset);
    int optimised = 0, damaged = 0;
    uint64_t before = 0, after = 0;
    for (size_t i = 0; i < files.size(); i += static_cast<size_t>(CorpusSampleStride())) {
        const CorpusFile& file = files[i];
        if (file.signature != "FWS" && file.signature != "CWS") continue;
        SCOPED_TRACE(file.name);
        const Bytes input = ReadFile(file.path);
        RecordingSink sink;
        CSWF plain(nullptr, NoItemStyle, false);
        if (!ReadMovie(input, plain, sink).read) continue;

        ProgressController sheet;
        sheet.setTasks({{file.path, static_cast<int64_t>(input.size()), 0}});
        sheet.setIsPreview(true);
        sheet.setParameters(preset->parameters);
        sheet.setPasses(BuiltPasses());
        sheet.optimizationTask();
        if (ReportsFatalError(sink)) {
            EXPECT_EQ(sheet.omittedTasks().size(), 1u) << "a movie that does not read whole was optimised";
            ++damaged;
            continue;
        }
        ASSERT_EQ(sheet.optimizedTasks().size(), 1u) << "a movie that reads was not optimised";
        const Bytes output = *sheet.optData();
        EXPECT_LE(output.size(), input.size());
        RecordingSink again;
        CSWF reread(nullptr, NoItemStyle, false);
        ASSERT_TRUE(ReadMovie(output, reread, again).read) << "the output does not read back";
        const Bytes written = WriteUncompressed(reread);
        CSWF third(nullptr, NoItemStyle, false);
        ASSERT_TRUE(ReadMovie(written, third, again).read);
        EXPECT_EQ(WriteUncompressed(third), written);
        ++optimised;
        before += input.size();
        after += output.size();
    }
    std::printf("default preset: %d movies, %llu -> %llu bytes; %d damaged movies failed\n", optimised,
                static_cast<unsigned long long>(before), static_cast<unsigned long long>(after), damaged);
}

struct Optimised {
    Bytes movie;  // empty when the file failed
    std::vector<std::string> log;
};

Optimised OptimiseOnThreads(const CorpusFile& file, const ParameterSet& params, unsigned threads) {
    ProgressController sheet;
    sheet.setTasks({{file.path, 0, 0}});
    sheet.setIsPreview(true);
    sheet.setParameters(params);
    sheet.setPasses(BuiltPasses(threads));
    sheet.optimizationTask();
    Optimised result;
    if (sheet.optData()) result.movie = *sheet.optData();
    result.log = sheet.logStrings();
    return result;
}

// The movies that hold what the passes take item by item on the worker
// threads (shapes, glyphs, pictures, sounds, video streams), with every one
// of those passes on, pictures scaled and lossless ones made JPEG: on four
// threads the movie and its log are those of one thread.
TEST(DriverCorpus, ManyThreadsWriteWhatOneThreadWrites) {
    const auto files = CorpusFilesWithTags(
        {"DefineFont", "DefineFont2", "DefineBits", "DefineBitsJPEG2", "DefineBitsJPEG3", "DefineBitsJPEG4",
         "DefineBitsLossless", "DefineBitsLossless2", "DefineSound", "SoundStreamHead", "DefineVideoStream"});
    if (files.empty()) GTEST_SKIP() << "no corpus on this machine";
    auto preset = ReadPresetFile(std::filesystem::path(TREVASSE_RESOURCES_DIR) / "Presets" / "default.plist");
    ASSERT_TRUE(preset);
    ParameterSet& params = preset->parameters;
    params.Set(VideosKey, true);
    params.Set(SoundsStreamingKey, true);
    params.Set(RatioInPicturesKey, 50.0);
    params.Set(ForceJPEGKey, true);
    int compared = 0;
    for (size_t i = 0; i < files.size(); i += static_cast<size_t>(CorpusSampleStride())) {
        const CorpusFile& file = files[i];
        if (file.signature != "FWS" && file.signature != "CWS") continue;
        SCOPED_TRACE(file.name);
        const Optimised alone = OptimiseOnThreads(file, params, 1);
        const Optimised shared = OptimiseOnThreads(file, params, 4);
        EXPECT_TRUE(shared.movie == alone.movie) << "the movies differ";
        EXPECT_EQ(shared.log, alone.log);
        compared += !alone.movie.empty();
    }
    std::printf("one thread against four: %d movies\n", compared);
    EXPECT_GT(compared, 30);
}

}  // namespace
