// The picture header of a Sorenson H.263 (FLV1) video frame, as far as the
// re-encoder needs it.
#pragma once

#include <cstdint>

// The picture quantiser (1 to 31) of a frame's header; 0 when the bytes do
// not start with a Sorenson H.263 picture header.
int SorensonQuantiser(const uint8_t* bytes, uint32_t size);
