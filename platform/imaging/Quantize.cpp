/*
 * Reduces a bitmap to a palette bitmap. CountColours sorts every pixel into an ascending list of
 * distinct colours with counts. If the list fits the limit, it becomes the palette. Otherwise
 * median cut treats each box as a contiguous range of that list and splits a box by re-sorting
 * only its own range, so the ranges stay disjoint. Each box's weighted average becomes a palette
 * entry, and a sorted (colour, index) lookup maps each pixel by binary search.
 */
#include "Quantize.h"

#include <algorithm>
#include <array>

namespace imaging {
namespace {

struct ColourCount {
    uint32_t colour;
    uint64_t count;
};

// A box of the median cut: a range of the colour table.
struct Box {
    size_t begin;
    size_t end;
    int widestChannel;  // shift of the channel with the largest spread
    // widestChannel is 0, 8, 16 or 24, and on equal spreads the lowest shift wins because MakeBox
    // compares strictly; spread is 0 for a single colour, and count sums pixels, not colours.
    int spread;
    uint64_t count;
};

int Channel(uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

Box MakeBox(const std::vector<ColourCount>& colours, size_t begin, size_t end) {
    Box box{begin, end, 0, 0, 0};
    std::array<int, 4> low{255, 255, 255, 255};
    std::array<int, 4> high{0, 0, 0, 0};
    for (size_t i = begin; i < end; ++i) {
        box.count += colours[i].count;
        for (int c = 0; c < 4; ++c) {
            const int v = Channel(colours[i].colour, c * 8);
            low[c] = std::min(low[c], v);
            high[c] = std::max(high[c], v);
        }
    }
    for (int c = 0; c < 4; ++c) {
        if (high[c] - low[c] > box.spread) {
            box.spread = high[c] - low[c];
            box.widestChannel = c * 8;
        }
    }
    return box;
}

// Splits the box at the median pixel along its widest channel; both halves
// keep at least one colour.
std::pair<Box, Box> Split(std::vector<ColourCount>& colours, const Box& box) {
    const int shift = box.widestChannel;
    std::sort(colours.begin() + box.begin, colours.begin() + box.end, [shift](const auto& a, const auto& b) {
        const int ca = Channel(a.colour, shift), cb = Channel(b.colour, shift);
        // Ties on the channel fall back to the whole colour, so the order, and with it the cut,
        // does not depend on how the range was arranged before.
        return ca != cb ? ca < cb : a.colour < b.colour;
    });
    uint64_t below = 0;
    // The loop stops before the last colour, so cut lies in begin+1..end-1 and both halves are
    // non-empty. Counts 1, 1, 5 (total 7) give 2 × 2 < 7 at the second colour, the loop ends, and
    // the halves are {1, 1} and {5}.
    size_t cut = box.begin + 1;
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
        below += colours[i].count;
        cut = i + 1;
        if (below * 2 >= box.count) break;
    }
    return {MakeBox(colours, box.begin, cut), MakeBox(colours, cut, box.end)};
}

uint32_t AverageColour(const std::vector<ColourCount>& colours, const Box& box) {
    std::array<uint64_t, 4> sums{};
    for (size_t i = box.begin; i < box.end; ++i) {
        for (int c = 0; c < 4; ++c)
            sums[c] += static_cast<uint64_t>(Channel(colours[i].colour, c * 8)) * colours[i].count;
    }
    uint32_t colour = 0;
    // Rounded weighted mean of each channel; box.count is at least 1 because each listed colour
    // was counted at least once.
    for (int c = 0; c < 4; ++c) colour |= static_cast<uint32_t>((sums[c] + box.count / 2) / box.count) << (c * 8);
    return colour;
}

std::vector<ColourCount> CountColours(const Bitmap& bitmap) {
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.Height()));
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) pixels.push_back(bitmap.PixelAt(x, y));
    }
    std::sort(pixels.begin(), pixels.end());
    std::vector<ColourCount> colours;
    for (uint32_t pixel : pixels) {
        if (colours.empty() || colours.back().colour != pixel) colours.push_back({pixel, 0});
        ++colours.back().count;
    }
    return colours;
}

}  // namespace

Bitmap Quantize(const Bitmap& bitmap, int maxColours) {
    const size_t limit = static_cast<size_t>(std::clamp(maxColours, 1, 256));
    std::vector<ColourCount> colours = CountColours(bitmap);

    // lookup: every distinct colour (ascending) with its palette index.
    std::vector<std::pair<uint32_t, uint8_t>> lookup;
    std::vector<uint32_t> palette;
    if (colours.size() <= limit) {
        for (const ColourCount& c : colours) {
            lookup.emplace_back(c.colour, static_cast<uint8_t>(palette.size()));
            palette.push_back(c.colour);
        }
    } else {
        std::vector<Box> boxes{MakeBox(colours, 0, colours.size())};
        while (boxes.size() < limit) {
            // The largest spread wins, with more pixels breaking ties; when even that spread is 0,
            // each box is a single colour and the palette stays below the limit.
            auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
                return a.spread != b.spread ? a.spread < b.spread : a.count < b.count;
            });
            if (widest->spread == 0) break;
            auto [first, second] = Split(colours, *widest);
            *widest = first;
            boxes.push_back(second);
        }
        for (const Box& box : boxes) {
            const auto index = static_cast<uint8_t>(palette.size());
            palette.push_back(AverageColour(colours, box));
            for (size_t i = box.begin; i < box.end; ++i) lookup.emplace_back(colours[i].colour, index);
        }
        std::sort(lookup.begin(), lookup.end());
    }

    Bitmap result = *Bitmap::Create(bitmap.Width(), bitmap.Height(), PixelFormat::Palette8);
    result.Palette() = std::move(palette);
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::span<uint8_t> row = result.IndexRow(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            const uint32_t pixel = bitmap.PixelAt(x, y);
            // Each pixel's colour appears in lookup exactly once, so lower_bound with index 0
            // lands on its own entry; indices fit a byte because the palette holds at most 256
            // colours.
            auto found = std::lower_bound(lookup.begin(), lookup.end(), std::make_pair(pixel, uint8_t{0}));
            row[x] = found->second;
        }
    }
    return result;
}

}  // namespace imaging
