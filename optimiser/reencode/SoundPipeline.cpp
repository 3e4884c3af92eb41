#include "SoundPipeline.h"

#include <algorithm>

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

bool Pipeline::Vomit(CSWFStream& output) {
    output.SetPosition(static_cast<uint32_t>(m_OutOffset));
    return Pipeline_VomitMp3(m_Lame, m_Channels, m_Pcm, output);
}
