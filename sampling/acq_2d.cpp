// Simulated acquisition of two-dimensional random points: writes the acquired k-space, density and mask.
#include "sampling_main.h"

namespace {

const kspace_program program = {"MRIのデータを2次元でランダムに取得するプログラム", kspace_sampler::points};
kspace_params params = {"n012.img", "n012", 256, 256, 1, 0.25, 0.5};

}  // namespace

int main() { return acq_main(program, params); }
