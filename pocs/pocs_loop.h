// The iteration loop shared by the POCS, wavelet POCS and TV+POCS reconstructions:
// k-space estimate → image → image step → RMSE → k-space → measured samples back,
// with the snapshot files, the progress lines and the RMSE history.
#pragma once

#include <functional>

#include "recon_frame.h"

struct pocs_loop_form {
    bool volume;            // fft_3d_centred instead of fft_2d_centred
    bool kspace_snapshots;  // "_fre"/"_fim" files at every snapshot and at the end
};

// What an iteration does to the image (est_re, est_im, N elements each) between
// its snapshot and its RMSE: a threshold, a wavelet-domain threshold, a TV step.
using pocs_image_step = std::function<void(double* est_re, double* est_im)>;

void run_pocs_loop(const recon_input& input, pocs_loop_form form, const pocs_image_step& image_step);

// The pieces of one iteration of n elements, for the loop and for measuring it:
// the form's centred transform; the image step and the RMSE of the real part
// against the reference; the forward transform and the measured samples put back.
void pocs_transform(const recon_params& p, bool volume, int dir, double* re, double* im);
double pocs_step_rmse(const recon_input& input, std::size_t n, const pocs_image_step& image_step, double* est_re,
                      double* est_im);
void pocs_back_to_kspace(const recon_input& input, bool volume, std::size_t n, double* est_re, double* est_im);

// The image-domain POCS iterations (soft threshold relative to the largest real value).
void pocs_iterate(const recon_input& input);     // images
void pocs_iterate_3d(const recon_input& input);  // volumes
