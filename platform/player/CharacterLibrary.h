// The characters of one movie as the player draws them: each id's defining
// tag, and what is made from it once and kept (shape outlines, decoded
// pictures).
#pragma once

#include <QImage>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "ShapeOutline.h"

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
};

class CharacterLibrary {
public:
    // Builds the movie's dictionary; the movie must outlive the library.
    explicit CharacterLibrary(CSWF& movie);
    ~CharacterLibrary();
    CharacterLibrary(const CharacterLibrary&) = delete;
    CharacterLibrary& operator=(const CharacterLibrary&) = delete;

    // The tag that defines `id`, null when none does.
    CSWFObject* Definition(uint16_t id) const;
    // The class of the tag that defines `id`, 0 when none does.
    int ClassOf(uint16_t id) const;
    // The drawing of a shape character, made on first use; null for an id
    // that is not a shape.
    const ShapeDrawing* Shape(uint16_t id);
    // The picture of a bitmap character, decoded on first use; null when it
    // cannot be decoded.
    const QImage* Bitmap(uint16_t id);

    // Live sprite instances, counted so that a movie whose sprites place
    // themselves over and over cannot grow without bound.
    int m_LiveInstances = 0;
    static constexpr int MaxLiveInstances = 20000;

private:
    std::unique_ptr<CSWFTable> m_pTable;
    std::map<uint16_t, std::unique_ptr<ShapeDrawing>> m_Shapes;
    std::map<uint16_t, QImage> m_Bitmaps;
};
