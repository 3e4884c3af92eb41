// The pictures of bitmap characters as premultiplied ARGB images: lossless
// pixel blocks as the picture pass reads them, JPEG streams (with the
// movie's shared tables for DefineBits, with an alpha plane for JPEG3 and
// JPEG4) through the imaging kit's decoder, PNG and GIF streams through Qt.
#pragma once

#include <QImage>
#include <cstdint>
#include <span>

class CSWFObject;

// A premultiplied ARGB pixel whose colour channels never pass its alpha, as
// a damaged file could have them.
QRgb Premultiplied(uint32_t argb);

// The picture of a bitmap tag; a null image when the tag holds none that can
// be decoded, or one past the size players draw (BitmapLimit). `tables` are the bytes of the movie's JPEGTables tag,
// for DefineBits.
QImage DecodeBitmap(CSWFObject& tag, std::span<const uint8_t> tables);
