/*
 * Supplies the sparsity step of the wavelet POCS programs: run_pocs_loop drives the iterations and
 * calls back here once per pass. Each call transforms both parts into the multi-level Daubechies
 * domain, shrinks them against a threshold taken from the real part's largest coefficient, and
 * transforms them back, in 2D or 3D.
 */
#include "pocs_wav_iterate.h"

#include "pocs_loop.h"
#include "pocs_ops.h"
#include "wavelet_3d.h"

namespace {

void analyse(const recon_params& p, bool volume, double* values) {
    if (volume)
        dwt_multilevel_3d(values, p.width, p.height, p.depth, p.wavelet_index, p.mra_depth);
    else
        dwt_multilevel_2d(values, p.width, p.height, p.wavelet_index, p.mra_depth);
}

void synthesise(const recon_params& p, bool volume, double* values) {
    if (volume)
        idwt_multilevel_3d(values, p.width, p.height, p.depth, p.wavelet_index, p.mra_depth);
    else
        idwt_multilevel_2d(values, p.width, p.height, p.wavelet_index, p.mra_depth);
}

// Every coefficient is shrunk, the coarsest approximation band included.
void threshold_coefficients(const recon_params& p, bool volume, std::size_t n, double* est_re, double* est_im) {
    // Both parts are analysed before the threshold, since soft_threshold_by_max reads the maximum
    // over coefficients, not pixels.
    analyse(p, volume, est_re);
    analyse(p, volume, est_im);
    soft_threshold_by_max(est_re, est_im, n, p.threshold_ratio);
    // Synthesis runs with the same index and depth as analysis, returning both parts to image
    // space for the loop.
    synthesise(p, volume, est_re);
    synthesise(p, volume, est_im);
}

void pocs_wav_iterate_form(const recon_input& input, bool volume) {
    const recon_params& p = input.params;
    // Depth counts only for volumes; images use one slice.
    const std::size_t n = element_count(p.width, p.height, volume ? p.depth : 1);
    run_pocs_loop(input, {volume, true},
                  [&](double* est_re, double* est_im) { threshold_coefficients(p, volume, n, est_re, est_im); });
}

}  // namespace

void pocs_wav_iterate(const recon_input& input) { pocs_wav_iterate_form(input, false); }
void pocs_wav_iterate_3d(const recon_input& input) { pocs_wav_iterate_form(input, true); }
