// Coordinate precision of fonts: the glyph outlines of a font are scaled by
// a factor per font and rounded like shapes (ShapePrecision.h), its layout
// values follow, and every text that uses the font is compensated by
// dividing its text height by the same factor, so that it keeps its size.
//
// Fonts whose glyphs may be drawn at sizes the pass cannot see keep their
// precision: those an HTML edit text names, every named font when an HTML
// edit text draws with outlines (its markup may name any font), and those
// that scripts can reach by a name (exported or bound to a class). A
// factor above 1 (the heuristic's for text drawn large) would only add
// bytes: such a font keeps its precision too. A font's factor is brought as
// near to 1 as every scaled value and every compensated height needs to fit
// its field, and a DefineFont keeps its glyphs when the scaled ones would
// take more bytes or pass what its 16-bit offsets address.
#pragma once

class CGlyphShapeTableItem;
class CSWF;
class CSWFTable;

// The heuristic factor of a font: h*k/700 for h the largest text height of
// the text records and edit texts that use it (700 when none does). ay is
// not used.
void GetMxMyForFont(CSWFTable* t, int id, double& mx, double& my, double k, double ay);

// Whether the dictionary defines `id` as a DefineFont, DefineFont2 or
// DefineFont3 that no HTML edit text uses.
bool IsFontValid(CSWF* doc, int id);

// Scales every glyph's outline; the factors must be within what the glyphs
// hold (a glyph that cannot hold them stays as it is).
void OptimizeGlyphShapeTableItem(CGlyphShapeTableItem* glyphs, double kx, double ky);

// The pass over the dictionary's fonts and the texts that use them. The
// document must hold its character dictionary.
void OptimizeFonts(CSWF* doc, double ratio, bool heuristic);
