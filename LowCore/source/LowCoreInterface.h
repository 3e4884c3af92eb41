// The message sink through which the library reports everything it meets.
// The library never throws and never prints: it reports here and returns false.
#pragma once

#include <cstdint>

class CLowCoreObject;

// Message codes, reported with a fixed text each.
namespace MessageCode {
inline constexpr int32_t Unknown = 0x8000;
inline constexpr int32_t RestTooLarge = 0x8001;
inline constexpr int32_t ReadPastEnd = 0x8002;
inline constexpr int32_t CantDecompress = 0x8003;
inline constexpr int32_t CompressedWithoutFlag = 0x8004;
inline constexpr int32_t FileSizeMissing = 0x8005;
inline constexpr int32_t InvalidCompressionFlag = 0x8006;
inline constexpr int32_t InvalidFileHeader = 0x8007;
inline constexpr int32_t CantReadTag = 0x8008;
inline constexpr int32_t InvalidReserved = 0x8009;
inline constexpr int32_t DumpCut = 0x800A;
inline constexpr int32_t NoOutEstimate = 0x800B;
inline constexpr int32_t NotAssigned = 0x800C;
inline constexpr int32_t FileCorrupted = 0x800D;
inline constexpr int32_t InvalidVersion = 0x800E;
inline constexpr int32_t InvalidParameter = 0x800F;
inline constexpr int32_t UnknownTag = 0x8010;
inline constexpr int32_t UnknownAction = 0x8011;
inline constexpr int32_t CantReadAction = 0x8012;
inline constexpr int32_t MoreFrames = 0x8013;
inline constexpr int32_t FewerFrames = 0x8014;
inline constexpr int32_t MissingInVersion = 0x8015;
inline constexpr int32_t ZlibNotApplied = 0x8016;
inline constexpr int32_t CantCreate = 0x8017;
inline constexpr int32_t CantRead = 0x8018;
inline constexpr int32_t CantWrite = 0x8019;
inline constexpr int32_t FontBoundsAbsent = 0x801A;
inline constexpr int32_t BranchOffset = 0x801B;
inline constexpr int32_t DataSmallTagBig = 0x801C;
inline constexpr int32_t First = Unknown;
inline constexpr int32_t Last = DataSmallTagBig;
}  // namespace MessageCode

// Severity levels.
namespace MessageLevel {
inline constexpr uint8_t Message = 1;
inline constexpr uint8_t Hint = 2;
inline constexpr uint8_t Warning = 3;
inline constexpr uint8_t Error = 4;
inline constexpr uint8_t Fatal = 5;
inline constexpr uint8_t System = 6;
inline constexpr uint8_t Internal = 7;
}  // namespace MessageLevel

class CLowCoreInterface {
public:
    virtual ~CLowCoreInterface() = default;

    // A free text, printf-style.
    virtual void AddString(const char* format, ...) = 0;
    // A coded message. Implementations store `code` in m_LastCode before
    // anything else: list readers decide how to go on from it.
    virtual void AddMessage(CLowCoreObject* source, int32_t code, int64_t value, uint8_t level, const char* format,
                            ...) = 0;
    // Whether a graphic filter record was met since the sink was made.
    virtual bool containsFilter() = 0;
    // Called for every graphic filter record read or written.
    virtual void foundFilter() = 0;

    // Nesting depth of the record being read, raised and lowered by the lists.
    int32_t m_Depth = 0;
    // Code of the last coded message taken.
    int32_t m_LastCode = MessageCode::Unknown;
};

// The text of a message code; empty outside the known range.
const char* GetErrorMessage(uint32_t code);
// The label of a severity level; empty above 7.
const char* ConvertErrorType(uint8_t level);
