// Movies of one generated shape on a 550 x 400 stage, for timing the player
// on big shapes: a closed walk of straight or curved steps that crosses
// itself all over the stage, or a grid of pixel squares.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

enum class ShapeKind { Lines, Curves, Cells };

constexpr int ShapeStageWidth = 550, ShapeStageHeight = 400;

// The movie's bytes: one DefineShape3 of about `edges` edges, placed in its
// one frame.
std::vector<uint8_t> ShapeMovie(ShapeKind kind, int edges);

// The kind named "lines", "curves" or "cells".
std::optional<ShapeKind> ShapeKindNamed(std::string_view name);
