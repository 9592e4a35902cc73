#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core.h"
#include "program_run.h"

TEST(ElementCount, FormsProductsWithoutWrapping) {
    EXPECT_EQ(element_count(256, 256), 65536u);
    EXPECT_EQ(element_count(256, 256, 256), 16777216u);
    EXPECT_EQ(element_count(0, 256), 0u);
    EXPECT_EQ(element_count(65536, 65536), 4294967296u);  // beyond int, still exact
}

// The most doubles an array may hold is the largest object's size (the largest
// ptrdiff_t) in doubles: 2^60 − 1 = 1073741823 · 1073741825 = 1048575 · 16653 · 66024901.
constexpr std::size_t MOST_DOUBLES = (std::size_t{1} << 60) - 1;
static_assert(MOST_DOUBLES == std::numeric_limits<std::ptrdiff_t>::max() / sizeof(double));

// The last count that fits is a count, over two sizes or three: what then
// refuses it is the allocation, with the count (below), not the sizes.
TEST(ElementCount, AcceptsTheMostDoublesAnArrayMayHold) {
    EXPECT_EQ(element_count(1073741823, 1073741825), MOST_DOUBLES);
    EXPECT_EQ(element_count(1048575, 16653, 66024901), MOST_DOUBLES);
    EXPECT_EQ(element_count(1073741823, 1073741824), MOST_DOUBLES - 1073741823);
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
        // One past the most doubles, 2^60, at the height and at the depth.
        {1073741824, 1073741824, 1, "^ Error : size too large \\[1073741824 x 1073741824 x 1\\]\\.\n$"},
        {1048576, 1048576, 1048576, "^ Error : size too large \\[1048576 x 1048576 x 1048576\\]\\.\n$"},
    };
    for (const refusal& c : cases)
        EXPECT_EXIT(element_count(c.width, c.height, c.depth), testing::ExitedWithCode(1), c.message)
            << c.width << " x " << c.height << " x " << c.depth;
}

// The three ways of taking doubles refuse a count they cannot give alike, with
// that count: ones whose bytes wrap a size_t (to 2^64 − 8 and 2^64 − 4 bytes,
// which an allocator would refuse anyway, and 2^61 + 1 doubles, whose bytes
// wrap to 8, which it would give), one past the largest object, and ones that
// the allocator is asked for and cannot give: the largest object, and half of it.
TEST(AllocationDeath, ACountThatCannotBeHadIsReportedWithItself) {
    const struct {
        const char* name;
        void (*take)(std::size_t);
    } ways[] = {
        {"alloc_doubles", [](std::size_t count) { alloc_doubles(count); }},
        {"alloc_scratch", [](std::size_t count) { alloc_scratch(count); }},
        {"check_doubles_available", check_doubles_available},
    };
    const std::size_t most = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> counts = {most / 4, most, (std::size_t{1} << 61) + 1, std::size_t{1} << 60};
    // The sanitizer's allocator ends the program itself for a request this large.
    if (!ADDRESS_SANITIZER) counts.insert(counts.end(), {MOST_DOUBLES, std::size_t{1} << 59});
    for (const auto& way : ways)
        for (std::size_t count : counts)
            EXPECT_EXIT(way.take(count), testing::ExitedWithCode(1),
                        "^ Error : memory allocation \\[" + std::to_string(count) + " doubles\\]\\.\n$")
                << way.name << " " << count;
}
