// POCS reconstruction of a volume from randomly sampled k-space lines, wavelet-domain threshold.
#include "pocs_wav_iterate.h"

namespace {

pocs_params params = {"n020.img", "n023", 256, 256, 256, 0.25, 0.5, 0.01, 4, -4, 20, 0};

// The title is the image program's, as the volume program has always shown it.
void pocs_wav_3d_ask_params() {
    using enum pocs_field;
    ask_pocs_params(
        "POCS逐次近似法によるCS-MRIのプログラム（2次元ランダムとWavelet）", params,
        {input_file, folder, width, height, depth, rate, fwhm, threshold_ratio, wavelet_index, mra_depth, iterations});
    pocs_wav_check_params(params, true);
}

}  // namespace

int main() {
    return pocs_main({pocs_wav_3d_ask_params, pocs_sampler::lines_3d, POCS_STEP, pocs_wav_iterate_3d}, params);
}
