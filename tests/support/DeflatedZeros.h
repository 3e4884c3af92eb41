// A zlib stream of any number of zero bytes, made without deflating them
// all: after a full flush every further chunk of zeros deflates to the same
// bytes, so one chunk's bytes are repeated and the checksum is written for
// the whole count. A gigabyte of zeros takes a megabyte of stream and a few
// milliseconds to make.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <vector>

inline std::vector<uint8_t> DeflatedZeros(uint64_t count) {
    constexpr uint64_t Chunk = uint64_t{1} << 20;
    const std::vector<uint8_t> zeros(Chunk, 0);
    std::vector<uint8_t> out(compressBound(Chunk) + 64);
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, 15, 9, Z_RLE);
    const auto deflateZeros = [&](uint64_t n, int flush) {
        zs.next_in = const_cast<uint8_t*>(zeros.data());
        zs.avail_in = static_cast<uInt>(n);
        zs.next_out = out.data();
        zs.avail_out = static_cast<uInt>(out.size());
        deflate(&zs, flush);
        return std::vector<uint8_t>(out.data(), out.data() + (out.size() - zs.avail_out));
    };
    std::vector<uint8_t> stream;
    const uint64_t chunks = count / Chunk;
    if (chunks > 0) stream = deflateZeros(Chunk, Z_FULL_FLUSH);
    if (chunks > 1) {
        const std::vector<uint8_t> chunk = deflateZeros(Chunk, Z_FULL_FLUSH);
        for (uint64_t i = 1; i < chunks; ++i) stream.insert(stream.end(), chunk.begin(), chunk.end());
    }
    const std::vector<uint8_t> end = deflateZeros(count % Chunk, Z_FINISH);
    stream.insert(stream.end(), end.begin(), end.end());
    deflateEnd(&zs);
    // The checksum deflate wrote counts only the zeros it was given.
    const uint32_t adler = static_cast<uint32_t>(count % 65521) << 16 | 1;
    for (int i = 0; i < 4; ++i) stream[stream.size() - 4 + i] = static_cast<uint8_t>(adler >> (24 - 8 * i));
    return stream;
}
