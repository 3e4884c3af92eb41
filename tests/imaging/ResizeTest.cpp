#include <gtest/gtest.h>

#include "ImageMaker.h"
#include "Resize.h"

namespace imaging {
namespace {

constexpr ResizeFilter kFilters[] = {ResizeFilter::Box, ResizeFilter::Bilinear, ResizeFilter::Gaussian,
                                     ResizeFilter::Hamming};

TEST(ResizeTest, AConstantImageStaysConstant) {
    const Bitmap bitmap = MakeBitmap(17, 9, PixelFormat::A8R8G8B8, [](int, int) { return 0x80C04020u; });
    const std::pair<int, int> sizes[] = {{5, 3}, {17, 9}, {40, 31}, {1, 1}, {16, 10}};
    for (ResizeFilter filter : kFilters) {
        for (auto [w, h] : sizes) {
            std::optional<Bitmap> resized = Resize(bitmap, w, h, filter);
            ASSERT_TRUE(resized);
            ASSERT_EQ(resized->Width(), w);
            ASSERT_EQ(resized->Height(), h);
            EXPECT_TRUE(resized->HasAlpha());
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) ASSERT_EQ(resized->PixelAt(x, y), 0x80C04020u) << w << "x" << h;
            }
        }
    }
}

TEST(ResizeTest, HalvingWithTheBoxAveragesPairs) {
    const Bitmap bitmap =
        MakeBitmap(4, 2, PixelFormat::X8R8G8B8, [](int x, int y) { return MakeArgb(0, x * 60, y * 100, x * y * 3); });
    std::optional<Bitmap> half = Resize(bitmap, 2, 1, ResizeFilter::Box);
    ASSERT_TRUE(half);
    // Red of columns 0,1 → 30, of 2,3 → 150; green of rows 0,1 → 50;
    // blue (x·y·3) over each 2×2 block → 0.75 → 1 and 3.75 → 4.
    EXPECT_EQ(half->PixelAt(0, 0), MakeArgb(0xFF, 30, 50, 1));
    EXPECT_EQ(half->PixelAt(1, 0), MakeArgb(0xFF, 150, 50, 4));
}

TEST(ResizeTest, SameSizeKeepsEveryPixelAndEnlargingWithTheBoxRepeatsThem) {
    const Bitmap bitmap =
        MakeBitmap(3, 3, PixelFormat::X8R8G8B8, [](int x, int y) { return MakeArgb(0xFF, x * 80, y * 80, 5); });
    for (ResizeFilter filter : kFilters) {
        std::optional<Bitmap> same = Resize(bitmap, 3, 3, filter);
        ASSERT_TRUE(same);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) EXPECT_EQ(same->PixelAt(x, y), bitmap.PixelAt(x, y));
        }
    }
    std::optional<Bitmap> twice = Resize(bitmap, 6, 6, ResizeFilter::Box);
    ASSERT_TRUE(twice);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) EXPECT_EQ(twice->PixelAt(x, y), bitmap.PixelAt(x / 2, y / 2));
    }
}

TEST(ResizeTest, ShrinkingWidensTheKernelSoEveryPixelCounts) {
    // One bright column in eight: a shrink to one pixel must see it.
    const Bitmap bitmap =
        MakeBitmap(8, 1, PixelFormat::X8R8G8B8, [](int x, int) { return x == 5 ? 0xFFFFFFFFu : 0xFF000000u; });
    for (ResizeFilter filter : kFilters) {
        std::optional<Bitmap> one = Resize(bitmap, 1, 1, filter);
        ASSERT_TRUE(one);
        EXPECT_GT(RedOf(one->PixelAt(0, 0)), 0) << static_cast<int>(filter);
    }
    EXPECT_FALSE(Resize(bitmap, 0, 1, ResizeFilter::Box));
}

}  // namespace
}  // namespace imaging
