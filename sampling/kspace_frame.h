// The main routines of the acquisition programs (acq_*) and of the linear
// reconstruction programs (linrec_*): each program names its dialogue and its
// sampler.
#pragma once

#include "sampling.h"

struct kspace_params {
    param_text input_file = "";
    param_text output = "";  // acq: base of the four file names; linrec: the output file
    int width = 0;
    int height = 0;
    int depth = 1;  // 1 for the image programs
    double rate = 0.0;
    double fwhm = 0.0;
};

// Writes "<output>_1re.img", "_2im.img", "_3pdf.img", "_4vdr.img"; returns 0.
int acq_main(kspace_sampler sampler, const kspace_params& params);

// Divides every sample by its density, re first; where the density is exactly
// 0.0 (underflowed far from the centre) the sample stays as acquired.
void compensate_density(double* re, double* im, const double* pdf, std::size_t n);

// Writes the density-compensated zero-filled reconstruction and prints its RMSE; returns 0.
int linrec_main(kspace_sampler sampler, const kspace_params& params);
