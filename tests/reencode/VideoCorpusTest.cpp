// The video step as the driver runs it, over the corpus movies that hold
// Sorenson H.263 video: each still writes, reads back and writes the same
// bytes again, and every frame of its streams still decodes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "CorpusFiles.h"
#include "Document.h"
#include "H263Movies.h"
#include "PassArguments.h"
#include "PassRoundTrip.h"
#include "PassTable.h"
#include "Preset.h"
#include "VideoTags.h"

namespace {

// The frames of each H.263 stream of a movie, in timeline order.
std::map<uint16_t, std::vector<Bytes>> H263Streams(const CSWF& document) {
    std::map<uint16_t, std::vector<Bytes>> streams;
    const CObjectList& videos = *document.m_pTable->m_pVideos;
    for (CSWFObject* object : videos.m_Items) {
        if (object->GetClassID() == ClassId::CDefineVideoStreamTag) {
            const auto* stream = static_cast<const CDefineVideoStreamTag*>(object);
            if (stream->m_CodecID == 2) streams[stream->m_CharacterID];
        }
    }
    for (CSWFObject* object : videos.m_Items) {
        if (object->GetClassID() != ClassId::CVideoFrameTag) continue;
        auto* frame = static_cast<CVideoFrameTag*>(object);
        const auto stream = streams.find(frame->m_StreamID);
        if (stream != streams.end()) stream->second.push_back(Contents(*frame->m_pVideoData->GetData()));
    }
    return streams;
}

TEST(VideoCorpus, H263MoviesRoundTripWithVideoOn) {
    const std::vector<CorpusFile> files = CorpusFilesWithDetail("video=h263");
    if (files.empty()) GTEST_SKIP() << "no corpus on this machine";
    const auto preset = ReadPresetFile(std::filesystem::path(TREVASSE_RESOURCES_DIR) / "Presets" / "default.plist");
    ASSERT_TRUE(preset.has_value());
    const OptimizerPasses passes = BuiltPasses();
    ASSERT_TRUE(passes.ReencodeVideos);

    // The default settings (full size), and half size.
    for (const int32_t ratio : {0, 50}) {
        ParameterSet parameters = preset->parameters;
        parameters.Set(VideosRatioKey, ratio);
        const VideoArguments arguments = VideoArgumentsOf(parameters);
        const PassTotals totals = ExpectPassRoundTrips(
            [&](CSWF& document) {
                passes.ReencodeVideos(document, arguments);
                for (const auto& [id, frames] : H263Streams(document)) {
                    const std::vector<Picture> pictures = DecodeFlv1(frames);
                    for (size_t i = 0; i < pictures.size(); ++i) {
                        EXPECT_GT(pictures[i].width, 0) << "stream " << id << ", frame " << i;
                    }
                }
            },
            files);
        EXPECT_EQ(totals.movies, static_cast<int>(files.size()));
        EXPECT_GT(totals.changed, 0);
        PrintPassTotals("video, ratio " + std::to_string(ratio), totals);
    }
}

}  // namespace
