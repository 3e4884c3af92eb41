/*
 * Checks the four bit-packed geometric records, rectangle, matrix, colour transform and colour,
 * against CSWFStream. Values are set and written, and their layout is checked either by reading
 * fields back with the stream's bit getters or against fixtures packed by hand with Pack; the
 * bytes are then read into a fresh item and compared. Writes with no encoding go through
 * SinkOwner, a CSWFObject whose document sink is a RecordingSink, and ExpectWriteRefused requires
 * one error-level CantWrite naming the item's class and an empty stream. The last tests cover
 * short reads, streams that cannot grow, and MakeCopy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CXFormItem.h"
#include "ColorItem.h"
#include "MatrixItem.h"
#include "RecordingSink.h"
#include "RectItem.h"
#include "SWFStream.h"

namespace {

using Bytes = std::vector<uint8_t>;

// 2^30: a signed 31-bit field holds -2^30 through 2^30 - 1, the range the rectangle and
// translation tests probe.
constexpr int32_t Two30 = int32_t{1} << 30;

// A bit field of a hand-made record; negative values are written in two's
// complement.
struct Field {
    int64_t value;
    uint8_t width;
};

Bytes Pack(std::initializer_list<Field> fields) {
    CSWFStream s;
    // Cast to uint32_t before writing, so -5 in five bits goes out as 11011.
    for (const Field& f : fields) EXPECT_TRUE(s.WriteBits(static_cast<uint32_t>(f.value), f.width));
    // Pads the last partial byte so every field is in the returned bytes.
    s.FlushBits();
    return Bytes(s.GetData(), s.GetData() + s.GetSize());
}

// An empty stream yields an empty vector without reading GetData.
Bytes Contents(const CSWFStream& s) { return s.GetSize() ? Bytes(s.GetData(), s.GetData() + s.GetSize()) : Bytes{}; }

void Fill(CSWFStream& s, const Bytes& bytes) {
    ASSERT_TRUE(s.WriteBuf(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // Rewinds so the item reads from the first byte just written.
    s.SetPosition(0);
}

// Reads `bytes` into `item`; the whole record must be consumed.
void ReadWhole(CSWFItem& item, const Bytes& bytes) {
    CSWFStream s;
    Fill(s, bytes);
    ASSERT_TRUE(item.ReadSWF(&s));
    // 0 left means the record took every byte; a read past the end leaves it negative, as the
    // short-read test shows.
    EXPECT_EQ(s.GetDataRest(), 0);
}

Bytes Written(CSWFItem& item) {
    CSWFStream s;
    EXPECT_TRUE(item.WriteSWF(&s));
    return Contents(s);
}

// Stands in for the document: the owner whose sink the records report to.
class SinkOwner : public CSWFObject {
public:
    mutable RecordingSink sink;

protected:
    // Items built with this owner report their messages here.
    CLowCoreInterface* GetDocumentSink() const override { return &sink; }
};

// A value with no encoding fails the write with "can't write" at error level,
// and nothing reaches the stream.
void ExpectWriteRefused(CSWFItem& item, const SinkOwner& owner) {
    CSWFStream s;
    EXPECT_FALSE(item.WriteSWF(&s));
    // A refused write puts no partial record in the stream.
    EXPECT_EQ(s.GetSize(), 0u);
    ASSERT_EQ(owner.sink.messages.size(), 1u);
    EXPECT_EQ(owner.sink.messages[0].code, MessageCode::CantWrite);
    EXPECT_EQ(owner.sink.messages[0].level, MessageLevel::Error);
    EXPECT_EQ(owner.sink.messages[0].source, item.GetClassName());
}

void SetRect(CRectItem& r, int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax) {
    r.m_XMin = xMin;
    r.m_XMax = xMax;
    r.m_YMin = yMin;
    r.m_YMax = yMax;
}

// ---------------------------------------------------------------- RECT

TEST(RectItem, WritesTheCommonWidthAndReadsBack) {
    struct Case {
        const char* name;
        int32_t xMin, xMax, yMin, yMax;
        uint8_t nbits;
    };
    // The width is that of the widest coordinate in two's complement: -4 needs 4 bits (1100);
    // 11000 is below 2^14, so 14 bits plus sign, 15.
    const Case cases[] = {
        {"all zero", 0, 0, 0, 0, 0},
        {"negative measured by magnitude", -4, 0, 0, 0, 4},
        {"stage 550x400", 0, 11000, 0, 8000, 15},
        {"largest magnitudes", -(Two30 - 1), Two30 - 1, 0, 0, 31},
        // Magnitude 2^30 would name 32 bits; two's complement holds it in 31.
        {"most negative of the field", -Two30, 0, 0, 0, 31},
        {"most negative beside the largest", -Two30, Two30 - 1, -Two30, 5, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRectItem rect;
        SetRect(rect, c.xMin, c.xMax, c.yMin, c.yMax);
        const Bytes bytes = Written(rect);
        ASSERT_FALSE(bytes.empty());
        // The first five bits hold the width.
        EXPECT_EQ(bytes[0] >> 3, c.nbits);
        // Five width bits plus four fields, rounded up to bytes: the stage gives 5 + 60 = 65 bits,
        // 9 bytes; all zero gives 5 bits, 1 byte.
        EXPECT_EQ(bytes.size(), (5u + 4u * c.nbits + 7u) / 8u);

        CRectItem back;
        ReadWhole(back, bytes);
        EXPECT_EQ(back.m_XMin, c.xMin);
        EXPECT_EQ(back.m_XMax, c.xMax);
        EXPECT_EQ(back.m_YMin, c.yMin);
        EXPECT_EQ(back.m_YMax, c.yMax);
    }
    CRectItem stage;
    SetRect(stage, 0, 11000, 0, 8000);
    // Pins the exact bytes of the 550x400 stage.
    EXPECT_EQ(Written(stage), (Bytes{0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00}));
}

TEST(RectItem, CoordinateBeyond31BitsFailsTheWrite) {
    // Each row puts one coordinate outside -2^30 through 2^30 - 1.
    const int32_t tooLarge[][4] = {
        {Two30, 0, 0, 0},
        {0, 0, 0, std::numeric_limits<int32_t>::max()},
        {0, std::numeric_limits<int32_t>::min(), 0, 0},
        {0, 0, -Two30 - 1, 0},
    };
    for (const auto& c : tooLarge) {
        SCOPED_TRACE(testing::Message() << c[0] << " " << c[1] << " " << c[2] << " " << c[3]);
        SinkOwner owner;
        CRectItem rect(&owner);
        SetRect(rect, c[0], c[1], c[2], c[3]);
        ExpectWriteRefused(rect, owner);
    }
}

// ---------------------------------------------------------------- MATRIX

struct MatrixLayout {
    int scale;  // width of a term pair, -1 when absent
    int rotate;
    int translate;
};

// Reads back the matrix layout: for scale and then rotate a presence bit and, when set, a five-bit
// width and two terms of that width, which are skipped; then the five-bit width of the
// translation. A pair left at -1 was absent.
MatrixLayout LayoutOf(const Bytes& bytes) {
    CSWFStream s;
    Fill(s, bytes);
    MatrixLayout layout{-1, -1, -1};
    for (int* width : {&layout.scale, &layout.rotate}) {
        if (!s.GetBool()) continue;
        *width = static_cast<int>(s.GetU(5));
        s.GetU(static_cast<uint8_t>(*width));
        s.GetU(static_cast<uint8_t>(*width));
    }
    layout.translate = static_cast<int>(s.GetU(5));
    return layout;
}

void SetMatrix(CMatrixItem& m, float sx, float sy, float r0, float r1, int32_t tx, int32_t ty) {
    m.m_ScaleX = sx;
    m.m_ScaleY = sy;
    m.m_RotateSkew0 = r0;
    m.m_RotateSkew1 = r1;
    m.m_TranslateX = tx;
    m.m_TranslateY = ty;
}

TEST(MatrixItem, WritesEachPairInItsWidthAndReadsBack) {
    struct Case {
        const char* name;
        float in[4];
        int32_t tx, ty;
        MatrixLayout layout;
        float back[4];
    };
    // Widths follow from the 16.16 terms: 131071.6/65536 rounds to 131072, 2^17, so 18 bits plus
    // sign gives 19; 0.5 becomes 32768, needing 17; translation 20 fits 5 bits plus sign, 6;
    // identity writes neither pair and a zero-width translation.
    const Case cases[] = {
        {"identity", {1, 1, 0, 0}, 0, 0, {-1, -1, 0}, {1, 1, 0, 0}},
        {"translation only", {1, 1, 0, 0}, 20, -20, {-1, -1, 6}, {1, 1, 0, 0}},
        {"rounding up needs the wider width", {131071.6f / 65536.0f, 1, 0, 0}, 0, 0, {19, -1, 0}, {2, 1, 0, 0}},
        {"zero scale keeps its presence bit", {0, 0, 0, 0}, 0, 0, {0, -1, 0}, {0, 0, 0, 0}},
        {"rotation that rounds to nothing", {1, 1, 1e-6f, -1e-6f}, 0, 0, {-1, 0, 0}, {1, 1, 0, 0}},
        {"rotation and skew", {1, 1, 0.5f, -0.25f}, 0, 0, {-1, 17, 0}, {1, 1, 0.5f, -0.25f}},
        {"largest terms and translation",
         {-16384, 16383.5f, 0, 0},
         -Two30,
         Two30 - 1,
         {31, -1, 31},
         {-16384, 16383.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMatrixItem matrix;
        SetMatrix(matrix, c.in[0], c.in[1], c.in[2], c.in[3], c.tx, c.ty);
        const Bytes bytes = Written(matrix);
        const MatrixLayout layout = LayoutOf(bytes);
        EXPECT_EQ(layout.scale, c.layout.scale);
        EXPECT_EQ(layout.rotate, c.layout.rotate);
        EXPECT_EQ(layout.translate, c.layout.translate);

        CMatrixItem back;
        // Filled with 7 so a pair absent from the bytes must be reset by the read: scale to 1,
        // rotate to 0.
        SetMatrix(back, 7, 7, 7, 7, 7, 7);
        ReadWhole(back, bytes);
        EXPECT_EQ(back.m_ScaleX, c.back[0]);
        EXPECT_EQ(back.m_ScaleY, c.back[1]);
        EXPECT_EQ(back.m_RotateSkew0, c.back[2]);
        EXPECT_EQ(back.m_RotateSkew1, c.back[3]);
        EXPECT_EQ(back.m_TranslateX, c.tx);
        EXPECT_EQ(back.m_TranslateY, c.ty);
    }
    CMatrixItem identity;
    // Two clear presence bits and a zero translation width: 7 bits, one zero byte.
    EXPECT_EQ(Written(identity), Bytes{0x00});
}

// A term read from a file and written back comes back as the float it was
// read as, also at the edges of the widest field.
TEST(MatrixItem, TermsReadFromTheWidestFieldAreWrittenBack) {
    struct Case {
        const char* name;
        int64_t scaleX, scaleY;  // 16.16 fields in the file
        int32_t tx;
        float readX, readY;
        int64_t writtenX, writtenY;  // the 16.16 values written back
    };
    const Case cases[] = {
        // The float of 2^30 - 1 is 16384.0, one step past the field: clamped.
        {"top of the field", Two30 - 1, 2, 0, 16384.0f, 2 / 65536.0f, Two30 - 1, 2},
        // -2^30 fits only by the two's-complement width.
        {"bottom of the field", -Two30, 3, -Two30, -16384.0f, 3 / 65536.0f, -Two30, 3},
        // 24 significant bits are kept: 256 + 1/65536 comes back as 256.0.
        {"more than 24 significant bits", 256 * 65536 + 1, 65536, 0, 256.0f, 1.0f, 256 * 65536, 65536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes fixture =
            Pack({{1, 1}, {31, 5}, {c.scaleX, 31}, {c.scaleY, 31}, {0, 1}, {31, 5}, {c.tx, 31}, {0, 31}});
        CMatrixItem matrix;
        ReadWhole(matrix, fixture);
        EXPECT_EQ(matrix.m_ScaleX, c.readX);
        EXPECT_EQ(matrix.m_ScaleY, c.readY);
        EXPECT_EQ(matrix.m_TranslateX, c.tx);

        const Bytes bytes = Written(matrix);
        CSWFStream s;
        Fill(s, bytes);
        ASSERT_TRUE(s.GetBool());
        // The written width is read so the two scale terms can be taken as signed values.
        const uint8_t n = static_cast<uint8_t>(s.GetU(5));
        EXPECT_EQ(s.GetS(n), c.writtenX);
        EXPECT_EQ(s.GetS(n), c.writtenY);

        CMatrixItem back;
        ReadWhole(back, bytes);
        // Reading what was written gives the same floats as the first read.
        EXPECT_EQ(back.m_ScaleX, c.readX);
        EXPECT_EQ(back.m_ScaleY, c.readY);
        EXPECT_EQ(back.m_TranslateX, c.tx);
    }
}

TEST(MatrixItem, TermWithoutEncodingFailsTheWrite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The next float above 16384, the first value past the top of a 16.16 term.
    const float pastTop = std::nextafter(16384.0f, 20000.0f);
    struct Case {
        const char* name;
        float terms[4];
        int32_t tx, ty;
    };
    // NaN and infinities have no fixed-point encoding; 1e9 and a translation of 2^30 lie past 31
    // signed bits.
    const Case cases[] = {
        {"scale past the top", {pastTop, 1, 0, 0}, 0, 0},
        {"scale past the bottom", {1, -pastTop, 0, 0}, 0, 0},
        {"rotation far out", {1, 1, 0, 1e9f}, 0, 0},
        {"scale not a number", {nan, 1, 0, 0}, 0, 0},
        {"rotation infinite", {1, 1, -inf, 0}, 0, 0},
        {"translation of 2^30", {1, 1, 0, 0}, Two30, 0},
        {"most negative translation", {1, 1, 0, 0}, 0, std::numeric_limits<int32_t>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SinkOwner owner;
        CMatrixItem matrix(&owner);
        SetMatrix(matrix, c.terms[0], c.terms[1], c.terms[2], c.terms[3], c.tx, c.ty);
        ExpectWriteRefused(matrix, owner);
    }
}

// The identity tests compare float values: NaN differs from 1 and so counts as scale, -0.0 equals
// 0 and so counts as no rotation, while 1e-6 counts as rotation though it rounds to 0 when
// written. SetEmpty clears the translation too.
TEST(MatrixItem, IdentityTests) {
    CMatrixItem m;
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_FALSE(m.GetHasScale());
    EXPECT_FALSE(m.GetHasRotate());

    m.m_ScaleY = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(m.GetHasScale());
    m.m_RotateSkew0 = -0.0f;
    EXPECT_FALSE(m.GetHasRotate());
    m.m_RotateSkew1 = 1e-6f;
    EXPECT_TRUE(m.GetHasRotate());
    m.m_TranslateY = 1;
    m.SetEmpty();
    EXPECT_TRUE(m.IsEmpty());

    // Translation alone makes the matrix non-empty without giving it a scale.
    m.m_TranslateX = -1;
    EXPECT_FALSE(m.IsEmpty());
    EXPECT_FALSE(m.GetHasScale());
}

// ---------------------------------------------------------------- CXFORM

struct Terms {
    int32_t mult[4];
    int32_t add[4];
};

Terms TermsOf(const CCXFormItem& c) {
    return {{c.m_RedMultTerm, c.m_GreenMultTerm, c.m_BlueMultTerm, c.m_AlphaMultTerm},
            {c.m_RedAddTerm, c.m_GreenAddTerm, c.m_BlueAddTerm, c.m_AlphaAddTerm}};
}

void ExpectTerms(const CCXFormItem& c, const Terms& expected) {
    const Terms actual = TermsOf(c);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(actual.mult[i], expected.mult[i]) << "multiply term " << i;
        EXPECT_EQ(actual.add[i], expected.add[i]) << "add term " << i;
    }
}

TEST(CXFormItem, ReadsAndWritesOnlyTheTermsThatDifferFromIdentity) {
    struct Case {
        const char* name;
        bool hasAlpha;
        Bytes fixture;
        Terms read;
        Bytes written;
    };
    // Add bit set, multiply bit clear, a 4-bit width of 5, then three 5-bit add terms: 10 and -5
    // need 4 bits plus sign.
    const Bytes addOnly = Pack({{1, 1}, {0, 1}, {5, 4}, {10, 5}, {-5, 5}, {0, 5}});
    // Both groups with width 10, which 256 needs (9 bits plus sign); each group ends with its
    // alpha term.
    const Bytes withAlpha = Pack({{1, 1},
                                  {1, 1},
                                  {10, 4},
                                  {128, 10},
                                  {256, 10},
                                  {256, 10},
                                  {0, 10},  //
                                  {-1, 10},
                                  {0, 10},
                                  {0, 10},
                                  {255, 10}});
    // Multiply terms of 1 in width 2 and no add terms; alpha is off, so its multiply term stays at
    // 256.
    const Bytes multOfOne = Pack({{0, 1}, {1, 1}, {2, 4}, {1, 2}, {1, 2}, {1, 2}});
    const Bytes widest = Pack({{1, 1}, {0, 1}, {15, 4}, {-16384, 15}, {0, 15}, {16383, 15}});
    // Terms not in the bytes come out as identity, 256 to multiply and 0 to add. On write a
    // multiply group that is all 256 is dropped and the width shrinks to the terms kept, from 10
    // bits to 5 in the second case.
    const Case cases[] = {
        {"no multiply terms", false, addOnly, {{256, 256, 256, 256}, {10, -5, 0, 0}}, addOnly},
        {"multiply terms of 256 are dropped",
         false,
         Pack({{1, 1}, {1, 1}, {10, 4}, {256, 10}, {256, 10}, {256, 10}, {10, 10}, {-5, 10}, {0, 10}}),
         {{256, 256, 256, 256}, {10, -5, 0, 0}},
         addOnly},
        {"only multiply terms of 256",
         false,
         Pack({{0, 1}, {1, 1}, {10, 4}, {256, 10}, {256, 10}, {256, 10}}),
         {{256, 256, 256, 256}, {0, 0, 0, 0}},
         Bytes{0x00}},
        {"multiply terms of 1 are kept", false, multOfOne, {{1, 1, 1, 256}, {0, 0, 0, 0}}, multOfOne},
        {"alpha terms", true, withAlpha, {{128, 256, 256, 0}, {-1, 0, 0, 255}}, withAlpha},
        // -16384 fits 15 bits only by the two's-complement width.
        {"most negative term of the widest field",
         false,
         widest,
         {{256, 256, 256, 256}, {-16384, 0, 16383, 0}},
         widest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCXFormItem cxform;
        cxform.m_HasAlpha = c.hasAlpha;
        ReadWhole(cxform, c.fixture);
        ExpectTerms(cxform, c.read);
        EXPECT_EQ(Written(cxform), c.written);
    }
}

// A byte with both presence bits clear leaves the terms as they were instead of resetting them to
// identity.
TEST(CXFormItem, ReadWithoutTermsKeepsTheTermsItHolds) {
    CCXFormItem cxform;
    cxform.m_RedMultTerm = 3;
    cxform.m_GreenAddTerm = 4;
    ReadWhole(cxform, Bytes{0x00});
    EXPECT_EQ(cxform.m_RedMultTerm, 3);
    EXPECT_EQ(cxform.m_GreenAddTerm, 4);
}

TEST(CXFormItem, TermBeyond15BitsFailsTheWrite) {
    // Each setter pushes one term outside -16384 through 16383, the range of 15 signed bits; the
    // last counts only because alpha is on.
    const std::function<void(CCXFormItem&)> setters[] = {
        [](CCXFormItem& c) { c.m_RedAddTerm = 16384; },
        [](CCXFormItem& c) { c.m_BlueMultTerm = -16385; },
        [](CCXFormItem& c) { c.m_GreenAddTerm = std::numeric_limits<int32_t>::min(); },
        [](CCXFormItem& c) {
            c.m_HasAlpha = true;
            c.m_AlphaAddTerm = 20000;
        },
    };
    for (size_t i = 0; i < std::size(setters); ++i) {
        SCOPED_TRACE(i);
        SinkOwner owner;
        CCXFormItem cxform(&owner);
        setters[i](cxform);
        ExpectWriteRefused(cxform, owner);
    }

    // Alpha terms out of range do not matter while the transform has no alpha.
    CCXFormItem noAlpha;
    noAlpha.m_AlphaAddTerm = 20000;
    EXPECT_EQ(Written(noAlpha), Bytes{0x00});
}

// The alpha terms differ from identity yet count only when m_HasAlpha is set; SetEmpty clears that
// flag and puts every term back to 256 and 0.
TEST(CXFormItem, IdentityTestsCountAlphaOnlyWithAlpha) {
    CCXFormItem c;
    EXPECT_TRUE(c.IsEmpty());
    c.m_AlphaAddTerm = 5;
    c.m_AlphaMultTerm = 0;
    EXPECT_FALSE(c.GetHasAddTerms());
    EXPECT_FALSE(c.GetHasMultTerms());
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_EQ(Written(c), Bytes{0x00});

    c.m_HasAlpha = true;
    EXPECT_TRUE(c.GetHasAddTerms());
    EXPECT_TRUE(c.GetHasMultTerms());
    EXPECT_FALSE(c.IsEmpty());

    c.m_RedAddTerm = -1;
    c.SetEmpty();
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_FALSE(c.m_HasAlpha);
    ExpectTerms(c, {{256, 256, 256, 256}, {0, 0, 0, 0}});
}

// ---------------------------------------------------------------- colour

size_t ColorBytes(CColorItem& color) { return Written(color).size(); }

// Style 3 gives alpha, NoItemStyle leaves it on, styles 0 and 2 drop it and 4 turns it back on;
// constructing with 0, 1, 2, 5 or 255 leaves it off, and the default colour writes white in three
// bytes.
TEST(ColorItem, AlphaFollowsTheStyle) {
    CColorItem rgba(nullptr, 3);
    EXPECT_TRUE(rgba.m_HasAlpha);
    ReadWhole(rgba, Bytes{1, 2, 3, 4});
    EXPECT_EQ(rgba.m_Red, 1);
    EXPECT_EQ(rgba.m_Alpha, 4);
    EXPECT_EQ(Written(rgba), (Bytes{1, 2, 3, 4}));

    rgba.SetItemStyle(NoItemStyle);
    EXPECT_EQ(ColorBytes(rgba), 4u);
    rgba.SetItemStyle(2);
    EXPECT_EQ(ColorBytes(rgba), 3u);
    EXPECT_EQ(rgba.m_Style, 2);
    rgba.SetItemStyle(0);
    EXPECT_EQ(ColorBytes(rgba), 3u);
    rgba.SetItemStyle(4);
    EXPECT_EQ(ColorBytes(rgba), 4u);

    for (uint8_t style : {0, 1, 2, 5, 255}) {
        CColorItem rgb(nullptr, style);
        EXPECT_FALSE(rgb.m_HasAlpha) << int{style};
    }
    CColorItem white;
    EXPECT_EQ(Written(white), (Bytes{255, 255, 255}));
}

TEST(ColorItem, ChannelsFollowTheBitsBeforeThemWithoutAlignment) {
    CColorItem color(nullptr, 1);
    color.m_Red = 0x12;
    color.m_Green = 0x34;
    color.m_Blue = 0x56;
    CSWFStream s;
    // Three bits first leave the stream unaligned: 101 followed by 0x12, 00010010, makes the first
    // byte 10100010, 0xA2.
    ASSERT_TRUE(s.WriteBits(0b101, 3));
    ASSERT_TRUE(color.WriteSWF(&s));
    s.FlushBits();
    EXPECT_EQ(Contents(s), (Bytes{0xA2, 0x46, 0x8A, 0xC0}));

    // Back to the start and past the same three bits, so the colour reads from the unaligned
    // position.
    s.SetPosition(0);
    EXPECT_EQ(s.GetU(3), 0b101u);
    CColorItem back(nullptr, 1);
    ASSERT_TRUE(back.ReadSWF(&s));
    EXPECT_EQ(back.m_Red, 0x12);
    EXPECT_EQ(back.m_Green, 0x34);
    EXPECT_EQ(back.m_Blue, 0x56);
}

// ---------------------------------------------------------------- all four

// A record cut short reads 0 past the end (a presence bit there reads as
// absent) and fails through the shortage.
TEST(GeometricRecords, ShortReadGivesZeroPastTheEndAndFails) {
    CSWFStream s;

    Fill(s, Bytes{0x78, 0x00, 0x05, 0x5F, 0x00});  // the 550x400 stage, cut after XMax
    CRectItem rect;
    SetRect(rect, 9, 9, 9, 9);
    // XMin and XMax are in the bytes; YMin and YMax lie past the end and read 0, overwriting the
    // 9s, and GetDataRest goes negative.
    EXPECT_FALSE(rect.ReadSWF(&s));
    EXPECT_EQ(rect.m_XMin, 0);
    EXPECT_EQ(rect.m_XMax, 11000);
    EXPECT_EQ(rect.m_YMin, 0);
    EXPECT_EQ(rect.m_YMax, 0);
    EXPECT_LT(s.GetDataRest(), 0);

    CSWFStream m;
    Bytes matrixBytes = Pack({{1, 1}, {20, 5}, {0x20000, 20}, {0x30000, 20}, {1, 1}, {5, 5}, {3, 5}, {3, 5}});
    matrixBytes.resize(4);  // ends inside m_ScaleY
    Fill(m, matrixBytes);
    CMatrixItem matrix;
    SetMatrix(matrix, 7, 7, 7, 7, 7, 7);
    // ScaleX, 0x20000 in 16.16, is 2.0; ScaleY runs past the end and reads 0, the rotate presence
    // bit there reads as absent so both rotate terms become 0, and the translation reads 0.
    EXPECT_FALSE(matrix.ReadSWF(&m));
    EXPECT_EQ(matrix.m_ScaleX, 2.0f);
    EXPECT_EQ(matrix.m_ScaleY, 0.0f);
    EXPECT_EQ(matrix.m_RotateSkew0, 0.0f);
    EXPECT_EQ(matrix.m_RotateSkew1, 0.0f);
    EXPECT_EQ(matrix.m_TranslateX, 0);

    CSWFStream c;
    Bytes cxformBytes = Pack({{1, 1}, {1, 1}, {8, 4}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}});
    cxformBytes.resize(1);  // ends inside m_RedMultTerm
    Fill(c, cxformBytes);
    CCXFormItem cxform;
    cxform.m_BlueAddTerm = 9;
    EXPECT_FALSE(cxform.ReadSWF(&c));
    // Every term the read touches comes out 0, the preset blue add term included; alpha is off, so
    // its multiply term keeps 256.
    ExpectTerms(cxform, {{0, 0, 0, 256}, {0, 0, 0, 0}});

    CSWFStream k;
    Fill(k, Bytes{1, 2});
    CColorItem color;
    // Red and green come from the two bytes; blue lies past the end and reads 0.
    EXPECT_FALSE(color.ReadSWF(&k));
    EXPECT_EQ(color.m_Green, 2);
    EXPECT_EQ(color.m_Blue, 0);
}

// Writing into a view too small for the record fails instead of reporting
// success.
TEST(GeometricRecords, WriteFailsWhenTheStreamCannotGrow) {
    CRectItem rect;
    SetRect(rect, 0, 11000, 0, 8000);
    CMatrixItem matrix;
    SetMatrix(matrix, 2, 2, 0, 0, 100, 100);
    CCXFormItem cxform;
    cxform.m_RedMultTerm = 128;
    CColorItem color;
    CSWFItem* records[] = {&rect, &matrix, &cxform, &color};
    for (CSWFItem* record : records) {
        SCOPED_TRACE(record->GetClassName());
        uint8_t byte = 0;
        CSWFStream view;
        // The view over one byte cannot grow, and every record here needs more than one byte.
        ASSERT_TRUE(view.Assign(&byte, 1));
        EXPECT_FALSE(record->WriteSWF(&view));
        // A null stream fails both the write and the read.
        EXPECT_FALSE(record->WriteSWF(nullptr));
        EXPECT_FALSE(record->ReadSWF(nullptr));
    }
}

TEST(GeometricRecords, MakeCopyCopiesEveryField) {
    SinkOwner owner;

    CRectItem rect;
    SetRect(rect, -1, 2, -3, 4);
    CSWFObject* slot = nullptr;
    // The copy takes the owner and style passed in rather than those of the source, and the caller
    // owns the new object.
    rect.MakeCopy(&owner, 6, slot);
    std::unique_ptr<CSWFObject> rectCopy(slot);
    ASSERT_NE(slot, nullptr);
    auto* r = static_cast<CRectItem*>(slot);
    EXPECT_EQ(r->GetClassID(), ClassId::CRectItem);
    EXPECT_EQ(r->m_pOwner, &owner);
    EXPECT_EQ(r->m_Style, 6);
    EXPECT_EQ(Written(*r), Written(rect));

    CMatrixItem matrix;
    SetMatrix(matrix, 1.5f, -2, 0.25f, -0.5f, 30, -40);
    slot = nullptr;
    matrix.MakeCopy(&owner, 6, slot);
    std::unique_ptr<CSWFObject> matrixCopy(slot);
    ASSERT_NE(slot, nullptr);
    auto* m = static_cast<CMatrixItem*>(slot);
    EXPECT_EQ(m->m_ScaleX, 1.5f);
    EXPECT_EQ(m->m_ScaleY, -2.0f);
    EXPECT_EQ(m->m_RotateSkew0, 0.25f);
    EXPECT_EQ(m->m_RotateSkew1, -0.5f);
    EXPECT_EQ(m->m_TranslateX, 30);
    EXPECT_EQ(m->m_TranslateY, -40);

    CCXFormItem cxform;
    cxform.m_HasAlpha = true;
    const Terms terms = {{1, 2, 3, 4}, {-5, -6, -7, -8}};
    int32_t* fields[] = {&cxform.m_RedMultTerm,   &cxform.m_GreenMultTerm, &cxform.m_BlueMultTerm,
                         &cxform.m_AlphaMultTerm, &cxform.m_RedAddTerm,    &cxform.m_GreenAddTerm,
                         &cxform.m_BlueAddTerm,   &cxform.m_AlphaAddTerm};
    for (int i = 0; i < 4; ++i) {
        *fields[i] = terms.mult[i];
        *fields[4 + i] = terms.add[i];
    }
    slot = nullptr;
    cxform.MakeCopy(&owner, 6, slot);
    std::unique_ptr<CSWFObject> cxformCopy(slot);
    ASSERT_NE(slot, nullptr);
    auto* c = static_cast<CCXFormItem*>(slot);
    EXPECT_TRUE(c->m_HasAlpha);
    ExpectTerms(*c, terms);

    // The copy keeps the source's alpha although its style would not give it.
    CColorItem color(nullptr, 3);
    color.m_Red = 1;
    color.m_Green = 2;
    color.m_Blue = 3;
    color.m_Alpha = 4;
    slot = nullptr;
    color.MakeCopy(&owner, 1, slot);
    std::unique_ptr<CSWFObject> colorCopy(slot);
    ASSERT_NE(slot, nullptr);
    auto* k = static_cast<CColorItem*>(slot);
    EXPECT_EQ(k->m_Style, 1);
    // Four bytes: the copied alpha outlasts style 1.
    EXPECT_EQ(Written(*k), (Bytes{1, 2, 3, 4}));
}

}  // namespace
