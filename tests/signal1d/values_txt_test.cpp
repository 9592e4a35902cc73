#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "signal1d.h"
#include "signal_run.h"

namespace fs = std::filesystem;

// What write_values_txt (core) writes reads back as its six decimals.
TEST(ValuesTxt, ReadsBackTheSixDecimalsWritten) {
    const fs::path path = fresh_run_folder() / "v.txt";
    const double values[] = {0.2, -0.012345, 12.5, 0.1234567, 1e-7, -0.0, -1e-7};
    write_values_txt(path.c_str(), values, 7);
    double back[7];
    read_values_txt(path.c_str(), back, 7);
    EXPECT_EQ(back[3], 0.123457);
    EXPECT_EQ(back[4], 0.0);
    EXPECT_EQ(back[5], 0.0);
}

TEST(ValuesTxt, LinesAreConvertedByAtofRules) {
    struct line_case {
        const char* text;
        double value;
    };
    const line_case cases[] = {
        {"\n", 0.0},        {"word 1.5\n", 0.0}, {"0.5 and a word\n", 0.5}, {"  -2.25\n", -2.25},
        {"3.75\r\n", 3.75}, {"\r\n", 0.0},       {"1e2x\n", 100.0},         {"+.5\n", 0.5},
        {"\r1.5\n", 1.5},  // a lone CR is a blank before the value, whose first digit stays
    };
    std::string text;
    for (const line_case& c : cases) text += c.text;
    text += "99\n";  // past the count: never read
    const fs::path path = fresh_run_folder() / "atof.txt";
    write_text(path, text);
    double back[std::size(cases)];
    read_values_txt(path.c_str(), back, static_cast<int>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(back[i], cases[i].value) << "line " << i;
}

TEST(ValuesTxt, LongLinesAreTakenInPiecesOf255AndLastLineNeedsNoLineEnd) {
    // 254 digits and "\n" is one piece; 255 characters plus "\n" are two pieces; a
    // CRLF line end reads as one "\n", so 254 characters plus "\r\n" stay one piece.
    const std::string text = "0." + std::string(252, '5') + "\n" +  // 255 with the line end
                             "7" + std::string(254, '0') + "\n" +   // 256: "7000…" then "\n"
                             "0." + std::string(252, '2') + "\r\n" + "4.5";
    const fs::path path = fresh_run_folder() / "long.txt";
    write_text(path, text);
    double back[5];
    read_values_txt(path.c_str(), back, 5);
    EXPECT_DOUBLE_EQ(back[0], 0.5555555555555556);
    EXPECT_EQ(back[1], 7e254);
    EXPECT_EQ(back[2], 0.0);
    EXPECT_DOUBLE_EQ(back[3], 0.2222222222222222);
    EXPECT_EQ(back[4], 4.5);
}

TEST(ValuesTxt, CountZeroStillOpensTheFile) {
    const fs::path dir = fresh_run_folder();
    write_text(dir / "empty.txt", "");
    read_values_txt((dir / "empty.txt").c_str(), nullptr, 0);
    const std::string missing = (dir / "missing.txt").string();
    EXPECT_EXIT(read_values_txt(missing.c_str(), nullptr, 0), testing::ExitedWithCode(1),
                "^ Error : file open \\[" + missing + "\\]\\.\n$");
}

TEST(ValuesTxtDeath, ShortOrUnreadableFileEndsTheProgram) {
    const fs::path dir = fresh_run_folder();
    const std::string shorter = (dir / "short.txt").string();
    write_text(shorter, "1.0\n2.0\n");
    double back[3];
    EXPECT_EXIT(read_values_txt(shorter.c_str(), back, 3), testing::ExitedWithCode(1),
                "^ Error : file shorter than the data count \\[" + shorter + ": 2 of 3 values\\]\\.\n$");
    const std::string nothing = (dir / "nothing.txt").string();
    write_text(nothing, "");
    EXPECT_EXIT(read_values_txt(nothing.c_str(), back, 1), testing::ExitedWithCode(1), "0 of 1 values");
    EXPECT_EXIT(read_values_txt(dir.c_str(), back, 1), testing::ExitedWithCode(1),
                "^ Error : file read \\[" + dir.string() + "\\]\\.\n$");  // a folder opens, but cannot be read
}
