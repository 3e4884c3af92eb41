// An overview of the movie one player shows: the whole stage small, with a
// frame around the region the player shows. Dragging a rectangle over it
// (or clicking a point) asks for that region to be shown.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>

class NVFlashView;

class NVFlashZoomPreview : public QWidget {
    Q_OBJECT
public:
    explicit NVFlashZoomPreview(QWidget* parent = nullptr);

    void setFlashView(NVFlashView* view);
    NVFlashView* flashView() const { return m_View; }
    // 0 draws the small picture without smoothing, anything else smooths it.
    void setImageInterpolation(int interpolation);
    // The least time between two pictures of the playing movie, in
    // milliseconds; 0 takes every frame.
    void setUpdateSpeed(int milliseconds);
    // Mirrors the player again.
    void restart();
    // Stops mirroring and clears the view.
    void stopAndClear();
    bool mirroring() const { return m_Mirroring; }
    // Redraws the frame of the region after the player's region changed.
    void updateZoomView();
    // Where the stage is drawn in this view.
    QRectF stageRect() const;

signals:
    // A region chosen here, in movie pixels; the mirrored player already
    // shows it.
    void zoomRectChanged(const QRectF& region);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void frameChanged();
    void takePicture();
    // View pixels per movie pixel of the picture drawn in `stage`.
    double pictureScale(const QRectF& stage) const;
    QPointF toMovie(const QPointF& point) const;

    QPointer<NVFlashView> m_View;
    QImage m_Picture;
    QElapsedTimer m_SincePicture;
    int m_Interpolation = 1;
    int m_UpdateSpeed = 0;
    bool m_Mirroring = false;
    bool m_Choosing = false;
    QPointF m_ChooseFrom, m_ChooseTo;
};
