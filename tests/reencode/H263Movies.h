// Movies with embedded Sorenson H.263 video, made in the test with
// libavcodec: pictures of a square moving over a textured ground, encoded
// as FLV1 frames into the tags of a DefineVideoStream.
#pragma once

#include <cstdint>
#include <vector>

#include "TestBytes.h"

// A YUV 4:2:0 picture; empty when a frame gave none.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> y, u, v;
};

// The k-th picture of the square's way.
Picture MovingSquare(int width, int height, int k);

// The pictures as FLV1 frames, one packet each, every one at the fixed
// quantiser given (2 is fine and big, 31 coarse and small).
std::vector<Bytes> EncodeFlv1(const std::vector<Picture>& pictures, int quantiser);

// The frames decoded in order by one FLV1 decoder; a frame that gives no
// picture gives an empty one.
std::vector<Picture> DecodeFlv1(const std::vector<Bytes>& frames);

// Peak signal-to-noise ratio of the luma planes of two pictures of one size.
double LumaPsnr(const Picture& a, const Picture& b);

// The picture resampled to another size with libswscale's bicubic filter,
// as the re-encoder scales.
Picture Resampled(const Picture& picture, int width, int height);

// A DefineVideoStream tag record, and one VideoFrame tag record per frame,
// numbered from 0, each followed by a ShowFrame.
Bytes VideoStreamTag(uint16_t id, uint16_t frameCount, uint16_t width, uint16_t height, uint8_t codec);
Bytes VideoFrameTags(uint16_t id, const std::vector<Bytes>& frames);
