// The object library's geometric records as Qt values: matrices in twips.
#pragma once

#include <QTransform>

class CMatrixItem;

// The record's matrix (x' = ScaleX x + RotateSkew1 y + TranslateX, and so on);
// identity for a missing record. Terms that are not finite count as 0, so
// that a damaged matrix draws nothing rather than poisons the painter.
QTransform ToTransform(const CMatrixItem* matrix);
