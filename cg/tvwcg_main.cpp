// The main routines of the conjugate-gradient programs.
#include "cg.h"
#include "run_folder.h"
#include "sampling.h"

namespace {

// The sampling that tvwcg_1d leaves in its folder before it iterates.
constexpr const char* CG_SAMPLED_RE = "%s/%s_000_1re.img";
constexpr const char* CG_SAMPLED_IM = "%s/%s_000_2im.img";
constexpr const char* CG_SAMPLED_PDF = "%s/%s_000_3pdf.img";
constexpr const char* CG_SAMPLED_MASK = "%s/%s_000_4vdr.img";

}  // namespace

// ask_params runs first and fills params, and band is read only later, at the sampling, so a band
// that the dialogue writes through the same variable is seen; the width and height checks follow
// the dialogue for the same reason.
int tvwcg_1d_main(void (*ask_params)(), pocs_params& params, const double& band) {
    ask_params();
    check_cg_sizes(params.width, params.height);
    const std::size_t n = element_count(params.width, params.height);
    doubles reference = alloc_doubles(n);
    kspace_sampling k{alloc_doubles(n), alloc_doubles(n), alloc_doubles(n), alloc_doubles(n)};

    print_step("画像データの入力");
    read_image_f32(params.input_file, reference.data(), n);
    for (std::size_t i = 0; i < n; ++i) k.re[i] = reference[i];  // im, pdf and mask are 0.0 from the allocation

    print_step("周波数空間で疎なランダムサンプリング");
    sample_kspace_rows_band(k.re.data(), k.im.data(), k.pdf.data(), k.mask.data(), params.width, params.height,
                            params.rate, params.fwhm, band);

    // The folder is made after the sampling and then receives the four sampling arrays before the
    // iteration starts.
    make_run_folder(params.folder);
    write_image_f32(run_file(CG_SAMPLED_RE, params.folder).c_str(), k.re.data(), n);
    write_image_f32(run_file(CG_SAMPLED_IM, params.folder).c_str(), k.im.data(), n);
    write_image_f32(run_file(CG_SAMPLED_PDF, params.folder).c_str(), k.pdf.data(), n);
    write_image_f32(run_file(CG_SAMPLED_MASK, params.folder).c_str(), k.mask.data(), n);

    print_step(CG_STEP);
    // The wavelet and TV weights go to this overload as two separate constants.
    tvwcg_1d_iterate(reference.data(), k.re.data(), k.im.data(), params.width, params.height, params.iterations,
                     params.zero_mode, params.folder, CG_WAVELET_WEIGHT, CG_TV_WEIGHT);

    release_arrays(reference, k.re, k.im, k.pdf, k.mask);
    return 0;
}

int tvwcg_main(void (*ask_params)(), pocs_sampler sampler, void (*iterate)(const pocs_input& input),
               pocs_params& params) {
    // The dialogue, sampler, step title and iteration routine are handed to pocs_main as one
    // aggregate, in that member order.
    return pocs_main({ask_params, sampler, CG_STEP, iterate}, params);
}

// Unpacks params for the eleven-argument tvwcg_iterate_thr overload, which is a different function
// and not a call of this one; the threshold ratio is passed.
void tvwcg_iterate_thr(const pocs_input& input) {
    const pocs_params& p = input.params;
    tvwcg_iterate_thr(input.reference, input.re, input.im, p.width, p.height, p.threshold_ratio, p.iterations,
                      p.zero_mode, p.folder, CG_WAVELET_WEIGHT, CG_TV_WEIGHT);
}

// The same unpacking without threshold_ratio, for tvwcg_iterate.
void tvwcg_iterate_plain(const pocs_input& input) {
    const pocs_params& p = input.params;
    tvwcg_iterate(input.reference, input.re, input.im, p.width, p.height, p.iterations, p.zero_mode, p.folder,
                  CG_WAVELET_WEIGHT, CG_TV_WEIGHT);
}
