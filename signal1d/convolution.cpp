// The circular convolution of sig_intuitive. Every output keeps the chain of
// the plain sum, its products added one by one from +0.0 in ascending o; the
// kernel only reorders which outputs are worked on when. Outputs side by side
// run in vector lanes, several vectors at a time so that an addition need not
// wait for the one before it, and the PSF is laid out twice over so that the
// wrap of its index is a plain offset. The o range is taken in chunks, in
// ascending order: between chunks a sum rests in conv unchanged, and the part
// of the PSF and of th that a chunk reads stays in the first-level cache.
#include <algorithm>

#include "machine.h"
#include "signal1d.h"
#include "simd.h"

namespace {

// Outputs of one vector block: eight vectors of sums.
constexpr std::size_t BLOCK_VECTORS = 8;
constexpr std::size_t BLOCK = BLOCK_VECTORS * LANES;
// o values of a chunk: its th values and the PSF values that a block reads
// across it (a chunk and a block more) fill the first-level budget.
constexpr std::size_t CHUNK = L1_BUDGET_BYTES / (2 * sizeof(double));

// conv[h] += ext[h − o + n] · th[o] for o in [o_begin, o_end), ascending, for
// every h < n. ext[i] holds psf[(i + n/2) mod n] for i < 2n.
CSMRI_CLONES("avx2", "default")
void add_chunk(const double* ext, const double* th, double* __restrict conv, std::size_t n, std::size_t o_begin,
               std::size_t o_end) {
    std::size_t h = 0;
    for (; h + BLOCK <= n; h += BLOCK) {
        lanes sum[BLOCK_VECTORS];
        for (std::size_t v = 0; v < BLOCK_VECTORS; ++v) load(sum[v], conv + h + v * LANES);
        for (std::size_t o = o_begin; o < o_end; ++o) {
            const double* p = ext + (h + n - o);
            lanes t;
            fill(t, th[o]);
            for (std::size_t v = 0; v < BLOCK_VECTORS; ++v) {
                lanes e;
                load(e, p + v * LANES);
                sum[v] = e * t + sum[v];
            }
        }
        for (std::size_t v = 0; v < BLOCK_VECTORS; ++v) store(conv + h + v * LANES, sum[v]);
    }
    for (; h + LANES <= n; h += LANES) {
        lanes sum;
        load(sum, conv + h);
        for (std::size_t o = o_begin; o < o_end; ++o) {
            lanes e, t;
            load(e, ext + (h + n - o));
            fill(t, th[o]);
            sum = e * t + sum;
        }
        store(conv + h, sum);
    }
    for (; h < n; ++h) {
        double sum = conv[h];
        for (std::size_t o = o_begin; o < o_end; ++o) sum = ext[h + n - o] * th[o] + sum;
        conv[h] = sum;
    }
}

}  // namespace

void convolve_with_psf(const double* psf, const double* th, double* conv, std::size_t n) {
    if (n == 0) return;
    std::unique_ptr<double[]> ext = alloc_scratch(2 * n);
    for (std::size_t i = 0; i < 2 * n; ++i) ext[i] = psf[(i + n / 2) % n];
    std::fill(conv, conv + n, 0.0);
    for (std::size_t o = 0; o < n; o += CHUNK) add_chunk(ext.get(), th, conv, n, o, std::min(n, o + CHUNK));
}
