/*
 * Refuses filter lengths and depths the transform cannot take, checking three sizes for volumes.
 */
#include "pocs_wav_iterate.h"
#include "wavelet.h"

void pocs_wav_check_params(const recon_params& params, bool volume) {
    check_wavelet_filter_length(params.wavelet_index);
    if (volume)
        check_mra_depth(params.mra_depth, params.width, params.height, params.depth);
    else
        check_mra_depth(params.mra_depth, params.width, params.height);
}
