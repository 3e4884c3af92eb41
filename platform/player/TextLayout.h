// Text as the player draws it: static text from the glyph outlines of its
// embedded fonts, and edit text laid out line by line, with embedded glyphs
// when it uses outlines, else with the outlines of a system font.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <string>
#include <vector>

class CharacterLibrary;
class CDefineFont2Tag;
class CTextTag;
class CDefineEditTextTag;
class QPainter;
class QTransform;
struct ColorTransform;

// Glyphs of one colour, in the text's twips.
struct GlyphRun {
    QPainterPath glyphs;
    QColor color;
};

// The glyphs of a static text, each in its record's font, height, colour
// and position, mapped by the text's own matrix.
std::vector<GlyphRun> LayOutStaticText(const CTextTag& text, CharacterLibrary& library);

// The glyphs of an edit text's initial text: line by line inside its bounds
// and margins, aligned, wrapped where it asks, each span of an HTML text in
// its own font, size and colour.
std::vector<GlyphRun> LayOutEditText(const CDefineEditTextTag& text, CharacterLibrary& library);

// A DefineFont2 or DefineFont3's name, up to its first NUL.
std::string FontNameOf(const CDefineFont2Tag& font);

// Draws glyph runs under `transform` (their twips to device pixels).
void PaintGlyphRuns(QPainter& painter, const std::vector<GlyphRun>& runs, const QTransform& transform,
                    const ColorTransform& color);

// Draws an edit text: its background and border when it has them, then its
// glyphs clipped to its bounds.
void PaintEditText(QPainter& painter, const CDefineEditTextTag& text, CharacterLibrary& library,
                   const QTransform& transform, const ColorTransform& color);
