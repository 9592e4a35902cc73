// Small inputs shared by the conjugate-gradient tests.
#pragma once

#include <cmath>
#include <filesystem>
#include <vector>

#include "cg.h"
#include "program_run.h"
#include "sampling.h"
#include "test_values.h"

// A disc and a bar on a zero background: a real image with a complex spectrum.
inline std::vector<double> disc_image(int width, int height) {
    std::vector<double> v(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double r = std::hypot(x - width / 2.0 + 1.5, y - height / 2.0);
            double value = r < width / 3.0 ? 1.0 : 0.0;
            if (std::abs(x - 3 * width / 5) < width / 10 && std::abs(y - height / 3) < height / 6) value += 0.5;
            v[static_cast<std::size_t>(y) * width + x] = value;
        }
    return v;
}

// The image's k-space sampled at random points, the generator restarted first
// so that every test sees the pattern a program run would.
inline kspace_sampling sampled_points(const std::vector<double>& image, int width, int height, double rate) {
    const std::size_t n = image.size();
    kspace_sampling k{image, doubles(n), doubles(n), doubles(n)};
    rng = rng_state{};
    sample_kspace_points(k.re.data(), k.im.data(), k.pdf.data(), k.mask.data(), width, height, rate, 0.5);
    return k;
}

// The working folder moved into a fresh folder while it lives.
struct in_fresh_folder {
    std::filesystem::path dir = fresh_run_folder();
    working_folder here{dir};
};
