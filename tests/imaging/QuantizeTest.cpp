#include <gtest/gtest.h>

#include <set>

#include "ImageMaker.h"
#include "Quantize.h"

namespace imaging {
namespace {

TEST(QuantizeTest, FewColoursComeBackExactWithOnlyThoseColours) {
    const Bitmap bitmap =
        MakeBitmap(16, 16, PixelFormat::A8R8G8B8, [](int x, int y) { return MakeArgb(x % 2 ? 0x80 : 0xFF, x, y, 7); });
    const Bitmap quantised = Quantize(bitmap, 256);
    ASSERT_EQ(quantised.Format(), PixelFormat::Palette8);
    EXPECT_EQ(quantised.Palette().size(), 256u);
    EXPECT_TRUE(std::is_sorted(quantised.Palette().begin(), quantised.Palette().end()));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) EXPECT_EQ(quantised.PixelAt(x, y), bitmap.PixelAt(x, y));
    }
    EXPECT_EQ(Quantize(MakeBitmap(4, 4, PixelFormat::X8R8G8B8, [](int, int) { return 0x123456u; }), 256).Palette(),
              std::vector<uint32_t>{0xFF123456u});
}

TEST(QuantizeTest, ManyColoursShareAPaletteOfAtMostTheLimit) {
    // 4096 grey-blue shades: boxes split along blue, every colour lands on
    // a palette entry near it.
    const Bitmap bitmap =
        MakeBitmap(64, 64, PixelFormat::X8R8G8B8, [](int x, int y) { return MakeArgb(0xFF, 0, (y * 64 + x) / 16, 0); });
    for (int limit : {256, 16, 2}) {
        const Bitmap quantised = Quantize(bitmap, limit);
        EXPECT_LE(quantised.Palette().size(), static_cast<size_t>(limit));
        int worst = 0;
        std::set<uint8_t> used;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                used.insert(quantised.IndexRow(y)[x]);
                worst = std::max(worst, std::abs(GreenOf(quantised.PixelAt(x, y)) - GreenOf(bitmap.PixelAt(x, y))));
            }
        }
        EXPECT_EQ(used.size(), quantised.Palette().size()) << limit;
        EXPECT_LE(worst, 256 / limit) << limit;
    }
}

}  // namespace
}  // namespace imaging
