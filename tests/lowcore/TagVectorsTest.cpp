// One table of well-formed tag bodies, each read through the tag list of a
// movie of its version into the class its code selects, written back to
// the same bytes, and deep-copied into a copy that writes them too. The
// tests of each family check the fields these bodies hold and what damaged
// bodies do.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MovieBytes.h"
#include "ObjectsNames.h"
#include "TagBodies.h"

namespace {

struct TagVector {
    const char* name;
    uint8_t version;
    uint16_t code;
    int classId;
    Bytes body;
};

// A PlaceObject3 at depth 1 whose only optional part is one filter record.
Bytes PlacedWithFilter(const Bytes& filter) { return Cat({{0x00, 0x01}, U16(1), {1}, filter}); }

std::vector<TagVector> TagVectors() {
    using namespace ClassId;
    const Bytes abc = {0x01, 0x00, 0x00, 0x00, 'x', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const Bytes alpha = Deflated(Pattern(64));
    return {
        // Control, script and container tags.
        {"label", 6, 43, CFrameLabelTag, {'a', 'b', 'c', 0}},
        {"label with named anchor", 6, 43, CFrameLabelTag, {'a', 'b', 'c', 0, 1}},
        {"background colour", 6, 9, CSetBackGroundColorTag, {0x10, 0x20, 0x30}},
        {"tab index", 7, 66, CSetTabIndex, {0x05, 0x00, 0x02, 0x01}},
        {"script limits", 7, 65, CScriptLimitsTag, {0x00, 0x01, 0x3C, 0x00}},
        {"file attributes", 9, 69, CFileAttributesTag, {0x19, 0x00, 0x00, 0x00}},
        {"file attributes with a later flag", 9, 69, CFileAttributesTag, {0x48, 0x00, 0x00, 0x00}},
        {"metadata", 9, 77, CMetadataTag, {'<', 'r', '/', '>', 0}},
        {"symbol classes", 9, 76, CSymbolClassTag, {0x02, 0x00, 0x01, 0x00, 'A', 0, 0x00, 0x00, 'M', 'a', 'i', 'n', 0}},
        {"scenes and frame labels",
         9,
         86,
         CDefineSceneAndFrameLabelDataTag,
         {0x01, 0x00, 'S', 0, 0x02, 0x00, 'a', 0, 0x85, 0x01, 'b', 0}},
        {"export", 6, 56, CExportAssetsTag, {0x01, 0x00, 0x07, 0x00, 'c', 'l', 'i', 'p', 0}},
        {"import", 6, 57, CImportAssetsTag, {'u', '.', 's', 'w', 'f', 0, 0x01, 0x00, 0x03, 0x00, 'x', 0}},
        {"import 2", 8, 71, CImportAssets2Tag, {'u', 0, 0x01, 0x00, 0x01, 0x00, 0x03, 0x00, 'x', 0}},
        {"import 2 with reserved byte 0",
         8,
         71,
         CImportAssets2Tag,
         {'u', 0, 0x00, 0x00, 0x01, 0x00, 0x03, 0x00, 'x', 0}},
        {"protect", 6, 24, CProtectTag, {}},
        {"protect with password", 6, 24, CProtectTag, {'$', '1', '$', 0}},
        {"debugger", 6, 58, CEnableDebuggerTag, {0x00, 0x00, 'h', 0}},
        {"debugger 2", 6, 64, CEnableDebugger2Tag, {0x00, 0x00, 'h', 0}},
        {"ABC", 9, 72, CDoAbcTag, {1, 2, 3, 4, 5}},
        {"ABC 2", 9, 82, CDoAbc2Tag, abc},
        {"binary data", 9, 87, CDefineBinaryDataTag, {0x09, 0x00, 0, 0, 0, 0, 0xAA, 0xBB}},
        {"binary data with reserved bits", 9, 87, CDefineBinaryDataTag, {0x01, 0x00, 0x00, 0x00, 0x00, 0x07, 0xEE}},
        {"free character", 6, 3, CFreeCharacterTag, {0x04, 0x00, 0x05, 0x00}},
        {"sprite", 6, 39, CDefineSpriteTag, kSpriteBody},
        {"scaling grid", 8, 78, CDefineScalingGridTag, Cat({U16(7), Bits({{4, 5}, {1, 4}, {2, 4}, {3, 4}, {4, 4}})})},
        {"action", 6, 12, CDoActionTag, kStop},
        {"init action", 6, 59, CDoInitActionsTag, Cat({U16(5), kPlay})},

        // Display list.
        {"place", 8, 4, CPlaceObjectTag, Cat({U16(1), U16(1), kMoved, kHalfRed})},
        {"place 2, move only", 6, 26, CPlaceObject2Tag, Cat({{0x01}, U16(3)})},
        {"place 2, every field", 6, 26, CPlaceObject2Tag,
         Cat({{0x7F}, U16(5), U16(9), kMoved, kAddTerms, U16(300), {'i', 'n', 's', 't', 0}, U16(7)})},
        {"place 2, character and name", 6, 26, CPlaceObject2Tag, Cat({{0x22}, U16(1), U16(2), {'a', 0}})},
        {"place 2, clip events of version 5", 5, 26, CPlaceObject2Tag,
         Cat({{0x82}, U16(1), U16(3), U16(0), U16(0x0005), U16(0x0005), U32(2), kStop, U16(0)})},
        {"place 2, clip events of version 6", 6, 26, CPlaceObject2Tag,
         Cat({{0x82},
              U16(1),
              U16(3),
              U16(0),
              U32(0x20001),
              U32(1),
              U32(2),
              kStop,
              U32(0x20000),
              U32(3),
              {0x0D},
              kStop,
              U32(0)})},
        {"place 3, cache as bitmap", 8, 70, CPlaceObject3Tag,
         Cat({{0x06, 0x04}, U16(1), U16(2), kIdentityMatrix, {0x01}})},
        {"place 3, visible", 8, 70, CPlaceObject3Tag, Cat({{0x02, 0x20}, U16(1), U16(2), {0x00}})},
        {"place 3, opaque background", 8, 70, CPlaceObject3Tag,
         Cat({{0x02, 0x40}, U16(1), U16(2), {0x11, 0x22, 0x33, 0xFF}})},
        {"place 3, class name and image", 8, 70, CPlaceObject3Tag,
         Cat({{0x02, 0x18}, U16(1), {'B', 'm', 'p', 0}, U16(2)})},
        {"place 3, every part after the clip depth", 8, 70, CPlaceObject3Tag,
         Cat({{0xC2, 0x67},
              U16(1),
              U16(2),
              U16(4),
              {1},
              Cat({{1}, Fixed(4), Fixed(4), {0x08}}),
              {0x03},
              {0x01},
              {0x01},
              {0xFF, 0xFF, 0xFF, 0x80},
              U16(0),
              U32(1),
              U32(1),
              U32(2),
              kStop,
              U32(0)})},
        {"remove", 6, 5, CReMoveObjectTag, Cat({U16(1), U16(1)})},
        {"remove 2", 6, 28, CReMoveObject2Tag, U16(2)},

        // Filters, each in a placement.
        {"drop shadow", 8, 70, CPlaceObject3Tag,
         PlacedWithFilter(Cat({{0}, kRed, Fixed(5), Fixed(6), Fixed(0.75), Fixed(4), Fixed8(1.5), {0xA1}}))},
        {"blur", 8, 70, CPlaceObject3Tag, PlacedWithFilter(Cat({{1}, Fixed(2.5), Fixed(3), {0x18}}))},
        {"blur with reserved bits", 8, 70, CPlaceObject3Tag, PlacedWithFilter(Cat({{1}, Fixed(1), Fixed(1), {0x0D}}))},
        {"glow", 8, 70, CPlaceObject3Tag, PlacedWithFilter(Cat({{2}, kBlue, Fixed(8), Fixed(9), Fixed8(2), {0x62}}))},
        {"bevel", 8, 70, CPlaceObject3Tag,
         PlacedWithFilter(Cat({{3}, kRed, kBlue, Fixed(1), Fixed(2), Fixed(3), Fixed(4), Fixed8(0.5), {0xB3}}))},
        {"gradient glow", 8, 70, CPlaceObject3Tag,
         PlacedWithFilter(
             Cat({{4, 2}, kRed, kBlue, {0x00, 0xFF}, Fixed(1), Fixed(2), Fixed(3), Fixed(4), Fixed8(1), {0x41}}))},
        {"convolution", 8, 70, CPlaceObject3Tag,
         PlacedWithFilter(Cat({{5, 3, 3}, Float(9), Float(0.5f), Floats(9, 1), kBlue, {0x02}}))},
        {"colour matrix", 8, 70, CPlaceObject3Tag, PlacedWithFilter(Cat({{6}, Floats(20, -3)}))},
        {"gradient bevel", 8, 70, CPlaceObject3Tag,
         PlacedWithFilter(Cat({{7, 1}, kRed, {0x80}, Fixed(1), Fixed(1), Fixed(0), Fixed(0), Fixed8(1), {0x1F}}))},

        // Buttons.
        {"button with nothing in it", 6, 7, CDefineButtonTag, Cat({U16(7), {0x00}, {0x00}})},
        {"button", 6, 7, CDefineButtonTag, Cat({U16(1), kUpRecord, {0x00}, kStop})},
        {"button record with filter and blend bits", 6, 7, CDefineButtonTag,
         Cat({U16(1), {0x31, 0x02, 0x00, 0x01, 0x00, 0x00}, {0x00}, kStop})},
        {"button whose end record has flags", 6, 7, CDefineButtonTag, Cat({U16(1), kUpRecord, {0xB0}, kStop})},
        {"button 2 without conditions", 6, 34, CDefineButton2Tag, Button2(kUpRecord2, {})},
        {"button 2, one condition", 6, 34, CDefineButton2Tag, Button2(kUpRecord2, Condition(0, true, kStop))},
        {"button 2, two conditions", 6, 34, CDefineButton2Tag,
         Button2(kUpRecord2, Cat({Condition(6, true, kStop), Condition(0, false, kPlay)}))},
        {"button 2, blend mode and empty filter list", 6, 34, CDefineButton2Tag,
         Button2({0x31, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x03}, {})},
        {"button 2 with reserved bits", 6, 34, CDefineButton2Tag, Cat({U16(1), {0x0A}, U16(0), kUpRecord2, {0x00}})},
        {"button colour transform", 6, 23, CDefineButtonCXFormTag, Cat({U16(4), kHalfRed})},
        {"button sounds", 6, 17, CDefineButtonSoundTag, Cat({U16(4), U16(9), {0x00}, U16(0), U16(9), {0x20}, U16(0)})},

        // Sound and video.
        {"MP3 sound", 6, 14, CDefineSoundTag, Cat({U16(3), {0x2F}, U32(44100), {0x40, 0x02, 0xFF, 0xFB, 0x90, 0x00}})},
        {"stream head", 6, 18, CSoundStreamHeadTag, Cat({{0x0E, 0x0E}, U16(4410)})},
        {"stream head 2, MP3", 6, 45, CSoundStreamHead2Tag, Cat({{0x0E, 0x2F}, U16(1152), U16(0xFFFE)})},
        {"stream head 2, ADPCM", 6, 45, CSoundStreamHead2Tag, Cat({{0x0E, 0x16}, U16(2205)})},
        {"stream head with a reserved nibble", 6, 18, CSoundStreamHeadTag, Cat({{0x5E, 0x0E}, U16(10)})},
        {"stream block", 6, 19, CSoundStreamBlockTag, {1, 2, 3, 4, 5}},
        {"start sound with in-point and loops", 6, 15, CStartSoundTag, Cat({U16(9), {0x05}, U32(1000), U16(3)})},
        {"start sound with envelope and out-point", 6, 15, CStartSoundTag,
         Cat({U16(1), {0x2A}, U32(500), {2}, U32(0), U16(0), U16(0x8000), U32(44100), U16(0x8000), U16(0)})},
        {"start sound 2", 9, 89, CStartSound2Tag, Cat({{'B', 'e', 'e', 'p', 0}, {0x20}})},
        {"video stream", 6, 60, CDefineVideoStreamTag, Cat({U16(1), U16(100), U16(160), U16(120), {0x06, 2}})},
        {"video stream with reserved bits", 6, 60, CDefineVideoStreamTag,
         Cat({U16(1), U16(100), U16(160), U16(120), {0x0F, 2}})},
        {"video frame", 6, 61, CVideoFrameTag, {1, 0, 3, 0, 0x00, 0x00, 0x84, 0x00}},

        // Pictures.
        {"JPEG tables", 6, 8, CJPEGTablesTag, kJpeg},
        {"JPEG", 6, 6, CDefineBitsTag, Cat({U16(9), kJpeg})},
        {"JPEG 2", 6, 21, CDefineBitsJPEG2Tag, Cat({U16(4), kJpeg})},
        {"JPEG 2 holding a PNG", 8, 21, CDefineBitsJPEG2Tag, Cat({U16(4), kPng})},
        {"JPEG 3 with its alpha as read", 6, 35, CDefineBitsJPEG3Tag,
         Cat({U16(7), U32(static_cast<uint32_t>(kJpeg.size())), kJpeg, alpha})},
        {"JPEG 4", 10, 90, CDefineBitsJPEG4Tag,
         Cat({U16(5), U32(static_cast<uint32_t>(kJpeg.size())), U16(0x0280), kJpeg, Deflated(Pattern(16))})},
        {"lossless, palette", 6, 20, CDefineBitsLossLessTag, LossLessBody(3, 5, 2, 1, Deflated(Pattern(22), 9))},
        {"lossless, 15 bits", 6, 20, CDefineBitsLossLessTag, LossLessBody(4, 3, 2, 0, Deflated(Pattern(16), 9))},
        {"lossless, 24 bits", 6, 20, CDefineBitsLossLessTag, LossLessBody(5, 3, 2, 0, Deflated(Pattern(24), 9))},
        {"lossless 2, palette", 6, 36, CDefineBitsLossLess2Tag, LossLessBody(3, 5, 2, 1, Deflated(Pattern(24), 9))},
        {"lossless 2, 32 bits", 6, 36, CDefineBitsLossLess2Tag, LossLessBody(5, 3, 2, 0, Deflated(Pattern(24), 9))},

        // Shapes and morph shapes.
        {"shape", 8, 2, CDefineShapeTag, ShapeTagBody(2)},
        {"shape 2", 8, 22, CDefineShape2Tag, ShapeTagBody(22)},
        {"shape 3", 8, 32, CDefineShape3Tag, ShapeTagBody(32)},
        {"shape 4", 8, 83, CDefineShape4Tag, ShapeTagBody(83)},
        {"morph shape", 8, 46, CDefineMorphShapeTag, MorphShape1().Assemble()},
        {"morph shape 2", 8, 84, CDefineMorphShape2Tag, MorphShape2().Assemble()},

        // Fonts and font information.
        {"font", 6, 10, CDefineFontTag, Cat({U16(4), U16(6), U16(8), U16(10), {0, 0}, {0, 0}, {0, 0}})},
        {"font 2 with layout, bounds and kerning", 8, 48, CDefineFont2Tag,
         Cat({U16(1),
              {0x80, 0, 0},
              U16(1),
              U16(4),
              U16(6),
              {0, 0},
              {'A'},
              U16(900),
              U16(200),
              U16(10),
              U16(500),
              {0x00},
              U16(1),
              {'A', 'V'},
              U16(0xFFEC)})},
        {"font 3, wide codes", 8, 75, CDefineFont3Tag,
         Cat({U16(1), {0x04, 0, 0}, U16(1), U16(4), U16(6), {0, 0}, U16('A')})},
        {"font information", 6, 13, CDefineFontInfoTag,
         Cat({U16(3), {4, 'A', 'r', 'i', 'a'}, {0x04}, {'a', 'b', 'c'}})},
        {"font information, wide codes", 6, 13, CDefineFontInfoTag, Cat({U16(3), {0}, {0x01}, U16('a'), U16(0x3042)})},
        {"font information 2", 6, 62, CDefineFontInfo2Tag, Cat({U16(3), {1, 'S'}, {0x01}, {1}, U16('x')})},
        {"font information with the small-text bit", 6, 62, CDefineFontInfo2Tag,
         Cat({U16(1), {0}, {0x24}, {1}, {'a'}})},
        {"align zones", 8, 73, CDefineFontAlignZonesTag,
         Cat({U16(9), {0x40}, ZoneRecord(kOne, kTwo), ZoneRecord(kMinusOne, kHalf)})},
        {"text settings", 8, 74, CCSMTextSettings, Cat({U16(4), {0x55}, Float(-1.5f), Float(0.25f), {0x7F}})},
        {"font name", 9, 88, CDefineFontNameTag, Cat({U16(1), {'F', 'o', 'n', 't', 0}, {'(', 'c', ')', 0}})},

        // Texts.
        {"text", 6, 11, CDefineTextTag, OneRecordText(1)},
        {"text 2", 6, 33, CDefineText2Tag,
         Cat({U16(2), kBoundsAndMatrix, {2, 4}, {0x84}, {1, 2, 3, 4}, {1}, Bits({{3, 2}, {-5, 4}}), {0}})},
        {"edit text with font, colour, length, layout and text", 6, 37, CDefineEditTextTag,
         Cat({EditTextStart(HasText | WordWrap | HasTextColor | HasMaxLength | HasFont | HasLayout | HTML),
              U16(3),
              U16(240),
              {1, 2, 3, 4},
              U16(50),
              {2},
              U16(20),
              U16(30),
              U16(40),
              U16(0xFFFE),
              {'v', 0},
              {'h', 'i', 0}})},
        {"edit text with font class", 9, 37, CDefineEditTextTag,
         Cat({EditTextStart(HasFontClass), {'F', 0}, U16(200), {0}})},
        {"edit text with max length 0", 6, 37, CDefineEditTextTag, Cat({EditTextStart(HasMaxLength), U16(0), {0}})},
        {"edit text with empty text", 6, 37, CDefineEditTextTag, Cat({EditTextStart(HasText), {0}, {0}})},

        // Codes that map to no class keep their bytes.
        {"unknown code", 6, 91, CUnKnownTag, {1, 2, 3}},
    };
}

// Writes the movie uncompressed; a copy, made before any write or after
// one, writes the same bytes.
TEST(TagVectors, ReadIntoTheirClassWrittenBackAndCopied) {
    for (const TagVector& v : TagVectors()) {
        SCOPED_TRACE(v.name);
        const Bytes image = MovieImage(v.version, TagRecord(v.code, v.body));
        RecordingSink sink;
        CSWF document(nullptr, NoItemStyle, true);
        ASSERT_TRUE(ReadMovie(image, document, sink).read);
        ASSERT_EQ(document.m_pTags->GetSize(), 1);
        EXPECT_EQ(document.m_pTags->GetAt(0)->GetClassID(), v.classId)
            << ObjectsNames[document.m_pTags->GetAt(0)->GetClassID()];

        const std::unique_ptr<CSWF> copiedAsRead = DeepCopy(document);
        EXPECT_EQ(WriteUncompressed(document), image);
        const std::unique_ptr<CSWF> copiedAsWritten = DeepCopy(document);
        EXPECT_EQ(WriteUncompressed(*copiedAsRead), image);
        EXPECT_EQ(WriteUncompressed(*copiedAsWritten), image);
    }
}

}  // namespace
