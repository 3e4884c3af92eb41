#include "BitDesorber.h"

namespace Bulkee::Channel {

void BitDesorber::MakeReady(uint32_t carryRoom) {
    Clean();
    m_Carry.SetRoom(carryRoom);
}

void BitDesorber::Clean() {
    m_Byte = 0;
    m_BitsLeft = 0;
    m_Carry.SetSize(0);
    m_Carry.SetSlider(0);
    m_pInput = nullptr;
}

bool BitDesorber::Ensure(uint32_t n) {
    const uint64_t inputBytes = m_pInput != nullptr ? m_pInput->GetRest() : 0;
    const uint64_t available = m_BitsLeft + 8 * (uint64_t{m_Carry.GetRest()} + inputBytes);
    if (available >= n) return true;
    if (m_pInput != nullptr) m_Carry.Append(*m_pInput);
    return false;
}

uint32_t BitDesorber::Get() {
    if (m_BitsLeft == 0) {
        Soddy::Spool::Tray* from = m_Carry.GetRest() > 0 ? &m_Carry : m_pInput;
        if (from == nullptr || from->GetRest() == 0) return 0;
        m_Byte = *from->GetTail();
        from->SetSlider(from->GetSlider() + 1);
        m_BitsLeft = 8;
    }
    --m_BitsLeft;
    return (m_Byte >> m_BitsLeft) & 1;
}

bool BitDesorber::GetUnsigned(int n, uint32_t* value) {
    if (n < 0 || n > 32 || !Ensure(static_cast<uint32_t>(n))) return false;
    uint64_t bits = 0;
    for (int i = 0; i < n; ++i) bits = bits << 1 | Get();
    *value = static_cast<uint32_t>(bits);
    return true;
}

bool BitDesorber::GetSigned(int n, int32_t* value) {
    uint32_t bits = 0;
    if (n < 1 || !GetUnsigned(n, &bits)) return false;
    const int64_t sign = int64_t{1} << (n - 1);
    *value = static_cast<int32_t>((int64_t{bits} ^ sign) - sign);
    return true;
}

}  // namespace Bulkee::Channel
