#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core.h"
#include "program_run.h"
#include "test_values.h"

namespace fs = std::filesystem;

namespace {

std::string printf_fixed(double x) {
    char text[FIXED_TEXT_MAX + 1];
    const int length = std::snprintf(text, sizeof text, "%f", x);
    return std::string(text, static_cast<std::size_t>(length));
}

std::string put_fixed_text(double x) {
    char text[FIXED_TEXT_MAX];
    return std::string(text, put_fixed(text, x));
}

// Where put_fixed and printf part, at most a few of them shown; the count.
std::size_t count_differences(const std::vector<double>& values, const char* what) {
    std::size_t differing = 0;
    for (double x : values) {
        const std::string expected = printf_fixed(x), got = put_fixed_text(x);
        if (got != expected && differing++ < 5)
            ADD_FAILURE() << what << ": " << std::hexfloat << x << " gave \"" << got << "\", printf \"" << expected
                          << "\"";
    }
    return differing;
}

constexpr double INF = std::numeric_limits<double>::infinity();

}  // namespace

// The values where a fixed-point conversion goes wrong first: exact ties at the
// sixth decimal (odd multiples of 1/128, the only ones), carries across a power
// of ten, signed zeros and values that round to them, the largest and the
// subnormal doubles, infinities and NaNs of both signs and any payload.
TEST(PutFixed, WritesPrintfsBytesWhereRoundingIsHardest) {
    std::vector<double> values = {
        0.0,
        -0.0,
        1.0 / 128,
        3.0 / 128,
        -1.0 / 128,
        -5.0 / 128,
        127.0 / 128,
        12345.0 + 1.0 / 128,
        12345.0 + 3.0 / 128,
        std::ldexp(1.0, 45) + 1.0 / 128,  // a tie with 52 significant bits
        std::ldexp(1.0, 45) + 3.0 / 128,
        0.0000005,
        -0.0000005,
        0.0000015,
        0.0000025,
        1e-7,
        -1e-7,
        -4.9e-7,
        0.9999995,
        9.9999995,
        99999.9999995,
        999999.9999995,
        -999999.9999995,
        9999999.9999995,
        0.1234567,
        12.5,
        1e15,
        1e16,
        1e22,
        1e23,
        std::ldexp(1.0, 53) + 2,
        std::ldexp(1.0, 63),
        std::ldexp(1.0, 64),
        std::ldexp(1.0, 64) - 2048,
        1e308,
        DBL_MAX,
        -DBL_MAX,
        DBL_MIN,
        -DBL_MIN,
        DBL_TRUE_MIN,
        -DBL_TRUE_MIN,
        INF,
        -INF,
        double_with_bits(0x7ff8000000000000),  // the quiet NaN
        double_with_bits(0xfff8000000000000),  // with its sign set
        double_with_bits(0x7ff0000000000001),  // a signalling payload
        double_with_bits(0xfff4000000000abc),
    };
    // Each side of every tie and carry above: one ulp either way.
    const std::size_t named = values.size();
    for (std::size_t i = 0; i < named; ++i) {
        if (!std::isfinite(values[i]) || values[i] == 0.0) continue;
        values.push_back(std::nextafter(values[i], INF));
        values.push_back(std::nextafter(values[i], -INF));
    }
    EXPECT_EQ(count_differences(values, "hard case"), 0u);
    // What the table's claims rest on, spelled out.
    EXPECT_EQ(put_fixed_text(1.0 / 128), "0.007812");
    EXPECT_EQ(put_fixed_text(3.0 / 128), "0.023438");
    EXPECT_EQ(put_fixed_text(999999.9999996), "1000000.000000");
    EXPECT_EQ(put_fixed_text(-0.9999996), "-1.000000");
    EXPECT_EQ(put_fixed_text(-0.0), "-0.000000");
    EXPECT_EQ(put_fixed_text(double_with_bits(0xfff8000000000000)), "-nan");
    EXPECT_EQ(put_fixed_text(-INF), "-inf");
    EXPECT_EQ(put_fixed_text(DBL_MAX).size(), 316u);
    EXPECT_EQ(put_fixed_text(-DBL_MAX).size(), 317u);
}

// Doubles of every magnitude, from random bit patterns, and values of the
// sizes that the files hold, near and at ties.
TEST(PutFixed, WritesPrintfsBytesForDoublesOfEveryMagnitude) {
    std::mt19937_64 gen(36);
    std::vector<double> patterns(100000);
    for (double& x : patterns) x = double_with_bits(gen());
    EXPECT_EQ(count_differences(patterns, "bit pattern"), 0u);

    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-24, 50);
    std::vector<double> scaled(200000);
    for (double& x : scaled) x = std::ldexp(unit(gen), exponent(gen));
    EXPECT_EQ(count_differences(scaled, "scaled"), 0u);

    std::uniform_int_distribution<long long> whole(-(1LL << 40), 1LL << 40);
    std::vector<double> near_ties;
    for (int i = 0; i < 50000; ++i) {
        const double tie = static_cast<double>(whole(gen)) + static_cast<double>(2 * (i % 64) + 1) / 128;
        near_ties.insert(near_ties.end(), {tie, std::nextafter(tie, INF), std::nextafter(tie, -INF)});
    }
    EXPECT_EQ(count_differences(near_ties, "near a tie"), 0u);
}

// Six decimals as "%f" rounds them, the sign of a value that rounds to zero
// kept; count 0 still leaves the file, empty.
TEST(ValuesTxt, WritesEveryValueAsPrintfFixedOnItsOwnLine) {
    const fs::path dir = fresh_run_folder();
    const double values[] = {0.2, -0.012345, 12.5, 0.1234567, 1e-7, -0.0, -1e-7};
    write_values_txt((dir / "v.txt").c_str(), values, 7);
    EXPECT_EQ(read_text_file(dir / "v.txt"),
              "0.200000\n-0.012345\n12.500000\n0.123457\n0.000000\n-0.000000\n-0.000000\n");
    write_values_txt((dir / "v.txt").c_str(), values, 2);  // replaces what was there
    EXPECT_EQ(read_text_file(dir / "v.txt"), "0.200000\n-0.012345\n");
    write_values_txt((dir / "empty.txt").c_str(), nullptr, 0);
    EXPECT_TRUE(fs::exists(dir / "empty.txt"));
    EXPECT_EQ(fs::file_size(dir / "empty.txt"), 0u);
}

// Rows far past the writer's buffer, of values from 8 to 317 bytes long, so that
// the buffer is written out at every kind of place in a row: the same bytes as
// printf's, row by row.
TEST(ValueRows, WriteTheHeadThenTabSeparatedRowsAsPrintfWould) {
    const std::size_t rows = 3000;
    std::mt19937_64 gen(7);
    std::uniform_int_distribution<int> exponent(-30, 1024);
    std::vector<std::vector<double>> columns(3, std::vector<double>(rows));
    for (auto& column : columns)
        for (double& x : column) x = std::ldexp(static_cast<double>(gen() % 1000) / 999.0, exponent(gen));
    std::string expected = "a\tb\tc\n";
    for (std::size_t r = 0; r < rows; ++r)
        expected += printf_fixed(columns[0][r]) + "\t" + printf_fixed(columns[1][r]) + "\t" +
                    printf_fixed(columns[2][r]) + "\n";
    const double* const starts[] = {columns[0].data(), columns[1].data(), columns[2].data()};
    const fs::path path = fresh_run_folder() / "rows.txt";
    write_value_rows(path.c_str(), "a\tb\tc\n", starts, rows);
    ASSERT_GT(expected.size(), std::size_t{1} << 17);
    EXPECT_TRUE(read_text_file(path) == expected);
    // No column: a line end for every row.
    write_value_rows(path.c_str(), "", {}, 3);
    EXPECT_EQ(read_text_file(path), "\n\n\n");
}

TEST(ValuesTxtDeath, UnopenableOrUnwritablePathEndsTheProgram) {
    const double values[] = {1.0, 2.0};
    const std::string nowhere = (fresh_run_folder() / "no_such_folder" / "x.txt").string();
    EXPECT_EXIT(write_values_txt(nowhere.c_str(), values, 0), testing::ExitedWithCode(1),
                "^ Error : file open \\[" + nowhere + "\\]\\.\n$");
    if (fs::exists("/dev/full")) {
        // Within every buffer: only the close fails.
        EXPECT_EXIT(write_values_txt("/dev/full", values, 2), testing::ExitedWithCode(1),
                    "^ Error : file write \\[/dev/full\\]\\.\n$");
        // Past stdio's buffer of 4096 bytes (500 lines of 9), and past the
        // writer's own of 64 KiB (10000 lines), where a write fails on the way.
        // glibc writes a chunk larger than its buffer directly and keeps none of
        // it, so the close then succeeds: only the check of each write reports
        // these.
        for (std::size_t count : {500, 10000}) {
            const std::vector<double> many(count, 0.5);
            EXPECT_EXIT(write_values_txt("/dev/full", many.data(), static_cast<int>(count)), testing::ExitedWithCode(1),
                        "^ Error : file write \\[/dev/full\\]\\.\n$")
                << count << " lines";
        }
    }
}
