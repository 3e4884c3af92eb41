/*
 * A growable byte buffer with a bit cursor that reads and writes bit fields, little-endian
 * integers, fixed-point, float and half-float values, variable-length integers, and the framing of
 * tags and actions. Bits are taken most significant first from the byte at m_Position, and
 * m_BitPos counts the bits still unread in that byte (8 means aligned). Byte-sized reads and
 * writes go through the same bit path, so they stay unaligned after an odd bit field until
 * FlushBits is called. Reads past the end return false, park the cursor at the end and record a
 * negative m_Shortage, which GetDataRest reports until a seek within range or a resize clears it.
 * The buffer is either owned and grown with realloc, or borrowed through Assign, and a borrowed
 * buffer is never resized or freed.
 */
#include "SWFStream.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "LowCoreInterface.h"
#include "SWFObject.h"

namespace {

// Sizes and positions are 32-bit, so any growth beyond this limit fails.
constexpr uint32_t MaxStreamSize = std::numeric_limits<uint32_t>::max();

// Rounds half away from zero, saturating to [lo, hi]; NaN gives 0.
int64_t RoundToField(double product, int64_t lo, int64_t hi) {
    // Adding ±0.5 and truncating rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
    // Out-of-range values saturate, so 200.0 in 8.8 form (51200) becomes 32767.
    if (std::isnan(product)) return 0;
    const double rounded = product > 0 ? product + 0.5 : product - 0.5;
    if (rounded <= static_cast<double>(lo)) return lo;
    if (rounded >= static_cast<double>(hi)) return hi;
    return static_cast<int64_t>(rounded);
}

// Range of an n-bit two's-complement field: n = 4 gives [-8, 7], and n = 0 allows only 0.
int64_t SignedFieldMin(uint8_t n) { return n == 0 ? 0 : -(int64_t{1} << (n - 1)); }
int64_t SignedFieldMax(uint8_t n) { return n == 0 ? 0 : (int64_t{1} << (n - 1)) - 1; }

uint16_t Swap16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }
uint32_t Swap32(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24); }

// Keeps the low n bits and sign-extends them by flipping and subtracting the sign bit. For n = 4
// and value 12 (1100): sign 8, 12 ^ 8 = 4, and 4 - 8 = -4.
int32_t SignExtend(uint32_t value, uint8_t n) {
    if (n == 0) return 0;
    if (n >= 32) return static_cast<int32_t>(value);
    const uint32_t sign = uint32_t{1} << (n - 1);
    const uint32_t masked = value & ((sign << 1) - 1);
    return static_cast<int32_t>(masked ^ sign) - static_cast<int32_t>(sign);
}

}  // namespace

CSWFStream::~CSWFStream() { ReleaseBuffer(); }

// Only owned data is freed. Afterwards the stream is empty and counts as owning its absent buffer
// again, so later writes can grow it.
void CSWFStream::ReleaseBuffer() {
    if (m_OwnsData) std::free(m_pData);
    m_pData = nullptr;
    m_Position = m_Size = m_Capacity = 0;
    m_BitPos = 8;
    m_OwnsData = true;
}

// Shortages add up across failed reads, and the clamp stops repeated large misses from wrapping
// the signed total.
void CSWFStream::AddShortage(int64_t amount) {
    m_Shortage += amount;
    // Keep the count meaningful without letting it wrap.
    m_Shortage = std::max<int64_t>(m_Shortage, std::numeric_limits<int64_t>::min() / 2);
}

// Borrows the bytes without copying them, so they must outlive the stream and are never freed
// here. A null or empty input leaves an empty owned stream.
bool CSWFStream::Assign(void* bytes, uint32_t size) {
    ReleaseBuffer();
    m_Shortage = 0;
    if (bytes == nullptr || size == 0) return true;
    m_pData = static_cast<uint8_t*>(bytes);
    m_Size = m_Capacity = size;
    m_OwnsData = false;
    return true;
}

// Borrowed buffers refuse any resize. Only the capacity changes here; m_Size stays with the
// callers.
bool CSWFStream::SetMemorySize(uint32_t n) {
    if (!m_OwnsData) return false;
    if (n == 0) {
        std::free(m_pData);
        m_pData = nullptr;
        m_Capacity = 0;
        return true;
    }
    void* grown = std::realloc(m_pData, n);
    if (grown == nullptr) return false;
    m_pData = static_cast<uint8_t*>(grown);
    m_Capacity = n;
    return true;
}

// Growth is at least half the current capacity and at least 64 bytes. Capacity 100 asked for 120
// gets 150, and capacity 0 asked for 10 gets 64. If the larger allocation fails, exactly n is
// tried.
bool CSWFStream::Reserve(uint32_t n) {
    if (n <= m_Capacity) return true;
    // Grow geometrically so that writing a movie record by record costs
    // linear time; the size itself stays exact.
    const uint64_t wanted = std::max<uint64_t>({n, uint64_t{m_Capacity} + m_Capacity / 2, 64});
    const uint32_t capacity = static_cast<uint32_t>(std::min<uint64_t>(wanted, MaxStreamSize));
    return SetMemorySize(capacity) || SetMemorySize(n);
}

// New bytes are zeroed, and a cursor beyond the new end is pulled back to it and realigned. If
// memory cannot be reserved, the whole stream is emptied; SetSize detects that through the size
// mismatch.
void CSWFStream::PSetSize(uint32_t n) {
    if (!m_OwnsData || n == GetSize()) return;
    m_Shortage = 0;
    if (n == 0) {
        ReleaseBuffer();
        return;
    }
    if (!Reserve(n)) {
        ReleaseBuffer();
        return;
    }
    if (n > m_Size) std::memset(m_pData + m_Size, 0, n - m_Size);
    if (n < m_Position) {
        m_Position = n;
        m_BitPos = 8;
    }
    m_Size = n;
}

bool CSWFStream::SetSize(uint32_t n) {
    PSetSize(n);
    return GetSize() == n;
}

// A seek past the end parks the cursor at the end and records the overshoot as a negative
// shortage; the cap on p keeps that subtraction from overflowing. A seek within range clears the
// shortage. m_BitPos is left unchanged either way.
void CSWFStream::SetPosition(uint64_t p) {
    const uint32_t position = GetPosition();
    if (p == position) return;
    const uint32_t size = GetSize();
    if (p > size) {
        AddShortage(static_cast<int64_t>(size) - static_cast<int64_t>(std::min<uint64_t>(p, INT64_MAX / 4)));
        m_Position = size;
        return;
    }
    m_Shortage = 0;
    m_Position = static_cast<uint32_t>(p);
}

// After an overrun this returns the negative shortage, not the bytes left, so callers that compare
// it with a length treat it as too short.
int64_t CSWFStream::GetDataRest() const {
    if (m_Shortage < 0) return m_Shortage;
    return int64_t{GetSize()} - GetPosition();
}

// Drops the unread bits of a partial byte and moves to the next byte, adding a byte first when the
// cursor sits at the end.
void CSWFStream::FlushBits() {
    if (m_pData == nullptr || m_Size == 0 || m_BitPos == 8) return;
    m_BitPos = 8;
    if (m_Position >= m_Size) {
        if (!SetSize(m_Size + 1)) return;
    }
    SetPosition(uint64_t{m_Position} + 1);
}

// A positive n opens a gap of n bytes at the cursor by shifting the tail up; the gap keeps its old
// bytes. A negative n removes bytes after the cursor.
bool CSWFStream::Insert(int64_t n) {
    if (n == 0) return true;
    if (!m_OwnsData) return false;
    const uint32_t position = GetPosition();
    const uint32_t size = GetSize();
    if (n > 0) {
        if (uint64_t{size} + static_cast<uint64_t>(n) > MaxStreamSize) return false;
        const uint32_t grown = size + static_cast<uint32_t>(n);
        if (!Reserve(grown)) return false;
        std::memmove(m_pData + position + n, m_pData + position, size - position);
        m_Size = grown;
        return true;
    }
    const uint64_t removed = static_cast<uint64_t>(-n);
    if (removed >= uint64_t{size} - position) {
        // Everything from the cursor on goes (a removal past the end is cut
        // to the bytes that are there).
        if (removed > size) {
            PSetSize(0);
            return true;
        }
        m_Size = position;
        return true;
    }
    // Removal from inside the tail: with size 10, cursor 4 and n = -3, bytes 7 to 9 move down to
    // 4, and the size becomes 7.
    std::memmove(m_pData + position, m_pData + position + removed, size - position - removed);
    m_Size = size - static_cast<uint32_t>(removed);
    return true;
}

// Owned data is duplicated, while borrowed data is borrowed again, so that copy depends on the
// same lender. The cursor, bit position and shortage carry over, and the cursor is clamped if the
// copy could not be sized.
void CSWFStream::MakeCopy(CSWFStream*& copy) const {
    if (copy == this) return;
    delete copy;
    copy = new CSWFStream;
    if (m_pData != nullptr) {
        if (m_OwnsData) {
            if (copy->SetSize(m_Size)) std::memcpy(copy->m_pData, m_pData, m_Size);
        } else {
            copy->Assign(m_pData, m_Size);
        }
    }
    copy->m_Position = std::min(m_Position, copy->GetSize());
    copy->m_BitPos = m_BitPos;
    copy->m_Shortage = m_Shortage;
}

// Counts the bytes an n-bit access covers, from the current byte on. With 3 bits left (bp 3) and n
// = 5, 5 - 3 + 8 = 10 bits spans 2 bytes. n = 2 when aligned spans 1 byte.
uint32_t CSWFStream::BytesTouched(uint8_t n) const {
    const int bp = GetBitPos();
    const int bits = n - bp + 8;
    return bits <= 0 ? 0 : static_cast<uint32_t>((bits + 7) / 8);
}

// Moves whole bytes first, then the leftover bits, stepping to the next byte when they use up the
// current one. With bp 3 and n = 5, rest is -2, so the cursor advances one byte and bp becomes 6.
void CSWFStream::AdvanceBits(uint8_t n) {
    const int bp = GetBitPos();
    SetPosition(uint64_t{GetPosition()} + n / 8);
    int rest = bp - n % 8;
    if (rest <= 0) {
        SetPosition(uint64_t{GetPosition()} + 1);
        rest += 8;
    }
    m_BitPos = static_cast<uint8_t>(rest);
}

// If the field would run past the end, it records the shortage, parks the cursor aligned at the
// end and leaves *value untouched.
bool CSWFStream::ReadBits(uint32_t* value, uint8_t n) {
    if (n > 32) return false;
    if (n == 0) return true;
    const uint32_t touched = BytesTouched(n);
    const uint32_t position = GetPosition();
    const uint32_t size = GetSize();
    if (uint64_t{position} + touched > size) {
        AddShortage(int64_t{size} - position - touched);
        m_Position = size;
        m_BitPos = 8;
        return false;
    }
    uint32_t result = 0;
    const uint8_t* byte = m_pData + position;
    int bit = GetBitPos() - 1;
    for (uint8_t i = 0; i < n; ++i) {
        result = (result << 1) | ((*byte >> bit) & 1u);
        if (--bit < 0) {
            bit = 7;
            ++byte;
        }
    }
    if (value != nullptr) *value = result;
    AdvanceBits(n);
    return true;
}

// Grows the buffer so that every byte touched exists, with zeroed new bytes. Only the n target
// bits are set or cleared, so neighbouring fields in the same byte survive. The low n bits of
// value are written most significant first.
bool CSWFStream::WriteBits(uint32_t value, uint8_t n) {
    if (n > 32) return false;
    if (n == 0) return true;
    const uint32_t touched = BytesTouched(n);
    const uint32_t position = GetPosition();
    if (uint64_t{position} + touched > GetSize()) {
        if (uint64_t{position} + touched > MaxStreamSize || !SetSize(position + touched)) return false;
    }
    uint8_t* byte = m_pData + position;
    int bit = GetBitPos() - 1;
    for (int i = n - 1; i >= 0; --i) {
        const uint8_t mask = static_cast<uint8_t>(1u << bit);
        if ((value >> i) & 1u)
            *byte |= mask;
        else
            *byte &= static_cast<uint8_t>(~mask);
        if (--bit < 0) {
            bit = 7;
            ++byte;
        }
    }
    AdvanceBits(n);
    return true;
}

// The Get helpers return 0 on failure, so a stored zero and a short read look the same; use the
// Read forms to tell them apart.
uint32_t CSWFStream::GetU(uint8_t n) {
    uint32_t value = 0;
    return ReadBits(&value, n) ? value : 0;
}

bool CSWFStream::ReadS(int32_t* value, uint8_t n) {
    uint32_t raw = 0;
    if (!ReadBits(&raw, n)) return false;
    if (value != nullptr) *value = SignExtend(raw, n);
    return true;
}

int32_t CSWFStream::GetS(uint8_t n) {
    int32_t value = 0;
    return ReadS(&value, n) ? value : 0;
}

bool CSWFStream::ReadBool(bool* value) {
    uint32_t raw = 0;
    if (!ReadBits(&raw, 1)) return false;
    if (value != nullptr) *value = raw != 0;
    return true;
}

bool CSWFStream::GetBool() { return GetU(1) != 0; }

bool CSWFStream::ReadU8(uint8_t* value) {
    uint32_t raw = 0;
    if (!ReadBits(&raw, 8)) return false;
    if (value != nullptr) *value = static_cast<uint8_t>(raw);
    return true;
}

uint8_t CSWFStream::GetU8() {
    uint8_t value = 0;
    return ReadU8(&value) ? value : 0;
}

bool CSWFStream::WriteU8(uint8_t value) { return WriteBits(value, 8); }

bool CSWFStream::ReadU16(uint16_t* value) {
    uint32_t raw = 0;
    if (!ReadBits(&raw, 16)) return false;
    // ReadBits yields the first byte as the high byte, so the swap gives little-endian order:
    // bytes 34 12 read as 0x1234.
    if (value != nullptr) *value = Swap16(static_cast<uint16_t>(raw));
    return true;
}

uint16_t CSWFStream::GetU16() {
    uint16_t value = 0;
    return ReadU16(&value) ? value : 0;
}

int16_t CSWFStream::GetS16() { return static_cast<int16_t>(GetU16()); }

bool CSWFStream::WriteU16(uint16_t value) { return WriteBits(Swap16(value), 16); }
bool CSWFStream::WriteS16(int16_t value) { return WriteU16(static_cast<uint16_t>(value)); }

bool CSWFStream::ReadU32(uint32_t* value) {
    uint32_t raw = 0;
    if (!ReadBits(&raw, 32)) return false;
    if (value != nullptr) *value = Swap32(raw);
    return true;
}

uint32_t CSWFStream::GetU32() {
    uint32_t value = 0;
    return ReadU32(&value) ? value : 0;
}

int32_t CSWFStream::GetS32() { return static_cast<int32_t>(GetU32()); }

bool CSWFStream::WriteU32(uint32_t value) { return WriteBits(Swap32(value), 32); }

// A short read still copies the bytes that exist, moves the cursor to the end and records how many
// were missing.
bool CSWFStream::ReadBuf(void* dest, uint32_t n) {
    if (n == 0) return true;
    const int64_t rest = std::max<int64_t>(0, int64_t{GetSize()} - GetPosition());
    if (n > rest) {
        AddShortage(rest - n);
        if (dest != nullptr && rest > 0) std::memcpy(dest, m_pData + m_Position, static_cast<size_t>(rest));
        m_Position = GetSize();
        return false;
    }
    if (dest != nullptr) std::memcpy(dest, m_pData + m_Position, n);
    SetPosition(uint64_t{m_Position} + n);
    return true;
}

bool CSWFStream::WriteBuf(const void* src, uint32_t n) {
    if (n == 0) return true;
    const uint32_t position = GetPosition();
    const uint64_t end = uint64_t{position} + n;
    // The source may lie inside this very buffer. Growing may move the
    // buffer, so such a source is copied out before.
    std::vector<uint8_t> held;
    // Only growth can move the buffer, so the source is checked and copied out only then; memmove
    // covers overlap within range.
    if (end > GetSize()) {
        if (Holds(src, n)) {
            const auto* bytes = static_cast<const uint8_t*>(src);
            held.assign(bytes, bytes + n);
            src = held.data();
        }
        if (end > MaxStreamSize || !SetSize(static_cast<uint32_t>(end))) {
            AddShortage(-int64_t{n});
            return false;
        }
    }
    std::memmove(m_pData + position, src, n);
    SetPosition(end);
    return true;
}

bool CSWFStream::Holds(const void* bytes, uint32_t n) const {
    if (m_pData == nullptr) return false;
    // Compared as addresses: the source may be any buffer.
    const auto start = reinterpret_cast<uintptr_t>(bytes);
    const auto data = reinterpret_cast<uintptr_t>(m_pData);
    // The overlap test uses the capacity, since a source may lie in allocated bytes past the size.
    return start < data + m_Capacity && start + n > data;
}

bool CSWFStream::ReadStream(CSWFStream* dest, uint32_t n) {
    if (dest == nullptr) return false;
    if (n == 0) return true;
    // With too little data it records the shortage but leaves the cursor where it was. Data lands
    // at dest's cursor.
    if (uint64_t{GetPosition()} + n > GetSize()) {
        AddShortage(int64_t{GetSize()} - GetPosition() - n);
        return false;
    }
    if (!dest->WriteBuf(m_pData + m_Position, n)) return false;
    SetPosition(uint64_t{m_Position} + n);
    return true;
}

// Copies n bytes from src's cursor to this stream's cursor, moving both cursors.
bool CSWFStream::WriteStream(CSWFStream* src, uint32_t n) { return src != nullptr && src->ReadStream(this, n); }

// A 16.16 value: 0x00018000 reads as 1.5.
float CSWFStream::GetFixed() { return static_cast<float>(GetS32() / 65536.0); }

bool CSWFStream::WriteFixed(float value) {
    // The product is formed in float, so large values lose low fraction bits before rounding.
    const float product = value * 65536.0f;
    return WriteS32(static_cast<int32_t>(RoundToField(product, INT32_MIN, INT32_MAX)));
}

// An 8.8 value: 0x0180 reads as 1.5.
float CSWFStream::GetFixed8() { return static_cast<float>(GetS16() / 256.0); }

bool CSWFStream::WriteFixed8(float value) {
    const float product = value * 256.0f;
    return WriteS16(static_cast<int16_t>(RoundToField(product, INT16_MIN, INT16_MAX)));
}

// An n-bit signed field that still has 16 fraction bits: with n = 20, 98304 reads as 1.5.
float CSWFStream::GetFixedN(uint8_t n) {
    int32_t value = 0;
    if (!ReadS(&value, n)) return 0.0f;
    return static_cast<float>(value / 65536.0);
}

bool CSWFStream::WriteFixedN(float value, uint8_t n) {
    if (n > 32) return false;
    const float product = value * 65536.0f;
    // Saturates to the n-bit range: with n = 17, 1.0 or more is written as 65535, which reads back
    // as 65535/65536.
    const int64_t fixed = RoundToField(product, SignedFieldMin(n), SignedFieldMax(n));
    return WriteBits(static_cast<uint32_t>(fixed), n);
}

bool CSWFStream::ReadFloat(float* value) {
    uint32_t raw = 0;
    if (!ReadU32(&raw)) return false;
    if (value != nullptr) *value = std::bit_cast<float>(raw);
    return true;
}

float CSWFStream::GetFloat() {
    float value = 0.0f;
    return ReadFloat(&value) ? value : 0.0f;
}

bool CSWFStream::WriteFloat(float value) { return WriteU32(std::bit_cast<uint32_t>(value)); }

bool CSWFStream::ReadDouble(double* value) {
    uint32_t high = 0;
    uint32_t low = 0;
    // The high 32-bit word comes first, and each word is little-endian.
    if (!ReadU32(&high) || !ReadU32(&low)) return false;
    if (value != nullptr) *value = std::bit_cast<double>((uint64_t{high} << 32) | low);
    return true;
}

double CSWFStream::GetDouble() {
    double value = 0.0;
    return ReadDouble(&value) ? value : 0.0;
}

bool CSWFStream::WriteDouble(double value) {
    const uint64_t raw = std::bit_cast<uint64_t>(value);
    return WriteU32(static_cast<uint32_t>(raw >> 32)) && WriteU32(static_cast<uint32_t>(raw));
}

// A half float with exponent bias 15: 0x3C00 has exponent 15 and mantissa 0, so 1024 * 2^-10 =
// 1.0. Exponent 0 gives the subnormal mantissa * 2^-24, and a negative zero reads as +0.
bool CSWFStream::ReadFloat16(float* value) {
    if (value == nullptr) return false;
    uint16_t raw = 0;
    if (!ReadU16(&raw)) {
        *value = 0.0f;
        return false;
    }
    const bool negative = (raw & 0x8000u) != 0;
    const int exponent = (raw >> 10) & 0x1F;
    const int mantissa = raw & 0x3FF;
    double magnitude;
    if (exponent == 0) {
        magnitude = std::ldexp(mantissa, -24);
        if (mantissa == 0) {
            *value = 0.0f;
            return true;
        }
    } else if (exponent < 31) {
        magnitude = std::ldexp(1024 + mantissa, exponent - 25);
    } else {
        // The format has no infinities or NaNs here: both read as the largest value.
        *value = (mantissa == 0 && negative) ? -65504.0f : 65504.0f;
        return true;
    }
    *value = static_cast<float>(negative ? -magnitude : magnitude);
    return true;
}

bool CSWFStream::WriteFloat16(float value) {
    // Zero and NaN both write as +0, and infinities write the top pattern, which reads back as
    // ±65504.
    if (value == 0.0f || std::isnan(value)) return WriteU16(0);
    const uint16_t sign = std::signbit(value) ? 0x8000 : 0;
    if (std::isinf(value)) return WriteU16(sign | 0x7FFF);
    int e = 0;
    // frexp gives a fraction in [0.5, 1): shift to [1, 2).
    const float fraction = std::frexp(std::fabs(value), &e) * 2.0f;
    const int exponent = e - 1;
    if (exponent >= 16) return WriteU16(sign | 0x7FFF);
    if (exponent < -14) {
        // Below the normal range: magnitudes from 2^-15 round to zero, smaller
        // ones to the smallest normal value, as the splitting rule gives. Zero
        // is written without its sign, as readers read a negative zero as +0,
        // so that a value read and written comes back the same.
        return WriteU16(exponent == -15 ? 0 : static_cast<uint16_t>(sign | 0x0400));
    }
    // 3.0 gives fraction 1.5 and exponent 1, so the mantissa is 1536 - 1024 = 512 and the field is
    // 16, written as 0x4200. A mantissa that rounds up to 1024 carries into the exponent.
    int mantissa = static_cast<int>(std::floor(static_cast<double>(fraction * 1024.0f) + 0.5)) - 1024;
    int field = exponent + 15;
    if (mantissa >= 1024) {
        mantissa = 0;
        ++field;
    }
    return WriteU16(static_cast<uint16_t>(sign | (field << 10) | mantissa));
}

// Reads up to five bytes, 7 bits each with the low group first; a clear top bit ends the value.
// Bytes AC 02 give 44 + 2 * 128 = 300. A failed byte read stops early but still returns true with
// the bits gathered.
bool CSWFStream::ReadEncodedU32(uint32_t* value) {
    if (value == nullptr) return false;
    uint32_t result = 0;
    for (int k = 0; k < 5; ++k) {
        uint8_t byte = 0;
        if (!ReadU8(&byte)) break;
        result |= static_cast<uint32_t>(byte & 0x7F) << (7 * k);
        if ((byte & 0x80) == 0) break;
    }
    *value = result;
    return true;
}

uint32_t CSWFStream::GetEncodedU32() {
    uint32_t value = 0;
    ReadEncodedU32(&value);
    return value;
}

// 300 writes as AC 02, and zero writes a single 00 byte.
bool CSWFStream::WriteEncodedU32(uint32_t value) {
    do {
        uint8_t byte = value & 0x7F;
        value >>= 7;
        if (value != 0) byte |= 0x80;
        if (!WriteU8(byte)) return false;
    } while (value != 0);
    return true;
}

bool CSWFStream::GetNexTag(uint16_t* code, bool* longHeader, CSWFStream* body) {
    uint16_t header = 0;
    if (!ReadU16(&header)) return false;
    // The code is held in the upper 10 bits of the header and the length in the lower 6: header
    // 0x0443 means code 17 and length 3. A length of 0x3F means a 32-bit length follows.
    const uint16_t tagCode = header >> 6;
    uint32_t length = header & 0x3F;
    if (code != nullptr) *code = tagCode;
    if (longHeader != nullptr) *longHeader = length == 0x3F;
    if (length == 0) {
        if (body != nullptr) body->Assign(nullptr, 0);
        return true;
    }
    if (length == 0x3F && !ReadU32(&length)) return false;
    const int64_t rest = GetDataRest();
    // A body longer than the data left stops navigation, with the cursor left after the header.
    if (rest < 0 || static_cast<uint64_t>(rest) < length) {
        if (m_pMessages != nullptr)
            m_pMessages->AddMessage(this, MessageCode::ReadPastEnd, 0, MessageLevel::Fatal,
                                    "Requied size:%d, from absolute rest:%d. Real data size:%d, Offset:%d, "
                                    "tag ID:%d, navigation terminated.",
                                    static_cast<int>(length), static_cast<int>(rest), static_cast<int>(GetSize()),
                                    static_cast<int>(GetPosition()), static_cast<int>(tagCode));
        return false;
    }
    // The body borrows this stream's bytes, so it is valid only while this buffer is neither freed
    // nor moved.
    if (body != nullptr) body->Assign(m_pData + m_Position, length);
    SetPosition(uint64_t{m_Position} + length);
    return true;
}

bool CSWFStream::AppendTag(uint16_t code, bool longHeader, CSWFStream* body) {
    // The code must fit in the header's 10 bits.
    if (code > 0x3FF) return false;
    if (body == nullptr || body->GetSize() == 0) {
        if (body == nullptr) return WriteU16(static_cast<uint16_t>(code << 6));
        // An empty body keeps a long header when it was read in that form.
        if (!longHeader) return WriteU16(static_cast<uint16_t>(code << 6));
        return WriteU16(static_cast<uint16_t>(code << 6 | 0x3F)) && WriteU32(0);
    }
    const uint32_t size = body->GetSize();
    // 63 is the escape value, so bodies of 63 bytes or more, like any body read with a long
    // header, use the 32-bit length.
    const bool useLong = longHeader || size > 62;
    if (useLong) {
        if (!WriteU16(static_cast<uint16_t>(code << 6 | 0x3F)) || !WriteU32(size)) return false;
    } else if (!WriteU16(static_cast<uint16_t>(code << 6 | size))) {
        return false;
    }
    // The body is sent from its start, whatever its cursor was, and ends with its cursor at its
    // end.
    body->SetPosition(0);
    return body->ReadStream(this, size);
}

bool CSWFStream::GetNextAction(uint8_t* code, CSWFStream* body) {
    uint8_t actionCode = 0;
    if (!ReadU8(&actionCode)) return false;
    if (code != nullptr) *code = actionCode;
    // Codes below 0x80 carry no length and no body; all others carry a 16-bit length.
    if (actionCode < 0x80) {
        if (body != nullptr) body->Assign(nullptr, 0);
        return true;
    }
    uint16_t length = 0;
    if (!ReadU16(&length)) return false;
    const int64_t rest = GetDataRest();
    if (rest < 0 || rest < length) {
        if (m_pMessages != nullptr)
            m_pMessages->AddMessage(this, MessageCode::ReadPastEnd, 0, MessageLevel::Fatal,
                                    "Requied size:%d, from absolute rest:%d. Real data size:%d, Offset:%d, "
                                    "action ID:%d, navigation terminated.",
                                    static_cast<int>(length), static_cast<int>(rest), static_cast<int>(GetSize()),
                                    static_cast<int>(GetPosition()), static_cast<int>(actionCode));
        return false;
    }
    if (body != nullptr) body->Assign(length != 0 ? m_pData + m_Position : nullptr, length);
    SetPosition(uint64_t{m_Position} + length);
    return true;
}

bool CSWFStream::AppendAction(uint8_t code, CSWFStream* body) {
    // The code byte is written before the body is checked, so a body too large for 16 bits fails
    // after that byte is already in the stream.
    if (!WriteU8(code)) return false;
    if (code < 0x80) return true;
    if (body == nullptr) return WriteU16(0);
    const uint32_t size = body->GetSize();
    if (size > 0xFFFF) return false;
    body->SetPosition(0);
    return WriteU16(static_cast<uint16_t>(size)) && body->ReadStream(this, size);
}

uint8_t GetBitsCount(int64_t value, bool isSigned) {
    if (value == 0) return 0;
    const uint64_t bits = static_cast<uint64_t>(value);
    // Unsigned: 5 needs 3 bits, and a negative value needs all 64.
    if (!isSigned) return value < 0 ? 64 : static_cast<uint8_t>(64 - std::countl_zero(bits));
    // Signed counts include a sign bit: 5 needs 4 bits (0101), -4 needs 3 (100), and -1 needs 1.
    const int leading = value < 0 ? std::countl_one(bits) : std::countl_zero(bits);
    return static_cast<uint8_t>(64 - leading + 1);
}

bool CheckReserved(CSWFObject* reporter, CSWFStream* stream, uint8_t n, uint32_t* value, uint32_t expected) {
    uint32_t read = 0;
    // A read that fails is fatal and returns false. A value other than the expected one only
    // warns, and the call still succeeds with that value.
    if (stream == nullptr || !stream->ReadBits(&read, n)) {
        if (reporter != nullptr) reporter->Report(MessageCode::InvalidParameter, 0, MessageLevel::Fatal);
        return false;
    }
    if (value != nullptr) *value = read;
    if (read != expected && reporter != nullptr)
        reporter->Report(MessageCode::InvalidReserved, read, MessageLevel::Warning);
    return true;
}

bool CheckDataLow(CSWFObject* reporter, CSWFStream* stream) {
    // Passes while the stream has not overrun; otherwise it reports a read past the end on the
    // reporter, if there is one.
    if (stream != nullptr && stream->NotOverrun()) return true;
    if (reporter != nullptr) reporter->Report(MessageCode::ReadPastEnd, 0, MessageLevel::Error);
    return false;
}
