// The placement of a long line's results by bit reversal, with the exchange of
// halves and the inverse's scaling: from a whole line's tile, or in place in
// tiles of rows and their partners.
#include <bit>

#include "fft_long.h"
#include "machine.h"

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
// rev h. So the rows of tile x (all h and l) come from tile rev x: a tile is kept
// in the buffer, its partner written from where it lies, and the tile then
// written from the buffer. The rows of a tile lie far apart, a page or more, and
// its partner anywhere: the next pair's rows are fetched while this pair is placed.
namespace {

// Tile pairs fetched this many pairs ahead of the one placed.
constexpr std::size_t PERMUTE_AHEAD = 4;

// The rows of a tile: row (h, ·, l) of tile x at rows(h) + l·step, `lines` values.
struct tile_view {
    const double* re;
    const double* im;
    std::size_t row_step;  // from h to h + 1 (0: rows from the index)
    std::size_t step;      // from l to l + 1
};

struct long_rows {
    double* re;
    double* im;
    std::size_t pitch, lines, ends;
    int bits, high_shift;
    const int* reversed_ends;
    std::size_t at(std::size_t h, std::size_t x) const { return ((h << high_shift) | (x << bits)) * pitch; }
    tile_view tile(std::size_t x) const {
        return {re + at(0, x), im + at(0, x), (std::size_t{1} << high_shift) * pitch, pitch};
    }
};

// Rows (h, x, l), `lines` values each, pitch apart as l goes: to row h·ends + l.
CSMRI_INLINE void keep_tile(const long_rows& r, std::size_t x, double* to_re, double* to_im) {
    for (std::size_t h = 0; h < r.ends; ++h)
        for (std::size_t l = 0; l < r.ends; ++l) {
            const std::size_t at = r.at(h, x) + l * r.pitch, slot = (h * r.ends + l) * r.lines;
            for (std::size_t v = 0; v < r.lines; ++v) {
                to_re[slot + v] = r.re[at + v];
                to_im[slot + v] = r.im[at + v];
            }
        }
}

CSMRI_INLINE void fetch_tile(const long_rows& r, std::size_t x) {
    const std::size_t run = (r.ends - 1) * r.pitch + r.lines;
    for (std::size_t h = 0; h < r.ends; ++h)
        for (std::size_t v = 0; v < run; v += CACHE_LINE_BYTES / sizeof(double)) {
            __builtin_prefetch(r.re + r.at(h, x) + v, 1);
            __builtin_prefetch(r.im + r.at(h, x) + v, 1);
        }
}

// Row (h, x, l) takes row (rev l, ·, rev h ^ 1) of `from`. One value a row: four
// rows l = 4u … 4u + 3 of four h at a time, read as four runs of `from` and
// transposed; more values a row: row by row.
CSMRI_INLINE void place_tile(const long_rows& r, std::size_t x, const tile_view& from, bool scale, double inverse_n) {
    const int* rev = r.reversed_ends;
    const auto from_row = [&](std::size_t h) { return h * from.row_step; };
    if (r.lines == 1 && r.ends >= 4) {
        for (std::size_t u = 0; u < r.ends; u += 4)
            for (std::size_t w = 0; w < r.ends; w += 4) {
                four_rows v;
                std::size_t at[4];
                for (std::size_t e = 0; e < 4; ++e) at[e] = from_row(rev[u + e]) + w * from.step;
                load_rows(v, from.re, from.im, at);
                transpose_rows(v);
                if (scale) {
                    v.r0 = v.r0 * inverse_n, v.i0 = v.i0 * inverse_n, v.r1 = v.r1 * inverse_n;
                    v.i1 = v.i1 * inverse_n, v.r2 = v.r2 * inverse_n, v.i2 = v.i2 * inverse_n;
                    v.r3 = v.r3 * inverse_n, v.i3 = v.i3 * inverse_n;
                }
                std::size_t to[4];
                for (std::size_t e = 0; e < 4; ++e) to[e] = r.at(rev[(w + e) ^ 1], x) + u;
                store_rows(r.re, r.im, to, v);
            }
        return;
    }
    for (std::size_t h = 0; h < r.ends; ++h) {
        const std::size_t at = r.at(h, x);
        const std::size_t low = static_cast<std::size_t>(rev[h] ^ 1) * from.step;
        for (std::size_t l = 0; l < r.ends; ++l) {
            const std::size_t slot = from_row(rev[l]) + low;
            if (r.lines == 1) {
                const double a = from.re[slot], b = from.im[slot];
                r.re[at + l] = scale ? a * inverse_n : a;
                r.im[at + l] = scale ? b * inverse_n : b;
                continue;
            }
            copy_values(r.re + at + l * r.pitch, from.re + slot, r.lines, scale, inverse_n);
            copy_values(r.im + at + l * r.pitch, from.im + slot, r.lines, scale, inverse_n);
        }
    }
}

}  // namespace

CSMRI_CLONES("avx2", "default")
void permute_long_rows(double* re, double* im, long_lines_at at, int bits, const int* reversed_ends,
                       const int* reversed_middles, bool scale, double inverse_n, double* buffer) {
    const std::size_t n = at.n, pitch = at.pitch, lines = at.lines;
    const std::size_t ends = std::size_t{1} << bits;
    const long_rows r{re, im, pitch, lines, ends, bits, std::countr_zero(n) - bits, reversed_ends};
    const std::size_t middles = n >> (2 * bits);
    const std::size_t run = ends * lines;
    double* const kept_re = buffer;
    double* const kept_im = buffer + ends * run;
    const tile_view kept{kept_re, kept_im, run, lines};
    // The pairs in order: tile x and its partner, for x no greater than the partner.
    const auto first_from = [&](std::size_t x) {
        while (x < middles && static_cast<std::size_t>(reversed_middles[x]) < x) ++x;
        return x;
    };
    std::size_t ahead = first_from(0);
    for (std::size_t k = 0; k < PERMUTE_AHEAD && ahead < middles; ++k) ahead = first_from(ahead + 1);
    for (std::size_t x = first_from(0); x < middles;) {
        const std::size_t partner = static_cast<std::size_t>(reversed_middles[x]);
        const std::size_t next = first_from(x + 1);
        if (ahead < middles) {
            fetch_tile(r, ahead);
            fetch_tile(r, static_cast<std::size_t>(reversed_middles[ahead]));
            ahead = first_from(ahead + 1);
        }
        keep_tile(r, x, kept_re, kept_im);
        if (partner != x) {
            place_tile(r, x, r.tile(partner), scale, inverse_n);
            place_tile(r, partner, kept, scale, inverse_n);
        } else {
            place_tile(r, x, kept, scale, inverse_n);
        }
        x = next;
    }
}

}  // namespace fft_block
