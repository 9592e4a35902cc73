// The objective of the conjugate-gradient reconstruction and the gradient its
// iterations descend along. The gradient is not the exact derivative of the
// objective (its data part is scaled by 1/N, its wavelet and TV parts are
// smoothed); the line search uses the two together as they are.
#include <algorithm>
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
    check_mra_depth(CG_DEPTH, width, height);
}

namespace {

// The magnitude of the forward differences of c to the pixels below and right.
inline double tv_magnitude(double c, double down, double right) {
    return std::sqrt((down - c) * (down - c) + (right - c) * (right - c));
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
    dwt_multilevel_2d_from(x_re, re, width, height, CG_FILTER_LENGTH, CG_DEPTH);
    dwt_multilevel_2d_from(x_im, im, width, height, CG_FILTER_LENGTH, CG_DEPTH);
    for (std::size_t p = 0; p < n; ++p) {
        const double r = 1.0 / std::sqrt(re[p] * re[p] + im[p] * im[p] + WAVELET_SIGN_SMOOTHING);
        re[p] = r * re[p];
        im[p] = r * im[p];
    }
    idwt_multilevel_2d(re, width, height, CG_FILTER_LENGTH, CG_DEPTH);
    idwt_multilevel_2d(im, width, height, CG_FILTER_LENGTH, CG_DEPTH);
}

namespace {

// The objective's three sums are chains of dependent additions, each in index
// order, while their terms need square roots, which are slow but independent.
// One pass over the image, a chunk of a row at a time, forms the terms of a
// chunk side by side (vectorised) and then adds them to the sums, so that the
// three chains run together and beside the roots of the next chunk.
constexpr std::size_t SUM_CHUNK = 32;
static_assert(SUM_CHUNK % 8 == 0 && SUM_CHUNK <= 64, "one bit per element of a chunk in 64 bits");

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

// Elements j0 … j0 + count − 1 of row i (count at most SUM_CHUNK) added to the
// sums: to S dr² then di² at every acquired sample, to L sqrt(c² + d²), to T
// sqrt(M_re² + M_im²), M the forward-difference magnitudes of x_re and x_im.
template <bool WAVELET, bool TV>
[[gnu::always_inline]] inline void add_row_chunk(objective_sums& sums, const objective_terms& in, std::size_t i,
                                                 std::size_t j0, std::size_t count) {
    const std::size_t w = in.width;
    const std::size_t row = i * w;
    const std::size_t row_down = (i + 1 == in.height ? 0 : i + 1) * w;
    const std::size_t p0 = row + j0;
    double dr2[SUM_CHUNK], di2[SUM_CHUNK], moduli[SUM_CHUNK], magnitudes[SUM_CHUNK];
    unsigned char acquired[SUM_CHUNK] = {};  // 0 or 1, and 0 past count

    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t p = p0 + k;
        const double dr = in.a[p] - in.y_re[p];
        const double di = in.b[p] - in.y_im[p];
        dr2[k] = dr * dr;
        di2[k] = di * di;
        acquired[k] = in.y_re[p] != 0.0 ? 1 : 0;
        if constexpr (WAVELET) moduli[k] = std::sqrt(in.c[p] * in.c[p] + in.d[p] * in.d[p]);
    }
    if constexpr (TV) {
        auto joint = [&](std::size_t p, std::size_t down, std::size_t right) {
            const double m_re = tv_magnitude(in.x_re[p], in.x_re[down], in.x_re[right]);
            const double m_im = tv_magnitude(in.x_im[p], in.x_im[down], in.x_im[right]);
            return std::sqrt(m_re * m_re + m_im * m_im);
        };
        // The right neighbour of the last column is column 0.
        const std::size_t inner = j0 + count == w ? count - 1 : count;
        for (std::size_t k = 0; k < inner; ++k) magnitudes[k] = joint(p0 + k, row_down + j0 + k, p0 + k + 1);
        if (inner < count) magnitudes[inner] = joint(row + w - 1, row_down + w - 1, row);
    }

    if constexpr (WAVELET || TV) {
        for (std::size_t k = 0; k < count; ++k) {
            if constexpr (WAVELET) sums.l += moduli[k];
            if constexpr (TV) sums.t += magnitudes[k];
        }
    }
    // The acquired samples are found from a bit mask, so that the chain of S is
    // not held up by a guess at every sample whether it counts; eight bytes of
    // 0 or 1 become eight bits by one multiplication.
    std::uint64_t bits = 0;
    for (std::size_t g = 0; g < SUM_CHUNK / 8; ++g) {
        std::uint64_t eight;
        std::memcpy(&eight, acquired + 8 * g, sizeof eight);
        bits |= ((eight * 0x0102040810204080ULL) >> 56) << (8 * g);
    }
    for (; bits != 0; bits &= bits - 1) {
        const std::size_t k = static_cast<std::size_t>(std::countr_zero(bits));
        sums.s += dr2[k];
        sums.s += di2[k];
    }
}

template <bool WAVELET, bool TV>
[[gnu::always_inline]] inline objective_sums sum_terms(const objective_terms& in) {
    objective_sums sums;
    for (std::size_t i = 0; i < in.height; ++i)
        for (std::size_t j0 = 0; j0 < in.width; j0 += SUM_CHUNK)
            add_row_chunk<WAVELET, TV>(sums, in, i, j0, std::min(SUM_CHUNK, in.width - j0));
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
        dwt_multilevel_2d_from(x_re, c, width, height, CG_FILTER_LENGTH, CG_DEPTH);
        dwt_multilevel_2d_from(x_im, d, width, height, CG_FILTER_LENGTH, CG_DEPTH);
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
    double* a = work.a.data();     // the residual, then the TV gradient of x_re
    double* b = work.b.data();     // the residual, then the TV gradient of x_im
    double* p_re = work.c.data();  // the wavelet sign
    double* q_im = work.d.data();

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
        compute_wavelet_sign(x_re, x_im, p_re, q_im, width, height);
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
