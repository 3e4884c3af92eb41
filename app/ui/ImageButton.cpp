/*
 * Picks one image from the enabled state, the pressed state and the three-state value, and draws
 * it at the top left. An optional ARGB mask narrows which points count as clicks.
 */
#include "ImageButton.h"

#include <QPainter>
#include <QtDebug>

ImageButton::ImageButton(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::NoFocus); }

void ImageButton::setState(Qt::CheckState state) {
    m_State = state;
    // Keeps QAbstractButton's checked flag in step with the state; mixed counts as unchecked.
    setChecked(state == Qt::Checked);
    update();
}

void ImageButton::nextCheckState() {
    QAbstractButton::nextCheckState();
    // After a click the button is checked or unchecked, so a mixed state does not survive it.
    m_State = isChecked() ? Qt::Checked : Qt::Unchecked;
}

bool ImageButton::setHitMask(const QImage& mask) {
    m_HitMask = QImage();
    if (mask.isNull() || !mask.hasAlphaChannel()) return false;
    const int samples = 4;
    // Only 32-bit images pass; an 8-bit grey mask with alpha is rejected and leaves no mask.
    if (mask.depth() != 8 * samples) {
        qWarning("Bits per Pixel/Samples per Pixel != 8: %i/%i", mask.depth(), samples);
        return false;
    }
    // One layout to read: four 8-bit samples a pixel, alpha in the top byte.
    m_HitMask = mask.convertToFormat(QImage::Format_ARGB32);
    return true;
}

ImageButton::Look ImageButton::currentLook() const {
    auto pick = [](const QPixmap& pressed, bool down, const QPixmap& normal) {
        return down && !pressed.isNull() ? pressed : normal;
    };
    Look look;
    if (!isEnabled()) {
        // Without a disabled image, the normal image is drawn at half opacity.
        if (!m_DisabledImage.isNull()) return {m_DisabledImage, 1.0};
        return {m_Image, 0.5};
    }
    const bool down = isDown();
    // With no alternate image, the normal pair is used even when the button is checked.
    if (m_AltImage.isNull() || m_State == Qt::Unchecked)
        look.image = pick(m_HImage, down, m_Image);
    else if (m_State == Qt::Checked)
        look.image = pick(m_AltHImage, down, m_AltImage);
    else
        look.image = pick(m_MHImage, down, m_MImage);
    // If the chosen image is missing, the normal image is drawn.
    if (look.image.isNull()) look.image = m_Image;
    return look;
}

QSize ImageButton::sizeHint() const {
    // A button with no image asks for 16 by 16.
    return m_Image.isNull() ? QSize(16, 16) : m_Image.deviceIndependentSize().toSize();
}

void ImageButton::paintEvent(QPaintEvent*) {
    const Look look = currentLook();
    if (look.image.isNull()) return;
    QPainter painter(this);
    painter.setOpacity(look.opacity);
    painter.drawPixmap(0, 0, look.image);
}

// The point in the button maps onto the mask's pixels by the ratio of their
// sizes (Qt's y axis points down in both); a point off the mask misses.
bool ImageButton::hitButton(const QPoint& pos) const {
    if (!rect().contains(pos)) return false;
    if (m_HitMask.isNull()) return true;
    // A 100-pixel-wide button over a 50-pixel-wide mask maps x = 30 to 15.
    const qint64 x = qint64{pos.x()} * m_HitMask.width() / width();
    const qint64 y = qint64{pos.y()} * m_HitMask.height() / height();
    if (x < 0 || y < 0 || x >= m_HitMask.width() || y >= m_HitMask.height()) return false;
    // Alpha above 127 counts as a hit.
    return qAlpha(m_HitMask.pixel(static_cast<int>(x), static_cast<int>(y))) > 127;
}
