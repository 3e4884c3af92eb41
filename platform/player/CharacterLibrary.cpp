/*
 * Maps character ids to their defining tags through a table built over the movie's tags. It builds
 * drawable forms only when first asked and keeps them per id: shapes, morphs for one ratio,
 * bitmaps, glyph outlines per font and index, laid-out text and video decoders. Results that fail
 * are stored as well, as a null shape, a null image, an empty path or no runs. Such an id is
 * therefore never rebuilt, and its getter returns null or empty. The constructor gathers the JPEG
 * tables for DefineBits and builds the font name index that FontNamed reads.
 */
#include "CharacterLibrary.h"

#include "BitmapDecoding.h"
#include "BitmapTags.h"
#include "Document.h"
#include "EditTextTag.h"
#include "FontTables.h"
#include "FontTags.h"
#include "MorphDrawing.h"
#include "MorphShapes.h"
#include "SWFStream.h"
#include "SWFTable.h"
#include "ShapeItem.h"
#include "ShapeTags.h"
#include "TextTags.h"
#include "VideoTags.h"

namespace {

bool IsShapeClass(int classId) {
    return classId == ClassId::CDefineShapeTag || classId == ClassId::CDefineShape2Tag ||
           classId == ClassId::CDefineShape3Tag || classId == ClassId::CDefineShape4Tag;
}

// DefineShape4 keeps the fill-winding-rule flag as the lowest of its
// reserved bits.
constexpr uint32_t WindingRuleBit = 1;

}  // namespace

// The movie version is 0 when the movie has no header.
CharacterLibrary::CharacterLibrary(CSWF& movie)
    : m_SoundStarts(movie),
      m_MovieVersion(movie.m_pHeader != nullptr ? movie.m_pHeader->m_Version : 0),
      m_pTable(std::make_unique<CSWFTable>(movie.m_pTags)) {
    // DefineBits pictures share the tables of the movie's JPEGTables tag.
    for (int i = 0; i < movie.m_pTags->GetSize(); ++i) {
        const CSWFItem* tag = movie.m_pTags->GetAt(i);
        if (tag == nullptr || tag->GetClassID() != ClassId::CJPEGTablesTag) continue;
        const CJPEGDataItem* tables = static_cast<const CJPEGTablesTag*>(tag)->m_pJPEGData;
        if (tables != nullptr && tables->m_pStream != nullptr && tables->m_pStream->GetData() != nullptr)
            m_JpegTables = {tables->m_pStream->GetData(), tables->m_pStream->GetSize()};
        // The search stops at the first JPEGTables tag, even when that tag holds no data.
        break;
    }
    // The first font of a name, weight and slant is the one found by name.
    for (const CSWFObject* object : m_pTable->m_pFonts->m_Items) {
        // Only DefineFont2 and DefineFont3 are indexed by name. Because emplace keeps an existing
        // key, a later font with the same name, weight and slant is ignored.
        if (object == nullptr ||
            (object->GetClassID() != ClassId::CDefineFont2Tag && object->GetClassID() != ClassId::CDefineFont3Tag))
            continue;
        const auto* font = static_cast<const CDefineFont2Tag*>(object);
        m_FontsByName.emplace(std::make_tuple(FontNameOf(*font), font->m_FontFlagsBold, font->m_FontFlagsItalic),
                              font->m_FontID);
    }
}

CharacterLibrary::~CharacterLibrary() = default;

CSWFObject* CharacterLibrary::Definition(uint16_t id) const { return m_pTable->m_pObjects->GetItem(id); }

int CharacterLibrary::ClassOf(uint16_t id) const {
    const CSWFObject* tag = Definition(id);
    return tag != nullptr ? tag->GetClassID() : 0;
}

const ShapeDrawing* CharacterLibrary::Shape(uint16_t id) {
    auto found = m_Shapes.find(id);
    if (found != m_Shapes.end()) return found->second.get();
    // A non-shape id gets no tag, and its null drawing is still cached below.
    auto* tag = static_cast<CShapeTag*>(IsShapeClass(ClassOf(id)) ? Definition(id) : nullptr);
    std::unique_ptr<ShapeDrawing> drawing;
    if (tag != nullptr && tag->m_pShapeWithStyle != nullptr && tag->m_pShapeWithStyle->m_pShapeRecords != nullptr) {
        drawing = std::make_unique<ShapeDrawing>();
        const CShapeWithStyleItem& shape = *tag->m_pShapeWithStyle;
        // The winding rule applies only when the bit is set; otherwise the drawing's default rule
        // stays.
        if (tag->GetClassID() == ClassId::CDefineShape4Tag &&
            (static_cast<CDefineShape4Tag*>(tag)->m_Reserved & WindingRuleBit) != 0)
            drawing->rule = Qt::WindingFill;
        // Entry 0 holds the shape's own arrays, matching run scope 0. Each later entry follows
        // scopeStarts in order. Example: with one new-styles record at index 5, each vector holds
        // 2 entries, and scope 1 uses record 5's arrays.
        drawing->fills.push_back(shape.m_pFillStyles);
        drawing->lines.push_back(shape.m_pLineStyles);
        std::vector<int> scopeStarts;
        const std::vector<EdgeRun> runs = EdgeRunsOf(*shape.m_pShapeRecords, &scopeStarts);
        for (const int index : scopeStarts) {
            const auto* change = static_cast<const CStyleChangeRecordItem*>(shape.m_pShapeRecords->GetAt(index));
            drawing->fills.push_back(change->m_pFillStyles);
            drawing->lines.push_back(change->m_pLineStyles);
        }
        drawing->outline = AssembleOutline(runs, drawing->rule);
    }
    // A null drawing is stored too, so a shape that fails is not rebuilt.
    return (m_Shapes[id] = std::move(drawing)).get();
}

const ShapeDrawing* CharacterLibrary::Morph(uint16_t id, uint16_t ratio) {
    const int classId = ClassOf(id);
    if (classId != ClassId::CDefineMorphShapeTag && classId != ClassId::CDefineMorphShape2Tag) return nullptr;
    // Each id keeps one drawing for its last ratio, so switching between two ratios rebuilds the
    // drawing on every call.
    auto& [kept, drawing] = m_Morphs[id];
    if (!drawing || kept != ratio) {
        drawing = MorphDrawing(*static_cast<const CDefineMorphShapeTag*>(Definition(id)), ratio);
        kept = ratio;
    }
    return drawing.get();
}

const QImage* CharacterLibrary::Bitmap(uint16_t id) {
    auto found = m_Bitmaps.find(id);
    if (found == m_Bitmaps.end()) {
        CSWFObject* tag = Definition(id);
        // A failed decode is stored as a null image and returned as null from then on.
        found = m_Bitmaps.emplace(id, tag != nullptr ? DecodeBitmap(*tag, m_JpegTables) : QImage()).first;
    }
    return found->second.isNull() ? nullptr : &found->second;
}

const QPainterPath* CharacterLibrary::Glyph(uint16_t font, uint32_t index) {
    const auto key = std::make_pair(font, index);
    auto found = m_Glyphs.find(key);
    if (found == m_Glyphs.end()) {
        QPainterPath outline;
        const int classId = ClassOf(font);
        if (classId == ClassId::CDefineFontTag || classId == ClassId::CDefineFont2Tag ||
            classId == ClassId::CDefineFont3Tag) {
            const CGlyphShapeTableItem* table =
                static_cast<const CDefineFontTag*>(Definition(font))->m_pGlyphShapeTable;
            // An index past the glyph table gives an empty path, which is returned as null.
            const CSWFItem* glyph = table != nullptr && index < static_cast<uint32_t>(table->GetSize())
                                        ? table->GetAt(static_cast<int>(index))
                                        : nullptr;
            if (glyph != nullptr && glyph->GetClassID() == ClassId::CShapeItem) {
                outline =
                    AssembleOutline(EdgeRunsOf(*static_cast<const CShapeItem*>(glyph)), Qt::WindingFill).FilledArea();
                outline.setFillRule(Qt::WindingFill);
            }
        }
        found = m_Glyphs.emplace(key, std::move(outline)).first;
    }
    return found->second.isEmpty() ? nullptr : &found->second;
}

uint16_t CharacterLibrary::FontNamed(const std::string& name, bool bold, bool italic) const {
    // An empty name never matches, and 0 means no font.
    if (name.empty()) return 0;
    const auto found = m_FontsByName.find(std::make_tuple(name, bold, italic));
    return found != m_FontsByName.end() ? found->second : 0;
}

const std::vector<GlyphRun>& CharacterLibrary::TextRuns(uint16_t id) {
    auto found = m_Texts.find(id);
    if (found != m_Texts.end()) return found->second;
    std::vector<GlyphRun> runs;
    const int classId = ClassOf(id);
    if (classId == ClassId::CDefineTextTag || classId == ClassId::CDefineText2Tag)
        runs = LayOutStaticText(*static_cast<const CTextTag*>(Definition(id)), *this);
    else if (classId == ClassId::CDefineEditTextTag)
        runs = LayOutEditText(*static_cast<const CDefineEditTextTag*>(Definition(id)), *this);
    // Ids of any other class cache an empty run list.
    return m_Texts[id] = std::move(runs);
}

const QImage* CharacterLibrary::VideoFrame(uint16_t id, uint16_t frame, bool* smooth) {
    if (ClassOf(id) != ClassId::CDefineVideoStreamTag) return nullptr;
    const auto* stream = static_cast<const CDefineVideoStreamTag*>(Definition(id));
    *smooth = stream->m_VideoFlagsSmoothing != 0;
    std::unique_ptr<VideoDecoder>& decoder = m_Videos[id];
    if (!decoder) {
        std::vector<CVideoFrameTag*> frames;
        // This stream's frames are gathered in table order once, when its decoder is first built.
        for (CSWFObject* object : m_pTable->m_pVideos->m_Items)
            if (object != nullptr && object->GetClassID() == ClassId::CVideoFrameTag &&
                static_cast<CVideoFrameTag*>(object)->m_StreamID == id)
                frames.push_back(static_cast<CVideoFrameTag*>(object));
        decoder = std::make_unique<VideoDecoder>(*stream, std::move(frames));
    }
    return decoder->Frame(frame);
}
