/*
 * Paces frames with a single-shot timer that is armed again on each wake. Due frames are counted
 * from m_Since at m_Rate, and the count not yet handed over goes out in one tick. A long stall
 * restarts the count instead of catching up.
 */
#include "MovieClock.h"

#include <algorithm>
#include <cmath>

MovieClock::MovieClock(QObject* parent) : QObject(parent) {
    // A coarse timer may wake a twentieth of its interval late, and a late
    // wake-up makes the next frame late too.
    m_Wake.setTimerType(Qt::PreciseTimer);
    m_Wake.setSingleShot(true);
    connect(&m_Wake, &QTimer::timeout, this, &MovieClock::wake);
}

void MovieClock::setFrameRate(double framesPerSecond) {
    // Rejects zero, negatives, NaN (the negated comparison catches it), infinity and an unchanged
    // rate. A running clock restarts, so the new pace counts from now.
    if (!(framesPerSecond > 0) || !std::isfinite(framesPerSecond) || framesPerSecond == m_Rate) return;
    m_Rate = framesPerSecond;
    if (isActive()) start();
}

void MovieClock::start() {
    m_Since.start();
    m_Handed = 0;
    scheduleNext();
}

void MovieClock::stop() { m_Wake.stop(); }

void MovieClock::wake() {
    const int64_t elapsedNs = m_Since.nsecsElapsed();
    // At 12 frames per second, 0.25 s after the start makes 3 frames due.
    const auto due = static_cast<int64_t>(std::floor(elapsedNs * 1e-9 * m_Rate));
    int64_t frames = due - m_Handed;
    // More than MaxCatchUpMs past the last handed frame, the count restarts and only one frame is
    // handed over.
    if (elapsedNs - static_cast<int64_t>(m_Handed * 1e9 / m_Rate) > MaxCatchUpMs * 1000000) {
        m_Since.start();
        m_Handed = 0;
        frames = 1;
    } else {
        m_Handed = due;
    }
    scheduleNext();
    if (frames > 0) emit tick(static_cast<int>(frames));
}

void MovieClock::scheduleNext() {
    const double nextNs = (m_Handed + 1) * 1e9 / m_Rate;
    // Rounding up keeps the timer from waking before the frame is due.
    const double waitMs = std::ceil((nextNs - static_cast<double>(m_Since.nsecsElapsed())) / 1e6);
    m_Wake.start(static_cast<int>(std::clamp(waitMs, 0.0, 1e6)));
}
