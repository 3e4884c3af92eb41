/*
 * Paints its own text, so the colour and underline follow the mouse. A release either queues the
 * action or hands the address to the desktop.
 */
#include "HyperlinkLabel.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>
#include <QUrl>

HyperlinkLabel::HyperlinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // No text interaction, so the label does not take clicks for selecting text.
    setTextInteractionFlags(Qt::NoTextInteraction);
    setAttribute(Qt::WA_Hover);
}

void HyperlinkLabel::setOverCursor(const QCursor& cursor) { setCursor(cursor); }

QColor HyperlinkLabel::textColor() const {
    // Falls back to the normal colour, then to blue; over the link with only a normal colour set,
    // the normal colour is used.
    const QColor& chosen = m_MouseOver ? m_Hilited : m_Normal;
    if (chosen.isValid()) return chosen;
    return m_Normal.isValid() ? m_Normal : QColor(Qt::blue);
}

void HyperlinkLabel::enterEvent(QEnterEvent*) {
    m_MouseOver = true;
    update();
}

void HyperlinkLabel::leaveEvent(QEvent*) {
    m_MouseOver = false;
    update();
}

void HyperlinkLabel::mousePressEvent(QMouseEvent*) {
    // The override cursor pushed here is popped on release.
    if (m_DownCursor) QGuiApplication::setOverrideCursor(*m_DownCursor);
}

void HyperlinkLabel::mouseReleaseEvent(QMouseEvent*) {
    if (m_DownCursor) QGuiApplication::restoreOverrideCursor();
    if (m_Action) {
        // Queued with a zero timer, so the action runs after this event handler has returned.
        QTimer::singleShot(0, this, m_Action);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromUserInput(address()));
}

void HyperlinkLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const QSize size(metrics.horizontalAdvance(text()), metrics.height());
    // Centred across the width only when m_Centered is set; the text is always centred vertically.
    const int x = m_Centered ? (width() - size.width()) / 2 : 0;
    const int y = (height() - size.height()) / 2;
    painter.setPen(textColor());
    painter.drawText(QRect(QPoint(x, y), size), Qt::AlignLeft | Qt::AlignVCenter, text());
    if (m_MouseOver) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        // The underline sits one pixel below the baseline.
        const int line = y + size.height() - metrics.descent() + 1;
        painter.drawLine(x, line, x + size.width(), line);
    }
}
