// Statistics of a movie read from its bytes without building the object
// tree: header fields, and per category how many tags and body bytes.
#pragma once

#include <cstdint>

#include "ColorItem.h"
#include "RectItem.h"

class CSWFStream;

class CSWFInfo {
public:
    // Fills the record at once from the image in `stream`, which is left as it was.
    explicit CSWFInfo(CSWFStream* stream);
    // True when the image's header could be read.
    bool ReadSWF(CSWFStream* stream);

    bool m_Compressed = false;
    uint8_t m_Version = 0;
    uint32_t m_FileLength = 0;
    uint32_t m_InputSize = 0;
    CRectItem m_FrameRect;
    float m_FrameRate = 0.0f;
    uint16_t m_FrameCount = 0;
    CColorItem m_BackgroundColor;

    uint32_t m_ShapesCount = 0;
    uint32_t m_MorphsCount = 0;
    uint32_t m_FontsCount = 0;
    uint32_t m_ScriptsCount = 0;
    uint32_t m_BitmapsCount = 0;
    uint32_t m_SoundsCount = 0;
    uint32_t m_VideosCount = 0;
    uint32_t m_OthersCount = 0;
    uint32_t m_TagsCount = 0;
    uint32_t m_ShapesSize = 0;
    uint32_t m_MorphsSize = 0;
    uint32_t m_FontsSize = 0;
    uint32_t m_ScriptsSize = 0;
    uint32_t m_BitmapsSize = 0;
    uint32_t m_SoundsSize = 0;
    uint32_t m_VideosSize = 0;
    uint32_t m_OthersSize = 0;
    uint32_t m_UnCompressedSize = 0;

private:
    // Counts the tags of one timeline; sprites are descended from the main one.
    void CountTags(CSWFStream* stream, bool insideSprite);
    void CountTag(uint16_t code, uint32_t size, bool insideSprite);
};
