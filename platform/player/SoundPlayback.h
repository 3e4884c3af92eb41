// The sound of a playing movie: event sounds started by the frames of its
// timelines and by its buttons, and the main timeline's streaming sound kept
// in step with its frames, mixed into one stereo output played through the
// default audio device.
// Without a device (or with sound turned off) the movie plays silently.
#pragma once

#include <QIODevice>
#include <QMutex>
#include <cstdint>
#include <memory>
#include <vector>

#include "MovieSounds.h"
#include "SoundStarts.h"

class QAudioSink;

// The mixing itself, without a device: what plays, and the samples of the
// next stretch of output.
class SoundMixer {
public:
    // At most this many event sounds at once; more are not started.
    static constexpr size_t MaxVoices = 32;

    void SetSounds(std::shared_ptr<const MovieSounds> sounds);
    // Starts or stops event sounds, in order.
    void Start(const std::vector<SoundStart>& starts);
    // The main timeline entered `frame` while playing at `frameRate` frames
    // per second: the stream moves to the frame's block when it is more than
    // two frames away from it.
    void EnterFrame(int frame, double frameRate);
    // Silences everything.
    void Clear();
    bool Silent() const { return m_Voices.empty() && m_StreamAt < 0; }
    // Writes `frames` stereo samples of the mix into `out`.
    void Mix(int16_t* out, size_t frames);

private:
    struct Voice {
        uint16_t sound;
        const MovieSounds::Pcm* pcm;
        size_t at;  // stereo sample
        int loopsLeft;
    };
    std::shared_ptr<const MovieSounds> m_pSounds;
    std::vector<Voice> m_Voices;
    int64_t m_StreamAt = -1;  // stereo sample; -1 when the stream is silent
};

class SoundPlayback : public QIODevice {
    Q_OBJECT
public:
    explicit SoundPlayback(QObject* parent = nullptr);
    ~SoundPlayback() override;

    void setSounds(std::shared_ptr<const MovieSounds> sounds);
    void setEnabled(bool enabled);
    void startSounds(const std::vector<SoundStart>& starts);
    void enterFrame(int frame, double frameRate);
    // Playing stopped or jumped: nothing sounds until the next frame.
    void silence();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    void startDevice();

    QMutex m_Lock;
    SoundMixer m_Mixer;
    std::unique_ptr<QAudioSink> m_pSink;
    bool m_Enabled = true;
    bool m_HasSounds = false;
};
