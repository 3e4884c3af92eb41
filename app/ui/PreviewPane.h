// The preview area of the main window: the input movie and the optimised
// movie played side by side (or one of them alone), both stepped by one
// clock and kept on the same region, with the transport buttons, the frame
// and zoom sliders, the captions with each movie's size, and the overview
// box that slides in and out (the window sets it beside the task table).
// An address a movie asks to open is opened on the desktop only when the
// preference allows it and a click on the movie asked for it.
#pragma once

#include <QSet>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "MovieClock.h"

class CSWFInfo;
class ImageButton;
class NVFlashView;
class NVFlashZoomPreview;
class QLabel;
class QMenu;
class QSlider;
class QUrl;

class PreviewPane : public QWidget {
    Q_OBJECT
public:
    using Bytes = std::shared_ptr<const std::vector<uint8_t>>;
    // Hands an address to the desktop; false when nothing took it.
    using UrlOpener = std::function<bool(const QUrl&)>;

    // The overview box's width when shown, and its step per animation tick.
    static constexpr double ZoomBoxWidth = 123.0;
    static constexpr double ZoomBoxStep = 24.6;

    explicit PreviewPane(QWidget* parent = nullptr);
    ~PreviewPane() override;

    // Shows the input and the optimised movie (either may be missing) with
    // the frame rectangles of their statistics. Nothing at all empties both
    // players.
    void loadMovie(const Bytes& data, const Bytes& optData, const CSWFInfo* info, const CSWFInfo* optInfo);
    // Empties both players and returns to the layout of both.
    void releaseData();

    bool isLoaded() const { return m_IsLoaded; }
    bool isPaused() const { return m_IsPaused; }
    bool bothMovies() const { return m_BothMovies; }
    // 0 both players, 1 the input alone, 2 the optimised movie alone.
    int viewID() const { return m_ViewID; }
    int quality() const;
    bool zoomVisible() const { return m_IsZoomVisible; }
    int zoomBoxWidth() const;
    // The box holding the overview, for the window to place; its width
    // follows the box's sliding.
    QWidget* zoomBox() const { return m_BoxZoom; }
    NVFlashView* playerBefore() const { return m_Before; }
    NVFlashView* playerAfter() const { return m_After; }
    NVFlashZoomPreview* zoomView() const { return m_ZoomView; }
    QSlider* framesSlider() const { return m_SliderFrames; }
    QSlider* zoomSlider() const { return m_SliderZoom; }
    QString framesText() const;
    QString zoomText() const;
    QString captionBefore() const;
    QString captionAfter() const;
    ImageButton* button(const char* name) const;
    // The strip along the bottom that holds the transport buttons, the
    // sliders and the view buttons, in the pane's coordinates.
    QRect controlsRect() const;
    // The context menu over the players.
    void setPlayerMenu(QMenu* menu);
    // The overview's smoothing (0 none) and how often it follows a playing
    // movie, from 0 (slowest) to 5 (every frame).
    void setZoomPreferences(int interpolation, int updateSpeed);
    // Whether a click on a movie may open a web page or a mail address.
    void setAllowURL(bool allow) { m_AllowURL = allow; }
    bool allowURL() const { return m_AllowURL; }
    // What opens the addresses allowed; the desktop's default handler unless
    // set.
    void setUrlOpener(UrlOpener opener) { m_OpenUrl = std::move(opener); }

public slots:
    void playAction();
    void stopAction();
    void rewindAction();
    void backAction();
    void forwardAction();
    void framesSliderAction();
    void zoomSliderAction();
    void fitMovieAction();
    void setOriginalSizeAction();
    void canDragAction();
    // 0 low, 1 medium, 2 high.
    void setQuality(int quality);
    void showBothPlayers();
    void showOnePlayer();
    void switchAction();
    void showZoomPreviewAction();
    void showZoomView(bool animate);
    void hideZoomView(bool animate);
    void refreshFrames();

signals:
    // Play was pressed with nothing loaded: the window loads the task.
    void playWithNothingLoaded();
    // Stop emptied the players.
    void stopped();
    // Anything the menus show changed.
    void stateChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The overview rests while the window is minimised or hidden.
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ImageButton* makeButton(const char* name, const char* tooltipKey);
    // The players an operation applies to: the input one, and the optimised
    // one while it holds a movie.
    template <class Operation>
    void forPlayers(Operation&& operation);
    void setLoaded(bool loaded);
    void setPaused(bool paused);
    void restartFramesTimer();
    void stopFramesTimer();
    void updateZoomPercent();
    void updateViews();
    void placeControls();
    void playerLoaded(NVFlashView* player, bool ok);
    void applyZoom();
    // The player whose zoom the readout shows: the one shown alone, else
    // the input player.
    NVFlashView* shownPlayer() const;
    void zoomTick();
    void placeZoomBox();
    void urlRequested(const QString& url, bool byClick);

    NVFlashView* m_Before;
    NVFlashView* m_After;
    NVFlashZoomPreview* m_ZoomView;
    QWidget* m_BoxZoom;
    QLabel* m_TextBefore;
    QLabel* m_TextAfter;
    QLabel* m_TxtFrames;
    QLabel* m_TxtZoom;
    QSlider* m_SliderFrames;
    QSlider* m_SliderZoom;
    ImageButton *m_BtnPlay, *m_BtnStop, *m_BtnBack, *m_BtnForward, *m_BtnSwitch, *m_BtnCloseZoom, *m_BtnDrag, *m_BtnFit,
        *m_BtnOriginal;
    // Steps both players, so before and after stay on the same frame.
    MovieClock m_Clock;
    QTimer m_TimerFrames;
    QTimer m_TimerResize;
    double m_ZoomBoxWidth = ZoomBoxWidth;
    bool m_Showing = true;  // the direction of the overview box's animation
    int m_TotalFrames = 0;
    bool m_IsLoaded = false;
    bool m_IsPaused = false;
    bool m_BothMovies = false;
    int m_ViewID = 0;
    bool m_NeedOriginal = false;
    bool m_IsZoomVisible = true;
    bool m_AllowURL = false;
    UrlOpener m_OpenUrl;
    // The refusals logged since the last load: a looping movie asks again
    // each time round.
    QSet<QString> m_LoggedRefusals;
};
