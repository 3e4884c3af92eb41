// Movies with pictures and the bitmap fills that show them, built in the
// test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "BitmapTags.h"
#include "FillStyles.h"
#include "ImageMaker.h"
#include "JpegDecoder.h"
#include "JpegEncoder.h"
#include "MatrixItem.h"
#include "OutlineFixtures.h"
#include "PassArguments.h"
#include "Pictures.h"
#include "Preset.h"

inline std::vector<uint8_t> BytesOf(const CDumpItem& dump) {
    const CSWFStream& s = *dump.m_pStream;
    if (s.GetData() == nullptr) return {};
    return {s.GetData(), s.GetData() + s.GetSize()};
}

// A DefineBitsJPEG2 (or JPEG3, code 35, or JPEG4, code 90) of a w × h
// gradient at a quality, in a form.
template <class Tag = CDefineBitsJPEG2Tag>
Tag& AddJpeg(TestMovie& movie, uint16_t id, int w, int h, int quality, const imaging::JpegForm& form = {}) {
    const uint16_t code = std::is_same_v<Tag, CDefineBitsJPEG2Tag>   ? 21
                          : std::is_same_v<Tag, CDefineBitsJPEG3Tag> ? 35
                                                                     : 90;
    auto& tag = movie.Add<Tag>(code);
    tag.m_CharacterID = id;
    SetDumpBytes(tag.m_pJPEGData, *imaging::JpegEncoder::Encode(imaging::MakeGradient(w, h), quality, true, {}, form));
    return tag;
}

// A lossless tag (code 20, or 36 with alpha) of id 1 with its header and
// inflated pixel block.
inline CBitsLossLessTag& AddLossLess(TestMovie& movie, bool withAlpha, uint8_t format, uint16_t w, uint16_t h,
                                     const std::vector<uint8_t>& block, uint8_t tableSize = 0) {
    auto& tag = movie.Add<CBitsLossLessTag>(withAlpha ? 36 : 20);
    tag.m_CharacterID = 1;
    CBitsLossLessItem& item = *tag.m_pBitsLossLess;
    item.m_BitmapFormat = format;
    item.m_BitmapWidth = w;
    item.m_BitmapHeight = h;
    item.m_BitmapColorTableSize = tableSize;
    SetDumpBytes(item.m_pData, block);
    return tag;
}

// An alpha block as a movie stores it: zlib-compressed.
inline void SetStoredAlpha(CDefineBitsJPEG3Tag& tag, std::span<const uint8_t> alpha) {
    CSWFStream stream;
    stream.WriteBuf(alpha.data(), static_cast<uint32_t>(alpha.size()));
    stream.SetPosition(0);
    Compress(&stream, static_cast<int64_t>(alpha.size()));
    tag.m_pBitMapAlphaData->SetData(&stream);
    tag.m_pBitMapAlphaData->m_Compressed = true;
}

// The size of the JPEG picture a tag holds (0 × 0 when it does not decode).
inline std::pair<int, int> PictureSize(const CDefineBitsJPEG2Tag& tag) {
    std::optional<imaging::Bitmap> bitmap = imaging::JpegDecoder::Decode(BytesOf(*tag.m_pJPEGData));
    return bitmap ? std::pair{bitmap->Width(), bitmap->Height()} : std::pair{0, 0};
}

// How the JPEG stream of a tag codes its picture (empty when it does not
// decode).
inline imaging::JpegForm FormOf(const CDefineBitsJPEG2Tag& tag) {
    imaging::JpegForm form;
    imaging::JpegDecoder::Decode(BytesOf(*tag.m_pJPEGData), nullptr, imaging::JpegDecoder::CorruptData::Fail,
                                 imaging::kMaxBitmapPixels, &form);
    return form;
}

struct FillTerms {
    float scaleX, scaleY, rotateSkew0, rotateSkew1;
};

// A shape showing bitmap `bitmapId` through a clipped bitmap fill with the
// matrix terms; the fill's matrix.
inline CMatrixItem& AddBitmapFill(TestMovie& movie, uint16_t shapeId, uint16_t bitmapId, FillTerms terms) {
    CShapeTag& shape = movie.Shape(shapeId);
    auto* fill = static_cast<CFillStyleItem*>(shape.m_pShapeWithStyle->m_pFillStyles->GetAt(0));
    fill->SetFillStyle(0x41);
    auto* bitmapFill = static_cast<CFillBitMapItem*>(fill->m_pFillStyleObject);
    bitmapFill->m_BitmapID = bitmapId;
    CMatrixItem& m = *bitmapFill->m_pMatrix;
    m.m_ScaleX = terms.scaleX;
    m.m_ScaleY = terms.scaleY;
    m.m_RotateSkew0 = terms.rotateSkew0;
    m.m_RotateSkew1 = terms.rotateSkew1;
    m.m_TranslateX = 100;
    m.m_TranslateY = -40;
    return m;
}

// The picture pass's settings in the built-in default preset.
inline PictureArguments DefaultPictureArguments() {
    const auto preset = ReadPresetFile(std::filesystem::path(TREVASSE_RESOURCES_DIR) / "Presets" / "default.plist");
    EXPECT_TRUE(preset.has_value());
    return PictureArgumentsOf(preset ? preset->parameters : ParameterSet());
}
