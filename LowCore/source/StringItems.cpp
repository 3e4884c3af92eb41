#include "StringItems.h"

#include "SWFStream.h"

namespace {

CSWFStream* NewTextStream(const CSWFObject* item) {
    auto* stream = new CSWFStream;
    stream->m_pMessages = item->GetSink();
    return stream;
}

}  // namespace

CStringMainItem::CStringMainItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style), m_pStream(NewTextStream(this)) {}

CStringMainItem::~CStringMainItem() { delete m_pStream; }

void CStringMainItem::SetData(CSWFStream* source) {
    if (source == m_pStream) return;
    if (source == nullptr) {
        delete m_pStream;
        m_pStream = NewTextStream(this);
        return;
    }
    source->MakeCopy(m_pStream);
    m_pStream->m_pMessages = source->m_pMessages;
}

std::string CStringMainItem::GetText() const {
    const uint8_t* bytes = m_pStream->GetData();
    return bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes), m_pStream->GetSize()) : std::string();
}

void CStringMainItem::SetText(std::string_view text) {
    SetData(nullptr);
    m_pStream->WriteBuf(text.data(), static_cast<uint32_t>(text.size()));
    m_pStream->SetPosition(0);
}

void CStringMainItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CStringMainItem>(copy)) target->SetData(m_pStream);
}

// Off a byte boundary the text is read a byte at a time through the bit reader.
bool C0TrmStringItem::ReadBitwise(CSWFStream* stream) {
    while (stream->NotOverrun()) {
        uint8_t byte = 0;
        if (!stream->ReadU8(&byte)) return false;
        if (byte == 0) break;
        if (!m_pStream->WriteU8(byte)) return false;
    }
    m_pStream->SetPosition(0);
    return true;
}

bool C0TrmStringItem::ReadSWF(CSWFStream* stream) {
    SetData(nullptr);
    if (stream->GetDataRest() <= 0) return true;
    if (stream->GetBitPos() != 8) return ReadBitwise(stream);
    // Find the terminator first, then take the text in one copy.
    const uint8_t* start = stream->GetCurrent();
    const int64_t rest = stream->GetDataRest();
    int64_t length = 0;
    while (length < rest && start[length] != 0) ++length;
    if (length == rest) {
        // No terminator before the end: the text keeps what was there.
        stream->ReadStream(m_pStream, static_cast<uint32_t>(length));
        stream->GetU8();
        return false;
    }
    if (length > 0 && !stream->ReadStream(m_pStream, static_cast<uint32_t>(length))) return false;
    stream->GetU8();
    m_pStream->SetPosition(0);
    return true;
}

bool C0TrmStringItem::WriteSWF(CSWFStream* stream) {
    m_pStream->SetPosition(0);
    return m_pStream->ReadStream(stream, m_pStream->GetSize()) && stream->WriteU8(0);
}

bool ReadAnnouncedString(C0TrmStringItem* text, CSWFStream* stream) {
    return stream->GetDataRest() > 0 && text->ReadSWF(stream);
}

bool CPascalStringItem::ReadSWF(CSWFStream* stream) {
    SetData(nullptr);
    const uint8_t length = stream->GetU8();
    const int64_t rest = std::max<int64_t>(0, stream->GetDataRest());
    if (length > rest) {
        stream->ReadStream(m_pStream, static_cast<uint32_t>(rest));
        stream->SetPosition(uint64_t{stream->GetPosition()} + (length - rest));
        return false;
    }
    const bool read = stream->ReadStream(m_pStream, length);
    m_pStream->SetPosition(0);
    return read;
}

bool CPascalStringItem::WriteSWF(CSWFStream* stream) {
    const uint32_t size = m_pStream->GetSize();
    if (size > 0xFF || !stream->WriteU8(static_cast<uint8_t>(size))) return false;
    m_pStream->SetPosition(0);
    return m_pStream->ReadStream(stream, size);
}

C0TrmStringsItem::C0TrmStringsItem(CSWFObject* owner, uint8_t style) : CSWFItemsWordCount(owner, style) {
    m_ItemClassID = ClassId::C0TrmStringItem;
}
