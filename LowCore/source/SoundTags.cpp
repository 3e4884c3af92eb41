/*
 * Reads and writes the sound tags and the records they are built from, each field in stream order
 * with bit fields packed first. DefineSound holds an id and audio data, which is sound parameters
 * in the long-count layout followed by sample bytes. A stream head holds playback parameters
 * followed by sound parameters in the short layout, and a stream block is only sample bytes.
 * StartSound and StartSound2 pair a sound id or a class name with a sound info record. Every write
 * that packs bit fields checks each value against its width before writing anything. Every
 * MakeCopy runs the base copy first and then copies plain fields directly and owned items through
 * their setters.
 */
#include "SoundTags.h"

#include "BodyRest.h"
#include "SWFStream.h"

namespace {

// Field widths in bits: format 4 and rate 2, with 4 and 2 reserved bits before the playback fields
// and the sound info flags.
constexpr uint8_t FormatBits = 4;
constexpr uint8_t RateBits = 2;
constexpr uint8_t PlayBackReservedBits = 4;
constexpr uint8_t SoundInfoReservedBits = 2;

// Writes one bit, 1 for true and 0 for false.
bool WriteFlag(CSWFStream* stream, bool flag) { return stream->WriteBits(flag ? 1 : 0, 1); }

// Rate, size and channels, as both parameter records write them.
bool WriteRateSizeType(CSWFStream* stream, uint8_t rate, uint8_t size, uint8_t type) {
    // Writes 2 + 1 + 1 = 4 bits. After the 4-bit format, or after the 4 reserved playback bits,
    // this completes one byte.
    return stream->WriteBits(rate, RateBits) && stream->WriteBits(size, 1) && stream->WriteBits(type, 1);
}

// Size and type are one bit each, so only 0 and 1 pass, and the rate passes only for 0 to 3.
bool FitRateSizeType(uint8_t rate, uint8_t size, uint8_t type) {
    return FitsUnsigned(rate, RateBits) && FitsUnsigned(size, 1) && FitsUnsigned(type, 1);
}

}  // namespace

// Sound parameters.

bool CSoundParametersItem::ReadSWF(CSWFStream* stream) {
    m_SoundFormat = static_cast<uint8_t>(stream->GetU(FormatBits));
    m_SoundRate = static_cast<uint8_t>(stream->GetU(RateBits));
    m_SoundSize = static_cast<uint8_t>(stream->GetU(1));
    m_SoundType = static_cast<uint8_t>(stream->GetU(1));
    // The layout is not stored in the stream; the owner chooses it by setting m_LongSampleCount
    // before reading. CAudioDataItem sets it, and a stream head leaves it false.
    if (m_LongSampleCount) {
        m_SampleCount = stream->GetU32();
    } else {
        m_SampleCount = stream->GetU16();
        // The signed seek field is present only in the short layout and only when the format is
        // MP3 (2). For other formats m_SeekSamples keeps its previous value.
        if (m_SoundFormat == SoundFormatMP3) m_SeekSamples = stream->GetS16();
    }
    // Overrun is checked once, after all fields have been read.
    return stream->NotOverrun();
}

bool CSoundParametersItem::WriteSWF(CSWFStream* stream) {
    // Validates every packed value, and in the short layout the count, before any bit is written.
    // For example, a count of 70000 in the short layout exceeds 65535 and is refused, while the
    // long layout accepts it.
    if (!FitsUnsigned(m_SoundFormat, FormatBits) || !FitRateSizeType(m_SoundRate, m_SoundSize, m_SoundType) ||
        (!m_LongSampleCount && !FitsUnsigned(m_SampleCount, 16)))
        return RefuseWrite();
    if (!stream->WriteBits(m_SoundFormat, FormatBits) ||
        !WriteRateSizeType(stream, m_SoundRate, m_SoundSize, m_SoundType))
        return false;
    // The long layout has no seek field, which matches ReadSWF.
    if (m_LongSampleCount) return stream->WriteU32(m_SampleCount) && stream->NotOverrun();
    if (!stream->WriteU16(static_cast<uint16_t>(m_SampleCount))) return false;
    // The seek is written under the same MP3 condition as the read, so the record round-trips.
    if (m_SoundFormat == SoundFormatMP3 && !stream->WriteS16(m_SeekSamples)) return false;
    return stream->NotOverrun();
}

void CSoundParametersItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CSoundParametersItem>(copy);
    if (target == nullptr) return;
    target->m_SoundFormat = m_SoundFormat;
    target->m_SoundRate = m_SoundRate;
    target->m_SoundSize = m_SoundSize;
    target->m_SoundType = m_SoundType;
    // Copying the layout flag keeps the copy reading and writing the same layout as the source.
    target->m_LongSampleCount = m_LongSampleCount;
    target->m_SampleCount = m_SampleCount;
    target->m_SeekSamples = m_SeekSamples;
}

// Playback parameters.

bool CPlayBackParametersItem::ReadSWF(CSWFStream* stream) {
    m_Reserved = 0;
    // Four reserved bits precede the playback rate, size and type, and together they fill one
    // byte.
    CheckReserved(this, stream, PlayBackReservedBits, &m_Reserved, 0);
    m_PlaybackSoundRate = static_cast<uint8_t>(stream->GetU(RateBits));
    m_PlaybackSoundSize = static_cast<uint8_t>(stream->GetU(1));
    m_PlaybackSoundType = static_cast<uint8_t>(stream->GetU(1));
    return stream->NotOverrun();
}

bool CPlayBackParametersItem::WriteSWF(CSWFStream* stream) {
    if (!FitsUnsigned(m_Reserved, PlayBackReservedBits) ||
        !FitRateSizeType(m_PlaybackSoundRate, m_PlaybackSoundSize, m_PlaybackSoundType))
        return RefuseWrite();
    // Written in the same order as ReadSWF; the reserved bits go back as they were read.
    return stream->WriteBits(m_Reserved, PlayBackReservedBits) &&
           WriteRateSizeType(stream, m_PlaybackSoundRate, m_PlaybackSoundSize, m_PlaybackSoundType) &&
           stream->NotOverrun();
}

void CPlayBackParametersItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CPlayBackParametersItem>(copy);
    if (target == nullptr) return;
    target->m_PlaybackSoundRate = m_PlaybackSoundRate;
    target->m_PlaybackSoundSize = m_PlaybackSoundSize;
    target->m_PlaybackSoundType = m_PlaybackSoundType;
    target->m_Reserved = m_Reserved;
}

// Sound data.

CSoundDataItem::CSoundDataItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style), m_pData(new CDumpItem(owner, NoItemStyle)) {}

CSoundDataItem::~CSoundDataItem() { delete m_pData; }

void CSoundDataItem::SetData(const CDumpItem* data) { CopyIfGiven(data, m_pData, m_pOwner, m_Style); }

// Takes the rest of the record as sample bytes into m_pData.
bool CSoundDataItem::ReadSWF(CSWFStream* stream) { return ReadBodyRest(m_pData, stream); }

bool CSoundDataItem::WriteSWF(CSWFStream* stream) { return m_pData->WriteSWF(stream); }

void CSoundDataItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CSoundDataItem>(copy)) target->SetData(m_pData);
}

// Audio data.

CAudioDataItem::CAudioDataItem(CSWFObject* owner, uint8_t style)
    : CSWFItem(owner, style),
      m_pSoundParameters(new CSoundParametersItem(owner, NoItemStyle)),
      m_pSoundData(new CSoundDataItem(owner, NoItemStyle)) {
    // Selects the sound-definition layout, with a U32 sample count and no seek field.
    m_pSoundParameters->m_LongSampleCount = true;
}

CAudioDataItem::~CAudioDataItem() {
    delete m_pSoundParameters;
    delete m_pSoundData;
}

void CAudioDataItem::SetSoundParameters(const CSoundParametersItem* parameters) {
    CopyIfGiven(parameters, m_pSoundParameters, m_pOwner, m_Style);
}

void CAudioDataItem::SetSoundData(const CSoundDataItem* data) { CopyIfGiven(data, m_pSoundData, m_pOwner, m_Style); }

bool CAudioDataItem::ReadSWF(CSWFStream* stream) {
    // Parameters come before the samples; if the parameters fail, the samples are not read.
    return m_pSoundParameters->ReadSWF(stream) && m_pSoundData->ReadSWF(stream);
}

bool CAudioDataItem::WriteSWF(CSWFStream* stream) {
    return m_pSoundParameters->WriteSWF(stream) && m_pSoundData->WriteSWF(stream);
}

void CAudioDataItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CAudioDataItem>(copy)) {
        target->SetSoundParameters(m_pSoundParameters);
        target->SetSoundData(m_pSoundData);
    }
}

// Envelope.

bool CSoundEnvelopeItem::ReadSWF(CSWFStream* stream) {
    m_Pos44 = stream->GetU32();
    m_LeftLevel = stream->GetU16();
    m_RightLevel = stream->GetU16();
    return stream->NotOverrun();
}

bool CSoundEnvelopeItem::WriteSWF(CSWFStream* stream) {
    return stream->WriteU32(m_Pos44) && stream->WriteU16(m_LeftLevel) && stream->WriteU16(m_RightLevel) &&
           stream->NotOverrun();
}

void CSoundEnvelopeItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CSoundEnvelopeItem>(copy)) {
        target->m_Pos44 = m_Pos44;
        target->m_LeftLevel = m_LeftLevel;
        target->m_RightLevel = m_RightLevel;
    }
}

CSoundEnvelopeRecordsItem::CSoundEnvelopeRecordsItem(CSWFObject* owner, uint8_t style)
    : CSWFItemsByteCount(owner, style) {
    // Names CSoundEnvelopeItem as the class of the records in this byte-counted list.
    m_ItemClassID = ClassId::CSoundEnvelopeItem;
}

// Sound info.

CSoundInfoItem::~CSoundInfoItem() { delete m_pEnvelope; }

void CSoundInfoItem::SetHasEnvelope(bool has) {
    // When presence already matches, nothing changes, so an existing envelope and its points
    // survive a repeated true.
    if (has == (m_pEnvelope != nullptr)) return;
    if (has) {
        // The new envelope belongs to this record and is deleted here or in the destructor.
        m_pEnvelope = new CSoundEnvelopeRecordsItem(m_pOwner, NoItemStyle);
    } else {
        delete m_pEnvelope;
        m_pEnvelope = nullptr;
    }
}

void CSoundInfoItem::SetEnvelope(const CSoundEnvelopeRecordsItem* envelope) {
    CopyInto(envelope, m_pEnvelope, m_pOwner, m_Style);
}

bool CSoundInfoItem::ReadSWF(CSWFStream* stream) {
    m_Reserved = 0;
    // Two reserved bits come first, then six flags in this order: sync stop, no multiple,
    // envelope, loops, out point, in point.
    CheckReserved(this, stream, SoundInfoReservedBits, &m_Reserved, 0);
    m_SyncStop = stream->GetBool();
    m_SyncNoMultiple = stream->GetBool();
    // The envelope flag creates or deletes m_pEnvelope at once. A record read again keeps its
    // existing envelope object when the flag is set and drops it when the flag is clear.
    SetHasEnvelope(stream->GetBool());
    m_HasLoops = stream->GetBool();
    m_HasOutPoint = stream->GetBool();
    m_HasInPoint = stream->GetBool();
    // The values follow in a different order from their flags: in point, out point, loop count,
    // and then the envelope.
    if (m_HasInPoint) m_InPoint = stream->GetU32();
    if (m_HasOutPoint) m_OutPoint = stream->GetU32();
    if (m_HasLoops) m_LoopCount = stream->GetU16();
    // With an envelope, the result is the envelope's own read result.
    if (m_pEnvelope != nullptr) return m_pEnvelope->ReadSWF(stream);
    return stream->NotOverrun();
}

bool CSoundInfoItem::WriteSWF(CSWFStream* stream) {
    if (!FitsUnsigned(m_Reserved, SoundInfoReservedBits)) return RefuseWrite();
    // An envelope with no points is deleted before writing, so the envelope flag goes out as 0 and
    // the record itself changes.
    if (m_pEnvelope != nullptr && m_pEnvelope->IsEmpty()) SetHasEnvelope(false);
    // The flags are written in ReadSWF's order, with the envelope flag taken from whether
    // m_pEnvelope exists.
    if (!stream->WriteBits(m_Reserved, SoundInfoReservedBits) || !WriteFlag(stream, m_SyncStop) ||
        !WriteFlag(stream, m_SyncNoMultiple) || !WriteFlag(stream, m_pEnvelope != nullptr) ||
        !WriteFlag(stream, m_HasLoops) || !WriteFlag(stream, m_HasOutPoint) || !WriteFlag(stream, m_HasInPoint))
        return false;
    if (m_HasInPoint && !stream->WriteU32(m_InPoint)) return false;
    if (m_HasOutPoint && !stream->WriteU32(m_OutPoint)) return false;
    if (m_HasLoops && !stream->WriteU16(m_LoopCount)) return false;
    if (m_pEnvelope != nullptr && !m_pEnvelope->WriteSWF(stream)) return false;
    return stream->NotOverrun();
}

void CSoundInfoItem::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CSWFItem::MakeCopy(owner, style, copy);
    auto* target = CopyTarget<CSoundInfoItem>(copy);
    if (target == nullptr) return;
    target->m_SyncStop = m_SyncStop;
    target->m_SyncNoMultiple = m_SyncNoMultiple;
    target->m_HasLoops = m_HasLoops;
    target->m_HasInPoint = m_HasInPoint;
    target->m_HasOutPoint = m_HasOutPoint;
    target->m_InPoint = m_InPoint;
    target->m_OutPoint = m_OutPoint;
    target->m_LoopCount = m_LoopCount;
    // SetEnvelope copies the source envelope, or removes the copy's envelope when the source has
    // none.
    target->SetEnvelope(m_pEnvelope);
    target->m_Reserved = m_Reserved;
}

// DefineSound.

CDefineSoundTag::CDefineSoundTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pAudioData(new CAudioDataItem(owner, NoItemStyle)) {}

CDefineSoundTag::~CDefineSoundTag() { delete m_pAudioData; }

void CDefineSoundTag::SetAudioData(const CAudioDataItem* data) { CopyIfGiven(data, m_pAudioData, m_pOwner, m_Style); }

bool CDefineSoundTag::ReadSWF(CSWFStream* stream) {
    // DefineSound's body is the sound id followed by the audio data.
    m_SoundID = stream->GetU16();
    return m_pAudioData->ReadSWF(stream);
}

bool CDefineSoundTag::WriteSWF(CSWFStream* stream) {
    return stream->WriteU16(m_SoundID) && m_pAudioData->WriteSWF(stream);
}

void CDefineSoundTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDefineSoundTag>(copy)) {
        target->m_SoundID = m_SoundID;
        target->SetAudioData(m_pAudioData);
    }
}

// Stream head.

CDefineSoundStreamHeadTag::CDefineSoundStreamHeadTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style),
      m_pPlayBackParameters(new CPlayBackParametersItem(owner, NoItemStyle)),
      m_pSoundParameters(new CSoundParametersItem(owner, NoItemStyle)) {}

CDefineSoundStreamHeadTag::~CDefineSoundStreamHeadTag() {
    delete m_pPlayBackParameters;
    delete m_pSoundParameters;
}

void CDefineSoundStreamHeadTag::SetPlayBackParameters(const CPlayBackParametersItem* parameters) {
    CopyIfGiven(parameters, m_pPlayBackParameters, m_pOwner, m_Style);
}

void CDefineSoundStreamHeadTag::SetSoundParameters(const CSoundParametersItem* parameters) {
    CopyIfGiven(parameters, m_pSoundParameters, m_pOwner, m_Style);
}

bool CDefineSoundStreamHeadTag::ReadSWF(CSWFStream* stream) {
    // Playback parameters come first; the sound parameters use the short layout with the MP3 seek,
    // because this tag leaves m_LongSampleCount false.
    return m_pPlayBackParameters->ReadSWF(stream) && m_pSoundParameters->ReadSWF(stream);
}

bool CDefineSoundStreamHeadTag::WriteSWF(CSWFStream* stream) {
    return m_pPlayBackParameters->WriteSWF(stream) && m_pSoundParameters->WriteSWF(stream);
}

void CDefineSoundStreamHeadTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CDefineSoundStreamHeadTag>(copy)) {
        target->SetPlayBackParameters(m_pPlayBackParameters);
        target->SetSoundParameters(m_pSoundParameters);
    }
}

// Stream block.

CSoundStreamBlockTag::CSoundStreamBlockTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pSoundData(new CSoundDataItem(owner, NoItemStyle)) {}

CSoundStreamBlockTag::~CSoundStreamBlockTag() { delete m_pSoundData; }

void CSoundStreamBlockTag::SetSoundData(const CSoundDataItem* data) {
    CopyIfGiven(data, m_pSoundData, m_pOwner, m_Style);
}

// The whole body of a block is sample bytes.
bool CSoundStreamBlockTag::ReadSWF(CSWFStream* stream) { return m_pSoundData->ReadSWF(stream); }

bool CSoundStreamBlockTag::WriteSWF(CSWFStream* stream) { return m_pSoundData->WriteSWF(stream); }

void CSoundStreamBlockTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CSoundStreamBlockTag>(copy)) target->SetSoundData(m_pSoundData);
}

// StartSound.

CStartSoundTag::CStartSoundTag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style), m_pSoundInfo(new CSoundInfoItem(owner, NoItemStyle)) {}

CStartSoundTag::~CStartSoundTag() { delete m_pSoundInfo; }

void CStartSoundTag::SetSoundInfo(const CSoundInfoItem* info) { CopyIfGiven(info, m_pSoundInfo, m_pOwner, m_Style); }

bool CStartSoundTag::ReadSWF(CSWFStream* stream) {
    // StartSound's body is the id of the sound to play, followed by how it is played.
    m_SoundID = stream->GetU16();
    return m_pSoundInfo->ReadSWF(stream);
}

bool CStartSoundTag::WriteSWF(CSWFStream* stream) {
    return stream->WriteU16(m_SoundID) && m_pSoundInfo->WriteSWF(stream);
}

void CStartSoundTag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CStartSoundTag>(copy)) {
        target->m_SoundID = m_SoundID;
        target->SetSoundInfo(m_pSoundInfo);
    }
}

// StartSound2.

CStartSound2Tag::CStartSound2Tag(CSWFObject* owner, uint8_t style)
    : CTag(owner, style),
      m_pSoundClassName(new C0TrmStringItem(owner, style)),
      m_pSoundInfo(new CSoundInfoItem(owner, NoItemStyle)) {}

CStartSound2Tag::~CStartSound2Tag() {
    delete m_pSoundClassName;
    delete m_pSoundInfo;
}

void CStartSound2Tag::SetSoundClassName(const C0TrmStringItem* name) {
    CopyIfGiven(name, m_pSoundClassName, m_pOwner, m_Style);
}

void CStartSound2Tag::SetSoundInfo(const CSoundInfoItem* info) { CopyIfGiven(info, m_pSoundInfo, m_pOwner, m_Style); }

bool CStartSound2Tag::ReadSWF(CSWFStream* stream) {
    // The class name comes first, then the sound info, which has the same layout as in StartSound.
    return m_pSoundClassName->ReadSWF(stream) && m_pSoundInfo->ReadSWF(stream);
}

bool CStartSound2Tag::WriteSWF(CSWFStream* stream) {
    return m_pSoundClassName->WriteSWF(stream) && m_pSoundInfo->WriteSWF(stream);
}

void CStartSound2Tag::MakeCopy(CSWFObject* owner, uint8_t style, CSWFObject*& copy) const {
    CTag::MakeCopy(owner, style, copy);
    if (auto* target = CopyTarget<CStartSound2Tag>(copy)) {
        target->SetSoundClassName(m_pSoundClassName);
        target->SetSoundInfo(m_pSoundInfo);
    }
}
