// The knife over shapes: layers at new style arrays, shortcuts for hidden
// stretches, stroked edges kept, shapes that may show a lower layer left
// alone, bounds that only grow.
#include <gtest/gtest.h>

#include <functional>

#include "BitmapTags.h"
#include "Buttons.h"
#include "DisplayList.h"
#include "KnifePass.h"
#include "OutlineFixtures.h"
#include "SpriteTag.h"

namespace {

// These are the shape records of a tag; every helper and check here reads and writes through this
// list.
CShapeItem& RecordsOf(CShapeTag& tag) { return *tag.m_pShapeWithStyle->m_pShapeRecords; }

// A square of 800 twips at (100, 100) under one of 1000 at (0, 0), filled
// on the side of fill style 0, the upper one in new style arrays; shape 1 is
// placed at depth 1.
CShapeTag& SquareUnderSquare(TestMovie& movie) {
    // movie.Shape(1) is tag 0 and the placement added below is tag 1, which is what Placement
    // depends on.
    CShapeTag& tag = movie.Shape(1);
    Records records(RecordsOf(tag));
    // The lower square spans 100 to 900 on both axes, wholly inside the upper one's 0 to 1000, so
    // every lower edge is hidden.
    records.Rect(100, 100, 800, 800).Fill0(1);
    // NewStyles starts the second layer. Its one fill style and one line style live in this change
    // record, which is what UpperFill reaches.
    records.Change().NewStyles(1, 1).MoveTo(0, 0).Fill0(1).Line(1000, 0).Line(0, 1000).Line(-1000, 0).Line(0, -1000);
    // Placing shape 1 at depth 1 gives the cases a placement to change with colour transforms,
    // clip depth, moves and blend modes.
    auto& place = movie.Add<CPlaceObject2Tag>(26);
    place.m_PlaceFlagHasCharacter = true;
    place.m_CharacterID = 1;
    place.m_Depth = 1;
    return tag;
}

// The lower square's four edges become one edge of length zero, because its outline ends where it
// began at (100, 100). The upper layer stays as drawn.
const char* const SquareUnderSquareCut = "S M100,100 f0:1 L0,0 S M0,0 f0:1 new L1000,0 L0,1000 L-1000,0 L0,-1000";

std::string Cut(const std::function<void(Records&)>& build) {
    // Each call builds its own movie, so a case's builder runs on fresh records every time.
    TestMovie movie;
    CShapeTag& tag = movie.Shape(1);
    Records records(RecordsOf(tag));
    build(records);
    movie.Index();
    OptimizeKnife(&movie.doc);
    return Describe(RecordsOf(tag));
}

TEST(OptimizeKnife, LayersStartAtNewStyleArrays) {
    struct Case {
        const char* name;
        std::function<void(Records&)> build;
        const char* cut;  // null: unchanged
    };
    // The upper layer has one fill style and no line styles, and covers 0 to 1000 on both axes
    // from a move to (0, 0).
    auto upper = [](Records& r) {
        r.Change().NewStyles(1, 0).MoveTo(0, 0).Fill0(1).Line(1000, 0).Line(0, 1000).Line(-1000, 0).Line(0, -1000);
    };
    // Each case gives a builder and the expected description after the knife. A null description
    // means the reference run below supplies the unchanged string.
    const Case cases[] = {
        {"a square under a square becomes one zero-length shortcut",
         [&](Records& r) {
             r.Rect(100, 100, 800, 800).Fill0(1);
             upper(r);
         },
         "S M100,100 f0:1 L0,0 S M0,0 f0:1 new L1000,0 L0,1000 L-1000,0 L0,-1000"},
        {"one layer: a move to (0, 0) inside it is just a move",
         [](Records& r) {
             r.Rect(100, 100, 800, 800).Fill0(1);
             r.Rect(0, 0, 1000, 1000);
         },
         nullptr},
        {"new style arrays on the first record only make one layer",
         [](Records& r) {
             r.Change().NewStyles(1, 0).MoveTo(100, 100).Fill0(1).Line(800, 0).Line(0, 800).Line(-800, 0);
             r.Rect(0, 0, 1000, 1000);
         },
         nullptr},
        {"a lower edge that crosses the upper outline stays whole",
         [&](Records& r) {
             // The lower run goes from (200, 500) to (600, 500) inside the square, then on to
             // (1400, 500), beyond its right side at 1000. Only the first two edges merge, into
             // L400,0.
             r.Change().MoveTo(200, 500).Fill0(1).Line(200, 0).Line(200, 0).Line(800, 0);
             upper(r);
         },
         "S M200,500 f0:1 L400,0 L800,0 S M0,0 f0:1 new L1000,0 L0,1000 L-1000,0 L0,-1000"},
        {"stroked lower edges stay; the unstroked stretches around them are cut",
         [&](Records& r) {
             // The first stretch runs from (100, 100) through (900, 100) to (900, 900) unstroked
             // and merges into L800,800. The stroked edges after it are kept one by one, and the
             // last unstroked pair merges into L0,-800.
             r.Change().MoveTo(100, 100).Fill0(1).Line(400, 0).Line(400, 0).Line(0, 800);
             r.Change().Stroke(1).Line(-400, 0).Line(-400, 0);
             r.Change().Stroke(0).Line(0, -400).Line(0, -400);
             upper(r);
         },
         "S M100,100 f0:1 L800,800 S ln:1 L-400,0 L-400,0 S ln:0 L0,-800 S M0,0 f0:1 new L1000,0 L0,1000 "
         "L-1000,0 L0,-1000"},
        {"edges before the first style change are a run from (0, 0)",
         [](Records& r) {
             // Starting at (0, 0), the two edges end at (200, 0), inside the upper square that
             // spans -500 to 500, so they merge into L200,0. The run at (2000, 0) lies outside
             // that square and stays.
             r.Line(100, 100).Line(100, -100).Change().MoveTo(2000, 0).Line(10, 0);
             r.Change()
                 .NewStyles(1, 0)
                 .MoveTo(-500, -500)
                 .Fill1(1)
                 .Line(1000, 0)
                 .Line(0, 1000)
                 .Line(-1000, 0)
                 .Line(0, -1000);
         },
         "L200,0 S M2000,0 L10,0 S M-500,-500 f1:1 new L1000,0 L0,1000 L-1000,0 L0,-1000"},
        {"a lower layer under two upper ones is cut against both",
         [&](Records& r) {
             // The first lower square lies under the upper layer at 0 to 1000, and the second,
             // from 1100 to 1900, lies under the one at 1000 to 2000. Both shrink to L0,0.
             r.Rect(100, 100, 800, 800).Fill0(1);
             r.Rect(1100, 100, 800, 800);
             upper(r);
             r.Change().NewStyles(1, 0).MoveTo(1000, 0).Fill0(1).Line(1000, 0).Line(0, 1000).Line(-1000, 0).Line(0,
                                                                                                                 -1000);
         },
         "S M100,100 f0:1 L0,0 S M1100,100 L0,0 S M0,0 f0:1 new L1000,0 L0,1000 L-1000,0 L0,-1000 "
         "S M1000,0 f0:1 new L1000,0 L0,1000 L-1000,0 L0,-1000"},
    };
    for (const Case& c : cases) {
        // A separate movie runs only the builder, so `before` is a description the knife never
        // touched.
        TestMovie reference;
        Records records(RecordsOf(reference.Shape(1)));
        c.build(records);
        // Tag 0 of the reference movie is the shape that movie.Shape(1) added.
        const std::string before = Describe(RecordsOf(*static_cast<CShapeTag*>(reference.doc.m_pTags->GetAt(0))));
        EXPECT_EQ(Cut(c.build), c.cut != nullptr ? c.cut : before) << c.name;
    }
}

CFillStyleItem& FirstFill(CShapeTag& tag) {
    return *static_cast<CFillStyleItem*>(tag.m_pShapeWithStyle->m_pFillStyles->GetAt(0));
}

// The fill of the upper layer's new arrays.
CFillStyleItem& UpperFill(CShapeTag& tag) {
    // Record 5 is taken to be the upper layer's style change, which sits behind a style change and
    // four edges of the lower square.
    auto* change = static_cast<CStyleChangeRecordItem*>(RecordsOf(tag).GetAt(5));
    return *static_cast<CFillStyleItem*>(change->m_pFillStyles->GetAt(0));
}

CColorItem& SolidColor(CFillStyleItem& fill) { return *static_cast<CColorItem*>(fill.m_pFillStyleObject); }

// A gradient fill of two stops, opaque but for the alpha of the second.
void Gradient(CFillStyleItem& fill, uint8_t type, uint8_t alpha) {
    fill.SetFillStyle(type);
    auto& gradient = *static_cast<CFillGradientItem*>(fill.m_pFillStyleObject)->m_pGradient;
    for (int i = 0; i < 2; ++i) {
        // The two stops are appended in order, so the alpha argument lands on the second stop.
        auto* stop = new CGradRecordItem(fill.m_pOwner, 3);
        stop->m_pColor->m_HasAlpha = true;
        stop->m_pColor->m_Alpha = i == 1 ? alpha : 255;
        gradient.Append(stop);
    }
}

// A bitmap fill of the picture of a tag of `code` with id 5.
template <class Tag>
Tag& BitmapFill(TestMovie& movie, CFillStyleItem& fill, uint16_t code) {
    auto& bitmap = movie.Add<Tag>(code);
    bitmap.m_CharacterID = 5;
    // The fill style is switched to a bitmap kind and pointed at id 5, the id given to the tag
    // above.
    fill.SetFillStyle(0x41);
    static_cast<CFillBitMapItem*>(fill.m_pFillStyleObject)->m_BitmapID = 5;
    return bitmap;
}

// Tag 1 is the PlaceObject2 that SquareUnderSquare added.
CPlaceObject2Tag& Placement(TestMovie& movie) { return *static_cast<CPlaceObject2Tag*>(movie.doc.m_pTags->GetAt(1)); }

CCXFormItem& ColorTransform(CPlaceObject2Tag& place) {
    // The flag is set before the transform is returned, so the fields each case writes are part of
    // the placement.
    place.SetHasColorTransform(true);
    return *place.m_pColorTransform;
}

TEST(OptimizeKnife, ShapeThatMayShowALowerLayerIsLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(TestMovie&, CShapeTag&)> change;
        bool cut;
    };
    // true means the test expects SquareUnderSquareCut. false means the records must stay exactly
    // as they were, because a fill or placement lets the lower layer show or its effect is
    // unknown.
    const Case cases[] = {
        {"opaque solid fills", [](TestMovie&, CShapeTag&) {}, true},
        {"solid alpha 254 in the shape's own arrays",
         [](TestMovie&, CShapeTag& tag) { SolidColor(FirstFill(tag)).m_Alpha = 254; }, false},
        {"solid alpha 254 in the upper layer's arrays",
         [](TestMovie&, CShapeTag& tag) { SolidColor(UpperFill(tag)).m_Alpha = 254; }, false},
        {"a colour without alpha",
         [](TestMovie&, CShapeTag& tag) {
             // With m_HasAlpha false, the alpha of 0 counts for nothing and the shape is cut as if
             // opaque.
             SolidColor(UpperFill(tag)).m_HasAlpha = false;
             SolidColor(UpperFill(tag)).m_Alpha = 0;
         },
         true},
        {"an opaque linear gradient", [](TestMovie&, CShapeTag& tag) { Gradient(UpperFill(tag), 0x10, 255); }, true},
        {"a radial gradient stop of alpha 10", [](TestMovie&, CShapeTag& tag) { Gradient(UpperFill(tag), 0x12, 10); },
         false},
        {"a focal gradient stop of alpha 200", [](TestMovie&, CShapeTag& tag) { Gradient(UpperFill(tag), 0x13, 200); },
         false},
        {"a gradient without stops", [](TestMovie&, CShapeTag& tag) { UpperFill(tag).SetFillStyle(0x10); }, false},
        {"a DefineBitsLossless picture",
         [](TestMovie& m, CShapeTag& tag) { BitmapFill<CDefineBitsLossLessTag>(m, UpperFill(tag), 20); }, true},
        {"a DefineBitsLossless2 picture",
         [](TestMovie& m, CShapeTag& tag) { BitmapFill<CDefineBitsLossLess2Tag>(m, UpperFill(tag), 36); }, false},
        {"a DefineBitsJPEG2 JPEG picture",
         [](TestMovie& m, CShapeTag& tag) { BitmapFill<CDefineBitsJPEG2Tag>(m, UpperFill(tag), 21); }, true},
        {"a DefineBitsJPEG2 PNG picture",
         [](TestMovie& m, CShapeTag& tag) {
             // The same tag code can hold a JPEG picture or, as here, a PNG picture. The test
             // expects only the JPEG one to allow the cut.
             BitmapFill<CDefineBitsJPEG2Tag>(m, UpperFill(tag), 21).m_DataType = ImageDataType::PNG;
         },
         false},
        {"a DefineBitsJPEG3 picture",
         [](TestMovie& m, CShapeTag& tag) { BitmapFill<CDefineBitsJPEG3Tag>(m, UpperFill(tag), 35); }, false},
        {"a bitmap id nothing defines",
         [](TestMovie&, CShapeTag& tag) {
             // Id 9 names no bitmap tag in the movie, and the test expects that to block the cut.
             UpperFill(tag).SetFillStyle(0x40);
             static_cast<CFillBitMapItem*>(UpperFill(tag).m_pFillStyleObject)->m_BitmapID = 9;
         },
         false},
        {"a fill index beyond the arrays",
         [](TestMovie&, CShapeTag& tag) {
             // The upper layer's arrays hold one fill, so fill index 2 points past them.
             static_cast<CStyleChangeRecordItem*>(RecordsOf(tag).GetAt(5))->m_FillStyle0 = 2;
         },
         false},
        {"placed with an identity colour transform with alpha",
         [](TestMovie& m, CShapeTag&) { ColorTransform(Placement(m)).m_RedAddTerm = 40; }, true},
        {"placed with an alpha multiplier below 1",
         [](TestMovie& m, CShapeTag&) { ColorTransform(Placement(m)).m_AlphaMultTerm = 255; }, false},
        {"placed with a negative alpha offset",
         [](TestMovie& m, CShapeTag&) { ColorTransform(Placement(m)).m_AlphaAddTerm = -1; }, false},
        {"placed as a mask",
         [](TestMovie& m, CShapeTag&) {
             // A clip depth makes the placement a mask, and the test expects the shape then to be
             // left alone.
             Placement(m).m_PlaceFlagHasClipDepth = true;
             Placement(m).m_ClipDepth = 3;
         },
         false},
        {"placed with blend mode normal (1)",
         [](TestMovie& m, CShapeTag&) {
             // This is a later PlaceObject3 of the same character. Blend mode 1 still allows the
             // cut; the next case's mode 3 does not.
             auto& place = m.Add<CPlaceObject3Tag>(70);
             place.m_PlaceFlagHasCharacter = true;
             place.m_CharacterID = 1;
             place.m_PlaceFlagHasBlendMode = true;
             place.m_BlendMode = 1;
         },
         true},
        {"placed with blend mode multiply",
         [](TestMovie& m, CShapeTag&) {
             auto& place = m.Add<CPlaceObject3Tag>(70);
             place.m_PlaceFlagHasCharacter = true;
             place.m_CharacterID = 1;
             place.m_PlaceFlagHasBlendMode = true;
             place.m_BlendMode = 3;
         },
         false},
        {"moved at its depth with half alpha",
         [](TestMovie& m, CShapeTag&) {
             // This tag names no character and moves depth 1, so the half alpha reaches the shape
             // through its depth rather than through its id.
             auto& move = m.Add<CPlaceObject2Tag>(26);
             move.m_PlaceFlagMove = true;
             move.m_Depth = 1;
             ColorTransform(move).m_AlphaMultTerm = 128;
         },
         false},
        {"in a sprite that is placed with half alpha",
         [](TestMovie& m, CShapeTag&) {
             auto& sprite = m.Add<CDefineSpriteTag>(39);
             sprite.m_SpriteID = 7;
             // The sprite places shape 1 inside its own timeline. The half alpha is set only on
             // the sprite's own placement, and the test still expects no cut.
             sprite.m_pControlTags->Add(26);
             auto& inner = *static_cast<CPlaceObject2Tag*>(sprite.m_pControlTags->GetAt(0));
             inner.m_PlaceFlagHasCharacter = true;
             inner.m_CharacterID = 1;
             auto& place = m.Add<CPlaceObject2Tag>(26);
             place.m_PlaceFlagHasCharacter = true;
             place.m_CharacterID = 7;
             place.m_Depth = 2;
             ColorTransform(place).m_AlphaMultTerm = 128;
         },
         false},
        {"in a button state with half alpha",
         [](TestMovie& m, CShapeTag&) {
             auto& button = m.Add<CDefineButton2Tag>(34);
             button.m_CharacterID = 8;
             // A button record in the up state shows shape 1 with its own colour transform of half
             // alpha.
             auto* record = new CButtonRecord(&m.doc, Button2Style);
             record->m_ButtonStateUp = true;
             record->m_CharacterID = 1;
             record->m_pColorTransform->m_HasAlpha = true;
             record->m_pColorTransform->m_AlphaMultTerm = 128;
             button.m_pCharacters->Append(record);
         },
         false},
        {"a DefineShape4 filled by the non-zero rule",
         [](TestMovie& m, CShapeTag& tag) {
             // A DefineShape4 takes id 1 and shares the original's shape-with-style object. The
             // original moves to id 2, so only the new tag is shape 1.
             auto& shape4 = m.Add<CDefineShape4Tag>(83);
             shape4.m_ShapeID = 1;
             shape4.SetShapeWithStyle(tag.m_pShapeWithStyle);
             // The case name ties an m_Reserved of 1 to the non-zero fill rule.
             shape4.m_Reserved = 1;
             tag.m_ShapeID = 2;
         },
         false},
    };
    for (const Case& c : cases) {
        TestMovie movie;
        CShapeTag& tag = SquareUnderSquare(movie);
        c.change(movie, tag);
        // The last shape with id 1 is the one to look at.
        CShapeTag* shape = &tag;
        // The scan keeps the last DefineShape4 and falls back to the original tag when the case
        // added none.
        for (int i = 0; i < movie.doc.m_pTags->GetSize(); ++i)
            if (movie.doc.m_pTags->GetAt(i)->GetClassID() == ClassId::CDefineShape4Tag)
                shape = static_cast<CShapeTag*>(movie.doc.m_pTags->GetAt(i));
        // This is captured before Index and the pass, so a false case compares against the
        // untouched records.
        const std::string before = Describe(RecordsOf(*shape));
        movie.Index();
        OptimizeKnife(&movie.doc);
        EXPECT_EQ(Describe(RecordsOf(*shape)), c.cut ? SquareUnderSquareCut : before) << c.name;
    }
}

TEST(OptimizeKnife, BoundsGrowToHoldAShortcutAndNeverShrink) {
    TestMovie movie;
    CShapeTag& tag = SquareUnderSquare(movie);
    // Bounds that miss the lower layer's start (and reach beyond on the
    // left).
    tag.m_pShapeBounds->m_XMin = -20;
    tag.m_pShapeBounds->m_YMin = 0;
    tag.m_pShapeBounds->m_XMax = 50;
    tag.m_pShapeBounds->m_YMax = 50;
    movie.Index();
    OptimizeKnife(&movie.doc);
    ASSERT_EQ(Describe(RecordsOf(tag)), SquareUnderSquareCut);
    EXPECT_EQ(tag.m_pShapeBounds->m_XMin, -20);
    EXPECT_EQ(tag.m_pShapeBounds->m_YMin, 0);
    // XMax and YMax grow from 50 only as far as the shortcut's start at (100, 100), not to the
    // upper square's 1000. XMin stays at -20 and YMin at 0, although the shape has no point at x
    // -20.
    EXPECT_EQ(tag.m_pShapeBounds->m_XMax, 100);
    EXPECT_EQ(tag.m_pShapeBounds->m_YMax, 100);
}

TEST(OptimizeKnife, RunTheKnifeCannotWriteStaysAsItWas) {
    // A hidden stretch of two straight edges of two billion twips: its
    // shortcut has no delta in 32 bits. The stretch after it is still cut.
    constexpr int32_t Far = 2000000000;
    constexpr int32_t Left = -1000000000;
    TestMovie movie;
    CShapeTag& tag = movie.Shape(1);
    Records records(RecordsOf(tag));
    records.Change().MoveTo(Left, 0).Fill0(1).Line(Far, 0).Line(Far, 0);
    // A second lower stretch, from (0, 500) to (200, 500), is short enough to merge into L200,0.
    records.Change().MoveTo(0, 500).Line(100, 0).Line(100, 0);
    // The upper layer's outline spans both lower stretches, reaching from x -1000001000 rightwards
    // and from y -1000 to 1000.
    records.Change().NewStyles(1, 0).MoveTo(Left - 1000, -1000).Fill0(1);
    records.Line(Far, 0).Line(Far, 0).Line(10000, 0).Line(0, 2000).Line(-Far, 0).Line(-Far, 0).Line(-10000, 0).Line(
        0, -2000);
    movie.Index();
    OptimizeKnife(&movie.doc);
    // Only the first 80 characters are compared: the far run kept edge by edge, the merged L200,0,
    // and the start of the upper layer's move.
    EXPECT_EQ(Describe(RecordsOf(tag)).substr(0, 80),
              "S M-1000000000,0 f0:1 L2000000000,0 L2000000000,0 S M0,500 L200,0 S M-1000001000");
}

}  // namespace
