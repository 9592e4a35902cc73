// The POCS iteration with its soft threshold in the wavelet domain.
#pragma once

#include "pocs_main.h"

// Each iteration analyses the image's real and imaginary parts with the
// multi-level Daubechies transform (wavelet_index, mra_depth), thresholds every
// coefficient relative to the real part's largest, and synthesises both again.
void pocs_wav_iterate(const pocs_input& input);     // images
void pocs_wav_iterate_3d(const pocs_input& input);  // volumes

// Ends the program, before anything is written, when the filter length is not
// in the table or the depth asks for more levels than the sizes can take.
void pocs_wav_check_params(const pocs_params& params, bool volume);

// The dialogue of the two image programs, which share their table, then the checks.
void pocs_wav_ask_image_params(const char* title, pocs_params& params);
