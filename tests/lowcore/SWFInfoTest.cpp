/*
 * Builds small uncompressed SWF images byte by byte and checks what CSWFInfo gathers from a
 * stream. It checks tag counts and body sizes per category (sprite contents included), the
 * background colour, frame count, sizes and the compressed flag. Tag and Image produce the bytes,
 * and Fill loads them into a stream. The second test writes a compressed default document through
 * CSWF instead. Both tests check that gathering leaves the caller's stream as it was: its position
 * in one, its contents in the other.
 */
#include <gtest/gtest.h>

#include "Document.h"
#include "SWFInfo.h"
#include "TestBytes.h"

namespace {

// The 16-bit little-endian header holds the code above the low six bits, which hold the length;
// bodies of 63 bytes or more put 0x3F there and append a 32-bit length. E.g. code 9 with 3 bytes:
// 9<<6|3 = 0x0243, stored 0x43 0x02.
Bytes Tag(uint16_t code, const Bytes& body) {
    Bytes tag;
    const bool longForm = body.size() > 62;
    const uint16_t header = static_cast<uint16_t>(code << 6 | (longForm ? 0x3F : body.size()));
    tag = {uint8_t(header), uint8_t(header >> 8)};
    if (longForm)
        for (int i = 0; i < 4; ++i) tag.push_back(static_cast<uint8_t>(body.size() >> (8 * i)));
    for (uint8_t b : body) tag.push_back(b);
    return tag;
}

Bytes Image(const Bytes& tags) {
    // Version 8, a length patched in below to the whole image size, then frame rate and frame
    // count 2.
    Bytes image = {'F', 'W', 'S', 8, 0, 0, 0, 0, 0x00, 0x00, 0x18, 2, 0};
    for (uint8_t b : tags) image.push_back(b);
    for (int i = 0; i < 4; ++i) image[4 + i] = static_cast<uint8_t>(image.size() >> (8 * i));
    return image;
}

TEST(SWFInfo, CountsCategoriesAndSpriteContents) {
    // Sprite id 1 and one frame, then a DoAction, a ShowFrame and the sprite's own end tag.
    Bytes sprite = {1, 0, 1, 0};
    for (uint8_t b : Tag(12, Bytes(10, 0))) sprite.push_back(b);
    for (uint8_t b : Tag(1, {})) sprite.push_back(b);
    for (uint8_t b : Tag(0, {})) sprite.push_back(b);
    Bytes tags = Tag(2, Bytes(40, 0));
    for (uint8_t b : Tag(9, {10, 20, 30})) tags.push_back(b);
    for (uint8_t b : Tag(39, sprite)) tags.push_back(b);
    for (uint8_t b : Tag(8, {1})) tags.push_back(b);   // JPEGTables is a bitmap
    for (uint8_t b : Tag(88, {1})) tags.push_back(b);  // a font name is a font
    for (uint8_t b : Tag(0, {})) tags.push_back(b);
    const Bytes image = Image(tags);

    CSWFStream stream;
    Fill(stream, image);
    stream.SetPosition(5);
    CSWFInfo info(&stream);
    EXPECT_EQ(stream.GetPosition(), 5u);  // the caller's stream is left as it was
    EXPECT_EQ(info.m_ShapesCount, 1u);
    EXPECT_EQ(info.m_ShapesSize, 40u);
    EXPECT_EQ(info.m_ScriptsCount, 1u);
    EXPECT_EQ(info.m_ScriptsSize, 10u);
    EXPECT_EQ(info.m_BitmapsCount, 1u);
    EXPECT_EQ(info.m_FontsCount, 1u);
    EXPECT_EQ(info.m_TagsCount, 7u);  // shape, colour, sprite, its DoAction and ShowFrame, tables, font name
    // Left after shape, script, bitmap and font: colour, sprite and the nested ShowFrame.
    EXPECT_EQ(info.m_OthersCount, 3u);
    EXPECT_EQ(info.m_BackgroundColor.m_Green, 20);
    EXPECT_EQ(info.m_UnCompressedSize, image.size());
    EXPECT_EQ(info.m_InputSize, image.size());
    EXPECT_EQ(info.m_FrameCount, 2);
    EXPECT_EQ(
        uint64_t{info.m_OthersSize} + info.m_ShapesSize + info.m_ScriptsSize + info.m_BitmapsSize + info.m_FontsSize,
        image.size());
}

TEST(SWFInfo, CompressedImageAndBadSignature) {
    CSWF document;
    document.m_pHeader->m_Compressed = true;
    CSWFStream compressed;
    ASSERT_TRUE(document.WriteSWF(&compressed));
    const Bytes stored = Contents(compressed);
    CSWFInfo info(&compressed);
    EXPECT_TRUE(info.m_Compressed);
    EXPECT_EQ(info.m_InputSize, stored.size());
    EXPECT_EQ(info.m_UnCompressedSize, info.m_FileLength);
    EXPECT_EQ(Contents(compressed), stored);

    CSWFStream bad;
    // The signature is refused, yet all 9 bytes still count as input.
    Fill(bad, {'X', 'W', 'S', 8, 20, 0, 0, 0, 0});
    CSWFInfo none(&bad);
    EXPECT_FALSE(none.ReadSWF(&bad));
    EXPECT_EQ(none.m_TagsCount, 0u);
    EXPECT_EQ(none.m_InputSize, 9u);
}

}  // namespace
