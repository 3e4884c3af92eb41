// The display list of one timeline: what stands at each depth, with its
// matrix, colour transform, morph ratio and clip depth, changed by the
// placement and removal tags.
#pragma once

#include <QColor>
#include <QTransform>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "ColorTransform.h"

class CharacterLibrary;
class CSWFObject;
class CPlaceObject2Tag;
class CUnKnownTag;
class Timeline;

// What a placement shows, apart from a sprite's own timeline: a plain value,
// so a kept copy of the display list takes every field.
struct PlacementState {
    uint16_t character = 0;
    QTransform matrix;
    ColorTransform color;
    uint16_t ratio = 0;
    // Above 0: this object masks the depths above it up to this one.
    uint16_t clipDepth = 0;
    uint8_t blendMode = 0;
    bool visible = true;
    // The opaque background drawn behind the object's bounds; invalid when none.
    QColor background;
};

struct Placement : PlacementState {
    Placement();
    ~Placement();
    Placement(Placement&&) noexcept;
    Placement& operator=(Placement&&) noexcept;

    // The timeline of a placed sprite, or the up state of a placed button.
    std::unique_ptr<Timeline> sprite;
};

class PlacedObjects {
public:
    PlacedObjects(CharacterLibrary& library, int nesting) : m_Library(library), m_Nesting(nesting) {}

    // Applies a placement or removal tag, or places a button record; other
    // tags change nothing.
    void Apply(const CSWFObject& tag);
    void Clear() { m_Objects.clear(); }
    // Becomes a copy of `other`, each placed sprite with its own copy of the
    // state of its timeline.
    void CopyFrom(const PlacedObjects& other);
    int Nesting() const { return m_Nesting; }
    // By depth, lowest first: the order of drawing.
    const std::map<uint16_t, Placement>& Objects() const { return m_Objects; }
    std::map<uint16_t, Placement>& Objects() { return m_Objects; }

private:
    void ApplyPlace2(const CPlaceObject2Tag& tag);
    // A PlaceObject2 the reader kept as bytes because its clip actions are
    // damaged: players place the object all the same.
    void ApplyDamagedPlace(const CUnKnownTag& tag);
    // Whether a moved placement swaps character `from` for `to`: players swap
    // shapes for shapes, morph shapes for morph shapes and texts for texts,
    // and keep any other character.
    bool Replaceable(uint16_t from, uint16_t to) const;
    // Puts `character` at the placement, starting a sprite's timeline anew.
    void SetCharacter(Placement& placement, uint16_t character);

    CharacterLibrary& m_Library;
    int m_Nesting;
    std::map<uint16_t, Placement> m_Objects;
};
