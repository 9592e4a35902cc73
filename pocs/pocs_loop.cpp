/*
 * Runs the POCS iterations shared by the reconstructions. The estimate starts as a copy of the
 * measured k-space. Each pass turns it into an image, applies the form's image step, records the
 * RMSE against the reference, transforms back, and puts the measured samples back in. Snapshot
 * files are written at the iterations is_snapshot_iteration picks, and once more after the loop.
 */
#include "pocs_loop.h"

#include "pocs_ops.h"
#include "run_folder.h"
#include "sampling.h"

namespace {

void write_kspace(const recon_params& p, int k, const doubles& est_re, const doubles& est_im) {
    write_image_f32(run_file(p.folder, run_index(k) + "_fre.img").c_str(), est_re.data(), est_re.size());
    write_image_f32(run_file(p.folder, run_index(k) + "_fim.img").c_str(), est_im.data(), est_im.size());
}

void write_image(const recon_params& p, int k, const doubles& est_re) {
    write_image_f32(run_file(p.folder, run_index(k) + ".img").c_str(), est_re.data(), est_re.size());
}

}  // namespace

void pocs_transform(const recon_params& p, bool volume, int dir, double* re, double* im) {
    if (volume)
        fft_3d_centred(dir, re, im, p.width, p.height, p.depth);
    else
        fft_2d_centred(dir, re, im, p.width, p.height);
}

double pocs_step_rmse(const recon_input& input, std::size_t n, const pocs_image_step& image_step, double* est_re,
                      double* est_im) {
    image_step(est_re, est_im);
    return compute_rmse(est_re, input.reference, n);
}

void pocs_back_to_kspace(const recon_input& input, bool volume, std::size_t n, double* est_re, double* est_im) {
    pocs_transform(input.params, volume, +1, est_re, est_im);
    restore_measured(est_re, est_im, input.re, input.im, n);
}

// k is kept after the loop and names the final files: it equals iterations, or 0 when iterations
// is zero or negative, in which case the run still writes a final image and an empty RMSE file.
void run_pocs_loop(const recon_input& input, pocs_loop_form form, const pocs_image_step& image_step) {
    const recon_params& p = input.params;
    const std::size_t n = element_count(p.width, p.height, form.volume ? p.depth : 1);
    const int iterations = p.iterations;
    doubles est_re = alloc_doubles(n);
    doubles est_im = alloc_doubles(n);
    doubles rmse_history = alloc_doubles(iterations > 0 ? static_cast<std::size_t>(iterations) : 0);
    // The input is read-only, so the estimate is a copy of the measured k-space.
    for (std::size_t i = 0; i < n; ++i) {
        est_re[i] = input.re[i];
        est_im[i] = input.im[i];
    }
    make_run_folder(p.folder);

    int k = 0;
    for (; k < iterations; ++k) {
        print_progress(k, iterations);
        // The k-space snapshot is taken before the inverse transform, and the image snapshot after
        // it but before the image step, so both show the state the iteration starts from.
        const bool snapshot = is_snapshot_iteration(k);
        if (snapshot && form.kspace_snapshots) write_kspace(p, k, est_re, est_im);
        pocs_transform(p, form.volume, -1, est_re.data(), est_im.data());
        if (snapshot) write_image(p, k, est_re);
        const double r = pocs_step_rmse(input, n, image_step, est_re.data(), est_im.data());
        rmse_history[static_cast<std::size_t>(k)] = r;
        print_rmse(r);
        pocs_back_to_kspace(input, form.volume, n, est_re.data(), est_im.data());
    }
    print_finished(k, iterations);

    // The last pass ends in k-space with the measured samples restored, so one more inverse
    // transform gives the final image.
    if (form.kspace_snapshots) write_kspace(p, k, est_re, est_im);
    pocs_transform(p, form.volume, -1, est_re.data(), est_im.data());
    write_image(p, k, est_re);
    write_values_txt(run_file(p.folder, "_rmse.txt").c_str(), rmse_history.data(), iterations > 0 ? iterations : 0);
    release_arrays(est_re, est_im, rmse_history);
}

namespace {

void pocs_iterate_form(const recon_input& input, bool volume) {
    const recon_params& p = input.params;
    const std::size_t n = element_count(p.width, p.height, volume ? p.depth : 1);
    // n is captured by reference; it outlives the lambda, which is used only inside run_pocs_loop.
    run_pocs_loop(input, {volume, true}, [&](double* est_re, double* est_im) {
        soft_threshold_by_max(est_re, est_im, n, input.params.threshold_ratio);
    });
}

}  // namespace

void pocs_iterate(const recon_input& input) { pocs_iterate_form(input, false); }
void pocs_iterate_3d(const recon_input& input) { pocs_iterate_form(input, true); }
