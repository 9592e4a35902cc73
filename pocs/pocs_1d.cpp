// POCS reconstruction from randomly sampled phase-encode rows, image-domain threshold.
#include "pocs_loop.h"

namespace {

pocs_params params = {"n012.img", "n018", 256, 256, 1, 0.5, 0.5, 0.01, 0, 0, 20, 0};

void pocs_1d_ask_params() {
    ask_pocs_threshold_params("POCS逐次近似法によるCS-MRIのプログラム（1次元エンコードランダムデータ）", params, false);
}

}  // namespace

int main() { return pocs_main({pocs_1d_ask_params, pocs_sampler::rows, POCS_STEP, pocs_iterate}, params); }
