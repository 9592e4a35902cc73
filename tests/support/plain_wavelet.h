// The one-level steps written exactly as the arithmetic is defined (upsampled
// arrays, modulo indices, every term), and the multi-level walk built from them,
// to hold the library's kernels to it bit for bit.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "wavelet.h"

namespace plain {

inline int wrap(long long i, int len) {
    long long m = i % len;
    return static_cast<int>(m < 0 ? m + len : m);
}

inline void dwt_1d(double* x, int len, int n, const double* lo, const double* hi) {
    const int half = len / 2;
    std::vector<double> a(half), d(half);
    for (int j = 0; j < half; ++j) {
        a[j] = 0.0;
        d[j] = 0.0;
        for (int k = 0; k < n; ++k) {
            const int m = wrap(2 * j + k, len);
            a[j] = lo[k] * x[m] + a[j];
            d[j] = x[m] * hi[k] + d[j];
        }
    }
    for (int j = 0; j < half; ++j) {
        x[j] = a[j];
        x[half + j] = d[j];
    }
}

inline void idwt_1d(double* x, int len, int n, const double* lo, const double* hi) {
    const int half = len / 2;
    std::vector<double> ua(len), ud(len);
    for (int i = 0; i < half; ++i) {
        ua[2 * i] = x[i];
        ua[2 * i + 1] = 0.0;
        ud[2 * i] = x[half + i];
        ud[2 * i + 1] = 0.0;
    }
    for (int i = 0; i < len; ++i) {
        x[i] = 0.0;
        for (int k = 0; k < n; ++k) {
            const int m = wrap(i - k, len);
            x[i] = (lo[k] * ua[m] + ud[m] * hi[k]) + x[i];
        }
    }
}

// Lines of a contiguous volume along one axis (0 x, 1 y, 2 z), in the order
// the passes visit them, through a gathered copy.
template <typename Step>
void each_line(double* v, int w, int h, int d, int axis, Step step) {
    const int len = axis == 0 ? w : axis == 1 ? h : d;
    const long long stride = axis == 0 ? 1 : axis == 1 ? w : static_cast<long long>(w) * h;
    const int outer = axis == 2 ? h : d;
    const int inner = axis == 0 ? h : w;
    std::vector<double> line(len);
    for (int o = 0; o < outer; ++o)
        for (int i = 0; i < inner; ++i) {
            long long start = axis == 0   ? (static_cast<long long>(o) * h + i) * w
                              : axis == 1 ? static_cast<long long>(o) * w * h + i
                                          : static_cast<long long>(o) * w + i;
            for (int t = 0; t < len; ++t) line[t] = v[start + t * stride];
            step(line.data(), len);
            for (int t = 0; t < len; ++t) v[start + t * stride] = line[t];
        }
}

// The multi-level analysis or synthesis of a width × height × depth array
// (depth 1 for an image) through the steps above. Each level works on the
// corner block that still holds approximation coefficients, halved along every
// axis the level walks, and walks the axes in the order given: the image
// synthesis takes y before x, the volume's both directions x, y, z. levels is
// the negative level count of the transforms, −1 for one level.
inline void multilevel(bool analysis, std::vector<double>& v, int w, int h, int d, int n, int levels,
                       const std::vector<int>& axes) {
    const wavelet_filters f = make_wavelet_filters(n);
    const int count = -levels;
    for (int l = 0; l < count; ++l) {
        const int shift = analysis ? l : count - 1 - l;
        auto block_size = [&](int size, int axis) {
            return std::find(axes.begin(), axes.end(), axis) != axes.end() ? size >> shift : size;
        };
        const int bw = block_size(w, 0), bh = block_size(h, 1), bd = block_size(d, 2);
        std::vector<double> block(static_cast<std::size_t>(bw) * bh * bd);
        for (int z = 0; z < bd; ++z)
            for (int y = 0; y < bh; ++y)
                for (int x = 0; x < bw; ++x) block[(z * bh + y) * bw + x] = v[(z * h + y) * w + x];
        auto step = [&](double* line, int len) {
            (analysis ? dwt_1d : idwt_1d)(line, len, n, f.lo.data(), f.hi.data());
        };
        for (int axis : axes) each_line(block.data(), bw, bh, bd, axis, step);
        for (int z = 0; z < bd; ++z)
            for (int y = 0; y < bh; ++y)
                for (int x = 0; x < bw; ++x) v[(z * h + y) * w + x] = block[(z * bh + y) * bw + x];
    }
}

}  // namespace plain

inline double max_abs_difference(const std::vector<double>& a, const std::vector<double>& b) {
    double m = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) m = std::max(m, std::fabs(a[i] - b[i]));
    return m;
}
