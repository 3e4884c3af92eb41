// The hand and resize cursors of the preview, made once for the process.
#pragma once

#include <QCursor>

const QCursor& canDragCursor();
const QCursor& dragCursor();
const QCursor& resizeCursor();
