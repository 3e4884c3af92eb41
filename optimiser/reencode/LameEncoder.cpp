#include "LameEncoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "SWFStream.h"

namespace {

// PCM is handed to LAME this many bytes at a time.
constexpr uint32_t PcmChunkBytes = 4096;
// LAME asks for 1.25 times the samples plus 7200 bytes of room for the
// frames one call may finish; this covers a whole chunk and the flush.
constexpr size_t Mp3BufferBytes = 5 * PcmChunkBytes / 8 + 7200;

// LAME's notes and warnings would go to the standard error; the library
// prints nothing.
void Silent(const char*, va_list) {}

}  // namespace

bool Lame_Context::Open(const Mp3Format& format) {
    Close();
    lame_global_flags* flags = lame_init();
    if (flags == nullptr) return false;
    lame_set_errorf(flags, Silent);
    lame_set_debugf(flags, Silent);
    lame_set_msgf(flags, Silent);
    lame_set_in_samplerate(flags, format.m_InRate);
    lame_set_num_channels(flags, format.m_InChannels);
    lame_set_out_samplerate(flags, format.m_OutRate);
    lame_set_quality(flags, 5);
    lame_set_mode(flags, format.m_OutChannels == 2 ? JOINT_STEREO : MONO);
    // 0 would ask for LAME's own default rather than the lowest rate.
    lame_set_brate(flags, std::clamp(format.m_BitRate / 1000, 8, 320));
    lame_set_bWriteVbrTag(flags, 0);
    if (lame_init_params(flags) < 0 || lame_get_out_samplerate(flags) != format.m_OutRate) {
        lame_close(flags);
        return false;
    }
    m_pFlags = flags;
    return true;
}

void Lame_Context::Close() {
    if (m_pFlags != nullptr) lame_close(m_pFlags);
    m_pFlags = nullptr;
}

int32_t Lame_Context::GetEncoderDelay() const { return m_pFlags != nullptr ? lame_get_encoder_delay(m_pFlags) : 0; }

int32_t Lame_Context::GetFrameSize() const { return m_pFlags != nullptr ? lame_get_framesize(m_pFlags) : 0; }

bool Pipeline_VomitMp3(Lame_Context& lame, int sourceChannels, CSWFStream& pcm, CSWFStream& output) {
    if (!lame.IsOpen() || (sourceChannels != 1 && sourceChannels != 2)) return false;
    const uint32_t frameBytes = 2 * static_cast<uint32_t>(sourceChannels);
    const uint32_t size = pcm.GetSize() - pcm.GetSize() % frameBytes;
    std::vector<int16_t> samples(PcmChunkBytes / 2);
    std::vector<unsigned char> mp3(Mp3BufferBytes);
    const int mp3Room = static_cast<int>(mp3.size());
    for (uint32_t done = 0; done < size;) {
        const uint32_t bytes = std::min(PcmChunkBytes, size - done);
        std::memcpy(samples.data(), pcm.GetData() + done, bytes);
        done += bytes;
        const int frames = static_cast<int>(bytes / frameBytes);
        const int written =
            sourceChannels == 2
                ? lame_encode_buffer_interleaved(lame.m_pFlags, samples.data(), frames, mp3.data(), mp3Room)
                : lame_encode_buffer(lame.m_pFlags, samples.data(), samples.data(), frames, mp3.data(), mp3Room);
        if (written < 0 || !output.WriteBuf(mp3.data(), static_cast<uint32_t>(written))) return false;
    }
    // The samples LAME still holds make the sound's last frames.
    const int flushed = lame_encode_flush(lame.m_pFlags, mp3.data(), mp3Room);
    return flushed >= 0 && output.WriteBuf(mp3.data(), static_cast<uint32_t>(flushed));
}
