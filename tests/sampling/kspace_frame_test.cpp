#include "kspace_frame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DensityCompensation, DividesByTheDensityAndKeepsSamplesWhoseDensityUnderflowed) {
    const double pdf[] = {1.0, 0.5, 0.0, 4.9406564584124654e-324, 0.25};
    double re[] = {2.0, 3.0, 4.0, 1.0, 0.0};
    double im[] = {1.0, -1.0, 5.0, 0.0, 0.0};
    compensate_density(re, im, pdf, 5);
    EXPECT_EQ(re[0], 2.0);  // the centre is divided by exactly 1.0
    EXPECT_EQ(im[0], 1.0);
    EXPECT_EQ(re[1], 6.0);
    EXPECT_EQ(im[1], -2.0);
    EXPECT_EQ(re[2], 4.0);  // density 0.0: no division, no infinity
    EXPECT_EQ(im[2], 5.0);
    EXPECT_TRUE(std::isinf(re[3]));  // a tiny density is still divided by, as the formula says
    EXPECT_EQ(re[4], 0.0);           // not acquired: stays 0.0
}

}  // namespace
