// Small fixtures for the TV+POCS tests: a test image, a working folder for
// in-process runs, and the run-folder files as numbers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "test_values.h"

// A disc of 1.0 with a darker, partly negative block: edges for the TV step,
// negative values for the zero correction.
inline std::vector<double> tv_test_image(int width, int height) {
    std::vector<double> u(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = x - width / 2.0 + 0.5, dy = y - height / 2.0 + 0.5;
            double v = dx * dx + dy * dy < width * height / 5.0 ? 1.0 : 0.0;
            if (x >= width / 4 && x < width / 2 && y >= height / 4 && y < height / 2) v -= 0.6 + 0.01 * x;
            u[static_cast<std::size_t>(y) * width + x] = v;
        }
    return u;
}

// "%f" as the RMSE history and the progress lines write it.
inline std::string six_decimals(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", v);
    return text;
}
