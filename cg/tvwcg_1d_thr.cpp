// TV and wavelet regularised conjugate-gradient reconstruction from
// phase-encode rows, soft threshold on every estimate.
#include "tvwcg_params.h"

namespace {

pocs_params params = {"n012.img", "n030", 256, 256, 1, 0.5, 0.5, 0.01, 0, 0, 100, 0};

void tvwcg_1d_thr_ask_params() { tvwcg_ask_params(TVWCG_1D_BANNER, params); }

}  // namespace

int main() { return tvwcg_main(tvwcg_1d_thr_ask_params, pocs_sampler::rows, tvwcg_iterate_thr, params); }
