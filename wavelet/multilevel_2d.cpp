#include "level_kernels.h"
#include "wavelet.h"

// Each level works in place on the top-left region of the image that still holds
// approximation coefficients, through one scratch block for the whole call.

void dwt_multilevel_2d(double* image, int width, int height, int n, int depth) {
    dwt_multilevel_2d_from(image, image, width, height, n, depth);
}

void dwt_multilevel_2d_from(const double* source, double* image, int width, int height, int n, int depth) {
    const wavelet_filters f = make_wavelet_filters(n);
    if (depth >= 0) {  // no level: the coefficients are the image itself
        if (source != image)
            for (std::size_t p = 0; p < element_count(width, height); ++p) image[p] = source[p];
        return;
    }
    check_mra_depth(depth, width, "width");
    check_mra_depth(depth, height, "height");
    level_scratch scratch = make_level_scratch(width, height, n);
    const std::size_t stride = static_cast<std::size_t>(width);
    int bw = width;
    int bh = height;
    for (int level = 0; level < -depth; ++level) {
        dwt_level_region(level == 0 ? source : image, image, stride, bw, bh, n, f.lo.data(), f.hi.data(), scratch);
        bw /= 2;
        bh /= 2;
    }
}

void idwt_multilevel_2d(double* image, int width, int height, int n, int depth) {
    const wavelet_filters f = make_wavelet_filters(n);
    if (depth >= 0) return;
    check_mra_depth(depth, width, "width");
    check_mra_depth(depth, height, "height");
    level_scratch scratch = make_level_scratch(width, height, n);
    const std::size_t stride = static_cast<std::size_t>(width);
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
        idwt_level_region(image, stride, bw, bh, n, f.lo.data(), f.hi.data(), scratch);
    }
}
