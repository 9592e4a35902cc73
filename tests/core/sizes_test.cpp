#include <gtest/gtest.h>

#include "core.h"

TEST(ElementCount, FormsProductsWithoutWrapping) {
    EXPECT_EQ(element_count(256, 256), 65536u);
    EXPECT_EQ(element_count(256, 256, 256), 16777216u);
    EXPECT_EQ(element_count(0, 256), 0u);
    EXPECT_EQ(element_count(65536, 65536), 4294967296u);  // beyond int, still exact
}

TEST(ElementCountDeath, RefusesNegativeAndUnholdableSizes) {
    EXPECT_EXIT(element_count(-4, 256), testing::ExitedWithCode(1), "^ Error : negative size \\[-4 x 256 x 1\\]\\.\n$");
    EXPECT_EXIT(element_count(2147483647, 2147483647, 2147483647), testing::ExitedWithCode(1),
                "^ Error : size too large \\[2147483647 x 2147483647 x 2147483647\\]\\.\n$");
}

TEST(AllocDoublesDeath, AnAllocationThatFailsIsReported) {
    EXPECT_EXIT(alloc_doubles(std::size_t{1} << 60), testing::ExitedWithCode(1), "^ Error : memory allocation \\[");
}
