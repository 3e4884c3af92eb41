/*
 * Resamples a bitmap in two separable passes. Contributions precomputes, for each destination
 * column or row, the first source pixel and normalised weights. The first pass filters each source
 * row into a float buffer newWidth wide, and the second filters that buffer's columns into the
 * result. The channels stay unrounded floats until Join, so rounding happens once.
 */
#include "Resize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace imaging {
namespace {

// Half-width of the filter's non-zero region at scale 1; Contributions widens it when shrinking.
double Support(ResizeFilter filter) { return filter == ResizeFilter::Bilinear ? 1.0 : 0.5; }

double Weight(ResizeFilter filter, double x) {
    switch (filter) {
        case ResizeFilter::Box: return x >= -0.5 && x < 0.5 ? 1.0 : 0.0;
        case ResizeFilter::Bilinear: return std::max(0.0, 1.0 - std::fabs(x));
        case ResizeFilter::Gaussian: return std::fabs(x) <= 0.5 ? std::exp(-2.0 * x * x) : 0.0;
        case ResizeFilter::Hamming: {
            if (std::fabs(x) > 0.5) return 0.0;
            // The sinc limit at zero, which avoids 0 / 0.
            if (x == 0.0) return 1.0;
            const double px = std::numbers::pi * x;
            return std::sin(px) / px * (0.54 + 0.46 * std::cos(2.0 * px));
        }
    }
    return 0.0;
}

// The source pixels one destination pixel reads, with normalised weights.
struct Contribution {
    int first = 0;
    std::vector<double> weights;
};

std::vector<Contribution> Contributions(int sourceSize, int targetSize, ResizeFilter filter) {
    // Example: shrinking 4 to 2 with Box gives scale and shrink 0.5 and support 1.0. Destination 0
    // has centre 1.0 and reads sources 0..2 at x = -0.25, 0.25 and 0.75, so its weights are 1, 1,
    // 0, normalised to 0.5, 0.5, 0.
    const double scale = static_cast<double>(targetSize) / sourceSize;
    const double shrink = std::min(scale, 1.0);  // kernel widens by 1/shrink
    const double support = Support(filter) / shrink;
    std::vector<Contribution> result(static_cast<size_t>(targetSize));
    for (int i = 0; i < targetSize; ++i) {
        // Pixel i covers i..i+1, so the centre of destination pixel i, mapped into source
        // coordinates, is (i + 0.5) / scale.
        const double centre = (i + 0.5) / scale;
        const int low = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int high = std::min(sourceSize - 1, static_cast<int>(std::ceil(centre + support)));
        Contribution& c = result[static_cast<size_t>(i)];
        c.first = low;
        double sum = 0.0;
        for (int j = low; j <= high; ++j) {
            const double w = Weight(filter, (j + 0.5 - centre) * shrink);
            c.weights.push_back(w);
            sum += w;
        }
        // The fallback takes the single source pixel floor(centre), clamped into range, with
        // weight 1.
        if (sum <= 0.0) {  // too narrow a kernel between two pixels: take the nearest
            c.first = std::clamp(static_cast<int>(std::floor(centre)), 0, sourceSize - 1);
            c.weights.assign(1, 1.0);
            continue;
        }
        for (double& w : c.weights) w /= sum;
    }
    return result;
}

using Channels = std::array<float, 4>;

// Channel k holds the byte at shift 8 × k (blue, green, red, alpha), the layout Join rebuilds.
Channels Split(uint32_t argb) {
    return {float(BlueOf(argb)), float(GreenOf(argb)), float(RedOf(argb)), float(AlphaOf(argb))};
}

uint32_t Join(const Channels& c) {
    uint32_t argb = 0;
    for (int k = 0; k < 4; ++k) {
        // Each channel is rounded to nearest and clamped into a byte before it goes back at shift
        // 8 × k.
        const auto v = static_cast<uint32_t>(std::clamp(std::lround(c[k]), 0L, 255L));
        argb |= v << (8 * k);
    }
    return argb;
}

}  // namespace

std::optional<Bitmap> Resize(const Bitmap& bitmap, int newWidth, int newHeight, ResizeFilter filter) {
    // Palette pixels are read as ARGB words through PixelAt, and filtered colours need not be in
    // the palette, so the result is 32-bit.
    const PixelFormat format = bitmap.Format() == PixelFormat::Palette8 ? PixelFormat::A8R8G8B8 : bitmap.Format();
    std::optional<Bitmap> result = Bitmap::Create(newWidth, newHeight, format);
    if (!result) return std::nullopt;
    const int width = bitmap.Width(), height = bitmap.Height();
    // The intermediate buffer holds newWidth × height pixels, so that count is checked against the
    // bitmap pixel limit before it is allocated.
    if (static_cast<uint64_t>(newWidth) * static_cast<uint64_t>(height) > kMaxBitmapPixels) return std::nullopt;

    // Rows first: width × height → newWidth × height, kept in floats.
    const std::vector<Contribution> across = Contributions(width, newWidth, filter);
    std::vector<Channels> rows(static_cast<size_t>(newWidth) * static_cast<size_t>(height));
    std::vector<Channels> source(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) source[static_cast<size_t>(x)] = Split(bitmap.PixelAt(x, y));
        for (int x = 0; x < newWidth; ++x) {
            const Contribution& c = across[static_cast<size_t>(x)];
            Channels sum{};
            for (size_t k = 0; k < c.weights.size(); ++k) {
                const Channels& s = source[static_cast<size_t>(c.first) + k];
                for (int ch = 0; ch < 4; ++ch) sum[ch] += s[ch] * static_cast<float>(c.weights[k]);
            }
            // Kept unrounded so the column pass works from the exact row results.
            rows[static_cast<size_t>(y) * newWidth + x] = sum;
        }
    }

    // Then columns: newWidth × height → newWidth × newHeight.
    const std::vector<Contribution> down = Contributions(height, newHeight, filter);
    for (int y = 0; y < newHeight; ++y) {
        const Contribution& c = down[static_cast<size_t>(y)];
        std::span<uint32_t> out = result->Row(y);
        for (int x = 0; x < newWidth; ++x) {
            Channels sum{};
            for (size_t k = 0; k < c.weights.size(); ++k) {
                const Channels& s = rows[(static_cast<size_t>(c.first) + k) * newWidth + x];
                for (int ch = 0; ch < 4; ++ch) sum[ch] += s[ch] * static_cast<float>(c.weights[k]);
            }
            out[x] = Join(sum);
        }
    }
    return result;
}

}  // namespace imaging
