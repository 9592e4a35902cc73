// Conversions and figures that the tests compare images with.
#pragma once

#include <cmath>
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
