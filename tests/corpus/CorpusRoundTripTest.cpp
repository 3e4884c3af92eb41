// Every movie of the corpus is read, written, read again and written again:
// the two writes must be equal byte for byte, and a deep copy of the movie
// as read must write the same bytes as the movie itself. Movies whose tags are all kept
// as bytes must come back as they were read. What the reader still reports
// is counted per message code and printed, to show what the parser misses.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "BasicTags.h"
#include "CorpusFiles.h"
#include "Document.h"
#include "MovieBytes.h"
#include "RecordingSink.h"
#include "SWFInfo.h"
#include "TestBytes.h"

namespace {

// The frame count and the tags: what follows the header's rectangle and
// frame rate (the rectangle is written in the smallest width, whatever the
// input used).
Bytes AfterHeader(const Bytes& image) {
    if (image.size() < 9) return {};
    const size_t bits = 5 + 4 * size_t(image[8] >> 3);
    const size_t start = 8 + (bits + 7) / 8 + 2;
    return start <= image.size() ? Bytes(image.begin() + start, image.end()) : Bytes{};
}

// The character ids that the top-level definition tags parsed into their
// classes define, read from their raw bodies (the id leads every body).
// Empty when the tag list and the image do not line up tag for tag.
std::set<uint16_t> DefinedIds(const Bytes& inflated, const CTagsItem* tags) {
    static const std::set<uint16_t> definitionCodes = {2,  6,  7,  10, 11, 14, 20, 21, 22, 32, 33,
                                                       34, 35, 36, 37, 39, 46, 48, 60, 75, 83, 84};
    std::set<uint16_t> ids;
    CSWFStream image;
    Fill(image, inflated);
    CHeaderItem header;
    if (!header.ReadSWF(&image)) return {};
    image.GetU16();
    CSWFStream body;
    uint16_t code = 0;
    bool longHeader = false;
    for (int index = 0; image.GetNexTag(&code, &longHeader, &body) && code != 0; ++index) {
        const CSWFItem* tag = tags->GetAt(index);
        if (tag == nullptr || static_cast<const CTag*>(tag)->m_Code != code) return {};
        if (definitionCodes.count(code) && body.GetSize() >= 2 && tag->GetClassID() != ClassId::CUnKnownTag)
            ids.insert(body.GetU16());
    }
    return ids;
}

// True when every tag, in sprites too, is held as bytes.
bool OnlyRawTags(const CTagsItem* tags) {
    for (int i = 0; i < tags->GetSize(); ++i) {
        const int id = tags->GetAt(i)->GetClassID();
        if (id != ClassId::CUnKnownTag && id != ClassId::CShowFrameTag && id != ClassId::CEndTag) return false;
    }
    return true;
}

// Reports that say the reader changed or dropped something of the input.
bool ReportsRepair(const RecordingSink& sink) {
    for (const auto& m : sink.messages)
        if (m.code != MessageCode::UnknownTag && m.code != MessageCode::InvalidVersion) return true;
    return false;
}

TEST(Corpus, EveryMovieRoundTrips) {
    // The sanitizer build takes a sample; the scripts and the damaged movies
    // take other ones.
    const auto files = EveryNthFile(CorpusFiles(), CorpusSampleStride(), 0);
    if (files.empty()) GTEST_SKIP() << "no corpus on this machine";

    std::map<int, long> codes;
    int movies = 0, refused = 0, identical = 0, copyFaults = 0;
    long definitions = 0;
    for (const CorpusFile& file : files) {
        SCOPED_TRACE(file.name);
        const Bytes bytes = ReadWholeFile(file.path);
        RecordingSink sink;
        CSWF document(nullptr, NoItemStyle, true);
        const MovieRead first = ReadMovie(bytes, document, sink);
        for (const auto& m : sink.messages) ++codes[m.code];
        EXPECT_EQ(sink.m_Depth, 0);

        if (file.signature != "FWS" && file.signature != "CWS") {
            // LZMA movies and files that are no movie are refused as such.
            EXPECT_FALSE(first.read);
            EXPECT_TRUE(sink.Find(MessageCode::InvalidCompressionFlag) || sink.Find(MessageCode::InvalidFileHeader) ||
                        sink.Find(MessageCode::ReadPastEnd) || bytes.size() < 8);
            ++refused;
            continue;
        }
        if (!first.read) {
            ADD_FAILURE() << "movie not read";
            continue;
        }
        ++movies;
        {
            CSWFStream stored;
            Fill(stored, bytes);
            const CSWFInfo info(&stored);
            const uint64_t categorised = uint64_t{info.m_ShapesSize} + info.m_MorphsSize + info.m_FontsSize +
                                         info.m_ScriptsSize + info.m_BitmapsSize + info.m_SoundsSize +
                                         info.m_VideosSize;
            EXPECT_LE(categorised, info.m_UnCompressedSize);
            EXPECT_EQ(categorised + info.m_OthersSize, info.m_UnCompressedSize);
        }
        // The dictionary finds every character the movie defines.
        document.SetTable(new CSWFTable(document.m_pTags));
        for (uint16_t id : DefinedIds(first.inflated, document.m_pTags)) {
            EXPECT_NE(document.m_pTable->m_pObjects->GetItem(id), nullptr) << "character " << id;
            ++definitions;
        }
        // Copied before anything writes the original, since writing may
        // bring a record into its written form (dumps are deflated), and
        // after the dictionary, which gives bare placements their matrices.
        const std::unique_ptr<CSWF> copy = DeepCopy(document);
        const Bytes written = WriteUncompressed(document);
        ASSERT_FALSE(written.empty());
        if (WriteUncompressed(*copy) != written) {
            ADD_FAILURE() << "the copy writes other bytes";
            ++copyFaults;
        }

        RecordingSink again;
        CSWF reread(nullptr, NoItemStyle, true);
        ASSERT_TRUE(ReadMovie(written, reread, again).read);
        EXPECT_EQ(WriteUncompressed(reread), written);

        if (written == first.inflated) ++identical;
        if (OnlyRawTags(document.m_pTags) && !ReportsRepair(sink)) {
            // A movie without End tag gets one.
            Bytes expected = AfterHeader(first.inflated);
            if (AfterHeader(written).size() == expected.size() + 2) expected.insert(expected.end(), {0, 0});
            EXPECT_EQ(AfterHeader(written), expected);
        }
    }
    std::printf("corpus: %d movies round-tripped, %d identical to their input, %d refused\n", movies, identical,
                refused);
    std::printf("corpus: %d movies whose copy writes other bytes\n", copyFaults);
    std::printf("corpus: %ld character definitions found by the dictionary\n", definitions);
    std::printf("corpus: messages by code:");
    for (const auto& [code, count] : codes) std::printf(" 0x%X:%ld", code, count);
    std::printf("\n");
}

}  // namespace
