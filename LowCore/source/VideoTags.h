// Embedded video: the stream definition and the frames that follow it on
// the timeline. Frame data is kept as bytes for the video re-encoder.
#pragma once

#include <cstdint>

#include "DumpItem.h"

// DefineVideoStream: frame count, size, decoding flags and codec of a stream.
class CDefineVideoStreamTag : public CTag {
public:
    using CTag::CTag;
    int GetClassID() const override { return ClassId::CDefineVideoStreamTag; }
    bool ReadSWF(CSWFStream* stream) override;
    // Fails, without writing anything, when a flag value does not fit its field.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint16_t m_CharacterID = 0;
    uint16_t m_NumFrames = 0;
    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
    uint8_t m_VideoFlagsDeblocking = 0;  // 2 bits
    uint8_t m_VideoFlagsSmoothing = 0;   // 1 bit
    uint8_t m_CodecID = 0;
    // 5 bits, kept as read: a later third deblocking bit lands here and so
    // passes through unchanged.
    uint32_t m_Reserved = 0;
};

// VideoFrame: one frame of a stream.
class CVideoFrameTag : public CTag {
public:
    CVideoFrameTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CVideoFrameTag() override;
    int GetClassID() const override { return ClassId::CVideoFrameTag; }
    // Fails when the body is too short for the stream id and frame number.
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetVideoData(const CDumpItem* data);

    uint16_t m_StreamID = 0;
    uint16_t m_FrameNum = 0;
    CDumpItem* m_pVideoData;
};
