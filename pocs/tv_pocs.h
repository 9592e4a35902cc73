// The TV+POCS iterations: the POCS loop with a descent step on the smoothed
// total variation of both parts of the image, then the zero correction, and
// image snapshots only: the iteration routines of the four TV+POCS programs.
#pragma once

#include "recon_frame.h"

// With the soft threshold relative to the largest real value after the descent step.
void tvpocs_iterate_thr(const recon_input& input);
// Without the threshold step (not the same as a threshold ratio of 0).
void tvpocs_iterate(const recon_input& input);
