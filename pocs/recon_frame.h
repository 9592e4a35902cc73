// The reconstruction program frame that the POCS, TV+POCS and conjugate-gradient
// programs share: the parameters, the five arrays, the input, the sampling and
// the iteration routine.
#pragma once

#include "core.h"
#include "sampling.h"

// The parameters of the reconstruction programs, under the names every program
// uses; each program fills one with its defaults and its dialogue's answers.
struct recon_params {
    param_text input_file = "";
    param_text folder = "";
    int width = 0;
    int height = 0;
    int depth = 1;  // 1 for the image programs
    double rate = 0.0;
    double fwhm = 0.0;
    double threshold_ratio = 0.0;
    int wavelet_index = 0;
    int mra_depth = 0;
    int iterations = 0;
    int zero_mode = 0;
};

// The measured data handed to an iteration routine; it reads it, never changes it.
struct recon_input {
    const double* reference;
    const double* re;
    const double* im;
    const recon_params& params;
};

using recon_iteration = void (*)(const recon_input& input);

struct recon_program {
    kspace_sampler sampler;  // lines_3d makes it a volume program
    const char* last_step;   // title of the step header before the iteration
    recon_iteration iterate;
    // Refuses parameters the iteration cannot take, before anything is read or
    // written; null when there are none to refuse.
    void (*check_params)(const recon_params& params, bool volume) = nullptr;
};

constexpr const char* POCS_STEP = "POCS逐次近似法";
constexpr const char* TVPOCS_STEP = "TV+POCS逐次近似法";

// After the dialogue: the program's checks and the folder name settled, then
// five arrays, input, sampling, iteration, release; returns 0.
int recon_main(const recon_program& program, recon_params params);
