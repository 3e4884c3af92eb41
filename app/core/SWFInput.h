// The SWF bytes of a task's file: a whole movie, or the movie a projector
// carries before its 8-byte trailer.
//
// Trailers (the last 8 bytes of a projector of `size` bytes; L is the length
// of the movie, which lies in the L bytes right before the trailer):
//   Mac:     L big-endian, then the magic 0xFA123456 big-endian
//   Windows: the magic little-endian, then L little-endian
// A trailer is valid when the magic matches and 0 < L < size - 8.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

enum class ProjectorKind { Mac, Windows };

struct MovieRange {
    uint64_t offset;
    uint32_t length;
};

// Where the movie of a projector of `fileSize` bytes lies, from its last 8
// bytes; nothing when the trailer is not valid.
std::optional<MovieRange> ProjectorMovieRange(ProjectorKind kind, std::span<const uint8_t, 8> trailer,
                                              uint64_t fileSize);

// Why a file gave no movie bytes.
enum class SWFInputFailure {
    Unreadable,  // no regular file there, or it could not be read
    NoTrailer,   // neither a movie by its name nor a projector by its trailer
    TooLarge,    // larger than a movie can be (4 GiB - 1)
};

// The movie bytes of the file at `path`, by the extension of its name:
// - "swf" or "flv" (any letter case): the whole file;
// - "exe": a Windows projector;
// - any other or none: a Mac projector when its last 4 bytes are the Mac
//   magic (there are no file types to tell applications by).
// Nothing for an unreadable file, a file of another kind, an invalid trailer,
// or a movie larger than a movie can be; `failure` (when given) says which.
std::optional<std::vector<uint8_t>> dataWithContentsOfSWF(const std::string& path, SWFInputFailure* failure = nullptr);

// Whether a file may enter the task list: a regular file named "swf" or "exe"
// (any letter case), or a Mac projector by its trailer's magic.
bool IsMovieFile(const std::string& path);
