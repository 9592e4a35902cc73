// The frame of the point-spread programs: a unit impulse (in the image or in
// the wavelet coefficients) is sampled in k-space, transformed back without
// density compensation, written stage by stage and measured.
#pragma once

#include "core.h"

struct psf_params {
    param_text base;  // base of the output file names
    int width, height;
    int x0, y0;  // position of the unit impulse or coefficient
    double rate, fwhm;
    int wavelet_index, mra_depth;  // psf_wavelet only
};

// File-name patterns of the stages, "%s" taking the base name; a null pattern
// means the program has no such stage.
struct psf_files {
    const char* impulse;
    const char* synthesised;
    const char* re;
    const char* im;
    const char* pdf;
    const char* mask;
    const char* inverse;
    const char* analysed;
};

// An in-place wavelet transform of the real part, or null.
using psf_transform = void (*)(double* re, const psf_params& params);

struct psf_program {
    void (*ask_params)();
    psf_files files;
    void (*check_params)(const psf_params& params);  // the transforms' own refusals, or null
    psf_transform synthesise;                        // before the sampling
    psf_transform analyse;                           // after the inverse FFT
};

// The dialogue of the point-spread programs: the base name, the sizes, the
// position, rate and fwhm, and with `wavelet` the filter length and depth.
void psf_ask_params(const char* title, psf_params& params, bool wavelet);

// Runs the program with its parameters and returns 0. An impulse outside the
// image, and sizes, rate or transform parameters the run would stop on, are
// refused before anything is written.
int psf_main(const psf_program& program, const psf_params& params);
