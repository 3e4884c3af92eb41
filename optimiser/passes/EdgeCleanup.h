// Lossless edge clean-up of outlines: zero-length edges go, degenerate curves
// become straight edges, and runs of collinear straight edges become one
// edge. Style change records stay where they are, so every path keeps its
// moves and style switches; edges are merged only within a run between two
// of them.
#pragma once

class CShapeItem;
class CSWF;

// Deletes edges that do not move the pen and turns a curve whose control or
// anchor delta is zero into the straight edge it draws. A run that strokes
// nothing but zero-length edges keeps one of them: a stroked point shows as
// a dot.
void RemoveZeroEdges(CShapeItem* shape);

// Merges adjacent collinear straight edges into one, from the end of a run
// towards its start. Edges that turn back on each other merge only where no
// line style is in force: a stroked spike is visible. A merge whose sum
// leaves the 32-bit deltas is not made.
void ConcatStraightEdges(CShapeItem* shape);

// Both clean-ups on every shape of the document's dictionary.
void OptimizeEdgesInShapes(CSWF* doc);

// Both clean-ups on every glyph of the DefineFont, DefineFont2 and
// DefineFont3 tags of the main tag list.
void OptimizeEdgesInFonts(CSWF* doc);
