// Where a movie stands in a player view: its scale, the region of the movie
// the view shows, and the frame it is at. Every change that would give no
// size, a negative size or a scale of zero is refused and the last valid
// state kept, so the view never divides by zero or draws at a size below
// one pixel.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Frames are counted from 0; -1 when the movie has none.
int ClampFrame(int frame, int frameCount);

class PlayerViewGeometry {
public:
    // Scales are kept between these, in view pixels per movie pixel.
    static constexpr double MinScale = 0.01;
    static constexpr double MaxScale = 64.0;

    // The movie's frame rectangle in twips; an empty rectangle is refused.
    bool setMovieRect(const QRectF& twips);
    // The view's size in pixels; an empty size is refused.
    bool setViewSize(const QSizeF& size);
    bool valid() const { return !m_Movie.isEmpty() && !m_View.isEmpty(); }

    // 100 shows the movie at its own size; the region's centre stays where
    // it is. 0, a negative or a non-finite percent is refused.
    bool setZoomPercent(double percent);
    double zoomPercent() const { return m_Scale * 100.0; }
    double scale() const { return m_Scale; }
    // The whole movie in the view, as large as it fits.
    bool fit();
    bool fitting() const { return m_Fit; }

    // The region of the movie shown, in movie pixels from the movie's top
    // left corner.
    QRectF region() const;
    // Shows `region` as large as the view allows, centred; an empty one is
    // refused.
    bool setRegion(const QRectF& region);
    // Moves the region as a hand moving the movie by `viewDelta` pixels.
    void pan(const QPointF& viewDelta);
    // Where the whole movie is drawn in view pixels.
    QRectF movieTarget() const;
    // The movie's own size in pixels.
    QSizeF movieSize() const { return m_Movie.size() / 20.0; }

private:
    // Keeps the movie covering the view where it can, and centred where it
    // is smaller than the view.
    void clampCentre();

    QRectF m_Movie;        // twips
    QSizeF m_View;         // view pixels
    double m_Scale = 1.0;  // view pixels per movie pixel
    QPointF m_Centre;      // in movie pixels
    bool m_Fit = false;
};
