// Records that many tag bodies of the tests are built from: scripts,
// matrices, colour transforms, colours, numbers, zlib blocks and images.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include "TagBytes.h"

// Scripts of one action and End.
inline const Bytes kStop = {0x07, 0x00};
inline const Bytes kPlay = {0x06, 0x00};

// MATRIX: the identity (one byte); no scale, no rotation, translation
// (10, -3) in 5-bit fields.
inline const Bytes kIdentityMatrix = {0x00};
inline const Bytes kMoved = Bits({{0, 1}, {0, 1}, {5, 5}, {10, 5}, {-3, 5}});
// CXFORM without alpha: multiply terms only, (128, 256, 64) in 10-bit fields.
inline const Bytes kHalfRed = Bits({{0, 1}, {1, 1}, {10, 4}, {128, 10}, {256, 10}, {64, 10}});
// CXFORMWITHALPHA: add terms only, (10, -5, 0, 3) in 5-bit fields.
inline const Bytes kAddTerms = Bits({{1, 1}, {0, 1}, {5, 4}, {10, 5}, {-5, 5}, {0, 5}, {3, 5}});

// RGBA colours.
inline const Bytes kRed = {0xFF, 0x00, 0x00, 0x80};
inline const Bytes kBlue = {0x00, 0x00, 0xFF, 0x40};

// `n` IEEE singles counting up from `first`.
inline Bytes Floats(int n, float first) {
    Bytes all;
    for (int i = 0; i < n; ++i) all = Cat({all, Float(first + static_cast<float>(i))});
    return all;
}

// Half floats that convert exactly: 1.0, 2.0, -1.0, 0.5.
inline const Bytes kOne = U16(0x3C00);
inline const Bytes kTwo = U16(0x4000);
inline const Bytes kMinusOne = U16(0xBC00);
inline const Bytes kHalf = U16(0x3800);

// Bytes that do not repeat for a while.
inline Bytes Pattern(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + i / 5);
    return b;
}

// A zlib block; at a low level by default, so that deflating its contents
// again would give other bytes.
inline Bytes Deflated(const Bytes& data, int level = 1) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level), Z_OK);
    out.resize(size);
    return out;
}

// The first bytes of a PNG file, and a JPEG stream of markers only.
inline const Bytes kPng = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x01};
inline const Bytes kJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0xFF, 0xD9};
