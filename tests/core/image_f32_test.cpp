/*
 * Tests the raw float image routines. write_image_f32 stores each double as a 4-byte little-endian
 * float with no header and replaces any earlier contents. read_image_f32 reads back the first
 * count values as doubles. Values beyond float range come back as infinities. Failure to open,
 * read, write or find enough bytes ends the process with status 1 and a one-line error naming the
 * path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core.h"
#include "program_run.h"

namespace fs = std::filesystem;

TEST(ImageF32, WritesLittleEndianFloatsRoundedToNearest) {
    const fs::path path = fresh_run_folder() / "a.img";
    // 0.1 has no exact float, so it reads back as the nearest one, 0.10000000149011612; ±1e300
    // overflow float and become ±infinity.
    const double values[] = {0.1, 1.0, 0.5, -2.0, 1e300, -1e300};
    write_image_f32(path.c_str(), values, 6);
    const std::string bytes = read_text_file(path);
    // Six values at four bytes each make 24 bytes, so nothing else is written.
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x00\x00\x80\x3f", 4));  // 1.0f, low byte first
    double back[6];
    read_image_f32(path.c_str(), back, 6);
    EXPECT_EQ(back[0], 0.10000000149011612);
    EXPECT_EQ(back[1], 1.0);
    EXPECT_EQ(back[2], 0.5);
    EXPECT_EQ(back[3], -2.0);
    EXPECT_EQ(back[4], std::numeric_limits<double>::infinity());
    EXPECT_EQ(back[5], -std::numeric_limits<double>::infinity());
}

TEST(ImageF32, LongerFileIsReadForItsFirstValuesAndWriteReplacesContents) {
    const fs::path path = fresh_run_folder() / "b.img";
    std::vector<double> many(10000);
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<double>(i) * 0.25;
    write_image_f32(path.c_str(), many.data(), many.size());
    std::vector<double> part(5000);
    // Reading only the first 5000 of 10000 values is accepted; only a file too short is an error.
    read_image_f32(path.c_str(), part.data(), part.size());
    EXPECT_EQ(part[4999], 4999 * 0.25);
    // Writing 3 values cuts the 40000-byte file down to 12 bytes rather than overwriting its
    // start.
    write_image_f32(path.c_str(), many.data(), 3);
    EXPECT_EQ(fs::file_size(path), 12u);
}

TEST(ImageF32, CountZeroStillOpensAndLeavesAnEmptyFile) {
    const fs::path path = fresh_run_folder() / "empty.img";
    write_image_f32(path.c_str(), nullptr, 0);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);
    // Reading zero values from an empty file must not count as a short file.
    read_image_f32(path.c_str(), nullptr, 0);
}

TEST(ImageF32Death, MissingFileShortFileAndUnwritablePathEndTheProgram) {
    const fs::path dir = fresh_run_folder();
    const std::string missing = (dir / "missing.img").string();
    double buffer[4];
    EXPECT_EXIT(read_image_f32(missing.c_str(), buffer, 4), testing::ExitedWithCode(1),
                "^ Error : file open \\[" + missing + "\\]\\.\n$");
    const std::string shorter = (dir / "short.img").string();
    // The zero-count write creates the file, then 12 bytes go in, fewer than the 16 that four
    // values need.
    write_image_f32(shorter.c_str(), buffer, 0);
    write_f32_file(shorter, {1.0f, 2.0f, 3.0f});
    EXPECT_EXIT(read_image_f32(shorter.c_str(), buffer, 4), testing::ExitedWithCode(1),
                "^ Error : file shorter than the image \\[" + shorter + "\\]\\.\n$");
    // A folder opens like a file; reading it fails, which is no short image.
    EXPECT_EXIT(read_image_f32(dir.c_str(), buffer, 4), testing::ExitedWithCode(1),
                "^ Error : file read \\[" + dir.string() + "\\]\\.\n$");
    // The parent folder does not exist, so opening for writing fails.
    const std::string nowhere = (dir / "no_such_folder" / "x.img").string();
    EXPECT_EXIT(write_image_f32(nowhere.c_str(), buffer, 0), testing::ExitedWithCode(1),
                "^ Error : file open \\[" + nowhere + "\\]\\.\n$");
}

// A short image stays in stdio's buffer, so that only the close fails; past
// the buffer fwrite fails itself, and the close has nothing left to fail on.
TEST(ImageF32Death, FailedWriteIsReportedNotPassedAsSuccess) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // /dev/full opens but refuses every write for lack of space; the largest count runs past
    // stdio's buffer.
    const std::vector<double> values(3 * 4096 + 5, 1.0);
    for (std::size_t count : {std::size_t{2}, std::size_t{4096}, values.size()})
        EXPECT_EXIT(write_image_f32("/dev/full", values.data(), count), testing::ExitedWithCode(1),
                    "^ Error : file write \\[/dev/full\\]\\.\n$")
            << count << " values";
}
