// Centred three-dimensional FFT: three separable passes of the centred line transform.
#include "sampling.h"

// The sign of dir picks the transform direction: the samplers pass +1 before sampling and linrec
// passes -1 to go back to the image.
void fft_3d_centred(int dir, double* re, double* im, int width, int height, int depth) {
    // All three lengths are checked before the first pass, so a bad depth is refused before the x
    // and y passes have changed the data.
    check_fft_length("width", width);
    check_fft_length("height", height);
    check_fft_length("depth", depth);
    for (const centred_pass& pass : fft_3d_passes(width, height, depth))
        fft_centred_pass(dir, re, im, pass.length, pass.stride, pass.lines);
}

// Storage is row-major: the index is (z·h + y)·w + x, so each pass's stride is the step between
// neighbours on its axis. For 256³ the strides are 1, 256 and 65536.
std::array<centred_pass, 3> fft_3d_passes(int width, int height, int depth) {
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    const std::size_t d = static_cast<std::size_t>(depth);
    return {centred_pass{width, 1, {d, w * h, h, w}}, centred_pass{height, w, {d, w * h, w, 1}},
            centred_pass{depth, w * h, {h, w, w, 1}}};
}
