// The pace of playing movies: frames fall due at the frame rate, counted
// from the moment the clock started, so the time spent drawing never slows
// a movie down. A wake-up that comes late hands over every frame that fell
// due meanwhile; the views step through them and draw only the last. Views
// that share one clock step the same frames.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>

class MovieClock : public QObject {
    Q_OBJECT
public:
    // After a stall longer than this (the program suspended, a modal
    // dialog), playing goes on from now rather than racing to catch up.
    static constexpr int64_t MaxCatchUpMs = 1000;

    explicit MovieClock(QObject* parent = nullptr);

    // Frames per second; a running clock keeps its frames and counts on
    // at the new pace from now.
    void setFrameRate(double framesPerSecond);
    double frameRate() const { return m_Rate; }
    // The first frame falls due one frame's time from now.
    void start();
    void stop();
    bool isActive() const { return m_Wake.isActive(); }

signals:
    // `frames` frames fell due since the last tick.
    void tick(int frames);

private:
    void wake();
    void scheduleNext();

    QTimer m_Wake;
    QElapsedTimer m_Since;  // since the start, or since the last change of pace
    int64_t m_Handed = 0;   // frames handed over since then
    double m_Rate = 12.0;
};
