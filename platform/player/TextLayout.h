// Text as the player draws it: static text from the glyph outlines of its
// embedded fonts, and edit text laid out line by line, with its embedded
// glyphs when it uses outlines, else with a system font of the font's name.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <vector>

class CharacterLibrary;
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

// The glyph runs of an edit text when its font's outlines are embedded and
// it asks for them; nothing otherwise (see PaintSystemText).
std::vector<GlyphRun> LayOutEditText(const CDefineEditTextTag& text, CharacterLibrary& library);

// Draws an edit text that does not use embedded outlines with a system
// font, under `transform` (its twips to device pixels).
void PaintSystemText(QPainter& painter, const CDefineEditTextTag& text, CharacterLibrary& library,
                     const QTransform& transform, const ColorTransform& color);

// The text an edit text shows: its initial text, with the markup of an
// HTML text taken out (paragraphs and breaks become line ends).
std::string ShownText(const CDefineEditTextTag& text);
