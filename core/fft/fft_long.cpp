// The plan of long lines and the pass that runs it: every butterfly is that of
// fft_1d, in an order that keeps the work of each sweep within a tile of the
// second-level cache. Lines of unit stride, and lines side by side, are
// transformed where they lie; a line of another stride goes through a copy,
// as its plan says.
#include "fft_long.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <string>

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

long_line_plan plan_long_lines(std::size_t n, std::size_t lines, bool copied, const long_line_blocking& blocking) {
    const std::size_t row_values = 4 * lines;
    const std::size_t q = n / 4;
    long_line_plan p{};
    p.n = n;
    p.lines = lines;
    p.copied = copied;
    p.copy_doubles = copied ? 2 * n : 0;
    // One tile, or too short for columns of two rows or more of rows of eight,
    // the least that one line's columns take (their lanes must not straddle n/4).
    if (n * lines <= blocking.one_tile_elements || q < 16) {
        p.one_tile = true;
        p.column_length = 1;
        p.row_length = q;
        p.tile_columns = 1;
        p.row_tile = {q, row_values, leaf_in_l1(row_values)};
        p.tile_half = q * row_values;
        p.table_doubles = q;  // twiddles at stride 4: q/2 of ws and of wc
        p.reversed_rows = q;
    } else {
        // Rows as long as a tile allows, but at most half a quarter.
        std::size_t row_length = 8;
        while (2 * row_length * row_values <= blocking.tile_values && 4 * row_length <= q) row_length *= 2;
        p.row_length = row_length;
        p.column_length = q / row_length;
        // One line's columns go four at a time, each row of its tile four
        // neighbours of each quarter.
        std::size_t tile_columns = lines == 1 ? 4 : 1;
        while (2 * tile_columns * p.column_length * row_values <= blocking.tile_values &&
               2 * tile_columns <= row_length)
            tile_columns *= 2;
        p.tile_columns = tile_columns;
        const std::size_t column_values = lines == 1 ? 4 * LANES : row_values;
        const std::size_t column_tile_values = tile_columns * p.column_length * row_values;
        p.column_tile = {column_tile_values / column_values, column_values, leaf_in_l1(column_values)};
        p.row_tile = {row_length, row_values, leaf_in_l1(row_values)};
        p.tile_half = std::max(column_tile_values, row_length * row_values);
        p.table_doubles = row_length;  // twiddles at stride 4·column_length: row_length/2 of ws and of wc
        p.stage_sines = stage_table_start(q, std::countr_zero(p.column_length));
        // The placement's tile and its partner, real and imaginary parts, in a tile's room.
        const int index_bits = std::countr_zero(n);
        int bits = 1;
        while (bits < blocking.permute_bits && 2 * (bits + 1) <= index_bits &&
               (std::size_t{4} << (2 * (bits + 1))) * lines <= 2 * blocking.tile_values)
            ++bits;
        p.permute_bits = bits;
        const std::size_t ends = std::size_t{1} << bits;
        p.buffer_doubles = 4 * ends * ends * lines;  // a tile and its partner, real and imaginary parts
        p.reversed_ends = ends;
        p.reversed_middles = n >> (2 * bits);
    }
    p.tile_im = p.tile_half + TILE_GAP;
    p.tile_doubles = p.tile_im + p.tile_half;
    return p;
}

long_pass_plan place_long_ways(std::size_t n, std::vector<long_line_plan> ways,
                               std::vector<long_pass_plan::group_run> groups) {
    long_pass_plan plan{n, std::move(ways), std::move(groups), whole_lines(n / 2), 0, 0, 0};
    for (const long_line_plan& w : plan.ways) plan.stage_sines = std::max(plan.stage_sines, w.stage_sines);
    std::size_t values = plan.stages_at + whole_lines(plan.stage_sines);
    std::size_t ints = 0;
    for (long_line_plan& w : plan.ways) {
        const auto take = [&](std::size_t count) {
            const std::size_t at = values;
            values += whole_lines(count);
            return at;
        };
        w.at.tile = take(w.tile_doubles);
        w.at.table = take(w.table_doubles);
        w.at.buffer = take(w.buffer_doubles);
        w.at.copy = take(w.copy_doubles);
        w.at.reversed = ints;
        ints += w.reversed_rows + w.reversed_ends + w.reversed_middles;
    }
    plan.doubles = values;
    plan.ints = ints;
    return plan;
}

namespace {

// The sine table of n points and the column stages' sines from it, in one
// stream: each stretch of the table, while it is in the first-level cache,
// gives the stage tables their entries from it.
void make_long_line_sines(std::size_t n, double* sine, double* stages, std::size_t stage_sines) {
    constexpr std::size_t STRETCH = 2048;
    const std::size_t half = n / 2, q = n / 4;
    for (std::size_t first = 0; first < half; first += STRETCH) {
        const std::size_t last = std::min(half, first + STRETCH);
        make_fft_sines(static_cast<int>(n), sine, static_cast<int>(first), static_cast<int>(last));
        for (int k = 0; stage_table_start(q, k) < stage_sines; ++k) {
            const std::size_t stride = std::size_t{4} << k;
            double* table = stages + stage_table_start(q, k);
            for (std::size_t m = (first + stride - 1) / stride; m * stride < last; ++m) table[m] = sine[m * stride];
        }
    }
}

// ws and wc at stride `stride`, count of each: twiddle k·stride at k.
twiddles fill_stride_table(const sine_twiddles& t, std::size_t stride, std::size_t count, double* table) {
    for (std::size_t k = 0; k < count; ++k) {
        table[k] = t.sin_at(k * stride);
        table[count + k] = t.cos_at(k * stride);
    }
    return {table, table + count};
}

// What a way reads besides its lines, built once for the pass.
struct long_way_work {
    line_block tile;  // of the row tile's width; the column sweep sets its own
    twiddles rows;    // of the rows of the second sweep, or of the one tile
    double* buffer;
    double* copy;
    const int* reversed;  // the one tile's rows, or the placement's ends then middles
};

long_way_work make_long_way_work(const long_line_plan& p, const sine_twiddles& t, double* storage, int* indices) {
    double* const tile = storage + p.at.tile;
    const line_block block{tile, tile + p.tile_im, p.row_tile.row_values, p.row_tile.row_values};
    int* const reversed = indices + p.at.reversed;
    // The rows' twiddles at stride 4·column_length (4 in one tile, whose column
    // is one row), half the table of ws and half of wc.
    const twiddles rows = fill_stride_table(t, 4 * p.column_length, p.table_doubles / 2, storage + p.at.table);
    if (p.one_tile) {
        make_bit_reversal(static_cast<int>(p.reversed_rows), reversed);
    } else {
        make_bit_reversal(static_cast<int>(p.reversed_ends), reversed);
        make_bit_reversal(static_cast<int>(p.reversed_middles), reversed + p.reversed_ends);
    }
    return {block, rows, storage + p.at.buffer, storage + p.at.copy, reversed};
}

// One group where it lies, the source read by its first sweep.
void transform_long_group(int dir, const double* src_re, const double* src_im, double* re, double* im, long_lines_at at,
                          const long_line_plan& p, const long_way_work& w, const sine_twiddles& t,
                          const double* stages) {
    const bool scale = dir == -1;
    const double inverse_n = 1.0 / static_cast<double>(p.n);
    const long_line_kernels& k = long_line_kernels_for(p.lines);
    const std::size_t q = p.n / 4;
    if (p.one_tile) {
        k.gather_rows(w.tile, src_re, src_im, at, {0, 1, 0, q}, true, t);
        transform_long_block(w.tile, p.row_tile, w.rows);
        scatter_reversed_quarters(w.tile, re, im, at, w.reversed, scale, inverse_n);
        return;
    }
    // Columns: the first two stages on the way in, then those within each column.
    const line_block columns{w.tile.re, w.tile.im, p.column_tile.row_values, p.column_tile.row_values};
    for (std::size_t b0 = 0; b0 < p.row_length; b0 += p.tile_columns) {
        const tile_rows rows{b0, p.column_length, p.row_length, p.tile_columns};
        k.gather_columns(columns, src_re, src_im, at, rows, t);
        k.transform_columns(columns, p.column_length, p.tile_columns, p.column_tile.leaf,
                            {stages, t.dir, q, p.row_length, b0});
        k.scatter_columns(columns, re, im, at, rows);
    }
    // Rows: the remaining stages, twiddles at stride 4·column_length.
    for (std::size_t a = 0; a < p.column_length; ++a) {
        const tile_rows rows{a * p.row_length, 1, 0, p.row_length};
        k.gather_rows(w.tile, re, im, at, rows, false, t);
        transform_long_block(w.tile, p.row_tile, w.rows);
        k.scatter_rows(w.tile, re, im, at, rows);
    }
    // Every row to the place of its reversed index, with the halves exchanged.
    permute_long_rows(re, im, at, p.permute_bits, w.reversed, w.reversed + p.reversed_ends, scale, inverse_n, w.buffer);
}

// A line of another stride, through its copy of unit stride.
void transform_copied_line(int dir, const double* src_re, const double* src_im, double* re, double* im,
                           std::size_t stride, const long_line_plan& p, const long_way_work& w, const sine_twiddles& t,
                           const double* stages) {
    const std::size_t n = p.n;
    double* const copy_re = w.copy;
    double* const copy_im = w.copy + n;
    for (std::size_t k = 0; k < n; ++k) {
        copy_re[k] = src_re[k * stride];
        copy_im[k] = src_im[k * stride];
    }
    transform_long_group(dir, copy_re, copy_im, copy_re, copy_im, {n, 1, 1}, p, w, t, stages);
    for (std::size_t k = 0; k < n; ++k) {
        re[k * stride] = copy_re[k];
        im[k * stride] = copy_im[k];
    }
}

[[noreturn]] void refuse_long_plan(const std::string& what) { fail("FFT plan not runnable", what.c_str()); }

// What the pass needs of the plan before it touches a value.
void check_long_pass(const long_pass_plan& plan, std::size_t stride, const centred_lines& lines) {
    std::size_t covered = 0;
    for (const long_pass_plan::group_run& g : plan.groups) {
        if (g.way >= plan.ways.size()) refuse_long_plan("long way " + std::to_string(g.way) + " not planned");
        covered += g.count * plan.ways[g.way].lines;
    }
    if (covered != lines.outer_count * lines.inner_count)
        refuse_long_plan("long groups of " + std::to_string(covered) + " lines, a pass of " +
                         std::to_string(lines.outer_count * lines.inner_count));
    line_starts starts_of{lines};
    for (const long_pass_plan::group_run& g : plan.groups)
        for (std::size_t count = 0; count < g.count; ++count) {
            const std::size_t start = starts_of.next();
            for (std::size_t l = 1; l < plan.ways[g.way].lines; ++l)
                if (starts_of.next() != start + l) refuse_long_plan("long runs of lines not side by side");
        }
    for (const long_line_plan& w : plan.ways) {
        const bool shape = w.n == plan.n && w.n >= LONG_LINE_FLOOR && is_fft_length(static_cast<long long>(w.n)) &&
                           (w.lines == 1 || (w.lines % LANES == 0 && !w.copied));
        const bool fits = w.at.tile + w.tile_doubles <= plan.doubles && w.at.table + w.table_doubles <= plan.doubles &&
                          w.at.buffer + w.buffer_doubles <= plan.doubles &&
                          w.at.copy + w.copy_doubles <= plan.doubles && w.stage_sines <= plan.stage_sines &&
                          plan.stages_at >= plan.n / 2 && plan.stages_at + plan.stage_sines <= plan.doubles &&
                          w.at.reversed + w.reversed_rows + w.reversed_ends + w.reversed_middles <= plan.ints;
        if (!shape || !fits)
            refuse_long_plan("long way of " + std::to_string(w.lines) + " lines of " + std::to_string(w.n));
        if (w.lines == 1 && !w.copied && stride != 1)
            refuse_long_plan("a line of stride " + std::to_string(stride) + " not copied");
    }
}

}  // namespace

void run_long_pass(int dir, const double* src_re, const double* src_im, double* re, double* im, std::size_t stride,
                   const centred_lines& lines, const long_pass_plan& plan) {
    check_long_pass(plan, stride, lines);
    const std::size_t n = plan.n;
    const std::unique_ptr<double[]> storage = alloc_scratch(plan.doubles);
    std::vector<int> indices(plan.ints);
    double* const sine = storage.get();
    double* const stages = sine + plan.stages_at;
    make_long_line_sines(n, sine, stages, plan.stage_sines);
    const sine_twiddles t{sine, static_cast<double>(dir), n / 4};
    std::vector<long_way_work> work;
    for (const long_line_plan& w : plan.ways) work.push_back(make_long_way_work(w, t, storage.get(), indices.data()));

    line_starts starts_of{lines};
    for (const long_pass_plan::group_run& g : plan.groups) {
        const long_line_plan& p = plan.ways[g.way];
        for (std::size_t count = 0; count < g.count; ++count) {
            const std::size_t start = starts_of.next();
            for (std::size_t l = 1; l < p.lines; ++l) starts_of.next();
            if (p.copied)
                transform_copied_line(dir, src_re + start, src_im + start, re + start, im + start, stride, p,
                                      work[g.way], t, stages);
            else
                transform_long_group(dir, src_re + start, src_im + start, re + start, im + start, {n, stride, p.lines},
                                     p, work[g.way], t, stages);
        }
    }
}
