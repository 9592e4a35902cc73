/*
 * Tests the wavelet POCS programs for 2D images, phase-encode rows and volumes against the plain
 * pocs_2d program and against a reference image. They run from the same sampled k-space, and the
 * wavelet runs must end nearer the reference than the zero-filled start. A depth of zero must
 * reproduce pocs_2d file for file, and bad filter lengths or depths must be refused before any
 * step or folder. A final in-process case composes one iteration from the transform, threshold and
 * restore operations and holds pocs_wav_iterate to the same files and RMSE line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "pocs_ops.h"
#include "pocs_wav_iterate.h"
#include "program_run.h"
#include "sampling.h"
#include "test_values.h"
#include "wavelet.h"

namespace fs = std::filesystem;

namespace {

// A bright disc with a darker square inside, on a black background; each
// slice of a volume has its own radius.
std::vector<float> disc_fixture(int w, int h, int d = 1) {
    std::vector<float> v(static_cast<std::size_t>(w) * h * d, 0.0f);
    for (int z = 0; z < d; ++z) {
        // The radius shrinks by 5% per slice: at w = 16 it is 5.6 on slice 0 and 16 × 0.35 × 0.65
        // = 3.64 on slice 7.
        const double r = 0.35 * w * (1.0 - 0.05 * z);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double dx = x - w / 2.0, dy = y - h / 2.0;
                float value = dx * dx + dy * dy < r * r ? 1.0f : 0.0f;
                // The inner square overrides the disc, so its pixels are 0.5 whether or not they
                // fall inside it.
                if (std::fabs(dx) < w / 8.0 && std::fabs(dy) < h / 8.0) value = 0.5f;
                v[(static_cast<std::size_t>(z) * h + y) * w + x] = value;
            }
    }
    return v;
}

fs::path folder_with_fixture(int w, int h, int d = 1) { return folder_with("ref.img", disc_fixture(w, h, d)); }

std::string wav_2d_answers(const std::string& mra_depth, const std::string& iterations,
                           const std::string& index = "4") {
    // The answers are, in order: input, folder "r", a 32 × 32 size, rate 0.3, half-width 0.5,
    // threshold 0.05, wavelet index, multiresolution depth and iteration count.
    return answers_of({"ref.img", "r", "32", "32", "0.3", "0.5", "0.05", index, mra_depth, iterations});
}

}  // namespace

TEST(PocsWavPrograms, StartFromTheSameSamplesAsPocs2dAndImproveOnTheZeroFilledImage) {
    const program_run plain = run_program(
        "pocs_2d", answers_of({"ref.img", "r", "32", "32", "0.3", "0.5", "0.05", "12"}), folder_with_fixture(32, 32));
    const program_run wav = run_program("pocs_wav_2d", wav_2d_answers("-2", "12"), folder_with_fixture(32, 32));
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(wav.status, 0) << wav.err;
    // Both programs write the same set of file names, and the zero-filled starting files are
    // byte-identical, so only the iteration differs.
    EXPECT_EQ(list_files(wav.dir / "r"), list_files(plain.dir / "r"));
    for (const char* name : {"r000_fre.img", "r000_fim.img", "r000.img"})
        EXPECT_EQ(read_text_file(wav.dir / "r" / name), read_text_file(plain.dir / "r" / name)) << name;
    EXPECT_NE(read_text_file(wav.dir / "r" / "r012.img"), read_text_file(plain.dir / "r" / "r012.img"));

    const std::vector<float> reference = disc_fixture(32, 32);
    const double zero_filled = rmse_of(read_f32_file(wav.dir / "r" / "r000.img"), reference);
    // Twelve wavelet iterations must cut the zero-filled error by at least a fifth.
    EXPECT_LT(rmse_of(read_f32_file(wav.dir / "r" / "r012.img"), reference), 0.8 * zero_filled);
    EXPECT_EQ(read_lines(wav.dir / "r" / "r_rmse.txt").size(), 12u);
    EXPECT_EQ(wav.out.rfind("\nPOCS逐次近似法によるCS-MRIのプログラム（2次元ランダムとWavelet）\n\n", 0), 0u);
    EXPECT_NE(wav.out.find(" 8．Wavelet Index     (2-20, 偶数)  [4] :"), std::string::npos);
    EXPECT_NE(wav.out.find(" *** POCS逐次近似法 ***\n"), std::string::npos);
}

TEST(PocsWavPrograms, DepthZeroGivesTheFilesAndFiguresOfTheImageDomainIteration) {
    const program_run plain = run_program(
        "pocs_2d", answers_of({"ref.img", "r", "32", "32", "0.3", "0.5", "0.05", "11"}), folder_with_fixture(32, 32));
    // Depth "0" with the longest filter, 20, must still give exactly the pocs_2d standard error
    // and files.
    const program_run wav = run_program("pocs_wav_2d", wav_2d_answers("0", "11", "20"), folder_with_fixture(32, 32));
    ASSERT_EQ(wav.status, 0) << wav.err;
    EXPECT_EQ(wav.err, plain.err);
    const std::vector<std::string> files = list_files(plain.dir / "r");
    ASSERT_EQ(list_files(wav.dir / "r"), files);
    // Eleven iterations give snapshots 000 to 011, which is 12 × 3 files plus the RMSE history.
    EXPECT_EQ(files.size(), 3u * 12u + 1u);  // 000 … 010 and the final 011, and the history
    for (const std::string& name : files)
        EXPECT_EQ(read_text_file(wav.dir / "r" / name), read_text_file(plain.dir / "r" / name)) << name;
}

TEST(PocsWavPrograms, RowProgramSamplesWholePhaseEncodeRows) {
    const program_run run =
        run_program("pocs_wav_1d", answers_of({"ref.img", "q", "32", "16", "0.5", "0.5", "0.05", "6", "-3", "2"}),
                    folder_with_fixture(32, 16));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("\nPOCS逐次近似法によるCS-MRIのプログラム（1次元エンコードとWavelet）\n\n", 0), 0u);
    const std::vector<float> measured = read_f32_file(run.dir / "q" / "q000_fre.img");
    ASSERT_EQ(measured.size(), 32u * 16u);
    int rows_taken = 0;
    for (int y = 0; y < 16; ++y) {
        int nonzero = 0;
        for (int x = 0; x < 32; ++x) nonzero += measured[y * 32 + x] != 0.0f;
        // A sampled row must have more than half its 32 entries nonzero, and an unsampled row must
        // have none, which shows whole rows are taken.
        EXPECT_TRUE(nonzero == 0 || nonzero > 16) << "row " << y;
        rows_taken += nonzero > 0;
    }
    // Half of the 16 rows are taken at rate 0.5.
    EXPECT_EQ(rows_taken, 8);
    EXPECT_EQ(read_lines(run.dir / "q" / "q_rmse.txt").size(), 2u);
}

TEST(PocsWavPrograms, VolumeProgramShowsTheImageTitleAsksTheDepthAndReconstructs) {
    const program_run run =
        run_program("pocs_wav_3d", answers_of({"ref.img", "v", "16", "16", "8", "0.3", "0.5", "0.05", "4", "-2", "3"}),
                    folder_with_fixture(16, 16, 8));
    ASSERT_EQ(run.status, 0) << run.err;
    // The volume program shows the same title as the 2D program, adds the depth prompt, and so
    // numbers the iteration prompt 11.
    EXPECT_EQ(run.out.rfind("\nPOCS逐次近似法によるCS-MRIのプログラム（2次元ランダムとWavelet）\n\n", 0), 0u);
    EXPECT_NE(run.out.find(" 5．画像の奥行（z方向） [256] :"), std::string::npos);
    EXPECT_NE(run.out.find("11．繰り返し回数  [20] :"), std::string::npos);
    const std::vector<float> reference = disc_fixture(16, 16, 8);
    const std::vector<float> last = read_f32_file(run.dir / "v" / "v003.img");
    ASSERT_EQ(last.size(), reference.size());
    EXPECT_LT(rmse_of(last, reference), rmse_of(read_f32_file(run.dir / "v" / "v000.img"), reference));
    EXPECT_EQ(read_lines(run.dir / "v" / "v_rmse.txt").size(), 3u);
}

TEST(PocsWavPrograms, UnusableWaveletParametersAreRefusedBeforeAnyOutput) {
    struct bad_case {
        std::string program;
        std::vector<std::string> answers;
        std::string message;
    };
    // Filter length 5 is odd and 22 is above 20. Depth -6 is refused for width 32, and depth -3
    // for a volume four slices deep.
    const bad_case cases[] = {
        {"pocs_wav_2d",
         {"ref.img", "r", "32", "32", "", "", "", "5"},
         " Error : wavelet filter length not an even number from 2 to 20 [5].\n"},
        {"pocs_wav_2d",
         {"ref.img", "r", "32", "32", "", "", "", "22"},
         " Error : wavelet filter length not an even number from 2 to 20 [22].\n"},
        {"pocs_wav_1d",
         {"ref.img", "r", "32", "32", "", "", "", "4", "-6"},
         " Error : multiresolution depth too deep for the size [mra_depth -6, width 32].\n"},
        {"pocs_wav_3d",
         {"ref.img", "r", "32", "32", "4", "", "", "", "4", "-3"},
         " Error : multiresolution depth too deep for the size [mra_depth -3, depth 4].\n"},
    };
    for (const bad_case& c : cases) {
        const program_run run = run_program(c.program, answers_of(c.answers), folder_with_fixture(32, 32, 4));
        EXPECT_EQ(run.status, 1) << c.program;
        EXPECT_EQ(run.err, c.message) << c.program;
        // Refused before any step header is printed and before the output folder is made.
        EXPECT_EQ(run.out.find(" *** "), std::string::npos) << c.program;
        EXPECT_FALSE(fs::exists(run.dir / "r")) << c.program;
    }
}

// One iteration in process, against the steps composed by hand: both parts
// analysed before the maximum is taken, every band shrunk, both synthesised.
TEST(PocsWavIterate, ShrinksTheCoarseBandWithTheDetails) {
    const int w = 16, h = 16, n = 4, levels = -2;
    const std::size_t count = static_cast<std::size_t>(w) * h;
    std::vector<double> reference(count), re(count), im(count);
    // The reference is smooth but not periodic, with a small offset repeating every 7 pixels.
    for (std::size_t i = 0; i < count; ++i) reference[i] = std::sin(0.37 * double(i)) + 0.002 * double(i % 7);
    re = reference;
    // An imaginary part as strong as the real one, so that it keeps coefficients
    // above the threshold only when it is analysed too.
    for (std::size_t i = 0; i < count; ++i) im[i] = 1.0 + 0.5 * std::cos(0.23 * double(i));
    fft_2d_centred(+1, re.data(), im.data(), w, h);
    // Every third k-space entry is cleared, as unsampled.
    for (std::size_t i = 0; i < count; i += 3) re[i] = im[i] = 0.0;
    const recon_params p = {.folder = "w",
                            .width = w,
                            .height = h,
                            .threshold_ratio = 0.6,
                            .wavelet_index = n,
                            .mra_depth = levels,
                            .iterations = 1};

    std::vector<double> er = re, ei = im;
    fft_2d_centred(-1, er.data(), ei.data(), w, h);
    // Both the real and imaginary parts are analysed before the threshold is found, and the
    // threshold is taken from the real part alone: 0.6 × its maximum.
    dwt_multilevel_2d(er.data(), w, h, n, levels);
    dwt_multilevel_2d(ei.data(), w, h, n, levels);
    const double t = find_max(er.data(), count) * p.threshold_ratio;
    bool coarse_below_t = false;  // the case must reach a coarse coefficient the threshold removes
    // With two levels the coarse band is the top-left w/4 × h/4 corner, here 4 × 4.
    for (int y = 0; y < h / 4; ++y)
        for (int x = 0; x < w / 4; ++x) coarse_below_t |= std::fabs(er[y * w + x]) < t && er[y * w + x] != 0.0;
    // Guards the case: without a nonzero coarse coefficient under t, or imaginary coefficients
    // above t, skipping the coarse band or the imaginary part could not be told apart from the
    // expected result.
    ASSERT_TRUE(coarse_below_t);
    bool im_above_t = false;
    for (double v : ei) im_above_t |= std::fabs(v) > t;
    ASSERT_TRUE(im_above_t);
    soft_threshold(er.data(), count, t);
    soft_threshold(ei.data(), count, t);
    idwt_multilevel_2d(er.data(), w, h, n, levels);
    idwt_multilevel_2d(ei.data(), w, h, n, levels);
    // The RMSE is taken on the real image after synthesis and before the forward transform and
    // restore.
    const double r = compute_rmse(er.data(), reference.data(), count);
    fft_2d_centred(+1, er.data(), ei.data(), w, h);
    // Puts the measured samples back over the estimate; the final image is the inverse transform
    // of that result.
    restore_measured(er.data(), ei.data(), re.data(), im.data(), count);
    std::vector<double> final_re = er, final_im = ei;
    fft_2d_centred(-1, final_re.data(), final_im.data(), w, h);

    const fs::path dir = fresh_run_folder();
    {
        // The program writes its folder relative to the working directory, so it runs inside dir
        // while here is alive.
        const working_folder here(dir);
        pocs_wav_iterate({reference.data(), re.data(), im.data(), p});
    }

    const std::vector<float> kspace = read_f32_file(dir / "w" / "w001_fre.img");
    const std::vector<float> kspace_im = read_f32_file(dir / "w" / "w001_fim.img");
    const std::vector<float> image = read_f32_file(dir / "w" / "w001.img");
    ASSERT_EQ(kspace.size(), count);
    ASSERT_EQ(kspace_im.size(), count);
    ASSERT_EQ(image.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        // Exact equality after float rounding: the program must follow the same operations in the
        // same order.
        EXPECT_EQ(kspace[i], static_cast<float>(er[i])) << i;
        EXPECT_EQ(kspace_im[i], static_cast<float>(ei[i])) << i;
        EXPECT_EQ(image[i], static_cast<float>(final_re[i])) << i;
    }
    char line[32];
    // One iteration writes one RMSE line, formatted as "%f".
    std::snprintf(line, sizeof line, "%f", r);
    EXPECT_EQ(read_lines(dir / "w" / "w_rmse.txt"), std::vector<std::string>{line});
}
