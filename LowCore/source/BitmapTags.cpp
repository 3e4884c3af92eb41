/*
 * Reads, writes and copies the bitmap tags. The JPEG tags keep their image bytes as read.
 * CDefineBitsJPEG2Tag sniffs whether those bytes hold PNG, GIF or JPEG. CDefineBitsJPEG3Tag uses
 * that type to decide whether an alpha block follows, with virtual hooks that let JPEG4 add its
 * deblocking field and drop the alpha block on writing a non-JPEG image. The lossless tags hand
 * their style to CBitsLossLessItem, which reads the bitmap header, computes the inflated size of
 * the pixel block from it, and sets that estimate on the CZDumpItem before the block is read.
 */
#include "BitmapTags.h"

#include <cstring>

#include "BodyRest.h"
#include "SWFStream.h"

namespace {

// Rounds up to a multiple of `step` (a power of two).
uint64_t RoundUp(uint64_t value, uint64_t step) { return (value + step - 1) & ~(step - 1); }

}  // namespace

// Encoding tables.

CJPEGTablesTag::CJPEGTablesTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pJPEGData(new CJPEGDataItem(owner, NoItemStyle)) {}

CJPEGTablesTag::~CJPEGTablesTag() { delete m_pJPEGData; }

void CJPEGTablesTag::SetJPEGData(const CJPEGDataItem* data) { CopyIfGiven(data, m_pJPEGData, m_pOwner, m_Style); }

// The tables take every byte left in the body.
bool CJPEGTablesTag::ReadSWF(CSWFStream* stream) { return ReadBodyRest(m_pJPEGData, stream); }

bool CJPEGTablesTag::WriteSWF(CSWFStream* stream) { return m_pJPEGData->WriteSWF(stream); }

void CJPEGTablesTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CJPEGTablesTag>(copy)) target->SetJPEGData(m_pJPEGData);
}

// DefineBits: an image that needs the encoding tables.

CDefineBitsTag::CDefineBitsTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pJPEGData(new CJPEGDataItem(owner, NoItemStyle)) {}

CDefineBitsTag::~CDefineBitsTag() { delete m_pJPEGData; }

void CDefineBitsTag::SetJPEGData(const CJPEGDataItem* data) { CopyIfGiven(data, m_pJPEGData, m_pOwner, m_Style); }

bool CDefineBitsTag::ReadSWF(CSWFStream* stream) {
    // The character id comes first; the rest of the body is JPEG data that depends on the tables
    // tag.
    m_CharacterID = stream->GetU16();
    return ReadBodyRest(m_pJPEGData, stream);
}

bool CDefineBitsTag::WriteSWF(CSWFStream* stream) {
    return stream->WriteU16(m_CharacterID) && m_pJPEGData->WriteSWF(stream);
}

void CDefineBitsTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDefineBitsTag>(copy)) {
        target->m_CharacterID = m_CharacterID;
        target->SetJPEGData(m_pJPEGData);
    }
}

// DefineBitsJPEG2: a complete image stream.

CDefineBitsJPEG2Tag::CDefineBitsJPEG2Tag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pJPEGData(new CJPEGDataWithTableItem(owner, NoItemStyle)) {}

CDefineBitsJPEG2Tag::~CDefineBitsJPEG2Tag() { delete m_pJPEGData; }

void CDefineBitsJPEG2Tag::SetJPEGData(const CJPEGDataWithTableItem* data) {
    CopyIfGiven(data, m_pJPEGData, m_pOwner, m_Style);
}

void CDefineBitsJPEG2Tag::CheckDataType() {
    // The PNG test compares all 8 signature bytes. The GIF test compares 6 bytes, since sizeof
    // minus 1 drops the string's terminating NUL, so only "GIF89a" matches. Anything else counts
    // as JPEG.
    static constexpr uint8_t PngSignature[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    static constexpr char GifSignature[] = "GIF89a";
    CSWFStream* image = m_pJPEGData->m_pStream;
    // With fewer than 8 bytes the type is left as it was, so even a 6-byte GIF header alone is not
    // recognised.
    if (image->GetSize() < sizeof PngSignature) return;
    image->SetPosition(0);
    const uint8_t* bytes = image->GetData();
    if (std::memcmp(bytes, PngSignature, sizeof PngSignature) == 0)
        m_DataType = ImageDataType::PNG;
    else if (std::memcmp(bytes, GifSignature, sizeof GifSignature - 1) == 0)
        m_DataType = ImageDataType::GIF;
    else
        m_DataType = ImageDataType::JPEG;
}

bool CDefineBitsJPEG2Tag::ReadSWF(CSWFStream* stream) {
    m_CharacterID = stream->GetU16();
    if (!ReadBodyRest(m_pJPEGData, stream)) return false;
    // Runs after the image read so the type reflects the bytes just read.
    CheckDataType();
    return true;
}

bool CDefineBitsJPEG2Tag::WriteSWF(CSWFStream* stream) {
    return stream->WriteU16(m_CharacterID) && m_pJPEGData->WriteSWF(stream);
}

void CDefineBitsJPEG2Tag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDefineBitsJPEG2Tag>(copy)) {
        target->m_CharacterID = m_CharacterID;
        target->SetJPEGData(m_pJPEGData);
        target->m_DataType = m_DataType;
    }
}

// DefineBitsJPEG3 and 4: id, image size, [deblocking], image, alpha block.

CDefineBitsJPEG3Tag::CDefineBitsJPEG3Tag(CSWFObject* owner, uint8_t style)
    : CDefineBitsJPEG2Tag(owner, style), m_pBitMapAlphaData(new CZDumpItem(owner, style)) {}

CDefineBitsJPEG3Tag::~CDefineBitsJPEG3Tag() { delete m_pBitMapAlphaData; }

void CDefineBitsJPEG3Tag::SetBitMapAlphaData(const CZDumpItem* data) {
    CopyIfGiven(data, m_pBitMapAlphaData, m_pOwner, m_Style);
}

bool CDefineBitsJPEG3Tag::ReadSWF(CSWFStream* stream) {
    m_CharacterID = stream->GetU16();
    const uint32_t imageSize = stream->GetU32();
    if (!ReadImageHeader(stream) || !stream->NotOverrun()) return false;
    // The alpha offset is fixed before the image is read. For example, in JPEG4 the id (2), size
    // (4) and deblocking field (2) put the image at 8; with imageSize 1000 the alpha block starts
    // at 1008.
    const uint64_t alphaPosition = uint64_t{stream->GetPosition()} + imageSize;
    m_pJPEGData->SetReadingSize(imageSize);
    if (!m_pJPEGData->ReadSWF(stream)) return false;
    CheckDataType();
    // A PNG or GIF image returns here; m_pBitMapAlphaData is left untouched.
    if (m_DataType != ImageDataType::JPEG) return stream->NotOverrun();
    // An image cut short by the body's end leaves the alpha position past
    // the end: the stream then records the overrun and the read fails.
    stream->SetPosition(alphaPosition);
    // Keeps the alpha block compressed while it is read.
    m_pBitMapAlphaData->m_DeCompressOnRead = false;
    return ReadBodyRest(m_pBitMapAlphaData, stream);
}

bool CDefineBitsJPEG3Tag::WriteSWF(CSWFStream* stream) {
    // The size comes from the current image stream, so it matches the bytes written after it even
    // if the image was replaced.
    const uint32_t imageSize = m_pJPEGData->m_pStream->GetSize();
    if (!stream->WriteU16(m_CharacterID) || !stream->WriteU32(imageSize) || !WriteImageHeader(stream) ||
        !m_pJPEGData->WriteSWF(stream))
        return false;
    // JPEG3 writes the alpha block for every image type; JPEG4 writes it only for a JPEG image.
    return !WritesAlpha() || m_pBitMapAlphaData->WriteSWF(stream);
}

void CDefineBitsJPEG3Tag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CDefineBitsJPEG2Tag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDefineBitsJPEG3Tag>(copy)) target->SetBitMapAlphaData(m_pBitMapAlphaData);
}

bool CDefineBitsJPEG4Tag::ReadImageHeader(CSWFStream* stream) {
    // This field sits between the image size and the image.
    m_DeblockParam = stream->GetU16();
    return stream->NotOverrun();
}

bool CDefineBitsJPEG4Tag::WriteImageHeader(CSWFStream* stream) { return stream->WriteU16(m_DeblockParam); }

void CDefineBitsJPEG4Tag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CDefineBitsJPEG3Tag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDefineBitsJPEG4Tag>(copy)) target->m_DeblockParam = m_DeblockParam;
}

// Lossless bitmaps.

bool FitsBitmapLimit(uint64_t width, uint64_t height) {
    // The product is taken in 64 bits. 4096 x 4096 = 16,777,216 fails by one pixel even though
    // each side fits.
    return width <= BitmapLimit::MaxSide && height <= BitmapLimit::MaxSide && width * height <= BitmapLimit::MaxPixels;
}

uint64_t CalculateBitMapSize(uint8_t format, uint64_t width, uint64_t height, uint8_t tableSize, bool hasAlpha) {
    switch (format) {
        case BitmapFormat::ColorMapped:
            // Worked example: width 10, height 3, tableSize 255, no alpha gives 12 * 3 + 3 * 256 =
            // 804.
            return RoundUp(width, 4) * height + (hasAlpha ? 4u : 3u) * (uint64_t{tableSize} + 1);
        // Width 3, height 2 gives 4 * 2 * 2 = 16.
        case BitmapFormat::RGB15: return RoundUp(width, 2) * height * 2;
        // Width 3, height 2 gives 4 * 2 * 4 = 32 without alpha and 3 * 2 * 4 = 24 with alpha.
        case BitmapFormat::RGB32: return (hasAlpha ? width : RoundUp(width, 4)) * height * 4;
        default: return width * height;
    }
}

CBitsLossLessItem::CBitsLossLessItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style), m_pData(new CZDumpItem(owner, NoItemStyle)) {}

CBitsLossLessItem::~CBitsLossLessItem() { delete m_pData; }

void CBitsLossLessItem::SetData(const CZDumpItem* data) { CopyIfGiven(data, m_pData, m_pOwner, m_Style); }

bool CBitsLossLessItem::ReadSWF(CSWFStream* stream) {
    m_BitmapFormat = stream->GetU8();
    m_BitmapWidth = stream->GetU16();
    m_BitmapHeight = stream->GetU16();
    // Only format 3 carries the table-size byte; every other format leaves it 0.
    m_BitmapColorTableSize = m_BitmapFormat == BitmapFormat::ColorMapped ? stream->GetU8() : 0;
    if (!stream->NotOverrun()) return false;
    // A picture no player draws is not worth its memory: without an
    // estimate its block is never inflated.
    m_pData->m_OutEstimate = CZDumpItem::NoEstimate;
    if (FitsBitmapLimit(m_BitmapWidth, m_BitmapHeight))
        m_pData->m_OutEstimate = static_cast<uint32_t>(
            CalculateBitMapSize(m_BitmapFormat, m_BitmapWidth, m_BitmapHeight, m_BitmapColorTableSize, HasAlpha()));
    return ReadBodyRest(m_pData, stream);
}

bool CBitsLossLessItem::WriteSWF(CSWFStream* stream) {
    if (!stream->WriteU8(m_BitmapFormat) || !stream->WriteU16(m_BitmapWidth) || !stream->WriteU16(m_BitmapHeight))
        return false;
    // The table-size byte is written only for format 3, mirroring the read.
    if (m_BitmapFormat == BitmapFormat::ColorMapped && !stream->WriteU8(m_BitmapColorTableSize)) return false;
    return m_pData->WriteSWF(stream);
}

void CBitsLossLessItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CBitsLossLessItem>(copy)) {
        target->m_BitmapFormat = m_BitmapFormat;
        target->m_BitmapWidth = m_BitmapWidth;
        target->m_BitmapHeight = m_BitmapHeight;
        // Non-palette formats get 0, the same value a read would leave.
        target->m_BitmapColorTableSize = m_BitmapFormat == BitmapFormat::ColorMapped ? m_BitmapColorTableSize : 0;
        target->SetData(m_pData);
    }
}

CBitsLossLessTag::CBitsLossLessTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pBitsLossLess(new CBitsLossLessItem(owner, NoItemStyle)) {}

CBitsLossLessTag::~CBitsLossLessTag() { delete m_pBitsLossLess; }

void CBitsLossLessTag::SetBitsLossLess(const CBitsLossLessItem* item) {
    CopyIfGiven(item, m_pBitsLossLess, m_pOwner, m_Style);
}

bool CBitsLossLessTag::ReadSWF(CSWFStream* stream) {
    m_CharacterID = stream->GetU16();
    // The style must be set before the read: HasAlpha reads it to size the inflate estimate.
    m_pBitsLossLess->SetItemStyle(m_Style);
    return m_pBitsLossLess->ReadSWF(stream);
}

bool CBitsLossLessTag::WriteSWF(CSWFStream* stream) {
    if (!stream->WriteU16(m_CharacterID)) return false;
    // The style is set again from the tag before writing, so the item follows the tag's style
    // whichever way it was set.
    m_pBitsLossLess->SetItemStyle(m_Style);
    return m_pBitsLossLess->WriteSWF(stream);
}

void CBitsLossLessTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CBitsLossLessTag>(copy)) {
        target->m_CharacterID = m_CharacterID;
        target->SetBitsLossLess(m_pBitsLossLess);
    }
}

CDefineBitsLossLessTag::CDefineBitsLossLessTag(CSWFObject* owner, uint8_t)
    : CBitsLossLessTag(owner, LossLessStyle::Opaque) {}

CDefineBitsLossLess2Tag::CDefineBitsLossLess2Tag(CSWFObject* owner, uint8_t)
    : CBitsLossLessTag(owner, LossLessStyle::WithAlpha) {}
