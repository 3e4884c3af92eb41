/*
 * Lays out the two kinds of movie text as coloured glyph paths in twips, and paints them. Static
 * text follows its records directly: style records set the font, height, colour and pen position,
 * and glyph records add outlines and advance the pen. Edit text first becomes a StyledText, either
 * plain or parsed from HTML. Each style then gets a TextFace, which draws either an embedded
 * font's outlines or a system font. BreakLines splits the text by advances, and lines are stacked
 * by ascent, descent and leading. Both kinds yield GlyphRuns grouped by consecutive colour, which
 * PaintGlyphRuns fills under the placement's transform and colour transform.
 */
#include "TextLayout.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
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

// Longer texts are cut: a damaged movie cannot make the layout endless.
constexpr size_t MaxShownCharacters = 1 << 16;

// Only DefineFont2 and DefineFont3 definitions are returned, and both are read through the
// DefineFont2 layout. Any other class gives null.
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
        // Wide code tables hold two bytes per glyph, low byte first; narrow ones hold one byte
        // each.
        const char32_t c = wide ? char32_t(bytes[2 * i] | bytes[2 * i + 1] << 8) : char32_t(bytes[i]);
        glyphs.emplace(c, static_cast<int>(i));
    }
    return glyphs;
}

// The advance of a glyph in em units, from the font's layout; 0 without one.
double AdvanceOf(const CDefineFont2Tag& font, int glyph) {
    if (font.m_pFontAdvancedTable == nullptr || glyph < 0) return 0;
    const CSWFStream* advances = font.m_pFontAdvancedTable->GetData();
    // The table holds one signed 16-bit little-endian advance per glyph. An index at or past its
    // count gives 0.
    if (advances == nullptr || static_cast<uint32_t>(glyph) >= font.m_pFontAdvancedTable->GetCount()) return 0;
    const uint8_t* p = advances->GetData() + 2 * glyph;
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

void AddGlyph(QPainterPath& run, const QPainterPath& glyph, double scale, double x, double y) {
    // Scales the glyph's em-square outline to the text height and moves its origin to (x, y) on
    // the baseline.
    run.addPath(QTransform(scale, 0, 0, scale, x, y).map(glyph));
}

// How a span of an edit text is drawn.
struct SpanStyle {
    std::string face;
    bool bold = false;
    bool italic = false;
    double height = 0;  // twips
    QColor color;
    int align = 0;  // left, right, centre, justified (drawn left)
    bool operator==(const SpanStyle&) const = default;
};

// An edit text's characters with the style of each; line ends as '\n'.
struct StyledText {
    std::vector<SpanStyle> styles;  // each distinct style once
    std::u32string chars;
    // styleOf[i] is the index into styles for chars[i]. Append and the trailing-newline trimming
    // in ParseHtml change both vectors together, so their sizes match.
    std::vector<int> styleOf;

    void Append(const QString& text, const SpanStyle& style) {
        // Styles are keyed by value, with the colour taken as its QRgb, so equal spans share one
        // index. For example, two separate runs of black 240-twip Arial both map to the same
        // index.
        const auto key =
            std::make_tuple(style.face, style.bold, style.italic, style.height, style.color.rgba(), style.align);
        const auto [known, added] = m_IndexOf.emplace(key, static_cast<int>(styles.size()));
        if (added) styles.push_back(style);
        for (const char32_t c : text.toStdU32String()) {
            if (chars.size() >= MaxShownCharacters) return;
            // A carriage return becomes '\n', so BreakLines treats both as line ends. Characters
            // past MaxShownCharacters are dropped, though the style is still registered.
            chars.push_back(c == U'\r' ? U'\n' : c);
            styleOf.push_back(known->second);
        }
    }

private:
    std::map<std::tuple<std::string, bool, bool, double, QRgb, int>, int> m_IndexOf;
};

// The text with its character references replaced, in one pass; an unknown
// or damaged reference stays as it is.
QString DecodeEntities(const QString& text) {
    static const std::pair<const char*, char16_t> named[] = {{"lt", u'<'},   {"gt", u'>'},    {"amp", u'&'},
                                                             {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u'\u00a0'}};
    QString out;
    out.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        // An '&' is tried as a reference only when a ';' follows it. Anything else is copied one
        // character at a time.
        const qsizetype end = text[at] == '&' ? text.indexOf(';', at) : -1;
        // References are short: a far semicolon ends something else.
        if (end < 0 || end - at > 10) {
            out += text[at++];
            continue;
        }
        const QString name = text.mid(at + 1, end - at - 1);
        bool known = false;
        if (name.startsWith('#')) {
            const bool hex = name.startsWith("#x") || name.startsWith("#X");
            // Numeric references take decimal digits, or hex digits after #x or #X. Zero and
            // values past the Unicode range fail. For example, &#65; and &#x41; both give 'A'.
            const uint code = name.mid(hex ? 2 : 1).toUInt(&known, hex ? 16 : 10);
            known = known && code > 0 && code < 0x110000;
            if (known) {
                const char32_t c = code;
                out += QString::fromUcs4(&c, 1);
            }
        } else {
            // Named references are compared case-sensitively, so &LT; stays as text.
            for (const auto& [entity, c] : named)
                if (name == QLatin1String(entity)) {
                    out += QChar(c);
                    known = true;
                }
        }
        if (!known) {
            // On failure only the '&' is copied. The scan resumes just after it, so the rest of
            // the would-be reference passes through as plain text.
            out += text[at++];
            continue;
        }
        at = end + 1;
    }
    return out;
}

// The spans of an HTML text: paragraphs, breaks, fonts (face, size, colour),
// bold and italic; other tags are kept out of the text.
void ParseHtml(const QString& html, SpanStyle base, StyledText& out) {
    // Attribute values may be double-quoted, single-quoted or bare. Only one of groups 2 to 4
    // matches, so joining all three gives the value.
    static const QRegularExpression attribute(R"re((\w+)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re");
    static const QRegularExpression nameEnd("[\\s/]");
    // Each opening tag pushes a copy of the current style with its changes, and each closing tag
    // pops one whatever its name, but never the base. The top of the stack styles the text being
    // read.
    std::vector<SpanStyle> stack{std::move(base)};
    qsizetype at = 0;
    while (at < html.size() && out.chars.size() < MaxShownCharacters) {
        const qsizetype open = html.indexOf('<', at);
        const qsizetype textEnd = open < 0 ? html.size() : open;
        if (textEnd > at) out.Append(DecodeEntities(html.mid(at, textEnd - at)), stack.back());
        if (open < 0) break;
        const qsizetype close = html.indexOf('>', open);
        // A '<' with no closing '>' ends parsing, and the rest of the text is dropped.
        if (close < 0) break;
        const QString tag = html.mid(open + 1, close - open - 1).trimmed();
        at = close + 1;
        const bool closing = tag.startsWith('/');
        const QString name = tag.mid(closing ? 1 : 0).section(nameEnd, 0, 0).toLower();
        if (name == "br") {
            out.Append("\n", stack.back());
            continue;
        }
        if (closing) {
            // Closing p and li tags end their line before their style is popped.
            if (name == "p" || name == "li") out.Append("\n", stack.back());
            if (stack.size() > 1) stack.pop_back();
            continue;
        }
        // Self-closing tags other than br push nothing, so no closing tag is expected for them.
        if (tag.endsWith('/')) continue;
        SpanStyle style = stack.back();
        for (auto it = attribute.globalMatch(tag); it.hasNext();) {
            const auto match = it.next();
            const QString key = match.captured(1).toLower();
            const QString value = match.captured(2) + match.captured(3) + match.captured(4);
            if (name == "p" && key == "align") {
                const QString align = value.toLower();
                style.align = align == "right" ? 1 : align == "center" ? 2 : align == "justify" ? 3 : 0;
            } else if (name == "font" && key == "face") {
                style.face = value.toStdString();
            } else if (name == "font" && key == "size") {
                bool ok = false;
                const double size = value.toDouble(&ok);
                // Sizes are read as points and stored as twips, so size 12 gives a height of 240.
                // Sizes outside the range 0 to 3000 leave the height as it was.
                if (ok && size > 0 && size < 3000) style.height = size * 20;
            } else if (name == "font" && key == "color") {
                const QColor color(value);
                if (color.isValid()) style.color = color;
            }
        }
        if (name == "b") style.bold = true;
        if (name == "i") style.italic = true;
        stack.push_back(std::move(style));
    }
    // Trailing line ends, such as the one a final </p> adds, are removed so they do not make empty
    // lines at the bottom.
    while (!out.chars.empty() && out.chars.back() == U'\n') {
        out.chars.pop_back();
        out.styleOf.pop_back();
    }
}

// A system font family for a movie's font name: the name itself when the
// system has it, else a serif or monospaced family for Flash's generic
// names, else a sans-serif one.
QString SystemFamily(const std::string& name) {
    const QString family = QString::fromStdString(name);
    // Names starting with '_' are never looked up as real families; they only select the generic
    // fallbacks below.
    if (!family.isEmpty() && !family.startsWith('_') && QFontDatabase::hasFamily(family)) return family;
    if (family == "_serif") return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    if (family == "_typewriter") return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    for (const char* sans : {"Noto Sans", "Arial", "Liberation Sans", "DejaVu Sans"})
        if (QFontDatabase::hasFamily(sans)) return sans;
    // With none of those families installed, the name is passed on unchanged for Qt's own font
    // matching to resolve.
    return family;
}

// What draws the glyphs of one style: an embedded font's outlines, or a
// system font's.
class TextFace {
public:
    TextFace(const SpanStyle& style, uint16_t fontId, CharacterLibrary& library) : m_Library(library) {
        if (const CDefineFont2Tag* font = Font2Of(library, fontId)) {
            m_FontId = fontId;
            m_pFont = font;
            // m_Scale turns em units into twips. For example, a 240-twip height in a DefineFont3
            // font gives 240/20480 twips per unit.
            m_Scale = style.height / EmSizeOf(font->GetClassID());
            m_Glyphs = GlyphsOfCodes(*font);
            // Without a layout table, ascent and descent are taken as 80% and 20% of the height.
            m_Ascent = font->m_FontFlagsHasLayout ? font->m_FontAscent * m_Scale : 0.8 * style.height;
            m_Descent = font->m_FontFlagsHasLayout ? font->m_FontDescent * m_Scale : 0.2 * style.height;
            return;
        }
        m_System.setFamily(SystemFamily(style.face));
        m_System.setBold(style.bold);
        m_System.setItalic(style.italic);
        // The pixel size is set to the height in twips, because layout works in twips; it is at
        // least 1.
        m_System.setPixelSize(std::max(1, static_cast<int>(style.height)));
        m_Metrics.emplace(m_System);
        m_Ascent = m_Metrics->ascent();
        m_Descent = m_Metrics->descent();
    }

    double Ascent() const { return m_Ascent; }
    double Descent() const { return m_Descent; }

    // In whole twips, cut towards zero, as players lay glyphs out.
    double Advance(char32_t c) const {
        if (m_Metrics) return std::trunc(m_Metrics->horizontalAdvance(QString::fromUcs4(&c, 1)));
        return std::trunc(AdvanceOf(*m_pFont, GlyphOf(c)) * m_Scale);
    }

    void Add(QPainterPath& run, char32_t c, double x, double baseline) const {
        if (m_Metrics) {
            run.addText(QPointF(x, baseline), m_System, QString::fromUcs4(&c, 1));
            return;
        }
        const int glyph = GlyphOf(c);
        // A character with no code in the font, or whose outline the library lacks, draws nothing.
        // With an embedded font, a character that has no code also advances by 0.
        if (glyph < 0) return;
        if (const QPainterPath* outline = m_Library.Glyph(m_FontId, static_cast<uint32_t>(glyph)))
            AddGlyph(run, *outline, m_Scale, x, baseline);
    }

private:
    int GlyphOf(char32_t c) const {
        auto found = m_Glyphs.find(c);
        return found != m_Glyphs.end() ? found->second : -1;
    }

    CharacterLibrary& m_Library;
    uint16_t m_FontId = 0;
    const CDefineFont2Tag* m_pFont = nullptr;
    double m_Scale = 0;
    std::unordered_map<char32_t, int> m_Glyphs;
    QFont m_System;
    std::optional<QFontMetricsF> m_Metrics;
    double m_Ascent = 0;
    double m_Descent = 0;
};

// The embedded font a style draws with: the one of its face, weight and
// slant when the movie has it, else the text's own font.
uint16_t EmbeddedFontOf(const SpanStyle& style, const CDefineEditTextTag& text, CharacterLibrary& library) {
    // Plain text always uses the tag's own font. HTML text first looks up the movie font matching
    // the face, bold and italic, and a result of 0 means a system font draws it.
    if (!text.m_HTML) return text.m_FontID;
    if (const uint16_t named = library.FontNamed(style.face, style.bold, style.italic)) return named;
    return text.m_HasFont ? text.m_FontID : 0;
}

// One line of laid-out characters: [begin, end) of the text.
struct TextLine {
    size_t begin = 0;
    size_t end = 0;
};

// Splits at line ends and, where word wrap is on, at the last space before
// a word passes `width` (a word longer than the line is cut).
std::vector<TextLine> BreakLines(const StyledText& text, const std::vector<double>& advances, bool wrap, double width) {
    std::vector<TextLine> lines;
    TextLine line;
    double used = 0;
    for (size_t i = 0; i < text.chars.size(); ++i) {
        const char32_t c = text.chars[i];
        if (c == U'\n') {
            line.end = i;
            lines.push_back(line);
            line = {i + 1, i + 1};
            used = 0;
            continue;
        }
        // Wrapping happens only when this character would overflow, is not the line's first, and
        // is not a space, so spaces may hang past the edge.
        if (wrap && used + advances[i] > width && i > line.begin && c != U' ') {
            size_t space = i;
            while (space > line.begin && text.chars[space - 1] != U' ') --space;
            // The break goes after the last space in the line, or at i when the line has none. For
            // example, with "ab cd" at 30 twips each and a width of 100, 'c' overflows at 120. The
            // line becomes "ab " and the next line starts at 'c'.
            const size_t next = space > line.begin ? space : i;
            line.end = next;
            lines.push_back(line);
            line = {next, next};
            used = 0;
            // The characters between the break and i already belong to the new line, so their
            // advances are counted again.
            for (size_t k = next; k < i; ++k) used += advances[k];
        }
        used += advances[i];
    }
    // The last line is always pushed, so a text ending in a line end gets a final empty line.
    line.end = text.chars.size();
    lines.push_back(line);
    return lines;
}

StyledText StyledTextOf(const CDefineEditTextTag& text, CharacterLibrary& library) {
    SpanStyle base;
    base.height = text.m_FontHeight;
    // The base style takes the tag's font height, its colour (black when none is given) and its
    // alignment (left without a layout).
    base.color = text.m_pTextColor != nullptr ? ToColor(text.m_pTextColor) : QColor(0, 0, 0);
    base.align = text.m_HasLayout ? text.m_Align : 0;
    if (const CDefineFont2Tag* font = text.m_HasFont ? Font2Of(library, text.m_FontID) : nullptr) {
        // An HTML text is bold or italic only where its markup says so.
        base.face = FontNameOf(*font);
        base.bold = !text.m_HTML && font->m_FontFlagsBold;
        base.italic = !text.m_HTML && font->m_FontFlagsItalic;
    }
    StyledText styled;
    const QString initial =
        QString::fromStdString(text.m_pInitialText != nullptr ? text.m_pInitialText->GetText() : std::string());
    // Plain text is a single span in the base style, while HTML starts from the base and lets the
    // markup change it.
    if (text.m_HTML)
        ParseHtml(initial, base, styled);
    else
        styled.Append(initial, base);
    return styled;
}

}  // namespace

std::string FontNameOf(const CDefineFont2Tag& font) {
    std::string name = font.m_pFontName != nullptr ? font.m_pFontName->GetText() : std::string();
    // Everything from the first zero byte on is removed, so a name stored with a terminating zero
    // compares equal to the plain name.
    name.erase(std::find(name.begin(), name.end(), '\0'), name.end());
    return name;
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
        // A new run starts only when the colour changes, so consecutive records of one colour
        // share a path.
        if (runs.empty() || runs.back().color != color) runs.push_back({QPainterPath(), color});
        // Winding fill keeps overlapping glyph outlines filled instead of cutting holes where they
        // cross.
        runs.back().glyphs.setFillRule(Qt::WindingFill);
        // The scale is recomputed for each glyph record, because a style record between them may
        // have changed the font or height.
        const double scale = height / EmSizeOf(library.ClassOf(font));
        for (int g = 0; g < glyphs->GetSize(); ++g) {
            const CGlyphEntryItem* entry = glyphs->GetEntry(g);
            if (entry == nullptr) continue;
            if (const QPainterPath* glyph = library.Glyph(font, entry->m_GlyphIndex))
                AddGlyph(runs.back().glyphs, *glyph, scale, x, y);
            // The pen moves by each entry's stored advance, in twips. x carries across records
            // until a style record sets an offset.
            x += entry->m_GlyphAdvance;
        }
    }
    // Glyphs are placed in the text's own space and mapped by the text matrix once, at the end.
    const QTransform matrix = ToTransform(text.m_pTextMatrix);
    for (GlyphRun& run : runs) run.glyphs = matrix.map(run.glyphs);
    return runs;
}

std::vector<GlyphRun> LayOutEditText(const CDefineEditTextTag& text, CharacterLibrary& library) {
    if (text.m_pBounds == nullptr) return {};
    const StyledText styled = StyledTextOf(text, library);
    if (styled.chars.empty()) return {};
    // One face per font and size: styles that differ in colour or alignment
    // share it, and so do HTML faces the movie has no font of.
    std::vector<TextFace> faces;
    std::vector<size_t> faceOf;
    std::map<std::tuple<uint16_t, std::string, bool, bool, double>, size_t> known;
    std::map<std::tuple<std::string, bool, bool>, uint16_t> fontOfFace;
    for (const SpanStyle& style : styled.styles) {
        uint16_t font = 0;
        // With UseOutlines off, every style uses a system font. Otherwise the embedded font for
        // each face, bold and italic combination is looked up once and reused.
        if (text.m_UseOutlines) {
            const auto [named, added] = fontOfFace.emplace(std::make_tuple(style.face, style.bold, style.italic), 0);
            if (added) named->second = EmbeddedFontOf(style, text, library);
            font = named->second;
        }
        // System fonts need the application's font database.
        if (font == 0 && qGuiApp == nullptr) return {};
        // Embedded faces are keyed only by font and height, so colour, alignment and face name do
        // not split them. System faces also keep face, bold and italic in the key.
        const auto key = font != 0 ? std::make_tuple(font, std::string(), false, false, style.height)
                                   : std::make_tuple(font, style.face, style.bold, style.italic, style.height);
        const auto [found, added] = known.emplace(key, faces.size());
        if (added) faces.emplace_back(style, font, library);
        faceOf.push_back(found->second);
    }
    const auto faceAt = [&](size_t i) -> const TextFace& {
        return faces[faceOf[static_cast<size_t>(styled.styleOf[i])]];
    };
    std::vector<double> advances(styled.chars.size());
    // Advances are computed once and shared by line breaking and by placement.
    for (size_t i = 0; i < styled.chars.size(); ++i) advances[i] = faceAt(i).Advance(styled.chars[i]);

    const CRectItem& bounds = *text.m_pBounds;
    // For example, bounds from 0 to 2000 twips with no margins give a left edge of 40 and a width
    // of 1920.
    const double left = bounds.m_XMin + Gutter + text.GetLeftMargin();
    const double width = (static_cast<double>(bounds.m_XMax) - bounds.m_XMin) - 2 * Gutter - text.GetLeftMargin() -
                         text.GetRightMargin();
    std::vector<GlyphRun> runs;
    double baseline = bounds.m_YMin + Gutter, previousDescent = 0;
    bool first = true;
    for (const TextLine& line : BreakLines(styled, advances, text.m_WordWrap, width)) {
        // A line is as tall as its tallest font; an empty one takes the
        // font of the line end that makes it.
        const size_t metricsEnd = std::max(line.end, std::min(line.begin + 1, styled.chars.size()));
        double ascent = 0, descent = 0, lineWidth = 0;
        for (size_t i = line.begin; i < metricsEnd; ++i) {
            const TextFace& face = faceAt(i);
            ascent = std::max(ascent, face.Ascent());
            descent = std::max(descent, face.Descent());
        }
        for (size_t i = line.begin; i < line.end; ++i) lineWidth += advances[i];
        // The first baseline sits one ascent below the top gutter. Each later baseline adds the
        // previous line's descent, the leading and its own ascent.
        baseline += (first ? 0 : previousDescent + text.GetLeading()) + ascent;
        first = false;
        previousDescent = descent;
        // Empty lines still take up height but add no glyphs.
        if (line.begin >= line.end) continue;
        const int align = styled.styles[static_cast<size_t>(styled.styleOf[line.begin])].align;
        const double room = std::max(0.0, width - lineWidth);
        // The first character's style sets the line's alignment. Right alignment puts all spare
        // room on the left, and centring puts half of it there. A line wider than the box has no
        // spare room and starts at left.
        double x = left + (align == 1 ? room : align == 2 ? room / 2 : 0);
        for (size_t i = line.begin; i < line.end; ++i) {
            const SpanStyle& style = styled.styles[static_cast<size_t>(styled.styleOf[i])];
            if (runs.empty() || runs.back().color != style.color) {
                runs.push_back({QPainterPath(), style.color});
                runs.back().glyphs.setFillRule(Qt::WindingFill);
            }
            faceAt(i).Add(runs.back().glyphs, styled.chars[i], x, baseline);
            x += advances[i];
        }
    }
    return runs;
}

void PaintGlyphRuns(QPainter& painter, const std::vector<GlyphRun>& runs, const QTransform& transform,
                    const ColorTransform& color) {
    // The painter's transform is replaced rather than combined, so callers pass the full
    // twips-to-device transform.
    painter.setTransform(transform);
    painter.setPen(Qt::NoPen);
    for (const GlyphRun& run : runs) {
        // Each run is filled with its colour after the colour transform; no outline is stroked.
        painter.setBrush(color.Apply(run.color));
        painter.drawPath(run.glyphs);
    }
}

void PaintEditText(QPainter& painter, const CDefineEditTextTag& text, CharacterLibrary& library,
                   const QTransform& transform, const ColorTransform& color) {
    if (text.m_pBounds == nullptr) return;
    const CRectItem& bounds = *text.m_pBounds;
    const QRectF box(QPointF(bounds.m_XMin, bounds.m_YMin), QPointF(bounds.m_XMax, bounds.m_YMax));
    painter.save();
    if (text.m_Border && box.isValid()) {
        // A white background inside a black one-pixel line, on whole pixels
        // when the text is not turned.
        const QColor background = color.Apply(QColor(255, 255, 255)), line = color.Apply(QColor(0, 0, 0));
        // A turned box cannot be kept on whole pixels, so it is drawn in twips with a cosmetic
        // zero-width pen.
        if (transform.isRotating()) {
            painter.setTransform(transform);
            painter.setBrush(background);
            painter.setPen(QPen(line, 0));
            painter.drawRect(box);
        } else {
            painter.resetTransform();
            const QRect device = transform.mapRect(box).toRect();
            // The rectangle is widened by one pixel so its right and bottom edges cover the last
            // device pixel. The four one-pixel lines are then laid on its edges.
            const QRect inside(device.topLeft(), device.bottomRight() + QPoint(1, 1));
            painter.fillRect(inside, background);
            painter.fillRect(QRect(inside.left(), inside.top(), inside.width(), 1), line);
            painter.fillRect(QRect(inside.left(), inside.bottom(), inside.width(), 1), line);
            painter.fillRect(QRect(inside.left(), inside.top(), 1, inside.height()), line);
            painter.fillRect(QRect(inside.right(), inside.top(), 1, inside.height()), line);
        }
    }
    painter.setTransform(transform);
    // Text is clipped to its bounds within any clip already set. save and restore undo both the
    // clip and the transform for the caller.
    painter.setClipRect(box, Qt::IntersectClip);
    // The runs are fetched from the library by character id rather than laid out here; this
    // function only paints them.
    PaintGlyphRuns(painter, library.TextRuns(text.m_CharacterID), transform, color);
    painter.restore();
}
