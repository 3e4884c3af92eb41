// A colour transform as the player applies it: per channel (red, green,
// blue, alpha) a multiply term in 1/256 and an add term, clamped to 0-255.
#pragma once

#include <QColor>
#include <array>
#include <cstdint>

class CCXFormItem;
class CColorItem;
class QImage;

struct ColorTransform {
    std::array<int32_t, 4> mult{256, 256, 256, 256};
    std::array<int32_t, 4> add{0, 0, 0, 0};

    // The record's terms; identity for a missing record, and its alpha terms
    // only when the record has them.
    static ColorTransform FromItem(const CCXFormItem* item);

    bool IsIdentity() const {
        return mult == std::array<int32_t, 4>{256, 256, 256, 256} && add == std::array<int32_t, 4>{};
    }
    // This transform applied after `inner`, as a parent's after its child's.
    ColorTransform After(const ColorTransform& inner) const;
    QColor Apply(const QColor& color) const;
    // Transforms every pixel of an image held as premultiplied ARGB but the
    // fully transparent ones, which stay so whatever the add terms.
    void Apply(QImage& image) const;
};

// The record's colour, opaque when it carries no alpha.
QColor ToColor(const CColorItem* color);
