#include "CoverageRaster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// How far a flattened curve may stray from the true one, in pixels.
constexpr double CurveTolerance = 0.1;
constexpr int MaxCurveSteps = 1024;

double SquaredLength(QPointF a) { return a.x() * a.x() + a.y() * a.y(); }

bool Finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// The index of the last pixel a span ending at `end` (> 0) reaches; the
// casts stand in for floor and ceil, which are slow calls on this hot path.
int LastPixelBefore(double end) {
    const int whole = static_cast<int>(end);
    return whole == end ? whole - 1 : whole;
}

// Adds a piece of a line within one column: the pixel takes the area the
// piece leaves to its right within it (its height times the share of the
// pixel beyond its middle), and every pixel after the whole height.
void AddInColumn(float* row, int column, double from, double to, double height) {
    const double middle = (from + to) / 2 - column;
    row[column] += static_cast<float>(height * (1 - middle));
    row[column + 1] += static_cast<float>(height * middle);
}

}  // namespace

void CoverageRaster::Reset(const QRect& box) {
    m_Deltas.clear();
    m_Box = {};
    m_Width = m_Height = 0;
    if (box.isEmpty() || qint64{box.width()} * box.height() > MaxPixels) return;
    m_Box = box;
    m_Width = box.width();
    m_Height = box.height();
    m_Deltas.assign(static_cast<size_t>(m_Width + 1) * static_cast<size_t>(m_Height), 0.0f);
}

void CoverageRaster::AddPath(const QPainterPath& path, const QTransform& transform) {
    QPointF start, pen;
    bool open = false;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        const QPointF point = transform.map(QPointF(e.x, e.y));
        if (e.isMoveTo()) {
            if (open) AddLine(pen, start);
            start = pen = point;
            open = true;
        } else if (e.isLineTo()) {
            AddLine(pen, point);
            pen = point;
        } else if (e.isCurveTo() && i + 2 < count) {
            const QPainterPath::Element& c2 = path.elementAt(i + 1);
            const QPainterPath::Element& end = path.elementAt(i + 2);
            const QPointF to = transform.map(QPointF(end.x, end.y));
            AddCubic(pen, point, transform.map(QPointF(c2.x, c2.y)), to);
            pen = to;
            i += 2;
        }
    }
    if (open) AddLine(pen, start);
}

void CoverageRaster::AddCubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3) {
    if (!Finite(p0) || !Finite(p1) || !Finite(p2) || !Finite(p3)) return;
    // Beside or above or below the box, a curve adds what its chord adds:
    // only the rows it passes from and to count.
    const double left = std::min({p0.x(), p1.x(), p2.x(), p3.x()}) - m_Box.x();
    const double right = std::max({p0.x(), p1.x(), p2.x(), p3.x()}) - m_Box.x();
    const double top = std::min({p0.y(), p1.y(), p2.y(), p3.y()}) - m_Box.y();
    const double bottom = std::max({p0.y(), p1.y(), p2.y(), p3.y()}) - m_Box.y();
    if (right <= 0 || left >= m_Width || bottom <= 0 || top >= m_Height) {
        AddLine(p0, p3);
        return;
    }
    // n straight steps stray at most 3/4 of the largest second difference
    // over n squared.
    const double bend = std::sqrt(std::max(SquaredLength(p0 - 2 * p1 + p2), SquaredLength(p1 - 2 * p2 + p3)));
    const int steps = static_cast<int>(
        std::clamp(std::ceil(std::sqrt(0.75 * bend / CurveTolerance)), 1.0, static_cast<double>(MaxCurveSteps)));
    QPointF from = p0;
    for (int i = 1; i < steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        const QPointF to = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
        AddLine(from, to);
        from = to;
    }
    AddLine(from, p3);
}

void CoverageRaster::AddLine(QPointF from, QPointF to) {
    if (m_Deltas.empty() || !Finite(from) || !Finite(to)) return;
    double x0 = from.x() - m_Box.x(), y0 = from.y() - m_Box.y();
    double x1 = to.x() - m_Box.x(), y1 = to.y() - m_Box.y();
    if (y0 == y1) return;
    double direction = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        direction = -1;
    }
    if (y1 <= 0 || y0 >= m_Height) return;
    const double slope = (x1 - x0) / (y1 - y0);
    const double top = std::max(y0, 0.0), bottom = std::min(y1, static_cast<double>(m_Height));
    const int firstRow = static_cast<int>(top);
    const int lastRow = std::min(m_Height - 1, LastPixelBefore(bottom));
    float* row = &m_Deltas[static_cast<size_t>(firstRow) * static_cast<size_t>(m_Width + 1)];
    // Where the line crosses the top of the row, carried down from row to row.
    double xTop = x0 + (top - y0) * slope;
    for (int y = firstRow; y <= lastRow; ++y, row += m_Width + 1) {
        const double pieceTop = std::max(top, static_cast<double>(y));
        const double pieceBottom = std::min(bottom, y + 1.0);
        const double xBottom = x0 + (pieceBottom - y0) * slope;
        AddRowPiece(row, xTop, xBottom, direction * (pieceBottom - pieceTop));
        xTop = xBottom;
    }
}

void CoverageRaster::AddRowPiece(float* row, double xFrom, double xTo, double height) {
    double left = std::min(xFrom, xTo), right = std::max(xFrom, xTo);
    if (left >= m_Width) return;  // only pixels right of the box would count it
    if (right <= 0) {
        row[0] += static_cast<float>(height);
        return;
    }
    if (left < 0) {
        const double outside = height * -left / (right - left);
        row[0] += static_cast<float>(outside);
        height -= outside;
        left = 0;
    }
    if (right > m_Width) {
        height *= (m_Width - left) / (right - left);
        right = m_Width;
    }
    const int first = static_cast<int>(left);
    const int last = std::min(m_Width - 1, LastPixelBefore(right));
    if (last <= first) {
        AddInColumn(row, first, left, right, height);
        return;
    }
    // The first and last columns take what the line covers of them; each
    // column between takes the same share, half to its pixel, half to the
    // next.
    const double perUnit = height / (right - left);
    AddInColumn(row, first, left, first + 1.0, perUnit * (first + 1.0 - left));
    const float half = static_cast<float>(perUnit * 0.5);
    for (int column = first + 1; column < last; ++column) {
        row[column] += half;
        row[column + 1] += half;
    }
    AddInColumn(row, last, last, right, perUnit * (right - last));
}

QImage CoverageRaster::Coverage(Qt::FillRule rule) const {
    if (m_Deltas.empty()) return {};
    QImage mask(m_Width, m_Height, QImage::Format_Alpha8);
    if (mask.isNull()) return {};
    for (int y = 0; y < m_Height; ++y) {
        const float* deltas = &m_Deltas[static_cast<size_t>(y) * static_cast<size_t>(m_Width + 1)];
        uchar* out = mask.scanLine(y);
        double sum = 0;
        for (int x = 0; x < m_Width; ++x) {
            sum += deltas[x];
            double share = std::abs(sum);
            if (share > 1) {
                if (rule == Qt::OddEvenFill) {
                    // Covered twice is not covered: fold the count about odd numbers.
                    share -= 2 * std::floor(share / 2);
                    share = share > 1 ? 2 - share : share;
                } else {
                    share = 1;
                }
            }
            out[x] = static_cast<uchar>(std::lround(share * 255));
        }
    }
    return mask;
}
