/*
 * Runs the TV+POCS passes inside run_pocs_loop: each pass steps both parts down their own TV
 * gradient, optionally soft-thresholds, then applies the zero correction. The gradient buffers are
 * made once per run and released after the loop.
 */
#include "tv_pocs.h"

#include "pocs_loop.h"
#include "pocs_ops.h"
#include "tv_gradient.h"
#include "zero_correct.h"

namespace {

void tvpocs_iterate_form(const recon_input& input, bool threshold) {
    const recon_params& p = input.params;
    // Only images: the gradient and the loop options here never use depth.
    const std::size_t n = element_count(p.width, p.height);
    doubles g_re = alloc_doubles(n);
    doubles g_im = alloc_doubles(n);
    run_pocs_loop(input, {false, false}, [&](double* est_re, double* est_im) {
        // Both gradients come from the image before either part is updated.
        compute_tv_gradient(g_re.data(), est_re, p.width, p.height);
        compute_tv_gradient(g_im.data(), est_im, p.width, p.height);
        for (std::size_t i = 0; i < n; ++i) {
            est_re[i] = est_re[i] - g_re[i];
            est_im[i] = est_im[i] - g_im[i];
        }
        // The threshold reads the real part's maximum after the descent step.
        if (threshold) soft_threshold_by_max(est_re, est_im, n, p.threshold_ratio);
        // Zero correction comes last, so its clamps hold in the estimate handed back to the loop.
        zero_correct(est_re, est_im, n, p.zero_mode);
    });
    release_arrays(g_re, g_im);
}

}  // namespace

void tvpocs_iterate_thr(const recon_input& input) { tvpocs_iterate_form(input, true); }
void tvpocs_iterate(const recon_input& input) { tvpocs_iterate_form(input, false); }
