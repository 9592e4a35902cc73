// The tiles of long lines: gathers and scatters of the columns and the rows of
// one line or of lines side by side, the first two stages on the way in, the
// stages within a tile, and the placement by bit reversal.
#include <bit>

#include "fft_long.h"
#include "machine.h"

namespace fft_block {

namespace {

// Rows of a, b, c, d become their columns.
CSMRI_INLINE void transpose4(lanes& a, lanes& b, lanes& c, lanes& d) {
    const lanes t0 = __builtin_shufflevector(a, b, 0, 4, 2, 6);
    const lanes t1 = __builtin_shufflevector(a, b, 1, 5, 3, 7);
    const lanes t2 = __builtin_shufflevector(c, d, 0, 4, 2, 6);
    const lanes t3 = __builtin_shufflevector(c, d, 1, 5, 3, 7);
    a = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    b = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    c = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    d = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

// p[0], p[2], p[4], p[6].
CSMRI_INLINE void load_even(lanes& v, const double* p) {
    lanes x, y;
    load(x, p);
    load(y, p + 4);
    v = __builtin_shufflevector(x, y, 0, 2, 4, 6);
}

// Four rows of lanes, named so that they stay in registers.
struct four_rows {
    lanes r0, i0, r1, i1, r2, i2, r3, i3;
};

CSMRI_INLINE void load_rows(four_rows& v, const double* re, const double* im, const std::size_t (&at)[4]) {
    load(v.r0, re + at[0]);
    load(v.i0, im + at[0]);
    load(v.r1, re + at[1]);
    load(v.i1, im + at[1]);
    load(v.r2, re + at[2]);
    load(v.i2, im + at[2]);
    load(v.r3, re + at[3]);
    load(v.i3, im + at[3]);
}

CSMRI_INLINE void store_rows(double* re, double* im, const std::size_t (&at)[4], const four_rows& v) {
    store(re + at[0], v.r0);
    store(im + at[0], v.i0);
    store(re + at[1], v.r1);
    store(im + at[1], v.i1);
    store(re + at[2], v.r2);
    store(im + at[2], v.i2);
    store(re + at[3], v.r3);
    store(im + at[3], v.i3);
}

CSMRI_INLINE void transpose_rows(four_rows& v) {
    transpose4(v.r0, v.r1, v.r2, v.r3);
    transpose4(v.i0, v.i1, v.i2, v.i3);
}

// The first two stages on elements i, i + q, i + 2q, i + 3q: twiddles i and i + q,
// then 2i, one per lane or one for all.
template <typename W>
CSMRI_INLINE void first_pair(four_rows& v, const W& ws1, const W& wc1, const W& ws2, const W& wc2, const W& ws3,
                             const W& wc3) {
    butterfly(v.r0, v.i0, v.r2, v.i2, ws1, wc1);
    butterfly(v.r1, v.i1, v.r3, v.i3, ws2, wc2);
    butterfly(v.r0, v.i0, v.r1, v.i1, ws3, wc3);
    butterfly(v.r2, v.i2, v.r3, v.i3, ws3, wc3);
}

// The first pair of elements i … i + 3 of each quarter, a twiddle per lane: the
// cosine below n/4 is the sine a quarter on, from there its negation a quarter
// back (i < q, so twiddle i + q lies past it; 2i is on one side for all four lanes).
CSMRI_INLINE void first_pair_of_neighbours(four_rows& v, const sine_twiddles& t, std::size_t i, std::size_t q) {
    lanes s1, s2, s3, c3;
    load(s1, t.sine + i);
    load(s2, t.sine + i + q);
    load_even(s3, t.sine + 2 * i);
    if (2 * i < q) {
        load_even(c3, t.sine + 2 * i + q);
    } else {
        load_even(c3, t.sine + 2 * i - q);
        c3 = -c3;
    }
    const lanes ws1 = s1 * t.dir, ws2 = s2 * t.dir, wc2 = -s1, ws3 = s3 * t.dir;
    first_pair(v, ws1, s2, ws2, wc2, ws3, c3);
}

// Where element i of quarter l is read: with the halves exchanged, from quarter l ^ 2.
CSMRI_INLINE void quarter_places(std::size_t (&at)[4], std::size_t i, std::size_t q, bool exchanged,
                                 std::size_t pitch = 1) {
    for (std::size_t l = 0; l < 4; ++l) at[l] = ((exchanged ? l ^ 2 : l) * q + i) * pitch;
}

// Four rows `step` apart in a tile.
CSMRI_INLINE void tile_places(std::size_t (&at)[4], std::size_t first, std::size_t step) {
    for (std::size_t l = 0; l < 4; ++l) at[l] = first + l * step;
}

}  // namespace

CSMRI_CLONES("avx2", "default")
void gather_line_columns(line_block tile, const double* re, const double* im, std::size_t n, tile_rows rows,
                         const sine_twiddles& t) {
    const std::size_t q = n / 4;
    std::size_t to[4];
    tile_places(to, 0, LANES);
    for (std::size_t a = 0; a < rows.rows_a; ++a)
        for (std::size_t u = 0; u < rows.count; u += LANES) {
            const std::size_t i = rows.first + a * rows.a_step + u;
            std::size_t from[4];
            quarter_places(from, i, q, true);
            four_rows v;
            load_rows(v, re, im, from);
            first_pair_of_neighbours(v, t, i, q);
            const std::size_t row = (u / LANES * rows.rows_a + a) * tile.ld;
            store_rows(tile.re + row, tile.im + row, to, v);
        }
}

CSMRI_CLONES("avx2", "default")
void scatter_line_columns(line_block tile, double* re, double* im, std::size_t n, tile_rows rows) {
    const std::size_t q = n / 4;
    std::size_t from[4];
    tile_places(from, 0, LANES);
    for (std::size_t a = 0; a < rows.rows_a; ++a)
        for (std::size_t u = 0; u < rows.count; u += LANES) {
            const std::size_t i = rows.first + a * rows.a_step + u;
            const std::size_t row = (u / LANES * rows.rows_a + a) * tile.ld;
            four_rows v;
            load_rows(v, tile.re + row, tile.im + row, from);
            std::size_t to[4];
            quarter_places(to, i, q, false);
            store_rows(re, im, to, v);
        }
}

CSMRI_CLONES("avx2", "default")
void gather_quarters(line_block tile, const double* re, const double* im, std::size_t n, tile_rows rows, bool with_pair,
                     const sine_twiddles& t) {
    const std::size_t q = n / 4;
    std::size_t to[4];
    tile_places(to, 0, rows.rows_a * tile.ld);
    for (std::size_t a = 0; a < rows.rows_a; ++a)
        for (std::size_t u = 0; u < rows.count; u += 4) {
            const std::size_t i = rows.first + a * rows.a_step + u;
            std::size_t from[4];
            quarter_places(from, i, q, with_pair);
            four_rows v;
            load_rows(v, re, im, from);
            if (with_pair) first_pair_of_neighbours(v, t, i, q);
            transpose_rows(v);
            const std::size_t row = (u * rows.rows_a + a) * tile.ld;
            store_rows(tile.re + row, tile.im + row, to, v);
        }
}

CSMRI_CLONES("avx2", "default")
void scatter_quarters(line_block tile, double* re, double* im, std::size_t n, tile_rows rows) {
    const std::size_t q = n / 4;
    std::size_t from[4];
    tile_places(from, 0, rows.rows_a * tile.ld);
    for (std::size_t a = 0; a < rows.rows_a; ++a)
        for (std::size_t u = 0; u < rows.count; u += 4) {
            const std::size_t i = rows.first + a * rows.a_step + u;
            const std::size_t row = (u * rows.rows_a + a) * tile.ld;
            four_rows v;
            load_rows(v, tile.re + row, tile.im + row, from);
            transpose_rows(v);
            std::size_t to[4];
            quarter_places(to, i, q, false);
            store_rows(re, im, to, v);
        }
}

CSMRI_CLONES("avx2", "default")
void gather_quarter_runs(line_block tile, const double* re, const double* im, std::size_t n, std::size_t pitch,
                         std::size_t lines, tile_rows rows, bool with_pair, const sine_twiddles& t) {
    const std::size_t q = n / 4;
    std::size_t to[4];
    tile_places(to, 0, lines);
    for (std::size_t a = 0; a < rows.rows_a; ++a)
        for (std::size_t u = 0; u < rows.count; ++u) {
            const std::size_t i = rows.first + a * rows.a_step + u;
            const std::size_t row = (u * rows.rows_a + a) * tile.ld;
            std::size_t from[4];
            quarter_places(from, i, q, with_pair, pitch);
            const double ws1 = t.sin_at(i), wc1 = t.cos_at(i), ws2 = t.sin_at(i + q), wc2 = t.cos_at(i + q);
            const double ws3 = t.sin_at(2 * i), wc3 = t.cos_at(2 * i);
            for (std::size_t v = 0; v < lines; v += LANES) {
                four_rows x;
                load_rows(x, re + v, im + v, from);
                if (with_pair) first_pair(x, ws1, wc1, ws2, wc2, ws3, wc3);
                store_rows(tile.re + row + v, tile.im + row + v, to, x);
            }
        }
}

CSMRI_CLONES("avx2", "default")
void scatter_quarter_runs(line_block tile, double* re, double* im, std::size_t n, std::size_t pitch, std::size_t lines,
                          tile_rows rows) {
    const std::size_t q = n / 4;
    std::size_t from[4];
    tile_places(from, 0, lines);
    for (std::size_t a = 0; a < rows.rows_a; ++a)
        for (std::size_t u = 0; u < rows.count; ++u) {
            const std::size_t i = rows.first + a * rows.a_step + u;
            const std::size_t row = (u * rows.rows_a + a) * tile.ld;
            std::size_t to[4];
            quarter_places(to, i, q, false, pitch);
            for (std::size_t v = 0; v < lines; v += LANES) {
                four_rows x;
                load_rows(x, tile.re + row + v, tile.im + row + v, from);
                store_rows(re + v, im + v, to, x);
            }
        }
}

namespace {

constexpr fused_stages NO_FUSED_STAGES{0, false};

}  // namespace

CSMRI_CLONES("avx2", "default")
void transform_line_column(line_block b, std::size_t n, std::size_t leaf, const column_twiddles<LANES>& t) {
    transform_lines<4 * LANES>(b, n, leaf, t, NO_FUSED_STAGES, 4);
}

CSMRI_CLONES("avx2", "default")
void transform_runs_column(line_block b, std::size_t n, std::size_t leaf, const column_twiddles<1>& t) {
    transform_lines<0>(b, n, leaf, t, NO_FUSED_STAGES, 4);
}

CSMRI_CLONES("avx2", "default")
void transform_long_block(line_block b, std::size_t n, std::size_t leaf, const twiddles& t) {
    if (b.width == LANES)
        transform_lines<LANES>(b, n, leaf, t, NO_FUSED_STAGES);
    else
        transform_lines<0>(b, n, leaf, t, NO_FUSED_STAGES);
}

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
void scatter_reversed_quarters(line_block tile, double* re, double* im, std::size_t n, std::size_t pitch,
                               std::size_t lines, const unsigned* reversed_rows, bool scale, double inverse_n) {
    const std::size_t q = n / 4;
    for (std::size_t k = 0; k < q; ++k) {
        const std::size_t row = (reversed_rows[k] ^ 1u) * tile.ld;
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
    const unsigned* reversed_ends;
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
    const unsigned* rev = r.reversed_ends;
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
                for (std::size_t e = 0; e < 4; ++e) to[e] = r.at(rev[(w + e) ^ 1u], x) + u;
                store_rows(r.re, r.im, to, v);
            }
        return;
    }
    for (std::size_t h = 0; h < r.ends; ++h) {
        const std::size_t at = r.at(h, x);
        const std::size_t low = (rev[h] ^ 1u) * from.step;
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
void permute_long_rows(double* re, double* im, std::size_t n, std::size_t pitch, std::size_t lines, int bits,
                       const unsigned* reversed_ends, const unsigned* reversed_middles, bool scale, double inverse_n,
                       double* buffer) {
    const std::size_t ends = std::size_t{1} << bits;
    const long_rows r{re, im, pitch, lines, ends, bits, std::countr_zero(n) - bits, reversed_ends};
    const std::size_t middles = n >> (2 * bits);
    const std::size_t run = ends * lines;
    double* const kept_re = buffer;
    double* const kept_im = buffer + ends * run;
    const tile_view kept{kept_re, kept_im, run, lines};
    // The pairs in order: tile x and its partner, for x no greater than the partner.
    const auto first_from = [&](std::size_t x) {
        while (x < middles && reversed_middles[x] < x) ++x;
        return x;
    };
    std::size_t ahead = first_from(0);
    for (std::size_t k = 0; k < PERMUTE_AHEAD && ahead < middles; ++k) ahead = first_from(ahead + 1);
    for (std::size_t x = first_from(0); x < middles;) {
        const std::size_t partner = reversed_middles[x];
        const std::size_t next = first_from(x + 1);
        if (ahead < middles) {
            fetch_tile(r, ahead);
            fetch_tile(r, reversed_middles[ahead]);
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
