#include "level_kernels.h"
#include "wavelet.h"

// Each level works in place on the top-left region of the image that still holds
// approximation coefficients, through one scratch for the whole call, sized for
// its largest level before the first one runs.

void transform_multilevel_2d(const double* source, double* image, int width, int height, int n, int levels,
                             wavelet_step step, std::size_t tile_limit) {
    const wavelet_filters f = make_wavelet_filters(n);
    if (levels >= 0) {  // no level: the coefficients are the image itself
        if (source != image)
            for (std::size_t p = 0; p < element_count(width, height); ++p) image[p] = source[p];
        return;
    }
    check_mra_depth(levels, width, height);
    level_scratch scratch;
    scratch.tile_limit = tile_limit;
    const std::size_t stride = static_cast<std::size_t>(width);
    const bool analysis = step == wavelet_step::analysis;
    const std::vector<std::array<int, 2>> blocks = level_blocks<2>({width, height}, levels, step);
    reserve_level_scratch(scratch, blocks, n, step);
    const double* from = source;  // the first level reads source, the others the image
    for (const auto& [bw, bh] : blocks) {
        level_region(from, image, stride, bw, bh, n, f.lo.data(), f.hi.data(), step, analysis, scratch);
        from = image;
    }
}

void dwt_multilevel_2d(double* image, int width, int height, int n, int levels) {
    transform_multilevel_2d(image, image, width, height, n, levels, wavelet_step::analysis);
}

void dwt_multilevel_2d_from(const double* source, double* image, int width, int height, int n, int levels) {
    transform_multilevel_2d(source, image, width, height, n, levels, wavelet_step::analysis);
}

void idwt_multilevel_2d(double* image, int width, int height, int n, int levels) {
    transform_multilevel_2d(image, image, width, height, n, levels, wavelet_step::synthesis);
}
