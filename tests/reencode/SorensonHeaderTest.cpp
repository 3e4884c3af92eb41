// The quantiser of a Sorenson H.263 picture header, against frames that
// libavcodec's encoder wrote at a known quantiser, and on bytes that are no
// header.
#include <gtest/gtest.h>

#include "H263Movies.h"
#include "SorensonHeader.h"

namespace {

TEST(SorensonHeader, TheQuantiserOfEveryPictureSizeCode) {
    struct Case {
        int width, height;  // a named size, or one in 8 or 16 bits a side
    };
    const Case sizes[] = {{160, 120}, {320, 240}, {96, 64}, {400, 304}};
    for (const Case& size : sizes) {
        for (const int quantiser : {2, 17, 31}) {
            SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + " at " +
                         std::to_string(quantiser));
            const std::vector<Bytes> frames = EncodeFlv1(
                {MovingSquare(size.width, size.height, 0), MovingSquare(size.width, size.height, 1)}, quantiser);
            for (const Bytes& frame : frames) {
                EXPECT_EQ(SorensonQuantiser(frame.data(), static_cast<uint32_t>(frame.size())), quantiser);
            }
            // Cut inside the header: no quantiser to read.
            EXPECT_EQ(SorensonQuantiser(frames[0].data(), 4), 0);
        }
    }
    const Bytes noHeader(64, 0x5A);
    EXPECT_EQ(SorensonQuantiser(noHeader.data(), static_cast<uint32_t>(noHeader.size())), 0);
    EXPECT_EQ(SorensonQuantiser(nullptr, 0), 0);
}

}  // namespace
