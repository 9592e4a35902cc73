// POCS reconstruction from randomly sampled k-space points, wavelet-domain threshold.
#include "pocs_wav_iterate.h"

namespace {

pocs_params params = {"shepp.img", "n015", 256, 256, 1, 0.25, 0.5, 0.01, 4, -4, 20, 0};

void pocs_wav_2d_ask_params() {
    pocs_wav_ask_image_params("POCS逐次近似法によるCS-MRIのプログラム（2次元ランダムとWavelet）", params);
}

}  // namespace

int main() { return pocs_main({pocs_wav_2d_ask_params, pocs_sampler::points, POCS_STEP, pocs_wav_iterate}, params); }
