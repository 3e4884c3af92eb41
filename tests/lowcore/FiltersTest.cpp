/*
 * Tests filter records, filter lists, number items and the scaling-grid tag. Records are built
 * from byte helpers such as Cat, Fixed and Float on the fixture's document, read with ReadWhole or
 * Read, and compared with what Written produces. A CFilterItem holds a filter ID plus a filter
 * object of the matching kind, and a filter list holds a count byte followed by records. Besides
 * field values, the tests check the messages the sink records and that writes fail whenever
 * counts, lists or parts disagree.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Filters.h"
#include "NumberItems.h"
#include "RecordBytes.h"
#include "ScalingGridTag.h"

namespace {

using Filters = TagFixture;

// Compares a colour with four bytes taken as red, green, blue and alpha, and requires the colour
// to carry alpha. A null colour gives false, so a missing colour fails the expectation instead of
// being dereferenced.
bool SameColor(const CColorItem* color, const Bytes& rgba) {
    return color != nullptr && color->m_HasAlpha && color->m_Red == rgba[0] && color->m_Green == rgba[1] &&
           color->m_Blue == rgba[2] && color->m_Alpha == rgba[3];
}

template <class T>
const T& As(const CFilterItem& record) {
    // A static cast with no check: it relies on the record's filter being of kind T.
    return *static_cast<const T*>(record.m_pFilter);
}

// The list's items are taken to be CFloat, and the value at index i is returned.
float FloatAt(const CSWFItemsDefineCountable* list, int i) { return static_cast<CFloat*>(list->GetAt(i))->m_Value; }

// One byte fixture for every filter kind: the record reads whole and holds
// the fields the bytes say.
TEST_F(Filters, EveryKindReadsItsFields) {
    // Each case has a trace name, the record bytes starting with the filter ID, the class the ID
    // must produce, and a check of the fields that were read.
    struct Case {
        std::string name;
        Bytes record;
        int classId;
        std::function<void(const CFilterItem&)> check;
    };
    // The IDs run from 0 for drop shadow to 7 for gradient bevel, and the loop compares m_FilterID
    // with each record's first byte.
    const Case cases[] = {
        {"drop shadow", Cat({{0}, kRed, Fixed(5), Fixed(6), Fixed(0.75), Fixed(4), Fixed8(1.5), {0xA1}}),
         ClassId::CDropShadowFilter,
         [](const CFilterItem& r) {
             const auto& f = As<CDropShadowFilter>(r);
             EXPECT_TRUE(SameColor(f.m_pDropShadowColor, kRed));
             EXPECT_EQ(f.m_BlurX, 5.0f);
             EXPECT_EQ(f.m_BlurY, 6.0f);
             EXPECT_EQ(f.m_Angle, 0.75f);
             EXPECT_EQ(f.m_Distance, 4.0f);
             EXPECT_EQ(f.m_Strength, 1.5f);
             EXPECT_TRUE(f.m_InnerShadow);
             EXPECT_FALSE(f.m_Knockout);
             EXPECT_TRUE(f.m_CompositeSource);
             EXPECT_EQ(f.m_Passes, 1);
         }},
        {"blur", Cat({{1}, Fixed(2.5), Fixed(3), {0x18}}), ClassId::CBlurFilter,
         [](const CFilterItem& r) {
             const auto& f = As<CBlurFilter>(r);
             EXPECT_EQ(f.m_BlurX, 2.5f);
             EXPECT_EQ(f.m_BlurY, 3.0f);
             EXPECT_EQ(f.m_Passes, 3u);
             EXPECT_EQ(f.m_Reserved, 0u);
         }},
        {"glow", Cat({{2}, kBlue, Fixed(8), Fixed(9), Fixed8(2), {0x62}}), ClassId::CGlowFilter,
         [](const CFilterItem& r) {
             const auto& f = As<CGlowFilter>(r);
             EXPECT_TRUE(SameColor(f.m_pGlowColor, kBlue));
             EXPECT_EQ(f.m_BlurY, 9.0f);
             EXPECT_EQ(f.m_Strength, 2.0f);
             EXPECT_FALSE(f.m_InnerGlow);
             EXPECT_TRUE(f.m_Knockout);
             EXPECT_TRUE(f.m_CompositeSource);
             EXPECT_EQ(f.m_Passes, 2);
         }},
        // The shadow colour comes before the highlight colour.
        {"bevel", Cat({{3}, kRed, kBlue, Fixed(1), Fixed(2), Fixed(3), Fixed(4), Fixed8(0.5), {0xB3}}),
         ClassId::CBevelFilter,
         [](const CFilterItem& r) {
             const auto& f = As<CBevelFilter>(r);
             EXPECT_TRUE(SameColor(f.m_pShadowColor, kRed));
             EXPECT_TRUE(SameColor(f.m_pHighlightColor, kBlue));
             EXPECT_EQ(f.m_Distance, 4.0f);
             EXPECT_EQ(f.m_Strength, 0.5f);
             EXPECT_TRUE(f.m_InnerShadow && !f.m_Knockout && f.m_CompositeSource && f.m_OnTop);
             EXPECT_EQ(f.m_Passes, 3);
         }},
        {"gradient glow",
         Cat({{4, 2}, kRed, kBlue, {0x00, 0xFF}, Fixed(1), Fixed(2), Fixed(3), Fixed(4), Fixed8(1), {0x41}}),
         ClassId::CGradientGlowFilter,
         [](const CFilterItem& r) {
             // The bytes {4, 2} are ID 4 followed by a count of two. The two colours come next,
             // then the two ratios 0x00 and 0xFF, then the fixed values.
             const auto& f = As<CGradientGlowFilter>(r);
             EXPECT_EQ(f.m_NumColors, 2);
             ASSERT_EQ(f.m_pColors->GetSize(), 2);
             EXPECT_TRUE(SameColor(static_cast<CColorItem*>(f.m_pColors->GetAt(1)), kBlue));
             ASSERT_EQ(f.m_pRatios->GetSize(), 2);
             EXPECT_EQ(static_cast<CUInt8*>(f.m_pRatios->GetAt(1))->m_Value, 0xFF);
             EXPECT_EQ(f.m_Angle, 3.0f);
             EXPECT_TRUE(!f.m_InnerShadow && f.m_Knockout && !f.m_OnTop);
             EXPECT_EQ(f.m_Passes, 1);
         }},
        // A 3 x 3 matrix: nine FLOAT values between the bias and the default colour.
        {"convolution", Cat({{5, 3, 3}, Float(9), Float(0.5f), Floats(9, 1), kBlue, {0x02}}),
         ClassId::CConvolutionFilter,
         [](const CFilterItem& r) {
             const auto& f = As<CConvolutionFilter>(r);
             EXPECT_EQ(f.m_MatrixX, 3);
             EXPECT_EQ(f.m_MatrixY, 3);
             EXPECT_EQ(f.m_Divisor, 9.0f);
             EXPECT_EQ(f.m_Bias, 0.5f);
             ASSERT_EQ(f.m_pMatrix->GetSize(), 9);
             // Floats(9, 1) gives 1 through 9, so index 8 holds 9.
             EXPECT_EQ(FloatAt(f.m_pMatrix, 8), 9.0f);
             EXPECT_TRUE(SameColor(f.m_pDefaultColor, kBlue));
             EXPECT_TRUE(f.m_Clamp);
             EXPECT_FALSE(f.m_PreserveAlpha);
         }},
        {"colour matrix", Cat({{6}, Floats(20, -3)}), ClassId::CColorMatrixFilter,
         [](const CFilterItem& r) {
             const auto& f = As<CColorMatrixFilter>(r);
             ASSERT_EQ(f.m_pMatrix->GetSize(), 20);
             EXPECT_EQ(FloatAt(f.m_pMatrix, 0), -3.0f);
             // Floats(20, -3) counts up from -3, so index 19 holds -3 + 19 = 16.
             EXPECT_EQ(FloatAt(f.m_pMatrix, 19), 16.0f);
         }},
        {"gradient bevel", Cat({{7, 1}, kRed, {0x80}, Fixed(1), Fixed(1), Fixed(0), Fixed(0), Fixed8(1), {0x1F}}),
         ClassId::CGradientBevelFilter,
         [](const CFilterItem& r) {
             const auto& f = As<CGradientBevelFilter>(r);
             EXPECT_EQ(f.m_NumColors, 1);
             EXPECT_TRUE(f.m_OnTop);
             EXPECT_EQ(f.m_Passes, 15);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFilterItem record(&document);
        ReadWhole(record, c.record);
        ASSERT_NE(record.m_pFilter, nullptr);
        EXPECT_EQ(record.m_pFilter->GetClassID(), c.classId);
        EXPECT_EQ(record.m_FilterID, c.record[0]);
        // Every filter read through a record takes style 4.
        EXPECT_EQ(record.m_pFilter->m_Style, 4);
        c.check(record);
    }
    // None of these well-formed records produces any message.
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(Filters, EveryRecordReadOrWrittenTellsTheSink) {
    CFilterListItem list(&document, 4);
    // A count byte of 2, then two blur records with ID 1.
    const Bytes twoFilters = Cat({{2}, {1}, Fixed(1), Fixed(1), {0x08}, {1}, Fixed(2), Fixed(2), {0x08}});
    ReadWhole(list, twoFilters);
    EXPECT_EQ(list.GetSize(), 2);
    // The sink counts one filter per record read, and another per record written, which turns 2
    // into 4.
    EXPECT_EQ(sink.filters, 2);
    EXPECT_TRUE(sink.containsFilter());
    EXPECT_EQ(Written(list), twoFilters);
    EXPECT_EQ(sink.filters, 4);

    // An empty list has no filter record to tell about.
    CFilterListItem empty(&document, 4);
    ReadWhole(empty, {0});
    EXPECT_EQ(sink.filters, 4);
}

TEST_F(Filters, UnknownFilterIdFailsTheElement) {
    // The list cannot be written back with a filter it could not read: it fails.
    CFilterListItem list(&document, 4);
    // Count 1 followed by ID 8, which matches none of the eight kinds. The read fails with a
    // level-7 0x800F message whose detail names the Filter element, and one 0x8018 message.
    EXPECT_FALSE(Read(list, {1, 8, 0, 0, 0}));
    const RecordedMessage* m = sink.Find(0x800F);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->level, 7);
    EXPECT_EQ(m->detail, "Filter");
    EXPECT_EQ(sink.Count(0x8018), 1);

    // Nothing changes in a record asked for an unknown kind.
    CFilterItem record(&document);
    record.SetFilterType(FilterGlow);
    record.SetFilterType(static_cast<TFilterType>(9));
    // The glow set first stays: ID 2 with a CGlowFilter.
    EXPECT_EQ(record.m_FilterID, 2);
    EXPECT_EQ(record.m_pFilter->GetClassID(), ClassId::CGlowFilter);
}

TEST_F(Filters, BlurReservedBitsAreReportedOnceAndKept) {
    const Bytes blur = Cat({{1}, Fixed(1), Fixed(1), {0x0D}});  // passes 1, reserved 0b101
    CFilterItem record(&document);
    ReadWhole(record, blur);
    ASSERT_EQ(sink.Count(0x8009), 1);
    // The reserved bits are reported once, as the value 5 at level 3.
    EXPECT_EQ(sink.Find(0x8009)->value, 5);
    EXPECT_EQ(sink.Find(0x8009)->level, 3);
}

TEST_F(Filters, CopiedGradientGlowWritesItsCountColoursAndRatios) {
    // Three colours are built with red set to 0, 1 and 2, and ratios 100, 101 and 102. The
    // colours' other channels are left unset.
    CGradientGlowFilter source(&document);
    CSWFItemsDefineCountable colors(&document, 4);
    CSWFItemsDefineCountable ratios(&document, 4);
    for (int i = 0; i < 3; ++i) {
        auto* color = new CColorItem(&document, 4);
        color->m_Red = static_cast<uint8_t>(i);
        colors.Append(color);
        auto* ratio = new CUInt8(&document);
        ratio->m_Value = static_cast<uint8_t>(100 + i);
        ratios.Append(ratio);
    }
    source.m_NumColors = 3;
    source.SetColors(&colors);
    source.SetRatios(&ratios);
    CFilterItem record(&document);
    record.SetFilterObject(&source);
    // Setting the filter object takes the ID from the object's kind, 4 for gradient glow.
    EXPECT_EQ(record.m_FilterID, 4);

    CSWFObject* copy = nullptr;
    record.MakeCopy(&document, NoItemStyle, copy);
    std::unique_ptr<CSWFObject> owned(copy);
    const Bytes written = Written(*static_cast<CFilterItem*>(copy));
    // Each colour is written as its red value followed by three 255 bytes from the unset channels.
    // The unset fixed values and the flag byte are written as zeros.
    const Bytes expected = Cat({{4, 3},
                                {0, 255, 255, 255, 1, 255, 255, 255, 2, 255, 255, 255},
                                {100, 101, 102},
                                Fixed(0),
                                Fixed(0),
                                Fixed(0),
                                Fixed(0),
                                Fixed8(0),
                                {0x00}});
    EXPECT_EQ(written, expected);
}

// A count byte that disagrees with its lists would make every later field
// misread: such a filter is not written at all.
TEST_F(Filters, CountsThatDisagreeWithTheirListsFailTheWrite) {
    struct Case {
        std::string name;
        Bytes record;
        // Each spoil edits the filter after a good read, so that a count, a matrix size or a list
        // length no longer matches.
        std::function<void(CFilter&)> spoil;
    };
    const Case cases[] = {
        {"one colour too few",
         Cat({{4, 2}, kRed, kBlue, {0, 255}, Fixed(1), Fixed(1), Fixed(0), Fixed(0), Fixed8(1), {0}}),
         [](CFilter& f) { static_cast<CGradientFilter&>(f).m_pColors->m_pItems->DeleteObject(1); }},
        {"one ratio too many", Cat({{7, 1}, kRed, {9}, Fixed(1), Fixed(1), Fixed(0), Fixed(0), Fixed8(1), {0}}),
         [](CFilter& f) { static_cast<CGradientFilter&>(f).m_pRatios->Add(0); }},
        {"count raised", Cat({{4, 1}, kRed, {9}, Fixed(1), Fixed(1), Fixed(0), Fixed(0), Fixed8(1), {0}}),
         [](CFilter& f) { static_cast<CGradientFilter&>(f).m_NumColors = 2; }},
        {"convolution matrix short", Cat({{5, 2, 2}, Float(1), Float(0), Floats(4, 0), kRed, {0}}),
         [](CFilter& f) { static_cast<CConvolutionFilter&>(f).m_pMatrix->m_pItems->DeleteObject(0); }},
        {"convolution size grown", Cat({{5, 2, 2}, Float(1), Float(0), Floats(4, 0), kRed, {0}}),
         [](CFilter& f) { static_cast<CConvolutionFilter&>(f).m_MatrixX = 3; }},
        {"colour matrix of 21", Cat({{6}, Floats(20, 0)}),
         [](CFilter& f) { static_cast<CColorMatrixFilter&>(f).m_pMatrix->Add(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sink.messages.clear();
        CFilterItem record(&document);
        ReadWhole(record, c.record);
        // The filter's own write fails and leaves the stream empty. The record's write fails too,
        // and each case records at least one 0x8019 message.
        c.spoil(*record.m_pFilter);
        CSWFStream out;
        EXPECT_FALSE(record.m_pFilter->WriteSWF(&out));
        EXPECT_EQ(out.GetSize(), 0u);
        EXPECT_FALSE(record.WriteSWF(&out));
        EXPECT_GE(sink.Count(0x8019), 1);
    }
}

TEST_F(Filters, MissingPartsOrValuesTooWideFailTheWrite) {
    struct Case {
        std::string name;
        std::function<void(CFilterItem&)> make;
    };
    // Each case builds a record that cannot be written. It may lack a filter or its colour or
    // lists, hold a blur passes value beyond the field's width, or carry an ID that belongs to
    // another kind.
    const Case cases[] = {
        {"no filter", [](CFilterItem&) {}},
        {"drop shadow without colour", [](CFilterItem& r) { r.SetFilterType(FilterDropShadow); }},
        {"gradient without lists", [](CFilterItem& r) { r.SetFilterType(FilterGradientBevel); }},
        {"blur passes of 6 bits",
         [](CFilterItem& r) {
             r.SetFilterType(FilterBlur);
             static_cast<CBlurFilter*>(r.m_pFilter)->m_Passes = 32;
         }},
        {"id that is not the filter's",
         [](CFilterItem& r) {
             r.SetFilterType(FilterBlur);
             r.m_FilterID = 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFilterItem record(&document);
        c.make(record);
        CSWFStream out;
        EXPECT_FALSE(record.WriteSWF(&out));
        // A write that fails may already have put the filter ID byte out, but nothing after it.
        EXPECT_LE(out.GetSize(), 1u);  // at most the filter id
    }
}

TEST_F(Filters, TruncatedFilterFails) {
    const Bytes bevel = Cat({{3}, kRed, kBlue, Fixed(1), Fixed(2), Fixed(3), Fixed(4), Fixed8(0.5), {0xB3}});
    // Every proper prefix of the bevel record, from one byte up to one byte short of whole, must
    // fail to read.
    for (size_t size = 1; size < bevel.size(); ++size) {
        SCOPED_TRACE(size);
        CFilterItem record(&document);
        EXPECT_FALSE(Read(record, Bytes(bevel.begin(), bevel.begin() + static_cast<long>(size))));
    }
}

TEST_F(Filters, NumberItemsReadAndWriteTheirFileForms) {
    struct Case {
        int classId;
        Bytes bytes;
    };
    const Case cases[] = {
        {ClassId::CUInt8, {0xAB}},
        {ClassId::CFloat16, {0x00, 0x3C}},  // 1.0
        {ClassId::CFloat, Float(-2.5f)},
        {ClassId::CDouble, {0x00, 0x00, 0xF8, 0x3F, 0x00, 0x00, 0x00, 0x00}},  // 1.5, high word first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classId);
        CSWFObject* made = nullptr;
        // Each item is made from its class ID alone. It reads its bytes whole, and a copy of it
        // writes back the same bytes.
        ASSERT_TRUE(NewInstance(c.classId, made, &document, NoItemStyle));
        std::unique_ptr<CSWFObject> item(made);
        ReadWhole(*static_cast<CSWFItem*>(made), c.bytes);
        CSWFObject* copy = nullptr;
        made->MakeCopy(&document, NoItemStyle, copy);
        std::unique_ptr<CSWFObject> owned(copy);
        EXPECT_EQ(Written(*static_cast<CSWFItem*>(copy)), c.bytes);
        // A value cut short fails.
        EXPECT_FALSE(Read(*static_cast<CSWFItem*>(made), Bytes(c.bytes.begin(), c.bytes.end() - 1)));
    }
    // These two checks confirm that the half float and the double decode to the values named in
    // the cases.
    CFloat16 half(&document);
    ReadWhole(half, {0x00, 0x3C});
    EXPECT_EQ(half.m_Value, 1.0f);
    CDouble wide(&document);
    ReadWhole(wide, {0x00, 0x00, 0xF8, 0x3F, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(wide.m_Value, 1.5);
}

TEST_F(Filters, ScalingGridFields) {
    // Character 7; RECT of 4-bit fields 1, 2, 3, 4.
    CDefineScalingGridTag tag(&document);
    // Bits takes pairs of value and width. The first pair, 4 in 5 bits, gives the field width, so
    // the fields 1 to 4 follow at 4 bits each and YMax is the last of them.
    ReadWhole(tag, Cat({U16(7), Bits({{4, 5}, {1, 4}, {2, 4}, {3, 4}, {4, 4}})}));
    EXPECT_EQ(tag.m_CharacterID, 7);
    EXPECT_EQ(tag.m_pSplitter->m_YMax, 4);
}

}  // namespace
