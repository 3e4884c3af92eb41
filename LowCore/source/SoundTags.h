// Sounds: the event sound definition, the stream head and blocks of a
// timeline's streaming sound, the start-sound tags, and the records they are
// built from. Sample data is kept as bytes; the sound re-encoder reads and
// replaces the format fields and the bytes, and what it stores is written as
// stored.
#pragma once

#include <cstdint>

#include "DumpItem.h"
#include "SWFItems.h"
#include "StringItems.h"

// The format id of MP3 sound data.
inline constexpr uint8_t SoundFormatMP3 = 2;

// Format, rate, sample size and channels, and the sample count: a U32 in a
// sound definition, a U16 followed for MP3 by the latency seek in a stream head.
class CSoundParametersItem : public CSWFItem {
public:
    using CSWFItem::CSWFItem;
    int GetClassID() const override { return ClassId::CSoundParametersItem; }
    bool ReadSWF(CSWFStream* stream) override;
    // Fails, without writing anything, when a value does not fit its field.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint8_t m_SoundFormat = 0;  // 4 bits
    uint8_t m_SoundRate = 0;    // 2 bits: 5.5, 11, 22, 44 kHz
    uint8_t m_SoundSize = 0;    // 1 bit: 16-bit samples when 1
    uint8_t m_SoundType = 0;    // 1 bit: stereo when 1
    // Chooses the sound definition layout (U32 count, no seek field).
    bool m_LongSampleCount = false;
    uint32_t m_SampleCount = 0;
    int16_t m_SeekSamples = 0;
};

// The playback format a stream head asks for.
class CPlayBackParametersItem : public CSWFItem {
public:
    using CSWFItem::CSWFItem;
    int GetClassID() const override { return ClassId::CPlayBackParametersItem; }
    bool ReadSWF(CSWFStream* stream) override;
    // Fails, without writing anything, when a value does not fit its field.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint8_t m_PlaybackSoundRate = 0;  // 2 bits
    uint8_t m_PlaybackSoundSize = 0;  // 1 bit
    uint8_t m_PlaybackSoundType = 0;  // 1 bit
    uint32_t m_Reserved = 0;          // 4 bits, kept as read
};

// Sample bytes: the rest of the record.
class CSoundDataItem : public CSWFItem {
public:
    CSoundDataItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CSoundDataItem() override;
    int GetClassID() const override { return ClassId::CSoundDataItem; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetData(const CDumpItem* data);

    CDumpItem* m_pData;
};

// A sound definition's format and samples.
class CAudioDataItem : public CSWFItem {
public:
    CAudioDataItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CAudioDataItem() override;
    int GetClassID() const override { return ClassId::CAudioDataItem; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetSoundParameters(const CSoundParametersItem* parameters);
    void SetSoundData(const CSoundDataItem* data);

    CSoundParametersItem* m_pSoundParameters;
    CSoundDataItem* m_pSoundData;
};

// One point of a volume envelope.
class CSoundEnvelopeItem : public CSWFItem {
public:
    using CSWFItem::CSWFItem;
    int GetClassID() const override { return ClassId::CSoundEnvelopeItem; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    uint32_t m_Pos44 = 0;
    uint16_t m_LeftLevel = 0;
    uint16_t m_RightLevel = 0;
};

// A byte count, then the envelope points.
class CSoundEnvelopeRecordsItem : public CSWFItemsByteCount {
public:
    CSoundEnvelopeRecordsItem(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    int GetClassID() const override { return ClassId::CSoundEnvelopeRecordsItem; }
};

// How an event sound is played: sync flags, in and out points, loops and an
// optional volume envelope, whose presence is its flag.
class CSoundInfoItem : public CSWFItem {
public:
    using CSWFItem::CSWFItem;
    ~CSoundInfoItem() override;
    int GetClassID() const override { return ClassId::CSoundInfoItem; }
    bool ReadSWF(CSWFStream* stream) override;
    // Drops an envelope without points first, so no empty envelope is written.
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;

    // Creates an empty envelope or deletes it.
    void SetHasEnvelope(bool has);
    // Copies `envelope` into the record; null removes the envelope.
    void SetEnvelope(const CSoundEnvelopeRecordsItem* envelope);

    bool m_SyncStop = false;
    bool m_SyncNoMultiple = false;
    bool m_HasLoops = false;
    bool m_HasInPoint = false;
    bool m_HasOutPoint = false;
    uint32_t m_InPoint = 0;
    uint32_t m_OutPoint = 0;
    uint16_t m_LoopCount = 0;
    CSoundEnvelopeRecordsItem* m_pEnvelope = nullptr;
    uint32_t m_Reserved = 0;  // 2 bits, kept as read
};

// DefineSound: an event sound character.
class CDefineSoundTag : public CTag {
public:
    CDefineSoundTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineSoundTag() override;
    int GetClassID() const override { return ClassId::CDefineSoundTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetAudioData(const CAudioDataItem* data);

    uint16_t m_SoundID = 0;
    CAudioDataItem* m_pAudioData;
};

// The head of a timeline's streaming sound; the SoundStreamHead and
// SoundStreamHead2 tags differ from it only in their class.
class CDefineSoundStreamHeadTag : public CTag {
public:
    CDefineSoundStreamHeadTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CDefineSoundStreamHeadTag() override;
    int GetClassID() const override { return ClassId::CDefineSoundStreamHeadTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetPlayBackParameters(const CPlayBackParametersItem* parameters);
    void SetSoundParameters(const CSoundParametersItem* parameters);

    CPlayBackParametersItem* m_pPlayBackParameters;
    CSoundParametersItem* m_pSoundParameters;
};

class CSoundStreamHeadTag : public CDefineSoundStreamHeadTag {
public:
    using CDefineSoundStreamHeadTag::CDefineSoundStreamHeadTag;
    int GetClassID() const override { return ClassId::CSoundStreamHeadTag; }
};

class CSoundStreamHead2Tag : public CDefineSoundStreamHeadTag {
public:
    using CDefineSoundStreamHeadTag::CDefineSoundStreamHeadTag;
    int GetClassID() const override { return ClassId::CSoundStreamHead2Tag; }
};

// One frame's block of the streaming sound: the whole body is sample data.
class CSoundStreamBlockTag : public CTag {
public:
    CSoundStreamBlockTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CSoundStreamBlockTag() override;
    int GetClassID() const override { return ClassId::CSoundStreamBlockTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetSoundData(const CSoundDataItem* data);

    CSoundDataItem* m_pSoundData;
};

// StartSound: plays a sound character.
class CStartSoundTag : public CTag {
public:
    CStartSoundTag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CStartSoundTag() override;
    int GetClassID() const override { return ClassId::CStartSoundTag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetSoundInfo(const CSoundInfoItem* info);

    uint16_t m_SoundID = 0;
    CSoundInfoItem* m_pSoundInfo;
};

// StartSound2: plays a sound class by name.
class CStartSound2Tag : public CTag {
public:
    CStartSound2Tag(CSWFObject* owner = nullptr, uint8_t style = NoItemStyle);
    ~CStartSound2Tag() override;
    int GetClassID() const override { return ClassId::CStartSound2Tag; }
    bool ReadSWF(CSWFStream* stream) override;
    bool WriteSWF(CSWFStream* stream) override;
    void MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const override;
    void SetSoundClassName(const C0TrmStringItem* name);
    void SetSoundInfo(const CSoundInfoItem* info);

    C0TrmStringItem* m_pSoundClassName;
    CSoundInfoItem* m_pSoundInfo;
};
