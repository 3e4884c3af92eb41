// The pictures of bitmap characters as premultiplied ARGB images: the
// lossless formats (colour-mapped, 15-bit and 32-bit, with or without
// alpha) and image streams in PNG or GIF. JPEG streams are left to the
// imaging kit's decoder and give no picture here.
#pragma once

#include <QImage>

class CSWFObject;
class CBitsLossLessItem;

// The picture of a bitmap tag; a null image when the tag holds none that
// can be decoded (damaged, truncated, or a pixel block that did not inflate).
QImage DecodeBitmap(CSWFObject& tag);

// The pixels of a lossless bitmap.
QImage DecodeLossless(CBitsLossLessItem& bitmap);
