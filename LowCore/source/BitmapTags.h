// Bitmap definitions: the JPEG tags (with the shared encoding tables), the
// lossless tags, and the records that hold their bytes. Image bytes stay as
// they stand in the file; only lossless pixel blocks are inflated on reading.
#pragma once

#include "DumpItem.h"

// JPEG data that needs the movie's encoding tables (or the tables themselves).
class CJPEGDataItem : public CDumpItem {
public:
    using CDumpItem::CDumpItem;
    int GetClassID() const override { return ClassId::CJPEGDataItem; }
};

// A complete image stream: JPEG, PNG or GIF.
class CJPEGDataWithTableItem : public CJPEGDataItem {
public:
    using CJPEGDataItem::CJPEGDataItem;
    int GetClassID() const override { return ClassId::CJPEGDataWithTableItem; }
};

// The encoding tables shared by every DefineBits tag of the movie.
class CJPEGTablesTag : public CTag {
public:
    CJPEGTablesTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CJPEGTablesTag() override;
    int GetClassID() const override { return ClassId::CJPEGTablesTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetJPEGData(const CJPEGDataItem* data);

    CJPEGDataItem* m_pJPEGData;
};

class CDefineBitsTag : public CTag {
public:
    CDefineBitsTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineBitsTag() override;
    int GetClassID() const override { return ClassId::CDefineBitsTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetJPEGData(const CJPEGDataItem* data);

    uint16_t m_CharacterID = 0;
    CJPEGDataItem* m_pJPEGData;
};

// What the image stream of a JPEG2-family tag holds.
namespace ImageDataType {
inline constexpr uint32_t JPEG = 0;  // or not recognised
inline constexpr uint32_t PNG = 1;
inline constexpr uint32_t GIF = 2;
}  // namespace ImageDataType

class CDefineBitsJPEG2Tag : public CTag {
public:
    CDefineBitsJPEG2Tag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineBitsJPEG2Tag() override;
    int GetClassID() const override { return ClassId::CDefineBitsJPEG2Tag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetJPEGData(const CJPEGDataWithTableItem* data);
    // Sets m_DataType from the first bytes of the image stream; a stream of
    // fewer than 8 bytes leaves it as it is. Callers that replace the image
    // bytes call it again.
    void CheckDataType();

    uint16_t m_CharacterID = 0;
    CJPEGDataWithTableItem* m_pJPEGData;
    uint32_t m_DataType = ImageDataType::JPEG;
};

// An image followed by its zlib-compressed alpha channel (one byte per
// pixel), which stays compressed until someone asks for its bytes.
class CDefineBitsJPEG3Tag : public CDefineBitsJPEG2Tag {
public:
    CDefineBitsJPEG3Tag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineBitsJPEG3Tag() override;
    int GetClassID() const override { return ClassId::CDefineBitsJPEG3Tag; }
    // A PNG or GIF image has no alpha block: the body after it is not read.
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetBitMapAlphaData(const CZDumpItem* data);

    CZDumpItem* m_pBitMapAlphaData;

protected:
    // The fields between the image size and the image (none here).
    virtual bool ReadImageHeader(CSWFStream*) { return true; }
    virtual bool WriteImageHeader(CSWFStream*) { return true; }
    virtual bool WritesAlpha() const { return true; }
};

// As JPEG3, with a deblocking parameter before the image; a PNG or GIF image
// is written without alpha block.
class CDefineBitsJPEG4Tag : public CDefineBitsJPEG3Tag {
public:
    using CDefineBitsJPEG3Tag::CDefineBitsJPEG3Tag;
    int GetClassID() const override { return ClassId::CDefineBitsJPEG4Tag; }
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint16_t m_DeblockParam = 0;

protected:
    bool ReadImageHeader(CSWFStream* stream) override;
    bool WriteImageHeader(CSWFStream* stream) override;
    bool WritesAlpha() const override { return m_DataType == ImageDataType::JPEG; }
};

// Pixel formats of lossless bitmaps.
namespace BitmapFormat {
inline constexpr uint8_t ColorMapped = 3;
inline constexpr uint8_t RGB15 = 4;
inline constexpr uint8_t RGB32 = 5;
}  // namespace BitmapFormat

// The largest bitmap players draw: at most 8191 pixels a side and
// 16,777,215 pixels in all. The pixel block of a bitmap past it is never
// inflated: it stays as read.
namespace BitmapLimit {
inline constexpr uint64_t MaxSide = 8191;
inline constexpr uint64_t MaxPixels = 16777215;
}  // namespace BitmapLimit
bool FitsBitmapLimit(uint64_t width, uint64_t height);

// The byte size of an inflated lossless pixel block as the inflate bound:
// for format 3 the colour table and rows padded to 4 bytes, for format 4
// 16-bit pixels in rows of an even width, for format 5 four bytes a pixel
// (rows of a width padded to 4 without alpha), else one byte a pixel.
// Computed in 64 bits: a 65535 x 65535 header does not wrap.
uint64_t CalculateBitMapSize(uint8_t format, uint64_t width, uint64_t height, uint8_t tableSize, bool hasAlpha);

// Item styles of lossless bitmaps: whether the colours carry alpha.
namespace LossLessStyle {
inline constexpr uint8_t Opaque = 1;
inline constexpr uint8_t WithAlpha = 3;
}  // namespace LossLessStyle

// The header and pixel block of a lossless bitmap.
class CBitsLossLessItem : public CSWFItem {
public:
    CBitsLossLessItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CBitsLossLessItem() override;
    int GetClassID() const override { return ClassId::CBitsLossLessItem; }
    // The pixel block is inflated while reading when it inflates whole, the
    // bitmap fits BitmapLimit and the document's inflate budget allows;
    // otherwise it is kept, and written back, as read.
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetData(const CZDumpItem* data);
    bool HasAlpha() const { return m_Style == LossLessStyle::WithAlpha; }

    uint8_t m_BitmapFormat = BitmapFormat::ColorMapped;
    uint16_t m_BitmapWidth = 0;
    uint16_t m_BitmapHeight = 0;
    uint8_t m_BitmapColorTableSize = 0;  // entries minus one, format 3 only
    CZDumpItem* m_pData;
};

class CBitsLossLessTag : public CTag {
public:
    CBitsLossLessTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CBitsLossLessTag() override;
    int GetClassID() const override { return ClassId::CBitsLossLessTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    void SetBitsLossLess(const CBitsLossLessItem* item);

    uint16_t m_CharacterID = 0;
    CBitsLossLessItem* m_pBitsLossLess;
};

// Colours without alpha (style 1), whatever style the tag list hands it.
class CDefineBitsLossLessTag : public CBitsLossLessTag {
public:
    CDefineBitsLossLessTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CDefineBitsLossLessTag; }
    void SetItemStyle(uint8_t) override {}
};

// Colours with alpha (style 3), whatever style the tag list hands it.
class CDefineBitsLossLess2Tag : public CBitsLossLessTag {
public:
    CDefineBitsLossLess2Tag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CDefineBitsLossLess2Tag; }
    void SetItemStyle(uint8_t) override {}
};
