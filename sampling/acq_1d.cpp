// Simulated acquisition of one-dimensional phase-encode rows: writes the acquired k-space, density and mask.
#include "sampling_main.h"

namespace {

const kspace_program program = {"MRIのデータを1次元でランダムに取得するプログラム", kspace_sampler::rows};
kspace_params params = {"n012.img", "n016", 256, 256, 1, 0.5, 0.5};

}  // namespace

int main() { return acq_main(program, params); }
