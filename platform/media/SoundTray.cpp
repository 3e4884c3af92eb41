/*
 * Each tray holds a fixed byte room, a count and a slider. The setters clamp both values to the
 * room. Fill replaces the contents from the front, while Append first moves the unread bytes to
 * the front and then copies in the source's unread bytes.
 */
#include "SoundTray.h"

#include <algorithm>
#include <cstring>

namespace Soddy::Spool {

void Tray::SetRoom(uint32_t room) {
    m_Bytes.assign(room, 0);
    m_Count = 0;
    m_Slider = 0;
}

void Tray::SetSize(uint32_t n) { m_Count = std::min(n, GetRoom()); }

void Tray::SetSlider(uint32_t n) { m_Slider = std::min(n, GetRoom()); }

// Null once the slider reaches the room, so a caller cannot write past the buffer.
uint8_t* Tray::GetTail() { return m_Slider < GetRoom() ? m_Bytes.data() + m_Slider : nullptr; }

void Tray::Append(Tray& source) {
    const uint32_t kept = GetRest();
    // memmove is used because the unread bytes can overlap their destination.
    if (kept > 0 && m_Slider > 0) std::memmove(m_Bytes.data(), m_Bytes.data() + m_Slider, kept);
    // Example: with room 8, kept 3 and a source rest of 10, taken is 5 and the source's slider
    // moves on by 5.
    const uint32_t taken = std::min(source.GetRest(), GetRoom() - kept);
    if (taken > 0) std::memcpy(m_Bytes.data() + kept, source.m_Bytes.data() + source.m_Slider, taken);
    m_Slider = 0;
    m_Count = kept + taken;
    source.m_Slider += taken;
}

uint32_t Tray::Fill(const uint8_t* bytes, uint32_t n) {
    const uint32_t taken = std::min(n, GetRoom());
    if (taken > 0) std::memcpy(m_Bytes.data(), bytes, taken);
    m_Count = taken;
    m_Slider = 0;
    return taken;
}

}  // namespace Soddy::Spool
