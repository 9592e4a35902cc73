// The tiles of long lines: the gathers and scatters of the columns and the rows
// of one line or of lines side by side, with the first two stages on the way
// in, and the stages within a tile.
#include <type_traits>

#include "fft_long.h"

namespace fft_block {

namespace {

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

// The first pair of elements i … i + 3 of each quarter, a twiddle per lane:
// twiddles i … i + 3 lie below n/4, i + q … past it, and 2i, 2i + 2, … on one
// side of it (LONG_LINE_FLOOR).
CSMRI_INLINE void first_pair_of_neighbours(four_rows& v, const sine_twiddles& t, std::size_t i) {
    const std::size_t q = t.quarter;
    lanes s1, c1, s2, c2, s3, c3;
    load(s1, t.sine + i);
    load_cosines(c1, t.sine, q, i, 1);
    load(s2, t.sine + i + q);
    load_cosines(c2, t.sine, q, i + q, 1);
    load_step(s3, t.sine + 2 * i, 2);
    load_cosines(c3, t.sine, q, 2 * i, 2);
    first_pair(v, s1 * t.dir, c1, s2 * t.dir, c2, s3 * t.dir, c3);
}

// Where element i of quarter l lies: with the halves exchanged (a line as it
// enters), in quarter l ^ 2.
CSMRI_INLINE void quarter_places(std::size_t (&places)[4], std::size_t i, std::size_t q, bool exchanged,
                                 std::size_t pitch = 1) {
    for (std::size_t l = 0; l < 4; ++l) places[l] = ((exchanged ? l ^ 2 : l) * q + i) * pitch;
}

// Four rows `step` apart from `first`.
CSMRI_INLINE void places_apart(std::size_t (&places)[4], std::size_t first, std::size_t step) {
    for (std::size_t l = 0; l < 4; ++l) places[l] = first + l * step;
}

// Calls visit(i, row) for every quarter row i = first + a·a_step + u of the
// tile rows (u in steps of `step`), with its place in the tile: row
// (u / group · rows_a + a) of `ld` values, the rows of a column (a) together.
template <typename Visit>
CSMRI_INLINE void for_tile_rows(const tile_rows& rows, std::size_t ld, std::size_t step, std::size_t group,
                                const Visit& visit) {
    for (std::size_t a = 0; a < rows.rows_a; ++a)
        for (std::size_t u = 0; u < rows.count; u += step)
            visit(rows.first + a * rows.a_step + u, (u / group * rows.rows_a + a) * ld);
}

// Every gather and scatter moves four vectors of each part at a time: read at
// `from`, changed on the way, written at `to`.
template <typename Change>
CSMRI_INLINE void move_rows(const double* from_re, const double* from_im, const std::size_t (&from)[4], double* to_re,
                            double* to_im, const std::size_t (&to)[4], const Change& change) {
    four_rows v;
    load_rows(v, from_re, from_im, from);
    change(v);
    store_rows(to_re, to_im, to, v);
}

constexpr auto AS_THEY_ARE = [](four_rows&, auto...) CSMRI_INLINE_LAMBDA {};
constexpr auto TRANSPOSED = [](four_rows& v, auto...) CSMRI_INLINE_LAMBDA { transpose_rows(v); };

constexpr fused_stages NO_FUSED_STAGES{0, false};

// One line's tile rows, visited as for_tile_rows gives them (step, group),
// each quarter row i with its four quarters `row_step` apart in the tile: read
// from the line (halves exchanged or not) into the tile, or back into a line
// that is not const, changed on the way by change(v, i).
template <typename Line, typename Change>
CSMRI_INLINE void move_line_rows(line_block tile, Line* re, Line* im, group_layout layout, tile_rows rows,
                                 std::size_t row_step, std::size_t step, std::size_t group, bool exchanged,
                                 const Change& change) {
    std::size_t in_tile[4];
    places_apart(in_tile, 0, row_step);
    for_tile_rows(rows, tile.ld, step, group, [&](std::size_t i, std::size_t row) CSMRI_INLINE_LAMBDA {
        std::size_t in_line[4];
        quarter_places(in_line, i, layout.quarter, exchanged);
        const auto changed = [&](four_rows& v) CSMRI_INLINE_LAMBDA { change(v, i); };
        if constexpr (std::is_const_v<Line>)
            move_rows(re, im, in_line, tile.re + row, tile.im + row, in_tile, changed);
        else
            move_rows(tile.re + row, tile.im + row, in_tile, re, im, in_line, changed);
    });
}

}  // namespace

// The kernels, each compiled for AVX2 and the baseline; the executor reaches
// them through long_line_kernels_for.

// Of one line, the columns of the first sweep: element i of each quarter with
// its three neighbours i + 1 … i + 3 side by side, row (u/4·rows_a + a) of the
// tile, the line entering.
CSMRI_CLONES("avx2", "default")
void gather_line_columns(line_block tile, const double* re, const double* im, group_layout layout, tile_rows rows,
                         const sine_twiddles& t) {
    move_line_rows(tile, re, im, layout, rows, LANES, LANES, LANES, true,
                   [&](four_rows& v, std::size_t i) CSMRI_INLINE_LAMBDA { first_pair_of_neighbours(v, t, i); });
}

CSMRI_CLONES("avx2", "default")
void scatter_line_columns(line_block tile, double* re, double* im, group_layout layout, tile_rows rows) {
    move_line_rows(tile, re, im, layout, rows, LANES, LANES, LANES, false, AS_THEY_ARE);
}

// Of one line, the four quarters' element i side by side, row (u·rows_a + a):
// the rows of the second sweep, or (entering) a whole line in one tile.
CSMRI_CLONES("avx2", "default")
void gather_quarters(line_block tile, const double* re, const double* im, group_layout layout, tile_rows rows,
                     bool entering, const sine_twiddles& t) {
    move_line_rows(tile, re, im, layout, rows, rows.rows_a * tile.ld, 4, 1, entering,
                   [&](four_rows& v, std::size_t i) CSMRI_INLINE_LAMBDA {
                       if (entering) first_pair_of_neighbours(v, t, i);
                       transpose_rows(v);
                   });
}

CSMRI_CLONES("avx2", "default")
void scatter_quarters(line_block tile, double* re, double* im, group_layout layout, tile_rows rows) {
    move_line_rows(tile, re, im, layout, rows, rows.rows_a * tile.ld, 4, 1, false, TRANSPOSED);
}

// Of lines side by side (pitch apart, a multiple of LANES of them), the four
// quarters' rows side by side, row (u·rows_a + a).
CSMRI_CLONES("avx2", "default")
void gather_quarter_runs(line_block tile, const double* re, const double* im, group_layout layout, tile_rows rows,
                         bool entering, const sine_twiddles& t) {
    const std::size_t q = layout.quarter;
    std::size_t to[4];
    places_apart(to, 0, layout.line_count);
    for_tile_rows(rows, tile.ld, 1, 1, [&](std::size_t i, std::size_t row) CSMRI_INLINE_LAMBDA {
        std::size_t from[4];
        quarter_places(from, i, q, entering, layout.pitch);
        const double ws1 = t.sin_at(i), wc1 = t.cos_at(i), ws2 = t.sin_at(i + q), wc2 = t.cos_at(i + q);
        const double ws3 = t.sin_at(2 * i), wc3 = t.cos_at(2 * i);
        for (std::size_t v = 0; v < layout.line_count; v += LANES)
            move_rows(re + v, im + v, from, tile.re + row + v, tile.im + row + v, to,
                      [&](four_rows& x) CSMRI_INLINE_LAMBDA {
                          if (entering) first_pair(x, ws1, wc1, ws2, wc2, ws3, wc3);
                      });
    });
}

CSMRI_CLONES("avx2", "default")
void gather_run_columns(line_block tile, const double* re, const double* im, group_layout layout, tile_rows rows,
                        const sine_twiddles& t) {
    gather_quarter_runs(tile, re, im, layout, rows, true, t);
}

CSMRI_CLONES("avx2", "default")
void scatter_quarter_runs(line_block tile, double* re, double* im, group_layout layout, tile_rows rows) {
    std::size_t from[4];
    places_apart(from, 0, layout.line_count);
    for_tile_rows(rows, tile.ld, 1, 1, [&](std::size_t i, std::size_t row) CSMRI_INLINE_LAMBDA {
        std::size_t to[4];
        quarter_places(to, i, layout.quarter, false, layout.pitch);
        for (std::size_t v = 0; v < layout.line_count; v += LANES)
            move_rows(tile.re + row + v, tile.im + row + v, from, re + v, im + v, to, AS_THEY_ARE);
    });
}

// The stages of a tile's columns (first stage at twiddle stride 4): of one line,
// groups of LANES neighbouring columns with a twiddle per lane; of lines side by
// side, column by column with one twiddle per row.
CSMRI_CLONES("avx2", "default")
void transform_line_columns(line_block tile, std::size_t column_length, std::size_t columns, std::size_t leaf,
                            const column_stages& s) {
    for (std::size_t u = 0; u < columns; u += LANES) {
        const std::size_t first = u / LANES * column_length * tile.ld;
        const column_twiddles<LANES> t{s.sines, s.dir, s.q, s.row_length, s.first_column + u};
        transform_lines<4 * LANES>({tile.re + first, tile.im + first, tile.ld, tile.ld}, column_length, leaf, t,
                                   NO_FUSED_STAGES, 4);
    }
}

CSMRI_CLONES("avx2", "default")
void transform_run_columns(line_block tile, std::size_t column_length, std::size_t columns, std::size_t leaf,
                           const column_stages& s) {
    for (std::size_t u = 0; u < columns; ++u) {
        const std::size_t first = u * column_length * tile.ld;
        const column_twiddles<1> t{s.sines, s.dir, s.q, s.row_length, s.first_column + u};
        transform_lines<0>({tile.re + first, tile.im + first, tile.ld, tile.ld}, column_length, leaf, t,
                           NO_FUSED_STAGES, 4);
    }
}

// The stages of a row tile's rows, twiddle stride 1 in the table given: of one
// line, rows of one vector, unrolled; of lines side by side, of any whole vectors.
CSMRI_CLONES("avx2", "default")
void transform_quarter_rows(line_block tile, std::size_t rows, std::size_t leaf, const twiddles& t) {
    transform_lines<LANES>(tile, rows, leaf, t, NO_FUSED_STAGES);
}

CSMRI_CLONES("avx2", "default")
void transform_run_rows(line_block tile, std::size_t rows, std::size_t leaf, const twiddles& t) {
    transform_lines<0>(tile, rows, leaf, t, NO_FUSED_STAGES);
}

const long_line_kernels& long_line_kernels_for(bool one_line) {
    static const long_line_kernels line{gather_line_columns, transform_line_columns, scatter_line_columns,
                                        gather_quarters,     transform_quarter_rows, scatter_quarters,
                                        place_line_tile,     place_line_rows};
    static const long_line_kernels side_by_side{gather_run_columns,  transform_run_columns, scatter_quarter_runs,
                                                gather_quarter_runs, transform_run_rows,    scatter_quarter_runs,
                                                place_run_tile,      place_run_rows};
    return one_line ? line : side_by_side;
}

}  // namespace fft_block
