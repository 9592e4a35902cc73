#include "wavelet.h"

namespace {

enum class corner_copy { out, in };

// Moves the top-left bw × bh region of the image to or from a contiguous block,
// so that every level works on rows whose stride is their width.
void copy_corner(corner_copy dir, double* image, int width, double* block, int bw, int bh) {
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t b = static_cast<std::size_t>(bw);
    for (std::size_t y = 0; y < static_cast<std::size_t>(bh); ++y)
        for (std::size_t x = 0; x < b; ++x) {
            if (dir == corner_copy::out)
                block[y * b + x] = image[y * w + x];
            else
                image[y * w + x] = block[y * b + x];
        }
}

enum class wavelet_dir { analysis, synthesis };

void transform_level(wavelet_dir dir, double* image, int width, int bw, int bh, int n, const wavelet_filters& f) {
    doubles block = alloc_doubles(element_count(bw, bh));
    copy_corner(corner_copy::out, image, width, block.data(), bw, bh);
    if (dir == wavelet_dir::analysis)
        dwt_level_2d(block.data(), bw, bh, n, f.lo.data(), f.hi.data());
    else
        idwt_level_2d(block.data(), bw, bh, n, f.lo.data(), f.hi.data());
    copy_corner(corner_copy::in, image, width, block.data(), bw, bh);
}

}  // namespace

void dwt_multilevel_2d(double* image, int width, int height, int n, int depth) {
    const wavelet_filters f = make_wavelet_filters(n);
    if (depth >= 0) return;
    check_mra_depth(depth, width, "width");
    check_mra_depth(depth, height, "height");
    int bw = width;
    int bh = height;
    for (int level = 0; level < -depth; ++level) {
        transform_level(wavelet_dir::analysis, image, width, bw, bh, n, f);
        bw /= 2;
        bh /= 2;
    }
}

void idwt_multilevel_2d(double* image, int width, int height, int n, int depth) {
    const wavelet_filters f = make_wavelet_filters(n);
    if (depth >= 0) return;
    check_mra_depth(depth, width, "width");
    check_mra_depth(depth, height, "height");
    int bw = width;
    int bh = height;
    for (int level = 1; level < -depth; ++level) {  // down to the block the last analysis level did
        bw /= 2;
        bh /= 2;
    }
    for (int level = 0; level < -depth; ++level) {
        if (level > 0) {
            bw *= 2;
            bh *= 2;
        }
        transform_level(wavelet_dir::synthesis, image, width, bw, bh, n, f);
    }
}
