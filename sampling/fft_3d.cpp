// Centred three-dimensional FFT: three separable passes of the centred line transform.
#include "sampling.h"

void fft_3d_centred(int dir, double* re, double* im, int width, int height, int depth) {
    check_fft_length("width", width);
    check_fft_length("height", height);
    check_fft_length("depth", depth);
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    const std::size_t d = static_cast<std::size_t>(depth);
    fft_centred_pass(dir, re, im, width, 1, {d, w * h, h, w});
    fft_centred_pass(dir, re, im, height, w, {d, w * h, w, 1});
    fft_centred_pass(dir, re, im, depth, w * h, {h, w, w, 1});
}
