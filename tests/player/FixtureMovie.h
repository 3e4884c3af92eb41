// Small movies made in the test through the object library and written to
// bytes, for drawing by the player: shapes of rectangles, placements and
// frames, with every value in whole pixels so the pictures are exact.
#pragma once

#include <QColor>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "Document.h"

class CActionsItem;
class CDefineEditTextTag;
class CFillStyleItem;
class CPlaceObject2Tag;
class CPlaceObject3Tag;
class CShapeTag;
class CTagsItem;

class FixtureMovie {
public:
    // A stage of `width` x `height` pixels with a white background.
    FixtureMovie(int width, int height);

    // A DefineShape3 of rectangles in pixels, each with its own solid fill;
    // returns the shape's id. Rectangles given with the same colour share
    // one fill style, so nested ones make holes.
    uint16_t AddRectangles(const std::vector<std::pair<QRect, QColor>>& rectangles);
    // A shape of one rectangle painted with the fill style `fill` sets up.
    template <class SetUp>
    uint16_t AddFilledRectangle(const QRect& rectangle, SetUp&& fill) {
        const uint16_t id = AddRectangles({{rectangle, Qt::black}});
        fill(FirstFill(id));
        return id;
    }
    // A shape of one open line from `from` to `to` with a line style of
    // `width` twips.
    uint16_t AddLine(QPoint from, QPoint to, uint16_t widthTwips, const QColor& color);
    // A DefineBitsLossless2 of 32-bit pixels given row by row.
    uint16_t AddBitmap(int width, int height, const std::vector<QColor>& pixels);
    // A DefineMorphShape of one rectangle moving from `start` to `end` and
    // turning from one colour to the other.
    uint16_t AddMorph(const QRect& start, const QRect& end, const QColor& from, const QColor& to);
    // A screen-video stream of `width` x `height` pixels (at most 16 a
    // side: one block) with one frame of one colour; returns its id. The
    // stream is placed with the frame number as its ratio.
    uint16_t AddScreenVideo(int width, int height, const QColor& color);
    // A DefineButton2 whose up state shows `up` and other states `other`.
    uint16_t AddButton(uint16_t up, uint16_t other);
    // The actions that a button of AddButton runs when released over it.
    CActionsItem& ReleaseActions(uint16_t button);
    // A DefineFont of one glyph: a square filling the em square above the
    // baseline.
    uint16_t AddSquareFont();
    // A DefineFont2 (or DefineFont3 when `font3`) named `name` of one glyph
    // for `code`: a square filling the em square above the baseline, one em
    // wide; the font's ascent is one em, its descent 0.
    uint16_t AddSquareFont2(bool font3, char code, const std::string& name = "Square");
    // A DefineEditText over `bounds` in pixels showing `text` in `font` (0:
    // none) at `height` twips, in black, with the font's outlines.
    CDefineEditTextTag& AddEditText(const QRect& bounds, uint16_t font, uint16_t height, const std::string& text);
    // A shape of one fill whose edges come as separate runs, each a move to
    // its first point (in pixels) and straight edges through the others,
    // all with the fill on their left. Curved runs take the points after
    // the first in pairs: a control point, then the edge's end.
    uint16_t AddEdgeRuns(const std::vector<std::vector<QPoint>>& runs, const QColor& color, bool curved = false);
    // A shape of `square` (in pixels) split down its middle: the left half
    // in one fill, the right half in another, the middle edge shared by
    // both (fill 1 on its right, fill 2 on its left).
    uint16_t AddSplitSquare(const QRect& square, const QColor& left, const QColor& right);
    // A DefineText of `count` glyphs 0 of `font` at `height` twips, from the
    // baseline point (x, y) in twips, each advancing by the height.
    uint16_t AddText(uint16_t font, uint16_t height, const QColor& color, int x, int y, int count);
    // A sprite whose timeline the builder fills from here on, until
    // EndSprite; returns its id.
    uint16_t BeginSprite();
    void EndSprite();

    // A PlaceObject2 of a new character; the matrix translation in pixels.
    CPlaceObject2Tag& Place(uint16_t depth, uint16_t id, QPoint at = {}, uint16_t clipDepth = 0);
    // A PlaceObject3 of a new character with a blend mode.
    CPlaceObject3Tag& PlaceBlended(uint16_t depth, uint16_t id, uint8_t blendMode);
    void Remove(uint16_t depth);
    void ShowFrame();
    // A DoAction of stop.
    void Stop();
    // A DoAction of no action yet; returns its actions.
    CActionsItem& FrameActions();
    // Appends a GetURL of `url` for the window `target` to `actions`.
    static void AddGetURL(CActionsItem& actions, const std::string& url, const std::string& target = "");

    std::vector<uint8_t> Bytes();
    CSWF m_Movie;

private:
    CSWFItem& AddTag(uint16_t code);
    CFillStyleItem& FirstFill(uint16_t id);
    CTagsItem* m_pTimeline;
    uint16_t m_NextId = 1;
    std::vector<CShapeTag*> m_Shapes;
};
