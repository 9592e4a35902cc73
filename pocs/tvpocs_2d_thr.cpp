// TV+POCS reconstruction from randomly sampled k-space points, with the soft threshold.
#include "tv_pocs.h"

namespace {

pocs_params params = {"shepp.img", "n027", 256, 256, 1, 0.3, 0.5, 0.01, 0, 0, 200, 0};

constexpr const char* title = "TV+POCS逐次近似法によるCS-MRIのプログラム（2次元ランダムデータ）";

void tvpocs_2d_thr_ask_params() { tvpocs_ask_params(title, params, true); }

}  // namespace

int main() {
    return pocs_main({tvpocs_2d_thr_ask_params, pocs_sampler::points, TVPOCS_STEP, tvpocs_iterate_thr}, params);
}
