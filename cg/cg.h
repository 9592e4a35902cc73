// Conjugate-gradient reconstruction: the regularised objective and its search
// gradient, the nonlinear conjugate-gradient iterations, and the row sampler
// with a fully sampled central band.
#pragma once

#include "recon_frame.h"

// The weights of the two regularisation terms of the objective.
struct cg_weights {
    double wavelet;
    double tv;
};
// Every program of the family weights both terms with these.
constexpr cg_weights CG_WEIGHTS{0.015, 0.015};

constexpr const char* CG_STEP = "CG逐次近似法";

// ---- Objective and gradient -------------------------------------------------
// The four width × height arrays that the objective and the gradient work in.
// A run allocates one workspace and hands it to every call, so that the line
// search, which evaluates the objective several times per iteration, does not
// take these arrays from the allocator at every trial; the FFT passes and the
// wavelet transforms inside each call still take scratch of their own. No call
// depends on what an earlier call left in it.
struct cg_workspace {
    int width = 0, height = 0;
    doubles a, b, c, d;  // width × height each
};
cg_workspace make_cg_workspace(int width, int height);

// x = (x_re, x_im) is an image estimate, y = (y_re, y_im) the acquired centred
// k-space (a sample counts as acquired where y_re is not 0.0). A weight equal to
// 0.0 switches its term off, transforms included. Neither changes x or y; work
// must have been made for width × height.

// (wavelet_weight · L + S) + tv_weight · T: S the squared k-space misfit at the
// acquired samples, L the sum of the moduli of the 4-tap four-level wavelet
// coefficients, T the sum of the joint forward-difference magnitudes.
double compute_objective(cg_workspace& work, const double* x_re, const double* x_im, const double* y_re,
                         const double* y_im, int width, int height, double wavelet_weight, double tv_weight);

// g = 2 · (inverse FFT of the residual at the acquired samples)
//   + wavelet_weight · wavelet sign of x + tv_weight · smoothed TV gradient of
// each part. Every element of g is written; g must not share storage with x, y
// or work.
void compute_objective_gradient(cg_workspace& work, double* g_re, double* g_im, const double* x_re, const double* x_im,
                                const double* y_re, const double* y_im, int width, int height, double wavelet_weight,
                                double tv_weight);

// out = sqrt((down − c)² + (right − c)²), neighbours wrapping at the edges.
void compute_tv_magnitude(double* out, const double* u, int width, int height);

// The analysis of x into (re, im), each coefficient pair scaled by
// 1/sqrt(|w|² + 1e-6), then the synthesis in place; x may be (re, im) itself.
void compute_wavelet_sign(const double* x_re, const double* x_im, double* re, double* im, int width, int height);

// Ends the program unless both sides can take the FFT and the four wavelet
// levels, so that a run is refused before it writes anything.
void check_cg_sizes(int width, int height);

// ---- Iterations ---------------------------------------------------------------
// Snapshots at k < 10 and at every k whose remainder by 10 is 9; the files carry k + 1.
inline bool is_cg_snapshot_iteration(int k) { return k < 10 || k % 10 == 9; }

// The doubles that one run of the iterations below holds at once for width ×
// height elements: its six complex arrays, the zeros, the workspace and the two
// RMSE histories.
std::size_t cg_iteration_doubles(std::size_t n, int iterations);

// The three take from input the acquired k-space (re, im) and the reference
// that the RMSE is taken against, and from its parameters the width × height,
// the iteration count, the zero mode and the folder.

// Full snapshots (estimate, gradient, direction) into an existing folder.
void tvwcg_1d_iterate(const recon_input& input, cg_weights weights);

// Both create the folder and snapshot the real estimate before any threshold.
// tvwcg_iterate_thr soft-thresholds every new estimate at the threshold ratio ×
// its largest real value; tvwcg_iterate has no threshold step at all.
void tvwcg_iterate_thr(const recon_input& input, cg_weights weights);
void tvwcg_iterate(const recon_input& input, cg_weights weights);

// ---- Sampling -------------------------------------------------------------------
// sample_kspace_rows with a band of (int)(height · band) central rows held in
// full (density 1.0) in place of the single centre row; pdf must be 0.0 on
// entry, and only rows still at 0.0 receive the Gaussian density.
void sample_kspace_rows_band(double* re, double* im, double* pdf, double* mask, int width, int height, double rate,
                             double fwhm, double band);

// ---- Main routines --------------------------------------------------------------
// tvwcg_1d: after its dialogue, five arrays, input, band sampling, the folder
// with the four sampling files, the iteration with full snapshots, release.
int tvwcg_1d_main(recon_params params, double band);

// tvwcg_1d_thr, tvwcg_2d_thr, tvwcg_2d: the reconstruction frame with the step
// header of this family and one of the two iteration forms.
enum class cg_variant {
    thresholded,  // every new estimate soft-thresholded at the ratio × its largest real value
    plain,        // no threshold step (the ratio is asked, not used)
};
int tvwcg_main(kspace_sampler sampler, cg_variant variant, const recon_params& params);
