// Small helpers for tests that build byte streams.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "SWFStream.h"

using Bytes = std::vector<uint8_t>;

inline Bytes Contents(const CSWFStream& s) {
    return s.GetSize() ? Bytes(s.GetData(), s.GetData() + s.GetSize()) : Bytes{};
}

inline void Fill(CSWFStream& s, const Bytes& bytes) {
    s.SetSize(0);
    s.WriteBuf(bytes.data(), static_cast<uint32_t>(bytes.size()));
    s.SetPosition(0);
}

// Builds a record by its bit fields, most significant first; negative values
// go in two's complement.
class BitBuilder {
public:
    BitBuilder& U(uint32_t value, uint8_t width) {
        m_Fields.push_back({value, width});
        return *this;
    }
    BitBuilder& S(int32_t value, uint8_t width) { return U(static_cast<uint32_t>(value), width); }
    // Pads to the next byte.
    BitBuilder& Align() { return U(0, 0); }
    BitBuilder& U16(uint16_t value) { return Align().U(value & 0xFF, 8).U(value >> 8, 8); }
    BitBuilder& U32(uint32_t value) {
        return U16(static_cast<uint16_t>(value)).U16(static_cast<uint16_t>(value >> 16));
    }
    BitBuilder& Raw(const Bytes& bytes) {
        Align();
        for (const uint8_t b : bytes) U(b, 8);
        return *this;
    }
    Bytes Done() const {
        CSWFStream s;
        for (const Field& f : m_Fields) {
            if (f.width == 0) s.FlushBits();
            EXPECT_TRUE(s.WriteBits(f.value, f.width));
        }
        s.FlushBits();
        return Contents(s);
    }

private:
    struct Field {
        uint32_t value;
        uint8_t width;  // 0: pad to the byte
    };
    std::vector<Field> m_Fields;
};
