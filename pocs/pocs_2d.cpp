// POCS reconstruction from randomly sampled k-space points, image-domain threshold.
#include "pocs_loop.h"

namespace {

pocs_params params = {"n012.img", "n014", 256, 256, 1, 0.25, 0.5, 0.01, 0, 0, 20, 0};

void pocs_2d_ask_params() {
    ask_pocs_threshold_params("POCS逐次近似法によるCS-MRIのプログラム（2次元ランダムデータ）", params, false);
}

}  // namespace

int main() { return pocs_main({pocs_2d_ask_params, pocs_sampler::points, POCS_STEP, pocs_iterate}, params); }
