/*
 * Chooses one scale factor per font, scales the font's glyph outlines and layout values by it, and
 * divides the heights of the texts that use the font so they keep their size. OptimizeFonts makes
 * two passes. The first pass goes over the dictionary's fonts: it resets each font's m_Factor,
 * skips the fonts MayScale rejects, caps the factor at 1, and fits it to the bounds FontBounds
 * derives. It then stores the factor ScaleFont actually took. The second pass goes over the
 * dictionary ids typed as fonts and reads m_Factor to compensate each referring text through the
 * link table. Compensation therefore runs only after every font's factor is final.
 */
#include "FontPrecision.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "AssetTags.h"
#include "ControlTags.h"
#include "Document.h"
#include "EditTextTag.h"
#include "FontTables.h"
#include "FontTags.h"
#include "SWFStream.h"
#include "Scaling.h"
#include "ShapeItem.h"
#include "StyleScaling.h"
#include "TextTags.h"

namespace {

// The text height of a font's glyph outlines when the heuristic has no
// text to measure.
constexpr double DefaultTextHeight = 700.0;

// The three font classes share the CDefineFontTag base, so one cast serves them all; any other
// class, or null, gives null.
CDefineFontTag* AsFontTag(CSWFObject* object) {
    if (object == nullptr) return nullptr;
    switch (object->GetClassID()) {
        case ClassId::CDefineFontTag:
        case ClassId::CDefineFont2Tag:
        case ClassId::CDefineFont3Tag: return static_cast<CDefineFontTag*>(object);
        default: return nullptr;
    }
}

// A plain DefineFont has no layout block. DefineFont2 and DefineFont3 give their layout only when
// the layout flag is set. The font must not be null.
CDefineFont2Tag* WithLayout(CDefineFontTag* font) {
    if (font->GetClassID() == ClassId::CDefineFontTag) return nullptr;
    auto* font2 = static_cast<CDefineFont2Tag*>(font);
    return font2->m_FontFlagsHasLayout ? font2 : nullptr;
}

// A text record that sets a font, or null.
CTextRecordType1Item* AsStyleRecord(CSWFObject* referrer) {
    // Only a type-1 record with the font flag carries a text height that belongs to this font.
    if (referrer == nullptr || referrer->GetClassID() != ClassId::CTextRecordType1Item) return nullptr;
    auto* style = static_cast<CTextRecordType1Item*>(referrer);
    return style->m_StyleFlagsHasFont ? style : nullptr;
}

// Only an edit text that sets a font carries a font height.
CDefineEditTextTag* AsEditText(CSWFObject* referrer) {
    if (referrer == nullptr || referrer->GetClassID() != ClassId::CDefineEditTextTag) return nullptr;
    auto* edit = static_cast<CDefineEditTextTag*>(referrer);
    return edit->m_HasFont ? edit : nullptr;
}

// An edit text whose height follows the font's glyphs.
bool DrawsWithGlyphs(const CDefineEditTextTag& edit) { return edit.m_UseOutlines && !edit.m_HTML; }

// The heights of the texts that are compensated for the font.
std::vector<uint16_t> CompensatedHeights(const CSWFTable& table, uint16_t id) {
    // Uses the same filters as CompensateTexts, so the bounds cover exactly the heights that will
    // be divided. Edit texts that do not draw with glyphs are left out of both.
    std::vector<uint16_t> heights;
    const uint32_t count = table.GetLinksCount(id);
    for (uint32_t i = 0; i < count; ++i) {
        CSWFObject* referrer = table.GetLink(id, static_cast<int>(i));
        if (const CTextRecordType1Item* style = AsStyleRecord(referrer)) heights.push_back(style->m_TextHeight);
        if (const CDefineEditTextTag* edit = AsEditText(referrer); edit != nullptr && DrawsWithGlyphs(*edit))
            heights.push_back(edit->m_FontHeight);
    }
    return heights;
}

// The quotient from RoundScaled is clamped to 0..65535. With height 240 and f 0.5 the result is
// 480. FontBounds keeps f high enough that the clamp does not bite: a height of 1000 pushes f's
// lower bound to about 1000/65535.
uint16_t DivideHeight(uint16_t height, double f) {
    return static_cast<uint16_t>(std::clamp<int64_t>(RoundScaled(height / f), 0, FieldLimit::U16));
}

// Clamped to the signed 16-bit range, so an overflow saturates instead of wrapping.
int16_t ScaleS16(int16_t value, double k) {
    return static_cast<int16_t>(std::clamp<int64_t>(ScaleRound(value, k), -32768, FieldLimit::S16));
}

// Every advance of the table, a little-endian signed 16-bit value each.
template <class Visit>
void ForEachAdvance(CFontTableAdvancedItem* table, Visit visit) {
    // A missing table, stream or data buffer visits nothing.
    if (table == nullptr || table->m_pStream == nullptr || table->m_pStream->GetData() == nullptr) return;
    uint8_t* bytes = table->m_pStream->GetData();
    const uint32_t count = table->GetCount();
    for (uint32_t i = 0; i < count; ++i) {
        // Advance i sits at byte offset 2i.
        uint8_t* at = bytes + 2 * size_t{i};
        // The low byte comes first; the two bytes are joined as unsigned and then read as signed.
        const auto advance = static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
        // The visitor's result is always written back. A visitor that returns its argument, as
        // FontBounds does, leaves the bytes unchanged.
        const auto changed = static_cast<uint16_t>(visit(advance));
        at[0] = static_cast<uint8_t>(changed & 0xFF);
        at[1] = static_cast<uint8_t>(changed >> 8);
    }
}

// The bounds a font's content and compensated texts put on its factor, as
// one range for both axes.
FactorBounds FontBounds(CDefineFontTag& font, const std::vector<uint16_t>& heights) {
    // Glyph outlines bound both axes. Layout values and text heights are put on x only, because
    // they are one-dimensional.
    FactorLimits limits;
    CGlyphShapeTableItem* glyphs = font.m_pGlyphShapeTable;
    for (int i = 0; glyphs != nullptr && i < glyphs->GetSize(); ++i)
        LimitOutline(static_cast<const CShapeItem*>(glyphs->GetAt(i)), false, FieldLimit::LongDelta, limits);
    if (CDefineFont2Tag* layout = WithLayout(&font)) {
        // Ascent, descent and leading, once scaled, must stay within 32767 less the default slack
        // of 1.
        for (int16_t value : {layout->m_FontAscent, layout->m_FontDescent, layout->m_FontLeading})
            limits.x.Scaled(value, FieldLimit::S16);
        ForEachAdvance(layout->m_pFontAdvancedTable, [&](int16_t advance) {
            limits.x.Scaled(advance, FieldLimit::S16);
            return advance;
        });
    }
    // Each height divided by the factor must stay within 65535, which raises the lower bound.
    for (uint16_t height : heights) limits.x.Divided(height, FieldLimit::U16);
    // ScaleFont applies one factor to both axes, so the two ranges are intersected. For example, x
    // bounds [0.1, 2] and y bounds [0.2, 1.5] give [0.2, 1.5].
    return {std::max(limits.x.low, limits.y.low), std::min(limits.x.high, limits.y.high)};
}

// The bytes of a DefineFont's glyphs, or -1 when 16-bit offsets cannot
// address them (or they cannot be written at all).
int64_t DefineFontGlyphBytes(CGlyphShapeTableItem& glyphs) {
    // Writes the glyphs into a scratch stream only to measure them. The last entry of offsets is
    // taken as the end of the glyph data.
    CSWFStream stream;
    std::vector<uint32_t> offsets;
    if (!glyphs.WriteGlyphs(&stream, offsets)) return -1;
    const uint64_t count = offsets.size() - 1;
    // The total is the table of 2-byte offsets plus the glyph data. With three glyphs at {0, 100,
    // 200, 300} that is 6 + 300 = 306 bytes.
    const uint64_t bytes = 2 * count + offsets[count];
    // Only the start of the last glyph, counted past the offset table, has to fit 16 bits. In the
    // example above that is 6 + 200 = 206.
    return count == 0 || 2 * count + offsets[count - 1] <= 0xFFFF ? static_cast<int64_t>(bytes) : -1;
}

// Scales a DefineFont's glyphs by f when its 16-bit offsets still address
// them and they take no more bytes; returns the factor taken, 1 for none.
double ScaleDefineFontGlyphs(CDefineFontTag& font, double f) {
    // No glyph table means nothing is scaled and the factor is 1.
    CGlyphShapeTableItem* glyphs = font.m_pGlyphShapeTable;
    if (glyphs == nullptr) return 1.0;
    CSWFObject* copy = nullptr;
    // The scaling is tried on a copy. If the copy is rejected, the unique_ptr frees it and the
    // font is untouched.
    glyphs->MakeCopy(glyphs->m_pOwner, glyphs->m_Style, copy);
    std::unique_ptr<CGlyphShapeTableItem> scaled(static_cast<CGlyphShapeTableItem*>(copy));
    OptimizeGlyphShapeTableItem(scaled.get(), f, f);
    const int64_t after = DefineFontGlyphBytes(*scaled);
    // If the original's own size comes back as -1, any copy with a measurable size is larger than
    // it, so the original glyphs stay.
    if (after < 0 || after > DefineFontGlyphBytes(*glyphs)) return 1.0;
    // Ownership of the copy passes to the font before the old table is deleted.
    font.m_pGlyphShapeTable = scaled.release();
    delete glyphs;
    return f;
}

// Font ids that scripts can reach by a name: exported, or bound to a class.
std::unordered_set<uint16_t> NamedForScripts(const CTagsItem* tags) {
    // Collects the ids of ExportAssets entries and SymbolClass entries; a null tag or entry is
    // skipped.
    std::unordered_set<uint16_t> ids;
    for (int i = 0; tags != nullptr && i < tags->GetSize(); ++i) {
        const CSWFItem* tag = tags->GetAt(i);
        if (tag == nullptr) continue;
        const CSWFItems* entries = nullptr;
        if (tag->GetClassID() == ClassId::CExportAssetsTag)
            entries = static_cast<const CExportAssetsTag*>(tag)->m_pAssets;
        else if (tag->GetClassID() == ClassId::CSymbolClassTag)
            entries = static_cast<const CSymbolClassTag*>(tag)->m_pMap;
        for (int j = 0; entries != nullptr && j < entries->GetSize(); ++j) {
            const CSWFItem* entry = entries->GetAt(j);
            if (entry == nullptr) continue;
            if (entry->GetClassID() == ClassId::CAssetItem) ids.insert(static_cast<const CAssetItem*>(entry)->m_ID);
            if (entry->GetClassID() == ClassId::CIdNameRecordItem)
                ids.insert(static_cast<const CIdNameRecordItem*>(entry)->m_ID);
        }
    }
    return ids;
}

// Whether an HTML edit text draws with embedded outlines: its markup may
// name any font.
bool HtmlTextWithOutlines(const CSWFTable& table) {
    // A single such edit text anywhere in the dictionary is enough to answer true.
    for (CSWFObject* text : table.m_pTexts->m_Items)
        if (text != nullptr && text->GetClassID() == ClassId::CDefineEditTextTag) {
            const auto* edit = static_cast<const CDefineEditTextTag*>(text);
            if (edit->m_HTML && edit->m_UseOutlines) return true;
        }
    return false;
}

// Whether the pass may scale the font at all.
bool MayScale(const CSWFTable& table, CDefineFontTag& font, const std::unordered_set<uint16_t>& named,
              const std::unordered_map<uint16_t, int>& definitions, bool htmlOutlines) {
    // Fonts an HTML edit text uses, and fonts scripts can name, keep their precision.
    if (font.m_UsedByHtmlEditText || named.count(font.m_FontID) != 0) return false;
    // Rejects the font when the dictionary entry for its id is another object, or when the id is
    // defined more than once. The first loop of OptimizeFonts counted every font id, so at() finds
    // it.
    if (table.m_pObjects->GetItem(font.m_FontID) != &font || definitions.at(font.m_FontID) != 1) return false;
    // Under HTML outlines, only a plain DefineFont may still be scaled.
    return !(htmlOutlines && font.GetClassID() != ClassId::CDefineFontTag);
}

// Scales one font by f (within its bounds); returns the factor taken.
double ScaleFont(CDefineFontTag& font, double f) {
    // A DefineFont can refuse the factor and return 1. DefineFont2 and DefineFont3 always take it.
    if (font.GetClassID() == ClassId::CDefineFontTag) return ScaleDefineFontGlyphs(font, f);
    OptimizeGlyphShapeTableItem(font.m_pGlyphShapeTable, f, f);
    if (CDefineFont2Tag* layout = WithLayout(&font)) {
        layout->m_FontAscent = ScaleS16(layout->m_FontAscent, f);
        layout->m_FontDescent = ScaleS16(layout->m_FontDescent, f);
        layout->m_FontLeading = ScaleS16(layout->m_FontLeading, f);
        ForEachAdvance(layout->m_pFontAdvancedTable, [f](int16_t advance) { return ScaleS16(advance, f); });
    }
    return f;
}

// Uses the same filters as CompensatedHeights, so each height divided here was inside the bounds
// FontBounds computed.
void CompensateTexts(CSWFTable& table, uint16_t id, double f) {
    const uint32_t count = table.GetLinksCount(id);
    for (uint32_t i = 0; i < count; ++i) {
        CSWFObject* referrer = table.GetLink(id, static_cast<int>(i));
        if (CTextRecordType1Item* style = AsStyleRecord(referrer))
            style->m_TextHeight = DivideHeight(style->m_TextHeight, f);
        // Margins, indent and leading are stage twips: they stay.
        if (CDefineEditTextTag* edit = AsEditText(referrer); edit != nullptr && DrawsWithGlyphs(*edit))
            edit->m_FontHeight = DivideHeight(edit->m_FontHeight, f);
    }
}

}  // namespace

// A null table, or an id outside 0..65535, yields no referrers, so the default height applies and
// mx = my = k. For example, a largest height of 1400 with k 0.5 gives 1.0. Unlike
// CompensatedHeights, this counts every edit text that sets the font.
void GetMxMyForFont(CSWFTable* t, int id, double& mx, double& my, double k, double) {
    double height = 0;
    const auto font = static_cast<uint16_t>(id);
    const uint32_t count = t != nullptr && id >= 0 && id <= 0xFFFF ? t->GetLinksCount(font) : 0;
    for (uint32_t i = 0; i < count; ++i) {
        CSWFObject* referrer = t->GetLink(font, static_cast<int>(i));
        if (const CTextRecordType1Item* style = AsStyleRecord(referrer))
            height = std::max<double>(height, style->m_TextHeight);
        if (const CDefineEditTextTag* edit = AsEditText(referrer))
            height = std::max<double>(height, edit->m_FontHeight);
    }
    if (height == 0) height = DefaultTextHeight;
    mx = my = height * k / DefaultTextHeight;
}

// Ids past the dictionary's size, and negative ids, are rejected before the lookup.
bool IsFontValid(CSWF* doc, int id) {
    if (doc == nullptr || doc->m_pTable == nullptr || id < 0 || id >= doc->m_pTable->m_pObjects->GetSize())
        return false;
    const CDefineFontTag* font = AsFontTag(doc->m_pTable->m_pObjects->GetItem(id));
    return font != nullptr && !font->m_UsedByHtmlEditText;
}

// A null table scales nothing. Entries that are not shapes are skipped.
void OptimizeGlyphShapeTableItem(CGlyphShapeTableItem* glyphs, double kx, double ky) {
    for (int i = 0; glyphs != nullptr && i < glyphs->GetSize(); ++i)
        if (CSWFItem* glyph = glyphs->GetAt(i); glyph != nullptr && glyph->GetClassID() == ClassId::CShapeItem)
            OptimizeEdgesAndStylesInShape(static_cast<CShapeItem*>(glyph), kx, ky, false);
}

void OptimizeFonts(CSWF* doc, double ratio, bool heuristic) {
    if (doc == nullptr || doc->m_pTable == nullptr) return;
    CSWFTable& table = *doc->m_pTable;
    // k is the base factor shared by every font unless the heuristic replaces it.
    const double k = Preobr(ratio);
    const auto named = NamedForScripts(doc->m_pTags);
    const bool htmlOutlines = HtmlTextWithOutlines(table);
    // Counts the definitions of each id so that MayScale can refuse ids defined twice.
    std::unordered_map<uint16_t, int> definitions;
    for (CSWFObject* object : table.m_pFonts->m_Items)
        if (CDefineFontTag* font = AsFontTag(object)) ++definitions[font->m_FontID];

    for (CSWFObject* object : table.m_pFonts->m_Items) {
        CDefineFontTag* font = AsFontTag(object);
        if (font == nullptr) continue;
        // Reset even for skipped fonts, so the second loop sees 1 for every font left unscaled.
        font->m_Factor = 1.0;
        if (!MayScale(table, *font, named, definitions, htmlOutlines)) continue;
        // unused receives the heuristic's y factor, which equals its x factor.
        double f = k, unused = k;
        if (heuristic && font->GetClassID() == ClassId::CDefineFontTag)
            GetMxMyForFont(&table, font->m_FontID, f, unused, k, k);
        // Finer glyphs than the font holds only take more bytes.
        f = std::min(f, 1.0);
        const FactorBounds bounds = FontBounds(*font, CompensatedHeights(table, font->m_FontID));
        // Fonts whose bounds leave no factor, or whose factor is not positive, stay unscaled.
        if (bounds.Empty() || !(f > 0)) continue;
        f = bounds.Fit(f);
        // The stored factor is the one ScaleFont took, which is 1 when a DefineFont keeps its
        // glyphs, so texts are divided only by a factor really applied.
        if (f != 1.0) font->m_Factor = ScaleFont(*font, f);
    }
    // Bounded by both the object list and the type list so neither is indexed past its end.
    const int ids = std::min<int>(table.m_pObjects->GetSize(), static_cast<int>(table.m_Types.size()));
    for (int id = 0; id < ids; ++id) {
        if (table.m_Types[static_cast<size_t>(id)] != CharacterType::Font) continue;
        const CDefineFontTag* font = AsFontTag(table.m_pObjects->GetItem(id));
        // Rechecks that the dictionary entry is a font that no HTML edit text uses before dividing
        // its texts.
        if (font != nullptr && font->m_Factor != 1.0 && IsFontValid(doc, id))
            CompensateTexts(table, static_cast<uint16_t>(id), font->m_Factor);
    }
}
