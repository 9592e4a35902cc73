// The objective of the conjugate-gradient reconstruction and the gradient its
// iterations descend along. The gradient is not the exact derivative of the
// objective (its data part is scaled by 1/N, its wavelet and TV parts are
// smoothed); the line search uses the two together as they are.
#include <cmath>
#include <string>

#include "cg.h"
#include "level_kernels.h"
#include "simd.h"
#include "tv_gradient.h"
#include "wavelet.h"

namespace {

// The 4-tap Daubechies filter over four levels, in both terms.
constexpr int CG_FILTER_LENGTH = 4;
constexpr int CG_LEVELS = -4;

constexpr double WAVELET_SIGN_SMOOTHING = 1e-6;

// The element count of a width × height problem, once its workspace is known
// to hold that many in every array: one made for another size would be read
// and written past its end.
std::size_t checked_count(const cg_workspace& work, int width, int height) {
    const std::size_t n = element_count(width, height);
    if (work.width != width || work.height != height || work.a.size() != n || work.b.size() != n ||
        work.c.size() != n || work.d.size() != n)
        fail("objective workspace made for another size",
             (std::to_string(work.width) + " x " + std::to_string(work.height) + " for " + std::to_string(width) +
              " x " + std::to_string(height))
                 .c_str());
    return n;
}

}  // namespace

cg_workspace make_cg_workspace(int width, int height) {
    const std::size_t n = element_count(width, height);
    return {width, height, alloc_doubles(n), alloc_doubles(n), alloc_doubles(n), alloc_doubles(n)};
}

void check_cg_sizes(int width, int height) {
    check_fft_length("width", width);
    check_fft_length("height", height);
    check_mra_depth(CG_LEVELS, width, height);
}

namespace {

// The squared magnitude of the forward differences of c to the pixels below and
// right, for one value or for vector lanes of them alike.
template <typename V>
inline void take_squared_differences(V& m, const V& c, const V& down, const V& right) {
    m = (down - c) * (down - c) + (right - c) * (right - c);
}

// The magnitude of those differences.
inline double tv_magnitude(double c, double down, double right) {
    double m;
    take_squared_differences(m, c, down, right);
    return std::sqrt(m);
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

void compute_wavelet_sign(const double* x_re, const double* x_im, double* re, double* im, int width, int height) {
    const std::size_t n = element_count(width, height);
    dwt_multilevel_2d_from(x_re, re, width, height, CG_FILTER_LENGTH, CG_LEVELS);
    dwt_multilevel_2d_from(x_im, im, width, height, CG_FILTER_LENGTH, CG_LEVELS);
    for (std::size_t p = 0; p < n; ++p) {
        const double r = 1.0 / std::sqrt(re[p] * re[p] + im[p] * im[p] + WAVELET_SIGN_SMOOTHING);
        re[p] = r * re[p];
        im[p] = r * im[p];
    }
    idwt_multilevel_2d(re, width, height, CG_FILTER_LENGTH, CG_LEVELS);
    idwt_multilevel_2d(im, width, height, CG_FILTER_LENGTH, CG_LEVELS);
}

namespace {

// The objective's three sums are chains of dependent additions, each in index
// order, while their terms need square roots, which are slow but independent.
// One pass over the image forms the terms of a few neighbours at a time
// (vectorised) and adds them to the sums at once, so that the additions are
// spread thinly between the roots and never hold up the work on the next ones.

struct objective_sums {
    double s = 0.0;  // data term
    double l = 0.0;  // wavelet term
    double t = 0.0;  // total-variation term
};

// The inputs of the sums: the transform (a, b) of x with y for S, the wavelet
// coefficients (c, d) of x for L, and x itself for T.
struct objective_terms {
    const double* a;
    const double* b;
    const double* y_re;
    const double* y_im;
    const double* c;
    const double* d;
    const double* x_re;
    const double* x_im;
    std::size_t width, height;
};

inline void take_roots(lanes& v) {
    for (std::size_t k = 0; k < LANES; ++k) v[k] = std::sqrt(v[k]);
}

// The forward-difference magnitudes of LANES neighbours, as tv_magnitude gives each.
inline void take_tv_magnitudes(lanes& m, const lanes& c, const lanes& down, const lanes& right) {
    take_squared_differences(m, c, down, right);
    take_roots(m);
}

// The LANES elements of a row from place p added to the sums: to S dr² then di²
// at every acquired sample, to L sqrt(c² + d²), to T sqrt(M_re² + M_im²), M the
// forward-difference magnitudes of x_re and x_im. S takes +0.0 in place of the
// other samples' terms: it starts at +0.0 and adds only squares, so it is never
// -0.0 and adding +0.0 leaves it as it is, and its chain is spared a guess at
// every sample whether it counts.
template <bool WAVELET, bool TV>
CSMRI_INLINE void add_lanes(objective_sums& sums, const objective_terms& in, std::size_t p, std::size_t down,
                            std::size_t row, bool last_in_row) {
    lanes a, b, y_re, y_im;
    load(a, in.a + p);
    load(b, in.b + p);
    load(y_re, in.y_re + p);
    load(y_im, in.y_im + p);
    const lanes dr = a - y_re, di = b - y_im;
    const lane_masks acquired = y_re != 0.0;
    const lanes dr2 = (lanes)((lane_masks)(dr * dr) & acquired);
    const lanes di2 = (lanes)((lane_masks)(di * di) & acquired);
    lanes moduli = {}, magnitudes = {};
    if constexpr (WAVELET) {
        lanes c, d;
        load(c, in.c + p);
        load(d, in.d + p);
        moduli = c * c + d * d;
        take_roots(moduli);
    }
    if constexpr (TV) {
        lanes re, re_down, re_right, im, im_down, im_right;
        load(re, in.x_re + p);
        load(re_down, in.x_re + down);
        load(im, in.x_im + p);
        load(im_down, in.x_im + down);
        if (last_in_row) {  // the right neighbour of the last column is column 0
            for (std::size_t k = 0; k + 1 < LANES; ++k)
                re_right[k] = in.x_re[p + k + 1], im_right[k] = in.x_im[p + k + 1];
            re_right[LANES - 1] = in.x_re[row];
            im_right[LANES - 1] = in.x_im[row];
        } else {
            load(re_right, in.x_re + p + 1);
            load(im_right, in.x_im + p + 1);
        }
        lanes m_re, m_im;
        take_tv_magnitudes(m_re, re, re_down, re_right);
        take_tv_magnitudes(m_im, im, im_down, im_right);
        magnitudes = m_re * m_re + m_im * m_im;
        take_roots(magnitudes);
    }
    for (std::size_t k = 0; k < LANES; ++k) {
        if constexpr (WAVELET) sums.l += moduli[k];
        if constexpr (TV) sums.t += magnitudes[k];
        sums.s += dr2[k];
        sums.s += di2[k];
    }
}

// The same for one element, where a row is narrower than the lanes.
template <bool WAVELET, bool TV>
void add_element(objective_sums& sums, const objective_terms& in, std::size_t p, std::size_t down, std::size_t right) {
    if (in.y_re[p] != 0.0) {
        const double dr = in.a[p] - in.y_re[p];
        const double di = in.b[p] - in.y_im[p];
        sums.s += dr * dr;
        sums.s += di * di;
    }
    if constexpr (WAVELET) sums.l += std::sqrt(in.c[p] * in.c[p] + in.d[p] * in.d[p]);
    if constexpr (TV) {
        const double m_re = tv_magnitude(in.x_re[p], in.x_re[down], in.x_re[right]);
        const double m_im = tv_magnitude(in.x_im[p], in.x_im[down], in.x_im[right]);
        sums.t += std::sqrt(m_re * m_re + m_im * m_im);
    }
}

template <bool WAVELET, bool TV>
CSMRI_INLINE objective_sums sum_terms(const objective_terms& in) {
    objective_sums sums;
    const std::size_t w = in.width;
    for (std::size_t i = 0; i < in.height; ++i) {
        const std::size_t row = i * w;
        const std::size_t row_down = (i + 1 == in.height ? 0 : i + 1) * w;
        std::size_t j = 0;
        for (; j + LANES <= w; j += LANES) add_lanes<WAVELET, TV>(sums, in, row + j, row_down + j, row, j + LANES == w);
        for (; j < w; ++j) add_element<WAVELET, TV>(sums, in, row + j, row_down + j, row + (j + 1 == w ? 0 : j + 1));
    }
    return sums;
}

// One form per choice of terms, each also compiled for AVX2. Not for AVX-512:
// on the processors measured its 8-wide square root costs more per element
// than the 4-wide one, and the roots set the pace of the pass.
CSMRI_CLONES("avx2", "default") objective_sums sum_all_terms(const objective_terms& in) {
    return sum_terms<true, true>(in);
}
CSMRI_CLONES("avx2", "default") objective_sums sum_data_and_wavelet_terms(const objective_terms& in) {
    return sum_terms<true, false>(in);
}
CSMRI_CLONES("avx2", "default") objective_sums sum_data_and_tv_terms(const objective_terms& in) {
    return sum_terms<false, true>(in);
}
CSMRI_CLONES("avx2", "default") objective_sums sum_data_term(const objective_terms& in) {
    return sum_terms<false, false>(in);
}

}  // namespace

double compute_objective(cg_workspace& work, const double* x_re, const double* x_im, const double* y_re,
                         const double* y_im, int width, int height, double wavelet_weight, double tv_weight) {
    checked_count(work, width, height);
    double* a = work.a.data();
    double* b = work.b.data();
    double* c = work.c.data();
    double* d = work.d.data();

    fft_2d_centred_from(+1, x_re, x_im, a, b, width, height);
    const bool wavelet_term = wavelet_weight != 0.0;
    const bool tv_term = tv_weight != 0.0;
    if (wavelet_term) {
        // The analysis of x into c and d, as of copies of x (the first level reads x).
        dwt_multilevel_2d_from(x_re, c, width, height, CG_FILTER_LENGTH, CG_LEVELS);
        dwt_multilevel_2d_from(x_im, d, width, height, CG_FILTER_LENGTH, CG_LEVELS);
    }
    const objective_terms in{
        a, b, y_re, y_im, c, d, x_re, x_im, static_cast<std::size_t>(width), static_cast<std::size_t>(height)};
    const objective_sums sums = wavelet_term && tv_term ? sum_all_terms(in)
                                : wavelet_term          ? sum_data_and_wavelet_terms(in)
                                : tv_term               ? sum_data_and_tv_terms(in)
                                                        : sum_data_term(in);
    return (wavelet_weight * sums.l + sums.s) + tv_weight * sums.t;
}

void compute_objective_gradient(cg_workspace& work, double* g_re, double* g_im, const double* x_re, const double* x_im,
                                const double* y_re, const double* y_im, int width, int height, double wavelet_weight,
                                double tv_weight) {
    const std::size_t n = checked_count(work, width, height);
    double* a = work.a.data();        // the residual, then the TV gradient of x_re
    double* b = work.b.data();        // the residual, then the TV gradient of x_im
    double* sign_re = work.c.data();  // the wavelet sign of x, real part
    double* sign_im = work.d.data();  // the wavelet sign of x, imaginary part

    fft_2d_centred_from(+1, x_re, x_im, a, b, width, height);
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
        compute_wavelet_sign(x_re, x_im, sign_re, sign_im, width, height);
        // The data part 2 · A, then the weighted sign added to it.
        for (std::size_t p = 0; p < n; ++p) {
            g_re[p] = wavelet_weight * sign_re[p] + 2.0 * a[p];
            g_im[p] = wavelet_weight * sign_im[p] + 2.0 * b[p];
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
