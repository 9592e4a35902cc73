// The frame of the point-spread programs: a unit impulse (in the image or in
// the wavelet coefficients) is sampled in k-space, transformed back without
// density compensation, written stage by stage and measured.
#pragma once

#include "core.h"

struct psf_params {
    param_text base = "";  // base of the output file names
    int width = 0;
    int height = 0;
    int x0 = 0;  // position of the unit impulse or coefficient
    int y0 = 0;
    double rate = 0.0;
    double fwhm = 0.0;
    int wavelet_index = 0;  // psf_wavelet only
    int mra_depth = 0;
};

// File names of the stages: the base name, then the suffix; a null suffix means
// the program has no such stage.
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
    psf_files files;
    void (*check_params)(const psf_params& params);  // the transforms' own refusals, or null
    psf_transform synthesise;                        // before the sampling
    psf_transform analyse;                           // after the inverse FFT
};

// Runs the program with the parameters of its dialogue and returns 0. Sizes the
// FFT cannot take, an impulse outside the image, and rate or transform
// parameters the run would stop on are refused before anything is written.
int psf_main(const psf_program& program, const psf_params& params);
