// How many draws a sampler may need. The draw loop itself has no end when the
// density almost never reaches the units still missing, so the expected number
// of attempts is bounded from the hit probabilities before anything is drawn:
// runs that would take practically forever are refused, and every other run gets
// an attempt limit so far above its expectation that it is never met.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sampling.h"

namespace {

// Runs expected to need more attempts than this (minutes of drawing) are refused.
constexpr double MAX_EXPECTED_ATTEMPTS = 1e10;
// Margin of the attempt limit over the count that suffices with near certainty.
constexpr double LIMIT_FACTOR = 2.0;

// Upper tail of the standard normal, accurate far out.
double normal_tail(double x) { return 0.5 * std::erfc(x / std::sqrt(2.0)); }

// P(a < g < b) for a standard normal g, without cancellation in the tails.
double normal_between(double a, double b) {
    if (a >= 0.0) return normal_tail(a) - normal_tail(b);
    if (b <= 0.0) return normal_tail(-b) - normal_tail(-a);
    return 1.0 - normal_tail(-a) - normal_tail(b);
}

}  // namespace

std::vector<double> axis_hit_probabilities(int length, double spread) {
    // Coordinate k collects position values in [k, k + 1), and 0 those in (−1, 1).
    const double c = static_cast<double>(length / 2);
    const double sd = std::fabs(spread);
    std::vector<double> p(static_cast<std::size_t>(std::max(length, 0)));
    if (sd == 0.0) {  // every draw lands on the centre
        if (length > 0) p[static_cast<std::size_t>(length / 2)] = 1.0;
        return p;
    }
    for (int k = 0; k < length; ++k) {
        const double lo = k == 0 ? -1.0 : static_cast<double>(k);
        p[static_cast<std::size_t>(k)] = normal_between((lo - c) / sd, (static_cast<double>(k) + 1.0 - c) / sd);
    }
    return p;
}

long long sampling_attempt_limit(std::vector<double> free_units, long long needed) {
    if (needed <= 0) return 0;
    // Units no draw can reach never count; the others are taken by attempt t
    // unless missed t times. With the expected number of units still missing,
    // E(t) = sum of e^(-p·t), the pattern is complete once at most `slack` are missing.
    // Filtered in place: for a matrix of points the units are as many as its elements.
    std::vector<double>& p = free_units;
    p.erase(std::remove_if(p.begin(), p.end(), [](double q) { return !(q > 0.0); }), p.end());
    const long long slack = static_cast<long long>(p.size()) - needed;
    if (slack < 0) fail("PDF half width too narrow for the rate", "some units can never be drawn");
    std::sort(p.begin(), p.end());
    auto expected_missing = [&](double t) {
        double sum = 0.0;
        for (double q : p) {
            if (q * t > 745.0) break;  // e^(-745) is below the smallest double; the rest are larger p
            sum += std::exp(-q * t);
        }
        return sum;
    };
    // The smallest t (on a log scale) with expected_missing(t) at most `level`.
    auto attempts_until = [&](double level) {
        double lo = 1.0, hi = 1e30;
        if (expected_missing(hi) > level) return hi;
        for (int i = 0; i < 200 && hi > lo * 1.0001; ++i) {
            const double mid = std::sqrt(lo * hi);
            (expected_missing(mid) > level ? lo : hi) = mid;
        }
        return hi;
    };
    const double typical = attempts_until(static_cast<double>(slack) + 0.5);
    if (!(typical <= MAX_EXPECTED_ATTEMPTS)) {
        char detail[64];
        std::snprintf(detail, sizeof detail, "about %.3g draws expected", drop_nan_sign(typical));
        fail("PDF half width too narrow for the rate", detail);
    }
    // More than `slack` missing has a chance of at most E(t)/(slack + 1) (Markov):
    // the limit is where that falls below 10^-9, doubled for the discreteness of attempts.
    const double sure = attempts_until(static_cast<double>(slack + 1) * 1e-9);
    return static_cast<long long>(LIMIT_FACTOR * sure) + 1000000;
}

long long check_sampling_parameters(kspace_sampler sampler, int width, int height, int depth, double rate,
                                    double fwhm) {
    const bool volume = is_volume_sampler(sampler);
    element_count(width, height, volume ? depth : 1);
    const long long units = sampler == kspace_sampler::rows     ? height
                            : sampler == kspace_sampler::points ? static_cast<long long>(width) * height
                                                                : static_cast<long long>(height) * depth;
    const long long target = sampling_target(units, rate);
    check_width_parameter(fwhm, target);
    if (target <= 1) return 0;
    const double s = sampling_width_factor(fwhm);
    // Every unit but the forced centre one is free.
    doubles free_units = alloc_doubles(static_cast<std::size_t>(units - 1));
    std::size_t u = 0;
    const std::vector<double> py = axis_hit_probabilities(height, height * s);
    if (sampler == kspace_sampler::rows) {
        for (int y = 0; y < height; ++y)
            if (y != height / 2) free_units[u++] = py[static_cast<std::size_t>(y)];
    } else {
        const int second = sampler == kspace_sampler::points ? width : depth;
        const std::vector<double> pq = axis_hit_probabilities(second, second * s);
        for (int a = 0; a < height; ++a)
            for (int b = 0; b < second; ++b)
                if (a != height / 2 || b != second / 2)
                    free_units[u++] = py[static_cast<std::size_t>(a)] * pq[static_cast<std::size_t>(b)];
    }
    return sampling_attempt_limit(std::move(free_units), target - 1);
}
