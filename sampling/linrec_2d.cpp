// Linear reconstruction from two-dimensional random points, density-compensated and zero-filled.
#include "sampling_main.h"

namespace {

const kspace_program program = {"2次元でランダムに取得したMRIデータからの線形再構成プログラム", kspace_sampler::points};
kspace_params params = {"n012.img", "n013.img", 256, 256, 1, 0.25, 0.5};

}  // namespace

int main() { return linrec_main(program, params); }
