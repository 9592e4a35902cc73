// The main routine shared by the ten POCS and TV+POCS programs.
#pragma once

#include <initializer_list>

#include "core.h"
#include "sampling.h"

// The parameters of the reconstruction programs, under the names every program
// uses; each program defines one with its defaults and points its table into it.
struct pocs_params {
    param_text input_file;
    param_text folder;
    int width;
    int height;
    int depth;  // 1 for the image programs
    double rate;
    double fwhm;
    double threshold_ratio;
    int wavelet_index;
    int mra_depth;
    int iterations;
    int zero_mode;
};

using pocs_sampler = kspace_sampler;  // lines_3d makes it a volume program

// The measured data handed to an iteration routine; it reads it, never changes it.
struct pocs_input {
    const double* reference;
    const double* re;
    const double* im;
    const pocs_params& params;
};

struct pocs_program {
    void (*ask_params)();   // the program's own dialogue
    pocs_sampler sampler;   // lines_3d makes it a volume program
    const char* last_step;  // title of the step header before the iteration
    void (*iterate)(const pocs_input& input);
};

constexpr const char* POCS_STEP = "POCS逐次近似法";
constexpr const char* TVPOCS_STEP = "TV+POCS逐次近似法";

// Dialogue, five arrays, input, sampling, iteration, release; returns 0.
int pocs_main(const pocs_program& program, pocs_params& params);

// The parameters a reconstruction program can ask, each always in the same words.
enum class pocs_field {
    input_file,
    folder,
    width,
    height,
    depth,
    rate,
    fwhm,
    threshold_ratio,
    wavelet_index,
    mra_depth,
    iterations,
    zero_mode
};

// The program's dialogue over the given fields, numbered " 1．", " 2．", … in that order.
void ask_pocs_params(const char* title, pocs_params& params, std::initializer_list<pocs_field> fields);

// The dialogue of the image-domain POCS programs: input file, folder, sizes
// (depth for a volume), rate, fwhm, threshold ratio, iterations.
void ask_pocs_threshold_params(const char* title, pocs_params& params, bool volume);
