#include "TextLayout.h"

#include <QFont>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <unordered_map>

#include "CharacterLibrary.h"
#include "ColorTransform.h"
#include "EditTextTag.h"
#include "FontTables.h"
#include "FontTags.h"
#include "RectItem.h"
#include "SWFStream.h"
#include "StringItems.h"
#include "SwfGeometry.h"
#include "TextTags.h"

namespace {

// Glyph outlines are drawn in an em square of 1024 units, 20480 in DefineFont3.
double EmSizeOf(int fontClass) { return fontClass == ClassId::CDefineFont3Tag ? 20480.0 : 1024.0; }

// Flash keeps two pixels between an edit text's bounds and its text.
constexpr double Gutter = 40.0;

const CDefineFont2Tag* Font2Of(CharacterLibrary& library, uint16_t id) {
    const int classId = library.ClassOf(id);
    if (classId != ClassId::CDefineFont2Tag && classId != ClassId::CDefineFont3Tag) return nullptr;
    return static_cast<const CDefineFont2Tag*>(library.Definition(id));
}

// The glyph index of each character code in a font's code table (the first
// glyph of a code given twice).
std::unordered_map<char32_t, int> GlyphsOfCodes(const CDefineFont2Tag& font) {
    std::unordered_map<char32_t, int> glyphs;
    const CSWFStream* codes = font.m_pCodeTable != nullptr ? font.m_pCodeTable->GetData() : nullptr;
    if (codes == nullptr || codes->GetSize() == 0) return glyphs;
    const bool wide = font.m_pCodeTable->m_FontFlagsWideCodes;
    const uint32_t count = font.m_pCodeTable->GetCount();
    const uint8_t* bytes = codes->GetData();
    for (uint32_t i = 0; i < count; ++i) {
        const char32_t c = wide ? char32_t(bytes[2 * i] | bytes[2 * i + 1] << 8) : char32_t(bytes[i]);
        glyphs.emplace(c, static_cast<int>(i));
    }
    return glyphs;
}

// The advance of a glyph in em units, from the font's layout; 0 without one.
double AdvanceOf(const CDefineFont2Tag& font, int glyph) {
    if (font.m_pFontAdvancedTable == nullptr || glyph < 0) return 0;
    const CSWFStream* advances = font.m_pFontAdvancedTable->GetData();
    if (advances == nullptr || static_cast<uint32_t>(glyph) >= font.m_pFontAdvancedTable->GetCount()) return 0;
    const uint8_t* p = advances->GetData() + 2 * glyph;
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

void AddGlyph(QPainterPath& run, const QPainterPath& glyph, double scale, double x, double y) {
    run.addPath(QTransform(scale, 0, 0, scale, x, y).map(glyph));
}

std::u32string Utf32(const std::string& text) { return QString::fromStdString(text).toStdU32String(); }

// The lines of an edit text: split at line ends, and where word wrap is on,
// at the last space before a word passes `width`.
std::vector<std::u32string> BreakLines(const std::u32string& text, bool wrap, double width,
                                       const std::function<double(char32_t)>& advance) {
    std::vector<std::u32string> lines(1);
    double used = 0;
    for (const char32_t c : text) {
        if (c == U'\r' || c == U'\n') {
            lines.emplace_back();
            used = 0;
            continue;
        }
        const double a = advance(c);
        std::u32string& line = lines.back();
        if (wrap && used + a > width && !line.empty()) {
            const size_t space = line.find_last_of(U' ');
            std::u32string rest = space != std::u32string::npos ? line.substr(space + 1) : std::u32string();
            if (space != std::u32string::npos) line.erase(space);
            lines.push_back(std::move(rest));
            used = 0;
            for (const char32_t r : lines.back()) used += advance(r);
        }
        lines.back().push_back(c);
        used += a;
    }
    return lines;
}

double LineStart(const CDefineEditTextTag& text, double left, double width, double lineWidth) {
    const double room = std::max(0.0, width - lineWidth);
    if (text.m_Align == 1) return left + room;
    if (text.m_Align == 2) return left + room / 2;
    return left;
}

}  // namespace

std::string ShownText(const CDefineEditTextTag& text) {
    std::string shown = text.m_pInitialText != nullptr ? text.m_pInitialText->GetText() : std::string();
    if (!text.m_HTML) return shown;
    QString html = QString::fromStdString(shown);
    html.replace(QRegularExpression("<br\\s*/?>|</p>|</li>", QRegularExpression::CaseInsensitiveOption), "\n");
    html.remove(QRegularExpression("<[^>]*>"));
    html.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
    html.replace("&nbsp;", " ").replace("&amp;", "&");
    while (html.endsWith('\n')) html.chop(1);
    return html.toStdString();
}

std::vector<GlyphRun> LayOutStaticText(const CTextTag& text, CharacterLibrary& library) {
    std::vector<GlyphRun> runs;
    if (text.m_pTextRecords == nullptr) return runs;
    uint16_t font = 0;
    double height = 0, x = 0, y = 0;
    QColor color(0, 0, 0);
    for (int i = 0; i < text.m_pTextRecords->GetSize(); ++i) {
        const CSWFItem* record = text.m_pTextRecords->GetAt(i);
        if (record == nullptr) continue;
        if (record->GetClassID() == ClassId::CTextRecordType1Item) {
            const auto* style = static_cast<const CTextRecordType1Item*>(record);
            if (style->m_StyleFlagsHasFont) {
                font = style->m_FontID;
                height = style->m_TextHeight;
            }
            if (style->m_pTextColor != nullptr) color = ToColor(style->m_pTextColor);
            if (style->m_StyleFlagsHasXOffset) x = style->m_XOffset;
            if (style->m_StyleFlagsHasYOffset) y = style->m_YOffset;
            continue;
        }
        if (record->GetClassID() != ClassId::CTextRecordType0Item) continue;
        const auto* glyphs = static_cast<const CTextRecordType0Item*>(record);
        if (runs.empty() || runs.back().color != color) runs.push_back({QPainterPath(), color});
        runs.back().glyphs.setFillRule(Qt::WindingFill);
        const double scale = height / EmSizeOf(library.ClassOf(font));
        for (int g = 0; g < glyphs->GetSize(); ++g) {
            const CGlyphEntryItem* entry = glyphs->GetEntry(g);
            if (entry == nullptr) continue;
            if (const QPainterPath* glyph = library.Glyph(font, entry->m_GlyphIndex))
                AddGlyph(runs.back().glyphs, *glyph, scale, x, y);
            x += entry->m_GlyphAdvance;
        }
    }
    const QTransform matrix = ToTransform(text.m_pTextMatrix);
    for (GlyphRun& run : runs) run.glyphs = matrix.map(run.glyphs);
    return runs;
}

std::vector<GlyphRun> LayOutEditText(const CDefineEditTextTag& text, CharacterLibrary& library) {
    const CDefineFont2Tag* font = text.m_HasFont ? Font2Of(library, text.m_FontID) : nullptr;
    if (!text.m_UseOutlines || font == nullptr || text.m_pBounds == nullptr) return {};
    const double height = text.m_FontHeight, scale = height / EmSizeOf(font->GetClassID());
    const std::unordered_map<char32_t, int> glyphs = GlyphsOfCodes(*font);
    const auto glyphOf = [&glyphs](char32_t c) {
        auto found = glyphs.find(c);
        return found != glyphs.end() ? found->second : -1;
    };
    const auto advance = [&](char32_t c) { return AdvanceOf(*font, glyphOf(c)) * scale; };
    const CRectItem& bounds = *text.m_pBounds;
    const double left = bounds.m_XMin + Gutter + text.GetLeftMargin();
    const double width = (static_cast<double>(bounds.m_XMax) - bounds.m_XMin) - 2 * Gutter - text.GetLeftMargin() -
                         text.GetRightMargin();
    const double ascent = font->m_FontFlagsHasLayout ? font->m_FontAscent * scale : 0.8 * height;
    const double descent = font->m_FontFlagsHasLayout ? font->m_FontDescent * scale : 0.2 * height;
    const double lineHeight = ascent + descent + text.GetLeading();
    GlyphRun run{QPainterPath(), text.m_pTextColor != nullptr ? ToColor(text.m_pTextColor) : QColor(0, 0, 0)};
    run.glyphs.setFillRule(Qt::WindingFill);
    double baseline = bounds.m_YMin + Gutter + ascent;
    const std::u32string shown = Utf32(ShownText(text));
    for (const std::u32string& line : BreakLines(shown, text.m_WordWrap && text.m_Multiline, width, advance)) {
        double lineWidth = 0;
        for (const char32_t c : line) lineWidth += advance(c);
        double x = LineStart(text, left, width, lineWidth);
        for (const char32_t c : line) {
            const int glyph = glyphOf(c);
            if (glyph >= 0)
                if (const QPainterPath* outline = library.Glyph(text.m_FontID, static_cast<uint32_t>(glyph)))
                    AddGlyph(run.glyphs, *outline, scale, x, baseline);
            x += advance(c);
        }
        baseline += lineHeight;
    }
    return {run};
}

void PaintSystemText(QPainter& painter, const CDefineEditTextTag& text, CharacterLibrary& library,
                     const QTransform& transform, const ColorTransform& color) {
    if (text.m_pBounds == nullptr || text.m_FontHeight == 0) return;
    const std::string shown = ShownText(text);
    if (shown.empty()) return;
    QFont font;
    if (const CDefineFont2Tag* font2 = text.m_HasFont ? Font2Of(library, text.m_FontID) : nullptr) {
        if (font2->m_pFontName != nullptr) font.setFamily(QString::fromStdString(font2->m_pFontName->GetText()));
        font.setBold(font2->m_FontFlagsBold);
        font.setItalic(font2->m_FontFlagsItalic);
    } else {
        font.setFamily("Times New Roman");
    }
    font.setPixelSize(std::max(1, static_cast<int>(text.m_FontHeight)));
    const CRectItem& bounds = *text.m_pBounds;
    const QRectF area(bounds.m_XMin + Gutter + text.GetLeftMargin(), bounds.m_YMin + Gutter,
                      (static_cast<double>(bounds.m_XMax) - bounds.m_XMin) - 2 * Gutter - text.GetLeftMargin() -
                          text.GetRightMargin(),
                      (static_cast<double>(bounds.m_YMax) - bounds.m_YMin) - 2 * Gutter);
    int flags = Qt::AlignTop;
    flags |= text.m_Align == 1 ? Qt::AlignRight : text.m_Align == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (text.m_WordWrap && text.m_Multiline) flags |= Qt::TextWordWrap;
    painter.save();
    painter.setTransform(transform);
    painter.setFont(font);
    painter.setPen(color.Apply(text.m_pTextColor != nullptr ? ToColor(text.m_pTextColor) : QColor(0, 0, 0)));
    // Movies end lines with carriage returns, which Qt's layout does not break at.
    painter.drawText(area, flags, QString::fromStdString(shown).replace('\r', '\n'));
    painter.restore();
}
