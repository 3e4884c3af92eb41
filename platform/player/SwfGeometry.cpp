/*
 * Converts a placement matrix record into a QTransform: identity without a record, with non-finite
 * scale and skew terms zeroed.
 */
#include "SwfGeometry.h"

#include <cmath>

#include "MatrixItem.h"

namespace {

double Finite(float value) { return std::isfinite(value) ? value : 0.0; }

}  // namespace

QTransform ToTransform(const CMatrixItem* matrix) {
    if (matrix == nullptr) return {};
    return QTransform(Finite(matrix->m_ScaleX), Finite(matrix->m_RotateSkew0), Finite(matrix->m_RotateSkew1),
                      Finite(matrix->m_ScaleY), matrix->m_TranslateX, matrix->m_TranslateY);
}
