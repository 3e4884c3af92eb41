#include "PlayerViewGeometry.h"

#include <algorithm>
#include <cmath>

int ClampFrame(int frame, int frameCount) {
    if (frameCount <= 0) return -1;
    return std::clamp(frame, 0, frameCount - 1);
}

namespace {

bool Usable(const QSizeF& size) {
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 && size.height() > 0;
}

}  // namespace

bool PlayerViewGeometry::setMovieRect(const QRectF& twips) {
    if (!Usable(twips.size()) || !std::isfinite(twips.x()) || !std::isfinite(twips.y())) return false;
    m_Movie = twips;
    m_Centre = QPointF(movieSize().width() / 2, movieSize().height() / 2);
    if (m_Fit && valid()) return fit();
    clampCentre();
    return true;
}

bool PlayerViewGeometry::setViewSize(const QSizeF& size) {
    if (!Usable(size)) return false;
    m_View = size;
    if (m_Fit && valid()) return fit();
    clampCentre();
    return true;
}

bool PlayerViewGeometry::setZoomPercent(double percent) {
    if (!std::isfinite(percent) || percent <= 0) return false;
    m_Scale = std::clamp(percent / 100.0, MinScale, MaxScale);
    m_Fit = false;
    clampCentre();
    return true;
}

bool PlayerViewGeometry::fit() {
    if (!valid()) return false;
    const QSizeF movie = movieSize();
    m_Scale =
        std::clamp(std::min(m_View.width() / movie.width(), m_View.height() / movie.height()), MinScale, MaxScale);
    m_Centre = QPointF(movie.width() / 2, movie.height() / 2);
    m_Fit = true;
    return true;
}

QRectF PlayerViewGeometry::region() const {
    if (!valid()) return {};
    const QSizeF size = m_View / m_Scale;
    return QRectF(m_Centre - QPointF(size.width() / 2, size.height() / 2), size);
}

bool PlayerViewGeometry::setRegion(const QRectF& region) {
    if (!valid() || !Usable(region.size())) return false;
    m_Scale =
        std::clamp(std::min(m_View.width() / region.width(), m_View.height() / region.height()), MinScale, MaxScale);
    m_Centre = region.center();
    m_Fit = false;
    clampCentre();
    return true;
}

void PlayerViewGeometry::pan(const QPointF& viewDelta) {
    if (!valid() || m_Fit || !std::isfinite(viewDelta.x()) || !std::isfinite(viewDelta.y())) return;
    m_Centre -= viewDelta / m_Scale;
    clampCentre();
}

QRectF PlayerViewGeometry::movieTarget() const {
    if (!valid()) return {};
    const QRectF shown = region();
    return QRectF(-shown.topLeft() * m_Scale, movieSize() * m_Scale);
}

void PlayerViewGeometry::clampCentre() {
    if (!valid()) return;
    const QSizeF movie = movieSize();
    const QSizeF half = m_View / m_Scale / 2;
    const auto clampAxis = [](double centre, double movieSide, double halfView) {
        if (2 * halfView >= movieSide) return movieSide / 2;
        return std::clamp(centre, halfView, movieSide - halfView);
    };
    m_Centre.setX(clampAxis(m_Centre.x(), movie.width(), half.width()));
    m_Centre.setY(clampAxis(m_Centre.y(), movie.height(), half.height()));
}
