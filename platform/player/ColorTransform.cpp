#include "ColorTransform.h"

#include <QImage>
#include <algorithm>

#include "CXFormItem.h"
#include "ColorItem.h"

namespace {

// 64-bit products: the terms are 16-bit fields, so no product overflows.
int Channel(int value, int32_t mult, int32_t add) {
    const int64_t out = int64_t{value} * mult / 256 + add;
    return static_cast<int>(std::clamp<int64_t>(out, 0, 255));
}

int32_t Clamp32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, -1 << 24, 1 << 24)); }

}  // namespace

ColorTransform ColorTransform::FromItem(const CCXFormItem* item) {
    ColorTransform t;
    if (item == nullptr) return t;
    t.mult = {item->m_RedMultTerm, item->m_GreenMultTerm, item->m_BlueMultTerm,
              item->m_HasAlpha ? item->m_AlphaMultTerm : 256};
    t.add = {item->m_RedAddTerm, item->m_GreenAddTerm, item->m_BlueAddTerm,
             item->m_HasAlpha ? item->m_AlphaAddTerm : 0};
    return t;
}

ColorTransform ColorTransform::After(const ColorTransform& inner) const {
    ColorTransform out;
    for (size_t c = 0; c < 4; ++c) {
        out.mult[c] = Clamp32(int64_t{mult[c]} * inner.mult[c] / 256);
        out.add[c] = Clamp32(int64_t{mult[c]} * inner.add[c] / 256 + add[c]);
    }
    return out;
}

QColor ColorTransform::Apply(const QColor& color) const {
    return QColor(Channel(color.red(), mult[0], add[0]), Channel(color.green(), mult[1], add[1]),
                  Channel(color.blue(), mult[2], add[2]), Channel(color.alpha(), mult[3], add[3]));
}

void ColorTransform::Apply(QImage& image) const {
    if (IsIdentity()) return;
    image.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            // Players leave pixels that show nothing as they are.
            if (qAlpha(p) == 0) continue;
            row[x] = qRgba(Channel(qRed(p), mult[0], add[0]), Channel(qGreen(p), mult[1], add[1]),
                           Channel(qBlue(p), mult[2], add[2]), Channel(qAlpha(p), mult[3], add[3]));
        }
    }
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
}

QColor ToColor(const CColorItem* color) {
    if (color == nullptr) return QColor(0, 0, 0);
    return QColor(color->m_Red, color->m_Green, color->m_Blue, color->m_HasAlpha ? color->m_Alpha : 255);
}
