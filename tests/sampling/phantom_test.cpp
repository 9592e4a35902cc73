/*
 * Checks the phantom generator at pixels whose values follow from its ellipse table, that a volume
 * of depth one equals the 2-D image, and that the make_phantom tool writes the same values as
 * float32. The tool runs as a separate process with its arguments as the fourth argument of
 * run_program, and every refused argument list must leave the folder empty.
 */
#include "phantom.h"

#include <gtest/gtest.h>

#include "program_run.h"

namespace {

TEST(Phantom, HeadOfTheEllipseTableAtKnownPoints) {
    const std::vector<double> image = make_phantom_2d(256, 256);
    EXPECT_EQ(image[0], 0.0);                                 // outside the head
    // The centre lies inside both the head and the brain ellipses, so their values add: 2.0 and
    // −0.98.
    EXPECT_EQ(image[128 * 256 + 128], 2.0 - 0.98);            // brain
    EXPECT_EQ(image[128 * 256 + 40], 2.0);                    // skull at x ≈ −0.68
    // Compared within 1e-12 rather than exactly, so the summed ellipse values need not round to
    // the literal 1.03.
    EXPECT_NEAR(image[(128 - 45) * 256 + 128], 1.03, 1e-12);  // ellipse at y = 0.35
    EXPECT_EQ(image[128 * 256 + 100], 2.0 - 0.98 - 0.02);     // left ventricle
}

TEST(Phantom, VolumeOfDepthOneIsTheImageAndTheToolWritesFloat32) {
    EXPECT_EQ(make_phantom_3d(64, 32, 1), make_phantom_2d(64, 32));
    const std::vector<double> volume = make_phantom_3d(32, 32, 16);
    // Index (z · 32 + y) · 32 + x with z = 8 of 16 and y = x = 16: the volume's centre holds the
    // brain value, as in the 2-D image.
    EXPECT_EQ(volume[(8 * 32 + 16) * 32 + 16], 2.0 - 0.98);
    EXPECT_EQ(volume[(0 * 32 + 16) * 32 + 16], 0.0);  // z = −0.94, beyond the skull's 0.81
    const program_run run = run_program("make_phantom", "", {}, {"v.img", "32", "32", "16"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<float> written = read_f32_file(run.dir / "v.img");
    ASSERT_EQ(written.size(), volume.size());
    // Each written value must equal the double converted to float, so the tool neither rounds
    // differently nor reorders voxels.
    for (std::size_t i = 0; i < volume.size(); ++i) ASSERT_EQ(written[i], static_cast<float>(volume[i])) << i;
}

}  // namespace

namespace {

// What make_phantom refuses: a size with trailing characters, none, zero, past
// 65536, and a count of arguments other than three or four; it writes nothing.
TEST(Phantom, TheToolRefusesArgumentsItCannotTakeAndWritesNothing) {
    struct refusal {
        std::vector<std::string> arguments;
        std::string err;
    };
    // Each case pairs arguments with the exact message; a bad size is echoed with the name of the
    // axis it was given for.
    const refusal cases[] = {
        {{"p.img", "64x", "64"}, " Error : bad size [width 64x].\n"},
        {{"p.img", "64", ""}, " Error : bad size [height ].\n"},
        {{"p.img", "64", "64", "0"}, " Error : bad size [depth 0].\n"},
        {{"p.img", "65537", "64"}, " Error : bad size [width 65537].\n"},
        {{"p.img", "64"}, " Error : usage [make_phantom <output file> <width> <height> [<depth>]].\n"},
        {{"p.img", "64", "64", "2", "2"}, " Error : usage [make_phantom <output file> <width> <height> [<depth>]].\n"},
    };
    for (const refusal& r : cases) {
        const program_run run = run_program("make_phantom", "", {}, r.arguments);
        EXPECT_EQ(run.status, 1) << r.err;
        EXPECT_EQ(run.err, r.err);
        EXPECT_EQ(list_files(run.dir), std::vector<std::string>{}) << r.err;
    }
}

}  // namespace
