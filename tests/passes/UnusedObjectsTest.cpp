// Removal of unused definitions: what nobody refers to goes, in one walk;
// whatever a script, an export, an init script, an HTML text field or a tag
// held as bytes may still reach stays.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ActionTags.h"
#include "AssetTags.h"
#include "BitmapTags.h"
#include "ControlTags.h"
#include "DisplayList.h"
#include "EditTextTag.h"
#include "FontTags.h"
#include "OutlineFixtures.h"
#include "SpriteTag.h"
#include "UnusedObjects.h"

namespace {

// Adds a placement of the id at the given depth with no matrix, which the pass counts as a use of
// that id.
void Place(CTagsItem& tags, uint16_t id, uint16_t depth = 1) {
    tags.Add(26);
    auto* place = static_cast<CPlaceObject2Tag*>(tags.GetAt(tags.GetSize() - 1));
    place->m_PlaceFlagHasCharacter = true;
    place->m_CharacterID = id;
    place->m_Depth = depth;
}

// Returns the new sprite so a test can put placements into the sprite's own control list.
CDefineSpriteTag& Sprite(TestMovie& movie, uint16_t id) {
    auto& sprite = movie.Add<CDefineSpriteTag>(39);
    sprite.m_SpriteID = id;
    return sprite;
}

void Font(TestMovie& movie, uint16_t id) { movie.Add<CDefineFontTag>(48).m_FontID = id; }

// The codes of the main list in order, with the ids of definitions.
std::string Codes(const CSWF& doc) {
    std::string text;
    for (int i = 0; i < doc.m_pTags->GetSize(); ++i) {
        const auto* tag = static_cast<const CTag*>(doc.m_pTags->GetAt(i));
        text += (i ? " " : "") + std::to_string(tag->m_Code);
    }
    return text;
}

TEST(RemoveNotUsedObjects, DeletesWhatNothingReaches) {
    struct Case {
        const char* name;
        std::function<void(TestMovie&)> build;
        int deleted;
        const char* left;
    };
    // Here deleted is the count the pass returns and left is the root's codes afterwards. The
    // sprite case counts one deletion: the sprite's inner placement still keeps shape 1, although
    // the sprite itself goes in the same run.
    const Case cases[] = {
        {"two unused shapes in a row", [](TestMovie& m) { m.Shape(1), m.Shape(2); }, 2, ""},
        {"a placed shape stays", [](TestMovie& m) { m.Shape(1), Place(*m.doc.m_pTags, 1); }, 0, "32 26"},
        {"a shape placed only in an unused sprite stays while the sprite goes",
         [](TestMovie& m) { m.Shape(1), Place(*Sprite(m, 2).m_pControlTags, 1); }, 1, "32"},
        {"other kinds of definition never go",
         [](TestMovie& m) {
             // A JPEG4 bitmap with an id but never used, plus four other kinds of tag: none of
             // them is deleted.
             m.Add<CDefineBitsJPEG4Tag>(90).m_CharacterID = 1;
             m.Add<CTag>(34), m.Add<CTag>(11), m.Add<CTag>(14), m.Add<CTag>(37);
         },
         0, "90 34 11 14 37"},
        {"an unused bitmap goes, one a shape fills with stays",
         [](TestMovie& m) {
             // Bitmaps 1 and 2 are both unplaced, and only 2 is named by the shape's fill, so only
             // 1 goes and the count is 1.
             m.Add<CDefineBitsJPEG2Tag>(21).m_CharacterID = 1;
             m.Add<CDefineBitsJPEG2Tag>(21).m_CharacterID = 2;
             CShapeTag& shape = m.Shape(3);
             auto* fill = static_cast<CFillStyleItem*>(shape.m_pShapeWithStyle->m_pFillStyles->GetAt(0));
             // The fill kind set here makes the fill object a CFillBitMapItem, which the cast on
             // the next line relies on.
             fill->SetFillStyle(0x41);
             static_cast<CFillBitMapItem*>(fill->m_pFillStyleObject)->m_BitmapID = 2;
             Place(*m.doc.m_pTags, 3);
         },
         1, "21 32 26"},
        {"an exported sprite stays",
         [](TestMovie& m) {
             Sprite(m, 4);
             auto& exports = m.Add<CExportAssetsTag>(56);
             exports.m_pAssets->Add(0);
             // The export names id 4, which keeps sprite 4 although nothing places it.
             static_cast<CAssetItem*>(exports.m_pAssets->GetAt(0))->m_ID = 4;
         },
         0, "39 56"},
        {"a sprite with a parsed init script stays",
         [](TestMovie& m) {
             Sprite(m, 4);
             // The init script is built and appended directly, with its sprite id set to 4.
             auto* init = new CDoInitActionsTag(&m.doc);
             init->m_Code = 59;
             init->m_SpriteID = 4;
             m.doc.m_pTags->Append(init);
         },
         0, "39 59"},
        {"a sprite with an init script held as bytes stays",
         [](TestMovie& m) {
             // Of the two sprites only one survives, alongside the raw init script.
             Sprite(m, 4), Sprite(m, 5), TestMovie::AddRaw(*m.doc.m_pTags, 59, {4, 0, 0});
         },
         1, "39 59"},
        {"a placement held as bytes keeps everything",
         [](TestMovie& m) {
             // With a placement present only as bytes, nothing is deleted and the otherwise unused
             // shape stays.
             m.Shape(1), TestMovie::AddRaw(*m.doc.m_pTags, 26, {0x02, 1, 0, 1, 0});
         },
         0, "32 26"},
        {"a later placement held as bytes keeps everything",
         [](TestMovie& m) {
             m.Shape(1), TestMovie::AddRaw(*m.doc.m_pTags, 94, {1, 0, 1, 0});
         },
         0, "32 94"},
        {"an unused font goes in a movie without scripts or HTML text", [](TestMovie& m) { Font(m, 1); }, 1, ""},
        {"a font named only from HTML text stays",
         [](TestMovie& m) { Font(m, 1), m.Add<CDefineEditTextTag>(37).m_HTML = true; }, 0, "48 37"},
        {"fonts stay in a movie with a frame script",
         [](TestMovie& m) {
             // A frame script, even this short one, is enough to keep an unused font.
             Font(m, 1), TestMovie::AddRaw(*m.doc.m_pTags, 12, {0x07, 0x00});
         },
         0, "48 12"},
    };
    // Each case is indexed after it is built and before the pass runs.
    for (const Case& c : cases) {
        TestMovie movie;
        c.build(movie);
        movie.Index();
        EXPECT_EQ(RemoveNotUsedObjects(&movie.doc), c.deleted) << c.name;
        EXPECT_EQ(Codes(movie.doc), c.left) << c.name;
    }
}

TEST(RemoveNotUsedObjects, LinkCountsPastSixteenBitsStillKeep) {
    TestMovie movie;
    movie.Shape(1);
    // 65536 uses are one more than a 16-bit count holds, where the count would wrap to 0. The
    // shape must still count as used, so all 1 + 65536 tags remain.
    for (int i = 0; i < 65536; ++i) Place(*movie.doc.m_pTags, 1);
    movie.Index();
    EXPECT_EQ(RemoveNotUsedObjects(&movie.doc), 0);
    EXPECT_EQ(movie.doc.m_pTags->GetSize(), 65537);
}

}  // namespace
