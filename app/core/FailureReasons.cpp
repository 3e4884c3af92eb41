/*
 * Turns failure kinds, library codes and exceptions into localised sentences for a file's log.
 * Formatted fills a string-table text one value at a time through FormatString. ReportCause and
 * ExceptionCause supply causes that StepFailureReason wraps with the step's name.
 */
#include "FailureReasons.h"

#include <algorithm>
#include <new>

#include "Document.h"
#include "LocalizedStrings.h"
#include "LowCoreInterface.h"

namespace {

// The first three bytes of an LZMA-compressed movie, a kind of movie the
// library does not read.
constexpr uint8_t LzmaSignature[] = {'Z', 'W', 'S'};

std::string Formatted(const char* key, const std::string& first) { return FormatString(LocalizedString(key), first); }

// The key's text is formatted with the first value, and that result with the second, so the order
// of the values matters.
std::string Formatted(const char* key, const std::string& first, const std::string& second) {
    return FormatString(Formatted(key, first), second);
}

// This is false when the movie is shorter than the prefix, so a file of one or two bytes is never
// taken for LZMA.
bool StartsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

}  // namespace

// Any value outside the listed cases also falls through to the unreadable reason.
std::string InputFailureReason(SWFInputFailure failure) {
    switch (failure) {
        case SWFInputFailure::NoTrailer: return LocalizedString("NoTrailerReason");
        case SWFInputFailure::TooLarge: return LocalizedString("TooLargeReason");
        case SWFInputFailure::Unreadable: break;
    }
    return LocalizedString("UnreadableReason");
}

std::string ReadFailureReason(std::span<const uint8_t> movie, int32_t code) {
    // An empty movie is reported as empty whatever the code says.
    if (movie.empty()) return LocalizedString("EmptyFileReason");
    switch (code) {
        case MessageCode::InvalidCompressionFlag:
            // Only this code looks at the bytes, to tell an LZMA movie from a file that is not a
            // movie at all.
            if (StartsWith(movie, LzmaSignature)) return LocalizedString("LzmaReason");
            return LocalizedString("NotSWFReason");
        case MessageCode::InvalidFileHeader: return LocalizedString("NotSWFReason");
        case MessageCode::CantDecompress: return LocalizedString("NotInflatedReason");
        case MessageCode::FileCorrupted: return LocalizedString("CutHeaderReason");
        default: break;
    }
    // Any other code goes to ReportCause with no class, so CantWrite here gives the library's own
    // message.
    return Formatted("NotReadReason", ReportCause(code, {}));
}

std::string CutTagReason(const CSWF& document) {
    // A compressed movie gets its own text because the offset counts in the unpacked movie.
    const char* key = document.m_pHeader->m_Compressed ? "CutTagCompressedReason" : "CutTagReason";
    return Formatted(key, std::to_string(document.m_pTags->m_CutTagOffset));
}

std::string CutShortReason(const CSWF& document) {
    const char* key = document.m_pHeader->m_Compressed ? "CutShortCompressedReason" : "CutShortReason";
    // The values are where the data stopped and the length the header declares.
    return Formatted(key, std::to_string(document.m_CutShortAt), std::to_string(document.m_pHeader->m_FileLength));
}

std::string StepFailureReason(const char* step, const std::string& cause) {
    return Formatted("StepFailedReason", LocalizedString(step), cause);
}

// The exception is rethrown to learn its type. bad_alloc is caught before std::exception, from
// which it derives, or it would never be reached. Anything not derived from std::exception gives
// the unknown cause.
std::string ExceptionCause(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return LocalizedString("OutOfMemoryCause");
    } catch (const std::exception& thrown) {
        return Sentence(thrown.what());
    } catch (...) {}
    return LocalizedString("UnknownCause");
}

// A CantWrite report names the class of its object when one is known; otherwise it falls to the
// library message like any other code.
std::string ReportCause(int32_t code, const std::string& sourceClass) {
    switch (code) {
        case 0:
        case MessageCode::Unknown: return LocalizedString("UnknownCause");
        case MessageCode::CantCreate: return LocalizedString("OutOfMemoryCause");
        case MessageCode::CantWrite:
            if (!sourceClass.empty()) return Formatted("ValueDoesNotFitCause", sourceClass);
            break;
        default: break;
    }
    return Sentence(LocalizedString(GetErrorMessage(static_cast<uint32_t>(code))));
}

// Only an ASCII lowercase first letter is capitalised, and a text already ending in '.' is left as
// it is: "bad data" becomes "Bad data.", and an empty text stays empty.
std::string Sentence(std::string text) {
    if (text.empty()) return text;
    if (text.front() >= 'a' && text.front() <= 'z') text.front() = static_cast<char>(text.front() - 'a' + 'A');
    if (text.back() != '.') text += '.';
    return text;
}
