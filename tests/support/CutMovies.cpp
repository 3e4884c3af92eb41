#include "CutMovies.h"

#include <zlib.h>

namespace {

constexpr uint32_t HeaderSize = 8;
// Where the second ShowFrame begins, and the End tag.
constexpr uint32_t AfterMetadata = 421;
constexpr uint32_t BeforeEnd = 425;

Bytes WithLength(Bytes image, uint32_t length) {
    for (int i = 0; i < 4; ++i) image[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    return image;
}

Bytes Cut(const Bytes& image, uint32_t size) { return Bytes(image.begin(), image.begin() + size); }

// The image's body deflated after its first 8 bytes, which become "CWS".
// Unfinished, the stream is flushed but never ended: it inflates to all of
// the body and then breaks off.
Bytes Compressed(const Bytes& image, bool finished) {
    Bytes body(image.begin() + HeaderSize, image.end());
    Bytes out(compressBound(static_cast<uLong>(body.size())) + 64);
    z_stream zs{};
    deflateInit(&zs, 9);
    zs.next_in = body.data();
    zs.avail_in = static_cast<uInt>(body.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, finished ? Z_FINISH : Z_SYNC_FLUSH);
    out.resize(out.size() - zs.avail_out);
    deflateEnd(&zs);
    Bytes compressed = image;
    compressed.resize(HeaderSize);
    compressed[0] = 'C';
    compressed.insert(compressed.end(), out.begin(), out.end());
    return compressed;
}

}  // namespace

Bytes WholeMovie() {
    Bytes image = {'F', 'W', 'S', 6, 0, 0, 0, 0, 0x00, 0x00, 0x0C, 3, 0, 0x40, 0x00, 0x7F, 0x13, 0x90, 0x01, 0, 0};
    for (uint32_t i = 0, x = 1; i < 400; ++i, x = x * 1103515245u + 12345u) image.push_back(uint8_t(x >> 16));
    for (uint8_t byte : {0x40, 0x00, 0x40, 0x00, 0x00, 0x00}) image.push_back(byte);
    return WithLength(image, static_cast<uint32_t>(image.size()));
}

std::vector<CutMovie> CutMovies() {
    const Bytes whole = WholeMovie();
    const auto length = static_cast<uint32_t>(whole.size());
    const Bytes cut = Cut(whole, AfterMetadata);
    Bytes checksumMissing = Compressed(whole, true);
    checksumMissing.resize(checksumMissing.size() - 4);
    return {
        {"whole", whole, false, 0, length},
        {"cut at a tag boundary", cut, false, AfterMetadata, length},
        {"cut one byte into a tag header", Cut(whole, AfterMetadata + 1), false, AfterMetadata + 1, length},
        {"cut two bytes into a long tag header", Cut(whole, 17), false, 17, length},
        {"cut before its End tag", Cut(whole, BeforeEnd), false, BeforeEnd, length},
        {"length too long, End tag there", WithLength(whole, length + 100), false, 0, length + 100},
        {"length too short, no End tag", WithLength(cut, 300), false, 0, 300},
        {"length 0, no End tag", WithLength(cut, 0), false, 0, 0},
        {"length that agrees, no End tag", WithLength(Cut(whole, BeforeEnd), BeforeEnd), false, 0, BeforeEnd},
        {"compressed whole", Compressed(whole, true), true, 0, length},
        {"zlib stream cut at a tag boundary", Compressed(cut, false), true, AfterMetadata, length},
        {"zlib stream cut, length 0", WithLength(Compressed(cut, false), 0), true, AfterMetadata, 0},
        {"zlib stream whole, data cut", Compressed(cut, true), true, AfterMetadata, length},
        {"zlib checksum missing after the End tag", checksumMissing, true, 0, length},
    };
}
