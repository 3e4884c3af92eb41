// The sound decoders against independent references over the corpus's
// movies with sounds, and the re-encoder over them at the default preset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ClassIds.h"
#include "CorpusFiles.h"
#include "MovieBytes.h"
#include "PassRoundTrip.h"
#include "PassTable.h"
#include "Preset.h"
#include "SoundFixtures.h"
#include "SoundPipeline.h"
#include "SoundTags.h"
#include "SpriteTag.h"

namespace {

// The movies with sound definitions or stream heads.
const std::vector<CorpusFile>& SoundMovies() {
    static const std::vector<CorpusFile> files = [] {
        std::vector<CorpusFile> movies = CorpusFilesWithDetail("sound=");
        for (CorpusFile& file : CorpusFilesWithDetail("stream=")) {
            const auto same = [&](const CorpusFile& movie) { return movie.name == file.name; };
            if (std::none_of(movies.begin(), movies.end(), same)) movies.push_back(std::move(file));
        }
        return movies;
    }();
    return files;
}

// A sound of a movie: a DefineSound, or a timeline's stream (its last head
// and its blocks in order).
struct CorpusSound {
    std::string name;
    const CSoundParametersItem* parameters = nullptr;
    std::vector<Bytes> records;
    int32_t skip = 0;
};

void CollectStream(CTagsItem& tags, const std::string& name, std::vector<CorpusSound>& sounds) {
    CorpusSound stream;
    stream.name = name;
    for (int i = 0; i < tags.GetSize(); ++i) {
        CSWFItem* tag = tags.GetAt(i);
        const int id = tag->GetClassID();
        if (id == ClassId::CSoundStreamHeadTag || id == ClassId::CSoundStreamHead2Tag) {
            stream.parameters = static_cast<CDefineSoundStreamHeadTag*>(tag)->m_pSoundParameters;
        } else if (id == ClassId::CSoundStreamBlockTag) {
            stream.records.push_back(
                Contents(*static_cast<CSoundStreamBlockTag*>(tag)->m_pSoundData->m_pData->GetData()));
        } else if (id == ClassId::CDefineSpriteTag) {
            auto* sprite = static_cast<CDefineSpriteTag*>(tag);
            CollectStream(*sprite->m_pControlTags, name + " sprite " + std::to_string(sprite->m_SpriteID), sounds);
        } else if (id == ClassId::CDefineSoundTag) {
            auto* sound = static_cast<CDefineSoundTag*>(tag);
            CorpusSound event;
            event.name = name + " sound " + std::to_string(sound->m_SoundID);
            event.parameters = sound->m_pAudioData->m_pSoundParameters;
            event.records.push_back(Contents(*sound->m_pAudioData->m_pSoundData->m_pData->GetData()));
            event.skip = event.parameters->m_SoundFormat == SoundFormatMP3 ? 2 : 0;
            sounds.push_back(std::move(event));
        }
    }
    if (stream.parameters != nullptr && !stream.records.empty()) {
        stream.skip = stream.parameters->m_SoundFormat == SoundFormatMP3 ? 4 : 0;
        sounds.push_back(std::move(stream));
    }
}

Samples PcmOf(const Pipeline& pipeline) {
    Samples samples(pipeline.m_Pcm.GetSize() / 2);
    const uint8_t* pcm = pipeline.m_Pcm.GetData();
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(pcm[2 * i] | pcm[2 * i + 1] << 8);
    return samples;
}

struct DecodedSound {
    bool prepared = false;
    Samples samples;
    int32_t rate = 0;
    int channels = 0;
};
DecodedSound Decode(const CorpusSound& sound) {
    DecodedSound decoded;
    Pipeline pipeline;
    decoded.prepared = pipeline.PrepareForEating(*sound.parameters, sound.skip);
    if (!decoded.prepared) return decoded;
    for (const Bytes& record : sound.records) {
        CSWFStream data;
        Fill(data, record);
        pipeline.Eat(data);
    }
    decoded.samples = PcmOf(pipeline);
    decoded.rate = pipeline.m_Rate;
    decoded.channels = pipeline.m_Channels;
    return decoded;
}

// The independent decoding of a sound; false for a format without one here.
bool Reference(const CorpusSound& sound, int32_t rate, int channels, Samples& samples) {
    for (const Bytes& record : sound.records) {
        const Bytes data(record.begin() + std::min<size_t>(sound.skip, record.size()), record.end());
        Samples part;
        switch (sound.parameters->m_SoundFormat) {
            case 1: part = ReferenceAdpcm(data, rate, channels); break;
            case 0:
            case 3:
                if (sound.parameters->m_SoundSize != 0) {
                    part = ReferencePcm16(data, channels);
                } else {
                    // 8-bit samples are unsigned around 128.
                    for (size_t i = 0; i + channels <= data.size(); i += channels) {
                        for (int c = 0; c < channels; ++c)
                            part.push_back(static_cast<int16_t>((data[i + c] - 128) * 256));
                    }
                }
                break;
            default: return false;
        }
        samples.insert(samples.end(), part.begin(), part.end());
    }
    return true;
}

std::vector<CorpusSound> SoundsOf(CSWF& document, const std::string& name) {
    std::vector<CorpusSound> sounds;
    CollectStream(*document.m_pTags, name, sounds);
    return sounds;
}

TEST(SoundCorpus, AdpcmDecodingMatchesTheExpectedPcmOfSwfdec) {
    const std::string dir = CorpusDirectory();
    if (dir.empty()) GTEST_SKIP() << "no corpus";
    std::ifstream references(dir + "/REFERENCES.tsv");
    std::string line;
    int compared = 0;
    while (std::getline(references, line)) {
        std::istringstream fields(line);
        std::string path, size, movie;
        std::getline(fields, path, '\t');
        std::getline(fields, size, '\t');
        std::getline(fields, movie, '\t');
        if (path.size() < 4 || path.substr(path.size() - 4) != ".raw") continue;
        SCOPED_TRACE(movie);
        const Bytes raw = ReadWholeFile(dir + "/" + path);
        RecordingSink sink;
        CSWF document(nullptr, NoItemStyle, false);
        ASSERT_TRUE(ReadMovie(ReadWholeFile(dir + "/" + movie), document, sink).read);
        // The reference is the movie's one event sound as played: its
        // declared samples.
        const std::vector<CorpusSound> sounds = SoundsOf(document, movie);
        const auto event = std::find_if(sounds.begin(), sounds.end(), [](const CorpusSound& s) {
            return s.name.find(" sound ") != std::string::npos;
        });
        ASSERT_NE(event, sounds.end());
        const DecodedSound decoded = Decode(*event);
        ASSERT_TRUE(decoded.prepared);
        // swfdec recorded the sound as stereo frames, both channels alike,
        // at half the sound's rate: every second sample, from the second on.
        const size_t frames = raw.size() / 4;
        ASSERT_GE(decoded.samples.size(), 2 * frames);
        int worst = 0;
        for (size_t k = 0; k < frames; ++k) {
            const int left = static_cast<int16_t>(raw[4 * k] | raw[4 * k + 1] << 8);
            const int right = static_cast<int16_t>(raw[4 * k + 2] | raw[4 * k + 3] << 8);
            EXPECT_EQ(left, right);
            worst = std::max(worst, std::abs(decoded.samples[2 * k + 1] - left));
        }
        EXPECT_LE(worst, 1);
        ++compared;
    }
    std::printf("compared %d sounds with swfdec's expected PCM\n", compared);
    EXPECT_GT(compared, 0);
}

TEST(SoundCorpus, DecodingAgreesWithIndependentDecoders) {
    int exact = 0;
    int mp3 = 0;
    int worstMp3 = 0;
    for (const CorpusFile& file : SoundMovies()) {
        RecordingSink sink;
        CSWF document(nullptr, NoItemStyle, false);
        if (!ReadMovie(ReadWholeFile(file.path), document, sink).read) continue;
        for (const CorpusSound& sound : SoundsOf(document, file.name)) {
            SCOPED_TRACE(sound.name);
            const DecodedSound decoded = Decode(sound);
            if (!decoded.prepared) continue;
            if (sound.parameters->m_SoundFormat == SoundFormatMP3) {
                Bytes frames;
                for (const Bytes& record : sound.records) {
                    frames.insert(frames.end(), record.begin() + std::min<size_t>(sound.skip, record.size()),
                                  record.end());
                }
                const DecodedMp3 reference = ReferenceMp3(frames);
                EXPECT_EQ(decoded.rate, reference.rate);
                EXPECT_EQ(decoded.channels, reference.channels);
                const size_t frame = (decoded.rate >= 32000 ? 1152 : 576) * static_cast<size_t>(decoded.channels);
                ASSERT_GE(decoded.samples.size(), reference.samples.size());
                EXPECT_LE(decoded.samples.size(), reference.samples.size() + 2 * frame);
                const int worst = DifferenceFromReference(decoded.samples, reference.samples, frame);
                EXPECT_LE(worst, 2);
                worstMp3 = std::max(worstMp3, worst);
                ++mp3;
                continue;
            }
            Samples reference;
            if (!Reference(sound, decoded.rate, decoded.channels, reference)) continue;
            EXPECT_EQ(decoded.samples, reference);
            ++exact;
        }
    }
    std::printf(
        "%d uncompressed and ADPCM sounds decode exactly as libavcodec does; %d MP3 sounds within %d of "
        "LAME's decoder\n",
        exact, mp3, worstMp3);
}

uint64_t SoundBytes(const CorpusSound& sound) {
    uint64_t bytes = 0;
    for (const Bytes& record : sound.records) bytes += record.size();
    return bytes;
}

// Every sample-rate setting re-encodes, and the lowest never does less than
// the next one up: MP3 has no rate for the lowest setting's 5.5 kHz, which
// made the encoder refuse every sound. Prints, per setting, the sounds
// re-encoded and their bytes before and after, and the sounds left as they
// were, each of which has its line in the log.
TEST(SoundCorpus, EverySampleRateSettingReencodes) {
    if (SoundMovies().empty()) GTEST_SKIP() << "no corpus on this machine";
    const auto preset = ReadPresetFile(std::filesystem::path(TREVASSE_RESOURCES_DIR) / "Presets" / "default.plist");
    ASSERT_TRUE(preset);
    const auto reencode = BuiltPasses().ReencodeSounds;
    ASSERT_TRUE(reencode);
    // The sanitizer build compares the two lowest settings only.
    const int32_t settings = CorpusSampleStride() == 1 ? 4 : 2;
    int reencoded[4] = {};
    for (int32_t frequency = 0; frequency < settings; ++frequency) {
        ParameterSet parameters = preset->parameters;
        parameters.Set(SoundsFrequencyKey, frequency);
        parameters.Set(SoundsStreamingKey, true);
        const SoundLimits limits = SoundLimitsOf(parameters);
        uint64_t before = 0;
        uint64_t after = 0;
        int sounds = 0;
        size_t logged = 0;
        for (const CorpusFile& file : SoundMovies()) {
            RecordingSink sink;
            CSWF document(nullptr, NoItemStyle, false);
            if (!ReadMovie(ReadWholeFile(file.path), document, sink).read) continue;
            // The records are copies: they keep the bytes as read.
            const std::vector<CorpusSound> old = SoundsOf(document, file.name);
            document.SetTable(new CSWFTable(document.m_pTags));
            sink.strings.clear();
            reencode(document, limits);
            logged += sink.strings.size();
            const std::vector<CorpusSound> now = SoundsOf(document, file.name);
            ASSERT_EQ(now.size(), old.size());
            for (size_t i = 0; i < now.size(); ++i) {
                ++sounds;
                if (now[i].records == old[i].records) continue;
                ++reencoded[frequency];
                before += SoundBytes(old[i]);
                after += SoundBytes(now[i]);
            }
        }
        std::printf(
            "SoundsFrequency %d (%d Hz): %d of %d sounds re-encoded, their bytes %llu -> %llu; %zu left "
            "as they were and logged\n",
            frequency, limits.MaxRate, reencoded[frequency], sounds, static_cast<unsigned long long>(before),
            static_cast<unsigned long long>(after), logged);
        EXPECT_EQ(logged + static_cast<size_t>(reencoded[frequency]), static_cast<size_t>(sounds));
    }
    EXPECT_GT(reencoded[0], 0);
    EXPECT_GE(reencoded[0], reencoded[1]);
}

// The re-encoder as the driver runs it at the default preset, and with
// streaming sound on, over every movie with sounds (they are few) in every
// build.
TEST(SoundCorpus, MoviesStillWriteReadAndWriteTheSameBytes) {
    const auto preset = ReadPresetFile(std::filesystem::path(TREVASSE_RESOURCES_DIR) / "Presets" / "default.plist");
    ASSERT_TRUE(preset);
    SoundLimits limits = SoundLimitsOf(preset->parameters);
    const auto reencode = BuiltPasses().ReencodeSounds;
    ASSERT_TRUE(reencode);
    PrintPassTotals("sounds at the default preset",
                    ExpectPassRoundTrips([&](CSWF& document) { reencode(document, limits); }, SoundMovies()));
    limits.Streaming = true;
    PrintPassTotals("sounds at the default preset with streaming sound",
                    ExpectPassRoundTrips([&](CSWF& document) { reencode(document, limits); }, SoundMovies()));
}

}  // namespace
