#include "SorensonHeader.h"

namespace {

// Most significant bit first, reading zeros past the end.
class HeaderBits {
public:
    HeaderBits(const uint8_t* bytes, uint32_t size) : m_Bytes(bytes), m_Size(size) {}
    uint32_t Get(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++m_Bit) {
            const uint64_t byte = m_Bit / 8;
            const uint32_t bit = byte < m_Size ? (m_Bytes[byte] >> (7 - m_Bit % 8)) & 1u : 0u;
            value = value << 1 | bit;
        }
        return value;
    }
    bool Past() const { return m_Bit > uint64_t{m_Size} * 8; }

private:
    const uint8_t* m_Bytes;
    uint32_t m_Size;
    uint64_t m_Bit = 0;
};

constexpr uint32_t PictureStartCode = 1;  // 17 bits: sixteen zeros and a one

}  // namespace

int SorensonQuantiser(const uint8_t* bytes, uint32_t size) {
    if (bytes == nullptr) return 0;
    HeaderBits bits(bytes, size);
    if (bits.Get(17) != PictureStartCode) return 0;
    bits.Get(5);  // version
    bits.Get(8);  // temporal reference
    // Sizes 0 and 1 carry the width and height in 8 or 16 bits each; the
    // others name a fixed size.
    const uint32_t pictureSize = bits.Get(3);
    if (pictureSize == 0) bits.Get(16);
    if (pictureSize == 1) bits.Get(32);
    bits.Get(2);  // picture type
    bits.Get(1);  // deblocking flag
    const int quantiser = static_cast<int>(bits.Get(5));
    return bits.Past() ? 0 : quantiser;
}
