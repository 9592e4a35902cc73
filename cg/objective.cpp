// The objective of the conjugate-gradient reconstruction and the gradient its
// iterations descend along. The gradient is not the exact derivative of the
// objective (its data part is scaled by 1/N, its wavelet and TV parts are
// smoothed); the line search uses the two together as they are.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "cg.h"
#include "level_kernels.h"
#include "simd.h"
#include "tv_gradient.h"
#include "wavelet.h"

namespace {

// The 4-tap Daubechies filter over four levels, in both terms.
constexpr int CG_FILTER_LENGTH = 4;
constexpr int CG_DEPTH = -4;

constexpr double WAVELET_SIGN_SMOOTHING = 1e-6;

void copy_into(double* dst, const double* src, std::size_t n) {
    for (std::size_t p = 0; p < n; ++p) dst[p] = src[p];
}

// A workspace made for another size would be read and written past its end.
void check_workspace(const cg_workspace& work, int width, int height) {
    if (work.width != width || work.height != height || work.a.size() != element_count(width, height))
        fail("objective workspace made for another size",
             (std::to_string(work.width) + " x " + std::to_string(work.height) + " for " + std::to_string(width) +
              " x " + std::to_string(height))
                 .c_str());
}

}  // namespace

cg_workspace make_cg_workspace(int width, int height) {
    const std::size_t n = element_count(width, height);
    return {width, height, alloc_doubles(n), alloc_doubles(n), alloc_doubles(n), alloc_doubles(n)};
}

void check_cg_sizes(int width, int height) {
    check_fft_length("width", width);
    check_fft_length("height", height);
    check_mra_depth(CG_DEPTH, width, "width");
    check_mra_depth(CG_DEPTH, height, "height");
}

namespace {

// The magnitude of the forward differences of c to the pixels below and right.
inline double tv_magnitude(double c, double down, double right) {
    return std::sqrt((down - c) * (down - c) + (right - c) * (right - c));
}

// out = sqrt(M_re² + M_im²), M the magnitudes of u_re and u_im, in one pass.
CSMRI_CLONES("avx512f", "avx2", "default")
void tv_joint_magnitude(double* __restrict out, const double* __restrict u_re, const double* __restrict u_im, int width,
                        int height) {
    const std::size_t w = static_cast<std::size_t>(width);
    auto joint = [](const double* re, const double* im, std::size_t c, std::size_t down, std::size_t right) {
        const double m_re = tv_magnitude(re[c], re[down], re[right]);
        const double m_im = tv_magnitude(im[c], im[down], im[right]);
        return std::sqrt(m_re * m_re + m_im * m_im);
    };
    for (int i = 0; i < height; ++i) {
        const std::size_t row = static_cast<std::size_t>(i) * w;
        const std::size_t row_down = static_cast<std::size_t>((i + 1) % height) * w;
        for (std::size_t j = 0; j + 1 < w; ++j) out[row + j] = joint(u_re, u_im, row + j, row_down + j, row + j + 1);
        if (w > 0) out[row + w - 1] = joint(u_re, u_im, row + w - 1, row_down + w - 1, row);
    }
}

}  // namespace

void compute_tv_magnitude(double* out, const double* u, int width, int height) {
    const std::size_t w = static_cast<std::size_t>(width);
    for (int i = 0; i < height; ++i) {
        const double* row = u + static_cast<std::size_t>(i) * w;
        const double* row_down = u + static_cast<std::size_t>((i + 1) % height) * w;
        double* out_row = out + static_cast<std::size_t>(i) * w;
        // The last column looks at column 0; the others need no wrap.
        for (std::size_t j = 0; j + 1 < w; ++j) out_row[j] = tv_magnitude(row[j], row_down[j], row[j + 1]);
        if (w > 0) out_row[w - 1] = tv_magnitude(row[w - 1], row_down[w - 1], row[0]);
    }
}

void compute_wavelet_sign(double* re, double* im, int width, int height) {
    const std::size_t n = element_count(width, height);
    dwt_multilevel_2d(re, width, height, CG_FILTER_LENGTH, CG_DEPTH);
    dwt_multilevel_2d(im, width, height, CG_FILTER_LENGTH, CG_DEPTH);
    for (std::size_t p = 0; p < n; ++p) {
        const double r = 1.0 / std::sqrt(re[p] * re[p] + im[p] * im[p] + WAVELET_SIGN_SMOOTHING);
        re[p] = r * re[p];
        im[p] = r * im[p];
    }
    idwt_multilevel_2d(re, width, height, CG_FILTER_LENGTH, CG_DEPTH);
    idwt_multilevel_2d(im, width, height, CG_FILTER_LENGTH, CG_DEPTH);
}

namespace {

// Bit i set where y_re[i] is not 0.0, for i < count (at most 64): the tests as
// bytes, which vectorises, then eight bytes of 0 or 1 packed into eight bits.
CSMRI_CLONES("avx2", "default") std::uint64_t acquired_bits(const double* y_re, std::size_t count) {
    unsigned char flags[64] = {};
    for (std::size_t i = 0; i < count; ++i) flags[i] = y_re[i] != 0.0 ? 1 : 0;
    std::uint64_t bits = 0;
    for (std::size_t g = 0; g < 8; ++g) {
        std::uint64_t eight;
        std::memcpy(&eight, flags + 8 * g, sizeof eight);
        bits |= ((eight * 0x0102040810204080ULL) >> 56) << (8 * g);
    }
    return bits;
}

// S: dr² then di² at every acquired sample, in index order. The samples are
// found 64 at a time from a bit mask, so that the sum, a chain of dependent
// additions, is not held up by a guess at every sample whether it counts.
double acquired_misfit(const double* a, const double* b, const double* y_re, const double* y_im, std::size_t n) {
    constexpr std::size_t CHUNK = 64;
    double s = 0.0;
    for (std::size_t base = 0; base < n; base += CHUNK) {
        const std::size_t count = n - base < CHUNK ? n - base : CHUNK;
        std::uint64_t acquired = acquired_bits(y_re + base, count);
        while (acquired != 0) {
            const std::size_t p = base + static_cast<std::size_t>(std::countr_zero(acquired));
            acquired &= acquired - 1;
            const double dr = a[p] - y_re[p];
            const double di = b[p] - y_im[p];
            s += dr * dr;
            s += di * di;
        }
    }
    return s;
}

// u[p] = sqrt(u[p]² + v[p]²), the roots of a sum computed before the sum itself.
CSMRI_CLONES("avx512f", "avx2", "default")
void joint_modulus(double* __restrict u, const double* __restrict v, std::size_t n) {
    for (std::size_t p = 0; p < n; ++p) u[p] = std::sqrt(u[p] * u[p] + v[p] * v[p]);
}

double sum_in_order(const double* v, std::size_t n) {
    double sum = 0.0;
    for (std::size_t p = 0; p < n; ++p) sum += v[p];
    return sum;
}

}  // namespace

double compute_objective(cg_workspace& work, const double* x_re, const double* x_im, const double* y_re,
                         const double* y_im, int width, int height, double wavelet_weight, double tv_weight) {
    check_workspace(work, width, height);
    const std::size_t n = element_count(width, height);
    double* a = work.a.data();
    double* b = work.b.data();
    double* m = work.c.data();

    copy_into(a, x_re, n);
    copy_into(b, x_im, n);
    fft_2d_centred(+1, a, b, width, height);
    const double s = acquired_misfit(a, b, y_re, y_im, n);

    // The roots of L into a and those of T into m; then both sums run side by
    // side, each in index order.
    const bool wavelet_term = wavelet_weight != 0.0;
    const bool tv_term = tv_weight != 0.0;
    if (wavelet_term) {
        // The analysis of x into a and b, as of copies of x (the first level reads x).
        dwt_multilevel_2d_from(x_re, a, width, height, CG_FILTER_LENGTH, CG_DEPTH);
        dwt_multilevel_2d_from(x_im, b, width, height, CG_FILTER_LENGTH, CG_DEPTH);
        joint_modulus(a, b, n);
    }
    if (tv_term) {
        tv_joint_magnitude(m, x_re, x_im, width, height);
    }
    double l = 0.0;
    double t = 0.0;
    if (wavelet_term && tv_term) {
        for (std::size_t p = 0; p < n; ++p) {
            l += a[p];
            t += m[p];
        }
    } else if (wavelet_term) {
        l = sum_in_order(a, n);
    } else if (tv_term) {
        t = sum_in_order(m, n);
    }
    return (wavelet_weight * l + s) + tv_weight * t;
}

void compute_objective_gradient(cg_workspace& work, double* g_re, double* g_im, const double* x_re, const double* x_im,
                                const double* y_re, const double* y_im, int width, int height, double wavelet_weight,
                                double tv_weight) {
    check_workspace(work, width, height);
    const std::size_t n = element_count(width, height);
    double* a = work.a.data();     // the residual, then the TV gradient of x_re
    double* b = work.b.data();     // the residual, then the TV gradient of x_im
    double* p_re = work.c.data();  // the wavelet sign
    double* q_im = work.d.data();

    copy_into(a, x_re, n);
    copy_into(b, x_im, n);
    fft_2d_centred(+1, a, b, width, height);
    for (std::size_t p = 0; p < n; ++p) {
        if (y_re[p] == 0.0) {
            a[p] = 0.0;
            b[p] = 0.0;
        } else {
            a[p] = a[p] - y_re[p];
            b[p] = b[p] - y_im[p];
        }
    }
    fft_2d_centred(-1, a, b, width, height);

    if (wavelet_weight != 0.0) {
        copy_into(p_re, x_re, n);
        copy_into(q_im, x_im, n);
        compute_wavelet_sign(p_re, q_im, width, height);
        // The data part 2 · A, then the weighted sign added to it.
        for (std::size_t p = 0; p < n; ++p) {
            g_re[p] = wavelet_weight * p_re[p] + 2.0 * a[p];
            g_im[p] = wavelet_weight * q_im[p] + 2.0 * b[p];
        }
    } else {
        for (std::size_t p = 0; p < n; ++p) {
            g_re[p] = 2.0 * a[p];
            g_im[p] = 2.0 * b[p];
        }
    }

    if (tv_weight != 0.0) {
        compute_tv_gradient(a, x_re, width, height);
        compute_tv_gradient(b, x_im, width, height);
        for (std::size_t p = 0; p < n; ++p) {
            g_re[p] = tv_weight * a[p] + g_re[p];
            g_im[p] = tv_weight * b[p] + g_im[p];
        }
    }
}
