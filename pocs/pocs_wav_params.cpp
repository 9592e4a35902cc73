#include "pocs_wav_iterate.h"
#include "wavelet.h"

void pocs_wav_check_params(const pocs_params& params, bool volume) {
    check_wavelet_filter_length(params.wavelet_index);
    if (volume)
        check_mra_depth(params.mra_depth, params.width, params.height, params.depth);
    else
        check_mra_depth(params.mra_depth, params.width, params.height);
}

void pocs_wav_ask_image_params(const char* title, pocs_params& params) {
    using enum pocs_field;
    ask_pocs_params(
        title, params,
        {input_file, folder, width, height, rate, fwhm, threshold_ratio, wavelet_index, mra_depth, iterations});
    pocs_wav_check_params(params, false);
}
