// The output folder of an iterative reconstruction: its name, its file names,
// the snapshot schedule and the progress lines on standard error.
#pragma once

#include <string>
#include <string_view>

#include "core.h"

// The folder name as the run uses it: trailing "/" dropped (as tab completion
// leaves them). Ends the program when the name cannot prefix the files inside
// the folder: empty, still holding a "/", or naming something that is not a folder.
void settle_run_folder(param_text& folder);

// One directory-creation call; its result is ignored, so an existing folder is accepted.
void make_run_folder(const char* folder);

// "<folder>/<folder><name>": every file of a run folder starts with the folder's name.
std::string run_file(const char* folder, std::string_view name);
// An index in a file name: three digits at least, as "%03d" writes it.
std::string run_index(int index);

// k < 10 or every tenth k.
inline bool is_snapshot_iteration(int k) { return k < 10 || k % 10 == 0; }

// "\r --- 実行中 [%03d/%03d] ---", " (RMSE = %f)", "\r --- 終　了 [%03d/%03d] ---\n".
void print_progress(int k, int iterations);
void print_rmse(double rmse);
void print_finished(int k_end, int iterations);
