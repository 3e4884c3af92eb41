// The driver's own failure: a code whose log text comes from a fixed table.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

enum class OptimizationErrorCode : int32_t {
    Cancelled = 0,
    Unknown = 1,       // the input bytes were not taken into the stream; any failure not the driver's own
    CantRead = 2,      // never raised; keeps the numbering
    NotValidSWF = 3,   // no movie bytes, or the movie does not parse
    NotOptimized = 4,  // the document was not written, or a pass failed
    NotWritten = 5,    // the output file was not written
};

// The log text of each code, indexed by the code: string-table keys used as
// formats with one argument, the path of the file (the output path for 5).
inline constexpr std::array<const char*, 6> ErrorMessagesFormat = {
    "CanceledString",
    "Unknown error for file \"%@\"",
    "Can't read file \"%@\"",
    "File \"%@\" is not valid SWF",
    "Can't optimize file \"%@\"",
    "Can't write file \"%@\"",
};

// The header of a file's messages in the run's log.
inline constexpr const char* LogString = "Debugger log for \"%@\"";

// The line a file's log gets when its optimised movie came out no smaller
// than the movie as read, which is then written as it was read.
inline constexpr const char* KeptAsReadString = "KeptAsReadString";

// The line a file's log gets when compression was asked for a movie whose
// version (the argument) is older than compressed movies: it is written
// uncompressed.
inline constexpr const char* UncompressedVersionString = "UncompressedVersionString";

// The line a file's log gets when its compressed data stopped before the
// end of its zlib stream although the movie in it was whole: it is written
// rewritten, with a whole stream, never as it was read.
inline constexpr const char* UnfinishedZlibString = "UnfinishedZlibString";

inline constexpr const char* TRErrorName = "Trevasse Error";

class OptimizationError : public std::exception {
public:
    // `reason`: what went wrong, a sentence in plain words (FailureReasons.h).
    explicit OptimizationError(OptimizationErrorCode code, std::string reason = {})
        : m_Code(code), m_Reason(std::move(reason)) {}
    const char* what() const noexcept override { return TRErrorName; }
    OptimizationErrorCode code() const { return m_Code; }
    const std::string& reason() const { return m_Reason; }

private:
    OptimizationErrorCode m_Code;
    std::string m_Reason;
};
