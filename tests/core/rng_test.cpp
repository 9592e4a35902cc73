// Each case runs in a fresh process (death-test style), since the generator
// state is process-wide by design.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core.h"

namespace {

// Runs body in a child process and requires it to exit 0.
template <typename Body>
void in_fresh_process(Body body) {
    // The body runs in a child process, which exits with 2 if any expectation there failed, so a
    // failure shows as the wrong exit code. The flush is needed because _Exit skips stdio's
    // buffers.
    EXPECT_EXIT(
        {
            body();
            std::fflush(stdout);
            std::_Exit(testing::Test::HasFailure() ? 2 : 0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(RandomNumbers, SeedOf999StartsTheSequenceOfSeed1) {
    in_fresh_process([] {
        std::int32_t seed = RNG_SEED;
        const double expected[] = {0.41599935685098144, 0.09196489075755929, 0.7564104859514211, 0.5297001933351626,
                                   0.9304364947278223};
        // Exact equality: the sequence must match bit for bit, not just approximately.
        for (double value : expected) EXPECT_EQ(draw_uniform(&seed), value);
    });
}

TEST(RandomNumbers, NegativeOneRestartsLikeAFreshRun) {
    in_fresh_process([] {
        std::int32_t seed = RNG_SEED;
        for (int i = 0; i < 100; ++i) draw_uniform(&seed);
        // A seed of -1 after 100 draws gives the same first value as a fresh run, and so does 0.
        seed = -1;
        EXPECT_EQ(draw_uniform(&seed), 0.41599935685098144);
        seed = 0;
        EXPECT_EQ(draw_uniform(&seed), 0.41599935685098144);
    });
}

TEST(RandomNumbers, FirstGaussConsumesTwoUniformsAndCachesTheSecondDeviate) {
    in_fresh_process([] {
        std::int32_t seed = RNG_SEED;
        const double first = draw_gauss(&seed);
        EXPECT_NEAR(first, -0.836854, 1e-6);
        const std::int32_t after_first = seed;
        EXPECT_NEAR(draw_gauss(&seed), -0.172280, 1e-6);
        // The second deviate comes from the cache, so the seed must not have moved.
        EXPECT_EQ(seed, after_first);  // no draw for the cached value
        // The same numbers from the uniforms directly.
        std::int32_t again = -1;
        // Clears the process-wide cache so the check below starts from a state with no deviate
        // held.
        rng.has_spare = 0;
        const double px = 2.0 * draw_uniform(&again) - 1.0;
        const double py = 2.0 * draw_uniform(&again) - 1.0;
        const double rsq = py * py + px * px;
        // The first deviate uses py, the second uniform, scaled by sqrt(-2 ln rsq / rsq).
        EXPECT_EQ(first, std::sqrt((std::log(rsq) * -2.0) / rsq) * py);
    });
}

TEST(RandomNumbers, UniformsStayAboveZeroAndAtMostTheCeiling) {
    in_fresh_process([] {
        std::int32_t seed = RNG_SEED;
        for (int i = 0; i < 1000000; ++i) {
            const double u = draw_uniform(&seed);
            // Written as a negation so that a NaN also counts as out of range. The loop stops at
            // the first failure to keep the report short.
            if (!(u > 0.0 && u <= 0.99999988)) {
                ADD_FAILURE() << u;
                break;
            }
        }
    });
}

TEST(RandomNumbers, SeedsBeyondTheModulusNeverLeaveTheRange) {
    in_fresh_process([] {
        std::int32_t seed = -2147483647;
        for (int i = 0; i < 100; ++i) {
            const double u = draw_uniform(&seed);
            ASSERT_TRUE(u > 0.0 && u <= 0.99999988) << u;
        }
        // INT32_MIN is negative too, so it restarts the sequence like -1.
        seed = INT32_MIN;
        EXPECT_EQ(draw_uniform(&seed), 0.41599935685098144);
    });
}

}  // namespace
