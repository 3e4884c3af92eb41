// Antialiased coverage of filled outlines over a box of device pixels, in
// time linear in the outline's length: every line adds the area it leaves
// to its right, pixel by pixel, to a buffer of the whole box, and each row
// is then summed from the left. Sorted cell lists, whose cost grows with the
// square of the edges crossing a row, never come into it, so outlines of
// hundreds of thousands of edges fill in milliseconds.
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QTransform>
#include <vector>

class CoverageRaster {
public:
    // The largest box covered; bigger boxes cover nothing.
    static constexpr qint64 MaxPixels = qint64{4096} * 4096;

    explicit CoverageRaster(const QRect& box = {}) { Reset(box); }

    // Starts again over `box`, keeping the memory already taken.
    void Reset(const QRect& box);

    // Adds the closed subpaths of `path` (each closed back to its start)
    // under `transform`, which maps them to device pixels.
    void AddPath(const QPainterPath& path, const QTransform& transform);
    // Adds one directed line, in device pixels.
    void AddLine(QPointF from, QPointF to);

    // The share of each pixel inside the outlines under the fill rule, as
    // an alpha mask of the box's size.
    QImage Coverage(Qt::FillRule rule) const;

private:
    // Adds the part of a line within one row (0 <= y < 1 from the row's
    // top), its horizontal extent spread over the pixels it crosses.
    void AddRowPiece(float* row, double xFrom, double xTo, double height);
    void AddCubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3);

    QRect m_Box;
    int m_Width = 0;
    int m_Height = 0;
    // Per row, m_Width + 1 deltas whose running sum is the signed coverage.
    std::vector<float> m_Deltas;
};
