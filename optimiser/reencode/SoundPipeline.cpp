#include "SoundPipeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

bool Pipeline::PrepareForVomiting(int32_t offset) {
    Mp3Format format;
    format.m_OutChannels = m_OutChannels;
    format.m_InChannels = m_Channels;
    format.m_OutRate = m_OutRate;
    format.m_InRate = m_Rate;
    format.m_BitRate = m_OutBitRate;
    m_OutOffset = std::max(offset, 0);
    return m_Lame.Open(format);
}

std::optional<int64_t> Pipeline::EndOnFrame() {
    const int64_t frame = m_Lame.GetFrameSize();
    if (frame <= 0 || m_Rate <= 0 || m_OutRate <= 0) return std::nullopt;
    // The sound's length at the output rate, which the encoder resamples to.
    const auto sound = static_cast<int64_t>(std::llround(static_cast<double>(GetSampleCount()) * m_OutRate / m_Rate));
    const int64_t end = LeadIn() + sound;
    const int64_t silence = (frame - end % frame) % frame;
    const auto sourceSilence = static_cast<uint32_t>(std::llround(static_cast<double>(silence) * m_Rate / m_OutRate));
    const uint32_t bytes = sourceSilence * 2 * static_cast<uint32_t>(m_Channels);
    if (bytes > 0) {
        m_Pcm.SetPosition(0);
        if (!m_Pcm.Insert(bytes)) return std::nullopt;
        std::memset(m_Pcm.GetData(), 0, bytes);
    }
    m_Silence = static_cast<int32_t>(silence);
    return end + silence;
}

bool Pipeline::Vomit(CSWFStream& output) {
    output.SetPosition(static_cast<uint32_t>(m_OutOffset));
    return Pipeline_VomitMp3(m_Lame, m_Channels, m_Pcm, output);
}
