// A movie read from its bytes and played: frames are reached by playing the
// timelines forward from the start, as a player does, and drawn at any size.
// A damaged movie plays what could be read; what the reader met is counted.
#pragma once

#include <QDeadlineTimer>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <cstdint>
#include <memory>
#include <vector>

#include "MovieContents.h"
#include "SoundStarts.h"
#include "UrlRequests.h"

class ButtonInteraction;
class KeptStates;
class CharacterLibrary;
class CSWF;
class QPainter;
class Timeline;
class PlayerMessages;

class MoviePlayer {
public:
    // The largest stage side drawn, in pixels: bigger stages are scaled down.
    static constexpr int MaxStageSide = 4096;

    MoviePlayer();
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Reads the movie and shows its first frame; false when nothing of it
    // could be read.
    bool Load(const std::vector<uint8_t>& bytes);

    // The stage in pixels at the movie's own size, capped; empty for an
    // empty frame rectangle.
    QSize StageSize() const;
    // The stage rectangle in twips.
    QRectF StageTwips() const;
    float FrameRate() const;
    int FrameCount() const;
    // The frames shown since the start: 1 after loading.
    int Frame() const { return m_Shown; }
    // The frame the main timeline is at, 1 the first; 0 with no movie.
    int TimelineFrame() const;
    // Plays to the picture after `frame` frames (1 the first); going back
    // plays again from the nearest state kept on the way, or from the
    // first frame.
    void GoToFrame(int frame);
    // One frame of playing.
    void Step();
    // The sounds started or stopped since the last call, by the frames
    // played forward and the buttons the mouse moved; going to a frame
    // starts none.
    std::vector<SoundStart> TakeSoundStarts();
    // The addresses the movie's scripts asked to open since the last call,
    // by the frames played forward and the buttons clicked; going to a
    // frame asks for none.
    std::vector<UrlRequest> TakeUrlRequests();

    // Draws the current frame with its background into `target` (pixels of
    // the painter), the stage scaled to fill it. Big shapes whose pictures
    // are not drawn by `deadline` are drawn in the background, their last
    // picture standing in for them.
    void Paint(QPainter& painter, const QRectF& target,
               QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    // Takes in the pictures of big shapes drawn in the background: true when
    // any arrived, so the frame should be painted again.
    bool TakeDrawnShapes();
    // Whether big shapes are being drawn in the background.
    bool DrawingShapes() const;
    // The current frame at the stage size; a null image for an empty stage.
    QImage Render();
    // The mouse at `point` (stage twips), its button held or not: buttons
    // change state and run their timeline control. True when the picture
    // may have changed.
    bool Pointer(const QPointF& point, bool held);
    bool PointerOverButton() const;
    // How many problems the reader reported.
    int ProblemCount() const;
    // The movie as read; null before a movie is loaded.
    CSWF* Document() { return m_pRoot ? m_pMovie.get() : nullptr; }
    // What the movie holds; nothing before a movie is loaded.
    MovieContents Contents() const;

private:
    std::unique_ptr<PlayerMessages> m_pMessages;
    std::unique_ptr<CSWF> m_pMovie;
    std::unique_ptr<CharacterLibrary> m_pLibrary;
    std::unique_ptr<Timeline> m_pRoot;
    std::unique_ptr<ButtonInteraction> m_pButtons;
    // States kept on the way from the first frame, for going back; none are
    // kept once the mouse changed the movie's course.
    std::unique_ptr<KeptStates> m_pKept;
    bool m_Diverged = false;
    int m_Shown = 0;
};
