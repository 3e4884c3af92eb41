// A byte tray: a fixed room of bytes, how many of them count (held bytes of
// an input tray, or the room an output tray may fill) and a cursor. The
// resumable sound decoders pass their input and output through trays, so a
// long sound is converted chunk by chunk without one buffer for all of it.
#pragma once

#include <cstdint>
#include <vector>

namespace Soddy::Spool {

class Tray {
public:
    Tray() = default;
    explicit Tray(uint32_t room) { SetRoom(room); }

    // Gives the tray `room` bytes and empties it (count and slider 0).
    void SetRoom(uint32_t room);
    // Count and slider, each clamped to the room.
    void SetSize(uint32_t n);
    void SetSlider(uint32_t n);

    uint32_t GetRoom() const { return static_cast<uint32_t>(m_Bytes.size()); }
    uint32_t GetSize() const { return m_Count; }
    uint32_t GetSlider() const { return m_Slider; }
    // Bytes between the slider and the count: unread input, or output room.
    uint32_t GetRest() const { return m_Count > m_Slider ? m_Count - m_Slider : 0; }
    // The byte at the slider; null when the slider is at or past the room.
    uint8_t* GetTail();
    const uint8_t* GetData() const { return m_Bytes.data(); }

    // Moves this tray's unread bytes to its front and appends as many of the
    // source's unread bytes as fit; the source's slider passes what was taken.
    void Append(Tray& source);
    // Holds copies of up to the room's worth of `bytes`; returns how many.
    uint32_t Fill(const uint8_t* bytes, uint32_t n);

    std::vector<uint8_t> m_Bytes;
    uint32_t m_Count = 0;
    uint32_t m_Slider = 0;
};

}  // namespace Soddy::Spool
