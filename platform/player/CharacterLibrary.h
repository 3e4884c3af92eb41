// The characters of one movie as the player draws them: each id's defining
// tag, and what is made from it once and kept (shape outlines, decoded
// pictures, pictures of big shapes).
#pragma once

#include <QImage>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "SWFObject.h"
#include "ShapeOutline.h"
#include "ShapePictures.h"
#include "SoundStarts.h"
#include "TextLayout.h"
#include "UrlRequests.h"
#include "VideoDecoding.h"

class CSWF;
class CSWFObject;
class CSWFTable;
class CFillStyleArrayItem;
class CLineStyleArrayItem;

// A shape ready to paint: its outline and the style arrays of each scope.
struct ShapeDrawing {
    ShapeOutline outline;
    std::vector<const CFillStyleArrayItem*> fills;
    std::vector<const CLineStyleArrayItem*> lines;
    Qt::FillRule rule = Qt::OddEvenFill;
    // Style arrays made for the drawing itself (a morph's blended styles).
    std::vector<std::unique_ptr<CSWFObject>> owned;
};

class CharacterLibrary {
public:
    // Builds the movie's dictionary; the movie must outlive the library.
    explicit CharacterLibrary(CSWF& movie);
    ~CharacterLibrary();
    CharacterLibrary(const CharacterLibrary&) = delete;
    CharacterLibrary& operator=(const CharacterLibrary&) = delete;

    // The movie's format version, from its header.
    uint8_t MovieVersion() const { return m_MovieVersion; }
    // The tag that defines `id`, null when none does.
    CSWFObject* Definition(uint16_t id) const;
    // The class of the tag that defines `id`, 0 when none does.
    int ClassOf(uint16_t id) const;
    // The drawing of a shape character, made on first use; null for an id
    // that is not a shape.
    const ShapeDrawing* Shape(uint16_t id);
    // The drawing of a morph shape at a ratio; the drawing of the last ratio
    // asked for is kept per morph. Null for an id that is not a morph.
    const ShapeDrawing* Morph(uint16_t id, uint16_t ratio);
    // The picture of a bitmap character, decoded on first use; null when it
    // cannot be decoded.
    const QImage* Bitmap(uint16_t id);

    // The outline of a font's glyph in the font's em units; null when the
    // font or the glyph is missing.
    const QPainterPath* Glyph(uint16_t font, uint32_t index);
    // The DefineFont2 or DefineFont3 of a name, weight and slant; 0 when
    // the movie has none.
    uint16_t FontNamed(const std::string& name, bool bold, bool italic) const;
    // The glyphs of a static text or of an edit text, laid out on first use.
    const std::vector<GlyphRun>& TextRuns(uint16_t id);

    // The picture of a video stream at a frame number (a placement's ratio),
    // and whether the stream asks for smoothing; null when there is none.
    const QImage* VideoFrame(uint16_t id, uint16_t frame, bool* smooth);

    // Live sprite instances, counted so that a movie whose sprites place
    // themselves over and over cannot grow without bound.
    int m_LiveInstances = 0;
    static constexpr int MaxLiveInstances = 20000;
    // The sounds the timelines and buttons started since the view last took
    // them.
    SoundStarts m_SoundStarts;
    // The pictures of big shapes drawn so far.
    ShapePictures m_Pictures;
    // The addresses the timelines' scripts asked for since the view last
    // took them.
    UrlRequests m_UrlRequests;

private:
    uint8_t m_MovieVersion;
    std::unique_ptr<CSWFTable> m_pTable;
    std::map<uint16_t, std::unique_ptr<ShapeDrawing>> m_Shapes;
    std::map<uint16_t, std::pair<uint16_t, std::unique_ptr<ShapeDrawing>>> m_Morphs;
    std::map<uint16_t, QImage> m_Bitmaps;
    std::span<const uint8_t> m_JpegTables;
    std::map<uint16_t, std::unique_ptr<VideoDecoder>> m_Videos;
    std::map<std::pair<uint16_t, uint32_t>, QPainterPath> m_Glyphs;
    std::map<uint16_t, std::vector<GlyphRun>> m_Texts;
    // The DefineFont2 and DefineFont3 fonts by name, bold and italic.
    std::map<std::tuple<std::string, bool, bool>, uint16_t> m_FontsByName;
};
