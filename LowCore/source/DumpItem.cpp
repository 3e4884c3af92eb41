/*
 * Keeps raw bytes in a stream the item owns. A read copies m_ReadingSize bytes, cut to what the
 * source has left, and a write copies them back. CZDumpItem adds a compressed or inflated state. A
 * read marks the bytes compressed and inflates them at once when asked to and an estimate is
 * known. GetData inflates on demand, and WriteSWF deflates first, so a block is written only in
 * deflated form. Inflation is bounded by a limit drawn from the block size and the estimate and,
 * when there is one, from a shared inflate budget that each successful inflate spends.
 */
#include "DumpItem.h"

#include <algorithm>

#include "InflateBudget.h"
#include "SWFStream.h"

CDumpItem::CDumpItem(CSWFObject* owner, uint8_t style) : CSWFItem(owner, style), m_pStream(new CSWFStream) {}

CDumpItem::~CDumpItem() { delete m_pStream; }

bool CDumpItem::IsEmpty() const { return m_pStream->GetSize() == 0; }

void CDumpItem::SetEmpty() { m_pStream->Assign(nullptr, 0); }

CSWFStream* CDumpItem::GetData() { return m_pStream; }

void CDumpItem::SetData(CSWFStream* source) {
    if (source == m_pStream) return;
    if (source == nullptr) {
        SetEmpty();
        return;
    }
    source->MakeCopy(m_pStream);
}

void CDumpItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDumpItem>(copy)) {
        // The base SetData is called by name: the CZDumpItem override would clear the copy's
        // compressed flag and estimate.
        target->CDumpItem::SetData(m_pStream);
        target->SetReadingSize(m_ReadingSize);
    }
}

bool CDumpItem::ReadSWF(CSWFStream* stream) {
    m_pStream->SetPosition(0);
    const int64_t rest = std::max<int64_t>(0, stream->GetDataRest());
    // For example, asked for 100 bytes with 60 left, the size becomes 60 and the warning carries
    // the new size.
    if (m_ReadingSize > rest) {
        m_ReadingSize = static_cast<uint32_t>(rest);
        Report(MessageCode::DumpCut, m_ReadingSize, MessageLevel::Warning, "New size follow");
    }
    // A view of borrowed bytes is replaced by a buffer of the dump's own.
    if (!m_pStream->OwnsData()) m_pStream->Assign(nullptr, 0);
    m_pStream->SetPosition(0);
    if (m_ReadingSize != 0 && !stream->ReadStream(m_pStream, m_ReadingSize)) {
        // Even on a failed read the dump's size is set to the requested length before the failure
        // is returned.
        m_pStream->SetSize(m_ReadingSize);
        return false;
    }
    m_pStream->SetSize(m_ReadingSize);
    m_pStream->SetPosition(0);
    return true;
}

bool CDumpItem::WriteSWF(CSWFStream* stream) {
    // An empty dump writes nothing and returns the stream's overrun state.
    if (IsEmpty()) return stream->NotOverrun();
    m_pStream->SetPosition(0);
    return m_pStream->ReadStream(stream, m_pStream->GetSize());
}

bool CZDumpItem::SetCompressed(bool compressed) {
    if (m_Compressed == compressed) return true;
    m_pStream->SetPosition(0);
    const int64_t size = m_pStream->GetSize();
    if (compressed) {
        // Deflates in place; on failure the flag stays as it was.
        if (!Compress(m_pStream, size)) return false;
        m_Compressed = true;
        return true;
    }
    // Inflating needs the estimate; without one the block stays compressed and an error is
    // reported.
    if (m_OutEstimate == NoEstimate) {
        Report(MessageCode::NoOutEstimate, 0, MessageLevel::Error);
        return false;
    }
    // A block holds what its owner expects: what inflates far beyond that
    // (the work area the format's writers size from the expected size) is
    // not this block's data, and is not allowed to take the memory.
    uint64_t limit = (static_cast<uint64_t>(size) + m_OutEstimate) * 2 + 66048;
    CInflateBudget* budget = GetInflateBudget();
    if (budget != nullptr) {
        // Once memory ran out the document's read fails: nothing more is
        // inflated. Past the document's budget the block stays as read.
        if (budget->OutOfMemory()) return false;
        // An estimate above what the budget has left is refused before any inflate, as a warning
        // rather than a fatal report.
        if (m_OutEstimate > budget->Left()) {
            Report(MessageCode::CantDecompress, m_OutEstimate, MessageLevel::Warning);
            return false;
        }
        limit = std::min(limit, budget->Left());
    }
    bool outOfMemory = false;
    if (!DeCompressComplete(m_pStream, size, m_OutEstimate, limit, &outOfMemory)) {
        if (outOfMemory) {
            Report(MessageCode::CantCreate, 0, MessageLevel::Fatal);
            // Marks the budget, so later blocks that share it refuse to inflate.
            if (budget != nullptr) budget->SetOutOfMemory();
        } else {
            Report(MessageCode::CantDecompress, 0, MessageLevel::Warning);
        }
        return false;
    }
    // Only the inflated size is spent from the budget.
    if (budget != nullptr) budget->Spend(m_pStream->GetSize());
    m_Compressed = false;
    return true;
}

CSWFStream* CZDumpItem::GetData() {
    // The result is ignored: when the inflate fails, the still-compressed bytes are returned.
    SetCompressed(false);
    return m_pStream;
}

void CZDumpItem::SetData(CSWFStream* source) {
    CDumpItem::SetData(source);
    m_Compressed = false;
    m_OutEstimate = NoEstimate;
}

void CZDumpItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CDumpItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CZDumpItem>(copy)) {
        target->m_Compressed = m_Compressed;
        target->m_OutEstimate = m_OutEstimate;
        target->m_DeCompressOnRead = m_DeCompressOnRead;
    }
}

bool CZDumpItem::ReadSWF(CSWFStream* stream) {
    if (!CDumpItem::ReadSWF(stream)) return false;
    m_Compressed = true;
    // A failed inflate here does not fail the read: the block stays compressed and can be written
    // back as read.
    if (m_DeCompressOnRead && m_OutEstimate != NoEstimate) SetCompressed(false);
    return true;
}

bool CZDumpItem::WriteSWF(CSWFStream* stream) { return SetCompressed(true) && CDumpItem::WriteSWF(stream); }
