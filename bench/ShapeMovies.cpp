#include "ShapeMovies.h"

#include <QPoint>
#include <algorithm>
#include <random>

#include "FixtureMovie.h"

std::vector<uint8_t> ShapeMovie(ShapeKind kind, int edges) {
    std::vector<std::vector<QPoint>> runs;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> step(-20, 20);
    const auto near = [&](QPoint p) {
        return QPoint(std::clamp(p.x() + step(random), 0, ShapeStageWidth),
                      std::clamp(p.y() + step(random), 0, ShapeStageHeight));
    };
    if (kind == ShapeKind::Cells) {
        for (int i = 0; i < edges / 4; ++i) {
            const QPoint at(2 * (i % (ShapeStageWidth / 2)), 2 * (i / (ShapeStageWidth / 2)) % ShapeStageHeight);
            runs.push_back({at, at + QPoint(1, 0), at + QPoint(1, 1), at + QPoint(0, 1), at});
        }
    } else {
        const QPoint start(ShapeStageWidth / 2, ShapeStageHeight / 2);
        std::vector<QPoint> walk{start};
        for (int i = 1; i < edges; ++i) {
            if (kind == ShapeKind::Curves) walk.push_back(near(walk.back()));
            walk.push_back(near(walk.back()));
        }
        if (kind == ShapeKind::Curves) walk.push_back(near(walk.back()));
        walk.push_back(start);
        runs.push_back(std::move(walk));
    }
    FixtureMovie movie(ShapeStageWidth, ShapeStageHeight);
    const uint16_t shape = movie.AddEdgeRuns(runs, QColor(40, 120, 60), kind == ShapeKind::Curves);
    movie.Place(1, shape);
    movie.ShowFrame();
    return movie.Bytes();
}

std::optional<ShapeKind> ShapeKindNamed(std::string_view name) {
    if (name == "lines") return ShapeKind::Lines;
    if (name == "curves") return ShapeKind::Curves;
    if (name == "cells") return ShapeKind::Cells;
    return std::nullopt;
}
