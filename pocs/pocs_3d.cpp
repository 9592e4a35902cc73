// POCS reconstruction of a volume from randomly sampled (y, z) lines, image-domain threshold.
#include "pocs_loop.h"

namespace {

pocs_params params = {"n020.img", "n022", 256, 256, 256, 0.25, 0.5, 0.01, 0, 0, 20, 0};

void pocs_3d_ask_params() {
    ask_pocs_threshold_params("POCS逐次近似法による3次元CS-MRIのプログラム（2次元ランダムデータ）", params, true);
}

}  // namespace

int main() { return pocs_main({pocs_3d_ask_params, pocs_sampler::lines_3d, POCS_STEP, pocs_iterate_3d}, params); }
