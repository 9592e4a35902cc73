// Linear reconstruction from one-dimensional phase-encode rows, density-compensated and zero-filled.
#include "sampling_main.h"

namespace {

const kspace_program program = {"1次元エンコードでランダムに取得したMRIデータからの線形再構成プログラム",
                                kspace_sampler::rows};
kspace_params params = {"n012.img", "n017.img", 256, 256, 1, 0.25, 0.5};

}  // namespace

int main() { return linrec_main(program, params); }
