// Failure exits and checked sizes shared by every program.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "core.h"

void fail(const char* what, const char* detail) {
    std::fprintf(stderr, " Error : %s [%s].\n", what, detail);
    std::exit(1);
}

void fail_file_open(const char* path) { fail("file open", path); }

double drop_nan_sign(double x) { return std::isnan(x) ? std::fabs(x) : x; }

std::size_t element_count(int width, int height, int depth) {
    const std::string sizes = std::to_string(width) + " x " + std::to_string(height) + " x " + std::to_string(depth);
    if (width < 0 || height < 0 || depth < 0) fail("negative size", sizes.c_str());
    // Every array is count doubles; the byte count must fit too.
    const std::size_t limit = std::numeric_limits<std::ptrdiff_t>::max() / sizeof(double);
    std::size_t count = static_cast<std::size_t>(width);
    for (int factor : {height, depth}) {
        if (factor != 0 && count > limit / static_cast<std::size_t>(factor)) fail("size too large", sizes.c_str());
        count *= static_cast<std::size_t>(factor);
    }
    return count;
}

void check_rate_is_number(double rate) {
    if (std::isnan(rate)) fail("sampling rate not a number", message_number(rate).c_str());
}

std::unique_ptr<double[]> alloc_scratch(std::size_t count) {
    double* values = new (std::nothrow) double[count];
    if (values == nullptr) fail("memory allocation", (std::to_string(count) + " doubles").c_str());
    return std::unique_ptr<double[]>(values);
}

doubles alloc_doubles(std::size_t count) {
    try {
        return doubles(count, 0.0);
    } catch (const std::bad_alloc&) {
        fail("memory allocation", (std::to_string(count) + " doubles").c_str());
    } catch (const std::length_error&) {
        fail("memory allocation", (std::to_string(count) + " doubles").c_str());
    }
}
