#include "FixtureMovie.h"

#include <zlib.h>

#include <stdexcept>

#include "ActionTags.h"
#include "ActionsItem.h"
#include "ActionsWithOperands.h"
#include "BitmapTags.h"
#include "Buttons.h"
#include "DisplayList.h"
#include "EditTextTag.h"
#include "FontTables.h"
#include "FontTags.h"
#include "MorphShapes.h"
#include "MorphStyles.h"
#include "RectItem.h"
#include "ShapeTags.h"
#include "SpriteTag.h"
#include "StringItems.h"
#include "TagsItem.h"
#include "TextTags.h"
#include "VideoTags.h"

namespace {

constexpr int Twips = 20;

void StraightTo(CShapeItem& records, int dx, int dy) {
    records.Add(1);
    auto* edge = static_cast<CStraightedEdgeRecordItem*>(records.GetAt(records.GetSize() - 1));
    edge->m_DeltaX = dx;
    edge->m_DeltaY = dy;
}

// A curved edge: the control point and then the end, each relative to the
// point before it, in pixels.
void CurveTo(CShapeItem& records, QPoint control, QPoint anchor) {
    records.Add(2);
    auto* edge = static_cast<CCurvedEdgeRecordItem*>(records.GetAt(records.GetSize() - 1));
    edge->m_ControlDeltaX = control.x() * Twips;
    edge->m_ControlDeltaY = control.y() * Twips;
    edge->m_AnchorDeltaX = anchor.x() * Twips;
    edge->m_AnchorDeltaY = anchor.y() * Twips;
}

CStyleChangeRecordItem& Change(CShapeItem& records, int x, int y) {
    records.Add(0);
    auto* change = static_cast<CStyleChangeRecordItem*>(records.GetAt(records.GetSize() - 1));
    change->m_StateMoveTo = 1;
    change->m_MoveDeltaX = x;
    change->m_MoveDeltaY = y;
    return *change;
}

void SetColor(CColorItem* item, const QColor& color) {
    item->m_Red = static_cast<uint8_t>(color.red());
    item->m_Green = static_cast<uint8_t>(color.green());
    item->m_Blue = static_cast<uint8_t>(color.blue());
    item->m_Alpha = static_cast<uint8_t>(color.alpha());
}

}  // namespace

FixtureMovie::FixtureMovie(int width, int height) : m_pTimeline(m_Movie.m_pTags) {
    m_Movie.m_pHeader->m_Compressed = false;
    m_Movie.m_pHeader->m_Version = 8;
    CRectItem* stage = m_Movie.m_pHeader->m_pFrameRect;
    stage->m_XMax = width * Twips;
    stage->m_YMax = height * Twips;
}

CSWFItem& FixtureMovie::AddTag(uint16_t code) {
    m_pTimeline->Add(code);
    return *m_pTimeline->GetAt(m_pTimeline->GetSize() - 1);
}

uint16_t FixtureMovie::AddRectangles(const std::vector<std::pair<QRect, QColor>>& rectangles) {
    auto& shape = static_cast<CShapeTag&>(AddTag(32));
    shape.m_ShapeID = m_NextId++;
    CShapeWithStyleItem& styled = *shape.m_pShapeWithStyle;
    std::vector<QColor> colors;
    for (const auto& [rectangle, color] : rectangles) {
        auto known = std::find(colors.begin(), colors.end(), color);
        uint32_t index = static_cast<uint32_t>(known - colors.begin()) + 1;
        if (known == colors.end()) {
            colors.push_back(color);
            styled.m_pFillStyles->Add(0);
            auto* fill = static_cast<CFillStyleItem*>(styled.m_pFillStyles->GetAt(styled.m_pFillStyles->GetSize() - 1));
            SetColor(static_cast<CColorItem*>(fill->m_pFillStyleObject), color);
        }
        CShapeItem& records = *styled.m_pShapeRecords;
        CStyleChangeRecordItem& start = Change(records, rectangle.x() * Twips, rectangle.y() * Twips);
        start.m_StateFillStyle1 = 1;
        start.m_FillStyle1 = index;
        // Clockwise on screen: the fill lies on the right of each edge.
        StraightTo(records, rectangle.width() * Twips, 0);
        StraightTo(records, 0, rectangle.height() * Twips);
        StraightTo(records, -rectangle.width() * Twips, 0);
        StraightTo(records, 0, -rectangle.height() * Twips);
        CRectItem& bounds = *shape.m_pShapeBounds;
        bounds.m_XMax = std::max(bounds.m_XMax, (rectangle.x() + rectangle.width()) * Twips);
        bounds.m_YMax = std::max(bounds.m_YMax, (rectangle.y() + rectangle.height()) * Twips);
    }
    m_Shapes.push_back(&shape);
    return shape.m_ShapeID;
}

CFillStyleItem& FixtureMovie::FirstFill(uint16_t id) {
    for (CShapeTag* shape : m_Shapes)
        if (shape->m_ShapeID == id)
            return *static_cast<CFillStyleItem*>(shape->m_pShapeWithStyle->m_pFillStyles->GetAt(0));
    std::abort();
}

uint16_t FixtureMovie::AddLine(QPoint from, QPoint to, uint16_t widthTwips, const QColor& color) {
    auto& shape = static_cast<CShapeTag&>(AddTag(32));
    shape.m_ShapeID = m_NextId++;
    CShapeWithStyleItem& styled = *shape.m_pShapeWithStyle;
    styled.m_pLineStyles->Add(0);
    auto* line = static_cast<CLineStyleItem*>(styled.m_pLineStyles->GetAt(0));
    line->m_Width = widthTwips;
    SetColor(line->m_pColor, color);
    CStyleChangeRecordItem& start = Change(*styled.m_pShapeRecords, from.x() * Twips, from.y() * Twips);
    start.m_StateLineStyle = 1;
    start.m_LineStyle = 1;
    StraightTo(*styled.m_pShapeRecords, (to.x() - from.x()) * Twips, (to.y() - from.y()) * Twips);
    shape.m_pShapeBounds->m_XMax = std::max(from.x(), to.x()) * Twips + widthTwips;
    shape.m_pShapeBounds->m_YMax = std::max(from.y(), to.y()) * Twips + widthTwips;
    return shape.m_ShapeID;
}

uint16_t FixtureMovie::AddBitmap(int width, int height, const std::vector<QColor>& pixels) {
    auto& tag = static_cast<CBitsLossLessTag&>(AddTag(36));
    tag.m_CharacterID = m_NextId++;
    CBitsLossLessItem& bitmap = *tag.m_pBitsLossLess;
    bitmap.m_BitmapFormat = BitmapFormat::RGB32;
    bitmap.m_BitmapWidth = static_cast<uint16_t>(width);
    bitmap.m_BitmapHeight = static_cast<uint16_t>(height);
    CSWFStream block;
    for (const QColor& p : pixels)
        for (const int channel : {p.alpha(), p.red(), p.green(), p.blue()})
            block.WriteU8(static_cast<uint8_t>(channel));
    bitmap.m_pData->SetData(&block);
    return tag.m_CharacterID;
}

uint16_t FixtureMovie::AddMorph(const QRect& start, const QRect& end, const QColor& from, const QColor& to) {
    auto& morph = static_cast<CDefineMorphShapeTag&>(AddTag(46));
    morph.m_CharacterID = m_NextId++;
    morph.m_pMorphFillStyles->Add(0);
    auto* fill = static_cast<CMorphFillStyleItem*>(morph.m_pMorphFillStyles->GetAt(0));
    auto* color = static_cast<CMorphColorItem*>(fill->m_pFillStyleObject);
    SetColor(color->m_pStartColor, from);
    SetColor(color->m_pEndColor, to);
    for (const auto& [records, rectangle] :
         {std::pair(morph.m_pStartEdges, start), std::pair(morph.m_pEndEdges, end)}) {
        CStyleChangeRecordItem& change = Change(*records, rectangle.x() * Twips, rectangle.y() * Twips);
        if (records == morph.m_pStartEdges) {
            change.m_StateFillStyle1 = 1;
            change.m_FillStyle1 = 1;
        }
        StraightTo(*records, rectangle.width() * Twips, 0);
        StraightTo(*records, 0, rectangle.height() * Twips);
        StraightTo(*records, -rectangle.width() * Twips, 0);
        StraightTo(*records, 0, -rectangle.height() * Twips);
    }
    morph.m_pStartBounds->m_XMax = (start.x() + start.width()) * Twips;
    morph.m_pStartBounds->m_YMax = (start.y() + start.height()) * Twips;
    morph.m_pEndBounds->m_XMax = (end.x() + end.width()) * Twips;
    morph.m_pEndBounds->m_YMax = (end.y() + end.height()) * Twips;
    return morph.m_CharacterID;
}

uint16_t FixtureMovie::AddScreenVideo(int width, int height, const QColor& color) {
    auto& stream = static_cast<CDefineVideoStreamTag&>(AddTag(60));
    stream.m_CharacterID = m_NextId++;
    stream.m_NumFrames = 1;
    stream.m_Width = static_cast<uint16_t>(width);
    stream.m_Height = static_cast<uint16_t>(height);
    stream.m_CodecID = 3;
    // One block of 16 x 16 at most: its pixels as BGR, rows from the bottom.
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {static_cast<uint8_t>(color.blue()), static_cast<uint8_t>(color.green()),
                                     static_cast<uint8_t>(color.red())});
    uLongf packedSize = compressBound(static_cast<uLong>(pixels.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, pixels.data(), static_cast<uLong>(pixels.size()));
    packed.resize(packedSize);
    CSWFStream& data = *static_cast<CVideoFrameTag&>(AddTag(61)).m_pVideoData->GetData();
    const auto put16 = [&data](unsigned value) {  // big-endian, as the codec has it
        data.WriteU8(static_cast<uint8_t>(value >> 8));
        data.WriteU8(static_cast<uint8_t>(value));
    };
    // The block size in sixteens less one (0: 16) over 12 bits of picture size.
    put16(static_cast<unsigned>(width));
    put16(static_cast<unsigned>(height));
    put16(static_cast<unsigned>(packed.size()));
    for (const uint8_t byte : packed) data.WriteU8(byte);
    auto& frame = static_cast<CVideoFrameTag&>(*m_pTimeline->GetAt(m_pTimeline->GetSize() - 1));
    frame.m_StreamID = stream.m_CharacterID;
    frame.m_FrameNum = 0;
    return stream.m_CharacterID;
}

uint16_t FixtureMovie::AddButton(uint16_t up, uint16_t other) {
    auto& button = static_cast<CDefineButton2Tag&>(AddTag(34));
    button.m_CharacterID = m_NextId++;
    for (const auto& [id, isUp] : {std::pair(other, false), std::pair(up, true)}) {
        button.m_pCharacters->Add(0);
        auto* record = static_cast<CButtonRecord*>(button.m_pCharacters->GetAt(button.m_pCharacters->GetSize() - 1));
        record->m_CharacterID = id;
        record->m_PlaceDepth = isUp ? 1 : 2;
        record->m_ButtonStateUp = isUp;
        record->m_ButtonStateOver = record->m_ButtonStateDown = record->m_ButtonStateHitTest = !isUp;
    }
    return button.m_CharacterID;
}

CActionsItem& FixtureMovie::ReleaseActions(uint16_t button) {
    for (int i = 0; i < m_Movie.m_pTags->GetSize(); ++i) {
        auto* tag = m_Movie.m_pTags->GetAt(i);
        if (tag == nullptr || tag->GetClassID() != ClassId::CDefineButton2Tag) continue;
        auto& definition = static_cast<CDefineButton2Tag&>(*tag);
        if (definition.m_CharacterID != button) continue;
        definition.m_pActions->Add(0);
        auto& release =
            *static_cast<CButtonCondActionItem*>(definition.m_pActions->GetAt(definition.m_pActions->GetSize() - 1));
        release.m_CondOverDownToOverUp = true;
        return *release.m_pActions;
    }
    throw std::invalid_argument("no such button");
}

uint16_t FixtureMovie::AddSquareFont() {
    auto& font = static_cast<CDefineFontTag&>(AddTag(10));
    font.m_FontID = m_NextId++;
    auto* glyph = new CShapeItem(&font, font.m_Style);
    font.m_pGlyphShapeTable->Append(glyph);
    CStyleChangeRecordItem& start = Change(*glyph, 0, -1024);
    start.m_StateFillStyle1 = 1;
    start.m_FillStyle1 = 1;
    StraightTo(*glyph, 1024, 0);
    StraightTo(*glyph, 0, 1024);
    StraightTo(*glyph, -1024, 0);
    StraightTo(*glyph, 0, -1024);
    return font.m_FontID;
}

uint16_t FixtureMovie::AddSquareFont2(bool font3, char code, const std::string& name) {
    auto& font = static_cast<CDefineFont2Tag&>(AddTag(font3 ? 75 : 48));
    font.m_FontID = m_NextId++;
    const int em = font3 ? 20480 : 1024;
    auto* glyph = new CShapeItem(&font, font.m_Style);
    font.m_pGlyphShapeTable->Append(glyph);
    CStyleChangeRecordItem& start = Change(*glyph, 0, -em);
    start.m_StateFillStyle1 = 1;
    start.m_FillStyle1 = 1;
    StraightTo(*glyph, em, 0);
    StraightTo(*glyph, 0, em);
    StraightTo(*glyph, -em, 0);
    StraightTo(*glyph, 0, -em);
    CPascalStringItem fontName;
    fontName.SetText(name);
    font.SetFontName(&fontName);
    font.m_pCodeTable->GetData()->WriteU8(static_cast<uint8_t>(code));
    font.SetFontFlagsHasLayout(true);
    font.m_FontAscent = static_cast<int16_t>(em);
    font.m_pFontAdvancedTable->GetData()->WriteS16(static_cast<int16_t>(em));
    font.m_pFontBoundsTable->Add(0);
    return font.m_FontID;
}

CDefineEditTextTag& FixtureMovie::AddEditText(const QRect& bounds, uint16_t font, uint16_t height,
                                              const std::string& text) {
    auto& edit = static_cast<CDefineEditTextTag&>(AddTag(37));
    edit.m_CharacterID = m_NextId++;
    CRectItem area;
    area.m_XMin = bounds.x() * Twips;
    area.m_YMin = bounds.y() * Twips;
    area.m_XMax = (bounds.x() + bounds.width()) * Twips;
    area.m_YMax = (bounds.y() + bounds.height()) * Twips;
    edit.SetBounds(&area);
    edit.m_HasFont = true;
    edit.m_FontID = font;
    edit.m_FontHeight = height;
    edit.m_UseOutlines = true;
    C0TrmStringItem shown;
    shown.SetText(text);
    edit.SetInitialText(&shown);
    CColorItem black;
    SetColor(&black, Qt::black);
    edit.SetTextColor(&black);
    return edit;
}

uint16_t FixtureMovie::AddEdgeRuns(const std::vector<std::vector<QPoint>>& runs, const QColor& color, bool curved) {
    const uint16_t id = AddRectangles({});
    CShapeTag& shape = *m_Shapes.back();
    CShapeWithStyleItem& styled = *shape.m_pShapeWithStyle;
    styled.m_pFillStyles->Add(0);
    SetColor(static_cast<CColorItem*>(static_cast<CFillStyleItem*>(styled.m_pFillStyles->GetAt(0))->m_pFillStyleObject),
             color);
    for (const std::vector<QPoint>& run : runs) {
        CStyleChangeRecordItem& start = Change(*styled.m_pShapeRecords, run[0].x() * Twips, run[0].y() * Twips);
        start.m_StateFillStyle0 = 1;
        start.m_FillStyle0 = 1;
        const size_t step = curved ? 2 : 1;
        for (size_t i = step; i < run.size(); i += step) {
            const QPoint from = run[i - step], to = run[i];
            if (curved)
                CurveTo(*styled.m_pShapeRecords, run[i - 1] - from, to - run[i - 1]);
            else
                StraightTo(*styled.m_pShapeRecords, (to.x() - from.x()) * Twips, (to.y() - from.y()) * Twips);
            for (const QPoint& point : {run[i - step + 1], to}) {
                shape.m_pShapeBounds->m_XMax = std::max(shape.m_pShapeBounds->m_XMax, point.x() * Twips);
                shape.m_pShapeBounds->m_YMax = std::max(shape.m_pShapeBounds->m_YMax, point.y() * Twips);
            }
        }
    }
    return id;
}

uint16_t FixtureMovie::AddSplitSquare(const QRect& square, const QColor& left, const QColor& right) {
    const uint16_t id = AddRectangles({});
    CShapeTag& shape = *m_Shapes.back();
    CShapeWithStyleItem& styled = *shape.m_pShapeWithStyle;
    for (const QColor& color : {left, right}) {
        styled.m_pFillStyles->Add(0);
        auto* fill = static_cast<CFillStyleItem*>(styled.m_pFillStyles->GetAt(styled.m_pFillStyles->GetSize() - 1));
        SetColor(static_cast<CColorItem*>(fill->m_pFillStyleObject), color);
    }
    CShapeItem& records = *styled.m_pShapeRecords;
    const int x = square.x() * Twips, y = square.y() * Twips;
    const int half = square.width() * Twips / 2, height = square.height() * Twips;
    const auto fills = [](CStyleChangeRecordItem& change, uint32_t fill0, uint32_t fill1) {
        change.m_StateFillStyle0 = change.m_StateFillStyle1 = 1;
        change.m_FillStyle0 = fill0;
        change.m_FillStyle1 = fill1;
    };
    // The left half clockwise, its right side the shared edge going down.
    fills(Change(records, x, y), 0, 1);
    StraightTo(records, half, 0);
    fills(Change(records, x + half, y), 2, 1);
    StraightTo(records, 0, height);
    fills(Change(records, x + half, y + height), 0, 1);
    StraightTo(records, -half, 0);
    StraightTo(records, 0, -height);
    // The rest of the right half clockwise from the top of the shared edge.
    fills(Change(records, x + half, y), 0, 2);
    StraightTo(records, half, 0);
    StraightTo(records, 0, height);
    StraightTo(records, -half, 0);
    shape.m_pShapeBounds->m_XMax = x + 2 * half;
    shape.m_pShapeBounds->m_YMax = y + height;
    return id;
}

uint16_t FixtureMovie::AddText(uint16_t font, uint16_t height, const QColor& color, int x, int y, int count) {
    auto& text = static_cast<CTextTag&>(AddTag(11));
    text.m_CharacterID = m_NextId++;
    text.m_pTextBounds->m_XMax = x + height * count;
    text.m_pTextBounds->m_YMax = y;
    auto* style = new CTextRecordType1Item(&text, text.m_Style);
    style->m_StyleFlagsHasFont = true;
    style->m_FontID = font;
    style->m_TextHeight = height;
    style->SetStyleFlagHasColor(true);
    SetColor(style->m_pTextColor, color);
    style->m_StyleFlagsHasXOffset = style->m_StyleFlagsHasYOffset = true;
    style->m_XOffset = static_cast<int16_t>(x);
    style->m_YOffset = static_cast<int16_t>(y);
    text.m_pTextRecords->Append(style);
    auto* glyphs = new CTextRecordType0Item(&text, text.m_Style);
    for (int i = 0; i < count; ++i) {
        auto* entry = new CGlyphEntryItem(&text, text.m_Style);
        entry->m_GlyphAdvance = height;
        glyphs->Append(entry);
    }
    text.m_pTextRecords->Append(glyphs);
    return text.m_CharacterID;
}

uint16_t FixtureMovie::BeginSprite() {
    auto& sprite = static_cast<CDefineSpriteTag&>(AddTag(39));
    sprite.m_SpriteID = m_NextId++;
    m_pTimeline = sprite.m_pControlTags;
    return sprite.m_SpriteID;
}

void FixtureMovie::EndSprite() { m_pTimeline = m_Movie.m_pTags; }

CPlaceObject2Tag& FixtureMovie::Place(uint16_t depth, uint16_t id, QPoint at, uint16_t clipDepth) {
    auto& place = static_cast<CPlaceObject2Tag&>(AddTag(26));
    place.m_Depth = depth;
    place.m_PlaceFlagHasCharacter = true;
    place.m_CharacterID = id;
    place.SetHasMatrix(true);
    place.m_pMatrix->m_TranslateX = at.x() * Twips;
    place.m_pMatrix->m_TranslateY = at.y() * Twips;
    if (clipDepth > 0) {
        place.m_PlaceFlagHasClipDepth = true;
        place.m_ClipDepth = clipDepth;
    }
    return place;
}

CPlaceObject3Tag& FixtureMovie::PlaceBlended(uint16_t depth, uint16_t id, uint8_t blendMode) {
    auto& place = static_cast<CPlaceObject3Tag&>(AddTag(70));
    place.m_Depth = depth;
    place.m_PlaceFlagHasCharacter = true;
    place.m_CharacterID = id;
    place.m_PlaceFlagHasBlendMode = true;
    place.m_BlendMode = blendMode;
    return place;
}

void FixtureMovie::Remove(uint16_t depth) { static_cast<CReMoveObject2Tag&>(AddTag(28)).m_Depth = depth; }

void FixtureMovie::ShowFrame() { AddTag(1); }

void FixtureMovie::Stop() { FrameActions().Add(0x07); }

CActionsItem& FixtureMovie::FrameActions() { return *static_cast<CDoActionTag&>(AddTag(12)).m_pActions; }

void FixtureMovie::AddGetURL(CActionsItem& actions, const std::string& url, const std::string& target) {
    actions.Add(0x83);
    auto& request = static_cast<CGetURLAction&>(*actions.GetAt(actions.GetSize() - 1));
    request.m_pURL->SetText(url);
    request.m_pTarget->SetText(target);
}

std::vector<uint8_t> FixtureMovie::Bytes() {
    CSWFStream out;
    if (!m_Movie.WriteSWF(&out) || out.GetSize() == 0) return {};
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetSize());
}
