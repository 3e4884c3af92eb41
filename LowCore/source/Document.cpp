/*
 * Reads and writes a whole SWF image. CHeaderItem parses the signature, version, stated length,
 * frame rectangle and frame rate, and inflates a compressed body on the stream before the
 * rectangle is read. CSWF then hands the same stream to its tag list. Writing runs the other way:
 * the header writes an uncompressed signature and a zero length, the tags follow, and
 * MakeCompleteSWF patches the real length at offset 4 and, for a compressed image, deflates
 * everything from offset 8 on. CSWF owns its header, tags and attached table, and deletes each of
 * them.
 */
#include "Document.h"

#include "SWFStream.h"

namespace {

constexpr uint8_t SignatureCompressed = 'C';
constexpr uint8_t SignaturePlain = 'F';
constexpr uint16_t SignatureRest = 0x5357;  // "WS"
// The signature byte, the two signature bytes after it, the version byte and the 32-bit length:
// the body starts at offset 8.
constexpr uint32_t HeaderSize = 8;
// The first version whose players read a compressed image.
constexpr uint8_t FirstCompressedVersion = 6;

}  // namespace

CHeaderItem::CHeaderItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style), m_pFrameRect(new CRectItem(owner, NoItemStyle)) {}

CHeaderItem::~CHeaderItem() { delete m_pFrameRect; }

void CHeaderItem::SetVersion(uint8_t version) {
    // An unchanged version is not checked again, so setting an equal version raises no warning.
    if (version == m_Version) return;
    m_Version = version;
    // Only a warning: the flag is kept, and WritesCompressed decides at write time whether the
    // body is deflated.
    if (m_Compressed && version < FirstCompressedVersion)
        Report(MessageCode::InvalidVersion, version, MessageLevel::Warning);
}

void CHeaderItem::SetFrameRect(const CRectItem* rect) { CopyIfGiven(rect, m_pFrameRect, m_pOwner, m_Style); }

void CHeaderItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CHeaderItem>(copy);
    if (target == nullptr) return;
    // The flag is copied before the version so that the version warning tests the copied flag and
    // not the target's default.
    target->m_Compressed = m_Compressed;
    target->SetVersion(m_Version);
    target->m_FileLength = m_FileLength;
    target->SetFrameRect(m_pFrameRect);
    target->m_FrameRate = m_FrameRate;
}

bool CHeaderItem::ReadSWF(CSWFStream* stream) {
    // Overrun is sampled before the first byte is taken, so a wrong signature byte is still
    // reported on a short stream; a right one on a short stream fails without a report.
    const bool hadShortage = !stream->NotOverrun();
    const uint8_t first = stream->GetU8();
    if (first == SignatureCompressed) {
        m_Compressed = true;
    } else if (first == SignaturePlain) {
        m_Compressed = false;
    } else {
        Report(MessageCode::InvalidCompressionFlag, 0, MessageLevel::Error, " %d", first);
        return false;
    }
    if (hadShortage) return false;
    if (stream->GetU16() != SignatureRest) {
        Report(MessageCode::InvalidFileHeader, 0, MessageLevel::Error);
        return false;
    }
    SetVersion(stream->GetU8());
    m_FileLength = stream->GetU32();
    // The bytes left after the 8-byte header; a negative rest counts as 0.
    const int64_t body = std::max<int64_t>(0, stream->GetDataRest());
    // The inflated body size the stated length implies. A length of 1000 expects 992 bytes; a
    // length of 8 or less expects 0 rather than wrapping round.
    const uint32_t estimate = m_FileLength > HeaderSize ? m_FileLength - HeaderSize : 0;
    m_ZlibCut = false;
    if (m_Compressed) {
        bool outOfMemory = false;
        bool complete = false;
        const bool inflated = DeCompress(stream, body, estimate, &outOfMemory, &complete);
        // The body inflated, but not to its end: what was inflated is kept and the read goes on.
        m_ZlibCut = inflated && !complete;
        if (!inflated) {
            // On failure the flag is cleared. Out of memory is fatal; any other failure is a
            // warning; both fail the read.
            m_Compressed = false;
            if (outOfMemory)
                Report(MessageCode::CantCreate, 0, MessageLevel::Fatal);
            else
                Report(MessageCode::CantDecompress, 0, MessageLevel::Warning);
            return false;
        }
    } else if (stream->GetSize() != m_FileLength && DeCompressComplete(stream, body, estimate)) {
        // A plain signature on a compressed body: taken as compressed only
        // when the body is one whole zlib stream.
        m_Compressed = true;
        Report(MessageCode::CompressedWithoutFlag, 0, MessageLevel::Warning);
    }
    // A mismatch with the stated length warns but does not fail the read.
    if (stream->GetSize() != m_FileLength) Report(MessageCode::FileSizeMissing, m_FileLength, MessageLevel::Warning);
    // A file that ends in its frame rectangle, or right after the frame
    // rate, holds no movie.
    const bool rect = m_pFrameRect->ReadSWF(stream);
    // The frame rate is read only after a good rectangle.
    if (rect) m_FrameRate = stream->GetFixed8();
    const int64_t rest = stream->GetDataRest();
    // Success needs the rectangle and at least one byte past the frame rate. Otherwise the rest,
    // which may be 0 or negative, goes into the report.
    if (rect && rest > 0) return true;
    Report(MessageCode::FileCorrupted, rest, MessageLevel::Error);
    return false;
}

bool CHeaderItem::WriteSWF(CSWFStream* stream) {
    // The version sits in the top byte of the first 32-bit word. The second word is a zero length
    // that MakeCompleteSWF patches.
    return stream->WriteU32(uint32_t{m_Version} << 24 | 0x535746u) && stream->WriteU32(0) &&
           m_pFrameRect->WriteSWF(stream) && stream->WriteFixed8(m_FrameRate);
}

bool CHeaderItem::WritesCompressed() const { return m_Compressed && m_Version >= FirstCompressedVersion; }

bool CHeaderItem::MakeCompleteSWF(CSWFStream* stream) {
    stream->SetPosition(4);
    stream->SetBit(8);
    // The length is the whole uncompressed image, header included, taken before any deflate. A
    // 5000-byte image stores 5000 even when it is then compressed.
    if (!stream->WriteU32(stream->GetSize())) return false;
    if (WritesCompressed()) {
        // This deflates from offset 8 to the end. The first byte becomes the compressed signature
        // only on success, so a failed deflate leaves a whole uncompressed image.
        if (Compress(stream, stream->GetDataRest())) {
            stream->SetPosition(0);
            stream->WriteU8(SignatureCompressed);
        } else {
            Report(MessageCode::ZlibNotApplied, 0, MessageLevel::Warning);
        }
    }
    // Leaves the stream at its start for the caller.
    stream->SetPosition(0);
    stream->SetBit(8);
    return stream->NotOverrun();
}

CSWF::CSWF(CSWFObject* owner, uint8_t style, bool parseActions)
    : CSWFObject(owner, style),
      m_pHeader(new CHeaderItem(this, NoItemStyle)),
      m_pTags(new CTagsItem(this, NoItemStyle)),
      m_ParseActions(parseActions) {}

CSWF::~CSWF() {
    delete m_pTable;
    delete m_pTags;
    delete m_pHeader;
}

void CSWF::SetHeader(const CHeaderItem* header) { CopyIfGiven(header, m_pHeader, this, m_Style); }

void CSWF::SetTags(const CTagsItem* tags) { CopyIfGiven(tags, m_pTags, this, m_Style); }

void CSWF::SetTable(CSWFTable* table) {
    if (table == m_pTable) return;
    delete m_pTable;
    m_pTable = table;
}

void CSWF::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFObject::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CSWF>(copy)) {
        target->SetTags(m_pTags);
        target->SetHeader(m_pHeader);
    }
}

bool CSWF::ReadSWF(CSWFStream* stream) {
    DepthGuard depth(this);
    m_CutShortAt = 0;
    // Even when the tags read, a block that ran out of memory while inflating fails the document.
    if (!m_pHeader->ReadSWF(stream) || !m_pTags->ReadSWF(stream) || m_InflateBudget.OutOfMemory()) return false;
    // Without an End tag only the length the header states tells a movie
    // whose data ends there from one that was cut short. A zlib stream that
    // lacks its end or checksum does not decide it: its data may all be
    // there.
    const uint32_t length = stream->GetSize();
    // For example, a header stating 5000 bytes, with no End tag and 3000 bytes of data, gives
    // 3000. An End tag, or data reaching 5000, leaves 0.
    if (!m_pTags->m_EndTagRead && length < m_pHeader->m_FileLength) m_CutShortAt = length;
    return true;
}

bool CSWF::WriteSWF(CSWFStream* stream) {
    // The length and the signature are patched at fixed offsets: only an
    // empty stream is ours to patch.
    if (stream == nullptr || stream->GetSize() != 0) return false;
    DepthGuard depth(this);
    // MakeCompleteSWF runs last because it takes the length from the stream's final size.
    return m_pHeader->WriteSWF(stream) && m_pTags->WriteSWF(stream) && m_pHeader->MakeCompleteSWF(stream);
}
