// Minimal-standard congruential generator (Schrage's method) behind a
// 32-entry shuffle table, and the polar Gaussian built on it.
#include <cmath>

#include "core.h"

rng_state rng;

namespace {

constexpr std::int32_t RNG_MULTIPLIER = 16807;
constexpr std::int32_t RNG_MODULUS = 2147483647;
constexpr std::int32_t RNG_QUOTIENT = 127773;
constexpr std::int32_t RNG_REMAINDER = 2836;
constexpr std::int32_t RNG_DIVISOR = 67108864;
constexpr double RNG_SCALE = 4.656612875245797e-10;
constexpr double RNG_CEILING = 0.99999988;

// 16807·s mod (2^31 − 1) without leaving 32 bits, for s in 1 … 2^31 − 2.
std::int32_t next_state(std::int32_t s) {
    const std::int32_t k = s / RNG_QUOTIENT;
    std::int32_t next = RNG_MULTIPLIER * (s - k * RNG_QUOTIENT) - RNG_REMAINDER * k;
    if (next < 0) next += RNG_MODULUS;
    return next;
}

}  // namespace

double draw_uniform(std::int32_t* seed) {
    if (*seed <= 0 || rng.last == 0) {
        // -s restarts the generator from s; a positive seed (or 0) starts from 1.
        // A magnitude at or above the modulus (never passed by the programs)
        // starts from 1 too, so that every state stays in next_state's range.
        std::int32_t start = (*seed < 0 && *seed != INT32_MIN) ? -*seed : 1;
        if (start >= RNG_MODULUS) start = 1;
        *seed = start;
        for (int j = RNG_SHUFFLE_SIZE + 7; j >= 0; --j) {
            *seed = next_state(*seed);
            if (j < RNG_SHUFFLE_SIZE) rng.shuffle[j] = *seed;
        }
        rng.last = rng.shuffle[0];
    }
    if (*seed >= RNG_MODULUS) *seed %= RNG_MODULUS;  // a caller's seed beyond the range, brought into it
    *seed = next_state(*seed);
    const int j = rng.last / RNG_DIVISOR;
    const std::int32_t y = rng.shuffle[j];
    rng.last = y;
    rng.shuffle[j] = *seed;
    const double r = static_cast<double>(y) * RNG_SCALE;
    return r > RNG_CEILING ? RNG_CEILING : r;
}

double draw_gauss(std::int32_t* seed) {
    if (rng.has_spare == 1) {
        rng.has_spare = 0;
        return rng.spare;
    }
    double px, py, rsq;
    do {
        px = 2.0 * draw_uniform(seed) - 1.0;
        py = 2.0 * draw_uniform(seed) - 1.0;
        rsq = py * py + px * px;
    } while (rsq >= 1.0 || rsq == 0.0);
    const double fac = std::sqrt((std::log(rsq) * -2.0) / rsq);
    rng.spare = fac * px;
    rng.has_spare = 1;
    return fac * py;
}
