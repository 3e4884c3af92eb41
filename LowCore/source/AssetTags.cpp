/*
 * Reads, writes and deep-copies the asset tags, each class handling its own fields and then
 * deferring to its base. An import tag reads its URL first, ImportAssets2 adds two reserved bytes,
 * and CAssetTag then reads the word-counted list whose items are CAssetItem records (an id, then a
 * name string). Each MakeCopy calls the base copy first and fills in its own fields only when
 * CopyTarget yields a target of its class. The setters pass the given item to CopyIfGiven with
 * this object's owner and style.
 */
#include "AssetTags.h"

#include "SWFStream.h"

bool CAssetItem::ReadSWF(CSWFStream* stream) {
    // The id's read result is not checked here; an overrun while reading the id is caught by the
    // NotOverrun check after the name.
    m_ID = stream->GetU16();
    return C0TrmStringItem::ReadSWF(stream) && stream->NotOverrun();
}

bool CAssetItem::WriteSWF(CSWFStream* stream) { return stream->WriteU16(m_ID) && C0TrmStringItem::WriteSWF(stream); }

void CAssetItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    // The base copies the name; the id is added only when the copy is a CAssetItem.
    C0TrmStringItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CAssetItem>(copy)) target->m_ID = m_ID;
}

CAssetsItem::CAssetsItem(CSWFObject* owner, uint8_t style) : CSWFItemsWordCount(owner, style) {
    // Tells the word-counted list to build each of its items as a CAssetItem.
    m_ItemClassID = ClassId::CAssetItem;
}

CAssetTag::CAssetTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pAssets(new CAssetsItem(owner, NoItemStyle)) {}

CAssetTag::~CAssetTag() { delete m_pAssets; }

void CAssetTag::SetAssets(const CAssetsItem* assets) { CopyIfGiven(assets, m_pAssets, m_pOwner, m_Style); }

bool CAssetTag::ReadSWF(CSWFStream* stream) { return m_pAssets->ReadSWF(stream) && stream->NotOverrun(); }

bool CAssetTag::WriteSWF(CSWFStream* stream) { return m_pAssets->WriteSWF(stream); }

void CAssetTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CAssetTag>(copy)) target->SetAssets(m_pAssets);
}

CImportAssetsTag::CImportAssetsTag(CSWFObject* owner, uint8_t style)
    : CAssetTag(owner, style), m_pURL(new C0TrmStringItem(owner, NoItemStyle)) {}

CImportAssetsTag::~CImportAssetsTag() { delete m_pURL; }

void CImportAssetsTag::SetURL(const C0TrmStringItem* url) { CopyIfGiven(url, m_pURL, m_pOwner, m_Style); }

// The URL precedes the asset list, and WriteSWF keeps the same order so a written tag reads back
// the same way.
bool CImportAssetsTag::ReadSWF(CSWFStream* stream) { return m_pURL->ReadSWF(stream) && CAssetTag::ReadSWF(stream); }

bool CImportAssetsTag::WriteSWF(CSWFStream* stream) { return m_pURL->WriteSWF(stream) && CAssetTag::WriteSWF(stream); }

void CImportAssetsTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CAssetTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CImportAssetsTag>(copy)) target->SetURL(m_pURL);
}

namespace {
// Each reserved field is one byte, moved as 8 bits.
constexpr uint8_t ReservedBits = 8;
}  // namespace

bool CImportAssets2Tag::ReadSWF(CSWFStream* stream) {
    if (!m_pURL->ReadSWF(stream)) return false;
    // Both fields are zeroed before the reads. The last CheckReserved argument is 1 for the first
    // byte and 0 for the second, the values the header names for them.
    m_Reserved1 = m_Reserved2 = 0;
    CheckReserved(this, stream, ReservedBits, &m_Reserved1, 1);
    CheckReserved(this, stream, ReservedBits, &m_Reserved2, 0);
    return CAssetTag::ReadSWF(stream);
}

bool CImportAssets2Tag::WriteSWF(CSWFStream* stream) {
    // Both values are range-checked before anything is written. For example, m_Reserved1 = 256
    // does not fit 8 bits, so RefuseWrite returns before the URL reaches the stream.
    if (!FitsUnsigned(m_Reserved1, ReservedBits) || !FitsUnsigned(m_Reserved2, ReservedBits)) return RefuseWrite();
    return m_pURL->WriteSWF(stream) && stream->WriteBits(m_Reserved1, ReservedBits) &&
           stream->WriteBits(m_Reserved2, ReservedBits) && CAssetTag::WriteSWF(stream);
}

void CImportAssets2Tag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CImportAssetsTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CImportAssets2Tag>(copy)) {
        target->m_Reserved1 = m_Reserved1;
        target->m_Reserved2 = m_Reserved2;
    }
}
