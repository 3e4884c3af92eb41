#include "CutMovies.h"

#include <zlib.h>

#include <utility>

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

// The image's body deflated after its first 8 bytes, which become "CWS",
// its zlib stream ended as `end` says. Every unfinished form still inflates
// to all of the body: the body goes out with a flush, and only what follows
// it is missing.
Bytes Compressed(const Bytes& image, ZlibEnd end) {
    Bytes body(image.begin() + HeaderSize, image.end());
    Bytes out(compressBound(static_cast<uLong>(body.size())) + 64);
    z_stream zs{};
    deflateInit(&zs, 9);
    zs.next_in = body.data();
    zs.avail_in = static_cast<uInt>(body.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, end == ZlibEnd::Whole ? Z_FINISH : Z_SYNC_FLUSH);
    // After the flush, the end: an empty last block of two bytes, then the
    // 4-byte checksum.
    if (end == ZlibEnd::ChecksumMissing || end == ZlibEnd::LastBlockUnfinished) deflate(&zs, Z_FINISH);
    out.resize(out.size() - zs.avail_out);
    deflateEnd(&zs);
    if (end == ZlibEnd::ChecksumMissing) out.resize(out.size() - 4);
    if (end == ZlibEnd::LastBlockUnfinished) out.resize(out.size() - 5);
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
    const Bytes noEnd = WithLength(Cut(whole, BeforeEnd), BeforeEnd);
    std::vector<CutMovie> cases = {
        {"whole", whole, false, 0, length},
        {"cut at a tag boundary", cut, false, AfterMetadata, length},
        {"cut one byte into a tag header", Cut(whole, AfterMetadata + 1), false, AfterMetadata + 1, length},
        {"cut two bytes into a long tag header", Cut(whole, 17), false, 17, length},
        {"cut before its End tag", Cut(whole, BeforeEnd), false, BeforeEnd, length},
        {"length too long, End tag there", WithLength(whole, length + 100), false, 0, length + 100},
        {"length too short, no End tag", WithLength(cut, 300), false, 0, 300},
        {"length 0, no End tag", WithLength(cut, 0), false, 0, 0},
        {"length that agrees, no End tag", noEnd, false, 0, BeforeEnd},
        {"compressed whole", Compressed(whole, ZlibEnd::Whole), true, 0, length},
        {"zlib stream whole, data cut", Compressed(cut, ZlibEnd::Whole), true, AfterMetadata, length},
    };
    // A zlib stream that stops before its end cuts the movie short only when
    // the data it holds stops before both the End tag and the length the
    // header states.
    const std::pair<ZlibEnd, const char*> unfinished[] = {{ZlibEnd::ChecksumMissing, "checksum missing"},
                                                          {ZlibEnd::LastBlockUnfinished, "last block unfinished"},
                                                          {ZlibEnd::NeverFinished, "flushed, never finished"}};
    for (const auto& [zlibEnd, name] : unfinished) {
        const std::string zlib = std::string("zlib ") + name;
        const ZlibEnd end = zlibEnd;
        auto add = [&](const std::string& what, const Bytes& movie, uint32_t cutShortAt, uint32_t stated) {
            cases.push_back({zlib + ", " + what, Compressed(movie, end), true, cutShortAt, stated, end});
        };
        add("End tag there", whole, 0, length);
        add("no End tag, length that agrees", noEnd, 0, BeforeEnd);
        add("no End tag, length 0", WithLength(cut, 0), 0, 0);
        add("cut at a tag boundary", cut, AfterMetadata, length);
    }
    return cases;
}
