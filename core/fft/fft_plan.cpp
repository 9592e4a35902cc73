// Planning a centred pass: the grouping by the line's stride, blocks of lines
// as wide as the grouping allows, and the long way for long lines that have
// too few neighbours for a block or whose block would be too large.
#include "fft_plan.h"

#include <algorithm>

#include "fft_block.h"

using namespace fft_block;

fft_blocking choose_fft_blocking(bool unit_stride) {
    // Rows are read four at a time whatever the width, and eight keep the block of
    // the longest rows in L2; columns are read a run of `width` neighbours per row,
    // so wide blocks make each cache line and page visited count.
    const std::size_t width = unit_stride ? ROW_BLOCK : COLUMN_BLOCK;
    return {width, leaf_in_l1(width)};
}

namespace {

// The widest block of a grouping, in whole vectors.
std::size_t widest_block(const fft_blocking& blocking) { return std::max(LANES, blocking.width / LANES * LANES); }

// The path of one block of `width` lines of n points, whose starts are
// neighbours or not. The gathers and scatters that do stages on the way need
// n ≥ 8; with an odd number of stages the gather of rows does the first, and
// pairs of stages follow.
fft_blocks choose_fft_blocks(std::size_t n, std::size_t stride, std::size_t width, bool adjacent) {
    const int odd = odd_stage_count(n) ? 1 : 0;
    if (stride == 1 && n >= 8) return {fft_path::rows, width, 1, odd, 0, width == ROW_BLOCK};
    if (adjacent && n >= 8) return {fft_path::runs, width, 1, 2, 2 - odd, false};
    if (adjacent) return {fft_path::runs, width, 1, 0, 0, false};
    return {fft_path::lane_by_lane, width, 1, 0, 0, false};
}

// Whether the starts of lines first … first + width − 1 (width ≥ 3) are
// neighbours: each one past the one before, both within a row of inner lines,
// which the block has a pair of unless the rows hold one line, and from the
// last line of a row to the first of the next, where the block crosses rows.
bool neighbour_starts(const centred_lines& lines, std::size_t first, std::size_t width) {
    const std::size_t across = lines.outer_step - (lines.inner_count - 1) * lines.inner_step;
    const bool crosses = first / lines.inner_count != (first + width - 1) / lines.inner_count;
    return (lines.inner_count == 1 || lines.inner_step == 1) && (!crosses || across == 1);
}

bool same_path(const fft_blocks& a, const fft_blocks& b) {
    return a.path == b.path && a.width == b.width && a.gather_stages == b.gather_stages &&
           a.scatter_stages == b.scatter_stages && a.unrolled == b.unrolled;
}

void add_blocks(std::vector<fft_blocks>& blocks, const fft_blocks& b) {
    if (!blocks.empty() && same_path(blocks.back(), b))
        ++blocks.back().count;
    else
        blocks.push_back(b);
}

// Long lines: runs of up to `most` neighbours, as many as LANES allows, the
// others one by one (through a copy unless of unit stride). Groups alike share
// one plan and its scratch.
long_pass_plan plan_long_pass(std::size_t n, std::size_t stride, const centred_lines& lines, std::size_t most,
                              const long_line_blocking& blocking) {
    const std::size_t line_count = lines.outer_count * lines.inner_count;
    std::vector<long_line_plan> plans;
    std::vector<long_pass_plan::group_run> groups;
    const auto add_group = [&](std::size_t width, bool copied) {
        std::size_t kind = 0;
        while (kind < plans.size() && !(plans[kind].layout.line_count == width && plans[kind].copied == copied)) ++kind;
        if (kind == plans.size()) plans.push_back(plan_long_lines(n, copied ? 1 : stride, width, copied, blocking));
        if (!groups.empty() && groups.back().plan == kind)
            ++groups.back().count;
        else
            groups.push_back({kind, 1});
    };
    for (std::size_t line = 0; line < line_count;) {
        std::size_t width = stride == 1 ? 0 : std::min(most, (line_count - line) / LANES * LANES);
        while (width >= LANES && !neighbour_starts(lines, line, width)) width -= LANES;
        if (width >= LANES) {
            add_group(width, false);
            line += width;
        } else {
            add_group(1, stride != 1);
            ++line;
        }
    }
    return place_long_scratch(std::move(plans), std::move(groups));
}

// Rows of the widest block and LANES more, so that elements a power of two apart
// do not all share cache sets; the imaginary half a cache line further for that.
fft_block_scratch plan_block_scratch(std::size_t n, std::size_t widest) {
    const std::size_t ld = widest + LANES, im_at = n * ld + CACHE_LINE_BYTES / sizeof(double);
    return {widest, ld, im_at, im_at + n * ld};
}

}  // namespace

// Blocks as wide as the grouping allows while LANES lines remain, the last
// narrower; the lines left after them one by one. Long lines that have too few
// neighbours for a block, or whose block would be too large (fft_blocking), go
// their own way, and lines of one point none.
fft_pass_plan plan_fft_pass(std::size_t n, std::size_t stride, const centred_lines& lines,
                            const fft_blocking& blocking) {
    check_fft_length("axis", static_cast<long long>(n));
    // The tables of a line are indexed by int.
    if (n > std::size_t{1} << 30) fail("FFT length too large", ("axis " + std::to_string(n)).c_str());
    const std::size_t line_count = lines.outer_count * lines.inner_count;
    const std::size_t most = widest_block(blocking);
    fft_pass_choices plan{fft_pass_way::blocks, n, stride, lines, {}, 0, blocking.leaf, {}, {}};
    if (n == 1) {
        plan.way = fft_pass_way::points;
        return fft_pass_plan(std::move(plan));
    }
    const bool oversized = plan_block_scratch(n, most).doubles * sizeof(double) > blocking.long_block_bytes &&
                           stride * sizeof(double) < PAGE_BYTES;
    if (n >= std::max(blocking.long_length, LONG_LINE_FLOOR) && (line_count < most || oversized)) {
        plan.way = fft_pass_way::long_lines;
        plan.long_pass = plan_long_pass(n, stride, lines, most, blocking.long_blocking);
        return fft_pass_plan(std::move(plan));
    }
    std::size_t line = 0;
    while (line_count - line >= LANES) {
        const std::size_t width = std::min(most, (line_count - line) / LANES * LANES);
        add_blocks(plan.blocks, choose_fft_blocks(n, stride, width, neighbour_starts(lines, line, width)));
        line += width;
    }
    plan.left = line_count - line;
    if (!plan.blocks.empty()) plan.block_scratch = plan_block_scratch(n, plan.blocks.front().width);
    return fft_pass_plan(std::move(plan));
}
