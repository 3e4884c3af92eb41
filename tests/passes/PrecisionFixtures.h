// Placements and a write-and-read-back check for the precision pass tests.
#pragma once

#include <gtest/gtest.h>

#include "DisplayList.h"
#include "MovieBytes.h"
#include "OutlineFixtures.h"

// A PlaceObject2 of `id` at `depth` in `tags`, with a matrix of the given
// scale when `scaleX` is not 0.
inline CPlaceObject2Tag& Place(CTagsItem& tags, uint16_t id, uint16_t depth, float scaleX = 0, float scaleY = 0) {
    tags.Add(26);
    auto& place = *static_cast<CPlaceObject2Tag*>(tags.GetAt(tags.GetSize() - 1));
    place.m_PlaceFlagHasCharacter = id != 0;
    place.m_CharacterID = id;
    place.m_Depth = depth;
    if (scaleX != 0) {
        place.SetHasMatrix(true);
        place.m_pMatrix->m_ScaleX = scaleX;
        place.m_pMatrix->m_ScaleY = scaleY;
    }
    return place;
}

// n straight edges of about 1000 twips in a zigzag: detail enough that
// scaling it down saves more than its placements' new scale terms cost.
inline void Detail(Records& records, int n) {
    for (int i = 0; i < n; ++i) records.Line(i % 2 ? 1001 : -999, 7 + i % 5);
}

// The movie writes, reads back and writes the same bytes again.
inline void ExpectWritesAndReadsBack(CSWF& doc) {
    const Bytes written = WriteUncompressed(doc);
    ASSERT_FALSE(written.empty());
    CSWF back(nullptr, NoItemStyle, false);
    RecordingSink sink;
    ASSERT_TRUE(ReadMovie(written, back, sink).read);
    EXPECT_EQ(WriteUncompressed(back), written);
}
