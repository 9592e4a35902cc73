// Simulated acquisition of random (y, z) lines of a volume: writes the acquired k-space, density and mask.
#include "sampling_main.h"

namespace {

const kspace_program program = {"MRIの3次元データを2次元でランダムに取得するプログラム", kspace_sampler::lines_3d};
kspace_params params = {"n020.img", "n020", 256, 256, 256, 0.25, 0.5};

}  // namespace

int main() { return acq_main(program, params); }
