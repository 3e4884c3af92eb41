// What one document may inflate in all. The zlib blocks a movie holds
// (lossless pixels, alpha planes) are inflated only while the budget lasts,
// so that a small movie cannot claim the machine's memory with blocks that
// inflate a thousandfold; a block past the budget stays as read. An inflate
// that ran out of memory is recorded here, and the document's read fails.
#pragma once

#include <cstdint>

class CInflateBudget {
public:
    // Four of the largest pictures players draw, with 32-bit pixels.
    static constexpr uint64_t DefaultBytes = uint64_t{256} << 20;

    explicit CInflateBudget(uint64_t bytes = DefaultBytes) : m_Left(bytes) {}

    uint64_t Left() const { return m_Left; }
    // Counts inflated bytes against the budget (never below nothing left).
    void Spend(uint64_t bytes) { m_Left -= bytes < m_Left ? bytes : m_Left; }

    bool OutOfMemory() const { return m_OutOfMemory; }
    void SetOutOfMemory() { m_OutOfMemory = true; }

private:
    uint64_t m_Left;
    bool m_OutOfMemory = false;
};
