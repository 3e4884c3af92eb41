/*
 * Gathers movie statistics by walking tag headers. ReadSWF resets the counters, copies the input,
 * reads the header into the copy and then lets CountTags step through the tags. CountTags passes
 * each tag's code and body size to CountTag, which files it under a category. SetBackgroundColor
 * bodies are parsed for the colour, and DefineSprite bodies are walked again under the sprite
 * rules. The "others" count and size are derived at the end from what no category took.
 */
#include "SWFInfo.h"

#include "ControlTags.h"
#include "Document.h"

namespace {

enum Category { Shapes, Morphs, Fonts, Scripts, Bitmaps, Sounds, Videos, None };

// clang-format off
Category CategoryOf(uint16_t code, bool insideSprite) {
    // Inside a sprite only these codes are counted by category; any other code falls to None and
    // is counted only in the total.
    if (insideSprite) {
        switch (code) {
            case 12: return Scripts;
            case 15: case 18: case 19: case 45: return Sounds;
            case 61: return Videos;
            default: return None;
        }
    }
    switch (code) {
        case 2: case 22: case 32: case 83: return Shapes;
        case 46: case 84: return Morphs;
        case 10: case 13: case 48: case 62: case 73: case 74: case 75: case 88: case 91: return Fonts;
        case 12: case 59: case 72: case 82: return Scripts;
        case 6: case 8: case 20: case 21: case 35: case 36: case 90: return Bitmaps;
        case 14: case 15: case 17: case 18: case 19: case 45: case 89: return Sounds;
        case 60: case 61: return Videos;
        default: return None;
    }
}
// clang-format on

constexpr uint16_t SetBackgroundColorCode = 9;
constexpr uint16_t DefineSpriteCode = 39;
// Sprite id and frame count come before a sprite's tags.
constexpr uint32_t SpriteHeaderSize = 4;

}  // namespace

CSWFInfo::CSWFInfo(CSWFStream* stream) { ReadSWF(stream); }

void CSWFInfo::CountTag(uint16_t code, uint32_t size, bool insideSprite) {
    ++m_TagsCount;
    // Both arrays follow the order of Category, so the category value indexes them; None is
    // returned before any indexing.
    uint32_t* counts[] = {&m_ShapesCount,  &m_MorphsCount, &m_FontsCount, &m_ScriptsCount,
                          &m_BitmapsCount, &m_SoundsCount, &m_VideosCount};
    uint32_t* sizes[] = {&m_ShapesSize,  &m_MorphsSize, &m_FontsSize, &m_ScriptsSize,
                         &m_BitmapsSize, &m_SoundsSize, &m_VideosSize};
    const Category category = CategoryOf(code, insideSprite);
    if (category == None) return;
    ++*counts[category];
    *sizes[category] += size;
}

void CSWFInfo::CountTags(CSWFStream* stream, bool insideSprite) {
    uint16_t code = 0;
    bool longHeader = false;
    CSWFStream body;
    // Walking ends at the tag with code 0 or when no further tag header can be read.
    while (stream->GetNexTag(&code, &longHeader, &body) && code != 0) {
        CountTag(code, body.GetSize(), insideSprite);
        // Sprite tags are counted but not parsed, and a sprite inside a sprite is not descended.
        if (insideSprite) continue;
        if (code == SetBackgroundColorCode) {
            CSetBackGroundColorTag background;
            if (background.ReadSWF(&body)) {
                m_BackgroundColor.m_Red = background.m_pColor->m_Red;
                m_BackgroundColor.m_Green = background.m_pColor->m_Green;
                m_BackgroundColor.m_Blue = background.m_pColor->m_Blue;
                m_BackgroundColor.m_Alpha = background.m_pColor->m_Alpha;
                m_BackgroundColor.m_HasAlpha = background.m_pColor->m_HasAlpha;
            }
        } else if (code == DefineSpriteCode && body.GetSize() >= SpriteHeaderSize) {
            body.SetPosition(SpriteHeaderSize);
            CountTags(&body, true);
        }
    }
}

bool CSWFInfo::ReadSWF(CSWFStream* stream) {
    // Resets every counter, so a second ReadSWF does not add to the first.
    for (uint32_t* field : {&m_ShapesCount, &m_MorphsCount, &m_FontsCount,       &m_ScriptsCount, &m_BitmapsCount,
                            &m_SoundsCount, &m_VideosCount, &m_OthersCount,      &m_TagsCount,    &m_ShapesSize,
                            &m_MorphsSize,  &m_FontsSize,   &m_ScriptsSize,      &m_BitmapsSize,  &m_SoundsSize,
                            &m_VideosSize,  &m_OthersSize,  &m_UnCompressedSize, &m_FileLength,   &m_InputSize})
        *field = 0;
    m_Compressed = false;
    m_Version = 0;
    m_FrameRate = 0.0f;
    m_FrameCount = 0;
    if (stream == nullptr) return false;

    // Work on a private copy: reading the header inflates the body.
    CSWFStream image;
    // An empty input skips the copy; the header read then fails on the empty image.
    if (stream->GetSize() != 0 && !image.WriteBuf(stream->GetData(), stream->GetSize())) return false;
    image.SetPosition(0);
    m_InputSize = image.GetSize();

    CHeaderItem header;
    if (!header.ReadSWF(&image)) return false;
    m_Compressed = header.m_Compressed;
    m_Version = header.m_Version;
    m_FileLength = header.m_FileLength;
    m_FrameRate = header.m_FrameRate;
    m_FrameRect.m_XMin = header.m_pFrameRect->m_XMin;
    m_FrameRect.m_XMax = header.m_pFrameRect->m_XMax;
    m_FrameRect.m_YMin = header.m_pFrameRect->m_YMin;
    m_FrameRect.m_YMax = header.m_pFrameRect->m_YMax;
    m_FrameCount = image.GetU16();
    // Taken after the header read, so for a compressed movie this is the inflated size.
    m_UnCompressedSize = image.GetSize();

    CountTags(&image, false);

    // Summed in 64 bits so that seven 32-bit sizes cannot wrap before the subtraction.
    const uint64_t categorised = uint64_t{m_ShapesSize} + m_MorphsSize + m_FontsSize + m_ScriptsSize + m_BitmapsSize +
                                 m_SoundsSize + m_VideosSize;
    // Only tag bodies are categorised, so "others" also holds the header and every tag header. For
    // example, a 1000-byte image with 600 categorised bytes gives 400.
    m_OthersSize = static_cast<uint32_t>(m_UnCompressedSize - categorised);
    // m_TagsCount includes tags inside sprites, as the category counts do.
    m_OthersCount = m_TagsCount - (m_ShapesCount + m_MorphsCount + m_FontsCount + m_ScriptsCount + m_BitmapsCount +
                                   m_SoundsCount + m_VideosCount);
    return true;
}
