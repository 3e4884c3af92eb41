// Every corpus movie, cut short at several points and with bytes flipped,
// is read without a crash or a sanitizer finding; a cut movie is always
// reported; whatever was read is written and reads back to the same bytes.
#include <gtest/gtest.h>

#include <random>

#include "CorpusFiles.h"
#include "Document.h"
#include "RecordingSink.h"
#include "TestBytes.h"

namespace {

struct Outcome {
    bool read = false;
    size_t reports = 0;
};

Outcome ReadWriteReread(const Bytes& image) {
    RecordingSink sink;
    CSWF document(nullptr, NoItemStyle, true);
    document.m_pMessages = &sink;
    CSWFStream input;
    input.m_pMessages = &sink;
    Fill(input, image);
    Outcome outcome;
    outcome.read = document.ReadSWF(&input);
    outcome.reports = sink.messages.size();
    EXPECT_EQ(sink.m_Depth, 0);
    if (!outcome.read) return outcome;

    document.m_pHeader->m_Compressed = false;
    CSWFStream first;
    if (!document.WriteSWF(&first)) {
        ADD_FAILURE() << "what was read could not be written";
        return outcome;
    }
    CSWF again(nullptr, NoItemStyle, true);
    CSWFStream reread;
    Fill(reread, Contents(first));
    EXPECT_TRUE(again.ReadSWF(&reread));
    again.m_pHeader->m_Compressed = false;
    CSWFStream second;
    EXPECT_TRUE(again.WriteSWF(&second));
    EXPECT_EQ(Contents(second), Contents(first));
    return outcome;
}

// The image with its body inflated, as the reader sees it.
Bytes Inflated(const Bytes& bytes) {
    CSWF document(nullptr, NoItemStyle, false);
    CSWFStream input;
    Fill(input, bytes);
    document.ReadSWF(&input);
    return Contents(input);
}

TEST(Corpus, DamagedMoviesAreReadSafely) {
    const auto files = EveryNthFile(CorpusFiles(), CorpusSampleStride(), 2);
    if (files.empty()) GTEST_SKIP() << "no corpus on this machine";
    std::mt19937 random(12345);
    for (const auto& file : files) {
        if (file.signature != "FWS" && file.signature != "CWS") continue;
        SCOPED_TRACE(file.name);
        const Bytes stored = ReadWholeFile(file.path);
        const Bytes image = Inflated(stored);
        if (image.size() < 16) continue;

        // Cut short: the stored file (a cut zlib stream) and the plain image.
        // A plain image whose length field was right is always reported cut.
        const uint32_t declared = image[4] | image[5] << 8 | image[6] << 16 | uint32_t(image[7]) << 24;
        for (const Bytes* source : {&stored, &image}) {
            for (size_t cut : {source->size() / 4, source->size() / 2, source->size() - 1}) {
                const Outcome outcome = ReadWriteReread(Bytes(source->begin(), source->begin() + cut));
                if (source == &image && declared == image.size()) {
                    EXPECT_GT(outcome.reports, 0u) << "cut at " << cut;
                }
            }
        }
        // Flipped bytes anywhere after the signature.
        for (int round = 0; round < 3; ++round) {
            Bytes damaged = image;
            for (int k = 0; k < 4; ++k) {
                const size_t at = 3 + random() % (damaged.size() - 3);
                damaged[at] ^= static_cast<uint8_t>(1 + random() % 255);
            }
            ReadWriteReread(damaged);
        }
    }
}

}  // namespace
