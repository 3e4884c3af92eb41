/*
 * Plays one movie. Load reads the bytes and builds the character library and root timeline, which
 * Step ticks one frame at a time. While no pointer input has changed the run, each step offers its
 * state to the kept copies, and GoToFrame replays backward seeks from the nearest copy. Paint maps
 * the stage's twips onto a target rectangle and draws the root's objects, and the Take methods
 * drain what the library queued during stepping.
 */
#include "MoviePlayer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ButtonInteraction.h"
#include "CharacterLibrary.h"
#include "CharacterPainter.h"
#include "ControlTags.h"
#include "Document.h"
#include "KeptStates.h"
#include "Timeline.h"

// Counts what the reader reports; the player draws what it could read.
class PlayerMessages : public CLowCoreInterface {
public:
    // Plain strings are ignored; only messages are counted.
    void AddString(const char*, ...) override {}
    void AddMessage(CLowCoreObject*, int32_t code, int64_t, uint8_t, const char*, ...) override {
        // The count is what ProblemCount reports.
        m_LastCode = code;
        ++m_Count;
    }
    bool containsFilter() override { return m_Filter; }
    void foundFilter() override { m_Filter = true; }

    int m_Count = 0;
    bool m_Filter = false;
};

namespace {

// The first background tag wins, its alpha is forced opaque, and white is used when there is none.
QColor BackgroundOf(const CTagsItem& tags) {
    for (int i = 0; i < tags.GetSize(); ++i) {
        const CSWFItem* tag = tags.GetAt(i);
        if (tag != nullptr && tag->GetClassID() == ClassId::CSetBackGroundColorTag) {
            QColor color = ToColor(static_cast<const CSetBackGroundColorTag*>(tag)->m_pColor);
            color.setAlpha(255);
            return color;
        }
    }
    return Qt::white;
}

}  // namespace

MoviePlayer::MoviePlayer()
    : m_pMessages(std::make_unique<PlayerMessages>()),
      m_pButtons(std::make_unique<ButtonInteraction>()),
      m_pKept(std::make_unique<KeptStates>()) {}

MoviePlayer::~MoviePlayer() {
    // The timelines refer to the library, the library to the movie.
    m_pRoot.reset();
    m_pKept->Clear();
    m_pLibrary.reset();
    m_pMovie.reset();
}

bool MoviePlayer::Load(const std::vector<uint8_t>& bytes) {
    // Everything from a previous movie goes before reading, so a failed load leaves no root, and
    // every method that needs one returns early.
    m_pRoot.reset();
    m_pKept->Clear();
    m_pLibrary.reset();
    m_pButtons->Reset();
    m_Diverged = false;
    m_pMovie = std::make_unique<CSWF>();
    m_pMessages->m_Count = 0;
    // WriteBuf takes a 32-bit length, so larger inputs are refused, as are empty ones.
    if (bytes.empty() || bytes.size() > UINT32_MAX) return false;
    CSWFStream input;
    input.m_pMessages = m_pMessages.get();
    if (!input.WriteBuf(bytes.data(), static_cast<uint32_t>(bytes.size()))) return false;
    input.SetPosition(0);
    m_pMovie->m_pMessages = m_pMessages.get();
    m_pMovie->ReadSWF(&input);
    // Reading can fail part way; any tags at all are enough to play.
    if (m_pMovie->m_pTags == nullptr || m_pMovie->m_pTags->GetSize() == 0) return false;
    m_pLibrary = std::make_unique<CharacterLibrary>(*m_pMovie);
    m_pRoot = std::make_unique<Timeline>(*m_pMovie->m_pTags, *m_pLibrary, 0);
    m_pRoot->Start();
    // Start shows the first frame, so the count begins at 1.
    m_Shown = 1;
    return true;
}

QRectF MoviePlayer::StageTwips() const {
    if (!m_pMovie || m_pMovie->m_pHeader == nullptr || m_pMovie->m_pHeader->m_pFrameRect == nullptr) return {};
    const CRectItem& r = *m_pMovie->m_pHeader->m_pFrameRect;
    // An empty or inverted frame rectangle gives an empty stage.
    if (r.m_XMax <= r.m_XMin || r.m_YMax <= r.m_YMin) return {};
    return QRectF(r.m_XMin, r.m_YMin, static_cast<double>(r.m_XMax) - r.m_XMin,
                  static_cast<double>(r.m_YMax) - r.m_YMin);
}

QSize MoviePlayer::StageSize() const {
    const QRectF twips = StageTwips();
    if (twips.isEmpty()) return {};
    // Twenty twips make a pixel; a 11000 by 8000 twip stage is 550 by 400 pixels.
    double width = twips.width() / 20.0, height = twips.height() / 20.0;
    // Only stages larger than MaxStageSide shrink, the longer side to that limit and the other by
    // the same factor, so the shape is kept.
    const double shrink = std::min(1.0, MaxStageSide / std::max(width, height));
    width = std::round(width * shrink);
    height = std::round(height * shrink);
    if (width < 1 || height < 1) return {};
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

float MoviePlayer::FrameRate() const { return m_pMovie && m_pMovie->m_pHeader ? m_pMovie->m_pHeader->m_FrameRate : 0; }

int MoviePlayer::FrameCount() const { return m_pRoot ? m_pRoot->FrameCount() : 0; }

bool MoviePlayer::Pointer(const QPointF& point, bool held) {
    if (!m_pRoot || !m_pButtons->Pointer(*m_pRoot, *m_pLibrary, point, held)) return false;
    // A button that reacted makes the state depend on input, so from here it is no longer kept for
    // seeking.
    m_Diverged = true;
    return true;
}

bool MoviePlayer::PointerOverButton() const { return m_pRoot && m_pButtons->OverButton(); }

int MoviePlayer::TimelineFrame() const { return m_pRoot ? m_pRoot->Frame() : 0; }

int MoviePlayer::ProblemCount() const { return m_pMessages->m_Count; }

MovieContents MoviePlayer::Contents() const {
    // Without a loaded movie nothing counts as timeline-only.
    if (!m_pRoot) return MovieContents{.timelineOnly = false};
    return ScanContents(*m_pMovie->m_pTags);
}

void MoviePlayer::GoToFrame(int frame) {
    if (!m_pRoot) return;
    frame = std::max(frame, 1);
    // Going back replays from the nearest kept copy, or from the start; with copies at 16 and 32,
    // a seek from 100 to 40 resumes at 32 and steps 8 times.
    if (frame < m_Shown) {
        auto [kept, shown] = m_pKept->Nearest(frame);
        if (kept) {
            m_pRoot = std::move(kept);
            m_Shown = shown;
        } else {
            m_pRoot->Start();
            m_Shown = 1;
        }
        m_pButtons->Reset();
        // A replay reproduces the run without input, so keeping copies resumes.
        m_Diverged = false;
    }
    while (m_Shown < frame) Step();
    // Sounds and URL requests queued while stepping through skipped frames are dropped, so a seek
    // starts no sounds and opens nothing.
    m_pLibrary->m_SoundStarts.Take();
    m_pLibrary->m_UrlRequests.Take();
}

std::vector<SoundStart> MoviePlayer::TakeSoundStarts() {
    return m_pLibrary ? m_pLibrary->m_SoundStarts.Take() : std::vector<SoundStart>{};
}

std::vector<UrlRequest> MoviePlayer::TakeUrlRequests() {
    return m_pLibrary ? m_pLibrary->m_UrlRequests.Take() : std::vector<UrlRequest>{};
}

void MoviePlayer::Step() {
    if (!m_pRoot) return;
    m_pRoot->Tick();
    ++m_Shown;
    // Only states reached by frame steps alone are kept, so a replay from a copy shows the same
    // frames.
    if (!m_Diverged) m_pKept->Offer(m_Shown, *m_pRoot, *m_pLibrary);
}

void MoviePlayer::Paint(QPainter& painter, const QRectF& target, QDeadlineTimer deadline) {
    const QRectF stage = StageTwips();
    if (!m_pRoot || stage.isEmpty() || target.isEmpty()) return;
    painter.save();
    // The background and objects stay inside the target.
    painter.setClipRect(target, Qt::IntersectClip);
    painter.fillRect(target, BackgroundOf(*m_pMovie->m_pTags));
    painter.setRenderHint(QPainter::Antialiasing, true);
    QTransform toTarget;
    toTarget.translate(target.x(), target.y());
    // Maps stage twips onto the target; a stage of 11000 twips wide drawn 550 pixels wide scales
    // by 0.05.
    toTarget.scale(target.width() / stage.width(), target.height() / stage.height());
    toTarget.translate(-stage.x(), -stage.y());
    CharacterPainter(painter, *m_pLibrary, deadline)
        .PaintObjects(m_pRoot->Objects(), toTarget * painter.transform(), {});
    painter.restore();
}

bool MoviePlayer::TakeDrawnShapes() { return m_pLibrary && m_pLibrary->m_Pictures.TakeFinished(); }

bool MoviePlayer::DrawingShapes() const { return m_pLibrary && m_pLibrary->m_Pictures.Drawing(); }

QImage MoviePlayer::Render() {
    const QSize size = StageSize();
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Render draws into a fresh image of the stage's pixel size, with Paint's default deadline.
    image.fill(Qt::white);
    QPainter painter(&image);
    Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}
