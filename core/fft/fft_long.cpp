// Long lines, transformed where they lie: every butterfly is that of fft_1d, in
// an order that keeps the work of each sweep within a tile of the second-level
// cache, and the scratch is the tables and the tiles, never a copy of a line.
#include "fft_long.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "core.h"
#include "machine.h"

using namespace fft_block;

long_line_blocking choose_long_line_blocking() {
    return {std::size_t{1} << 18, L2_BUDGET_BYTES / (2 * sizeof(double)), 4};
}

long_line_plan plan_long_lines(std::size_t n, std::size_t lines, const long_line_blocking& blocking) {
    const std::size_t row_values = 4 * lines;
    const std::size_t q = n / 4;
    // A leaf and its neighbour stay in the first-level budget, as in the blocked passes.
    std::size_t leaf = 2;
    while (2 * leaf * row_values * 2 * sizeof(double) <= L1_BUDGET_BYTES) leaf *= 2;
    long_line_plan p{row_values, 1, q, q, 0, leaf};
    // One tile, or too short for columns of two rows or more of rows of eight,
    // the least that one line's columns take (their lanes must not straddle n/4).
    if (n * lines <= blocking.whole || q < 16) return p;
    // Rows as long as a tile allows, but at most half a quarter.
    std::size_t row_length = 8;
    while (2 * row_length * row_values <= blocking.tile && 4 * row_length <= q) row_length *= 2;
    p.row_length = row_length;
    p.columns = q / row_length;
    // One line's columns go four at a time.
    std::size_t tile_columns = lines == 1 ? 4 : 1;
    while (2 * tile_columns * p.columns * row_values <= blocking.tile && 2 * tile_columns <= row_length)
        tile_columns *= 2;
    p.tile_columns = tile_columns;
    // The permutation's tile and its partner, real and imaginary parts, in a tile's room.
    const int index_bits = std::countr_zero(n);
    int bits = 1;
    while (bits < blocking.permute_bits && 2 * (bits + 1) <= index_bits &&
           (std::size_t{4} << (2 * (bits + 1))) * lines <= 2 * blocking.tile)
        ++bits;
    p.permute_bits = bits;
    return p;
}

namespace {

// k with its log2(count) low bits reversed, for k < count.
std::vector<int> reversed_indices(std::size_t count) {
    std::vector<int> r(count);
    make_bit_reversal(static_cast<int>(count), r.data());
    return r;
}

// What the work of a plan takes, in doubles: the column stages' sines, a tile,
// the table of one stride, the buffer.
struct long_line_sizes {
    std::size_t stages, tile, table, buffer;
};

// The imaginary half of a tile lies a cache line past its real half, so that the
// two parts of a row do not share cache sets.
constexpr std::size_t TILE_GAP = CACHE_LINE_BYTES / sizeof(double);

std::size_t tile_rows_of(const long_line_plan& p) {
    return p.columns == 1 ? p.row_length : std::max(p.tile_columns * p.columns, p.row_length);
}

long_line_sizes sizes_of(const long_line_plan& p, std::size_t n) {
    const std::size_t q = n / 4;
    const std::size_t tile = 2 * tile_rows_of(p) * p.lanes + TILE_GAP;
    if (p.columns == 1) return {0, tile, q, 0};  // the whole line's table: q/2 of ws and of wc
    const std::size_t ends = std::size_t{1} << p.permute_bits;
    const int column_stages = std::countr_zero(p.columns);
    return {q - (q >> column_stages), tile, p.row_length, ends * ends * p.lanes};
}

// ws and wc at stride `stride`, count of each: twiddle k·stride at k.
twiddles fill_stride_table(const sine_twiddles& t, std::size_t stride, std::size_t count, double* table) {
    for (std::size_t k = 0; k < count; ++k) {
        table[k] = t.sin_at(k * stride);
        table[count + k] = t.cos_at(k * stride);
    }
    return {table, table + count};
}

}  // namespace

long_line_work make_long_line_work(int dir, std::size_t n, std::size_t most_lines, const long_line_blocking& blocking) {
    const std::size_t half = n / 2;
    long_line_sizes most{0, 0, 0, 0};
    for (const std::size_t lines : {std::size_t{1}, most_lines}) {
        const long_line_sizes s = sizes_of(plan_long_lines(n, lines, blocking), n);
        most = {std::max(most.stages, s.stages), std::max(most.tile, s.tile), std::max(most.table, s.table),
                std::max(most.buffer, s.buffer)};
    }
    long_line_work w{
        n,      alloc_scratch(half + most.stages + most.tile + most.table + most.buffer), {}, nullptr, nullptr, nullptr,
        nullptr};
    double* const sine = w.storage.get();
    w.t = {sine, static_cast<double>(dir), n / 4};
    w.stages = sine + half;
    w.tile = w.stages + most.stages;
    w.table = w.tile + most.tile;
    w.buffer = w.table + most.table;
    make_fft_sines(static_cast<int>(n), sine);
    // The sine at stride 4·2^k, one table after another.
    for (std::size_t at = 0, stride = 4; at < most.stages; stride *= 2)
        for (std::size_t m = 0; m < half / stride; ++m) w.stages[at++] = sine[m * stride];
    return w;
}

void fft_long_lines(int dir, const double* src_re, const double* src_im, double* re, double* im, std::size_t lines,
                    std::size_t pitch, const long_line_work& work, const long_line_blocking& blocking) {
    const std::size_t n = work.n;
    const long_line_plan p = plan_long_lines(n, lines, blocking);
    const std::size_t q = n / 4;
    const sine_twiddles& t = work.t;
    const std::size_t ld = p.lanes;
    const std::size_t im_at = tile_rows_of(p) * ld + TILE_GAP;
    const line_block tile{work.tile, work.tile + im_at, ld, ld};
    const bool scale = dir == -1;
    const double inverse_n = 1.0 / static_cast<double>(n);

    if (p.columns == 1) {
        const twiddles whole = fill_stride_table(t, 4, q / 2, work.table);
        if (lines == 1)
            gather_quarters(tile, src_re, src_im, n, {0, 1, 0, q}, true, t);
        else
            gather_quarter_runs(tile, src_re, src_im, n, pitch, lines, {0, 1, 0, q}, true, t);
        transform_long_block(tile, q, p.leaf, whole);
        const std::vector<int> reversed = reversed_indices(q);
        scatter_reversed_quarters(tile, re, im, n, pitch, lines, reversed.data(), scale, inverse_n);
        return;
    }

    // Columns: the first two stages on the way in, then those within each column.
    const column_twiddles<1> runs_t{work.stages, t.dir, q, p.row_length, 0};
    const column_twiddles<LANES> line_t{work.stages, t.dir, q, p.row_length, 0};
    for (std::size_t b0 = 0; b0 < p.row_length; b0 += p.tile_columns) {
        const tile_rows at{b0, p.columns, p.row_length, p.tile_columns};
        if (lines == 1) {
            // Rows of four neighbours of each quarter: 4·LANES values.
            const line_block columns{tile.re, tile.im, 4 * LANES, 4 * LANES};
            gather_line_columns(columns, src_re, src_im, n, at, t);
            for (std::size_t u = 0; u < p.tile_columns; u += LANES) {
                const std::size_t first = u / LANES * p.columns * columns.ld;
                column_twiddles<LANES> column_t = line_t;
                column_t.b = b0 + u;
                transform_line_column({tile.re + first, tile.im + first, columns.ld, columns.ld}, p.columns, p.leaf,
                                      column_t);
            }
            scatter_line_columns(columns, re, im, n, at);
            continue;
        }
        gather_quarter_runs(tile, src_re, src_im, n, pitch, lines, at, true, t);
        for (std::size_t u = 0; u < p.tile_columns; ++u) {
            const std::size_t first = u * p.columns * ld;
            column_twiddles<1> column_t = runs_t;
            column_t.b = b0 + u;
            transform_runs_column({tile.re + first, tile.im + first, ld, ld}, p.columns, p.leaf, column_t);
        }
        scatter_quarter_runs(tile, re, im, n, pitch, lines, at);
    }

    // Rows: the remaining stages, twiddles at stride 4·columns.
    const twiddles row_t = fill_stride_table(t, 4 * p.columns, p.row_length / 2, work.table);
    for (std::size_t a = 0; a < p.columns; ++a) {
        const tile_rows at{a * p.row_length, 1, 0, p.row_length};
        if (lines == 1)
            gather_quarters(tile, re, im, n, at, false, t);
        else
            gather_quarter_runs(tile, re, im, n, pitch, lines, at, false, t);
        transform_long_block(tile, p.row_length, p.leaf, row_t);
        if (lines == 1)
            scatter_quarters(tile, re, im, n, at);
        else
            scatter_quarter_runs(tile, re, im, n, pitch, lines, at);
    }

    // Every row to the place of its reversed index, with the halves exchanged.
    const int bits = p.permute_bits;
    const std::vector<int> reversed_ends = reversed_indices(std::size_t{1} << bits);
    const std::vector<int> reversed_middles = reversed_indices(n >> (2 * bits));
    permute_long_rows(re, im, n, pitch, lines, bits, reversed_ends.data(), reversed_middles.data(), scale, inverse_n,
                      work.buffer);
}
