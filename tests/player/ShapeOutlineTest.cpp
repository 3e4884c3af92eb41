// Joining a fill's edges into closed contours, checked element by element:
// edges in any order, edges that give the wrong side, points where two
// contours meet, chains that do not come back, and curves.
#include <gtest/gtest.h>

#include <QPainterPath>
#include <ostream>
#include <vector>

#include "ShapeOutline.h"

namespace {

struct Element {
    QPainterPath::ElementType type;
    QPointF at;
    bool operator==(const Element&) const = default;
};

void PrintTo(const Element& e, std::ostream* out) { *out << e.type << "(" << e.at.x() << ", " << e.at.y() << ")"; }

std::vector<Element> ElementsOf(const QPainterPath& path) {
    std::vector<Element> elements;
    for (int i = 0; i < path.elementCount(); ++i)
        elements.push_back({path.elementAt(i).type, QPointF(path.elementAt(i).x, path.elementAt(i).y)});
    return elements;
}

OutlineEdge Line(QPointF from, QPointF to) { return {from, {}, to, false}; }

// One run per edge, with fill 1 on the right of each (`leftFill`: on the
// left), so that the runs come in the order given.
std::vector<EdgeRun> RunsOf(const std::vector<OutlineEdge>& edges, bool leftFill = false) {
    std::vector<EdgeRun> runs;
    for (const OutlineEdge& e : edges) runs.push_back({leftFill ? 1u : 0u, leftFill ? 0u : 1u, 0, 0, {e}});
    return runs;
}

std::vector<Element> Contours(const std::vector<std::vector<QPointF>>& contours) {
    std::vector<Element> elements;
    for (const std::vector<QPointF>& points : contours) {
        elements.push_back({QPainterPath::MoveToElement, points.front()});
        for (size_t i = 1; i < points.size(); ++i) elements.push_back({QPainterPath::LineToElement, points[i]});
    }
    return elements;
}

TEST(ShapeOutline, JoinsEachFillsEdgesIntoClosedContours) {
    const QPointF a(0, 0), b(100, 0), c(100, 100), d(0, 100), o(50, 50), p(80, 20), q(20, 80);
    struct Case {
        const char* name;
        std::vector<EdgeRun> runs;
        std::vector<Element> expected;
    } cases[] = {
        {"edges in any order", RunsOf({Line(c, d), Line(a, b), Line(d, a), Line(b, c)}), Contours({{c, d, a, b, c}})},
        {"fill on the left", RunsOf({Line(a, d), Line(d, c), Line(c, a)}, true), Contours({{d, a, c, d}})},
        // The edge from c to b gives the wrong side: taken backwards.
        {"wrong side", RunsOf({Line(a, b), Line(c, b), Line(c, a)}), Contours({{a, b, c, a}})},
        // At o the contour goes on with the lower of the two edges there.
        {"two loops through one point",
         RunsOf({Line(p, o), Line(o, d), Line(d, a), Line(a, o), Line(o, q), Line(q, p)}),
         Contours({{p, o, d, a, o, q, p}})},
        {"two contours", RunsOf({Line(a, b), Line(b, o), Line(o, a), Line(c, d), Line(d, q), Line(q, c)}),
         Contours({{a, b, o, a}, {c, d, q, c}})},
        // A chain that does not come back is closed by a line to its start.
        {"open chain", RunsOf({Line(a, b), Line(b, c)}), Contours({{a, b, c, a}})},
    };
    for (const Case& c : cases) {
        const ShapeOutline outline = AssembleOutline(c.runs, Qt::OddEvenFill);
        ASSERT_EQ(outline.layers.size(), 1u) << c.name;
        ASSERT_EQ(outline.layers[0].fills.size(), 1u) << c.name;
        const QPainterPath& area = outline.layers[0].fills.at(1);
        EXPECT_EQ(ElementsOf(area), c.expected) << c.name;
        EXPECT_EQ(area.fillRule(), Qt::OddEvenFill) << c.name;
        EXPECT_EQ(outline.bounds, area.controlPointRect()) << c.name;
    }
}

TEST(ShapeOutline, CurvesJoinByTheirEnds) {
    // A lens of two curves, the second given from the far end.
    const QPointF a(0, 0), b(100, 0);
    const std::vector<EdgeRun> runs = {{0, 1, 0, 0, {{a, QPointF(50, -40), b, true}}},
                                       {0, 1, 0, 0, {{a, QPointF(50, 40), b, true}}}};
    const QPainterPath area = AssembleOutline(runs, Qt::WindingFill).layers.at(0).fills.at(1);
    const std::vector<Element> elements = ElementsOf(area);
    ASSERT_EQ(elements.size(), 7u);  // a move and two curves of three elements
    EXPECT_EQ(elements[0], (Element{QPainterPath::MoveToElement, a}));
    EXPECT_EQ(elements[1].type, QPainterPath::CurveToElement);
    EXPECT_EQ(elements[3], (Element{QPainterPath::CurveToDataElement, b}));
    EXPECT_EQ(elements[6], (Element{QPainterPath::CurveToDataElement, a}));
    EXPECT_EQ(area.fillRule(), Qt::WindingFill);
}

}  // namespace
