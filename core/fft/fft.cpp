// Radix-2 decimation-in-frequency FFT on split real/imaginary lines, and the
// centred two-dimensional transform built from it.
#include <cmath>
#include <string>

#include "core.h"
#include "fft_block.h"
#include "fft_plan.h"

// Clearing the lowest set bit leaves zero only for a power of two, so 12 fails (12 & 11 = 8) and 8
// passes; the n ≥ 1 test rejects 0, which would also give zero.
bool is_fft_length(long long n) { return n >= 1 && (n & (n - 1)) == 0; }

void check_fft_length(const char* what, long long n) {
    if (!is_fft_length(n)) fail("FFT length not a power of two", (std::string(what) + " " + std::to_string(n)).c_str());
}

void make_fft_sines(int n, double* sin_tbl, int first, int last) {
    const double a = FFT_TWO_PI / n;
    for (int j = first; j < last; ++j) sin_tbl[j] = std::sin(static_cast<double>(j) * a);
}

void make_fft_sines(int n, double* sin_tbl) { make_fft_sines(n, sin_tbl, 0, n / 2); }

void make_bit_reversal(int n, int* bitrev) {
    // k with its log2(n) low bits reversed, from the reversal of k / 2: the same
    // bits shifted down one place, with the low bit of k brought in at the top.
    if (n >= 1) bitrev[0] = 0;
    // For n = 8: bitrev[1] = 4 and bitrev[3] = (4 / 2) | 4 = 6, then bitrev[6] = 6 / 2 = 3, so 011
    // and 110 map to each other.
    for (int k = 1; k < n; ++k) bitrev[k] = (bitrev[k / 2] / 2) | ((k % 2) * (n / 2));
}

void make_fft_tables(int n, double* sin_tbl, double* cos_tbl, int* bitrev) {
    make_fft_sines(n, sin_tbl);
    // The cosines are read from the sine table a quarter period on, so cos_tbl matches
    // cosine_from_sines as the blocked passes use it.
    const std::size_t q = static_cast<std::size_t>(n / 4);
    for (std::size_t k = 0; k < static_cast<std::size_t>(n / 2); ++k)
        cos_tbl[k] = fft_block::cosine_from_sines(sin_tbl, q, k);
    if (n == 2) {  // the quarter period is no whole entry
        sin_tbl[0] = 0.0;
        // With q = 0 the rule would give −sin_tbl[0], a negative zero, instead of 1.
        cos_tbl[0] = 1.0;
    }
    make_bit_reversal(n, bitrev);
}

fft_tables make_fft_tables(int n) {
    check_fft_length("n", n);
    // For n = 1 both twiddle tables are empty and bitrev holds only 0.
    fft_tables tables{std::vector<double>(n / 2), std::vector<double>(n / 2), std::vector<int>(n)};
    make_fft_tables(n, tables.sin_tbl.data(), tables.cos_tbl.data(), tables.bitrev.data());
    return tables;
}

void fft_1d(int dir, int n, double* re, double* im, const double* sin_tbl, const double* cos_tbl, const int* bitrev) {
    int stride = 1;
    int span = n;
    // There are log2 n stages: span halves from n down to 2 while the twiddle stride doubles, so
    // i·stride always stays below n/2.
    for (int m = 1; m <= n / 2; m *= 2) {
        const int half = span / 2;
        for (int i = 0; i < half; ++i) {
            // dir is the sign of the sine, so −1 gives the conjugate twiddles of the inverse.
            const double ws = static_cast<double>(dir) * sin_tbl[i * stride];
            const double wc = cos_tbl[i * stride];
            for (int j = i; j < n; j += span) {
                const double dr = re[j] - re[j + half];
                const double di = im[j] - im[j + half];
                re[j] = re[j] + re[j + half];
                im[j] = im[j] + im[j + half];
                re[j + half] = di * ws + dr * wc;
                im[j + half] = di * wc - dr * ws;
            }
        }
        stride *= 2;
        span = half;
    }
    // Butterflies in natural order leave the output in bit-reversed order, and this loop undoes
    // that.
    for (int k = 0; k < n; ++k) {
        const int b = bitrev[k];
        // Each pair is swapped only from its lower index, so it is not swapped back.
        if (k < b) {
            std::swap(re[k], re[b]);
            std::swap(im[k], im[b]);
        }
    }
    // Only the inverse divides by n; any other dir leaves the result unscaled.
    if (dir == -1) {
        const double dn = static_cast<double>(n);
        for (int k = 0; k < n; ++k) {
            re[k] = re[k] / dn;
            im[k] = im[k] / dn;
        }
    }
}

void fft_1d(int dir, int n, double* re, double* im, const fft_tables& tables) {
    fft_1d(dir, n, re, im, tables.sin_tbl.data(), tables.cos_tbl.data(), tables.bitrev.data());
}

void fft_2d_centred(int dir, double* re, double* im, int width, int height) {
    fft_2d_centred_from(dir, re, im, re, im, width, height);
}

void fft_2d_centred_from(int dir, const double* src_re, const double* src_im, double* re, double* im, int width,
                         int height) {
    check_fft_length("width", width);
    check_fft_length("height", height);
    const std::array<centred_pass, 2> passes = fft_2d_passes(width, height);
    // The first pass reads the source and writes the destination, and the second works in place on
    // that result.
    fft_centred_pass(dir, src_re, src_im, re, im, passes[0].length, passes[0].stride, passes[0].lines);
    fft_centred_pass(dir, re, im, passes[1].length, passes[1].stride, passes[1].lines);
}

std::array<centred_pass, 2> fft_2d_passes(int width, int height) {
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    // The first pass transforms each row of width contiguous points, and the second each column of
    // height points spaced w apart.
    return {centred_pass{width, 1, {h, w, 1, 0}}, centred_pass{height, w, {w, 1, 1, 0}}};
}
