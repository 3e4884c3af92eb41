#include <gtest/gtest.h>

#include "ImageMaker.h"
#include "PixelConversion.h"

namespace imaging {
namespace {

TEST(BitmapTest, RefusesSizesThatAreEmptyOrTooLarge) {
    EXPECT_FALSE(Bitmap::Create(0, 5, PixelFormat::X8R8G8B8));
    EXPECT_FALSE(Bitmap::Create(5, -1, PixelFormat::A8R8G8B8));
    EXPECT_FALSE(Bitmap::Create(1 << 15, (1 << 13) + 1, PixelFormat::Palette8));
    EXPECT_TRUE(Bitmap::Create(1, 1, PixelFormat::Palette8));
    // What players draw: 8191 pixels a side, 16,777,215 in all.
    EXPECT_TRUE(Bitmap::Create(8191, 1, PixelFormat::Palette8));
    EXPECT_FALSE(Bitmap::Create(8192, 1, PixelFormat::Palette8));
    EXPECT_FALSE(Bitmap::Create(1, 8192, PixelFormat::Palette8));
    EXPECT_TRUE(Bitmap::Create(4095, 4096, PixelFormat::Palette8));
    EXPECT_FALSE(Bitmap::Create(4096, 4096, PixelFormat::Palette8));
}

TEST(PixelConversionTest, FormatsRoundTripTheirColours) {
    const Bitmap argb =
        MakeBitmap(3, 2, PixelFormat::A8R8G8B8, [](int x, int y) { return MakeArgb(x * 100, 10 * x, 20 * y, 30); });
    const Bitmap opaque = ConvertTo(argb, PixelFormat::X8R8G8B8);
    const Bitmap palette = ConvertTo(argb, PixelFormat::Palette8);
    const Bitmap back = ConvertTo(palette, PixelFormat::A8R8G8B8);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(opaque.PixelAt(x, y), argb.PixelAt(x, y) | 0xFF000000u);
            EXPECT_EQ(palette.PixelAt(x, y), argb.PixelAt(x, y));
            EXPECT_EQ(back.Row(y)[x], argb.PixelAt(x, y));
        }
    }
    EXPECT_EQ(palette.Palette().size(), 6u);
    EXPECT_FALSE(opaque.HasAlpha());
}

TEST(PixelConversionTest, AlphaGoesInAndComesOutByRows) {
    Bitmap bitmap = MakeGradient(3, 2);
    EXPECT_FALSE(SetAlphaChannel(bitmap, std::vector<uint8_t>(5, 0)));
    EXPECT_FALSE(bitmap.HasAlpha());

    const std::vector<uint8_t> alpha{1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(SetAlphaChannel(bitmap, alpha));
    EXPECT_TRUE(bitmap.HasAlpha());
    EXPECT_EQ(AlphaOf(bitmap.PixelAt(0, 1)), 4);
    EXPECT_EQ(ExtractAlpha(bitmap), alpha);
    EXPECT_EQ(bitmap.PixelAt(2, 1) & 0xFFFFFF, MakeGradient(3, 2).PixelAt(2, 1) & 0xFFFFFF);

    bitmap.SetHasAlpha(false);
    EXPECT_EQ(ExtractAlpha(bitmap), std::vector<uint8_t>(6, 0xFF));
}

}  // namespace
}  // namespace imaging
