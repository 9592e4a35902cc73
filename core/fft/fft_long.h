// Long lines: one line, or a few lines side by side, too long for a block of
// them to stay in the caches. They are transformed where they lie, in three
// sweeps over tiles that do: the first two stages and the next log2 `columns`,
// the remaining ones, and the bit-reversal placement with the exchange of halves
// and the scaling; a line short enough for one tile goes through it in one sweep.
#pragma once

#include <cstddef>
#include <memory>

#include "fft_block.h"

// How a long-line transform cuts its work; only the speed depends on it, so the
// tests can send short lines down every way that long ones take.
struct long_line_blocking {
    std::size_t whole;  // lines of at most this many elements in all go through one tile, in one sweep
    std::size_t tile;   // else most elements (real and imaginary parts) a tile holds
    int permute_bits;   // most bits of each end of an index that a tile of the last sweep spans
};

// The default: lines of up to 2^18 elements in one tile (measured faster than
// three sweeps up to there, and slower past it), else tiles of the second-level
// budget, permutation tiles of 16 × 16 rows.
long_line_blocking choose_long_line_blocking();

// After the first two stages, every line is four independent quarters of n/4
// rows; the tiles hold rows of `lanes` values: the four quarters of each line.
// A quarter's row i = a·row_length + b is row a of column b: the first sweep
// does the stages within columns, `tile_columns` columns at a time, and the
// second the stages within the row_length rows of each a.
struct long_line_plan {
    std::size_t lanes;    // 4 × lines
    std::size_t columns;  // rows of a column (1: the whole line in one tile, one sweep)
    std::size_t row_length;
    std::size_t tile_columns;
    int permute_bits;  // the last sweep's tiles: 2^bits × 2^bits rows
    std::size_t leaf;  // spans of at most this many rows do their last stages in one go
};

// lines: 1 (one line of unit stride) or a multiple of LANES; n a power of two, at least 16.
long_line_plan plan_long_lines(std::size_t n, std::size_t lines, const long_line_blocking& blocking);

// The working storage of a pass of long lines of n points, taken once for all
// its lines, in one allocation (so that the allocator keeps it for the next
// pass rather than give it back): the sine table, from which every twiddle is
// formed (no cosine or bit-reversal table), the sine at the strides of the
// column stages, and the tiles and the buffer for groups of up to `most_lines` lines.
struct long_line_work {
    std::size_t n;
    std::unique_ptr<double[]> storage;
    fft_block::sine_twiddles t;
    double* stages;  // the sine at strides 4, 8, … (see column_twiddles)
    double* tile;    // the largest tile: real parts, a cache line, imaginary parts
    double* table;   // ws and wc at one stride: of the rows, or of a whole line in one tile
    double* buffer;  // the last sweep's tiles
};
long_line_work make_long_line_work(int dir, std::size_t n, std::size_t most_lines, const long_line_blocking& blocking);

// The centred transform of `lines` lines of n points: element k of line l at
// k·pitch + l from the given starts (pitch 1 for one line), read from the
// source and written in place of (re, im); the source may be (re, im) itself.
void fft_long_lines(int dir, const double* src_re, const double* src_im, double* re, double* im, std::size_t lines,
                    std::size_t pitch, const long_line_work& work, const long_line_blocking& blocking);

namespace fft_block {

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

// Rows first + a·a_step + u (a < rows_a, u < count) of a long line in a tile.
struct tile_rows {
    std::size_t first, rows_a, a_step, count;
};

// Of one line, the columns of the first sweep: element i of each quarter with
// its three neighbours i + 1 … i + 3 side by side, row (u/4·rows_a + a) of the
// tile, the halves exchanged and the first two stages done on the way in.
void gather_line_columns(line_block tile, const double* re, const double* im, std::size_t n, tile_rows rows,
                         const sine_twiddles& t);
void scatter_line_columns(line_block tile, double* re, double* im, std::size_t n, tile_rows rows);
// Of one line, the four quarters' element i side by side, row (u·rows_a + a):
// the rows of the second sweep, or (with the first pair) a whole line in one tile.
void gather_quarters(line_block tile, const double* re, const double* im, std::size_t n, tile_rows rows,
                     bool first_pair, const sine_twiddles& t);
void scatter_quarters(line_block tile, double* re, double* im, std::size_t n, tile_rows rows);
// Of lines side by side (pitch apart, a multiple of LANES of them), the four
// quarters' rows side by side, row (u·rows_a + a).
void gather_quarter_runs(line_block tile, const double* re, const double* im, std::size_t n, std::size_t pitch,
                         std::size_t lines, tile_rows rows, bool first_pair, const sine_twiddles& t);
void scatter_quarter_runs(line_block tile, double* re, double* im, std::size_t n, std::size_t pitch, std::size_t lines,
                          tile_rows rows);

// The stages of a column (first stage at twiddle stride 4): of one line, four
// lanes of neighbours per quarter with a twiddle each; of lines side by side,
// one twiddle per row.
void transform_line_column(line_block b, std::size_t n, std::size_t leaf, const column_twiddles<LANES>& t);
void transform_runs_column(line_block b, std::size_t n, std::size_t leaf, const column_twiddles<1>& t);
// The stages of a tile's n rows, twiddle stride 1 in the table given.
void transform_long_block(line_block b, std::size_t n, std::size_t leaf, const twiddles& t);

// A whole line in one tile (q = n/4 rows) to its place, element m from the row
// and quarter that bit reversal and the exchange of halves name, scaled when asked.
void scatter_reversed_quarters(line_block tile, double* re, double* im, std::size_t n, std::size_t pitch,
                               std::size_t lines, const int* reversed_rows, bool scale, double inverse_n);

// The last sweep, in place: row m of the n rows (of `lines` values, pitch apart)
// takes row reverse(m) xor 1, scaled when asked; tiles of 2^bits × 2^bits rows
// and their partners, through the buffer of 4^bits × lines values, real and imaginary.
void permute_long_rows(double* re, double* im, std::size_t n, std::size_t pitch, std::size_t lines, int bits,
                       const int* reversed_ends, const int* reversed_middles, bool scale, double inverse_n,
                       double* buffer);

}  // namespace fft_block
