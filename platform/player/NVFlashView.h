// A view that plays one movie: loaded from its bytes in the background (a
// damaged movie shows a message instead), stepped by a clock that several
// views may share so they stay on the same frame and keep the movie's pace,
// scaled by a zoom percent or to fit, and panned by hand over the region it
// shows. Frames are
// counted from 0 here, as the controls count them.
#pragma once

#include <QFutureWatcher>
#include <QMenu>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "MovieClock.h"
#include "PlayerViewGeometry.h"

class MoviePlayer;
class MovieSounds;
class SoundPlayback;

class NVFlashView : public QWidget {
    Q_OBJECT
public:
    explicit NVFlashView(QWidget* parent = nullptr);
    ~NVFlashView() override;

    // Reads and shows the movie away from the main thread; `loaded` tells
    // when it is ready. The movie plays once loaded.
    void loadMovie(std::vector<uint8_t> bytes);
    bool loading() const { return m_Loading; }
    // The frame rectangle in twips that scaling refers to.
    void setOriginalRect(double xMin, double yMin, double xMax, double yMax);
    // The message shown in place of a movie that could not be read.
    QString message() const { return m_Message; }

    int totalFrames() const;
    // The frame shown, from 0; -1 with no movie.
    int currentFrame() const;
    void gotoFrame(int frame);
    void play();
    void stopPlay();
    bool playing() const { return m_Playing; }
    // Unloads the movie.
    void stop();
    void rewind();
    void back();
    void forward();

    // 0 low, 1 medium, 2 high.
    void setFlashQuality(int quality);
    int flashQuality() const { return m_Quality; }

    void setZoomPercent(double percent);
    double zoomPercent() const { return m_Geometry.zoomPercent(); }
    void setFitSize();
    void setOriginalSize();
    void setCanDrag(bool canDrag);
    bool canDrag() const { return m_CanDrag; }
    // The region of the movie shown, in movie pixels.
    QRectF currentRect() const { return m_Geometry.region(); }
    void setCurrentRect(const QRectF& region);
    void displayZoomRect(const QRectF& region);
    // Takes the view's size again after it changed.
    void updateCurrentRect();
    QSizeF movieSize() const { return m_Geometry.movieSize(); }
    // Whether the movie's sounds play; on by default.
    void setSoundEnabled(bool enabled);

    // Steps on `clock` instead of a clock of its own; the owner of the
    // clock sets its pace.
    void setClock(MovieClock* clock);
    // The movie's frames per second; 12 when the movie gives none.
    double frameRate() const;
    void setMenu(QMenu* menu) { m_Menu = menu; }
    // Draws the current frame, the whole stage scaled into `target`.
    void paintMovie(QPainter& painter, const QRectF& target) const;

signals:
    void loaded(bool ok);
    void frameChanged(int frame);
    void regionChanged(const QRectF& region);
    void wasDragged(const QPointF& from, const QPointF& to);
    // The movie asked to open `url`: by the release of one of its buttons
    // under the mouse (`byClick`), or by a frame's script. The view opens
    // nothing itself.
    void urlRequested(const QString& url, const QString& target, bool byClick);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Plays the frames that fell due and shows the last.
    void tick(int frames);
    void loadFinished();
    // Paints the movie; big shapes not drawn within a frame's wait are
    // drawn in the background, and the frame shows again when they are.
    void paintPlayer(QPainter& painter, const QRectF& target) const;
    void checkDrawnShapes();
    void showFrame();
    void updateClock();
    void updateCursor();
    // Passes the mouse to the movie's buttons.
    void pointer(const QPointF& position, bool held);
    // Tells of the addresses the movie asked for since the last time.
    void passUrlRequests();

    // A movie as the background load leaves it.
    struct LoadedMovie {
        std::shared_ptr<MoviePlayer> player;
        std::shared_ptr<const MovieSounds> sounds;
    };
    static LoadedMovie ReadMovie(const std::vector<uint8_t>& bytes);

    std::shared_ptr<MoviePlayer> m_pPlayer;
    QFutureWatcher<LoadedMovie> m_Loader;
    SoundPlayback* m_Sound;
    bool m_Loading = false;
    QString m_Message;
    PlayerViewGeometry m_Geometry;
    QRectF m_OriginalRect;
    MovieClock m_OwnClock;
    QPointer<MovieClock> m_Clock;
    // Looks for pictures of big shapes drawn in the background.
    mutable QTimer m_ShapesCheck;
    QPointer<QMenu> m_Menu;
    int m_Quality = 2;
    bool m_Playing = false;
    bool m_CanDrag = false;
    bool m_Dragging = false;
    QPointF m_DragFrom;
};
