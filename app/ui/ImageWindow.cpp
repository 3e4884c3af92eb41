/*
 * A frameless top-level window with a see-through background that reports each mouse press in its
 * own coordinates.
 */
#include "ImageWindow.h"

#include <QMouseEvent>

ImageWindow::ImageWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowOpacity(1.0);
}

void ImageWindow::setCanBecomeKeyWindow(bool canBecomeKey) {
    m_CanBecomeKey = canBecomeKey;
    // A window that cannot become key is shown without taking focus and refuses focus afterwards.
    setAttribute(Qt::WA_ShowWithoutActivating, !canBecomeKey);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, !canBecomeKey);
}

void ImageWindow::mousePressEvent(QMouseEvent* event) { emit mouseDownAction(event->position().toPoint()); }
