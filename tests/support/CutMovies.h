// Movies whose data stops before their End tag, made from one small movie:
// cut short (a download or a copy broken off), and the ones players accept
// all the same (a length field that is too long, too short or 0 while the
// tags are whole, a zlib stream that stops after all of the movie).
// Shared by the reader's, the driver's and the command line's tests of the
// same rule.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TestBytes.h"

// How a compressed movie's zlib stream ends: whole, or stopping after all
// of the data at one of the places where a copy broken off leaves it.
enum class ZlibEnd { Whole, ChecksumMissing, LastBlockUnfinished, NeverFinished };

struct CutMovie {
    std::string name;
    Bytes movie;
    bool compressed;
    // Where the reader finds the data of a movie cut short ends (the body
    // inflated); 0 for a movie players accept.
    uint32_t cutShortAt;
    uint32_t statedLength;  // the header's length field
    ZlibEnd zlibEnd = ZlibEnd::Whole;
};

// The movie whole: 427 bytes of ShowFrame, a Metadata tag of 400 bytes in
// the long form (it begins at byte 15), two ShowFrames and End.
Bytes WholeMovie();

// Every case: uncompressed and compressed, cut short and accepted.
std::vector<CutMovie> CutMovies();
