// The video step as the driver runs it, over the corpus movies that hold
// Sorenson H.263 video: each still writes, reads back and writes the same
// bytes again, and every frame of its streams still decodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>

#include "Blinder.h"
#include "CorpusFiles.h"
#include "Document.h"
#include "H263Movies.h"
#include "MovieBytes.h"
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

// A movie as the driver holds it when its passes run.
struct MovieForPasses {
    explicit MovieForPasses(const Bytes& bytes) {
        document.m_ParseActions = false;
        read = ReadMovie(bytes, document, sink).read;
        if (read) document.SetTable(new CSWFTable(document.m_pTags));
    }
    RecordingSink sink;
    CSWF document{nullptr, NoItemStyle, false};
    bool read = false;
};

// The lowest luma PSNR of a stream's frames against its source pictures at
// the frames' size: 99 for a stream kept as it was, 0 when a frame does not
// decode.
double LowestPsnr(const std::vector<Picture>& sources, const std::vector<Bytes>& frames) {
    double lowest = 99.0;
    const std::vector<Picture> pictures = DecodeFlv1(frames);
    for (size_t i = 0; i < pictures.size() && i < sources.size(); ++i) {
        const Picture& picture = pictures[i];
        const Picture& source = sources[i];
        double psnr = 0.0;
        if (picture.width > 0 && source.width > 0) {
            const bool sameSize = picture.width == source.width && picture.height == source.height;
            psnr = LumaPsnr(picture, sameSize ? source : Resampled(source, picture.width, picture.height));
        }
        lowest = std::min(lowest, psnr);
    }
    return lowest;
}

uint64_t Total(const std::vector<Bytes>& frames) {
    uint64_t total = 0;
    for (const Bytes& frame : frames) total += frame.size();
    return total;
}

// The bit rate governs every frame, key frames included. At the slider's
// ends and the default rate, at full and half size: no stream grows as the
// rate falls, and a movie whose streams take more than the lowest rate
// allows takes fewer bytes at it (a stream can be at the coarsest quantiser
// already, or of flat pictures that cost the same at any); a movie whose
// pictures get smaller at half size is smaller than at full size at each
// rate. Prints the bytes and the lowest PSNR of each movie.
TEST(VideoCorpus, TheBitRateGovernsEveryH263Stream) {
    const std::vector<CorpusFile> files = CorpusFilesWithDetail("video=h263");
    if (files.empty()) GTEST_SKIP() << "no corpus on this machine";
    const OptimizerPasses passes = BuiltPasses();
    ASSERT_TRUE(passes.ReencodeVideos);
    constexpr int32_t Rates[] = {2000, 80, 8};  // kbit/s
    constexpr int32_t Ratios[] = {0, 50};       // percent taken off each side
    std::printf("%-62s %5s %5s %8s %8s %6s\n", "movie", "ratio", "kbit", "before", "after", "PSNR");
    for (const CorpusFile& file : files) {
        SCOPED_TRACE(file.name);
        const Bytes bytes = ReadWholeFile(file.path);
        const MovieForPasses source(bytes);
        ASSERT_TRUE(source.read);
        const double frameRate = source.document.m_pHeader->m_FrameRate;
        const std::map<uint16_t, std::vector<Bytes>> sourceStreams = H263Streams(source.document);
        std::map<uint16_t, std::vector<Picture>> sourcePictures;
        uint64_t sourceBytes = 0;
        bool shrinks = false;
        for (const auto& [id, frames] : sourceStreams) {
            sourcePictures[id] = DecodeFlv1(frames);
            sourceBytes += Total(frames);
            const Picture& first = sourcePictures[id].front();
            shrinks |= DestinationSide(first.width, 0.5) < first.width;
        }

        // Bytes of each stream, and of the movie's streams, per ratio and rate.
        std::map<uint16_t, uint64_t> streamBytes[std::size(Ratios)][std::size(Rates)];
        uint64_t movieBytes[std::size(Ratios)][std::size(Rates)] = {};
        for (size_t r = 0; r < std::size(Ratios); ++r) {
            for (size_t k = 0; k < std::size(Rates); ++k) {
                ParameterSet parameters;
                parameters.Set(VideosBitrateKey, Rates[k]);
                parameters.Set(VideosRatioKey, Ratios[r]);
                MovieForPasses movie(bytes);
                passes.ReencodeVideos(movie.document, VideoArgumentsOf(parameters));
                double lowestPsnr = 99.0;
                for (const auto& [id, frames] : H263Streams(movie.document)) {
                    streamBytes[r][k][id] = Total(frames);
                    movieBytes[r][k] += Total(frames);
                    lowestPsnr = std::min(lowestPsnr, LowestPsnr(sourcePictures[id], frames));
                }
                EXPECT_GT(lowestPsnr, 0.0) << "a frame does not decode";
                std::printf("%-62s %5d %5d %8llu %8llu %6.2f\n", file.name.c_str(), Ratios[r], Rates[k],
                            static_cast<unsigned long long>(sourceBytes),
                            static_cast<unsigned long long>(movieBytes[r][k]), lowestPsnr);
            }
            double lowestRateBytes = 0;
            for (const auto& [id, frames] : sourceStreams) {
                SCOPED_TRACE("stream " + std::to_string(id) + ", ratio " + std::to_string(Ratios[r]));
                EXPECT_LE(streamBytes[r][1][id], streamBytes[r][0][id]);
                EXPECT_LE(streamBytes[r][2][id], streamBytes[r][1][id]);
                lowestRateBytes += Rates[2] * 1000.0 / 8 * double(frames.size()) / frameRate;
            }
            if (double(movieBytes[r][0]) > lowestRateBytes) {
                EXPECT_LT(movieBytes[r][2], movieBytes[r][0]) << "ratio " << Ratios[r];
            }
        }
        if (!shrinks) continue;
        for (size_t k = 0; k < std::size(Rates); ++k) {
            EXPECT_LT(movieBytes[1][k], movieBytes[0][k]) << Rates[k] << " kbit/s";
        }
    }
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
