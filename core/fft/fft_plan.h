// The plan of a centred pass: which way it goes, how it groups its lines and
// the scratch they take. It holds every choice and every size; only the planner
// makes one, refusing what no pass can run, and the pass does what it says. The
// tests see it, so that small inputs can be sent down every path of large ones.
#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "core.h"
#include "fft_long.h"
#include "machine.h"
#include "simd.h"

// From this length on, a line that has fewer neighbours than a block is
// transformed as a long line (fft_long.h): where it lies, in tiles.
constexpr std::size_t LONG_LINE_LENGTH = 1024;
// And so is one whose block of lines would take more scratch than this, when the
// lines' elements lie within a page of each other (else the block, which reads
// each such element once, beats the sweeps): measured on rows and columns from
// 8192 to 2^20 points, the block is faster up to 17 MiB (columns of 16384) and
// slower from 24 MiB (rows of 131072).
constexpr std::size_t LONG_BLOCK_BYTES = std::size_t{20} << 20;

// Lines side by side in a block of FFT columns: each row then gives the block a
// run of 8 cache lines (64 measured best from 128 to 4096 rows: wider blocks
// leave the second-level cache).
constexpr std::size_t COLUMN_BLOCK = 64;

struct fft_blocking {
    std::size_t width;  // lines transformed together, a multiple of LANES
    std::size_t leaf;   // sub-transforms of at most this many elements run their last stages in one go
    // Lines at least this long (and at least LONG_LINE_FLOOR), in a pass of
    // fewer lines than a block or whose block would take more than
    // long_block_bytes of scratch, are long lines (fft_long.h), transformed
    // where they lie with tiles cut as given.
    std::size_t long_length = LONG_LINE_LENGTH;
    long_line_blocking long_blocking = choose_long_line_blocking();
    std::size_t long_block_bytes = LONG_BLOCK_BYTES;
};

// The grouping a pass uses, for lines of unit stride (rows) or not (columns).
fft_blocking choose_fft_blocking(bool unit_stride);

// The paths a block of lines takes through a blocked pass.
enum class fft_path {
    rows,          // lines of unit stride, at least 8 long: read and written four lines by four elements
    runs,          // lines whose starts are neighbours: element k of every line is one run of the block's width
    lane_by_lane,  // any other lines
};

// Blocks in a row that take the same path.
struct fft_blocks {
    fft_path path;
    std::size_t width;   // lines of each block
    std::size_t count;   // blocks
    int gather_stages;   // stages the gather does: none, the first (rows of an odd count), the first pair (runs)
    int scatter_stages;  // stages the scatter does: none, the last one or the last pair (runs)
    bool unrolled;       // rows through the kernel compiled for ROW_BLOCK lines
};

// The way a pass goes as a whole.
enum class fft_pass_way {
    points,      // lines of one point, which the transform keeps (the inverse divides them by 1)
    blocks,      // blocks of lines through a block of scratch, then lines one by one
    long_lines,  // long lines, in tiles where they lie (fft_long.h)
};

// The scratch of a pass's blocks, as wide as its widest: lane b of element k at
// [k·ld + b], the imaginary half from im_at on.
struct fft_block_scratch {
    std::size_t widest, ld, im_at, doubles;
};

// What the planner chose for a pass: plain data, which a plan holds.
struct fft_pass_choices {
    fft_pass_way way;
    std::size_t n;       // points of a line
    std::size_t stride;  // the lines the plan was made for, `stride` apart along a line
    centred_lines lines;
    std::vector<fft_blocks> blocks;  // blocks: in order, then `left` lines one by one
    std::size_t left;
    std::size_t leaf;                 // blocks: spans of at most this many points run their last stages in one go
    fft_block_scratch block_scratch;  // blocks: none when there are none
    long_pass_plan long_pass;         // long lines
};

// A pass's plan as its planner made it, for lines of n points with the given
// grouping: only plan_fft_pass makes one, and everyone else reads it
// (plan->way), so that the pass trusts every size in it without checking. It
// is neither copied nor moved, so that none is ever left half there, and its
// pass of long lines is a member that run_fft_pass alone calls, for that way.
class fft_pass_plan {
   public:
    const fft_pass_choices* operator->() const { return &choices_; }
    fft_pass_plan(const fft_pass_plan&) = delete;
    fft_pass_plan& operator=(const fft_pass_plan&) = delete;

   private:
    explicit fft_pass_plan(fft_pass_choices choices) : choices_(std::move(choices)) {}
    friend fft_pass_plan plan_fft_pass(std::size_t n, std::size_t stride, const centred_lines& lines,
                                       const fft_blocking& blocking);
    friend void run_fft_pass(int dir, const double* src_re, const double* src_im, double* re, double* im,
                             const fft_pass_plan& plan);
    // fft_long.cpp: the pass of a plan of long lines.
    void run_long_lines(int dir, const double* src_re, const double* src_im, double* re, double* im) const;
    fft_pass_choices choices_;
};

// The plan, or an error exit for a length no pass can run: no power of two, or past 2^30.
fft_pass_plan plan_fft_pass(std::size_t n, std::size_t stride, const centred_lines& lines,
                            const fft_blocking& blocking);

// The pass that a plan gives, over the lines it was made for, and nothing else;
// the source may be (re, im) itself.
void run_fft_pass(int dir, const double* src_re, const double* src_im, double* re, double* im,
                  const fft_pass_plan& plan);

// fft_centred_pass from a source with a given grouping (the source may be re and im): its plan, run.
void fft_centred_pass(int dir, const double* src_re, const double* src_im, double* re, double* im, int length,
                      std::size_t stride, const centred_lines& lines, const fft_blocking& blocking);

// The two passes of fft_2d_centred, rows first.
std::array<centred_pass, 2> fft_2d_passes(int width, int height);

// The starts of a pass's lines in order, inner index fastest.
struct line_starts {
    const centred_lines& lines;
    std::size_t outer = 0, inner = 0;
    std::size_t next() {
        const std::size_t start = outer * lines.outer_step + inner * lines.inner_step;
        if (++inner == lines.inner_count) inner = 0, ++outer;
        return start;
    }
};
