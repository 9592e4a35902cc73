#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core.h"
#include "program_run.h"

namespace fs = std::filesystem;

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

TEST(ValuesTxtDeath, UnopenableOrUnwritablePathEndsTheProgram) {
    const double values[] = {1.0, 2.0};
    const std::string nowhere = (fresh_run_folder() / "no_such_folder" / "x.txt").string();
    EXPECT_EXIT(write_values_txt(nowhere.c_str(), values, 0), testing::ExitedWithCode(1),
                "^ Error : file open \\[" + nowhere + "\\]\\.\n$");
    if (fs::exists("/dev/full")) {
        EXPECT_EXIT(write_values_txt("/dev/full", values, 2), testing::ExitedWithCode(1),
                    "^ Error : file write \\[/dev/full\\]\\.\n$");
        // Past stdio's buffer of 4096 bytes (500 lines of 9), where a write fails
        // on the way. glibc keeps what it could not write and the close fails on
        // it too, so this holds that a failure met on the way is reported, not
        // the check of each write, which no device here fails without the close.
        const std::vector<double> many(500, 0.5);
        EXPECT_EXIT(write_values_txt("/dev/full", many.data(), 500), testing::ExitedWithCode(1),
                    "^ Error : file write \\[/dev/full\\]\\.\n$");
    }
}
