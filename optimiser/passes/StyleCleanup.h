// Lossless style clean-up of shapes: fill and line styles that no record
// selects go, and a line style equal to the one kept before it is merged
// into it. Styles are looked at per scope: the shape's own arrays with the
// records up to the first record that brings new arrays, then each new pair
// of arrays with the records from the one that brings them (its own
// selections included) up to the next.
#pragma once

class CColorItem;
class CFillStyleItem;
class CLineStyleItem;
class CShapeTag;
class CSWF;

// Red, green and blue equal, the same alpha layout, and equal alphas when
// both carry one. Null never compares equal.
bool CmpColors(CColorItem* a, CColorItem* b);

// Two line styles of the same class that draw alike: width and colour for
// the plain one; for the extended one also the caps, the join (with its
// miter limit for a miter join) and the flags, and the colour or, with a
// fill, the fill style. Reserved bits do not count.
bool CmpLineStyles(CLineStyleItem* a, CLineStyleItem* b);

// No two fill styles count as equal, so fill styles are never merged.
bool CmpFillStyles(CFillStyleItem* a, CFillStyleItem* b);

// The clean-up of one shape tag (null is ignored). The styles kept keep their
// order, so fills and strokes are drawn as before, and every selection is
// renumbered; a scope that selects a style past the end of its array is
// left as it is. An equal line style is merged only into the one kept right
// before it, so that no stroke changes its place among the strokes drawn
// over each other, and only when it is opaque with round caps and joins, so
// that strokes drawn as one path look as they did apart.
void RemoveNotUsedStylesFromShape(CShapeTag* tag);

// The clean-up of every shape of the document's dictionary.
void RemoveNotUsedStyles(CSWF* doc);
