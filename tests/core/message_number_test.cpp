#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

#include "core.h"
#include "test_values.h"

namespace {

std::string printed(const char* format, double x) {
    char text[400];  // "%f" of the largest double: 309 digits, the point and six decimals
    std::snprintf(text, sizeof text, format, x);
    return text;
}

// Every NaN prints as "nan", whatever its sign and payload; every other value,
// -0.0 and -inf included, keeps its sign.
TEST(DropNanSign, AMessageShowsEveryNanAsNanAndEveryOtherValueAsItIs) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double x;
        const char* f;  // as "%f" prints it
        const char* g;  // as "%g" prints it
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), "nan", "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan", "nan"},
        {double_with_bits(0xfff8000000000000ULL), "nan", "nan"},  // the NaN that x86 arithmetic forms
        {double_with_bits(0xfff0000000000123ULL), "nan", "nan"},
        {-0.0, "-0.000000", "-0"},
        {-inf, "-inf", "-inf"},
        {inf, "inf", "inf"},
        {-1.5, "-1.500000", "-1.5"},
        {4.94e-324, "0.000000", "4.94066e-324"},
        {0.1, "0.100000", "0.1"},
        {1e300, nullptr, "1e+300"},  // "%f": all 301 digits
        {-std::numeric_limits<double>::max(), nullptr, "-1.79769e+308"},
    };
    for (const auto& c : cases) {
        const double shown = drop_nan_sign(c.x);
        const std::string f = c.f != nullptr ? c.f : printed("%f", c.x);
        EXPECT_EQ(printed("%f", shown), f) << printed("%f", c.x);
        EXPECT_EQ(printed("%g", shown), c.g) << printed("%g", c.x);
        EXPECT_EQ(message_number(c.x), f) << printed("%f", c.x);
    }
}

}  // namespace
