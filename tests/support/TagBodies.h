// Whole tag bodies that the tests of a tag family and the table of tag
// vectors both use: buttons, sprites, texts, edit texts, font zones, lossless
// bitmaps, shapes and morph shapes.
#pragma once

#include "RecordBytes.h"
#include "TestBytes.h"

// Buttons. The up state of character 2 at depth 1 with an identity matrix,
// in the DefineButton layout; with an identity CXFORMWITHALPHA in the
// DefineButton2 layout.
inline const Bytes kUpRecord = {0x01, 0x02, 0x00, 0x01, 0x00, 0x00};
inline const Bytes kUpRecord2 = {0x01, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00};

// A DefineButton2 body: id 1, not a menu, the records and their end, and the
// condition records after the action offset.
inline Bytes Button2(const Bytes& records, const Bytes& conditions) {
    const uint16_t offset = conditions.empty() ? 0 : static_cast<uint16_t>(2 + records.size() + 1);
    return Cat({U16(1), {0x00}, U16(offset), records, {0x00}, conditions});
}

// A condition record: its size field, the over-up-to-over-down bit (or none)
// and a script.
inline Bytes Condition(uint16_t size, bool press, const Bytes& script) {
    return Cat({U16(size), {static_cast<uint8_t>(press ? 0x04 : 0x00), 0x00}, script});
}

// A sprite's timeline: frame count 2, ShowFrame, a label, a DoInitAction
// and a shape definition (a sprite maps neither), ShowFrame; and the body
// of sprite 3 with that timeline and its End tag.
inline const Bytes kSpriteTimeline = Cat({U16(2), TagRecord(1, {}), TagRecord(43, {'f', 0}),
                                          TagRecord(59, {0x01, 0x00, 0x00}), TagRecord(2, {0xAA}), TagRecord(1, {})});
inline const Bytes kSpriteBody = Cat({U16(3), kSpriteTimeline, TagRecord(0, {})});

// Texts. Empty bounds and an identity matrix: one byte each.
inline const Bytes kBoundsAndMatrix = {0x00, 0x00};

// A DefineText body: a style record with font 1, red, height 240, then a
// glyph record of 3 glyphs in 2 index bits and 8 advance bits, and the end
// byte.
inline Bytes OneRecordText(uint16_t id) {
    return Cat({U16(id),
                kBoundsAndMatrix,
                {2, 8},
                {0x8C},
                U16(1),
                {0xFF, 0x00, 0x00},
                U16(240),
                {3},
                Bits({{0, 2}, {100, 8}, {1, 2}, {120, 8}, {2, 2}, {90, 8}}),
                {0x00}});
}

// Edit texts: the flags, and the start of a body (id 5, bounds of one byte,
// the 16 flag bits).
enum EditFlag : uint16_t {
    HasText = 0x8000,
    WordWrap = 0x4000,
    HasTextColor = 0x0400,
    HasMaxLength = 0x0200,
    HasFont = 0x0100,
    HasFontClass = 0x0080,
    HasLayout = 0x0020,
    HTML = 0x0002,
};
inline Bytes EditTextStart(uint16_t flags) { return Cat({U16(5), {0x00}, {uint8_t(flags >> 8), uint8_t(flags)}}); }

// Font align zones: a zone record of two zones, the reserved bits and both
// masks.
inline Bytes ZoneRecord(const Bytes& a, const Bytes& b) { return Cat({{2}, a, b, b, a, {0x03}}); }

// A lossless bitmap body: id 2, format, size, table size for format 3, the
// pixel block.
inline Bytes LossLessBody(uint8_t format, uint16_t width, uint16_t height, uint8_t table, const Bytes& block) {
    Bytes body = Cat({U16(2), {format}, U16(width), U16(height)});
    if (format == 3) body.push_back(table);
    return Cat({body, block});
}

// A shape body of the level that the tag code gives: id 1, bounds (RECT of
// width 0), one fill, one line, an outline that selects both, moves, draws
// and ends. DefineShape4 adds edge bounds, reserved bits whose last is set
// (the fill winding rule of later movies) and the non-scaling stroke flag,
// and a LINESTYLE2 with miter join.
inline Bytes ShapeTagBody(uint16_t code) {
    const Bytes outline = BitBuilder()
                              .U(1, 4)
                              .U(1, 4)
                              .U(0, 1)
                              .U(0b01011, 5)
                              .U(4, 5)
                              .S(5, 4)
                              .S(-3, 4)
                              .U(1, 1)
                              .U(1, 1)
                              .U(0b11, 2)
                              .U(2, 4)
                              .U(1, 1)
                              .S(7, 4)
                              .S(-7, 4)
                              .U(0b10, 2)
                              .U(0, 4)
                              .S(1, 2)
                              .S(-1, 2)
                              .S(1, 2)
                              .S(0, 2)
                              .U(0, 6)
                              .Done();
    const Bytes rgbStyles = {1, 0x00, 10, 20, 30, 1, 20, 0, 1, 2, 3};
    const Bytes rgbaStyles = {1, 0x00, 10, 20, 30, 40, 1, 20, 0, 1, 2, 3, 4};
    const Bytes style2 = BitBuilder()
                             .Raw({1, 0x00, 10, 20, 30, 40, 1})
                             .U16(20)
                             .U(0, 2)
                             .U(2, 2)
                             .U(0, 4 + 5 + 3)
                             .U16(0x0280)
                             .Raw({1, 2, 3, 4})
                             .Done();
    const bool four = code == 83;
    const Bytes extension = four ? Bytes{0x00, 0b00000110} : Bytes{};
    const Bytes& styles = four ? style2 : (code == 32 ? rgbaStyles : rgbStyles);
    return BitBuilder().U16(1).Raw({0x00}).Raw(extension).Raw(styles).Raw(outline).Done();
}

// A morph shape body: the part before the offset, the start part the offset
// spans (styles and start edges), the end edges. `gap` bytes lie between the
// start edges and the end edges, `offsetDelta` is added to the offset.
struct MorphBody {
    Bytes head;
    Bytes start;
    Bytes end;
    Bytes Assemble(const Bytes& gap = {}, uint32_t offsetDelta = 0) const {
        const auto offset = static_cast<uint32_t>(start.size() + gap.size()) + offsetDelta;
        return BitBuilder().Raw(head).U32(offset).Raw(start).Raw(gap).Raw(end).Done();
    }
};

// DefineMorphShape: one solid fill, one line, start edges that select both,
// move, draw a line and a curve; end edges with the same drawing.
inline MorphBody MorphShape1(uint8_t fillType = 0x00) {
    MorphBody body;
    body.head = BitBuilder().U16(5).Raw({0x00, 0x00}).Done();
    body.start = BitBuilder()
                     .Raw({1, fillType, 1, 2, 3, 4, 5, 6, 7, 8})
                     .Raw({1, 20, 0, 40, 0, 9, 9, 9, 9, 8, 8, 8, 8})
                     .U(1, 4)
                     .U(1, 4)
                     .U(0, 1)
                     .U(0b01011, 5)
                     .U(5, 5)
                     .S(10, 5)
                     .S(-10, 5)
                     .U(1, 1)
                     .U(1, 1)
                     .U(0b11, 2)
                     .U(4, 4)
                     .U(0, 2)
                     .S(20, 6)
                     .U(0b10, 2)
                     .U(2, 4)
                     .S(3, 4)
                     .S(-3, 4)
                     .S(5, 4)
                     .S(0, 4)
                     .U(0, 6)
                     .Done();
    body.end = BitBuilder()
                   .U(0, 8)
                   .U(0, 1)
                   .U(0b00001, 5)
                   .U(6, 5)
                   .S(20, 6)
                   .S(-20, 6)
                   .U(0b11, 2)
                   .U(5, 4)
                   .U(0, 2)
                   .S(40, 7)
                   .U(0b10, 2)
                   .U(3, 4)
                   .S(6, 5)
                   .S(-6, 5)
                   .S(10, 5)
                   .S(0, 5)
                   .U(0, 6)
                   .Done();
    return body;
}

// DefineMorphShape2: a linear gradient with modes, a focal gradient, a
// bitmap; a MORPHLINESTYLE2 with miter join and colours, one with a fill.
inline MorphBody MorphShape2() {
    MorphBody body;
    body.head = BitBuilder().U16(6).Raw({0x00, 0x00, 0x00, 0x00, 0b00000011}).Done();
    body.start = BitBuilder()
                     .Raw({3, 0x10, 0x00, 0x00})
                     .U(2, 2)
                     .U(1, 2)
                     .U(1, 4)
                     .Raw({0, 1, 2, 3, 4, 255, 5, 6, 7, 8})
                     .Raw({0x13, 0x00, 0x00, 0x01, 10, 1, 1, 1, 1, 20, 2, 2, 2, 2, 0x80, 0xFF, 0x00, 0x01})
                     .Raw({0x41, 7, 0, 0x00, 0x00})
                     .Raw({2})
                     .U16(20)
                     .U16(30)
                     .U(1, 2)
                     .U(2, 2)
                     .U(0, 1)
                     .U(0, 1)
                     .U(1, 1)
                     .U(0, 1)
                     .U(0, 5)
                     .U(0, 1)
                     .U(2, 2)
                     .U16(0x0300)
                     .Raw({1, 2, 3, 4, 5, 6, 7, 8})
                     .U16(1)
                     .U16(2)
                     .U(0, 4)
                     .U(1, 1)
                     .U(0, 3)
                     .U(0, 8)
                     .Raw({0x00, 9, 9, 9, 9, 8, 8, 8, 8})
                     .U(2, 4)
                     .U(2, 4)
                     .U(0, 1)
                     .U(0b01011, 5)
                     .U(2, 5)
                     .S(1, 2)
                     .S(-1, 2)
                     .U(2, 2)
                     .U(2, 2)
                     .U(0b11, 2)
                     .U(2, 4)
                     .U(0, 1)
                     .U(1, 1)
                     .S(7, 4)
                     .U(0, 6)
                     .Done();
    body.end =
        BitBuilder().U(0, 8).U(0, 1).U(0b00001, 5).U(0, 5).U(0b11, 2).U(3, 4).U(0, 1).U(1, 1).S(9, 5).U(0, 6).Done();
    return body;
}
