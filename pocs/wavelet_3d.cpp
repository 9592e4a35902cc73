#include "wavelet_3d.h"

#include <algorithm>

namespace {

using line_step = void (*)(double* x, int len, int n, const double* lo, const double* hi);

// Every line of one axis: `count` lines of `len` values spaced by `stride`,
// line (o, i) starting at o·outer_step + i·inner_step, gathered into one buffer.
struct axis_lines {
    int len;
    std::size_t stride;
    std::size_t outer_count, outer_step, inner_count, inner_step;
};

// Lines that lie side by side (inner_step 1) are gathered a group at a time,
// so that a strided pass reads whole cache lines; each line is still
// transformed on its own, exactly as alone.
constexpr std::size_t LINE_GROUP = 8;

void run_pass(double* block, const axis_lines& a, line_step step, int n, const double* lo, const double* hi) {
    const std::size_t len = static_cast<std::size_t>(a.len);
    const std::size_t group = a.inner_step == 1 && a.stride != 1 ? LINE_GROUP : 1;
    doubles lines = alloc_doubles(len * group);
    for (std::size_t o = 0; o < a.outer_count; ++o)
        for (std::size_t i = 0; i < a.inner_count; i += group) {
            const std::size_t count = std::min(group, a.inner_count - i);
            double* start = block + o * a.outer_step + i * a.inner_step;
            for (std::size_t t = 0; t < len; ++t)
                for (std::size_t g = 0; g < count; ++g) lines[g * len + t] = start[t * a.stride + g * a.inner_step];
            for (std::size_t g = 0; g < count; ++g) step(lines.data() + g * len, a.len, n, lo, hi);
            for (std::size_t t = 0; t < len; ++t)
                for (std::size_t g = 0; g < count; ++g) start[t * a.stride + g * a.inner_step] = lines[g * len + t];
        }
}

void level_3d(double* block, int bw, int bh, int bd, int n, const double* lo, const double* hi, line_step step) {
    const std::size_t w = static_cast<std::size_t>(bw);
    const std::size_t h = static_cast<std::size_t>(bh);
    const std::size_t d = static_cast<std::size_t>(bd);
    run_pass(block, {bw, 1, d, w * h, h, w}, step, n, lo, hi);  // x: z outer, y inner
    run_pass(block, {bh, w, d, w * h, w, 1}, step, n, lo, hi);  // y: z outer, x inner
    run_pass(block, {bd, w * h, h, w, w, 1}, step, n, lo, hi);  // z: y outer, x inner
}

enum class corner_copy { out, in };

void copy_corner(corner_copy dir, double* volume, int width, int height, double* block, int bw, int bh, int bd) {
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    const std::size_t b = static_cast<std::size_t>(bw), c = static_cast<std::size_t>(bh);
    for (std::size_t z = 0; z < static_cast<std::size_t>(bd); ++z)
        for (std::size_t y = 0; y < c; ++y)
            for (std::size_t x = 0; x < b; ++x) {
                double& v = volume[(z * h + y) * w + x];
                double& k = block[(z * c + y) * b + x];
                if (dir == corner_copy::out)
                    k = v;
                else
                    v = k;
            }
}

void transform_corner(double* volume, int width, int height, int bw, int bh, int bd, int n, const wavelet_filters& f,
                      line_step step) {
    doubles block = alloc_doubles(element_count(bw, bh, bd));
    copy_corner(corner_copy::out, volume, width, height, block.data(), bw, bh, bd);
    level_3d(block.data(), bw, bh, bd, n, f.lo.data(), f.hi.data(), step);
    copy_corner(corner_copy::in, volume, width, height, block.data(), bw, bh, bd);
}

void check_sizes(int levels, int width, int height, int depth) {
    check_mra_depth(levels, width, "width");
    check_mra_depth(levels, height, "height");
    check_mra_depth(levels, depth, "depth");
}

}  // namespace

void dwt_level_3d(double* block, int bw, int bh, int bd, int n, const double* lo, const double* hi) {
    level_3d(block, bw, bh, bd, n, lo, hi, dwt_level_1d);
}

void idwt_level_3d(double* block, int bw, int bh, int bd, int n, const double* lo, const double* hi) {
    level_3d(block, bw, bh, bd, n, lo, hi, idwt_level_1d);
}

void dwt_multilevel_3d(double* volume, int width, int height, int depth, int n, int levels) {
    const wavelet_filters f = make_wavelet_filters(n);
    if (levels >= 0) return;
    check_sizes(levels, width, height, depth);
    int bw = width, bh = height, bd = depth;
    for (int level = 0; level < -levels; ++level) {
        transform_corner(volume, width, height, bw, bh, bd, n, f, dwt_level_1d);
        bw /= 2;
        bh /= 2;
        bd /= 2;
    }
}

void idwt_multilevel_3d(double* volume, int width, int height, int depth, int n, int levels) {
    const wavelet_filters f = make_wavelet_filters(n);
    if (levels >= 0) return;
    check_sizes(levels, width, height, depth);
    int bw = width, bh = height, bd = depth;
    for (int level = 1; level < -levels; ++level) {  // down to the block the last analysis level did
        bw /= 2;
        bh /= 2;
        bd /= 2;
    }
    for (int level = 0; level < -levels; ++level) {
        if (level > 0) {
            bw *= 2;
            bh *= 2;
            bd *= 2;
        }
        transform_corner(volume, width, height, bw, bh, bd, n, f, idwt_level_1d);
    }
}
