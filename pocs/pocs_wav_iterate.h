// The POCS iteration with its soft threshold in the wavelet domain.
#pragma once

#include "recon_frame.h"

// Each iteration analyses the image's real and imaginary parts with the
// multi-level Daubechies transform (wavelet_index, mra_depth), thresholds every
// coefficient relative to the real part's largest, and synthesises both again.
void pocs_wav_iterate(const recon_input& input);     // images
void pocs_wav_iterate_3d(const recon_input& input);  // volumes

// Ends the program, before anything is written, when the filter length is not
// in the table or mra_depth asks for more levels than the sizes can take.
void pocs_wav_check_params(const recon_params& params, bool volume);
