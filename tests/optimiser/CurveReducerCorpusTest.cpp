// The curve reduction passes over the corpus give the outlines recorded
// for it: work on the reducer's speed must not change a single merge. Its
// fits compare floating-point values, where a different rounding of one
// near tie would lead the search elsewhere.
#include <gtest/gtest.h>

#include <array>
#include <cinttypes>
#include <cstdio>

#include "CorpusFiles.h"
#include "FontTables.h"
#include "FontTags.h"
#include "MovieBytes.h"
#include "PassRoundTrip.h"
#include "Reduce.h"
#include "SWFTable.h"
#include "ShapeRecords.h"
#include "ShapeTagOutline.h"
#include "ShapeTags.h"

namespace {

// The movies of the corpus fall into groups by their place in its index;
// each group's outlines, after both passes, fold into one digest.
constexpr size_t Groups = 256;

// A deliberate change of the reducer's results is re-recorded from the
// table that a failure prints.
constexpr std::array<uint64_t, Groups> Recorded = {
#include "CurveReducerCorpusDigests.inc"
};

// The default preset's values, which the digests were recorded with.
void ReduceAsTheDefaultPreset(CSWF& movie) {
    OptimizeReduce(&movie, 4.9, 0.000145, 104.2, 19.0, 0);
    OptimizeReduceFont(&movie, 2.9, 0.000545, 124.0, 8.5, 0);
}

// 64-bit FNV-1a over the values fed.
class Digest {
public:
    void Add(int64_t value) {
        for (int i = 0; i < 8; ++i) {
            m_Hash ^= uint64_t(value >> (8 * i)) & 0xFF;
            m_Hash *= 0x100000001B3ULL;
        }
    }
    uint64_t Value() const { return m_Hash; }

private:
    uint64_t m_Hash = 0xCBF29CE484222325ULL;
};

// The edges of a record list, with a mark for every other record, where
// the runs begin and end.
void AddOutline(const CShapeItem& shape, Digest& digest) {
    digest.Add(shape.GetSize());
    for (int i = 0; i < shape.GetSize(); ++i) {
        const CSWFItem* record = shape.GetAt(i);
        digest.Add(record->GetClassID());
        if (record->GetClassID() == ClassId::CStraightedEdgeRecordItem) {
            const auto* line = static_cast<const CStraightedEdgeRecordItem*>(record);
            digest.Add(line->m_DeltaX);
            digest.Add(line->m_DeltaY);
        } else if (record->GetClassID() == ClassId::CCurvedEdgeRecordItem) {
            const auto* curve = static_cast<const CCurvedEdgeRecordItem*>(record);
            digest.Add(curve->m_ControlDeltaX);
            digest.Add(curve->m_ControlDeltaY);
            digest.Add(curve->m_AnchorDeltaX);
            digest.Add(curve->m_AnchorDeltaY);
        }
    }
}

// Every shape's and every reduced glyph's outline, in dictionary order.
void AddOutlines(const CSWF& movie, Digest& digest) {
    for (CSWFObject* object : movie.m_pTable->m_pShapes->m_Items) {
        CShapeTag* tag = AsShapeTag(object);
        if (const CShapeItem* shape = tag != nullptr ? ShapeRecordsOf(*tag) : nullptr) AddOutline(*shape, digest);
    }
    for (CSWFObject* object : movie.m_pTable->m_pFonts->m_Items) {
        const int id = object != nullptr ? object->GetClassID() : 0;
        if (id != ClassId::CDefineFontTag && id != ClassId::CDefineFont2Tag) continue;
        const CGlyphShapeTableItem* glyphs = static_cast<const CDefineFontTag*>(object)->m_pGlyphShapeTable;
        for (int i = 0; glyphs != nullptr && i < glyphs->GetSize(); ++i) {
            const CSWFItem* glyph = glyphs->GetAt(i);
            if (glyph != nullptr && glyph->GetClassID() == ClassId::CShapeItem)
                AddOutline(*static_cast<const CShapeItem*>(glyph), digest);
        }
    }
}

TEST(CurveReducerCorpus, OutlinesAreThoseRecorded) {
    const std::vector<CorpusFile> files = CorpusFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    // Under the sanitizers, which the corpus suites of the passes already
    // run them under, a few groups.
    const size_t stride = CorpusSampleStride() == 1 ? 1 : size_t(4 * CorpusSampleStride());
    std::array<Digest, Groups> digests;
    for (size_t i = 0; i < files.size(); ++i) {
        const size_t group = i % Groups;
        if (group % stride != 0 || (files[i].signature != "FWS" && files[i].signature != "CWS")) continue;
        RecordingSink sink;
        CSWF movie(nullptr, NoItemStyle, false);
        movie.m_ParseActions = false;
        if (!ReadMovie(ReadWholeFile(files[i].path), movie, sink).read) continue;
        movie.SetTable(new CSWFTable(movie.m_pTags));
        ReduceAsTheDefaultPreset(movie);
        AddOutlines(movie, digests[group]);
    }
    std::string table;
    int differing = 0;
    for (size_t group = 0; group < Groups; ++group) {
        const bool checked = group % stride == 0;
        const uint64_t digest = checked ? digests[group].Value() : Recorded[group];
        if (digest != Recorded[group]) {
            ADD_FAILURE() << "the outlines of group " << group << " differ";
            ++differing;
        }
        char entry[32];
        std::snprintf(entry, sizeof entry, "0x%016" PRIX64 "ULL,%c", digest, group % 4 == 3 ? '\n' : ' ');
        table += entry;
    }
    if (differing > 0) std::printf("The digests of this run:\n%s", table.c_str());
}

}  // namespace
