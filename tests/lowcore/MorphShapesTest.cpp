/*
 * Tests reading, writing and copying of the two morph shape tags and their fill and line styles. A
 * shared fixture gives each test a document that reports into a recording sink, plus helpers that
 * read an item from bytes, with or without requiring every byte to be used, write it back, or read
 * a whole movie and return its first tag. Byte images come from the MorphShape1 and MorphShape2
 * bodies, assembled with optional extra bytes or a chosen edge offset. Most tests end by checking
 * that writing gives back the bytes read, or that the sink saw exactly the expected codes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BasicTags.h"
#include "Document.h"
#include "MorphShapes.h"
#include "RecordingSink.h"
#include "TagBodies.h"

namespace {

struct MorphFixture : ::testing::Test {
    MorphFixture() : document(nullptr, NoItemStyle, false) { document.m_pMessages = &sink; }

    bool ReadAll(CSWFItem& item, const Bytes& bytes) {
        CSWFStream s;
        Fill(s, bytes);
        // Success here also needs the stream to be empty afterwards, so a read that stops short of
        // the end counts as a failure.
        return item.ReadSWF(&s) && s.GetDataRest() == 0;
    }
    bool Read(CSWFItem& item, const Bytes& bytes) {
        CSWFStream s;
        Fill(s, bytes);
        return item.ReadSWF(&s);
    }
    Bytes Write(CSWFItem& item) {
        CSWFStream s;
        // A failed write is flagged by the expectation, but the bytes written so far are still
        // returned.
        EXPECT_TRUE(item.WriteSWF(&s));
        return Contents(s);
    }
    // Reads a movie of one tag into the document and returns the tag.
    CTag* ReadMovie(const Bytes& image) {
        CSWFStream in;
        Fill(in, image);
        EXPECT_TRUE(document.ReadSWF(&in));
        // The cast assumes the read produced at least one tag; callers check its class before
        // casting further.
        return static_cast<CTag*>(document.m_pTags->GetAt(0));
    }

    RecordingSink sink;
    CSWF document;
};

using MorphShapes = MorphFixture;
using MorphStyles = MorphFixture;

TEST_F(MorphShapes, DefineMorphShapeLayout) {
    const Bytes bytes = MorphShape1().Assemble();
    CDefineMorphShapeTag tag(&document);
    ASSERT_TRUE(ReadAll(tag, bytes));
    EXPECT_EQ(tag.m_CharacterID, 5);
    ASSERT_EQ(tag.m_pMorphFillStyles->GetSize(), 1);
    auto* line = static_cast<CMorphLineStyleItem*>(tag.m_pMorphLineStyles->GetAt(0));
    ASSERT_EQ(line->GetClassID(), ClassId::CMorphLineStyleItem);
    EXPECT_EQ(line->m_EndWidth, 40);
    EXPECT_EQ(line->m_pEndColor->m_Alpha, 8);
    EXPECT_EQ(tag.m_pStartEdges->GetSize(), 3);
    EXPECT_EQ(tag.m_pEndEdges->GetSize(), 3);
    // An empty sink shows that the well-formed body raises no message, not even a reserved-bits
    // report.
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(MorphShapes, DefineMorphShape2LayoutThroughTheTagList) {
    // The body goes through the document's tag list under tag code 84, so this checks that the
    // list picks the second morph class for that code.
    CTag* read = ReadMovie(MovieImage(8, TagRecord(84, MorphShape2().Assemble())));
    ASSERT_EQ(read->GetClassID(), ClassId::CDefineMorphShape2Tag);
    auto* tag = static_cast<CDefineMorphShape2Tag*>(read);
    EXPECT_EQ(tag->m_Style, 4) << "the tag list does not restyle it";
    EXPECT_TRUE(tag->m_UsesNonScalingStrokes);
    EXPECT_TRUE(tag->m_UsesScalingStrokes);

    ASSERT_EQ(tag->m_pMorphFillStyles->GetSize(), 3);
    auto* linear = static_cast<CMorphFillStyleItem*>(tag->m_pMorphFillStyles->GetAt(0));
    ASSERT_EQ(linear->m_pFillStyleObject->GetClassID(), ClassId::CMorphLinearGradientItem);
    const auto* gradient = static_cast<CMorphFillGradientItem*>(linear->m_pFillStyleObject)->m_pGradient;
    EXPECT_EQ(gradient->m_SpreadMode, 2u);
    EXPECT_EQ(gradient->m_InterpolationMode, 1u);
    auto* focal = static_cast<CMorphFillStyleItem*>(tag->m_pMorphFillStyles->GetAt(1));
    const auto* focalGradient = static_cast<const CMorphFocalGradientItem*>(
        static_cast<CMorphFillGradientItem*>(focal->m_pFillStyleObject)->m_pGradient);
    ASSERT_EQ(focalGradient->GetClassID(), ClassId::CMorphFocalGradientItem);
    EXPECT_EQ(focalGradient->m_StartFocalPoint, -0.5f);
    EXPECT_EQ(focalGradient->m_EndFocalPoint, 1.0f);
    // The third fill is checked only by its type byte, 0x41.
    EXPECT_EQ(static_cast<CMorphFillStyleItem*>(tag->m_pMorphFillStyles->GetAt(2))->m_FillStyleType, 0x41);

    ASSERT_EQ(tag->m_pMorphLineStyles->GetSize(), 2);
    auto* mitered = static_cast<CMorphLineStyle2Item*>(tag->m_pMorphLineStyles->GetAt(0));
    ASSERT_EQ(mitered->GetClassID(), ClassId::CMorphLineStyle2Item);
    EXPECT_EQ(mitered->m_MiterLimitFactor, 3.0f);
    EXPECT_TRUE(mitered->m_NoVScaleFlag);
    auto* filled = static_cast<CMorphLineStyle2Item*>(tag->m_pMorphLineStyles->GetAt(1));
    EXPECT_TRUE(filled->m_HasFillFlag);
    ASSERT_NE(filled->m_pFillType, nullptr);
    // With the fill flag set, the line carries a fill type and no start colour.
    EXPECT_EQ(filled->m_pStartColor, nullptr);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(MorphShapes, BytesBetweenStartAndEndEdgesAreSkipped) {
    const MorphBody body = MorphShape1();
    CDefineMorphShapeTag tag(&document);
    // The two extra bytes sit between the start and end edges; ReadAll still succeeds, so the
    // offset is used to skip them.
    ASSERT_TRUE(ReadAll(tag, body.Assemble({0xAA, 0xBB})));
    EXPECT_EQ(tag.m_pEndEdges->GetSize(), 3);
    // Writing lays the body out again without the skipped bytes, so the output equals the body
    // assembled without them.
    EXPECT_EQ(Write(tag), body.Assemble());
}

// The end edges must begin inside the body; the offset is added in 64 bits,
// so one that wraps 32 bits around to the start is refused too. The tag list
// then keeps the tag as its bytes.
TEST_F(MorphShapes, OffsetOutsideTheBodyFailsTheRead) {
    const MorphBody body = MorphShape1();
    const uint32_t pastEnd = static_cast<uint32_t>(body.end.size()) + 1;
    // Unsigned arithmetic makes this 2^32 minus the start size minus 4, a value that wraps a
    // 32-bit sum back to the start of the body.
    const uint32_t wrapsToStart = 0u - static_cast<uint32_t>(body.start.size()) - 4u;
    for (const uint32_t delta : {pastEnd, wrapsToStart}) {
        SCOPED_TRACE(delta);
        const Bytes bytes = body.Assemble({}, delta);
        CDefineMorphShapeTag tag(&document);
        EXPECT_FALSE(Read(tag, bytes));

        RecordingSink movieSink;
        CSWF movie(nullptr, NoItemStyle, false);
        movie.m_pMessages = &movieSink;
        const Bytes image = MovieImage(8, TagRecord(46, bytes));
        CSWFStream in;
        Fill(in, image);
        // The movie read still succeeds: only this one tag fails, and the tag list keeps it
        // unparsed.
        ASSERT_TRUE(movie.ReadSWF(&in));
        EXPECT_EQ(movie.m_pTags->GetAt(0)->GetClassID(), ClassId::CUnKnownTag);
        CSWFStream out;
        ASSERT_TRUE(movie.WriteSWF(&out));
        // The unknown tag is written back byte for byte, so the whole image round-trips.
        EXPECT_EQ(Contents(out), image);
    }
}

// After a fill type the format does not define, the layout of what follows
// is unknown: the fill style, its list and the tag fail rather than read the
// bytes as the fill they had before.
TEST_F(MorphShapes, UnknownFillTypeFailsTheRead) {
    CMorphFillStyleItem fill(&document, 3);
    // Type 0x11 is followed by eight bytes that would be enough for a solid fill's two colours.
    EXPECT_FALSE(Read(fill, {0x11, 1, 2, 3, 4, 5, 6, 7, 8}));
    const RecordedMessage* report = sink.Find(MessageCode::InvalidParameter);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->level, MessageLevel::Internal);
    EXPECT_EQ(report->detail, "FillStyle");
    // The stored type stays 0x00 rather than taking the refused 0x11.
    EXPECT_EQ(fill.m_FillStyleType, 0x00);

    CMorphFillStylesItem list(&document, 3);
    // A count of 2, then the bad fill, then a well-formed 0x00 fill that must not be read.
    EXPECT_FALSE(Read(list, {2, 0x11, 1, 2, 3, 4, 5, 6, 7, 8, 0x00, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(list.GetSize(), 1) << "nothing is read after the failed fill style";

    // Read as a solid fill, these bytes would make a whole tag.
    CDefineMorphShapeTag tag(&document);
    // The argument puts 0x11 as the fill type of an otherwise whole body.
    EXPECT_FALSE(Read(tag, MorphShape1(0x11).Assemble()));
}

TEST_F(MorphShapes, StyleIsFixedWhenBuilt) {
    struct Case {
        int classId;
        uint8_t asked;
        uint8_t style;
    };
    const Case cases[] = {{ClassId::CDefineMorphShapeTag, NoItemStyle, 3},
                          {ClassId::CDefineMorphShapeTag, 4, 3},
                          {ClassId::CDefineMorphShape2Tag, 1, 4}};
    for (const Case& c : cases) {
        CSWFObject* slot = nullptr;
        // The asked style is overridden: the first morph class ends in style 3, here from
        // NoItemStyle and from 4, and the second ends in style 4, here from 1.
        ASSERT_TRUE(NewInstance(c.classId, slot, &document, c.asked));
        std::unique_ptr<CDefineMorphShapeTag> tag(static_cast<CDefineMorphShapeTag*>(slot));
        // Restyling after construction has no effect on the tag or on any of its lists, as the
        // checks below show.
        tag->SetItemStyle(NoItemStyle);
        EXPECT_EQ(tag->m_Style, c.style);
        EXPECT_EQ(tag->m_pMorphFillStyles->m_Style, c.style);
        EXPECT_EQ(tag->m_pStartEdges->m_Style, c.style);
        EXPECT_EQ(tag->m_pEndEdges->m_Style, c.style);
        // Only a style 4 tag gives its line style list the extended line style class.
        EXPECT_EQ(tag->m_pMorphLineStyles->m_ItemClassID,
                  c.style == 4 ? ClassId::CMorphLineStyle2Item : ClassId::CMorphLineStyleItem);
    }
    CDefineMorphShapeTag built(&document, 255);
    // The constructor forces style 3 as well, even when 255 is passed.
    EXPECT_EQ(built.m_Style, 3);
}

TEST_F(MorphShapes, ReservedBitsAreReportedAndKept) {
    MorphBody body = MorphShape2();
    // The last head byte holds six reserved bits above two flags: 0b10000111 shifted right by 2
    // gives 0b100001, the value reported below.
    body.head.back() = 0b10000111;
    const Bytes bytes = body.Assemble();
    CDefineMorphShape2Tag tag(&document);
    ASSERT_TRUE(ReadAll(tag, bytes));
    ASSERT_EQ(sink.Count(MessageCode::InvalidReserved), 1);
    EXPECT_EQ(sink.Find(MessageCode::InvalidReserved)->value, 0b100001);
    // The reserved value is kept and written back unchanged.
    EXPECT_EQ(Write(tag), bytes);

    // 64 needs seven bits and cannot fit the six-bit field, so the write is refused and reported.
    tag.m_Reserved = 64;
    CSWFStream s;
    EXPECT_FALSE(tag.WriteSWF(&s));
    EXPECT_EQ(sink.Count(MessageCode::CantWrite), 1);
}

TEST_F(MorphShapes, CopiesAreDeep) {
    CDefineMorphShape2Tag tag(&document);
    ASSERT_TRUE(ReadAll(tag, MorphShape2().Assemble()));
    tag.m_Code = 84;
    CSWFObject* slot = nullptr;
    // Style 3 is asked for, but the copy keeps the forced style 4 that is checked below.
    tag.MakeCopy(&document, 3, slot);
    std::unique_ptr<CDefineMorphShape2Tag> copy(static_cast<CDefineMorphShape2Tag*>(slot));
    EXPECT_EQ(copy->m_Style, 4);
    EXPECT_EQ(copy->m_Code, 84);
    EXPECT_TRUE(copy->m_UsesScalingStrokes);
    ASSERT_NE(copy->m_pMorphLineStyles, tag.m_pMorphLineStyles);
    EXPECT_EQ(copy->m_pMorphLineStyles->m_ItemClassID, ClassId::CMorphLineStyle2Item);
    EXPECT_EQ(Write(*copy), Write(tag));
    // Growing the copy's fill list leaves the source with its three fills, so the two lists are
    // not shared.
    copy->m_pMorphFillStyles->Add(0);
    EXPECT_EQ(tag.m_pMorphFillStyles->GetSize(), 3);
}

TEST_F(MorphStyles, LineStyleListFollowsItsStyle) {
    CMorphLineStylesItem list(&document, 3);
    list.Add(0);
    list.SetItemStyle(4);
    EXPECT_EQ(list.GetAt(0)->m_Style, 3) << "elements held are not restyled";
    // Count byte 1, then two 16-bit widths, sixteen zero flag bits and eight colour bytes, which
    // the list, now in style 4, reads as one extended line style.
    const Bytes bytes = BitBuilder().Raw({1}).U16(1).U16(2).U(0, 16).Raw({1, 2, 3, 4, 5, 6, 7, 8}).Done();
    ASSERT_TRUE(ReadAll(list, bytes));
    // After the read, index 0 holds an extended line style, not the element added before.
    EXPECT_EQ(list.GetAt(0)->GetClassID(), ClassId::CMorphLineStyle2Item);
}

TEST_F(MorphStyles, ExtendedLineStyleReservedBitsSurviveACopy) {
    // The five-bit field between the flag bytes is set to 0b00010, which is reported once as
    // reserved.
    const Bytes bytes = BitBuilder().U16(1).U16(2).U(0, 8).U(0b00010, 5).U(0, 3).Raw({1, 2, 3, 4, 5, 6, 7, 8}).Done();
    CMorphLineStyle2Item line(&document, 4);
    ASSERT_TRUE(ReadAll(line, bytes));
    EXPECT_EQ(sink.Count(MessageCode::InvalidReserved), 1);
    CSWFObject* slot = nullptr;
    line.MakeCopy(&document, 4, slot);
    std::unique_ptr<CMorphLineStyle2Item> copy(static_cast<CMorphLineStyle2Item*>(slot));
    // The copy writes the same bytes, so the reserved value travels with it.
    EXPECT_EQ(Write(*copy), bytes);
}

TEST_F(MorphStyles, FillFlagSwitchesBetweenColoursAndFill) {
    CMorphLineStyle2Item line(&document, 4);
    // Turning the flag on drops both colours and gives the line a fill; turning it off below
    // reverses this, with a start colour that has alpha.
    line.SetHasFillFlag(true);
    EXPECT_EQ(line.m_pStartColor, nullptr);
    EXPECT_EQ(line.m_pEndColor, nullptr);
    ASSERT_NE(line.m_pFillType, nullptr);
    line.SetHasFillFlag(false);
    EXPECT_EQ(line.m_pFillType, nullptr);
    ASSERT_NE(line.m_pStartColor, nullptr);
    EXPECT_TRUE(line.m_pStartColor->m_HasAlpha);

    CMorphFillStyleItem fill(&document, 4);
    EXPECT_TRUE(fill.SetFillStyle(0x40));
    line.SetFillType(&fill);
    EXPECT_FALSE(line.m_HasFillFlag) << "setting a fill style leaves the flag alone";
    EXPECT_NE(line.m_pStartColor, nullptr);

    // Colours handed in keep alpha whatever they had.
    CColorItem rgb(&document, 1);
    // The colour is built in style 1, yet the stored start colour has alpha.
    line.SetStartColor(&rgb);
    EXPECT_TRUE(line.m_pStartColor->m_HasAlpha);

    // 0x20 is refused, and the type set before, 0x40, stays.
    EXPECT_FALSE(fill.SetFillStyle(0x20));
    EXPECT_EQ(fill.m_FillStyleType, 0x40);
    CMorphRadialGradientItem radial(&document, 4);
    // Handing in a radial gradient object sets the type to 0x12 to match it.
    fill.SetFillStyleObject(&radial);
    EXPECT_EQ(fill.m_FillStyleType, 0x12);
}

TEST_F(MorphStyles, ValuesWithoutEncodingAreRefused) {
    CMorphFocalGradientItem focal(&document, 4);
    // A focal point of -129 and, below, a join style of 5 are each refused when written.
    focal.m_EndFocalPoint = -129.0f;
    CSWFStream s;
    EXPECT_FALSE(focal.WriteSWF(&s));
    CMorphLineStyle2Item line(&document, 4);
    line.m_JoinStyle = 5;
    EXPECT_FALSE(line.WriteSWF(&s));
    // Each refused write gives one CantWrite report.
    EXPECT_EQ(sink.Count(MessageCode::CantWrite), 2);
}

}  // namespace
