// Fills drawn as the reference players draw them: gradient records out of
// order or on one ratio, interpolation modes, spreads and focal points.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "FillStyles.h"
#include "FixtureMovie.h"
#include "MoviePlayer.h"

namespace {

const QColor Red(255, 0, 0), Green(0, 255, 0), Blue(0, 0, 255), Black(0, 0, 0), White(255, 255, 255);

QImage Draw(FixtureMovie& movie) {
    MoviePlayer player;
    EXPECT_TRUE(player.Load(movie.Bytes()));
    player.GoToFrame(1);
    return player.Render().convertToFormat(QImage::Format_ARGB32);
}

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

}  // namespace
