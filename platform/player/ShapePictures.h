// The pictures of big shapes, kept per character and per transform without
// its whole-pixel translation, so that a shape that stays still or only
// moves is drawn once; the memory they take is bounded, the least recently
// shown going first.
//
// A picture not in store is drawn by a worker thread. The painter waits for
// it until a deadline; past that, the shape's last picture stands in for it,
// moved to where the shape now stands, and the new picture shows in a later
// frame. A worker draws one picture of a character at a time.
#pragma once

#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QTransform>
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>

#include "ColorTransform.h"
#include "ShapeScene.h"

class ShapePictures {
public:
    // What the pictures kept may take together, unless told otherwise (64 MB).
    static constexpr qint64 MaxBytes = qint64{64} << 20;

    // What a picture is of: the character, and the ratio of a morph.
    struct Character {
        uint16_t id = 0;
        uint16_t ratio = 0;
        ColorTransform color;
        auto Key() const { return std::tuple(id, ratio, color.mult, color.add); }
    };

    explicit ShapePictures(qint64 maxBytes = MaxBytes);
    ~ShapePictures();
    ShapePictures(const ShapePictures&) = delete;
    ShapePictures& operator=(const ShapePictures&) = delete;

    // Paints the character with `painter`, under `transform` (twips to
    // device pixels). `bounds` holds all the scene covers in twips, `reach`
    // how far its strokes reach beyond their paths in twips; `scene` makes
    // the scene when a picture must be drawn. Falls back to painting the
    // scene with Qt when the shape covers more of the device than a picture
    // may hold.
    void Paint(QPainter& painter, const Character& character, const QTransform& transform, const QRectF& bounds,
               double reach, const std::function<ShapeScene()>& scene, const QDeadlineTimer& deadline);

    // Takes in the pictures the workers finished; true when any arrived.
    bool TakeFinished();
    // Whether a worker is drawing a picture or one waits to be taken in.
    bool Drawing() const;
    qint64 Bytes() const { return m_Bytes; }

private:
    // The transform a picture was drawn under, translated to less than a
    // whole pixel, and the part of the device it covers from there.
    struct Key {
        std::tuple<uint16_t, uint16_t, std::array<int32_t, 4>, std::array<int32_t, 4>> character;
        std::array<double, 6> transform;
        std::array<int, 4> box;
        auto operator<=>(const Key&) const = default;
    };
    struct Picture {
        QImage image;
        QTransform transform;  // twips to the picture's pixels
    };
    struct Stored {
        Picture picture;
        std::list<Key>::iterator recent;
    };
    struct Finished;

    void Keep(const Key& key, Picture picture);
    void Show(QPainter& painter, const Key& key, const QPoint& at);
    // The last picture kept of the character, placed for `transform`.
    void StandIn(QPainter& painter, uint16_t id, const QTransform& transform);

    qint64 m_MaxBytes;
    std::map<Key, Stored> m_Pictures;
    std::list<Key> m_Recent;  // most recently shown first
    qint64 m_Bytes = 0;
    std::map<uint16_t, Key> m_Latest;   // the newest picture of each character
    std::map<uint16_t, Key> m_Drawing;  // what a worker draws of each character
    std::shared_ptr<Finished> m_pFinished;
};
