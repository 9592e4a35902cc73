#include <gtest/gtest.h>

#include "core.h"

TEST(ElementCount, FormsProductsWithoutWrapping) {
    EXPECT_EQ(element_count(256, 256), 65536u);
    EXPECT_EQ(element_count(256, 256, 256), 16777216u);
    EXPECT_EQ(element_count(0, 256), 0u);
    EXPECT_EQ(element_count(65536, 65536), 4294967296u);  // beyond int, still exact
}

TEST(ElementCountDeath, RefusesNegativeAndUnholdableSizes) {
    struct refusal {
        int width, height, depth;
        const char* message;
    };
    // A negative size on each axis, refused as negative before any product is formed.
    const refusal cases[] = {
        {-4, 256, 1, "^ Error : negative size \\[-4 x 256 x 1\\]\\.\n$"},
        {32, -1, 1, "^ Error : negative size \\[32 x -1 x 1\\]\\.\n$"},
        {32, 32, -1, "^ Error : negative size \\[32 x 32 x -1\\]\\.\n$"},
        {0, 0, -2147483647 - 1, "^ Error : negative size \\[0 x 0 x -2147483648\\]\\.\n$"},
        {2147483647, 2147483647, 2147483647,
         "^ Error : size too large \\[2147483647 x 2147483647 x 2147483647\\]\\.\n$"},
    };
    for (const refusal& c : cases)
        EXPECT_EXIT(element_count(c.width, c.height, c.depth), testing::ExitedWithCode(1), c.message)
            << c.width << " x " << c.height << " x " << c.depth;
}

TEST(AllocDoublesDeath, AnAllocationThatFailsIsReported) {
    EXPECT_EXIT(alloc_doubles(std::size_t{1} << 60), testing::ExitedWithCode(1), "^ Error : memory allocation \\[");
}
