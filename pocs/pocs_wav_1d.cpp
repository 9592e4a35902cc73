// POCS reconstruction from randomly sampled phase-encode rows, wavelet-domain threshold.
#include "pocs_wav_iterate.h"

namespace {

pocs_params params = {"n012.img", "n019", 256, 256, 1, 0.5, 0.5, 0.05, 4, -4, 20, 0};

void pocs_wav_1d_ask_params() {
    pocs_wav_ask_image_params("POCS逐次近似法によるCS-MRIのプログラム（1次元エンコードとWavelet）", params);
}

}  // namespace

int main() { return pocs_main({pocs_wav_1d_ask_params, pocs_sampler::rows, POCS_STEP, pocs_wav_iterate}, params); }
