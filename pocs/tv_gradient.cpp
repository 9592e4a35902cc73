#include "tv_gradient.h"

#include <cmath>
#include <cstddef>

namespace {

// The three terms that u(x, y) enters: that of the pixel above (its Dy), that of
// the pixel to the left (its Dx) and its own. The grouping fixes the last bit.
inline double tv_pixel(double c, double prev_row, double next_row, double prev_col, double next_col,
                       double prev_row_next_col, double next_row_prev_col) {
    double a = c - prev_row;
    double b = prev_row_next_col - prev_row;
    const double t1 = a / std::sqrt((a * a + b * b) + 1e-8);
    a = c - prev_col;
    b = next_row_prev_col - prev_col;
    const double t2 = a / std::sqrt((b * b + a * a) + 1e-8);
    const double n = (next_col + next_row) - c * 2.0;
    const double dy = next_row - c;
    const double dx = next_col - c;
    const double t3 = n / std::sqrt((dy * dy + dx * dx) + 1e-8);
    return ((t1 + t2) - t3) * 0.01;
}

// One pixel with explicit neighbour columns, for the two wrapping columns.
inline double tv_edge_pixel(const double* up, const double* row, const double* down, std::size_t x, std::size_t xm,
                            std::size_t xp) {
    return tv_pixel(row[x], up[x], down[x], row[xm], row[xp], up[xp], down[xm]);
}

// Columns 1 … width − 2 have unwrapped neighbours: a straight loop of independent
// elements that the compiler vectorises (sqrt and division are exact per element).
void tv_row_interior(double* __restrict out, const double* __restrict up, const double* __restrict row,
                     const double* __restrict down, std::size_t width) {
    for (std::size_t x = 1; x + 1 < width; ++x)
        out[x] = tv_pixel(row[x], up[x], down[x], row[x - 1], row[x + 1], up[x + 1], down[x - 1]);
}

}  // namespace

void compute_tv_gradient(double* out, const double* u, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    for (std::size_t y = 0; y < h; ++y) {
        const double* row = u + y * w;
        const double* up = u + (y == 0 ? h - 1 : y - 1) * w;
        const double* down = u + (y + 1 == h ? 0 : y + 1) * w;
        double* out_row = out + y * w;
        out_row[0] = tv_edge_pixel(up, row, down, 0, w - 1, w == 1 ? 0 : 1);
        tv_row_interior(out_row, up, row, down, w);
        if (w > 1) out_row[w - 1] = tv_edge_pixel(up, row, down, w - 1, w - 2, 0);
    }
}
