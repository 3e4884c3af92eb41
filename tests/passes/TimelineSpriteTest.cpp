// The timeline sprite: every frame-bound tag moves into one sprite, scaled
// by the ratio's factor, and the root shows that sprite scaled back; movies
// whose scripts could tell the difference are left alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ControlTags.h"
#include "DisplayList.h"
#include "EditTextTag.h"
#include "MovieBytes.h"
#include "OutlineFixtures.h"
#include "SpriteTag.h"
#include "StringItems.h"
#include "TimelineSprite.h"

namespace {

// Appends a tag with code 26 and casts the newest item, so it relies on Add creating a
// CPlaceObject2Tag for that code. Every placement made here is at depth 1 with a character and a
// matrix, and the returned reference lets a test change the scale afterwards.
CPlaceObject2Tag& Place2(CTagsItem& tags, uint16_t id, int32_t x, int32_t y) {
    tags.Add(26);
    auto& place = *static_cast<CPlaceObject2Tag*>(tags.GetAt(tags.GetSize() - 1));
    place.m_PlaceFlagHasCharacter = true;
    place.m_CharacterID = id;
    place.m_Depth = 1;
    place.SetHasMatrix(true);
    place.m_pMatrix->m_TranslateX = x;
    place.m_pMatrix->m_TranslateY = y;
    return place;
}

// Joins the codes of a tag list with single spaces, giving strings such as "32 9 39 4 1" that the
// tests compare whole.
std::string Codes(const CTagsItem& tags) {
    std::string text;
    for (int i = 0; i < tags.GetSize(); ++i)
        text += (i ? " " : "") + std::to_string(static_cast<const CTag*>(tags.GetAt(i))->m_Code);
    return text;
}

// The sprite the pass appended, third from the end; null when there is none.
CDefineSpriteTag* AddedSprite(CSWF& doc) {
    const int n = doc.m_pTags->GetSize();
    // A list of fewer than three tags cannot end in a sprite, its placement and a code-1 tag, so
    // it is treated as having no added sprite.
    CSWFItem* tag = n >= 3 ? doc.m_pTags->GetAt(n - 3) : nullptr;
    // The class check makes the cast valid. Any other tag in that slot also yields null, so
    // callers can assert on the result before using it.
    return tag != nullptr && tag->GetClassID() == ClassId::CDefineSpriteTag ? static_cast<CDefineSpriteTag*>(tag)
                                                                            : nullptr;
}

const CMatrixItem& SpritePlacement(CSWF& doc) {
    // This reads the tag just before the last one, which is the root's placement of the new
    // sprite. The cast is unchecked, so it belongs only after AddedSprite has found a sprite.
    return *static_cast<CPlaceObjectTag*>(doc.m_pTags->GetAt(doc.m_pTags->GetSize() - 2))->m_pMatrix;
}

// A timeline of ten frames, each placing the shape scaled by `scale` at
// (x, y): the scaled placements shrink once the sprite's factor undoes their
// scale.
TEST(AllToSprite, MovesTheTimelineAndScalesItsPlacements) {
    // movedX and movedY are the translation expected inside the sprite, and outerScale is the
    // scale expected on the root's placement of the sprite.
    struct Case {
        double ratio;
        float scale;
        int32_t x, y;
        int32_t movedX, movedY;
        float outerScale;
    };
    // With ratio 1 the root scales by 2, so (1001, -3) halves to (501, -2), with halves rounded
    // away from zero, and the inner scale of 2 divides back to 1. Ratio 3 scales by 4, so (400,
    // 200) becomes (100, 50). Ratio 0 keeps the scale at 1, and nothing moves.
    const Case cases[] = {
        {0, 1.0f, 1001, -3, 1001, -3, 1.0f},
        {1, 2.0f, 1001, -3, 501, -2, 2.0f},
        {3, 4.0f, 400, 200, 100, 50, 4.0f},
    };
    for (const Case& c : cases) {
        TestMovie movie;
        movie.Shape(1);
        // The background colour tag stays in the root ahead of the sprite, as the expected code
        // string shows.
        movie.Add<CSetBackGroundColorTag>(9);
        for (int frame = 0; frame < 10; ++frame) {
            CPlaceObject2Tag& place = Place2(*movie.doc.m_pTags, 1, c.x, c.y);
            place.m_pMatrix->m_ScaleX = place.m_pMatrix->m_ScaleY = c.scale;
            movie.Add<CTag>(1);
        }
        // The code-5 tag after the last frame also moves into the sprite and becomes its last
        // control tag.
        movie.Add<CTag>(5);
        AllToSprite(&movie.doc, c.ratio);

        EXPECT_EQ(Codes(*movie.doc.m_pTags), "32 9 39 4 1") << c.ratio;
        CDefineSpriteTag* sprite = AddedSprite(movie.doc);
        ASSERT_NE(sprite, nullptr);
        // 65500 is the id the pass takes when nothing else holds it; TakesAFreeId covers the case
        // where it is taken.
        EXPECT_EQ(sprite->m_SpriteID, 65500);
        // Ten frames, each a placement and a code-1 tag, make 20 control tags, and the trailing
        // code-5 tag makes 21.
        EXPECT_EQ(sprite->m_pControlTags->GetSize(), 21);
        EXPECT_EQ(static_cast<CTag*>(sprite->m_pControlTags->GetAt(20))->m_Code, 5);
        const CMatrixItem& inner = *static_cast<CPlaceObject2Tag*>(sprite->m_pControlTags->GetAt(0))->m_pMatrix;
        EXPECT_EQ(inner.m_TranslateX, c.movedX) << c.ratio;
        EXPECT_EQ(inner.m_TranslateY, c.movedY) << c.ratio;
        // The inner scale times the outer scale gives back the original scale, so what the root
        // shows keeps its size.
        EXPECT_EQ(inner.m_ScaleX * c.outerScale, c.scale) << c.ratio;
        EXPECT_EQ(SpritePlacement(movie.doc).m_ScaleX, c.outerScale) << c.ratio;
        EXPECT_EQ(SpritePlacement(movie.doc).m_ScaleY, c.outerScale) << c.ratio;
        // Index 3 is the placement that follows the sprite, and it must name the sprite's id.
        EXPECT_EQ(static_cast<CPlaceObjectTag*>(movie.doc.m_pTags->GetAt(3))->m_CharacterID, 65500);
    }
}

TEST(AllToSprite, NewPlacementWithoutMatrixScalesFromTheIdentity) {
    TestMovie movie;
    movie.Shape(1);
    for (int frame = 0; frame < 10; ++frame) {
        // Large translations at scale 4 make the scaling pay, so the pass goes ahead with ratio 3.
        CMatrixItem& matrix = *Place2(*movie.doc.m_pTags, 1, 4000, 4000).m_pMatrix;
        matrix.m_ScaleX = matrix.m_ScaleY = 4.0f;
        movie.Add<CTag>(1);
    }
    // A second placement at depth 2 without a matrix must gain one scaled by 1/4. That is the
    // inverse of the factor 4 that ratio 3 gives, so the root's scale-up leaves it at its old
    // size.
    CPlaceObject2Tag& bare = Place2(*movie.doc.m_pTags, 1, 0, 0);
    bare.m_Depth = 2;
    bare.SetHasMatrix(false);
    AllToSprite(&movie.doc, 3);
    ASSERT_NE(AddedSprite(movie.doc), nullptr);
    ASSERT_NE(bare.m_pMatrix, nullptr);
    EXPECT_EQ(bare.m_pMatrix->m_ScaleX, 0.25f);
    EXPECT_EQ(bare.m_pMatrix->m_ScaleY, 0.25f);
}

TEST(SetPlaceObject, ScalesTranslationsAndOnRequestTheMatrix) {
    CPlaceObjectTag place;
    place.m_pMatrix->m_TranslateX = 400;
    place.m_pMatrix->m_TranslateY = 200;
    // Without the last flag only translations change: 400 and 200 become 200 and 100, and no scale
    // is set.
    SetPlaceObject(&place, 0.5, 0.5, false);
    EXPECT_EQ(place.m_pMatrix->m_TranslateX, 200);
    EXPECT_EQ(place.m_pMatrix->m_TranslateY, 100);
    EXPECT_FALSE(place.m_pMatrix->GetHasScale());
    CPlaceObject2Tag place2;
    place2.SetHasMatrix(true);
    place2.m_pMatrix->m_TranslateX = 1001;
    place2.m_pMatrix->m_TranslateY = -3;
    // With the flag, the factors also become the matrix's scale, and the translations round half
    // away from zero as in the timeline cases.
    SetPlaceObject(&place2, 0.5, 0.5, true);
    EXPECT_EQ(place2.m_pMatrix->m_TranslateX, 501);
    EXPECT_EQ(place2.m_pMatrix->m_TranslateY, -2);
    EXPECT_EQ(place2.m_pMatrix->m_ScaleX, 0.5f);
    // The X and Y factors apply separately to the already halved place, so translate Y 100 becomes
    // 25 and the scales become 0.5 and 0.25.
    SetPlaceObject(&place, 0.5, 0.25, true);
    EXPECT_EQ(place.m_pMatrix->m_TranslateY, 25);
    EXPECT_EQ(place.m_pMatrix->m_ScaleX, 0.5f);
    EXPECT_EQ(place.m_pMatrix->m_ScaleY, 0.25f);
}

TEST(AllToSprite, FrameScriptsAndSoundsKeepTheirFrames) {
    TestMovie movie;
    movie.Shape(1);
    Place2(*movie.doc.m_pTags, 1, 0, 0);
    movie.Add<CTag>(1);
    TestMovie::AddRaw(*movie.doc.m_pTags, 12, {0x07, 0x00});  // stop, in frame 2
    TestMovie::AddRaw(*movie.doc.m_pTags, 19, {1, 2, 3});     // a stream block
    movie.Add<CTag>(1);
    AllToSprite(&movie.doc, 0);
    // Ratio 0 still wraps the whole timeline: the root is left with the shape, the sprite, its
    // placement and one frame tag.
    ASSERT_EQ(Codes(*movie.doc.m_pTags), "32 39 4 1");

    // Writing and reading the movie back checks the frame counts a reader sees. The root has 1
    // frame, and the sprite has 2, with the script and the stream block still between the same
    // code-1 tags.
    const Bytes written = WriteUncompressed(movie.doc);
    ASSERT_FALSE(written.empty());
    CSWF back(nullptr, NoItemStyle, false);
    RecordingSink sink;
    ASSERT_TRUE(ReadMovie(written, back, sink).read);
    EXPECT_EQ(back.m_pTags->m_FrameCount, 1);
    // Index 1 is the sprite because the shape definition stays first in the root.
    auto* sprite = static_cast<CDefineSpriteTag*>(back.m_pTags->GetAt(1));
    ASSERT_EQ(sprite->GetClassID(), ClassId::CDefineSpriteTag);
    EXPECT_EQ(sprite->m_pControlTags->m_FrameCount, 2);
    EXPECT_EQ(Codes(*sprite->m_pControlTags), "26 1 12 19 1");
}

TEST(AllToSprite, TakesAFreeId) {
    TestMovie movie;
    // The shape already holds 65500, so the sprite must take another id, here 65535.
    movie.Shape(65500);
    movie.Add<CTag>(1);
    AllToSprite(&movie.doc, 0);
    ASSERT_NE(AddedSprite(movie.doc), nullptr);
    EXPECT_EQ(AddedSprite(movie.doc)->m_SpriteID, 65535);
}

TEST(AllToSprite, LeavesAloneWhatScriptsCouldTell) {
    struct Case {
        const char* name;
        std::function<void(TestMovie&)> build;
        double ratio;
    };
    const Case cases[] = {
        {"byte code",
         [](TestMovie& m) {
             TestMovie::AddRaw(*m.doc.m_pTags, 82, {0, 0, 0, 0, 0});
         },
         0},
        {"a symbol class", [](TestMovie& m) { m.Add<CTag>(76); }, 0},
        {"file attributes of ActionScript 3",
         [](TestMovie& m) { m.Add<CFileAttributesTag>(69).m_ActionScript3 = true; }, 0},
        {"file attributes of ActionScript 3 held as bytes",
         [](TestMovie& m) {
             TestMovie::AddRaw(*m.doc.m_pTags, 69, {0x08, 0, 0, 0});
         },
         0},
        {"a frame script that names _root",
         [](TestMovie& m) {
             TestMovie::AddRaw(*m.doc.m_pTags, 12, {0x96, 7, 0, 0, '_', 'r', 'o', 'o', 't', 0, 0});
         },
         0},
        {"a text bound to a root variable",
         [](TestMovie& m) { m.Add<CDefineEditTextTag>(37).m_pVariableName->SetText("/:score"); }, 0},
        {"a scaling that does not pay", [](TestMovie& m) { Place2(*m.doc.m_pTags, 1, 1001, -3); }, 1},
        {"a placement held as bytes that would need scaling",
         [](TestMovie& m) {
             TestMovie::AddRaw(*m.doc.m_pTags, 26, {0x02, 1, 0, 1, 0});
         },
         1},
    };
    // Each movie gets a code-1 tag so its timeline has a frame, and its codes must read the same
    // before and after the pass.
    for (const Case& c : cases) {
        TestMovie movie;
        c.build(movie);
        movie.Add<CTag>(1);
        const std::string before = Codes(*movie.doc.m_pTags);
        AllToSprite(&movie.doc, c.ratio);
        EXPECT_EQ(Codes(*movie.doc.m_pTags), before) << c.name;
    }
    // An unchanged tag list could still hide an edited placement, so this checks that the matrix
    // itself kept its translation and gained no scale.
    TestMovie unpaid;
    const CMatrixItem& matrix = *Place2(*unpaid.doc.m_pTags, 1, 1001, -3).m_pMatrix;
    AllToSprite(&unpaid.doc, 1);
    EXPECT_EQ(matrix.m_TranslateX, 1001);
    EXPECT_FALSE(matrix.GetHasScale());
    // With ratio 0 the same raw placement needs no scaling. The pass therefore goes ahead and
    // moves it into the sprite, leaving "39 4 1".
    TestMovie unscaled;
    TestMovie::AddRaw(*unscaled.doc.m_pTags, 26, {0x02, 1, 0, 1, 0});
    AllToSprite(&unscaled.doc, 0);
    EXPECT_EQ(Codes(*unscaled.doc.m_pTags), "39 4 1");
}

// Even a movie with no tags gets a sprite, its placement and a code-1 tag, and the sprite's
// control list stays empty.
TEST(AllToSprite, EmptyTimelineStillGetsItsSprite) {
    TestMovie movie;
    AllToSprite(&movie.doc, 0);
    EXPECT_EQ(Codes(*movie.doc.m_pTags), "39 4 1");
    EXPECT_EQ(AddedSprite(movie.doc)->m_pControlTags->GetSize(), 0);
}

}  // namespace
