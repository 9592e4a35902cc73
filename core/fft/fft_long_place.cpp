// The placement of a long line's results by bit reversal, with the exchange of
// halves and the inverse's scaling: from a whole line's tile, or in place in
// tiles of rows and their partners.
#include <bit>

#include "fft_long.h"

namespace fft_block {

namespace {

CSMRI_INLINE void copy_values(double* to, const double* from, std::size_t count, bool scale, double inverse_n) {
    for (std::size_t v = 0; v < count; v += LANES) {
        lanes x;
        load(x, from + v);
        if (scale) x = x * inverse_n;
        store(to + v, x);
    }
}

// Row m of the result is row reversed_rows[m / 4] ^ 1 of the tile (the exchange
// of halves flips the lowest bit of the reversed index), quarter (0, 2, 1, 3)[m % 4] of it.
constexpr std::size_t QUARTER_OF[4] = {0, 2, 1, 3};

}  // namespace

CSMRI_CLONES("avx2", "default")
void scatter_reversed_quarters(line_block tile, double* re, double* im, long_lines_at at, const int* reversed_rows,
                               bool scale, double inverse_n) {
    const std::size_t q = at.n / 4, pitch = at.pitch, lines = at.lines;
    for (std::size_t k = 0; k < q; ++k) {
        const std::size_t row = static_cast<std::size_t>(reversed_rows[k] ^ 1) * tile.ld;
        if (lines == 1) {
            lanes x, y;
            load(x, tile.re + row);
            load(y, tile.im + row);
            x = __builtin_shufflevector(x, x, 0, 2, 1, 3);
            y = __builtin_shufflevector(y, y, 0, 2, 1, 3);
            if (scale) {
                x = x * inverse_n;
                y = y * inverse_n;
            }
            store(re + 4 * k, x);
            store(im + 4 * k, y);
            continue;
        }
        for (std::size_t e = 0; e < 4; ++e) {
            const std::size_t from = row + QUARTER_OF[e] * lines;
            copy_values(re + (4 * k + e) * pitch, tile.re + from, lines, scale, inverse_n);
            copy_values(im + (4 * k + e) * pitch, tile.im + from, lines, scale, inverse_n);
        }
    }
}

// Index m = (h, x, l), with h its top `bits` bits, l its low `bits` bits and x
// the middle ones, reversed is (rev l, rev x, rev h); xor 1 flips the last bit of
// rev h. So row (h, x, l) of the result is row (H, X, L) = (rev l, rev x,
// rev h ^ 1), and the rows of tile x all come from tile rev x: a tile and its
// partner are each read into a buffer, in the order of the rows they go to,
// then written to each other's places. The rows of a tile lie a power of two
// apart, which maps them to the same cache sets: each is read and written
// whole, in one go, so that none is needed again after the cache has let it go
// (fetching the next pair ahead measured no faster).
namespace {

struct long_rows {
    double* re;
    double* im;
    std::size_t pitch, lines, ends;
    int bits, high_shift;
    const int* reversed_ends;
    // Where row (h, x, 0) starts; row (h, x, l) lies l·pitch on.
    std::size_t at(std::size_t h, std::size_t x) const { return ((h << high_shift) | (x << bits)) * pitch; }
};

// The rows of tile X into the buffer, each at the slot of the row it goes to:
// row (H, X, L) to slot (rev(L ^ 1), rev H), `lines` values a slot.
CSMRI_INLINE void keep_tile(const long_rows& r, std::size_t x, double* to_re, double* to_im) {
    const int* rev = r.reversed_ends;
    for (std::size_t h = 0; h < r.ends; ++h) {
        const std::size_t from = r.at(h, x);
        const std::size_t low = static_cast<std::size_t>(rev[h]) * r.lines;
        for (std::size_t l = 0; l < r.ends; ++l) {
            const std::size_t at = from + l * r.pitch;
            const std::size_t slot = static_cast<std::size_t>(rev[l ^ 1]) * r.ends * r.lines + low;
            for (std::size_t v = 0; v < r.lines; ++v) {
                to_re[slot + v] = r.re[at + v];
                to_im[slot + v] = r.im[at + v];
            }
        }
    }
}

// The buffer's slots to the rows of tile x, slot (h, l) to row (h, x, l), scaled when asked.
CSMRI_INLINE void place_tile(const long_rows& r, std::size_t x, const double* from_re, const double* from_im,
                             bool scale, double inverse_n) {
    for (std::size_t h = 0; h < r.ends; ++h) {
        const std::size_t to = r.at(h, x);
        const std::size_t slot = h * r.ends * r.lines;
        if (r.pitch == r.lines && r.ends * r.lines % LANES == 0) {  // the rows of h lie together
            copy_values(r.re + to, from_re + slot, r.ends * r.lines, scale, inverse_n);
            copy_values(r.im + to, from_im + slot, r.ends * r.lines, scale, inverse_n);
            continue;
        }
        for (std::size_t l = 0; l < r.ends; ++l) {
            if (r.lines == 1) {  // fewer than LANES values in all
                const double a = from_re[slot + l], b = from_im[slot + l];
                r.re[to + l * r.pitch] = scale ? a * inverse_n : a;
                r.im[to + l * r.pitch] = scale ? b * inverse_n : b;
                continue;
            }
            copy_values(r.re + to + l * r.pitch, from_re + slot + l * r.lines, r.lines, scale, inverse_n);
            copy_values(r.im + to + l * r.pitch, from_im + slot + l * r.lines, r.lines, scale, inverse_n);
        }
    }
}

}  // namespace

CSMRI_CLONES("avx2", "default")
void permute_long_rows(double* re, double* im, long_lines_at at, int bits, const int* reversed_ends,
                       const int* reversed_middles, bool scale, double inverse_n, double* buffer) {
    const std::size_t ends = std::size_t{1} << bits;
    const long_rows r{re, im, at.pitch, at.lines, ends, bits, std::countr_zero(at.n) - bits, reversed_ends};
    const std::size_t middles = at.n >> (2 * bits);
    const std::size_t tile = ends * ends * at.lines;
    double* const kept_re = buffer;
    double* const kept_im = buffer + tile;
    double* const partner_re = buffer + 2 * tile;
    double* const partner_im = buffer + 3 * tile;
    // The pairs in order: tile x and its partner, for x no greater than the partner.
    for (std::size_t x = 0; x < middles; ++x) {
        const std::size_t partner = static_cast<std::size_t>(reversed_middles[x]);
        if (partner < x) continue;
        keep_tile(r, x, kept_re, kept_im);
        if (partner != x) {
            keep_tile(r, partner, partner_re, partner_im);
            place_tile(r, x, partner_re, partner_im, scale, inverse_n);
            place_tile(r, partner, kept_re, kept_im, scale, inverse_n);
        } else {
            place_tile(r, x, kept_re, kept_im, scale, inverse_n);
        }
    }
}

}  // namespace fft_block
