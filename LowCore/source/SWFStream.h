// The byte and bit buffer on which every SWF primitive is read and written.
//
// A stream either owns its bytes or views bytes that belong to someone else
// (tag and action bodies view the bytes of the movie). A read past the end
// fails, moves the cursor to the end and accumulates the missing byte count
// in a negative shortage, which records test to learn whether they were read
// whole. A view never changes size and is never rewritten in place.
#pragma once

#include <cstdint>
#include <cstdio>

#include "LowCoreObject.h"

class CLowCoreInterface;
class CSWFObject;

class CSWFStream : public CLowCoreObject {
public:
    CSWFStream() = default;
    ~CSWFStream() override;
    CSWFStream(const CSWFStream&) = delete;
    CSWFStream& operator=(const CSWFStream&) = delete;

    int GetClassID() const override { return ClassId::CSWFStream; }

    // Buffer and cursor.
    // Views `size` bytes at `bytes` without owning them; cursor, bit position
    // and shortage are reset. Size 0 leaves an empty owning stream.
    bool Assign(void* bytes, uint32_t size);
    bool SetSize(uint32_t n);
    void PSetSize(uint32_t n);
    bool SetMemorySize(uint32_t n);
    void SetPosition(uint64_t p);
    uint32_t GetPosition() const { return m_pData != nullptr ? m_Position : 0; }
    uint32_t GetSize() const { return m_pData != nullptr ? m_Size : 0; }
    uint8_t GetBitPos() const { return (m_pData == nullptr || m_Size == 0) ? 8 : m_BitPos; }
    bool OwnsData() const { return m_OwnsData; }
    // The bytes; null when the stream has none.
    const uint8_t* GetData() const { return m_pData; }
    uint8_t* GetData() { return m_pData; }
    // The byte at the cursor (null without a buffer).
    uint8_t* GetCurrent() { return m_pData != nullptr ? m_pData + m_Position : nullptr; }
    // The shortage while it is negative, else the bytes after the cursor.
    int64_t GetDataRest() const;
    // Whether no read, write or seek has run past the end since the shortage
    // was last cleared: how a record learns that it was read or written whole.
    bool NotOverrun() const { return GetDataRest() >= 0; }
    void SetBit(uint8_t b) { m_BitPos = (b >= 1 && b <= 8) ? b : 8; }
    void FlushBits();
    // Opens (n > 0) or closes (n < 0) a gap at the cursor; false on a view.
    bool Insert(int64_t n);
    void MakeCopy(CSWFStream*& copy) const;

    // Bits, most significant first. At most 32 bits a call.
    bool ReadBits(uint32_t* value, uint8_t n);
    bool WriteBits(uint32_t value, uint8_t n);
    uint32_t GetU(uint8_t n);
    bool ReadS(int32_t* value, uint8_t n);
    int32_t GetS(uint8_t n);
    bool ReadBool(bool* value);
    bool GetBool();

    // Little-endian integers.
    bool ReadU8(uint8_t* value);
    uint8_t GetU8();
    bool WriteU8(uint8_t value);
    bool ReadU16(uint16_t* value);
    uint16_t GetU16();
    int16_t GetS16();
    bool WriteU16(uint16_t value);
    bool WriteS16(int16_t value);
    bool ReadU32(uint32_t* value);
    uint32_t GetU32();
    int32_t GetS32();
    bool WriteU32(uint32_t value);
    bool WriteS32(int32_t value) { return WriteU32(static_cast<uint32_t>(value)); }

    // Byte copies, ignoring the bit position. The source of WriteBuf may lie
    // in this stream's own bytes.
    bool ReadBuf(void* dest, uint32_t n);
    bool WriteBuf(const void* src, uint32_t n);
    bool ReadStream(CSWFStream* dest, uint32_t n);
    bool WriteStream(CSWFStream* src, uint32_t n);

    // Fixed point: 16.16 in 32 bits, 8.8 in 16 bits, 16.16 in an n-bit field.
    // Writers round half away from zero and clamp to what the field holds.
    float GetFixed();
    bool WriteFixed(float value);
    float GetFixed8();
    bool WriteFixed8(float value);
    float GetFixedN(uint8_t n);
    bool WriteFixedN(float value, uint8_t n);

    bool ReadFloat(float* value);
    float GetFloat();
    bool WriteFloat(float value);
    // IEEE double stored as two little-endian words, high word first.
    bool ReadDouble(double* value);
    double GetDouble();
    bool WriteDouble(double value);
    bool ReadFloat16(float* value);
    bool WriteFloat16(float value);

    // Variable-length unsigned integer, 7 bits a byte, at most 5 bytes.
    bool ReadEncodedU32(uint32_t* value);
    uint32_t GetEncodedU32();
    bool WriteEncodedU32(uint32_t value);

    // Record framing. The body handed out views this stream's bytes.
    bool GetNexTag(uint16_t* code, bool* longHeader, CSWFStream* body);
    bool AppendTag(uint16_t code, bool longHeader, CSWFStream* body);
    bool GetNextAction(uint8_t* code, CSWFStream* body);
    bool AppendAction(uint8_t code, CSWFStream* body);

    // Files. Saving to a path writes a temporary file beside it and renames it
    // into place, so a failed save never leaves a partial file.
    bool LoadFromFile(const char* path);
    bool SaveToFile(const char* path) const;
    bool LoadFromFile(FILE* file);
    bool SaveToFile(FILE* file) const;
    bool WriteFile(FILE* file, uint32_t n);
    static uint64_t GetFileSize(FILE* file);

    CLowCoreInterface* m_pMessages = nullptr;

private:
    // Makes room for at least `n` bytes in an owned buffer.
    bool Reserve(uint32_t n);
    // Whether the `n` bytes at `bytes` overlap this stream's buffer.
    bool Holds(const void* bytes, uint32_t n) const;
    // Number of bytes a bit access of `n` bits touches from the cursor.
    uint32_t BytesTouched(uint8_t n) const;
    void AdvanceBits(uint8_t n);
    void ReleaseBuffer();
    void AddShortage(int64_t amount);

    uint8_t* m_pData = nullptr;
    uint32_t m_Position = 0;
    uint32_t m_Size = 0;
    uint32_t m_Capacity = 0;
    int64_t m_Shortage = 0;
    bool m_OwnsData = true;
    uint8_t m_BitPos = 8;
};

// The smallest bit count that holds `value` (0 for 0); a signed count
// includes the sign bit.
uint8_t GetBitsCount(int64_t value, bool isSigned);

// Whether `value` fits an unsigned or a two's-complement field of `bits` bits.
inline bool FitsUnsigned(int64_t value, unsigned bits) {
    return value >= 0 && (bits >= 63 || value < (int64_t{1} << bits));
}
inline bool FitsSigned(int64_t value, unsigned bits) {
    if (bits == 0) return value == 0;
    if (bits >= 64) return true;
    const int64_t limit = int64_t{1} << (bits - 1);
    return value >= -limit && value < limit;
}

// Reads `n` reserved bits; a value other than `expected` is reported and kept.
bool CheckReserved(CSWFObject* reporter, CSWFStream* stream, uint8_t n, uint32_t* value, uint32_t expected);
// True while the stream has not overrun; otherwise reports and returns false.
bool CheckDataLow(CSWFObject* reporter, CSWFStream* stream);

// Replace `n` bytes at the cursor by their inflated or deflated form. An
// inflate that fails sets *outOfMemory (when given) to whether memory ran
// out, rather than the bytes not inflating. A zlib stream cut short is
// inflated as far as it goes (and reported); *complete (when given) tells
// whether the bytes held the whole stream.
bool DeCompress(CSWFStream* stream, int64_t n, uint32_t estimate, bool* outOfMemory = nullptr,
                bool* complete = nullptr);
bool Compress(CSWFStream* stream, int64_t n);
// Like DeCompress, but replaces the bytes only when they inflate to the end
// of one valid zlib stream of at most `limit` bytes; otherwise nothing
// changes and the result is false.
bool DeCompressComplete(CSWFStream* stream, int64_t n, uint32_t estimate, uint64_t limit = UINT64_MAX,
                        bool* outOfMemory = nullptr);
// The inflate step: inflates the zlib stream at `src` into the `*destLen`
// bytes at `dest` and sets `*destLen` to the bytes that came out, also on
// failure. Returns zlib's status: Z_OK for a whole stream, Z_BUF_ERROR when
// `dest` was too small, Z_DATA_ERROR for bytes that are not zlib data or
// end before the stream does, Z_MEM_ERROR when memory ran out.
int my_uncompress(unsigned char* dest, unsigned long* destLen, unsigned char* src, unsigned long srcLen);
