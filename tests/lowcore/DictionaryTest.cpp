#include <gtest/gtest.h>

#include "BasicTags.h"
#include "BitmapTags.h"
#include "DisplayList.h"
#include "Document.h"
#include "EditTextTag.h"
#include "FillStyles.h"
#include "FontTags.h"
#include "ShapeTags.h"
#include "SpriteTag.h"

namespace {

template <class T>
T* AddTag(CTagsItem* tags, uint16_t code) {
    return static_cast<T*>(tags->GetAt(tags->Add(code)));
}

CPlaceObject2Tag* Place(CTagsItem* tags, uint16_t depth, uint16_t character, bool move, const int32_t* x) {
    auto* place = AddTag<CPlaceObject2Tag>(tags, 26);
    place->m_Depth = depth;
    place->m_PlaceFlagMove = move;
    if (character != 0) {
        place->m_PlaceFlagHasCharacter = true;
        place->m_CharacterID = character;
    }
    if (x != nullptr) {
        place->SetHasMatrix(true);
        place->m_pMatrix->m_TranslateX = *x;
    }
    return place;
}

// Referrers are kept for the ids up to the largest one defined: a shape of
// id 20 keeps those of the characters the tests place.
struct Dictionary : ::testing::Test {
    Dictionary() { AddTag<CDefineShapeTag>(tags, 2)->m_ShapeID = 20; }
    CSWF document;
    CTagsItem* tags = document.m_pTags;
};

TEST_F(Dictionary, DefinitionsReferrersAndTypes) {
    auto* shape = AddTag<CDefineShapeTag>(tags, 2);
    shape->m_ShapeID = 3;
    auto* fill = static_cast<CFillStyleItem*>(
        shape->m_pShapeWithStyle->m_pFillStyles->GetAt(shape->m_pShapeWithStyle->m_pFillStyles->Add(0)));
    fill->SetFillStyle(0x41);
    static_cast<CFillBitMapItem*>(fill->m_pFillStyleObject)->m_BitmapID = 7;
    AddTag<CDefineBitsJPEG2Tag>(tags, 21)->m_CharacterID = 7;
    AddTag<CDefineBitsJPEG4Tag>(tags, 90)->m_CharacterID = 9;
    Place(tags, 1, 3, false, nullptr);
    // A shape tag kept as bytes defines nothing, whatever its code says.
    AddTag<CUnKnownTag>(tags, 200)->m_Code = 2;

    CSWFTable table(tags);
    EXPECT_EQ(table.m_MaxID, 20);
    EXPECT_EQ(table.m_pObjects->GetItem(3), shape);
    EXPECT_EQ(table.m_pObjects->GetItem(7)->GetClassID(), ClassId::CDefineBitsJPEG2Tag);
    EXPECT_EQ(table.GetLinksCount(7), 1u);
    EXPECT_EQ(table.GetLink(7, 0), fill->m_pFillStyleObject);
    EXPECT_EQ(table.GetLinksCount(3), 1u);
    EXPECT_EQ(table.m_Types[3], CharacterType::Shape);
    EXPECT_EQ(table.m_Types[7], CharacterType::Bitmap);
    EXPECT_EQ(table.m_Types[9], CharacterType::Bitmap);  // JPEG4 is a bitmap like the others
    EXPECT_EQ(table.m_pShapes->GetSize(), 2);
    EXPECT_EQ(table.m_pBitmaps->GetSize(), 2);
    EXPECT_EQ(table.GetLinksCount(200), 0u);  // beyond the largest id
    EXPECT_EQ(table.GetLink(200, 0), nullptr);
}

TEST_F(Dictionary, PlacementsWithoutMatrixFollowTheDisplayList) {
    const int32_t at100 = 100, at50 = 50;
    Place(tags, 1, 3, false, &at100);
    auto* moved = Place(tags, 1, 0, true, &at50);       // moves depth 1
    auto* replaced = Place(tags, 1, 4, true, nullptr);  // replaces the character, keeps where it is
    tags->Add(28);
    static_cast<CReMoveObject2Tag*>(tags->GetAt(tags->GetSize() - 1))->m_Depth = 1;
    auto* fresh = Place(tags, 1, 5, false, nullptr);  // a new object on an empty depth

    CSWFTable table(tags);
    ASSERT_NE(replaced->m_pMatrix, nullptr);
    EXPECT_EQ(replaced->m_pMatrix->m_TranslateX, 50);
    ASSERT_NE(fresh->m_pMatrix, nullptr);
    EXPECT_EQ(fresh->m_pMatrix->m_TranslateX, 0);
    EXPECT_EQ(table.GetLinksCount(3), 2u);  // the placement and the move
    EXPECT_EQ(table.GetLink(3, 1), moved);
    EXPECT_EQ(moved->m_pMatrix->m_TranslateX, 50);

    // The completed matrices are written with the movie.
    CSWFStream out;
    ASSERT_TRUE(document.WriteSWF(&out));
}

TEST_F(Dictionary, SpritesAreDescended) {
    auto* sprite = AddTag<CDefineSpriteTag>(tags, 39);
    sprite->m_SpriteID = 12;
    sprite->m_pControlTags->Add(1);
    auto* inner = Place(sprite->m_pControlTags, 1, 3, false, nullptr);
    Place(tags, 1, 12, false, nullptr);

    CSWFTable table(tags);
    EXPECT_EQ(table.m_pSprites->GetItem(0), sprite);
    EXPECT_EQ(table.m_pDisplayList->GetItem(0), inner);
    EXPECT_EQ(table.GetLink(3, 0), inner);
    EXPECT_EQ(table.m_Types[12], CharacterType::Sprite);
}

// Scripts are listed by their codes, parsed or kept as bytes: with action
// parsing off, as the driver reads, DoAction and DoInitAction are bytes.
TEST_F(Dictionary, ScriptsAreListedByTheirCodes) {
    for (const bool parse : {false, true}) {
        SCOPED_TRACE(parse);
        CSWF doc(nullptr, NoItemStyle, parse);
        std::vector<const CSWFItem*> scripts;
        for (const uint16_t code : {12, 59, 72, 82}) scripts.push_back(doc.m_pTags->GetAt(doc.m_pTags->Add(code)));
        auto* sprite = AddTag<CDefineSpriteTag>(doc.m_pTags, 39);
        scripts.push_back(sprite->m_pControlTags->GetAt(sprite->m_pControlTags->Add(12)));
        // A script whose body did not parse is kept as bytes with its code.
        auto* unparsed = AddTag<CUnKnownTag>(doc.m_pTags, 200);
        unparsed->m_Code = 59;
        scripts.push_back(unparsed);
        doc.m_pTags->Add(1);

        CSWFTable table(doc.m_pTags);
        ASSERT_EQ(table.m_pScripts->GetSize(), static_cast<int>(scripts.size()));
        for (size_t i = 0; i < scripts.size(); ++i)
            EXPECT_EQ(table.m_pScripts->GetItem(static_cast<int>(i)), scripts[i]);
        EXPECT_EQ(scripts[0]->GetClassID(), parse ? ClassId::CDoActionTag : ClassId::CUnKnownTag);
        EXPECT_EQ(scripts[1]->GetClassID(), parse ? ClassId::CDoInitActionsTag : ClassId::CUnKnownTag);
        EXPECT_EQ(scripts[4]->GetClassID(), parse ? ClassId::CDoActionTag : ClassId::CUnKnownTag);
        EXPECT_EQ(table.m_pOthers->GetSize(), 0);
    }
}

TEST_F(Dictionary, FontsOfHtmlEditTexts) {
    struct Case {
        bool hasFont, layout, html, marked;
    };
    const Case cases[] = {{true, true, true, true}, {true, false, true, false}, {false, true, true, false}};
    for (const auto& c : cases) {
        CSWF doc;
        auto* font = AddTag<CDefineFont2Tag>(doc.m_pTags, 48);
        font->m_FontID = 5;
        auto* edit = AddTag<CDefineEditTextTag>(doc.m_pTags, 37);
        edit->m_CharacterID = 6;
        edit->m_HasFont = c.hasFont;
        edit->m_FontID = 5;  // without the flag the id is stale and must not count
        edit->m_HasLayout = c.layout;
        edit->m_HTML = c.html;
        CSWFTable table(doc.m_pTags);
        EXPECT_EQ(font->m_UsedByHtmlEditText, c.marked);
        EXPECT_EQ(table.GetLinksCount(5), c.hasFont ? 1u : 0u);
    }
}

TEST_F(Dictionary, LinkCountsAreNotCutTo16Bits) {
    for (int i = 0; i < 70000; ++i) {
        auto* place = AddTag<CPlaceObjectTag>(tags, 4);
        place->m_CharacterID = 1;
    }
    CSWFTable table(tags);
    EXPECT_EQ(table.GetLinksCount(1), 70000u);
}

}  // namespace
