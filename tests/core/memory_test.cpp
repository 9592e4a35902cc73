// Running out of memory: every program ends with the allocation error and
// status 1, and a run that has no room leaves no file of its own, wherever
// its first file would come.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core.h"
#include "program_run.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MIB = std::size_t{1} << 20;
// What a program takes of the address space by itself (its code, libraries and
// stack): 9 MiB for each program here, measured at the smallest sizes.
constexpr std::size_t PROGRAM_MIB = 9;

std::string memory_error(std::size_t count) {
    return " Error : memory allocation [" + std::to_string(count) + " doubles].\n";
}

// A raw image of zeros, written as a sparse file.
void place_zero_image(const fs::path& path, std::size_t values) {
    { std::ofstream create(path, std::ios::binary); }
    fs::resize_file(path, values * sizeof(float));
}

// Runs program in a fresh folder with its address space capped at cap_mib MiB;
// the input, when one is named, is placed there first as an image of zeros.
program_run run_capped(std::size_t cap_mib, const char* program, const std::vector<std::string>& answers,
                       const char* input = nullptr, std::size_t input_values = 0) {
    const fs::path dir = fresh_run_folder();
    if (input != nullptr) place_zero_image(dir / input, input_values);
    return run_program_within(cap_mib * MIB, program, answers_of(answers), dir);
}

struct memory_case {
    const char* program;
    std::vector<std::string> answers;
};

void PrintTo(const memory_case& c, std::ostream* os) { *os << c.program; }

class ArraysThatDoNotFit : public testing::TestWithParam<memory_case> {};

}  // namespace

TEST(FailedAllocationDeath, AnyAllocationThatFailsEndsWithTheSameError) {
    if (ADDRESS_SANITIZER) GTEST_SKIP() << "the sanitizer's allocator reports the failure itself";
    EXPECT_EXIT(
        {
            end_on_failed_allocation();
            // What a container calls, called directly so that no compiler leaves it out.
            void* values = ::operator new (std::size_t{1} << 59);
            ::operator delete(values);
        },
        testing::ExitedWithCode(1), "^ Error : memory allocation \\[standard library\\]\\.\n$");
}

// The catch-all as a program meets it: pocs_2d at 1 × 2097152, whose five
// arrays (16 MiB each) are taken through alloc_doubles, which sets the handler
// aside while it allocates, and whose sampling check then takes a container
// of the image's height. The cap leaves room for the arrays and the program
// (102 MiB) and not for that container (132 MiB).
TEST(FailedAllocationInARun, AContainerThatFailsAfterTheArraysEndsWithTheSameError) {
    if (!address_space_caps_apply()) GTEST_SKIP() << "an emulator or sanitizer reserves address space of its own";
    const program_run run = run_capped(116, "pocs_2d", {"", "", "1", "2097152"}, "n012.img", 2097152);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, " Error : memory allocation [standard library].\n");
    EXPECT_EQ(list_files(run.dir), std::vector<std::string>{"n012.img"});
}

// 32768² images, 1024³ volumes and 2^30 samples: 8 GiB an array, refused with
// the count of the first array before anything else is done.
TEST_P(ArraysThatDoNotFit, EndWithTheAllocationErrorAndWriteNothing) {
    if (!address_space_caps_apply()) GTEST_SKIP() << "an emulator or sanitizer reserves address space of its own";
    const memory_case& c = GetParam();
    const program_run run = run_capped(1024, c.program, c.answers);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, memory_error(std::size_t{1} << 30));
    EXPECT_EQ(list_files(run.dir), std::vector<std::string>{});
}

namespace {

const std::vector<std::string> IMAGE2 = {"", "", "32768", "32768"};
const std::vector<std::string> VOLUME = {"", "", "1024", "1024", "1024"};
const std::vector<std::string> SIGNAL_OUT = {"", "1073741824"};
const std::vector<std::string> SIGNAL_IN_OUT = {"", "", "1073741824"};

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    EveryProgram, ArraysThatDoNotFit,
    testing::Values(memory_case{"dwt2d", {"", "", "", "32768", "32768"}}, memory_case{"mra_threshold", IMAGE2},
                    memory_case{"acq_1d", IMAGE2}, memory_case{"acq_2d", IMAGE2}, memory_case{"acq_3d", VOLUME},
                    memory_case{"linrec_1d", IMAGE2}, memory_case{"linrec_2d", IMAGE2},
                    memory_case{"linrec_3d", VOLUME}, memory_case{"psf_2d", {"", "32768", "32768"}},
                    memory_case{"psf_wavelet", {"", "32768", "32768"}}, memory_case{"pocs_1d", IMAGE2},
                    memory_case{"pocs_2d", IMAGE2}, memory_case{"pocs_3d", VOLUME}, memory_case{"pocs_wav_1d", IMAGE2},
                    memory_case{"pocs_wav_2d", IMAGE2}, memory_case{"pocs_wav_3d", VOLUME},
                    memory_case{"tvpocs_1d_thr", IMAGE2}, memory_case{"tvpocs_2d_thr", IMAGE2},
                    memory_case{"tvpocs_1d", IMAGE2}, memory_case{"tvpocs_2d", IMAGE2}, memory_case{"tvwcg_1d", IMAGE2},
                    memory_case{"tvwcg_1d_thr", IMAGE2}, memory_case{"tvwcg_2d_thr", IMAGE2},
                    memory_case{"tvwcg_2d", IMAGE2}, memory_case{"sig_make", SIGNAL_OUT},
                    memory_case{"sig_make_noisy", SIGNAL_OUT}, memory_case{"sig_l2", SIGNAL_IN_OUT},
                    memory_case{"sig_soft", SIGNAL_IN_OUT}, memory_case{"sig_l1approx", SIGNAL_IN_OUT},
                    memory_case{"sig_samp_equal", SIGNAL_IN_OUT}, memory_case{"sig_samp_graded", SIGNAL_IN_OUT},
                    memory_case{"sig_samp_random", SIGNAL_IN_OUT}, memory_case{"sig_intuitive", SIGNAL_IN_OUT},
                    memory_case{"sig_pocs", SIGNAL_IN_OUT}),
    [](const testing::TestParamInfo<memory_case>& c) { return std::string(c.param.program); });

namespace {

// A run whose arrays fit but whose later scratch does not, under a cap between
// the two; the input, when there is one, is a sparse image of zeros.
struct late_memory_case {
    const char* name;
    const char* program;
    std::vector<std::string> answers;
    const char* input;  // file name, or null
    std::size_t input_values;
    std::size_t cap_mib;
    std::size_t failed_count;  // the doubles of the allocation refused
};

void PrintTo(const late_memory_case& c, std::ostream* os) { *os << c.name; }

class ScratchThatDoesNotFit : public testing::TestWithParam<late_memory_case> {};

}  // namespace

TEST_P(ScratchThatDoesNotFit, StopsTheRunBeforeItsFirstFile) {
    if (!address_space_caps_apply()) GTEST_SKIP() << "an emulator or sanitizer reserves address space of its own";
    const late_memory_case& c = GetParam();
    const program_run run = run_capped(c.cap_mib, c.program, c.answers, c.input, c.input_values);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, memory_error(c.failed_count));
    EXPECT_EQ(list_files(run.dir), c.input != nullptr ? std::vector<std::string>{c.input} : std::vector<std::string>{});
}

// The caps leave room for the arrays and the program itself (PROGRAM_MIB) and
// refuse what follows: the copy of the spectrum that the point sampler takes
// after the impulse file (2 × 2048² doubles), the check of the free units of
// the sampling (2048² − 1), the sorted copy of the coefficients that
// mra_threshold takes after its first histogram (4096²), and the arrays of the
// iterations after tvwcg_1d's sampling files (17 × 2048² and two histories).
INSTANTIATE_TEST_SUITE_P(
    LaterSteps, ScratchThatDoesNotFit,
    testing::Values(
        late_memory_case{"psf_2d", "psf_2d", {"", "2048", "2048", "", "", "0"}, nullptr, 0, 176, 2 * 4194304},
        late_memory_case{"psf_wavelet", "psf_wavelet", {"", "2048", "2048", "", "", "0"}, nullptr, 0, 176, 2 * 4194304},
        late_memory_case{"acq_2d", "acq_2d", {"", "", "2048", "2048"}, "n012.img", 4194304, 152, 4194303},
        late_memory_case{
            "mra_threshold", "mra_threshold", {"", "", "4096", "4096"}, "n010.img", 16777216, 192, 16777216},
        late_memory_case{
            "tvwcg_1d", "tvwcg_1d", {"", "", "2048", "2048"}, "n012.img", 4194304, 512, 17 * 4194304 + 200}),
    [](const testing::TestParamInfo<late_memory_case>& c) { return std::string(c.param.name); });

namespace {

// A run at 2048², with an image of zeros for its input when it reads one, and
// the count of 2048² arrays that its frame and the scratch its check counts
// hold at once.
struct fitting_case {
    const char* name;
    const char* program;
    std::vector<std::string> answers;
    const char* input;  // file name, or null
    std::size_t arrays;
};

void PrintTo(const fitting_case& c, std::ostream* os) { *os << c.name; }

class ScratchThatFits : public testing::TestWithParam<fitting_case> {};

constexpr std::size_t ARRAY_MIB = 32;  // 2048² doubles

}  // namespace

// The other side of the checks: with room for the arrays and the counted
// scratch, the program itself and half an array, the run completes. A step that
// comes to take one array more than its check counts fails here, after the
// run's first file.
TEST_P(ScratchThatFits, CompletesWithRoomForLessThanOneArrayMore) {
    if (!address_space_caps_apply()) GTEST_SKIP() << "an emulator or sanitizer reserves address space of its own";
    const fitting_case& c = GetParam();
    const std::size_t cap_mib = c.arrays * ARRAY_MIB + PROGRAM_MIB + ARRAY_MIB / 2;
    const program_run run = run_capped(cap_mib, c.program, c.answers, c.input, 2048 * 2048);
    EXPECT_EQ(run.status, 0) << run.err;
    // Hundreds of MiB of images, of no use once the run has passed.
    if (!HasFailure()) fs::remove_all(run.dir);
}

// The four arrays of the point-spread programs and the sampler's copy of the
// spectrum (2); mra_threshold's image and the sorted copy of its coefficients;
// tvwcg_1d's reference and sampling (5) and what its iterations hold (17), with
// no iteration, so that the run ends once the iterations have taken it.
INSTANTIATE_TEST_SUITE_P(
    CountedSteps, ScratchThatFits,
    testing::Values(fitting_case{"psf_2d", "psf_2d", {"", "2048", "2048", "", "", "0"}, nullptr, 4 + 2},
                    fitting_case{"psf_wavelet", "psf_wavelet", {"", "2048", "2048", "", "", "0"}, nullptr, 4 + 2},
                    fitting_case{"mra_threshold", "mra_threshold", {"", "", "2048", "2048"}, "n010.img", 1 + 1},
                    fitting_case{
                        "tvwcg_1d", "tvwcg_1d", {"", "", "2048", "2048", "", "", "", "", "0"}, "n012.img", 5 + 17}),
    [](const testing::TestParamInfo<fitting_case>& c) { return std::string(c.param.name); });

namespace {

// A run whose transform has long lines: a signal of 2^20 samples, an image of one
// column of 2^20 pixels and one of four columns of 2^18, each with the MiB of
// the arrays that its frame holds and the scratch that its checks count, and the
// length of its long lines.
struct long_line_case {
    const char* name;
    const char* program;
    std::vector<std::string> answers;
    const char* input;  // an image of zeros, or zeros one to a line when it ends in ".txt"
    std::size_t input_values;
    std::size_t arrays_mib;
    std::size_t length;
};

void PrintTo(const long_line_case& c, std::ostream* os) { *os << c.name; }

class LongLinesThatFit : public testing::TestWithParam<long_line_case> {};

// The working storage that a transform of one line of `length` points is
// given: two lines of doubles, the sine and cosine tables of half the length
// and the bit-reversal table of the length in ints.
std::size_t line_working_storage_mib(std::size_t length) {
    return (2 * length * sizeof(double) + length * sizeof(double) + length * sizeof(int)) / MIB;
}

}  // namespace

// With room for the arrays and the counted scratch, the working storage of one
// long line, the program itself and half an array of 2^20 doubles, the run
// completes; scratch sized for blocks of many lines takes several times that.
TEST_P(LongLinesThatFit, CompleteWithRoomForTheirArraysAndOneLinesWorkingStorage) {
    if (!address_space_caps_apply()) GTEST_SKIP() << "an emulator or sanitizer reserves address space of its own";
    const long_line_case& c = GetParam();
    const std::size_t cap_mib = c.arrays_mib + line_working_storage_mib(c.length) + PROGRAM_MIB + 4;
    const fs::path dir = fresh_run_folder();
    if (std::string_view(c.input).ends_with(".txt")) {
        std::ofstream zeros(dir / c.input);
        for (std::size_t k = 0; k < c.input_values; ++k) zeros << "0\n";
    } else {
        place_zero_image(dir / c.input, c.input_values);
    }
    const program_run run = run_program_within(cap_mib * MIB, c.program, answers_of(c.answers), dir);
    EXPECT_EQ(run.status, 0) << run.err;
    if (!HasFailure()) fs::remove_all(run.dir);
}

// sig_samp_equal's signal and spectrum (2 arrays); acq_2d's four arrays, the
// check of the free units of the sampling (an array) and the probabilities of
// the rows (the height in doubles).
INSTANTIATE_TEST_SUITE_P(
    NarrowAndLong, LongLinesThatFit,
    testing::Values(
        long_line_case{"signal", "sig_samp_equal", {"", "", "1048576"}, "n001.txt", 1048576, 16, 1048576},
        long_line_case{"one_column", "acq_2d", {"", "", "1", "1048576"}, "n012.img", 1048576, 32 + 8 + 8, 1048576},
        long_line_case{"four_columns", "acq_2d", {"", "", "4", "262144"}, "n012.img", 1048576, 32 + 8 + 2, 262144}),
    [](const testing::TestParamInfo<long_line_case>& c) { return std::string(c.param.name); });
