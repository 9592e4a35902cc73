// TV and wavelet regularised conjugate-gradient reconstruction from
// random k-space points, soft threshold on every estimate.
#include "tvwcg_params.h"

namespace {

pocs_params params = {"n012.img", "n029", 256, 256, 1, 0.3, 0.5, 0.01, 0, 0, 100, 0};

void tvwcg_2d_thr_ask_params() { tvwcg_ask_params(TVWCG_2D_BANNER, params); }

}  // namespace

int main() { return tvwcg_main(tvwcg_2d_thr_ask_params, pocs_sampler::points, tvwcg_iterate_thr, params); }
