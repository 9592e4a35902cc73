// The tiles of long lines: gathers and scatters of the columns and the rows of
// one line or of lines side by side, the first two stages on the way in, and
// the stages within a tile.
#include "fft_long.h"

namespace fft_block {

namespace {

// p[0], p[2], p[4], p[6].
CSMRI_INLINE void load_even(lanes& v, const double* p) {
    lanes x, y;
    load(x, p);
    load(y, p + 4);
    v = __builtin_shufflevector(x, y, 0, 2, 4, 6);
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

// Calls visit(i, row) for every row i = first + a·a_step + u of the line that
// the tile rows take (u in steps of `step`), with its place in the tile: row
// (u / group · rows_a + a) of `ld` values, the rows of a column (a) together.
template <typename Visit>
CSMRI_INLINE void for_tile_rows(const tile_rows& rows, std::size_t ld, std::size_t step, std::size_t group,
                                const Visit& visit) {
    for (std::size_t a = 0; a < rows.rows_a; ++a)
        for (std::size_t u = 0; u < rows.count; u += step)
            visit(rows.first + a * rows.a_step + u, (u / group * rows.rows_a + a) * ld);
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
    for_tile_rows(rows, tile.ld, LANES, LANES, [&](std::size_t i, std::size_t row) {
        std::size_t from[4];
        quarter_places(from, i, q, true);
        four_rows v;
        load_rows(v, re, im, from);
        first_pair_of_neighbours(v, t, i, q);
        store_rows(tile.re + row, tile.im + row, to, v);
    });
}

CSMRI_CLONES("avx2", "default")
void scatter_line_columns(line_block tile, double* re, double* im, std::size_t n, tile_rows rows) {
    const std::size_t q = n / 4;
    std::size_t from[4];
    tile_places(from, 0, LANES);
    for_tile_rows(rows, tile.ld, LANES, LANES, [&](std::size_t i, std::size_t row) {
        four_rows v;
        load_rows(v, tile.re + row, tile.im + row, from);
        std::size_t to[4];
        quarter_places(to, i, q, false);
        store_rows(re, im, to, v);
    });
}

CSMRI_CLONES("avx2", "default")
void gather_quarters(line_block tile, const double* re, const double* im, std::size_t n, tile_rows rows, bool with_pair,
                     const sine_twiddles& t) {
    const std::size_t q = n / 4;
    std::size_t to[4];
    tile_places(to, 0, rows.rows_a * tile.ld);
    for_tile_rows(rows, tile.ld, 4, 1, [&](std::size_t i, std::size_t row) {
        std::size_t from[4];
        quarter_places(from, i, q, with_pair);
        four_rows v;
        load_rows(v, re, im, from);
        if (with_pair) first_pair_of_neighbours(v, t, i, q);
        transpose_rows(v);
        store_rows(tile.re + row, tile.im + row, to, v);
    });
}

CSMRI_CLONES("avx2", "default")
void scatter_quarters(line_block tile, double* re, double* im, std::size_t n, tile_rows rows) {
    const std::size_t q = n / 4;
    std::size_t from[4];
    tile_places(from, 0, rows.rows_a * tile.ld);
    for_tile_rows(rows, tile.ld, 4, 1, [&](std::size_t i, std::size_t row) {
        four_rows v;
        load_rows(v, tile.re + row, tile.im + row, from);
        transpose_rows(v);
        std::size_t to[4];
        quarter_places(to, i, q, false);
        store_rows(re, im, to, v);
    });
}

CSMRI_CLONES("avx2", "default")
void gather_quarter_runs(line_block tile, const double* re, const double* im, std::size_t n, std::size_t pitch,
                         std::size_t lines, tile_rows rows, bool with_pair, const sine_twiddles& t) {
    const std::size_t q = n / 4;
    std::size_t to[4];
    tile_places(to, 0, lines);
    for_tile_rows(rows, tile.ld, 1, 1, [&](std::size_t i, std::size_t row) {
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
    });
}

CSMRI_CLONES("avx2", "default")
void scatter_quarter_runs(line_block tile, double* re, double* im, std::size_t n, std::size_t pitch, std::size_t lines,
                          tile_rows rows) {
    const std::size_t q = n / 4;
    std::size_t from[4];
    tile_places(from, 0, lines);
    for_tile_rows(rows, tile.ld, 1, 1, [&](std::size_t i, std::size_t row) {
        std::size_t to[4];
        quarter_places(to, i, q, false, pitch);
        for (std::size_t v = 0; v < lines; v += LANES) {
            four_rows x;
            load_rows(x, tile.re + row + v, tile.im + row + v, from);
            store_rows(re + v, im + v, to, x);
        }
    });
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

}  // namespace fft_block
