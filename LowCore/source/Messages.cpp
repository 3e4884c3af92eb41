/*
 * Maps message codes and severity levels to their fixed texts. Both lookups index a table by the
 * value and return an empty string outside its range rather than failing.
 */
#include "LowCoreInterface.h"

namespace {

// The texts are the system's own, misspellings included: logs and the
// people who read them compare them as they stand.
const char* const ErrorMessages[] = {
    "Unknown error; the code is:",
    "The rest of data is too large",
    "Read data is more than the file size",
    "Can't decompress",
    "File compressed, but compression flag is not set",
    "Internal file size is missing",
    "Invalid compression flag",
    "Invalid file header",
    "Cant read tag",
    "Invalid reserved data flag",
    "The data in the memory dump was cut before reading",
    "Nececarry ZLib parameter (outestimate) is not set",
    "The object to access is not assigned",
    "File is corrupted or missing",
    "Invalid file version flag",
    "Trying to set invalid object as parameter",
    "Found unknown tag",
    "Found unknown action",
    "Can't read action",
    "The number of real frames is more than the specified one",
    "The number of real frames is less than the specified one",
    "Parameter is missing in this file version",
    "Zlib compression not applied",
    "Can't allocate memory to create object",
    "Can't execute reading process",
    "Can't execute writing process",
    "Mandatory field FontBoundsTable is absent",
    "Error count IndexBranchOffset BranchOffset",
    "Data small read big Tag",
};
// Keeps the table and the code range the same length, so adding a code without a text, or a text
// without a code, stops the build.
static_assert(sizeof(ErrorMessages) / sizeof(ErrorMessages[0]) == MessageCode::Last - MessageCode::First + 1);

// Indexed directly by severity level; entry 0 has no level and stays empty.
const char* const ErrorPredictions[] = {
    "", " Message", "{Hint}", "(Warning)", " Error", " Fatal error", " System error", "(:Internal error:)",
};

}  // namespace

// Codes are offset from the first code: 0x8019 gives index 25, "Can't execute writing process".
// Codes below 0x8000 or above 0x801C give an empty string.
const char* GetErrorMessage(uint32_t code) {
    if (code < static_cast<uint32_t>(MessageCode::First) || code > static_cast<uint32_t>(MessageCode::Last)) return "";
    return ErrorMessages[code - MessageCode::First];
}

// Levels 0 to 7 index the table directly, so 3 gives "(Warning)"; any level from 8 up gives an
// empty string.
const char* ConvertErrorType(uint8_t level) {
    if (level >= sizeof(ErrorPredictions) / sizeof(ErrorPredictions[0])) return "";
    return ErrorPredictions[level];
}
