/*
 * Mixes event sounds and one stream into interleaved 16-bit stereo. SoundMixer holds voices, each
 * a sound with a position and loops left, plus a stream position. SoundPlayback is a QIODevice
 * that a QAudioSink pulls from. enterFrame and startSounds change the mixer under m_Lock, and
 * readData mixes under the same lock on the sink's side. The sink is made on first need.
 */
#include "SoundPlayback.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <cstring>

void SoundMixer::SetSounds(std::shared_ptr<const MovieSounds> sounds) {
    // Voices point into the old sounds' PCM, so they go before the sounds are replaced.
    Clear();
    m_pSounds = std::move(sounds);
}

void SoundMixer::Clear() {
    m_Voices.clear();
    // -1 marks that no stream is playing.
    m_StreamAt = -1;
}

void SoundMixer::Start(const std::vector<SoundStart>& starts) {
    if (!m_pSounds) return;
    for (const SoundStart& start : starts) {
        const auto playing = [&](const Voice& voice) { return voice.sound == start.sound; };
        // A stop removes every voice of that sound.
        if (start.stop) {
            std::erase_if(m_Voices, playing);
            continue;
        }
        if (start.noMultiple && std::any_of(m_Voices.begin(), m_Voices.end(), playing)) continue;
        const MovieSounds::Pcm* pcm = m_pSounds->Sound(start.sound);
        // An empty sound would never reach its end in Mix, so it is skipped, as are missing sounds
        // and starts past the voice limit.
        if (pcm == nullptr || pcm->empty() || m_Voices.size() >= MaxVoices) continue;
        m_Voices.push_back({start.sound, pcm, 0, start.loops});
    }
}

void SoundMixer::EnterFrame(int frame, double frameRate) {
    if (!m_pSounds) return;
    const int64_t block = m_pSounds->StreamStartOf(frame);
    // A frame with no stream block leaves the stream where it is.
    if (block < 0 || !(frameRate > 0)) return;
    // Two frames' worth of output: at 24 frames per second, a twelfth of a second of samples.
    const auto tolerance = static_cast<int64_t>(2 * MovieSounds::OutputRate / frameRate);
    // Resyncs only past that drift, so small timing jitter does not make the stream jump.
    if (m_StreamAt < 0 || std::llabs(m_StreamAt - block) > tolerance) m_StreamAt = block;
}

void SoundMixer::Mix(int16_t* out, size_t frames) {
    // 32-bit sums let several voices add up without wrapping; they are clamped at the end.
    std::vector<int32_t> sum(frames * 2, 0);
    for (Voice& voice : m_Voices) {
        // PCM is interleaved stereo, so the length in frames is half the sample count.
        const size_t length = voice.pcm->size() / 2;
        // A voice whose loops run out mid-buffer stops there; the rest of the buffer is silent for
        // it.
        for (size_t i = 0; i < frames && voice.loopsLeft > 0; ++i) {
            sum[i * 2] += (*voice.pcm)[voice.at * 2];
            sum[i * 2 + 1] += (*voice.pcm)[voice.at * 2 + 1];
            if (++voice.at == length) {
                voice.at = 0;
                --voice.loopsLeft;
            }
        }
    }
    std::erase_if(m_Voices, [](const Voice& voice) { return voice.loopsLeft <= 0; });
    if (m_StreamAt >= 0 && m_pSounds) {
        const MovieSounds::Pcm& stream = m_pSounds->Stream();
        const size_t length = stream.size() / 2;
        size_t at = static_cast<size_t>(m_StreamAt);
        for (size_t i = 0; i < frames && at < length; ++i, ++at) {
            sum[i * 2] += stream[at * 2];
            sum[i * 2 + 1] += stream[at * 2 + 1];
        }
        // Reaching the end of the stream stops it until a frame sets a new start.
        m_StreamAt = at < length ? static_cast<int64_t>(at) : -1;
    }
    for (size_t i = 0; i < frames * 2; ++i) out[i] = static_cast<int16_t>(std::clamp(sum[i], -32768, 32767));
}

// Opened for reading so the sink can pull from it.
SoundPlayback::SoundPlayback(QObject* parent) : QIODevice(parent) { open(QIODevice::ReadOnly); }

SoundPlayback::~SoundPlayback() {
    // The sink reads from this device, so it stops before the device goes.
    if (m_pSink) m_pSink->stop();
}

void SoundPlayback::setSounds(std::shared_ptr<const MovieSounds> sounds) {
    m_HasSounds = sounds && !sounds->Empty();
    const QMutexLocker lock(&m_Lock);
    m_Mixer.SetSounds(std::move(sounds));
}

void SoundPlayback::setEnabled(bool enabled) {
    m_Enabled = enabled;
    if (!enabled) silence();
}

void SoundPlayback::enterFrame(int frame, double frameRate) {
    if (!m_Enabled || !m_HasSounds) return;
    {
        const QMutexLocker lock(&m_Lock);
        m_Mixer.EnterFrame(frame, frameRate);
    }
    startDevice();
}

void SoundPlayback::startSounds(const std::vector<SoundStart>& starts) {
    if (!m_Enabled || !m_HasSounds || starts.empty()) return;
    {
        const QMutexLocker lock(&m_Lock);
        m_Mixer.Start(starts);
    }
    startDevice();
}

void SoundPlayback::silence() {
    const QMutexLocker lock(&m_Lock);
    m_Mixer.Clear();
}

void SoundPlayback::startDevice() {
    // Made only once; when the output is missing or refuses the format, the next call tries again.
    if (m_pSink) return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return;
    QAudioFormat format;
    format.setSampleRate(MovieSounds::OutputRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) return;
    m_pSink = std::make_unique<QAudioSink>(device, format);
    // About a tenth of a second ahead, so the sound follows the frames.
    m_pSink->setBufferSize(MovieSounds::OutputRate * 4 / 10);
    m_pSink->start(this);
}

qint64 SoundPlayback::readData(char* data, qint64 maxSize) {
    // Only whole four-byte frames are mixed; a negative size gives none.
    const auto frames = static_cast<size_t>(std::max<qint64>(maxSize, 0) / 4);
    std::vector<int16_t> mix(frames * 2);
    {
        const QMutexLocker lock(&m_Lock);
        m_Mixer.Mix(mix.data(), frames);
    }
    std::memcpy(data, mix.data(), frames * 4);
    return static_cast<qint64>(frames * 4);
}
