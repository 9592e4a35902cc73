// The objective of the conjugate-gradient reconstruction and the gradient its
// iterations descend along. The gradient is not the exact derivative of the
// objective (its data part is scaled by 1/N, its wavelet and TV parts are
// smoothed); the line search uses the two together as they are.
#include <cmath>

#include "cg.h"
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

}  // namespace

void check_cg_sizes(int width, int height) {
    check_fft_length("width", width);
    check_fft_length("height", height);
    check_mra_depth(CG_DEPTH, width, "width");
    check_mra_depth(CG_DEPTH, height, "height");
}

void compute_tv_magnitude(double* out, const double* u, int width, int height) {
    const std::size_t w = static_cast<std::size_t>(width);
    auto magnitude = [](double c, double down, double right) {
        return std::sqrt((down - c) * (down - c) + (right - c) * (right - c));
    };
    for (int i = 0; i < height; ++i) {
        const double* row = u + static_cast<std::size_t>(i) * w;
        const double* row_down = u + static_cast<std::size_t>((i + 1) % height) * w;
        double* out_row = out + static_cast<std::size_t>(i) * w;
        // The last column looks at column 0; the others need no wrap.
        for (std::size_t j = 0; j + 1 < w; ++j) out_row[j] = magnitude(row[j], row_down[j], row[j + 1]);
        if (w > 0) out_row[w - 1] = magnitude(row[w - 1], row_down[w - 1], row[0]);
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

double compute_objective(const double* x_re, const double* x_im, const double* y_re, const double* y_im, int width,
                         int height, double wavelet_weight, double tv_weight) {
    const std::size_t n = element_count(width, height);
    doubles a = alloc_doubles(n), b = alloc_doubles(n);
    doubles m_re = alloc_doubles(n), m_im = alloc_doubles(n);

    copy_into(a.data(), x_re, n);
    copy_into(b.data(), x_im, n);
    fft_2d_centred(+1, a.data(), b.data(), width, height);
    double s = 0.0;
    for (std::size_t p = 0; p < n; ++p) {
        if (y_re[p] == 0.0) continue;
        const double dr = a[p] - y_re[p];
        const double di = b[p] - y_im[p];
        s += dr * dr;
        s += di * di;
    }
    double l = 0.0;
    if (wavelet_weight != 0.0) {
        copy_into(a.data(), x_re, n);
        copy_into(b.data(), x_im, n);
        dwt_multilevel_2d(a.data(), width, height, CG_FILTER_LENGTH, CG_DEPTH);
        dwt_multilevel_2d(b.data(), width, height, CG_FILTER_LENGTH, CG_DEPTH);
        for (std::size_t p = 0; p < n; ++p) l += std::sqrt(a[p] * a[p] + b[p] * b[p]);
    }

    double t = 0.0;
    if (tv_weight != 0.0) {
        compute_tv_magnitude(m_re.data(), x_re, width, height);
        compute_tv_magnitude(m_im.data(), x_im, width, height);
        for (std::size_t p = 0; p < n; ++p) t += std::sqrt(m_re[p] * m_re[p] + m_im[p] * m_im[p]);
    }

    release_arrays(a, b, m_re, m_im);
    return (wavelet_weight * l + s) + tv_weight * t;
}

void compute_objective_gradient(double* g_re, double* g_im, const double* x_re, const double* x_im,
                                const double* y_re, const double* y_im, int width, int height,
                                double wavelet_weight, double tv_weight) {
    const std::size_t n = element_count(width, height);
    doubles a = alloc_doubles(n), b = alloc_doubles(n);  // residual
    doubles p_re = alloc_doubles(n), q_im = alloc_doubles(n);  // wavelet sign
    doubles e = alloc_doubles(n), f = alloc_doubles(n);  // TV gradients

    copy_into(a.data(), x_re, n);
    copy_into(b.data(), x_im, n);
    copy_into(p_re.data(), x_re, n);
    copy_into(q_im.data(), x_im, n);

    fft_2d_centred(+1, a.data(), b.data(), width, height);
    for (std::size_t p = 0; p < n; ++p) {
        if (y_re[p] == 0.0) {
            a[p] = 0.0;
            b[p] = 0.0;
        } else {
            a[p] = a[p] - y_re[p];
            b[p] = b[p] - y_im[p];
        }
    }
    fft_2d_centred(-1, a.data(), b.data(), width, height);
    for (std::size_t p = 0; p < n; ++p) {
        g_re[p] = 2.0 * a[p];
        g_im[p] = 2.0 * b[p];
    }

    if (wavelet_weight != 0.0) {
        compute_wavelet_sign(p_re.data(), q_im.data(), width, height);
        for (std::size_t p = 0; p < n; ++p) {
            g_re[p] = wavelet_weight * p_re[p] + g_re[p];
            g_im[p] = wavelet_weight * q_im[p] + g_im[p];
        }
    }

    if (tv_weight != 0.0) {
        compute_tv_gradient(e.data(), x_re, width, height);
        compute_tv_gradient(f.data(), x_im, width, height);
        for (std::size_t p = 0; p < n; ++p) {
            g_re[p] = tv_weight * e[p] + g_re[p];
            g_im[p] = tv_weight * f[p] + g_im[p];
        }
    }

    release_arrays(a, b, p_re, q_im, e, f);
}
