/*
 * Puts a blended object's layer onto what is below it. Blend mode numbers are mapped to Qt
 * composition modes, and subtract and invert, which Qt lacks, are worked out per premultiplied
 * pixel when the painter draws into an image. DrawsThroughLayer decides which objects get a layer
 * at all.
 */
#include "LayerCompositing.h"

#include <algorithm>
#include <optional>

namespace {

// Normal, subtract, invert and any unknown number give no Qt mode.
std::optional<QPainter::CompositionMode> QtComposition(uint8_t blendMode) {
    switch (static_cast<BlendMode>(blendMode)) {
        case BlendMode::Layer: return QPainter::CompositionMode_SourceOver;
        case BlendMode::Multiply: return QPainter::CompositionMode_Multiply;
        case BlendMode::Screen: return QPainter::CompositionMode_Screen;
        case BlendMode::Lighten: return QPainter::CompositionMode_Lighten;
        case BlendMode::Darken: return QPainter::CompositionMode_Darken;
        case BlendMode::Difference: return QPainter::CompositionMode_Difference;
        case BlendMode::Add: return QPainter::CompositionMode_Plus;
        case BlendMode::Alpha: return QPainter::CompositionMode_DestinationIn;
        case BlendMode::Erase: return QPainter::CompositionMode_DestinationOut;
        case BlendMode::Overlay: return QPainter::CompositionMode_Overlay;
        case BlendMode::HardLight: return QPainter::CompositionMode_HardLight;
        default: return std::nullopt;
    }
}

bool ByHand(uint8_t blendMode) {
    return blendMode == static_cast<uint8_t>(BlendMode::Subtract) ||
           blendMode == static_cast<uint8_t>(BlendMode::Invert);
}

// One premultiplied pixel of what is below (`below`) under one of the layer
// (`over`), for the modes worked out by hand.
QRgb BlendByHand(QRgb below, QRgb over, uint8_t blendMode) {
    const int sa = qAlpha(over);
    // A fully transparent layer pixel leaves what is below unchanged.
    if (sa == 0) return below;
    const int da = qAlpha(below);
    if (blendMode == static_cast<uint8_t>(BlendMode::Subtract)) {
        // Each channel is clamped at zero and keeps the alpha of what is below. For example, red
        // 200 under red 250 gives 0.
        return qRgba(std::max(0, qRed(below) - qRed(over)), std::max(0, qGreen(below) - qGreen(over)),
                     std::max(0, qBlue(below) - qBlue(over)), da);
    }
    // Invert: the opposite of what is below, laid over it with the layer's
    // alpha; over nothing the opposite is white.
    const auto invert = [&](int c) { return ((255 - c) * sa + c * (255 - sa)) / 255; };
    // At layer alpha 255 a channel of 40 becomes 215, and at alpha 0 it stays 40. The alpha is the
    // usual source-over sum.
    return qRgba(invert(qRed(below)), invert(qGreen(below)), invert(qBlue(below)), sa + da * (255 - sa) / 255);
}

}  // namespace

bool DrawsThroughLayer(uint8_t blendMode, bool insideLayer) {
    // These two modes only act on a parent's layer. Outside one they would cut holes in the whole
    // picture, so they draw as normal there.
    if (blendMode == static_cast<uint8_t>(BlendMode::Alpha) || blendMode == static_cast<uint8_t>(BlendMode::Erase))
        return insideLayer;
    return QtComposition(blendMode).has_value() || ByHand(blendMode);
}

void ComposeLayer(QPainter& painter, const QImage& layer, uint8_t blendMode) {
    painter.save();
    // The layer is in device pixels and goes at the device's origin, so any scale or offset of the
    // painter must not apply.
    painter.resetTransform();
    const QPaintDevice* device = painter.device();
    if (ByHand(blendMode) && device != nullptr && device->devType() == QInternal::Image) {
        // Reads what is below without detaching the device from the painter.
        const QImage& below = *static_cast<const QImage*>(device);
        QImage blended(layer.size(), QImage::Format_ARGB32_Premultiplied);
        QImage converted;
        const QImage* source = &below;
        // The per-pixel work reads 32-bit premultiplied pixels, so a device in another format is
        // read through a converted copy.
        if (below.format() != QImage::Format_ARGB32_Premultiplied) {
            converted = below.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            source = &converted;
        }
        const int width = std::min(layer.width(), source->width());
        const int height = std::min(layer.height(), source->height());
        blended.fill(Qt::transparent);
        for (int y = 0; y < height; ++y) {
            const auto* under = reinterpret_cast<const QRgb*>(source->constScanLine(y));
            const auto* over = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
            auto* out = reinterpret_cast<QRgb*>(blended.scanLine(y));
            for (int x = 0; x < width; ++x) out[x] = BlendByHand(under[x], over[x], blendMode);
        }
        // The blended image already includes what is below, so it replaces the pixels rather than
        // being laid over them a second time.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, 0), blended);
    } else {
        // Subtract and invert on a device that is not an image fall back to source-over here.
        painter.setCompositionMode(QtComposition(blendMode).value_or(QPainter::CompositionMode_SourceOver));
        painter.drawImage(QPointF(0, 0), layer);
    }
    painter.restore();
}
