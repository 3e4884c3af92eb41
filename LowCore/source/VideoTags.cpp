#include "VideoTags.h"

#include "BodyRest.h"
#include "SWFStream.h"

namespace {

constexpr uint8_t ReservedBits = 5;
constexpr uint8_t DeblockingBits = 2;

}  // namespace

// Video stream.

bool CDefineVideoStreamTag::ReadSWF(CSWFStream* stream) {
    m_CharacterID = stream->GetU16();
    m_NumFrames = stream->GetU16();
    m_Width = stream->GetU16();
    m_Height = stream->GetU16();
    m_Reserved = 0;
    CheckReserved(this, stream, ReservedBits, &m_Reserved, 0);
    m_VideoFlagsDeblocking = static_cast<uint8_t>(stream->GetU(DeblockingBits));
    m_VideoFlagsSmoothing = static_cast<uint8_t>(stream->GetU(1));
    m_CodecID = stream->GetU8();
    stream->FlushBits();
    return stream->NotOverrun();
}

bool CDefineVideoStreamTag::WriteSWF(CSWFStream* stream) {
    if (!FitsUnsigned(m_Reserved, ReservedBits) || !FitsUnsigned(m_VideoFlagsDeblocking, DeblockingBits) ||
        !FitsUnsigned(m_VideoFlagsSmoothing, 1))
        return RefuseWrite();
    return stream->WriteU16(m_CharacterID) && stream->WriteU16(m_NumFrames) && stream->WriteU16(m_Width) &&
           stream->WriteU16(m_Height) && stream->WriteBits(m_Reserved, ReservedBits) &&
           stream->WriteBits(m_VideoFlagsDeblocking, DeblockingBits) && stream->WriteBits(m_VideoFlagsSmoothing, 1) &&
           stream->WriteU8(m_CodecID) && stream->NotOverrun();
}

void CDefineVideoStreamTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CDefineVideoStreamTag>(copy);
    if (target == nullptr) return;
    target->m_CharacterID = m_CharacterID;
    target->m_NumFrames = m_NumFrames;
    target->m_Width = m_Width;
    target->m_Height = m_Height;
    target->m_VideoFlagsDeblocking = m_VideoFlagsDeblocking;
    target->m_VideoFlagsSmoothing = m_VideoFlagsSmoothing;
    target->m_CodecID = m_CodecID;
    target->m_Reserved = m_Reserved;
}

// Video frame.

CVideoFrameTag::CVideoFrameTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pVideoData(new CDumpItem(owner, style)) {}

CVideoFrameTag::~CVideoFrameTag() { delete m_pVideoData; }

void CVideoFrameTag::SetVideoData(const CDumpItem* data) { CopyIfGiven(data, m_pVideoData, m_pOwner, m_Style); }

bool CVideoFrameTag::ReadSWF(CSWFStream* stream) {
    m_StreamID = stream->GetU16();
    m_FrameNum = stream->GetU16();
    // Fails, reading no bytes, when the two fields already ran past the body.
    return ReadBodyRest(m_pVideoData, stream);
}

bool CVideoFrameTag::WriteSWF(CSWFStream* stream) {
    return stream->WriteU16(m_StreamID) && stream->WriteU16(m_FrameNum) && m_pVideoData->WriteSWF(stream);
}

void CVideoFrameTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CVideoFrameTag>(copy);
    if (target == nullptr) return;
    target->m_StreamID = m_StreamID;
    target->m_FrameNum = m_FrameNum;
    target->SetVideoData(m_pVideoData);
}
