#include <string>

#include "wavelet.h"

namespace {

// The steps are defined for even lengths only; an odd one would leave a value
// of the line unvisited (analysis) or read one never set (synthesis).
void check_line_length(int len) {
    if (len < 2 || len % 2 != 0) fail("wavelet line length not even", std::to_string(len).c_str());
}

}  // namespace

void dwt_level_1d(double* x, int len, int n, const double* lo, const double* hi) {
    check_line_length(len);
    const int half = len / 2;
    doubles out = alloc_doubles(static_cast<std::size_t>(len));  // approximation, then detail
    for (int j = 0; j < half; ++j) {
        double a = 0.0;
        double d = 0.0;
        int m = 2 * j;
        for (int k = 0; k < n; ++k) {
            a = lo[k] * x[m] + a;
            d = x[m] * hi[k] + d;
            if (++m == len) m = 0;  // periodic, as often as a long filter needs
        }
        out[j] = a;
        out[half + j] = d;
    }
    for (int i = 0; i < len; ++i) x[i] = out[i];
}

void idwt_level_1d(double* x, int len, int n, const double* lo, const double* hi) {
    check_line_length(len);
    const int half = len / 2;
    doubles src = alloc_doubles(static_cast<std::size_t>(len));
    for (int i = 0; i < len; ++i) src[i] = x[i];
    // Upsampling puts 0.0 at the odd places of both halves; their terms add a
    // zero to a running sum that starts at +0.0 and so never change it. Only
    // the even places m = (i − k) mod len are visited: k of the parity of i.
    for (int i = 0; i < len; ++i) {
        double s = 0.0;
        int k = i & 1;
        int m = i - k;
        for (; k < n; k += 2) {
            const int p = m / 2;
            s = (lo[k] * src[p] + src[half + p] * hi[k]) + s;
            m -= 2;
            if (m < 0) m += len;
        }
        x[i] = s;
    }
}

void dwt_level_2d(double* block, int width, int height, int n, const double* lo, const double* hi) {
    const std::size_t w = static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y) dwt_level_1d(block + static_cast<std::size_t>(y) * w, width, n, lo, hi);
    doubles line = alloc_doubles(static_cast<std::size_t>(height));
    for (std::size_t x = 0; x < w; ++x) {
        for (int y = 0; y < height; ++y) line[y] = block[static_cast<std::size_t>(y) * w + x];
        dwt_level_1d(line.data(), height, n, lo, hi);
        for (int y = 0; y < height; ++y) block[static_cast<std::size_t>(y) * w + x] = line[y];
    }
}

void idwt_level_2d(double* block, int width, int height, int n, const double* lo, const double* hi) {
    const std::size_t w = static_cast<std::size_t>(width);
    doubles line = alloc_doubles(static_cast<std::size_t>(height));
    for (std::size_t x = 0; x < w; ++x) {
        for (int y = 0; y < height; ++y) line[y] = block[static_cast<std::size_t>(y) * w + x];
        idwt_level_1d(line.data(), height, n, lo, hi);
        for (int y = 0; y < height; ++y) block[static_cast<std::size_t>(y) * w + x] = line[y];
    }
    release_arrays(line);
    for (int y = 0; y < height; ++y) idwt_level_1d(block + static_cast<std::size_t>(y) * w, width, n, lo, hi);
}
