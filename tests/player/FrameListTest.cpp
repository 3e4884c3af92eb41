// The frames a render asks for and the files they go to, named as the
// reference renderer names them.
#include <gtest/gtest.h>

#include "FrameList.h"

namespace {

// A single frame writes to the output path exactly as given, while several frames each get
// "_f<n>.png", with any ".png" ending dropped first, in the order asked: "f3,f1" with "x" gives
// x_f3.png, then x_f1.png.
TEST(FrameList, NamesOutputsAsTheReferenceRendererDoes) {
    const struct {
        const char* frames;
        const char* out;
        std::vector<std::pair<int, std::string>> expected;
    } cases[] = {
        {"f1", "a/out.png", {{1, "a/out.png"}}},
        {"f10", "out", {{10, "out"}}},
        {"f1,f10", "a/out.png", {{1, "a/out_f1.png"}, {10, "a/out_f10.png"}}},
        {"f3,f1", "x", {{3, "x_f3.png"}, {1, "x_f1.png"}}},
    };
    for (const auto& c : cases) {
        const auto outputs = ParseFrameList(c.frames, c.out, 100);
        ASSERT_TRUE(outputs) << c.frames;
        std::vector<std::pair<int, std::string>> got;
        for (const FrameOutput& o : *outputs) got.emplace_back(o.frame, o.path);
        EXPECT_EQ(got, c.expected) << c.frames;
    }
}

// Each string breaks the form somehow: empty items, no "f", frame 0, a sign, text after the
// number, or a frame past the limit of 100 that is passed in.
TEST(FrameList, RefusesWhatIsNotAFrameList) {
    for (const char* frames : {"", "1", "f0", "f", "f1,", ",f1", "f1,g2", "f-1", "f101", "f99999999999", "f1x", "10ms"})
        EXPECT_FALSE(ParseFrameList(frames, "out.png", 100)) << frames;
}

}  // namespace
