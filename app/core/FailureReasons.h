// Why a file failed, in words for its user: the sentence under a failed
// file's error line in the run's log, which its task row shows too.
#pragma once

#include <cstdint>
#include <exception>
#include <span>
#include <string>

#include "SWFInput.h"

class CSWF;

// Why the file gave no movie bytes.
std::string InputFailureReason(SWFInputFailure failure);

// Why the movie did not read: the library's last report on it (`code`) and,
// for a signature it does not know, what the first bytes say.
std::string ReadFailureReason(std::span<const uint8_t> movie, int32_t code);

// A movie whose data ends inside a tag (CTagsItem::m_CutTagOffset); in a
// compressed movie the offset is one in the unpacked movie, not in the file.
std::string CutTagReason(const CSWF& document);

// A movie that read as far as it goes but was cut short (CSWF::m_CutShortAt).
std::string CutShortReason(const CSWF& document);

// A step of the optimisation that failed: its name (a string-table key) and
// the cause, a sentence of its own.
std::string StepFailureReason(const char* step, const std::string& cause);

// The cause of a failure: what was thrown, or a report of the library (its
// code, and the class of the object it came from when there was one).
std::string ExceptionCause(const std::exception_ptr& error);
std::string ReportCause(int32_t code, const std::string& sourceClass);

// A text as a sentence: a capital first letter and a full stop at its end.
std::string Sentence(std::string text);
