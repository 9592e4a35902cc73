// The TV+POCS iterations: the POCS loop with a descent step on the smoothed
// total variation of both parts of the image, then the zero correction, and
// image snapshots only. Called by pocs_main in the four TV+POCS programs.
#pragma once

#include "pocs_main.h"

// With the soft threshold relative to the largest real value after the descent step.
void tvpocs_iterate_thr(const pocs_input& input);
// Without the threshold step (not the same as a threshold ratio of 0).
void tvpocs_iterate(const pocs_input& input);

// The dialogue of the TV+POCS programs: nine parameters with the threshold ratio,
// eight without it; the program supplies its title and its defaults in params.
void tvpocs_ask_params(const char* title, pocs_params& params, bool threshold);
