// The main routines of the conjugate-gradient programs.
#include "cg.h"
#include "run_folder.h"
#include "sampling.h"

namespace {

// Adapters with the one-argument shape that recon_main calls, each binding CG_WEIGHTS to one of
// the two iteration routines.
void iterate_thresholded(const recon_input& input) { tvwcg_iterate_thr(input, CG_WEIGHTS); }

void iterate_plain(const recon_input& input) { tvwcg_iterate(input, CG_WEIGHTS); }

}  // namespace

int tvwcg_1d_main(recon_params params, double band) {
    check_cg_sizes(params.width, params.height);
    settle_run_folder(params.folder);
    // element_count multiplies with an overflow check and ends the run on a negative size; 256 ×
    // 256 gives 65536 doubles per array.
    const std::size_t n = element_count(params.width, params.height);
    doubles reference = alloc_doubles(n);
    kspace_sampling k{alloc_doubles(n), alloc_doubles(n), alloc_doubles(n), alloc_doubles(n)};

    print_step("画像データの入力");
    read_image_f32(params.input_file, reference.data(), n);
    // The sampler is given k.re, not reference, so reference keeps the image as read for the
    // iteration, which receives it separately.
    for (std::size_t i = 0; i < n; ++i) k.re[i] = reference[i];  // im, pdf and mask are 0.0 from the allocation

    print_step("周波数空間で疎なランダムサンプリング");
    sample_kspace_rows_band(k.re.data(), k.im.data(), k.pdf.data(), k.mask.data(), params.width, params.height,
                            params.rate, params.fwhm, band);

    // The sampling, left in the folder before the iteration, which must then have room.
    check_doubles_available(cg_iteration_doubles(n, params.iterations));
    // The folder is made only after the memory check, so a run that cannot get the iteration's
    // scratch stops before make_run_folder creates anything.
    make_run_folder(params.folder);
    write_image_f32(run_file(params.folder, "_000_1re.img").c_str(), k.re.data(), n);
    write_image_f32(run_file(params.folder, "_000_2im.img").c_str(), k.im.data(), n);
    write_image_f32(run_file(params.folder, "_000_3pdf.img").c_str(), k.pdf.data(), n);
    write_image_f32(run_file(params.folder, "_000_4vdr.img").c_str(), k.mask.data(), n);

    print_step(CG_STEP);
    tvwcg_1d_iterate({reference.data(), k.re.data(), k.im.data(), params}, CG_WEIGHTS);

    release_arrays(reference, k.re, k.im, k.pdf, k.mask);
    return 0;
}

// Any variant other than thresholded gets the plain iteration; the sampler and params go to
// recon_main unchanged.
int tvwcg_main(kspace_sampler sampler, cg_variant variant, const recon_params& params) {
    return recon_main({.sampler = sampler,
                       .last_step = CG_STEP,
                       .iterate = variant == cg_variant::thresholded ? iterate_thresholded : iterate_plain},
                      params);
}
