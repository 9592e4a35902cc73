// The plan of long lines and the pass that runs it: every butterfly is that of
// fft_1d, in an order that keeps the work of each sweep within a tile of the
// second-level cache. Lines of unit stride, and lines side by side, are
// transformed where they lie; a line of another stride goes through a copy,
// as its plan says.
#include "fft_long.h"

#include <algorithm>
#include <bit>
#include <memory>

#include "fft_plan.h"
#include "machine.h"

using namespace fft_block;

namespace {

// Regions of the scratch start on cache lines.
constexpr std::size_t LINE_DOUBLES = CACHE_LINE_BYTES / sizeof(double);
std::size_t whole_lines(std::size_t doubles) { return (doubles + LINE_DOUBLES - 1) / LINE_DOUBLES * LINE_DOUBLES; }

// The imaginary half of a tile lies a cache line past its real half, so that the
// two parts of a row do not share cache sets.
constexpr std::size_t TILE_GAP = LINE_DOUBLES;

}  // namespace

long_line_blocking choose_long_line_blocking() {
    return {std::size_t{1} << 18, L2_BUDGET_BYTES / (2 * sizeof(double)), 5};
}

long_line_plan plan_long_lines(std::size_t n, std::size_t pitch, std::size_t line_count, bool copied,
                               const long_line_blocking& blocking) {
    const std::size_t row_values = 4 * line_count;
    const std::size_t q = n / 4;
    const bool one_line = line_count == 1;
    long_line_plan p{};
    p.n = n;
    p.layout = {q, pitch, line_count};
    p.one_line = one_line;
    p.copied = copied;
    p.copy_im = copied ? n : 0;
    p.copy_doubles = 2 * p.copy_im;
    std::size_t tile_half = 0;  // values of each part of the tile
    // One tile, or too short for columns of two rows or more of rows of eight,
    // the least that one line's columns take (their lanes must not straddle n/4).
    if (n * line_count <= blocking.one_tile_elements || q < 16) {
        p.one_tile = true;
        p.column_length = 1;
        p.row_length = q;
        p.tile_columns = 1;
        tile_half = q * row_values;
        p.reversed_ints = q;
    } else {
        // Rows as long as a tile allows, but at most half a quarter.
        std::size_t row_length = 8;
        while (2 * row_length * row_values <= blocking.tile_values && 4 * row_length <= q) row_length *= 2;
        p.row_length = row_length;
        p.column_length = q / row_length;
        // One line's columns go four at a time, each row of its tile four
        // neighbours of each quarter.
        std::size_t tile_columns = one_line ? 4 : 1;
        while (2 * tile_columns * p.column_length * row_values <= blocking.tile_values &&
               2 * tile_columns <= row_length)
            tile_columns *= 2;
        p.tile_columns = tile_columns;
        const std::size_t column_values = one_line ? 4 * LANES : row_values;
        p.column_tile = {column_values, leaf_in_l1(column_values)};
        tile_half = std::max(tile_columns * p.column_length * row_values, row_length * row_values);
        p.stage_sines = stage_table_start(q, std::countr_zero(p.column_length));
        // The placement's tile and its partner where they lie, and its buffer
        // (of one line, both of them; of lines side by side, the one tile), in
        // the second-level budget; of one line, 4 × 4 rows at least, so that
        // the rows of a tile's h lie together in whole vectors.
        const std::size_t buffer_parts = one_line ? 4 : 2;
        const int index_bits = std::countr_zero(n);
        int bits = one_line ? 2 : 1;
        while (bits < blocking.permute_bits && 2 * (bits + 1) <= index_bits &&
               (4 + buffer_parts) * (std::size_t{1} << (2 * (bits + 1))) * line_count <= 2 * blocking.tile_values)
            ++bits;
        const std::size_t ends = std::size_t{1} << bits, part = ends * ends * line_count;
        p.placement = {ends, n >> (2 * bits), ends, part, {}, pitch == line_count && ends * line_count % LANES == 0};
        for (std::size_t k = 0; k < buffer_parts; ++k) p.placement.buffer_at[k] = k * part;
        p.buffer_doubles = buffer_parts * part;
        p.reversed_ints = p.placement.middles_at + p.placement.middles;
    }
    // The rows' twiddles: in one tile those of a quarter (stride 4), else of a
    // row, whose neighbours lie a column apart.
    p.row_tile = {row_values, leaf_in_l1(row_values)};
    p.row_twiddles = p.row_length / 2;
    p.twiddle_stride = 4 * p.column_length;
    p.table_doubles = 2 * p.row_twiddles;
    p.tile_im = tile_half + TILE_GAP;
    p.tile_doubles = p.tile_im + tile_half;
    return p;
}

long_pass_plan place_long_scratch(std::vector<long_line_plan> plans, std::vector<long_pass_plan::group_run> groups) {
    // Every plan is of one n: its sine table's cosines start a quarter on.
    const std::size_t quarter = plans.empty() ? 0 : plans.front().layout.quarter;
    long_pass_plan plan{std::move(plans), std::move(groups), quarter, 2 * quarter, whole_lines(2 * quarter), 0, 0, 0};
    for (const long_line_plan& w : plan.plans) plan.stage_sines = std::max(plan.stage_sines, w.stage_sines);
    std::size_t values = plan.stages_at + whole_lines(plan.stage_sines);
    std::size_t ints = 0;
    for (long_line_plan& w : plan.plans) {
        const auto take = [&](std::size_t count) {
            const std::size_t start = values;
            values += whole_lines(count);
            return start;
        };
        w.regions.tile = take(w.tile_doubles);
        w.regions.table = take(w.table_doubles);
        w.regions.buffer = take(w.buffer_doubles);
        w.regions.copy = take(w.copy_doubles);
        w.regions.reversed = ints;
        ints += w.reversed_ints;
    }
    plan.doubles = values;
    plan.ints = ints;
    return plan;
}

namespace {

// The sine table of lines of n points and the column stages' sines from it, in
// one stream: each stretch of the table, while it is in the first-level cache,
// gives the stage tables their entries from it.
void make_long_line_sines(std::size_t n, const long_pass_plan& pass, double* sine, double* stages) {
    constexpr std::size_t STRETCH = 2048;
    for (std::size_t first = 0; first < pass.sine_count; first += STRETCH) {
        const std::size_t last = std::min(pass.sine_count, first + STRETCH);
        make_fft_sines(static_cast<int>(n), sine, static_cast<int>(first), static_cast<int>(last));
        for (int k = 0; stage_table_start(pass.quarter, k) < pass.stage_sines; ++k) {
            const std::size_t stride = std::size_t{4} << k;
            double* table = stages + stage_table_start(pass.quarter, k);
            for (std::size_t m = (first + stride - 1) / stride; m * stride < last; ++m) table[m] = sine[m * stride];
        }
    }
}

// What a group reads besides its lines, built once for the pass from its
// plan: its kernels, tile, row twiddles, buffer, copy and bit reversals.
struct long_group_work {
    const long_line_kernels* kernels;
    line_block tile;        // of the row tile's width; the column sweep sets its own
    twiddles row_twiddles;  // of the rows of the second sweep, or of the one tile
    double* buffer;
    double* copy;
    const int* reversed;  // the one tile's rows, or the placement's ends then middles
};

long_group_work make_long_group_work(const long_line_plan& p, const sine_twiddles& t, double* base, int* indices) {
    double* const tile = base + p.regions.tile;
    const line_block block{tile, tile + p.tile_im, p.row_tile.row_values, p.row_tile.row_values};
    int* const reversed = indices + p.regions.reversed;
    // ws and wc of twiddle k·twiddle_stride at k.
    double* const table = base + p.regions.table;
    for (std::size_t k = 0; k < p.row_twiddles; ++k) {
        table[k] = t.sin_at(k * p.twiddle_stride);
        table[p.row_twiddles + k] = t.cos_at(k * p.twiddle_stride);
    }
    const twiddles row_twiddles{table, table + p.row_twiddles};
    if (p.one_tile) {
        make_bit_reversal(static_cast<int>(p.row_length), reversed);
    } else {
        make_bit_reversal(static_cast<int>(p.placement.ends), reversed);
        make_bit_reversal(static_cast<int>(p.placement.middles), reversed + p.placement.middles_at);
    }
    const long_line_kernels* const kernels = &long_line_kernels_for(p.one_line);
    return {kernels, block, row_twiddles, base + p.regions.buffer, base + p.regions.copy, reversed};
}

// One group where its tiles find it, the source read by its first sweep.
void transform_long_group(int dir, const double* src_re, const double* src_im, double* re, double* im,
                          const long_line_plan& p, const long_group_work& w, const sine_twiddles& t,
                          const double* stages) {
    const bool scale = dir == -1;
    const long_line_kernels& k = *w.kernels;
    if (p.one_tile) {
        k.gather_row_tile(w.tile, src_re, src_im, p.layout, {0, 1, 0, p.row_length}, true, t);
        k.transform_row_tile(w.tile, p.row_length, p.row_tile.leaf, w.row_twiddles);
        k.place_tile(w.tile, re, im, p, w.reversed, scale);
        return;
    }
    // Columns: the first two stages on the way in, then those within each column.
    const line_block columns{w.tile.re, w.tile.im, p.column_tile.row_values, p.column_tile.row_values};
    for (std::size_t b0 = 0; b0 < p.row_length; b0 += p.tile_columns) {
        const tile_rows in_tile{b0, p.column_length, p.row_length, p.tile_columns};
        k.gather_column_tile(columns, src_re, src_im, p.layout, in_tile, t);
        k.transform_column_tile(columns, p.column_length, p.tile_columns, p.column_tile.leaf,
                                {stages, t.dir, p.layout.quarter, p.row_length, b0});
        k.scatter_column_tile(columns, re, im, p.layout, in_tile);
    }
    // Rows: the remaining stages.
    for (std::size_t a = 0; a < p.column_length; ++a) {
        const tile_rows in_tile{a * p.row_length, 1, 0, p.row_length};
        k.gather_row_tile(w.tile, re, im, p.layout, in_tile, false, t);
        k.transform_row_tile(w.tile, p.row_length, p.row_tile.leaf, w.row_twiddles);
        k.scatter_row_tile(w.tile, re, im, p.layout, in_tile);
    }
    // Every row to the place of its reversed index, with the halves exchanged.
    k.place_rows(re, im, p, w.reversed, scale, w.buffer);
}

// A line of another stride, through its copy of unit stride.
void transform_copied_line(int dir, const double* src_re, const double* src_im, double* re, double* im,
                           std::size_t stride, const long_line_plan& p, const long_group_work& w,
                           const sine_twiddles& t, const double* stages) {
    double* const copy_re = w.copy;
    double* const copy_im = w.copy + p.copy_im;
    for (std::size_t k = 0; k < p.n; ++k) {
        copy_re[k] = src_re[k * stride];
        copy_im[k] = src_im[k * stride];
    }
    transform_long_group(dir, copy_re, copy_im, copy_re, copy_im, p, w, t, stages);
    for (std::size_t k = 0; k < p.n; ++k) {
        re[k * stride] = copy_re[k];
        im[k * stride] = copy_im[k];
    }
}

}  // namespace

// A plan of long lines, as the planner made it (run_fft_pass calls it for no other way).
void fft_pass_plan::run_long_lines(int dir, const double* src_re, const double* src_im, double* re, double* im) const {
    const long_pass_plan& pass = choices_.long_pass;
    // A cache line spare, so that the regions start on one and no tile row straddles two.
    std::size_t room = (pass.doubles + LINE_DOUBLES) * sizeof(double);
    const std::unique_ptr<double[]> storage = alloc_scratch(room / sizeof(double));
    std::vector<int> indices(pass.ints);
    void* first = storage.get();
    double* const sine = static_cast<double*>(std::align(CACHE_LINE_BYTES, pass.doubles * sizeof(double), first, room));
    double* const stages = sine + pass.stages_at;
    make_long_line_sines(choices_.n, pass, sine, stages);
    const sine_twiddles t{sine, static_cast<double>(dir), pass.quarter};
    std::vector<long_group_work> work;
    for (const long_line_plan& w : pass.plans) work.push_back(make_long_group_work(w, t, sine, indices.data()));

    line_starts starts_of{choices_.lines};
    for (const long_pass_plan::group_run& g : pass.groups) {
        const long_line_plan& p = pass.plans[g.plan];
        for (std::size_t count = 0; count < g.count; ++count) {
            const std::size_t start = starts_of.next();
            for (std::size_t line = 1; line < p.layout.line_count; ++line) starts_of.next();
            if (p.copied)
                transform_copied_line(dir, src_re + start, src_im + start, re + start, im + start, choices_.stride, p,
                                      work[g.plan], t, stages);
            else
                transform_long_group(dir, src_re + start, src_im + start, re + start, im + start, p, work[g.plan], t,
                                     stages);
        }
    }
}
