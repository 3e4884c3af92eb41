// The factor rule shared by the precision passes.
#include <gtest/gtest.h>

#include "MatrixItem.h"
#include "Scaling.h"

namespace {

// The expected factors fit 1/(n+1) for a ratio n of at least 0: 0 gives 1, 1 gives 0.5 and 3 gives
// 0.25.
TEST(Scaling, FactorForARatio) {
    EXPECT_DOUBLE_EQ(Preobr(0), 1.0);
    EXPECT_DOUBLE_EQ(Preobr(1), 0.5);
    EXPECT_DOUBLE_EQ(Preobr(3), 0.25);
    EXPECT_DOUBLE_EQ(Preobr(-2), 1.0);  // below 0 counts as 0
}

TEST(Scaling, RoundingHalvesAwayFromZero) {
    struct Case {
        int64_t v;
        double f;
        int64_t expected;
    };
    for (const Case& c :
         {Case{3, 0.5, 2}, Case{-3, 0.5, -2}, Case{1, 0.5, 1}, Case{0, 0.5, 0}, Case{9, 0.5, 5}, Case{5, 0.5, 3},
          Case{100, 1.0, 100}, Case{20, 0.5, 10}, Case{int64_t{1} << 40, 1e30, int64_t{9'000'000'000'000'000'000}}}) {
        SCOPED_TRACE(testing::Message() << c.v << " * " << c.f);
        EXPECT_EQ(ScaleRound(c.v, c.f), c.expected);
    }
}

TEST(Scaling, ChangeRangeKeepsAPictureScalingWorthWhile) {
    struct Case {
        int w, h;
        double kx, ky, expectedX, expectedY;
    };
    for (const Case& c : {Case{100, 100, 0.99, 0.5, 0.98, 0.5}, Case{2, 1, 0.9, 0.9, 0.5, 1.0},
                          Case{0, 10, 0.5, 0.5, 0.5, 0.5}, Case{1000, 1000, 0.5, 0.0005, 0.5, 0.001}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        double kx = c.kx, ky = c.ky;
        ChangeRange(c.w, c.h, kx, ky);
        EXPECT_DOUBLE_EQ(kx, c.expectedX);
        EXPECT_DOUBLE_EQ(ky, c.expectedY);
    }
}

// SetScale multiplies the terms that produce x by kx and those that produce y by ky, and rounds
// the translation: 101*0.5 = 50.5 gives 51, and -7*0.25 = -1.75 gives -2. SetRatio instead divides
// the columns, so an unset ScaleX ends at 2, one over 0.5.
TEST(Scaling, FillFollowsScaledCoordinatesAndPlacementUndoesThem) {
    CMatrixItem fill;
    fill.m_ScaleX = 2.0f;
    fill.m_ScaleY = 4.0f;
    fill.m_RotateSkew0 = 1.0f;
    fill.m_RotateSkew1 = -1.0f;
    fill.m_TranslateX = 101;
    fill.m_TranslateY = -7;
    ASSERT_TRUE(SetScale(&fill, 0.5, 0.25));
    EXPECT_FLOAT_EQ(fill.m_ScaleX, 1.0f);
    EXPECT_FLOAT_EQ(fill.m_RotateSkew1, -0.5f);
    EXPECT_FLOAT_EQ(fill.m_RotateSkew0, 0.25f);
    EXPECT_FLOAT_EQ(fill.m_ScaleY, 1.0f);
    EXPECT_EQ(fill.m_TranslateX, 51);
    EXPECT_EQ(fill.m_TranslateY, -2);

    CMatrixItem placement;
    placement.m_RotateSkew0 = 1.0f;
    placement.m_RotateSkew1 = 1.0f;
    ASSERT_TRUE(SetRatio(&placement, 0.5, 0.25, false));
    EXPECT_FLOAT_EQ(placement.m_ScaleX, 2.0f);
    EXPECT_FLOAT_EQ(placement.m_RotateSkew0, 2.0f);  // first column by 1/kx
    EXPECT_FLOAT_EQ(placement.m_RotateSkew1, 4.0f);  // second column by 1/ky
    EXPECT_FLOAT_EQ(placement.m_ScaleY, 4.0f);

    // With the last argument true, ScaleX is expected to stay at 2 even though kx is 0.5.
    ASSERT_TRUE(SetRatio(&placement, 0.5, 0.5, true));
    EXPECT_FLOAT_EQ(placement.m_ScaleX, 2.0f);
}

TEST(Scaling, TermWithoutEncodingLeavesTheMatrixAsItWas) {
    CMatrixItem m;
    m.m_ScaleX = 10000.0f;
    m.m_TranslateX = 5;
    EXPECT_FALSE(SetRatio(&m, 0.5, 1.0, false));  // 20000 has no 16.16 encoding
    EXPECT_FLOAT_EQ(m.m_ScaleX, 10000.0f);
    CMatrixItem far;
    far.m_TranslateX = 1'000'000'000;
    // 4 * 1e9 lies past the signed 32-bit range, so SetScale fails and the translation must stay
    // as it was.
    EXPECT_FALSE(SetScale(&far, 4.0, 1.0));
    EXPECT_EQ(far.m_TranslateX, 1'000'000'000);
}

}  // namespace
