// The tab-separated result tables of sig_intuitive and sig_pocs, when writing
// them fails.
#include <gtest/gtest.h>

#include <filesystem>

#include "failing_new.h"
#include "signal1d.h"
#include "signal_run.h"

namespace fs = std::filesystem;

namespace {

// Two columns of n rows: 0, 1, 2 … and their halves.
result_table two_columns(int n) {
    result_table table = make_result_table(n, 2);
    std::vector<double> column(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) column[i] = i;
    add_column(table, column.data());
    for (double& v : column) v /= 2.0;
    add_column(table, column.data());
    return table;
}

const std::vector<std::string> LABELS = {"the values drawn", "the values halved"};

}  // namespace

// Within every buffer only the close fails; past stdio's 4096 bytes (250 rows
// of about 21) and past the writer's own 64 KiB (5000 rows) a write fails on
// the way. glibc writes a chunk larger than its buffer directly and keeps none
// of it, so the close then succeeds: only the check of each write reports the
// longer tables.
TEST(ResultTableDeath, AFailedWriteEndsTheProgram) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (int n : {2, 250, 5000}) {
        const result_table table = two_columns(n);
        EXPECT_EXIT(write_result_table("/dev/full", table, LABELS, {0, 1}), testing::ExitedWithCode(1),
                    "^ Error : file write \\[/dev/full\\]\\.\n$")
            << n << " rows";
    }
}

// The label line is made before the file is opened: when memory runs out
// there, the table of an earlier run stays as it was instead of being emptied.
TEST(ResultTableDeath, MemoryThatRunsOutLeavesTheEarlierTable) {
    const fs::path path = fresh_run_folder() / "n026.txt";
    write_text(path, "an earlier run's table\n");
    const result_table table = two_columns(4);
    const std::vector<std::size_t> columns = {0, 1};
    EXPECT_EXIT(
        {
            end_on_failed_allocation();
            fail_every_allocation();
            write_result_table(path.c_str(), table, LABELS, columns);
        },
        testing::ExitedWithCode(1), "^ Error : memory allocation \\[standard library\\]\\.\n$");
    EXPECT_EQ(read_text_file(path), "an earlier run's table\n");
}
