/*
 * Checks the shape layer against hand-built bit layouts: fill styles, line styles, shape records,
 * style-change index widths and the four DefineShape levels. Most tests read BitBuilder bytes into
 * an item built for one style level (1 to 4), compare its fields, then write it back and expect
 * the same bytes. The fixture routes every message of its document into a RecordingSink, so tests
 * can count reports such as invalid reserved bits, or expect none. Outline and StyledShape add
 * records one at a time to a bare CShapeItem or a level-2 CShapeWithStyleItem.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Document.h"
#include "FillStyles.h"
#include "LineStyles.h"
#include "MovieBytes.h"
#include "RecordingSink.h"
#include "ShapeItem.h"
#include "ShapeTags.h"
#include "TagBodies.h"

namespace {

// The records report to this document's sink.
struct ShapesFixture : ::testing::Test {
    // sink is declared before document, so it is built first and outlives it; items owned by
    // document report through m_pMessages.
    ShapesFixture() : document(nullptr, NoItemStyle, false) { document.m_pMessages = &sink; }

    // Reads `bytes` into `item`; true when it read and used every byte.
    bool ReadAll(CSWFItem& item, const Bytes& bytes) {
        CSWFStream s;
        Fill(s, bytes);
        // A rest of 0 means every byte was consumed; a read past the end leaves it negative, as
        // TruncatedOutlineShowsAsShortage shows.
        return item.ReadSWF(&s) && s.GetDataRest() == 0;
    }
    Bytes Write(CSWFItem& item) {
        CSWFStream s;
        // EXPECT rather than ASSERT, so whatever was written is still returned for comparison.
        EXPECT_TRUE(item.WriteSWF(&s));
        return Contents(s);
    }
    // A write that has no encoding fails with "can't write" at error level.
    void ExpectRefused(CSWFItem& item) {
        CSWFStream s;
        EXPECT_FALSE(item.WriteSWF(&s));
        // A null result means no refusal was recorded.
        const RecordedMessage* refusal = sink.Find(MessageCode::CantWrite);
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->level, MessageLevel::Error);
    }

    RecordingSink sink;
    CSWF document;
};

using FillStyles = ShapesFixture;
using LineStyles = ShapesFixture;
using ShapeRecords = ShapesFixture;
using ShapeTags = ShapesFixture;

const Bytes kIdentity = {0x00};  // MATRIX without scale, rotation or translation

TEST_F(FillStyles, EveryKindReadsAndWritesItsLayout) {
    // style is the level the item is built with; type and fillClass are what the read must
    // produce.
    struct Case {
        const char* name;
        uint8_t style;
        Bytes bytes;
        uint8_t type;
        int fillClass;
    };
    // Solid fills are type 0x00 plus RGB, with alpha from level 3. Gradients follow with a matrix,
    // a byte of two-bit spread and interpolation modes plus a four-bit stop count, and
    // ratio-plus-colour stops. The focal case translates by -10, 7 in 5 bits and ends with 0x80
    // 0xFF, signed 8.8 0xFF80 = -128/256 = -0.5. The last case scales by 0x10000 and 0x8000 in
    // 16.16, 18 bits each.
    const Case cases[] = {
        {"solid RGB", 1, {0x00, 0x11, 0x22, 0x33}, 0x00, ClassId::CColorItem},
        {"solid RGBA", 3, {0x00, 0x11, 0x22, 0x33, 0x44}, 0x00, ClassId::CColorItem},
        {"linear, two RGB stops", 2,
         BitBuilder().U(0x10, 8).Raw(kIdentity).U(0, 4).U(2, 4).Raw({0, 1, 2, 3, 255, 4, 5, 6}).Done(), 0x10,
         ClassId::CLinearGradientItem},
        {"radial, one RGBA stop", 3, BitBuilder().U(0x12, 8).Raw(kIdentity).U(0, 4).U(1, 4).Raw({9, 1, 2, 3, 4}).Done(),
         0x12, ClassId::CRadialGradientItem},
        {"focal, modes, focal point -0.5", 4,
         BitBuilder()
             .U(0x13, 8)
             .U(0, 1)
             .U(0, 1)
             .U(5, 5)
             .S(-10, 5)
             .S(7, 5)
             .Align()
             .U(1, 2)
             .U(1, 2)
             .U(2, 4)
             .Raw({0, 1, 2, 3, 4, 255, 5, 6, 7, 8, 0x80, 0xFF})
             .Done(),
         0x13, ClassId::CFocalRadialGradientItem},
        {"clipped bitmap", 3, BitBuilder().U(0x41, 8).U16(7).Raw(kIdentity).Done(), 0x41, ClassId::CClippedBitMapItem},
        {"repeating bitmap without smoothing, scaled", 1,
         BitBuilder().U(0x42, 8).U16(0x1234).U(1, 1).U(18, 5).S(0x10000, 18).S(0x8000, 18).U(0, 1).U(0, 5).Done(), 0x42,
         ClassId::CNoSmoothTiledBitMapItem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFillStyleItem fill(&document, c.style);
        ASSERT_TRUE(ReadAll(fill, c.bytes));
        EXPECT_EQ(fill.m_FillStyleType, c.type);
        EXPECT_EQ(fill.m_pFillStyleObject->GetClassID(), c.fillClass);
        // Writing back must reproduce the input exactly, so any field the read drops shows up
        // here.
        EXPECT_EQ(Write(fill), c.bytes);
    }
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(FillStyles, FocalGradientKeepsItsModesAndFocalPoint) {
    CFillStyleItem fill(&document, 4);
    // Spread 2 and interpolation 1 in two bits each, no stops, then focal point 0x80 0xFF, which
    // is -0.5 in signed 8.8.
    ASSERT_TRUE(ReadAll(fill, BitBuilder().U(0x13, 8).Raw(kIdentity).U(2, 2).U(1, 2).U(0, 4).Raw({0x80, 0xFF}).Done()));
    // The fill object wraps the gradient; the cast relies on type 0x13 producing a
    // CFillGradientItem.
    const auto* gradient = static_cast<CFillGradientItem*>(fill.m_pFillStyleObject)->m_pGradient;
    ASSERT_EQ(gradient->GetClassID(), ClassId::CFocalGradientItem);
    EXPECT_EQ(gradient->m_SpreadMode, 2u);
    EXPECT_EQ(gradient->m_InterpolationMode, 1u);
    EXPECT_EQ(static_cast<const CFocalGradientItem*>(gradient)->m_FocalPoint, -0.5f);
}

TEST_F(FillStyles, UndefinedTypesAreReadAsTheTypeTheirBitsSelect) {
    struct Case {
        uint8_t read;
        uint8_t written;
        Bytes body;  // what the normalised type reads
    };
    // Bodies laid out as the normalised types: gradients with no stops (the focal one with focal
    // point 0) and a bitmap with id 1. Level 2 has no alpha, so the solid body is three bytes.
    const Bytes gradient = BitBuilder().Raw(kIdentity).U(0, 4).U(0, 4).Done();
    const Bytes focal = BitBuilder().Raw(kIdentity).U(0, 4).U(0, 4).U16(0).Done();
    const Bytes bitmap = BitBuilder().U16(1).Raw(kIdentity).Done();
    // 0x5F carries both the 0x10 and 0x40 bits and is read as focal gradient 0x13. 0x47, without
    // 0x10, is read as bitmap 0x43, and 0x20 as solid 0x00.
    const Case cases[] = {
        {0x11, 0x10, gradient}, {0x5F, 0x13, focal},     {0x47, 0x43, bitmap},
        {0x50, 0x10, gradient}, {0x20, 0x00, {1, 2, 3}}, {0x44, 0x40, bitmap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.read));
        Bytes input = {c.read};
        input.insert(input.end(), c.body.begin(), c.body.end());
        CFillStyleItem fill(&document, 2);
        ASSERT_TRUE(ReadAll(fill, input));
        EXPECT_EQ(fill.m_FillStyleType, c.written);
        // Only the type byte is written normalised; the body follows unchanged.
        input[0] = c.written;
        EXPECT_EQ(Write(fill), input);
    }
}

// The published format has the modes in every level; below level 4 they are
// reported, but written back as read so that the picture does not change.
TEST_F(FillStyles, ModesBelowLevelFourAreReportedAndKept) {
    CGradientItem gradient(&document, 3);
    // 0x52 packs spread 1, interpolation 1 and two stops; at level 3 each stop is a ratio and
    // RGBA, five bytes.
    const Bytes bytes = {0x52, 0, 1, 2, 3, 4, 255, 5, 6, 7, 8};
    ASSERT_TRUE(ReadAll(gradient, bytes));
    // Both modes are nonzero, so each gets its own report.
    EXPECT_EQ(sink.Count(MessageCode::InvalidReserved), 2);
    EXPECT_EQ(sink.messages[0].value, 1);
    EXPECT_EQ(sink.messages[0].level, MessageLevel::Warning);
    EXPECT_EQ(Write(gradient), bytes);
}

TEST_F(FillStyles, ValuesWithoutEncodingAreRefused) {
    // A level-4 gradient with `records` stops and the given spread mode.
    const auto gradientWith = [this](int records, uint32_t spread) {
        auto gradient = std::make_unique<CGradientItem>(&document, 4);
        for (int i = 0; i < records; ++i) gradient->Add(0);
        gradient->m_SpreadMode = spread;
        return gradient;
    };
    {
        SCOPED_TRACE("sixteen stops");
        // The stop count has four bits, so 16 has no encoding.
        ExpectRefused(*gradientWith(16, 0));
    }
    {
        SCOPED_TRACE("spread mode beyond two bits");
        ExpectRefused(*gradientWith(2, 4));
    }
    {
        SCOPED_TRACE("focal point beyond 8.8");
        CFocalGradientItem focal(&document, 4);
        // Signed 8.8 reaches just under 128.
        focal.m_FocalPoint = 200.0f;
        ExpectRefused(focal);
    }
    {
        SCOPED_TRACE("type that does not match the fill");
        CFillStyleItem fill(&document, 3);
        // Only the type byte is changed; the fill object stays as constructed.
        fill.m_FillStyleType = 0x10;
        ExpectRefused(fill);
    }
    CGradientItem fifteen(&document, 4);
    for (int i = 0; i < 15; ++i) fifteen.Add(0);
    // Modes 0 in the high nibble and count 15 in the low nibble.
    EXPECT_EQ(Write(fifteen).front(), 0x0F);
}

TEST_F(FillStyles, TypeChangesAndCopies) {
    CFillStyleItem fill(&document, 3);
    // Setting a type creates the matching fill object, here a radial gradient.
    fill.SetFillStyle(0x12);
    auto* radial = static_cast<CFillGradientItem*>(fill.m_pFillStyleObject);
    radial->m_pGradient->Add(0);
    // Same type again: the object and its added stop stay.
    fill.SetFillStyle(0x12);
    EXPECT_EQ(fill.m_pFillStyleObject, radial) << "the same type keeps the fill";

    CSWFObject* slot = nullptr;
    // MakeCopy hands back a new object through slot; the caller owns it, hence unique_ptr.
    fill.MakeCopy(&document, 3, slot);
    std::unique_ptr<CFillStyleItem> copy(static_cast<CFillStyleItem*>(slot));
    ASSERT_EQ(copy->m_FillStyleType, 0x12);
    auto* copied = static_cast<CFillGradientItem*>(copy->m_pFillStyleObject);
    ASSERT_NE(copied, radial);
    // Growing the copy's gradient leaves the original at one stop, so the gradient is copied as
    // well.
    copied->m_pGradient->Add(0);
    EXPECT_EQ(radial->m_pGradient->GetSize(), 1);
    EXPECT_EQ(copied->m_pGradient->GetSize(), 2);

    CTiledBitMapItem bitmap(&document, 3);
    bitmap.m_BitmapID = 9;
    // The type follows the class of the object passed: a tiled bitmap gives 0x40, and its bitmap
    // id reaches the fill.
    fill.SetFillStyleObject(&bitmap);
    EXPECT_EQ(fill.m_FillStyleType, 0x40);
    EXPECT_EQ(static_cast<CFillBitMapItem*>(fill.m_pFillStyleObject)->m_BitmapID, 9);
}

TEST_F(LineStyles, PlainLineStyleTakesAlphaFromLevelThree) {
    CLineStyleItem rgb(&document, 2);
    // Little-endian width then RGB at level 2; level 3 adds an alpha byte. 0x2C 0x01 is 300.
    ASSERT_TRUE(ReadAll(rgb, {20, 0, 1, 2, 3}));
    EXPECT_EQ(rgb.m_Width, 20);
    CLineStyleItem rgba(&document, 3);
    ASSERT_TRUE(ReadAll(rgba, {0x2C, 0x01, 1, 2, 3, 4}));
    EXPECT_EQ(rgba.m_Width, 300);
    EXPECT_EQ(rgba.m_pColor->m_Alpha, 4);
    EXPECT_EQ(Write(rgba), Bytes({0x2C, 0x01, 1, 2, 3, 4}));
}

TEST_F(LineStyles, ExtendedLineStyleLayouts) {
    // Width, start cap, join, HasFill, NoHScale, NoVScale, PixelHinting,
    // reserved, NoClose, end cap.
    const auto head = [](uint32_t join, uint32_t hasFill, uint32_t reserved) {
        // Fixed for every case: width 40, start cap 1, NoHScale 1, NoVScale 0, PixelHinting 1,
        // NoClose 1 and end cap 2.
        return BitBuilder()
            .U16(40)
            .U(1, 2)
            .U(join, 2)
            .U(hasFill, 1)
            .U(1, 1)
            .U(0, 1)
            .U(1, 1)
            .U(reserved, 5)
            .U(1, 1)
            .U(2, 2);
    };
    struct Case {
        const char* name;
        Bytes bytes;
        bool hasFill;
        float miter;
    };
    // Join 2 (miter) is followed by a 16-bit 8.8 limit: 0x0380 is 3 + 128/256 = 3.5. With HasFill,
    // a FILLSTYLE (here a linear gradient with one RGBA stop) replaces the four colour bytes.
    const Case cases[] = {
        {"miter join carries its limit", head(2, 0, 0).U16(0x0380).Raw({1, 2, 3, 4}).Done(), false, 3.5f},
        {"round join has none", head(0, 0, 0).Raw({1, 2, 3, 4}).Done(), false, 0.0f},
        {"fill style instead of colour",
         head(1, 1, 0).U(0x10, 8).Raw(kIdentity).U(0, 4).U(1, 4).Raw({0, 9, 8, 7, 6}).Done(), true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLineStyle2Item line(&document, 4);
        ASSERT_TRUE(ReadAll(line, c.bytes));
        EXPECT_EQ(line.m_HasFillFlag, c.hasFill);
        EXPECT_EQ(line.m_pFillType != nullptr, c.hasFill);
        // After a read, exactly one of colour and fill style is present.
        EXPECT_EQ(line.m_pColor != nullptr, !c.hasFill);
        EXPECT_EQ(line.m_MiterLimitFactor, c.miter);
        EXPECT_EQ(Write(line), c.bytes);
    }
    CLineStyle2Item round(&document, 4);
    // Join 1 with a limit set: the limit is dropped, leaving width, flags and RGBA.
    round.m_JoinStyle = 1;
    round.m_MiterLimitFactor = 3.0f;
    EXPECT_EQ(Write(round).size(), 2u + 2u + 4u) << "a miter limit without miter join is not written";
    // Reserved bits of 0 raise no report.
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(LineStyles, ReservedBitsAreReportedOnceAndKept) {
    // Width 1, a first flag byte of 0, reserved 0b00101, then NoClose and end cap 0, and an RGBA
    // colour.
    const Bytes bytes = BitBuilder().U16(1).U(0, 8).U(0b00101, 5).U(0, 3).Raw({1, 2, 3, 4}).Done();
    CLineStyle2Item line(&document, 4);
    ASSERT_TRUE(ReadAll(line, bytes));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].code, MessageCode::InvalidReserved);
    EXPECT_EQ(sink.messages[0].value, 0b00101);
    // The reserved value goes back out as read.
    EXPECT_EQ(Write(line), bytes);
}

TEST_F(LineStyles, ColourAndFillStyleExcludeEachOther) {
    CLineStyle2Item line(&document, 4);
    CFillStyleItem fill(&document, 4);
    fill.SetFillStyle(0x40);
    // Setting a fill style turns HasFill on and drops the colour.
    line.SetFillType(&fill);
    EXPECT_TRUE(line.m_HasFillFlag);
    EXPECT_EQ(line.m_pColor, nullptr);
    EXPECT_EQ(line.m_pFillType->m_FillStyleType, 0x40);

    CColorItem red(&document, 4);
    red.m_Green = red.m_Blue = 0;
    // Setting a colour does the reverse.
    line.SetColor(&red);
    EXPECT_FALSE(line.m_HasFillFlag);
    EXPECT_EQ(line.m_pFillType, nullptr);
    EXPECT_EQ(line.m_pColor->m_Green, 0);

    // Toggling the flag alone supplies the missing member: a fill style when set, an RGBA colour
    // when cleared.
    line.SetHasFillFlag(true);
    EXPECT_EQ(line.m_pColor, nullptr);
    ASSERT_NE(line.m_pFillType, nullptr);
    line.SetHasFillFlag(false);
    EXPECT_EQ(line.m_pFillType, nullptr);
    ASSERT_NE(line.m_pColor, nullptr);
    EXPECT_TRUE(line.m_pColor->m_HasAlpha);

    // End cap has two bits, so 4 cannot be written.
    line.m_EndCapStyle = 4;
    ExpectRefused(line);
}

TEST_F(LineStyles, ListElementClassIsFixedWhenBuilt) {
    struct Case {
        uint8_t built;
        uint8_t restyled;
        int element;
    };
    // The element class follows the level the list was built with; restyling level 3 to 4 later
    // still yields CLineStyleItem.
    const Case cases[] = {
        {3, 3, ClassId::CLineStyleItem}, {4, 4, ClassId::CLineStyle2Item}, {3, 4, ClassId::CLineStyleItem}};
    for (const Case& c : cases) {
        CLineStyleArrayItem list(&document, c.built);
        list.SetItemStyle(c.restyled);
        list.Add(0);
        EXPECT_EQ(list.GetAt(0)->GetClassID(), c.element);
    }
    CLineStyleArrayItem rgba(&document, 3);
    // Count 1, then width 5 and RGBA at level 3.
    ASSERT_TRUE(ReadAll(rgba, {1, 5, 0, 1, 2, 3, 4}));
    EXPECT_EQ(static_cast<CLineStyleItem*>(rgba.GetAt(0))->m_pColor->m_Alpha, 4);
}

TEST_F(LineStyles, CountsEscapeFromLevelTwo) {
    struct Case {
        uint8_t style;
        int count;
        Bytes head;
    };
    // Level 1 keeps the count in one byte. From level 2, 0xFF escapes to a 16-bit little-endian
    // count, even for 255 itself. So 300 becomes 0xFF 0x2C 0x01.
    const Case cases[] = {{1, 255, {0xFF}}, {2, 255, {0xFF, 0xFF, 0x00}}, {2, 300, {0xFF, 0x2C, 0x01}}};
    for (const Case& c : cases) {
        CLineStyleArrayItem list(&document, c.style);
        for (int i = 0; i < c.count; ++i) list.Add(0);
        const Bytes written = Write(list);
        EXPECT_EQ(Bytes(written.begin(), written.begin() + static_cast<long>(c.head.size())), c.head);
    }
    // At level 1 a count of 256 does not fit the single byte.
    CFillStyleArrayItem tooMany(&document, 1);
    for (int i = 0; i < 256; ++i) tooMany.Add(0);
    ExpectRefused(tooMany);
}

// An outline of `records` written alone (no style arrays): the index widths
// byte, the records and the end record.
struct Outline {
    // Add takes the record kind (0 style change, 1 straight edge, 2 curve) and returns the new
    // record's index.
    explicit Outline(CSWFObject* owner, uint8_t style = 3) : shape(owner, style) {}
    CStyleChangeRecordItem& Change() { return *static_cast<CStyleChangeRecordItem*>(shape.GetAt(shape.Add(0))); }
    CStraightedEdgeRecordItem& Line(int32_t dx, int32_t dy) {
        auto& edge = *static_cast<CStraightedEdgeRecordItem*>(shape.GetAt(shape.Add(1)));
        edge.m_DeltaX = dx;
        edge.m_DeltaY = dy;
        return edge;
    }
    CCurvedEdgeRecordItem& Curve(int32_t cx, int32_t cy, int32_t ax, int32_t ay) {
        auto& edge = *static_cast<CCurvedEdgeRecordItem*>(shape.GetAt(shape.Add(2)));
        edge.m_ControlDeltaX = cx;
        edge.m_ControlDeltaY = cy;
        edge.m_AnchorDeltaX = ax;
        edge.m_AnchorDeltaY = ay;
        return edge;
    }
    CShapeItem shape;
};

TEST_F(ShapeRecords, EdgeForms) {
    struct Case {
        const char* name;
        std::vector<int32_t> deltas;  // two for a line, four for a curve
        Bytes bytes;
    };
    // Widths byte 0x00, then TypeFlag 1, StraightFlag, NumBits, the edge, and
    // the end record (TypeFlag 0 and five zero bits).
    const auto line = [] { return BitBuilder().U(0, 8).U(0b11, 2); };
    const auto curve = [] { return BitBuilder().U(0, 8).U(0b10, 2); };
    // NumBits is stored minus 2 in four bits, and the width comes from the magnitude. So -4 takes
    // 4 bits, as 4 would, though 3 signed bits hold -4. A zero-length line is written as a
    // vertical edge of 2 bits. The largest field, 15, gives 17 bits for -65536 and 65535.
    const Case cases[] = {
        {"zero length: vertical in 2 bits", {0, 0}, line().U(0, 4).U(0, 1).U(1, 1).U(0, 2).U(0, 6).Done()},
        {"general line in 2 bits", {-1, 1}, line().U(0, 4).U(1, 1).S(-1, 2).S(1, 2).U(0, 6).Done()},
        {"horizontal in 10 bits", {300, 0}, line().U(8, 4).U(0, 1).U(0, 1).S(300, 10).U(0, 6).Done()},
        {"vertical in 4 bits", {0, -5}, line().U(2, 4).U(0, 1).U(1, 1).S(-5, 4).U(0, 6).Done()},
        {"negative width by magnitude", {-4, 3}, line().U(2, 4).U(1, 1).S(-4, 4).S(3, 4).U(0, 6).Done()},
        {"curve in 2 bits", {1, 0, 0, 0}, curve().U(0, 4).S(1, 2).S(0, 2).S(0, 2).S(0, 2).U(0, 6).Done()},
        {"curve in 17 bits",
         {-65536, 0, 65535, 1},
         curve().U(15, 4).S(-65536, 17).S(0, 17).S(65535, 17).S(1, 17).U(0, 6).Done()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outline outline(&document);
        const auto& d = c.deltas;
        if (d.size() == 2)
            outline.Line(d[0], d[1]);
        else
            outline.Curve(d[0], d[1], d[2], d[3]);
        ASSERT_EQ(Write(outline.shape), c.bytes);

        CShapeItem read(&document, 3);
        ASSERT_TRUE(ReadAll(read, c.bytes));
        // The end record is not counted by GetSize; GetLastItem returns it, and it must be empty.
        ASSERT_EQ(read.GetSize(), 1);
        if (d.size() == 2) {
            auto* edge = static_cast<CStraightedEdgeRecordItem*>(read.GetAt(0));
            ASSERT_EQ(edge->GetClassID(), ClassId::CStraightedEdgeRecordItem);
            EXPECT_EQ(edge->m_DeltaX, d[0]);
            EXPECT_EQ(edge->m_DeltaY, d[1]);
        } else {
            auto* edge = static_cast<CCurvedEdgeRecordItem*>(read.GetAt(0));
            ASSERT_EQ(edge->GetClassID(), ClassId::CCurvedEdgeRecordItem);
            EXPECT_EQ(edge->m_ControlDeltaX, d[0]);
            EXPECT_EQ(edge->m_AnchorDeltaY, d[3]);
        }
        EXPECT_TRUE(read.GetLastItem()->IsEmpty());
    }
}

TEST_F(ShapeRecords, MoveToWidths) {
    struct Case {
        int32_t x;
        int32_t y;
        Bytes bytes;
    };
    // Widths byte, TypeFlag 0, the five state flags (move only), MoveBits.
    const auto move = [] { return BitBuilder().U(0, 8).U(0, 1).U(0b00001, 5); };
    // MoveBits is five bits and not offset: a zero move takes 0 bits and no values, -8 needs 5,
    // and -2^30 and 2^30-1 need the maximum of 31.
    const Case cases[] = {
        {0, 0, move().U(0, 5).U(0, 6).Done()},
        {-8, 5, move().U(5, 5).S(-8, 5).S(5, 5).U(0, 6).Done()},
        {-1073741824, 1073741823, move().U(31, 5).S(-1073741824, 31).S(1073741823, 31).U(0, 6).Done()},
    };
    for (const Case& c : cases) {
        Outline outline(&document);
        auto& change = outline.Change();
        change.m_StateMoveTo = 1;
        change.m_MoveDeltaX = c.x;
        change.m_MoveDeltaY = c.y;
        ASSERT_EQ(Write(outline.shape), c.bytes);
        CShapeItem read(&document, 3);
        ASSERT_TRUE(ReadAll(read, c.bytes));
        auto* moved = static_cast<CStyleChangeRecordItem*>(read.GetAt(0));
        EXPECT_EQ(moved->m_MoveDeltaX, c.x);
        EXPECT_EQ(moved->m_MoveDeltaY, c.y);
    }
}

TEST_F(ShapeRecords, AddBuildsRecordsByKind) {
    CShapeItem shape(&document, 3);
    shape.Add(0);
    shape.Add(1);
    shape.Add(2);
    // Kinds 3 and -1 add nothing and return 0.
    EXPECT_EQ(shape.Add(3), 0);
    EXPECT_EQ(shape.Add(-1), 0);
    ASSERT_EQ(shape.GetSize(), 3);
    EXPECT_EQ(shape.GetAt(0)->GetClassID(), ClassId::CStyleChangeRecordItem);
    EXPECT_EQ(shape.GetAt(1)->GetClassID(), ClassId::CStraightedEdgeRecordItem);
    EXPECT_EQ(shape.GetAt(2)->GetClassID(), ClassId::CCurvedEdgeRecordItem);
}

// An empty style change record anywhere but at the end would end the shape
// early: it is left out, and the records after it are kept.
TEST_F(ShapeRecords, EmptyStyleChangeInsideTheShapeIsLeftOut) {
    Outline outline(&document);
    auto& move = outline.Change();
    move.m_StateMoveTo = 1;
    move.m_MoveDeltaX = 40;
    outline.Change();  // empty
    outline.Line(10, 20);
    const Bytes written = Write(outline.shape);

    CShapeItem read(&document, 3);
    ASSERT_TRUE(ReadAll(read, written));
    ASSERT_EQ(read.GetSize(), 2);
    EXPECT_EQ(static_cast<CStyleChangeRecordItem*>(read.GetAt(0))->m_MoveDeltaX, 40);
    ASSERT_EQ(read.GetAt(1)->GetClassID(), ClassId::CStraightedEdgeRecordItem);
    EXPECT_EQ(static_cast<CStraightedEdgeRecordItem*>(read.GetAt(1))->m_DeltaY, 20);
}

// A flag set to any value but 0 counts as set, when writing as in IsEmpty().
TEST_F(ShapeRecords, AnyNonZeroFlagIsSet) {
    Outline outline(&document);
    auto& move = outline.Change();
    // 2 is not 1, yet the move is still written.
    move.m_StateMoveTo = 2;
    move.m_MoveDeltaX = 3;
    outline.Line(1, 1);
    CShapeItem read(&document, 3);
    ASSERT_TRUE(ReadAll(read, Write(outline.shape)));
    ASSERT_EQ(read.GetSize(), 2);
    EXPECT_EQ(static_cast<CStyleChangeRecordItem*>(read.GetAt(0))->m_MoveDeltaX, 3);
}

// Straight edges longer than a record holds become pieces along the edge
// that end exactly at its end; other values with no encoding are refused.
TEST_F(ShapeRecords, LongStraightEdgeIsWrittenInPieces) {
    struct Case {
        int32_t dx;
        int32_t dy;
        int pieces;
    };
    // One record holds -65536..65535 per coordinate. So 200000 needs 4 pieces (three reach only
    // 196605), 262140 is exactly 4×65535, -65537 needs two, and 65535,-65536 fits in one.
    // INT32_MAX needs 32769 pieces, since 32768×65535 = 2147450880.
    const Case cases[] = {
        {200000, -70001, 4}, {262140, 0, 4}, {0, -65537, 2}, {65535, -65536, 1}, {INT32_MIN, INT32_MAX, 32769}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        Outline outline(&document);
        outline.Line(c.dx, c.dy);
        CShapeItem read(&document, 3);
        ASSERT_TRUE(ReadAll(read, Write(outline.shape)));
        ASSERT_EQ(read.GetSize(), c.pieces);
        int64_t x = 0, y = 0;
        for (int i = 0; i < read.GetSize(); ++i) {
            auto* piece = static_cast<CStraightedEdgeRecordItem*>(read.GetAt(i));
            ASSERT_EQ(piece->GetClassID(), ClassId::CStraightedEdgeRecordItem);
            x += piece->m_DeltaX;
            y += piece->m_DeltaY;
            // Every point reached lies within rounding of the edge.
            const double off = static_cast<double>(x) * c.dy - static_cast<double>(y) * c.dx;
            EXPECT_LE(std::abs(off), 0.5 * (std::abs(static_cast<double>(c.dx)) + std::abs(static_cast<double>(c.dy))));
        }
        EXPECT_EQ(x, c.dx);
        EXPECT_EQ(y, c.dy);
    }
    // Splitting raises no message.
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(ShapeRecords, ValuesWithoutEncodingAreRefused) {
    {
        SCOPED_TRACE("curve beyond 17 bits");
        Outline outline(&document);
        // One past the 17-bit maximum of 65535.
        outline.Curve(65536, 0, 0, 0);
        ExpectRefused(outline.shape);
    }
    {
        SCOPED_TRACE("move-to beyond 31 bits");
        Outline outline(&document);
        auto& move = outline.Change();
        move.m_StateMoveTo = 1;
        // One past the 31-bit maximum of 2^30-1.
        move.m_MoveDeltaY = 1073741824;
        ExpectRefused(outline.shape);
    }
    {
        SCOPED_TRACE("fill index beyond 15 bits");
        Outline outline(&document);
        auto& change = outline.Change();
        change.m_StateFillStyle1 = 1;
        // The four-bit NumFillBits allows 15-bit indices at most, up to 32767.
        change.m_FillStyle1 = 32768;
        ExpectRefused(outline.shape);
    }
    {
        SCOPED_TRACE("index wider than the width the record is given");
        CStyleChangeRecordItem change(&document, 3);
        change.m_StateLineStyle = 1;
        change.m_LineStyle = 4;
        // A lone record with a preset width of 2 bits cannot hold index 4, which needs 3.
        change.m_NumLineBits = 2;
        ExpectRefused(change);
    }
}

// A SHAPEWITHSTYLE in level 2 with `fills` and `lines` default styles.
struct StyledShape {
    // Level 2, so default fills take four bytes and lines five, as WidthsByte counts.
    StyledShape(CSWFObject* owner, int fills, int lines) : shape(owner, 2) {
        for (int i = 0; i < fills; ++i) shape.m_pFillStyles->Add(0);
        for (int i = 0; i < lines; ++i) shape.m_pLineStyles->Add(0);
    }
    CStyleChangeRecordItem& Change() {
        CShapeItem& records = *shape.m_pShapeRecords;
        return *static_cast<CStyleChangeRecordItem*>(records.GetAt(records.Add(0)));
    }
    CStyleChangeRecordItem& UseFill(uint32_t index) {
        auto& change = Change();
        change.m_StateFillStyle0 = 1;
        change.m_FillStyle0 = index;
        return change;
    }
    CShapeWithStyleItem shape;
};

// The byte of index widths after `fills` and `lines` RGB styles of level 2.
uint8_t WidthsByte(const Bytes& written, int fills, int lines) {
    // Skips the fill count byte, 4 bytes per fill (type and RGB), the line count byte and 5 bytes
    // per line (width and RGB). For example, 7 fills and no lines give offset 30. at() throws
    // rather than reading past the end.
    return written.at(1 + 4 * static_cast<size_t>(fills) + 1 + 5 * static_cast<size_t>(lines));
}

TEST_F(ShapeRecords, IndexWidthsHoldTheLargestIndexUsed) {
    struct Case {
        const char* name;
        int fills;
        int lines;
        std::vector<uint32_t> used;
        uint8_t widths;
    };
    // High nibble is the fill index width, low nibble the line width. Index 5 needs 3 bits (0x30),
    // index 1 one bit, and index 9 four bits (0x40). Unused lines take 0 bits even when two exist.
    const Case cases[] = {
        {"indices up to 5 of 7 styles", 7, 0, {1, 5, 2}, 0x30},
        {"the array size does not count", 4, 2, {1}, 0x10},
        {"an index beyond the array is not cut", 2, 0, {9}, 0x40},
        {"no styles, no index", 0, 0, {}, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StyledShape styled(&document, c.fills, c.lines);
        for (const uint32_t index : c.used) styled.UseFill(index);
        const Bytes written = Write(styled.shape);
        EXPECT_EQ(WidthsByte(written, c.fills, c.lines), c.widths);

        CShapeWithStyleItem read(&document, 2);
        ASSERT_TRUE(ReadAll(read, written));
        // Reading uses the widths written, so every index must come back unchanged.
        ASSERT_EQ(read.m_pShapeRecords->GetSize(), static_cast<int>(c.used.size()));
        for (size_t i = 0; i < c.used.size(); ++i)
            EXPECT_EQ(
                static_cast<CStyleChangeRecordItem*>(read.m_pShapeRecords->GetAt(static_cast<int>(i)))->m_FillStyle0,
                c.used[i]);
    }
}

TEST_F(ShapeRecords, NewStylesStartNewWidths) {
    StyledShape styled(&document, 2, 0);
    styled.UseFill(2);
    // Its own index is written with the widths before it.
    auto& fresh = styled.UseFill(2);
    fresh.SetStateNewStyles(true);
    for (int i = 0; i < 4; ++i) fresh.m_pFillStyles->Add(0);
    fresh.m_pLineStyles->Add(0);
    // Line index 1 in the new arrays.
    auto& after = styled.Change();
    after.m_StateLineStyle = 1;
    after.m_LineStyle = 1;
    // Beyond the new array: the widths grow to hold it.
    styled.UseFill(9);
    // New arrays of 4 fills of which only the first is used: 1 bit.
    auto& small = styled.UseFill(1);
    small.SetStateNewStyles(true);
    for (int i = 0; i < 4; ++i) small.m_pFillStyles->Add(0);
    styled.UseFill(1);
    const Bytes written = Write(styled.shape);

    CShapeWithStyleItem read(&document, 2);
    ASSERT_TRUE(ReadAll(read, written));
    CShapeItem& records = *read.m_pShapeRecords;
    // Each new-style record's widths are sized by the indices used after it. Record 1 takes 4 fill
    // bits for the 9 in record 3 and 1 line bit for record 2; record 4 takes 1 fill bit and no
    // line bits.
    ASSERT_EQ(records.GetSize(), 6);
    const auto* change = static_cast<CStyleChangeRecordItem*>(records.GetAt(1));
    ASSERT_TRUE(change->HasNewStyles());
    EXPECT_EQ(change->m_FillStyle0, 2u);
    EXPECT_EQ(change->m_pFillStyles->GetSize(), 4);
    EXPECT_EQ(change->m_NumFillBits, 4) << "holds index 9";
    EXPECT_EQ(change->m_NumLineBits, 1);
    EXPECT_EQ(static_cast<CStyleChangeRecordItem*>(records.GetAt(2))->m_LineStyle, 1u);
    EXPECT_EQ(static_cast<CStyleChangeRecordItem*>(records.GetAt(3))->m_FillStyle0, 9u);
    const auto* second = static_cast<CStyleChangeRecordItem*>(records.GetAt(4));
    EXPECT_EQ(second->m_NumFillBits, 1);
    EXPECT_EQ(second->m_NumLineBits, 0);
    EXPECT_EQ(static_cast<CStyleChangeRecordItem*>(records.GetAt(5))->m_FillStyle0, 1u);
    // Rewriting the read shape must give the same bytes, widths included.
    EXPECT_EQ(Write(read), written);
}

TEST_F(ShapeRecords, TruncatedOutlineShowsAsShortage) {
    Outline outline(&document);
    outline.Line(100, 100);
    outline.Line(-100, 50);
    Bytes written = Write(outline.shape);
    // Cutting the last byte leaves the outline one byte short.
    written.pop_back();
    CShapeItem read(&document, 3);
    CSWFStream s;
    Fill(s, written);
    // The result is left unchecked; only the shortage and the end record matter here.
    read.ReadSWF(&s);
    EXPECT_LT(s.GetDataRest(), 0);
    // An end record is still in place after the short read.
    EXPECT_TRUE(read.GetLastItem()->IsEmpty());
}

TEST_F(ShapeTags, EveryLevelIsParsedByTheTagList) {
    struct Case {
        uint16_t code;
        int classId;
        uint8_t level;
        Bytes body;
    };
    // Codes 2, 22, 32 and 83 select levels 1 to 4; ShapeTagBody supplies a body for each.
    const Case cases[] = {
        {2, ClassId::CDefineShapeTag, 1, ShapeTagBody(2)},
        {22, ClassId::CDefineShape2Tag, 2, ShapeTagBody(22)},
        {32, ClassId::CDefineShape3Tag, 3, ShapeTagBody(32)},
        {83, ClassId::CDefineShape4Tag, 4, ShapeTagBody(83)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        RecordingSink movieSink;
        CSWF movie(nullptr, NoItemStyle, false);
        // Read through a whole version-8 movie image, so the tag list picks the class from the
        // code.
        ASSERT_TRUE(ReadMovie(MovieImage(8, TagRecord(c.code, c.body)), movie, movieSink).read);
        auto* shape = static_cast<CShapeTag*>(movie.m_pTags->GetAt(0));
        ASSERT_EQ(shape->GetClassID(), c.classId);
        EXPECT_EQ(shape->m_Style, c.level);
        EXPECT_EQ(shape->m_ShapeID, 1);
        EXPECT_EQ(shape->m_pShapeWithStyle->m_pShapeRecords->GetSize(), 3);
        EXPECT_EQ(movieSink.Count(MessageCode::CantRead), 0);
        EXPECT_EQ(movieSink.Count(MessageCode::RestTooLarge), 0);
        if (c.code == 83) {
            const auto* shape4 = static_cast<CDefineShape4Tag*>(shape);
            EXPECT_EQ(shape4->m_Reserved, 1u);
            EXPECT_TRUE(shape4->m_UsesNonScalingStrokes);
            EXPECT_FALSE(shape4->m_UsesScalingStrokes);
            // The nonzero reserved bits of the level-4 header are reported once.
            EXPECT_EQ(movieSink.Count(MessageCode::InvalidReserved), 1);
            auto* line = static_cast<CLineStyle2Item*>(shape->m_pShapeWithStyle->m_pLineStyles->GetAt(0));
            ASSERT_EQ(line->GetClassID(), ClassId::CLineStyle2Item);
            EXPECT_EQ(line->m_MiterLimitFactor, 2.5f);
        }
    }
}

TEST_F(ShapeTags, LevelIsFixedWhenBuilt) {
    struct Case {
        int classId;
        uint8_t level;
    };
    const Case cases[] = {{ClassId::CDefineShapeTag, 1},
                          {ClassId::CDefineShape2Tag, 2},
                          {ClassId::CDefineShape3Tag, 3},
                          {ClassId::CDefineShape4Tag, 4}};
    for (const Case& c : cases) {
        CSWFObject* slot = nullptr;
        // Built by class id with no style; the class alone decides the level.
        ASSERT_TRUE(NewInstance(c.classId, slot, &document, NoItemStyle));
        std::unique_ptr<CShapeTag> tag(static_cast<CShapeTag*>(slot));
        // Restyling with NoItemStyle must not change it either.
        tag->SetItemStyle(NoItemStyle);
        EXPECT_EQ(tag->m_Style, c.level);
        EXPECT_EQ(tag->m_pShapeWithStyle->m_Style, c.level);
        // Only level 4 lists extended line styles.
        EXPECT_EQ(tag->m_pShapeWithStyle->m_pLineStyles->m_ItemClassID,
                  c.level == 4 ? ClassId::CLineStyle2Item : ClassId::CLineStyleItem);
    }
}

TEST_F(ShapeTags, TruncatedShapeFailsItsRead) {
    CDefineShapeTag tag(&document);
    // One fill, a style change selecting it and a straight edge, so the body has both a fill array
    // and records.
    tag.m_pShapeWithStyle->m_pFillStyles->Add(0);
    auto* change = static_cast<CStyleChangeRecordItem*>(
        tag.m_pShapeWithStyle->m_pShapeRecords->GetAt(tag.m_pShapeWithStyle->m_pShapeRecords->Add(0)));
    change->m_StateFillStyle0 = 1;
    change->m_FillStyle0 = 1;
    tag.m_pShapeWithStyle->m_pShapeRecords->Add(1);
    Bytes body = Write(tag);
    CDefineShapeTag whole(&document);
    EXPECT_TRUE(ReadAll(whole, body));
    body.pop_back();
    CDefineShapeTag cut(&document);
    CSWFStream s;
    Fill(s, body);
    // A body one byte short makes the tag read fail.
    EXPECT_FALSE(cut.ReadSWF(&s));
}

TEST_F(ShapeTags, CopiesAreDeepAndKeepTheLevel) {
    CDefineShape4Tag tag(&document);
    tag.m_Code = 83;
    tag.m_ShapeID = 12;
    tag.m_Reserved = 0b000101;
    tag.m_UsesScalingStrokes = true;
    tag.m_pEdgeBounds->m_XMax = 99;
    tag.m_pShapeWithStyle->m_pLineStyles->Add(0);
    CSWFObject* slot = nullptr;
    // Style 1 is passed, yet the copy stays at level 4.
    tag.MakeCopy(&document, 1, slot);
    std::unique_ptr<CDefineShape4Tag> copy(static_cast<CDefineShape4Tag*>(slot));
    EXPECT_EQ(copy->m_Style, 4);
    EXPECT_EQ(copy->m_Code, 83);
    EXPECT_EQ(copy->m_ShapeID, 12);
    EXPECT_EQ(copy->m_pEdgeBounds->m_XMax, 99);
    // The copy has its own shape, and its line style keeps the level-4 class.
    ASSERT_NE(copy->m_pShapeWithStyle, tag.m_pShapeWithStyle);
    EXPECT_EQ(copy->m_pShapeWithStyle->m_pLineStyles->GetAt(0)->GetClassID(), ClassId::CLineStyle2Item);
    EXPECT_EQ(Write(*copy), Write(tag));

    // 0b000101 was written, but 64 is refused: the reserved field has no room for it.
    tag.m_Reserved = 64;
    ExpectRefused(tag);
}

}  // namespace
