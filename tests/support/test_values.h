// Conversions, inputs and figures that the tests compare images with.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

inline std::vector<float> as_floats(const std::vector<double>& v) { return {v.begin(), v.end()}; }
inline std::vector<double> as_doubles(const std::vector<float>& v) { return {v.begin(), v.end()}; }

// The root of the mean squared difference, in doubles, of two images of the same size.
template <typename A, typename B>
double rmse_of(const std::vector<A>& a, const std::vector<B>& b) {
    double s = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double d = static_cast<double>(a[i]) - static_cast<double>(b[i]);
        s += d * d;
    }
    return std::sqrt(s / static_cast<double>(a.size()));
}

// Uniform values in [−scale, scale) from a fixed stream: the same for the same seed.
inline std::vector<double> random_values(std::size_t count, unsigned seed, double scale = 100.0) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-scale, scale);
    std::vector<double> v(count);
    for (double& x : v) x = dist(gen);
    return v;
}

// The double of these bits, for a NaN of a chosen sign and payload.
inline double double_with_bits(std::uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Bit for bit the same: −0.0 differs from +0.0, and a NaN matches only its own bits.
inline bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) { return same_bits(x, y); });
}
