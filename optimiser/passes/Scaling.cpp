/*
 * Does the arithmetic that scales twip values and matrix terms. RoundScaled is the single rounding
 * rule, and ScaleRound applies it to an integer times a factor. SetScale and SetRatio work out all
 * six terms in double precision in a Terms copy, and Store then writes them back in one step.
 * ChangeRange uses ScaleRound to see what size a picture dimension would round to.
 */
#include "Scaling.h"

#include <cmath>
#include <limits>

#include "MatrixItem.h"

namespace {

// Beyond this the rounded value is of no use to any field; it also keeps the
// conversion to an integer defined.
constexpr double Saturation = 9.0e18;

// The six terms of a matrix in double precision.
struct Terms {
    double scaleX, scaleY, rotateSkew0, rotateSkew1;
    int64_t translateX, translateY;
};

bool FitsInt32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// Stores the terms when the matrix can then still be written; otherwise
// leaves it as it was.
bool Store(CMatrixItem* m, const Terms& t) {
    // The translations are checked before any field is written, since the int32 casts below cannot
    // hold larger values. The float terms are checked by IsWritable after writing, and every field
    // is restored when it refuses.
    if (!FitsInt32(t.translateX) || !FitsInt32(t.translateY)) return false;
    const float old[4] = {m->m_ScaleX, m->m_ScaleY, m->m_RotateSkew0, m->m_RotateSkew1};
    const int32_t oldTranslate[2] = {m->m_TranslateX, m->m_TranslateY};
    m->m_ScaleX = static_cast<float>(t.scaleX);
    m->m_ScaleY = static_cast<float>(t.scaleY);
    m->m_RotateSkew0 = static_cast<float>(t.rotateSkew0);
    m->m_RotateSkew1 = static_cast<float>(t.rotateSkew1);
    m->m_TranslateX = static_cast<int32_t>(t.translateX);
    m->m_TranslateY = static_cast<int32_t>(t.translateY);
    if (m->IsWritable()) return true;
    m->m_ScaleX = old[0];
    m->m_ScaleY = old[1];
    m->m_RotateSkew0 = old[2];
    m->m_RotateSkew1 = old[3];
    m->m_TranslateX = oldTranslate[0];
    m->m_TranslateY = oldTranslate[1];
    return false;
}

Terms TermsOf(const CMatrixItem& m) {
    return {m.m_ScaleX, m.m_ScaleY, m.m_RotateSkew0, m.m_RotateSkew1, m.m_TranslateX, m.m_TranslateY};
}

// One dimension of ChangeRange.
void ChangeDimension(int size, double& k) {
    if (size < 1) return;
    // Size 100 with k 0.99 rounds to 99, within one pixel of 100, so k becomes 98/100; any k from
    // about 0.985 up, 1 included, is brought down the same way.
    if (size <= ScaleRound(size, k) + 1) k = static_cast<double>(size - 2) / size;
    // Sizes 1 and 2 always leave the line above with k of 0 or less; this line then keeps one
    // pixel, so size 2 goes from k 0 to 0.5.
    if (ScaleRound(size, k) <= 1) k = 1.0 / size;
}

}  // namespace

// r 1 gives 0.5 and r 3 gives 0.25; any negative r gives 1.
double Preobr(double r) { return 1.0 / ((r > 0 ? r : 0.0) + 1.0); }

int64_t ScaleRound(int64_t v, double f) { return RoundScaled(static_cast<double>(v) * f); }

int64_t RoundScaled(double exact) {
    // Narrowing to float first makes the result follow a single-precision product; 2.5 gives 3 and
    // -2.5 gives -3, while 0 becomes -0.5 and truncates to 0.
    const double product = static_cast<double>(static_cast<float>(exact));
    const double rounded = product > 0 ? product + 0.5 : product - 0.5;
    if (std::isnan(rounded)) return 0;
    if (rounded >= Saturation) return static_cast<int64_t>(Saturation);
    if (rounded <= -Saturation) return -static_cast<int64_t>(Saturation);
    return static_cast<int64_t>(rounded);
}

bool SetScale(CMatrixItem* m, double kx, double ky) {
    if (m == nullptr) return true;
    Terms t = TermsOf(*m);
    // x' = scaleX·x + rotateSkew1·y + translateX, so scaling the x output row scales scaleX,
    // rotateSkew1 and translateX by kx.
    t.scaleX *= kx;
    t.rotateSkew1 *= kx;
    t.rotateSkew0 *= ky;
    t.scaleY *= ky;
    t.translateX = ScaleRound(t.translateX, kx);
    t.translateY = ScaleRound(t.translateY, ky);
    return Store(m, t);
}

bool SetRatio(CMatrixItem* m, double kx, double ky, bool translateOnly) {
    if (m == nullptr) return true;
    Terms t = TermsOf(*m);
    // With translateOnly the translation is multiplied, not divided, and the four other terms stay
    // as they are.
    if (translateOnly) {
        t.translateX = ScaleRound(t.translateX, kx);
        t.translateY = ScaleRound(t.translateY, ky);
    } else {
        // Dividing the x input column (scaleX, rotateSkew0) by kx shows the scaled character at
        // its former size; the translation is left alone.
        t.scaleX /= kx;
        t.rotateSkew0 /= kx;
        t.rotateSkew1 /= ky;
        t.scaleY /= ky;
    }
    return Store(m, t);
}

void ChangeRange(int w, int h, double& kx, double& ky) {
    ChangeDimension(w, kx);
    ChangeDimension(h, ky);
}
