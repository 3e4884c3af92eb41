#include "NVFlashZoomPreview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "NVFlashView.h"

namespace {

// A drag shorter than this is a click: the region moves to that point.
constexpr double ClickDistance = 3.0;

}  // namespace

NVFlashZoomPreview::NVFlashZoomPreview(QWidget* parent) : QWidget(parent) { setMinimumSize(1, 1); }

void NVFlashZoomPreview::setFlashView(NVFlashView* view) {
    if (m_View == view) return;
    stopAndClear();
    m_View = view;
}

void NVFlashZoomPreview::setImageInterpolation(int interpolation) {
    m_Interpolation = interpolation;
    update();
}

void NVFlashZoomPreview::setUpdateSpeed(int milliseconds) { m_UpdateSpeed = std::max(0, milliseconds); }

void NVFlashZoomPreview::restart() {
    stopAndClear();
    if (!m_View) return;
    m_Mirroring = true;
    connect(m_View, &NVFlashView::frameChanged, this, &NVFlashZoomPreview::frameChanged);
    connect(m_View, &NVFlashView::loaded, this, &NVFlashZoomPreview::takePicture);
    connect(m_View, &NVFlashView::regionChanged, this, &NVFlashZoomPreview::updateZoomView);
    takePicture();
}

void NVFlashZoomPreview::stopAndClear() {
    if (m_View) disconnect(m_View, nullptr, this, nullptr);
    m_Mirroring = false;
    m_Choosing = false;
    m_Picture = {};
    update();
}

void NVFlashZoomPreview::updateZoomView() { update(); }

void NVFlashZoomPreview::frameChanged() {
    if (m_SincePicture.isValid() && m_SincePicture.elapsed() < m_UpdateSpeed) return;
    takePicture();
}

void NVFlashZoomPreview::takePicture() {
    const QRectF stage = stageRect();
    m_Picture = {};
    if (stage.isEmpty()) return update();
    m_Picture = QImage(stage.size().toSize().expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
    m_Picture.fill(Qt::white);
    QPainter painter(&m_Picture);
    m_View->paintMovie(painter, QRectF(QPointF(0, 0), m_Picture.size()));
    painter.end();
    m_SincePicture.start();
    update();
}

QRectF NVFlashZoomPreview::stageRect() const {
    if (!m_Mirroring || !m_View || m_View->totalFrames() <= 0) return {};
    const QSizeF movie = m_View->movieSize();
    if (movie.isEmpty() || width() < 1 || height() < 1) return {};
    const double scale = std::min(width() / movie.width(), height() / movie.height());
    const QSizeF size = movie * scale;
    if (size.width() < 1 || size.height() < 1) return {};
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

double NVFlashZoomPreview::pictureScale(const QRectF& stage) const {
    return stage.width() / m_View->movieSize().width();
}

QPointF NVFlashZoomPreview::toMovie(const QPointF& point) const {
    const QRectF stage = stageRect();
    return (point - stage.topLeft()) / pictureScale(stage);
}

void NVFlashZoomPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRectF stage = stageRect();
    if (stage.isEmpty() || m_Picture.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_Interpolation != 0);
    painter.drawImage(stage, m_Picture);
    const double scale = pictureScale(stage);
    const QRectF region = m_View->currentRect();
    QRectF shown(stage.topLeft() + region.topLeft() * scale, region.size() * scale);
    shown = shown.intersected(stage);
    // What lies outside the region is veiled, so the region stands out on
    // any movie.
    QPainterPath veil;
    veil.setFillRule(Qt::OddEvenFill);
    veil.addRect(stage);
    veil.addRect(shown);
    painter.fillPath(veil, QColor(0, 0, 0, 110));
    painter.setPen(QPen(QColor(20, 90, 220), 1.5));
    painter.setBrush(Qt::NoBrush);
    if (!shown.isEmpty()) painter.drawRect(shown.adjusted(0.75, 0.75, -0.75, -0.75));
    if (m_Choosing) {
        painter.setPen(QPen(Qt::blue, 1, Qt::DashLine));
        painter.drawRect(QRectF(m_ChooseFrom, m_ChooseTo).normalized());
    }
}

void NVFlashZoomPreview::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || stageRect().isEmpty()) return QWidget::mousePressEvent(event);
    m_Choosing = true;
    m_ChooseFrom = m_ChooseTo = event->position();
}

void NVFlashZoomPreview::mouseMoveEvent(QMouseEvent* event) {
    if (!m_Choosing) return QWidget::mouseMoveEvent(event);
    m_ChooseTo = event->position();
    update();
}

void NVFlashZoomPreview::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_Choosing) return QWidget::mouseReleaseEvent(event);
    m_Choosing = false;
    if (stageRect().isEmpty()) return update();
    m_ChooseTo = event->position();
    QRectF region;
    const QPointF travel = m_ChooseTo - m_ChooseFrom;
    if (std::hypot(travel.x(), travel.y()) < ClickDistance) {
        // A click centres the region shown now on that point.
        region = m_View->currentRect();
        region.moveCenter(toMovie(m_ChooseTo));
    } else {
        region = QRectF(toMovie(m_ChooseFrom), toMovie(m_ChooseTo)).normalized();
    }
    m_View->displayZoomRect(region);
    emit zoomRectChanged(region);
    update();
}
