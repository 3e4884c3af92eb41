// The coverage raster against coverage worked out by hand: fractional
// edges, a line across many columns of a row, both fill rules on overlapping and opposed outlines, outlines
// reaching out of the box on every side, and a curve's area.
#include <gtest/gtest.h>

#include <QPainterPath>
#include <cmath>
#include <numbers>
#include <vector>

#include "CoverageRaster.h"

namespace {

struct Expected {
    int x, y;
    int alpha;
};

QPainterPath Rect(double x0, double y0, double x1, double y1, bool reversed = false) {
    QPainterPath path;
    const QPolygonF square = reversed ? QPolygonF({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}})
                                      : QPolygonF({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    path.addPolygon(square);
    path.closeSubpath();
    return path;
}

QPainterPath Both(const QPainterPath& a, const QPainterPath& b) {
    QPainterPath path = a;
    path.addPath(b);
    return path;
}

TEST(CoverageRasterTest, CoversWhatTheOutlinesEnclose) {
    const QPainterPath overlapping = Both(Rect(0, 0, 4, 4), Rect(2, 0, 6, 4));
    const QPainterPath opposed = Both(Rect(0, 0, 4, 4), Rect(2, 0, 6, 4, true));
    QPainterPath triangle;  // half of pixel (1, 1), cut along its diagonal
    triangle.moveTo(1, 1);
    triangle.lineTo(2, 1);
    triangle.lineTo(2, 2);
    // Below a line that crosses the whole first row: column k covers
    // 1 - (2k + 1) / 16 of its pixel.
    QPainterPath wedge;
    wedge.moveTo(0, 0);
    wedge.lineTo(8, 1);
    wedge.lineTo(0, 1);
    struct Case {
        const char* name;
        QPainterPath path;
        Qt::FillRule rule;
        std::vector<Expected> pixels;
    } cases[] = {
        {"fractional columns",
         Rect(1.25, 0, 3.5, 4),
         Qt::OddEvenFill,
         {{0, 1, 0}, {1, 1, 191}, {2, 1, 255}, {3, 1, 128}, {4, 1, 0}}},
        {"fractional rows", Rect(0, 0.5, 8, 1.75), Qt::WindingFill, {{3, 0, 128}, {3, 1, 191}, {3, 2, 0}}},
        {"diagonal", triangle, Qt::OddEvenFill, {{1, 1, 128}, {0, 1, 0}, {2, 1, 0}, {1, 0, 0}}},
        {"shallow, across a row", wedge, Qt::OddEvenFill, {{0, 0, 239}, {1, 0, 207}, {3, 0, 143}, {7, 0, 16}}},
        {"overlap, odd-even", overlapping, Qt::OddEvenFill, {{1, 2, 255}, {3, 2, 0}, {5, 2, 255}, {6, 2, 0}}},
        {"overlap, winding", overlapping, Qt::WindingFill, {{1, 2, 255}, {3, 2, 255}, {5, 2, 255}, {6, 2, 0}}},
        {"opposed, winding", opposed, Qt::WindingFill, {{1, 2, 255}, {3, 2, 0}, {5, 2, 255}}},
        {"beyond the left", Rect(-50.5, 1, 2.5, 3), Qt::OddEvenFill, {{0, 1, 255}, {2, 2, 128}, {3, 2, 0}, {0, 0, 0}}},
        {"all left of the box", Rect(-9, 0, -1, 4), Qt::OddEvenFill, {{0, 0, 0}, {0, 3, 0}, {7, 3, 0}}},
        // Nothing past the right edge carries over into the next row.
        {"beyond the right and bottom",
         Rect(6.5, 2, 40, 40),
         Qt::OddEvenFill,
         {{6, 2, 128}, {7, 3, 255}, {0, 3, 0}, {0, 2, 0}}},
        {"beyond the top", Rect(2, -30, 3, 0.5), Qt::OddEvenFill, {{2, 0, 128}, {2, 1, 0}}},
    };
    for (const Case& c : cases) {
        CoverageRaster raster(QRect(0, 0, 8, 4));
        raster.AddPath(c.path, QTransform());
        const QImage coverage = raster.Coverage(c.rule);
        ASSERT_EQ(coverage.size(), QSize(8, 4)) << c.name;
        for (const Expected& p : c.pixels)
            EXPECT_NEAR(coverage.constScanLine(p.y)[p.x], p.alpha, 1) << c.name << " at " << p.x << "," << p.y;
    }
}

TEST(CoverageRasterTest, CoversACurvedOutlineByItsArea) {
    // A circle of radius 20 pixels drawn in twips and scaled down, in a box
    // that starts away from the origin.
    QPainterPath circle;
    circle.addEllipse(QPointF(700, 600), 400, 400);
    CoverageRaster raster(QRect(10, 5, 50, 50));
    raster.AddPath(circle, QTransform::fromScale(0.05, 0.05));
    const QImage coverage = raster.Coverage(Qt::WindingFill);
    double area = 0;
    for (int y = 0; y < coverage.height(); ++y)
        for (int x = 0; x < coverage.width(); ++x) area += coverage.constScanLine(y)[x] / 255.0;
    // Straight steps cut inside the curve by at most a tenth of a pixel.
    EXPECT_NEAR(area, std::numbers::pi * 20 * 20, 0.1 * 2 * std::numbers::pi * 20);
    EXPECT_EQ(coverage.constScanLine(25)[25], 255);  // the centre, (35, 30)
    EXPECT_EQ(coverage.constScanLine(0)[0], 0);
}

TEST(CoverageRasterTest, BoxesTooBigOrEmptyCoverNothing) {
    for (const QRect& box : {QRect(), QRect(0, 0, 5000, 5000), QRect(3, 3, 0, 7)}) {
        CoverageRaster raster(box);
        raster.AddPath(Rect(0, 0, 10, 10), QTransform());
        raster.AddLine(QPointF(1e300, 0), QPointF(std::nan(""), 5));
        EXPECT_TRUE(raster.Coverage(Qt::OddEvenFill).isNull());
    }
}

}  // namespace
