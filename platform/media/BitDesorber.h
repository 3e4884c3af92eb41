// A most-significant-bit-first reader over a chain of input trays that can
// stop in the middle of a field and go on when the next chunk arrives: a
// field that does not fit the bytes at hand leaves them in a small carry
// tray, which is read before the next input.
#pragma once

#include <cstdint>

#include "SoundTray.h"

namespace Bulkee::Channel {

class BitDesorber {
public:
    // Empties the reader and gives the carry room for `carryRoom` bytes.
    void MakeReady(uint32_t carryRoom);
    // No bits, an empty carry, no input.
    void Clean();
    // The chunk read after the carry (not owned).
    void SetInput(Soddy::Spool::Tray* input) { m_pInput = input; }

    // Whether `n` bits are at hand; when they are not, the input's unread
    // bytes move into the carry and the read waits for the next chunk.
    bool Ensure(uint32_t n);
    // The next bit; 0 when no byte is left.
    uint32_t Get();
    // `n` bits (at most 32), the first read most significant; false, reading
    // nothing, when they are not at hand.
    bool GetUnsigned(int n, uint32_t* value);
    // As GetUnsigned, sign-extended from the first bit read.
    bool GetSigned(int n, int32_t* value);

    uint32_t m_Byte = 0;
    uint32_t m_BitsLeft = 0;
    Soddy::Spool::Tray m_Carry;
    Soddy::Spool::Tray* m_pInput = nullptr;
};

}  // namespace Bulkee::Channel
