// Radix-2 decimation-in-frequency FFT on split real/imaginary lines, and the
// centred two-dimensional transform built from it.
#include <cmath>
#include <cstring>
#include <string>

#include "core.h"
#include "simd.h"

// A power of two has one bit set, and n & (n − 1) clears the lowest set bit: 8 & 7 = 0 but 12 & 11
// = 8; n ≥ 1 turns away 0, for which the bit test alone also gives 0.
bool is_fft_length(long long n) { return n >= 1 && (n & (n - 1)) == 0; }

void check_fft_length(const char* what, long long n) {
    if (!is_fft_length(n)) fail("FFT length not a power of two", (std::string(what) + " " + std::to_string(n)).c_str());
}

// Fills sin_tbl[i] = sin(i·a) and cos_tbl[i] = cos(i·a) for i < n/2, a = FFT_TWO_PI / n, computing
// only sines: cos_tbl[q + j] = −sin(j·a) from cos(x + π/2) = −sin x, and cos_tbl[i − q] = sin(i·a)
// from cos x = sin(x + π/2); for n = 8, q = 2 and cos_tbl[1] takes sin(3π/4).
void make_fft_tables(int n, double* sin_tbl, double* cos_tbl, int* bitrev) {
    const double a = FFT_TWO_PI / n;
    const int q = n / 4;
    const int h = n / 2;
    for (int j = 0; j < q; ++j) {
        const double s = std::sin(static_cast<double>(j) * a);
        sin_tbl[j] = s;
        cos_tbl[q + j] = -s;
    }
    for (int i = q; i < h; ++i) {
        const double s = std::sin(static_cast<double>(i) * a);
        sin_tbl[i] = s;
        cos_tbl[i - q] = s;
    }
    // For n = 2, q = 0 and h = 1, so the second loop set cos_tbl[0] to sin 0 = 0, whereas it must
    // be cos 0 = 1.
    if (n == 2) {  // the quarter period is no whole entry
        sin_tbl[0] = 0.0;
        cos_tbl[0] = 1.0;
    }
    // bitrev[k] reverses the log2 n low bits of k: for n = 8, k = 1 (001) gives 4 (100) and k = 6
    // (110) gives 3 (011); for n = 1 the inner loop is empty and bitrev[0] = 0.
    for (int k = 0; k < n; ++k) {
        int r = 0;
        for (int b = 1; b <= n / 2; b *= 2) r = 2 * r + ((k & b) != 0 ? 1 : 0);
        bitrev[k] = r;
    }
}

fft_tables make_fft_tables(int n) {
    check_fft_length("n", n);
    fft_tables tables{std::vector<double>(n / 2), std::vector<double>(n / 2), std::vector<int>(n)};
    make_fft_tables(n, tables.sin_tbl.data(), tables.cos_tbl.data(), tables.bitrev.data());
    return tables;
}

// Decimation in frequency: each stage replaces a pair j, j + half by their sum and by their
// difference times the twiddle (wc − i·ws), with span halving from n down to 2, which leaves the
// output in bit-reversed order for the swap loop; index i·stride is angle 2π·i/span, and dir = −1
// flips the sine to give the conjugate twiddle of the inverse.
void fft_1d(int dir, int n, double* re, double* im, const double* sin_tbl, const double* cos_tbl, const int* bitrev) {
    int stride = 1;
    int span = n;
    for (int m = 1; m <= n / 2; m *= 2) {
        const int half = span / 2;
        for (int i = 0; i < half; ++i) {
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
    for (int k = 0; k < n; ++k) {
        const int b = bitrev[k];
        // Bit reversal pairs indices both ways, so swapping only when k < b exchanges each pair
        // once and leaves fixed points alone.
        if (k < b) {
            std::swap(re[k], re[b]);
            std::swap(im[k], im[b]);
        }
    }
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

namespace {

// Lines transformed together: each lane runs exactly the scalar butterflies of
// fft_1d, so results are bit-identical; the batch only makes the gathers of
// strided lines touch whole cache lines and lets the lanes share vector registers.
constexpr std::size_t FFT_BATCH = 8;

// fft_1d on FFT_BATCH interleaved lines: element k of lane b at [k * FFT_BATCH + b].
CSMRI_CLONES("avx512f", "avx2", "default")
void fft_1d_batch(int dir, int n, double* re, double* im, const fft_tables& tables) {
    constexpr std::size_t B = FFT_BATCH;
    const double* sin_tbl = tables.sin_tbl.data();
    const double* cos_tbl = tables.cos_tbl.data();
    int stride = 1;
    int span = n;
    for (int m = 1; m <= n / 2; m *= 2) {
        const int half = span / 2;
        for (int i = 0; i < half; ++i) {
            const double ws = static_cast<double>(dir) * sin_tbl[i * stride];
            const double wc = cos_tbl[i * stride];
            for (int j = i; j < n; j += span) {
                double* a_re = re + static_cast<std::size_t>(j) * B;
                double* a_im = im + static_cast<std::size_t>(j) * B;
                double* b_re = re + static_cast<std::size_t>(j + half) * B;
                double* b_im = im + static_cast<std::size_t>(j + half) * B;
                // Each element's FFT_BATCH lanes are handled LANES at a time, and ws and wc are
                // the same for every lane because all lines share one length and one set of
                // tables; the memcpy loads and stores need no alignment of the doubles.
                for (std::size_t b = 0; b < B; b += LANES) {
                    lanes ar, ai, br, bi;
                    std::memcpy(&ar, a_re + b, sizeof ar);
                    std::memcpy(&ai, a_im + b, sizeof ai);
                    std::memcpy(&br, b_re + b, sizeof br);
                    std::memcpy(&bi, b_im + b, sizeof bi);
                    const lanes dr = ar - br;
                    const lanes di = ai - bi;
                    const lanes sr = ar + br;
                    const lanes si = ai + bi;
                    const lanes tr = di * ws + dr * wc;
                    const lanes ti = di * wc - dr * ws;
                    std::memcpy(a_re + b, &sr, sizeof sr);
                    std::memcpy(a_im + b, &si, sizeof si);
                    std::memcpy(b_re + b, &tr, sizeof tr);
                    std::memcpy(b_im + b, &ti, sizeof ti);
                }
            }
        }
        stride *= 2;
        span = half;
    }
    for (int k = 0; k < n; ++k) {
        const int r = tables.bitrev[k];
        if (k < r) {
            double buffer[B];
            for (double* part : {re, im}) {
                std::memcpy(buffer, part + k * B, sizeof buffer);
                std::memcpy(part + k * B, part + r * B, sizeof buffer);
                std::memcpy(part + r * B, buffer, sizeof buffer);
            }
        }
    }
    if (dir == -1) {
        // n is a power of two, so 1/n is exact and x·(1/n) rounds the same real
        // value as x/n: the product is the division, bit for bit, only cheaper.
        const double inverse_n = 1.0 / static_cast<double>(n);
        for (std::size_t e = 0; e < static_cast<std::size_t>(n) * B; ++e) {
            re[e] = re[e] * inverse_n;
            im[e] = im[e] * inverse_n;
        }
    }
}

}  // namespace

// Tables are built once per pass; lines are gathered FFT_BATCH at a time into interleaved buffers,
// transformed with fft_1d_batch and scattered back to the same places, and the lines left over are
// done one by one with fft_1d.
void fft_centred_pass(int dir, double* re, double* im, int length, std::size_t stride, const centred_lines& lines) {
    check_fft_length("axis", length);
    const fft_tables tables = make_fft_tables(length);
    const std::size_t n = static_cast<std::size_t>(length);
    const std::size_t half = n / 2;
    const std::size_t line_count = lines.outer_count * lines.inner_count;
    // Line l starts at (l / inner_count)·outer_step + (l % inner_count)·inner_step; when
    // inner_count or outer_count is 0, line_count is 0 and neither loop runs.
    auto line_start = [&](std::size_t line) {
        return (line / lines.inner_count) * lines.outer_step + (line % lines.inner_count) * lines.inner_step;
    };
    // Halves exchanged on the way in and out: the centre element goes to 0 and back.
    std::vector<std::size_t> exchanged(n);
    // Position k of the working line is read from, and written back to, place (k + half) mod n:
    // for n = 8, k = 0 takes place 4 and k = 4 takes place 0, so the centre is the origin of the
    // transform and returns to the centre.
    for (std::size_t k = 0; k < n; ++k) exchanged[k] = ((k + half) % n) * stride;
    auto source = [&](std::size_t k) { return exchanged[k]; };

    std::vector<double> batch_re(n * FFT_BATCH), batch_im(n * FFT_BATCH);
    std::size_t line = 0;
    // Full batches are taken while FFT_BATCH lines remain: 256 lines make 32 batches with none
    // left over, and 10 lines make one batch and two single lines.
    for (; line + FFT_BATCH <= line_count; line += FFT_BATCH) {
        std::size_t starts[FFT_BATCH];
        for (std::size_t b = 0; b < FFT_BATCH; ++b) starts[b] = line_start(line + b);
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t offset = source(k);
            for (std::size_t b = 0; b < FFT_BATCH; ++b) {
                batch_re[k * FFT_BATCH + b] = re[starts[b] + offset];
                batch_im[k * FFT_BATCH + b] = im[starts[b] + offset];
            }
        }
        fft_1d_batch(dir, length, batch_re.data(), batch_im.data(), tables);
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t offset = source(k);
            for (std::size_t b = 0; b < FFT_BATCH; ++b) {
                re[starts[b] + offset] = batch_re[k * FFT_BATCH + b];
                im[starts[b] + offset] = batch_im[k * FFT_BATCH + b];
            }
        }
    }
    std::vector<double> line_re(n), line_im(n);
    for (; line < line_count; ++line) {
        const std::size_t start = line_start(line);
        for (std::size_t k = 0; k < n; ++k) {
            line_re[k] = re[start + source(k)];
            line_im[k] = im[start + source(k)];
        }
        fft_1d(dir, length, line_re.data(), line_im.data(), tables);
        for (std::size_t k = 0; k < n; ++k) {
            re[start + source(k)] = line_re[k];
            im[start + source(k)] = line_im[k];
        }
    }
}

// Rows come first, each of width points starting at o·w with stride 1, then columns, each of
// height points starting at x with stride w; both lengths are checked before the row pass, so the
// message names width or height and nothing is transformed when either is wrong.
void fft_2d_centred(int dir, double* re, double* im, int width, int height) {
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    check_fft_length("width", width);
    check_fft_length("height", height);
    fft_centred_pass(dir, re, im, width, 1, {h, w, 1, 0});
    fft_centred_pass(dir, re, im, height, w, {w, 1, 1, 0});
}
