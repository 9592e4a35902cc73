/*
 * Asks the TV+POCS fields, with threshold_ratio only when the thresholded iteration is chosen.
 */
#include "tv_pocs.h"

void tvpocs_ask_params(const char* title, pocs_params& params, bool threshold) {
    using enum pocs_field;
    if (threshold)
        ask_pocs_params(title, params,
                        {input_file, folder, width, height, rate, fwhm, threshold_ratio, iterations, zero_mode});
    else
        ask_pocs_params(title, params, {input_file, folder, width, height, rate, fwhm, iterations, zero_mode});
}
