#include "Cursors.h"

// The desktop's own hand and move cursors, so they match the user's theme.
const QCursor& canDragCursor() {
    static const QCursor cursor(Qt::OpenHandCursor);
    return cursor;
}

const QCursor& dragCursor() {
    static const QCursor cursor(Qt::ClosedHandCursor);
    return cursor;
}

const QCursor& resizeCursor() {
    static const QCursor cursor(Qt::SizeAllCursor);
    return cursor;
}
