// Fills and compositing drawn as players draw them: gradient records out of
// order or on one ratio, interpolation modes, spreads and focal points; blend
// modes inside their parent's layer; bitmaps and their colour transforms;
// opaque backgrounds.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <tuple>

#include "CXFormItem.h"
#include "ColorItem.h"
#include "DisplayList.h"
#include "DrawnPictures.h"
#include "FillStyles.h"
#include "FixtureMovie.h"

namespace {

const QColor Red(255, 0, 0), Green(0, 255, 0), Blue(0, 0, 255), Black(0, 0, 0), White(255, 255, 255);

bool Near(const QColor& a, const QColor& b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

struct Record {
    uint8_t ratio;
    QColor color;
};

struct GradientCase {
    const char* name;
    uint8_t fillType;  // 0x10 linear, 0x12 radial, 0x13 focal
    std::vector<Record> records;
    uint32_t spread = 0;
    uint32_t interpolation = 0;
    float focal = 0;
    // The gradient square's width in stage pixels, from the left edge.
    double squarePixels = 256;
    std::vector<std::pair<int, QColor>> expected;  // x along the middle row, colour
};

// A 256 x 16 stage filled with the gradient, its square from x = 0 to
// `squarePixels`, centred on the middle row.
QImage DrawGradient(const GradientCase& c) {
    FixtureMovie movie(256, 16);
    movie.Place(1, movie.AddFilledRectangle(QRect(0, 0, 256, 16), [&](CFillStyleItem& fill) {
        fill.SetFillStyle(c.fillType);
        auto* gradientFill = static_cast<CFillGradientItem*>(fill.m_pFillStyleObject);
        gradientFill->m_pMatrix->m_ScaleX = gradientFill->m_pMatrix->m_ScaleY =
            static_cast<float>(c.squarePixels * 20 / 32768);
        gradientFill->m_pMatrix->m_TranslateX = static_cast<int32_t>(c.squarePixels * 10);
        gradientFill->m_pMatrix->m_TranslateY = 8 * 20;
        CGradientItem* gradient = gradientFill->m_pGradient;
        gradient->m_SpreadMode = c.spread;
        gradient->m_InterpolationMode = c.interpolation;
        if (c.fillType == 0x13) static_cast<CFocalGradientItem*>(gradient)->m_FocalPoint = c.focal;
        for (const Record& record : c.records) {
            gradient->Add(0);
            auto* stop = static_cast<CGradRecordItem*>(gradient->GetAt(gradient->GetSize() - 1));
            stop->m_Ratio = record.ratio;
            stop->m_pColor->m_Red = static_cast<uint8_t>(record.color.red());
            stop->m_pColor->m_Green = static_cast<uint8_t>(record.color.green());
            stop->m_pColor->m_Blue = static_cast<uint8_t>(record.color.blue());
            stop->m_pColor->m_Alpha = static_cast<uint8_t>(record.color.alpha());
        }
    }));
    movie.ShowFrame();
    return Draw(movie);
}

TEST(FillDrawing, GradientsFollowTheirRecordsAsPlayersReadThem) {
    const GradientCase cases[] = {
        {"equal ratios make a hard edge",
         0x10,
         {{0, Red}, {128, Red}, {128, Blue}, {255, Blue}},
         0,
         0,
         0,
         256,
         {{124, Red}, {132, Blue}}},
        {"within a group of equal ratios only the ends show",
         0x10,
         {{0, Black}, {128, Red}, {128, Green}, {128, Blue}, {255, Black}},
         0,
         0,
         0,
         256,
         {{126, QColor(251, 0, 0)}, {130, QColor(0, 0, 251)}}},
        {"a record out of order ends the gradient",
         0x10,
         {{127, Red}, {0, Green}},
         0,
         0,
         0,
         256,
         {{60, Red}, {124, Red}, {132, Green}, {250, Green}}},
        {"linear RGB interpolation", 0x10, {{0, Black}, {255, White}}, 0, 1, 0, 256, {{128, QColor(188, 188, 188)}}},
        {"straight colours blend with their alpha",
         0x10,
         {{0, QColor(0, 0, 0, 0)}, {255, Blue}},
         0,
         0,
         0,
         256,
         {{128, QColor(127, 127, 191)}}},
        {"pad", 0x10, {{0, Black}, {255, White}}, 0, 0, 0, 128, {{160, White}}},
        {"reflect", 0x10, {{0, Black}, {255, White}}, 1, 0, 0, 128, {{160, QColor(191, 191, 191)}}},
        {"repeat", 0x10, {{0, Black}, {255, White}}, 2, 0, 0, 128, {{160, QColor(64, 64, 64)}}},
        {"focal point", 0x13, {{0, Black}, {255, White}}, 0, 0, 0.5f, 256, {{192, Black}, {128, QColor(85, 85, 85)}}},
        {"no records paint black", 0x10, {}, 0, 0, 0, 256, {{10, Black}, {250, Black}}},
    };
    for (const GradientCase& c : cases) {
        const QImage image = DrawGradient(c);
        for (const auto& [x, color] : c.expected)
            EXPECT_TRUE(Near(image.pixelColor(x, 8), color))
                << c.name << " at x " << x << ": " << image.pixelColor(x, 8).name().toStdString();
    }
}

TEST(FillDrawing, OpaqueBackgroundsFillTheBoundsBehindTheObject) {
    FixtureMovie movie(10, 10);
    // A blue frame around a hole.
    const uint16_t frame = movie.AddRectangles({{QRect(0, 0, 10, 10), Blue}, {QRect(3, 3, 4, 4), Blue}});
    CPlaceObject3Tag& place = movie.PlaceBlended(1, frame, 0);
    place.SetHasBackgroundColor(true);
    std::tie(place.m_pBackgroundColor->m_Red, place.m_pBackgroundColor->m_Green, place.m_pBackgroundColor->m_Blue) =
        std::tuple(255, 0, 0);
    movie.ShowFrame();
    const QImage image = Draw(movie);
    EXPECT_EQ(image.pixelColor(5, 5), Red);
    EXPECT_EQ(image.pixelColor(1, 1), Blue);
}

TEST(FillDrawing, BlendModesComposeInsideTheirParentsLayer) {
    const struct {
        const char* name;
        uint8_t childMode;
        QColor coveringRed;  // where the child covers the red square
        QColor alone;        // where it covers only the stage
    } cases[] = {
        // Over nothing in the layer, screen keeps the child's own colour.
        {"screen", 4, QColor(255, 0, 255), Blue},
        // Erase cuts the red square away, showing the stage behind the layer.
        {"erase", 12, White, White},
        {"alpha", 11, Red, White},
        // Invert turns red to cyan, and nothing to white.
        {"invert", 10, QColor(0, 255, 255), White},
        {"subtract", 9, Red, White},
    };
    for (const auto& c : cases) {
        FixtureMovie movie(20, 10);
        const uint16_t red = movie.AddRectangles({{QRect(0, 0, 10, 10), Red}});
        const uint16_t blue = movie.AddRectangles({{QRect(0, 0, 20, 10), Blue}});
        const uint16_t sprite = movie.BeginSprite();
        movie.Place(1, red);
        movie.PlaceBlended(2, blue, c.childMode);
        movie.ShowFrame();
        movie.EndSprite();
        movie.PlaceBlended(1, sprite, 2);
        movie.ShowFrame();
        const QImage image = Draw(movie);
        EXPECT_TRUE(Near(image.pixelColor(5, 5), c.coveringRed, 1))
            << c.name << ": " << image.pixelColor(5, 5).name().toStdString();
        EXPECT_TRUE(Near(image.pixelColor(15, 5), c.alone, 1))
            << c.name << ": " << image.pixelColor(15, 5).name().toStdString();
    }
}

TEST(FillDrawing, BlendedObjectsPastThePicturesLayerBudgetDrawAsNormal) {
    // Four layers of the largest stage fill a picture's budget.
    FixtureMovie movie(4096, 4096);
    const uint16_t square = movie.AddRectangles({{QRect(0, 0, 1, 1), Blue}});
    for (uint16_t depth = 1; depth <= 5; ++depth) {
        CPlaceObject3Tag& place = movie.PlaceBlended(depth, square, 7);
        place.SetHasMatrix(true);
        place.m_pMatrix->m_TranslateX = depth * 20;
    }
    movie.ShowFrame();
    const QImage image = Draw(movie);
    for (int x = 1; x <= 4; ++x) EXPECT_EQ(image.pixelColor(x, 0), QColor(255, 255, 0)) << x;
    EXPECT_EQ(image.pixelColor(5, 0), Blue);
}

TEST(FillDrawing, SubtractAndInvertWorkOnThePicture) {
    const struct {
        uint8_t mode;
        QColor over;  // blue over white
    } cases[] = {{9, QColor(255, 255, 0)}, {10, Black}};
    for (const auto& c : cases) {
        FixtureMovie movie(10, 10);
        movie.PlaceBlended(1, movie.AddRectangles({{QRect(0, 0, 10, 10), Blue}}), c.mode);
        movie.ShowFrame();
        EXPECT_TRUE(Near(Draw(movie).pixelColor(5, 5), c.over, 1)) << int(c.mode);
    }
}

TEST(FillDrawing, BitmapsKeepPremultipliedColoursAndTransparentPixels) {
    const struct {
        int32_t alphaAdd;
        QColor opaque, transparent, half;  // how the three picture pixels show
    } cases[] = {
        {0, Red, White, QColor(255, 127, 127)},
        // The add term leaves what shows nothing alone.
        {128, Red, White, Red},
    };
    for (const auto& c : cases) {
        FixtureMovie movie(30, 10);
        // Stored premultiplied: the third pixel is full red at half alpha.
        const uint16_t bitmap = movie.AddBitmap(3, 1, {Red, QColor(0, 0, 0, 0), QColor(128, 0, 0, 128)});
        CPlaceObject2Tag& place =
            movie.Place(1, movie.AddFilledRectangle(QRect(0, 0, 30, 10), [&](CFillStyleItem& fill) {
                fill.SetFillStyle(0x43);
                auto* bitmapFill = static_cast<CFillBitMapItem*>(fill.m_pFillStyleObject);
                bitmapFill->m_BitmapID = bitmap;
                bitmapFill->m_pMatrix->m_ScaleX = bitmapFill->m_pMatrix->m_ScaleY = 200.0f;
            }));
        place.SetHasColorTransform(true);
        place.m_pColorTransform->m_HasAlpha = true;
        place.m_pColorTransform->m_AlphaAddTerm = c.alphaAdd;
        movie.ShowFrame();
        const QImage image = Draw(movie);
        EXPECT_TRUE(Near(image.pixelColor(5, 5), c.opaque, 1)) << c.alphaAdd;
        EXPECT_TRUE(Near(image.pixelColor(15, 5), c.transparent, 1)) << c.alphaAdd;
        EXPECT_TRUE(Near(image.pixelColor(25, 5), c.half, 1))
            << c.alphaAdd << ": " << image.pixelColor(25, 5).name().toStdString();
    }
}

TEST(FillDrawing, ClippedBitmapsSmoothInsideAndKeepTheirEdgePixels) {
    const struct {
        uint8_t fillType;
        uint8_t version;
        bool smoothed;
    } cases[] = {{0x41, 8, true}, {0x43, 8, false}, {0x41, 7, false}};  // smoothing came with version 8
    for (const auto& c : cases) {
        FixtureMovie movie(30, 10);
        movie.m_Movie.m_pHeader->m_Version = c.version;
        const uint16_t bitmap = movie.AddBitmap(3, 1, {Red, Green, Blue});
        movie.Place(1, movie.AddFilledRectangle(QRect(0, 0, 30, 10), [&](CFillStyleItem& fill) {
            fill.SetFillStyle(c.fillType);
            auto* bitmapFill = static_cast<CFillBitMapItem*>(fill.m_pFillStyleObject);
            bitmapFill->m_BitmapID = bitmap;
            bitmapFill->m_pMatrix->m_ScaleX = bitmapFill->m_pMatrix->m_ScaleY = 200.0f;
        }));
        movie.ShowFrame();
        const QImage image = Draw(movie);
        // The outermost pixels take the picture's edge, not the stage behind.
        EXPECT_EQ(image.pixelColor(0, 0), Red) << int(c.fillType);
        EXPECT_EQ(image.pixelColor(29, 9), Blue) << int(c.fillType);
        // Between two picture pixels a smoothed fill blends them.
        EXPECT_EQ(image.pixelColor(10, 5) != Green, c.smoothed)
            << int(c.fillType) << " v" << int(c.version) << ": " << image.pixelColor(10, 5).name().toStdString();
    }
}

}  // namespace
