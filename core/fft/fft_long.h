// Long lines: one line, or a few lines side by side, too long for a block of
// them to stay in the caches. Here are their plan (how a group of such lines is
// cut into tiles, and the scratch it takes) and the kernels of their tiles; the
// pass that runs a plan of them (fft_long.cpp) is reached through run_fft_pass.
// A group is transformed where it lies, in three sweeps over tiles that stay in
// the second-level cache: the first two stages with the stages within columns,
// the stages within rows, and the bit-reversal placement with the exchange of
// halves and the scaling; a group small enough for one tile goes through it in
// one sweep.
#pragma once

#include <cstddef>
#include <vector>

#include "core.h"
#include "fft_block.h"

// The shortest line the long way takes. Its first sweep forms the twiddles 2i,
// 2i + 2, 2i + 4, 2i + 6 of four neighbours in one vector, which lies on one
// side of n/4 only from n/4 = 8 on.
constexpr std::size_t LONG_LINE_FLOOR = 32;

// How a long-line transform cuts its work; only the speed depends on it, so the
// tests can send short lines down every path that long ones take.
struct long_line_blocking {
    std::size_t one_tile_elements;  // groups of at most this many elements in all go through one tile, in one sweep
    std::size_t tile_values;        // else the most values (real and imaginary parts) a tile holds
    int permute_bits;               // the most bits of each end of an index that a tile of the last sweep spans
};

// The default: groups of up to 2^18 elements in one tile (measured faster than
// three sweeps up to there, and slower past it), else tiles of the second-level
// budget; placement tiles of 32 × 32 rows at most (for one line 1.3 to 2 times
// as fast as 16 × 16 from 2^19 to 2^24 points, and 64 × 64 slower again), less
// where a tile, its partner and the buffer would pass twice that budget (16 or
// 32 lines side by side: 16 × 16, 64 lines: 8 × 8).
long_line_blocking choose_long_line_blocking();

// A sweep's tile: rows of `row_values` values; spans of at most `leaf` rows do
// their last stages in one go.
struct tile_shape {
    std::size_t row_values, leaf;
};

// Where a group's tiles find its lines: element i of quarter j of line v at (j·quarter + i)·pitch + v.
struct group_layout {
    std::size_t quarter, pitch, line_count;
};

// The last sweep's tiles: rows m = (h, x, l), h and l below ends, x below middles,
// through a buffer of parts: the kept tile's two halves, then of one line its partner's.
struct long_placement {
    std::size_t ends, middles;
    std::size_t middles_at;    // where the bit reversal of the middles starts, after that of the ends
    std::size_t part_values;   // a tile's ends · ends rows of line_count values
    std::size_t buffer_at[4];  // where each part starts in the buffer
    bool rows_together;        // the rows of one h lie together, in whole vectors: always of one line
};

// After the first two stages every line is four independent quarters of q = n/4
// rows, and a tile row holds element i of the four quarters of each line side
// by side (4 · line_count values). In three sweeps, quarter row i = a·row_length + b
// is row a of column b: the first sweep does the stages within columns,
// `tile_columns` columns at a time, the second those within the row_length
// rows of each a, the third places every row.
struct long_line_plan {
    std::size_t n;        // points of a line, a power of two, at least LONG_LINE_FLOOR
    group_layout layout;  // where the tiles find the group: where it lies, or its copy (pitch 1)
    bool one_line;        // the tiles' layout, and so their kernels: one line's quarters in a row, else runs of lines
    bool copied;          // a line not of unit stride: copied to a line of unit stride and back
    bool one_tile;        // one sweep, else three
    std::size_t column_length;   // rows of a column
    std::size_t row_length;      // rows of a row, and of the row tile: q in one tile
    std::size_t tile_columns;    // columns that a tile of the first sweep holds
    tile_shape column_tile;      // of the first sweep
    tile_shape row_tile;         // of the second sweep, or of the one tile
    std::size_t row_twiddles;    // the row tile's twiddles: this many of ws and of wc, the line's
    std::size_t twiddle_stride;  // twiddle k·twiddle_stride at entry k
    long_placement placement;    // of three sweeps
    // Its scratch, in doubles but for the index tables, in ints; each plan of a
    // pass has its own, whose regions the pass places.
    std::size_t stage_sines;     // the column stages' sines it reads: a prefix of the pass's table
    std::size_t tile_im;         // where a tile's imaginary part starts: a gap after its real part
    std::size_t tile_doubles;    // the tile
    std::size_t table_doubles;   // the row twiddles
    std::size_t buffer_doubles;  // the placement's buffer
    std::size_t copy_im;         // where the copy's imaginary part starts
    std::size_t copy_doubles;    // the copy
    std::size_t reversed_ints;   // the bit reversals: of the one tile's rows, or the placement's ends, then middles
    struct offsets {
        std::size_t tile, table, buffer, copy, reversed;
    } regions;
};

// The plan of a group of line_count lines of n points, `pitch` apart along a
// line where the tiles find them (one line of pitch 1 when copied).
long_line_plan plan_long_lines(std::size_t n, std::size_t pitch, std::size_t line_count, bool copied,
                               const long_line_blocking& blocking);

// A pass of long lines: the plans of its groups, each with its scratch, and the
// groups in the order of the pass's lines, `count` groups of one plan in a row.
// The pass takes one allocation of doubles (the sine table from which every
// twiddle is formed, the column stages' sines, then every plan's scratch) and
// one of ints.
struct long_pass_plan {
    struct group_run {
        std::size_t plan, count;
    };
    std::vector<long_line_plan> plans;
    std::vector<group_run> groups;
    std::size_t quarter;      // the plans' quarter, n/4, where the sine table gives cosines from
    std::size_t sine_count;   // the sine table's entries, n/2
    std::size_t stages_at;    // where the column stages' sines start, after the sine table
    std::size_t stage_sines;  // the longest prefix any plan reads
    std::size_t doubles, ints;
};

// The pass's plan of the given groups, each plan's scratch placed.
long_pass_plan place_long_scratch(std::vector<long_line_plan> plans, std::vector<long_pass_plan::group_run> groups);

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

CSMRI_INLINE void load_rows(four_rows& v, const double* re, const double* im, const std::size_t (&places)[4]) {
    load(v.r0, re + places[0]);
    load(v.i0, im + places[0]);
    load(v.r1, re + places[1]);
    load(v.i1, im + places[1]);
    load(v.r2, re + places[2]);
    load(v.i2, im + places[2]);
    load(v.r3, re + places[3]);
    load(v.i3, im + places[3]);
}

CSMRI_INLINE void store_rows(double* re, double* im, const std::size_t (&places)[4], const four_rows& v) {
    store(re + places[0], v.r0);
    store(im + places[0], v.i0);
    store(re + places[1], v.r1);
    store(im + places[1], v.i1);
    store(re + places[2], v.r2);
    store(im + places[2], v.i2);
    store(re + places[3], v.r3);
    store(im + places[3], v.i3);
}

CSMRI_INLINE void transpose_rows(four_rows& v) {
    transpose4(v.r0, v.r1, v.r2, v.r3);
    transpose4(v.i0, v.i1, v.i2, v.i3);
}

// Quarter rows first + a·a_step + u (a < rows_a, u < count) of a group, in a tile.
struct tile_rows {
    std::size_t first, rows_a, a_step, count;
};

// The column stages' twiddles of a tile: the stage sines, dir, q = n/4, the
// row length (columns are rows that far apart) and the tile's first column.
struct column_stages {
    const double* sines;
    double dir;
    std::size_t q, row_length, first_column;
};

// The placements (fft_long_place.cpp), scaling when asked: a whole group from the
// one tile, each element from the row and quarter that bit reversal (of the
// tile's rows) and the exchange of halves name; or the last sweep's in place, row
// m taking row reverse(m) xor 1 (the placement's ends and middles reversed).
using long_tile_placement = void(line_block tile, double* re, double* im, const long_line_plan& p,
                                 const int* reversed_rows, bool scale);
using long_row_placement = void(double* re, double* im, const long_line_plan& p, const int* reversed, bool scale,
                                double* buffer);
long_tile_placement place_line_tile, place_run_tile;
long_row_placement place_line_rows, place_run_rows;

// The kernels of one tile layout, chosen once for a plan by its layout. A gather
// `entering` reads the line as it enters the transform: its halves exchanged and
// its first two stages done on the way in; else the rows as the last sweep left them.
struct long_line_kernels {
    void (*gather_column_tile)(line_block tile, const double* re, const double* im, group_layout layout, tile_rows rows,
                               const sine_twiddles& t);
    void (*transform_column_tile)(line_block tile, std::size_t column_length, std::size_t columns, std::size_t leaf,
                                  const column_stages& stages);
    void (*scatter_column_tile)(line_block tile, double* re, double* im, group_layout layout, tile_rows rows);
    void (*gather_row_tile)(line_block tile, const double* re, const double* im, group_layout layout, tile_rows rows,
                            bool entering, const sine_twiddles& t);
    void (*transform_row_tile)(line_block tile, std::size_t rows, std::size_t leaf, const twiddles& t);
    void (*scatter_row_tile)(line_block tile, double* re, double* im, group_layout layout, tile_rows rows);
    long_tile_placement* place_tile;
    long_row_placement* place_rows;
};
const long_line_kernels& long_line_kernels_for(bool one_line);

}  // namespace fft_block
