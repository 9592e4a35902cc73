// Linear reconstruction from random (y, z) lines of a volume, density-compensated and zero-filled.
#include "sampling_main.h"

namespace {

const kspace_program program = {"2次元エンコードをランダムに取得したMRIデータからの線形再構成プログラム",
                                kspace_sampler::lines_3d};
kspace_params params = {"n020.img", "n021.img", 256, 256, 256, 0.25, 0.5};

}  // namespace

int main() { return linrec_main(program, params); }
