// Small movies and files made in the test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// A movie of one frame: header with an empty frame rectangle, frame rate 12,
// the tag records given, then ShowFrame and End.
inline Bytes Movie(const Bytes& tags = {}, uint8_t signature = 'F') {
    Bytes image = {signature, 'W', 'S', 6, 0, 0, 0, 0, 0x00, 0x00, 0x0C, 1, 0};
    for (uint8_t byte : tags) image.push_back(byte);
    for (uint8_t byte : {0x40, 0x00, 0x00, 0x00}) image.push_back(byte);
    const auto length = static_cast<uint32_t>(image.size());
    for (int i = 0; i < 4; ++i) image[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    return image;
}

// A tag of a code no movie uses, which the reader reports as unknown.
inline const Bytes kUnknownTag = {0x00, 0xFA};

// A Metadata tag of 200 letters: a movie holding it gets smaller when
// recompressed, so its optimised output is written rather than its input.
inline Bytes CompressibleTag() {
    Bytes tag = {0x7F, 0x13, 200, 0, 0, 0};  // code 77, long header
    for (int i = 0; i < 199; ++i) tag.push_back('a');
    tag.push_back(0);
    return tag;
}

// The windows projector of `movie`: a stub, the movie, the trailer.
inline Bytes WindowsProjector(const Bytes& movie) {
    Bytes file(100, 0xEE);
    for (uint8_t byte : movie) file.push_back(byte);
    const auto size = static_cast<uint32_t>(movie.size());
    for (uint8_t byte : {0x56, 0x34, 0x12, 0xFA}) file.push_back(byte);
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(size >> (8 * i)));
    return file;
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
