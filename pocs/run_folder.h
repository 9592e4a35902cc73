// The output folder of an iterative reconstruction: its file names, the
// snapshot schedule, the RMSE history and the progress lines on standard error.
#pragma once

#include <string>

// File-name patterns: the folder name fills both "%s", then the index if any.
constexpr const char* RUN_KSPACE_RE = "%s/%s%03d_fre.img";
constexpr const char* RUN_KSPACE_IM = "%s/%s%03d_fim.img";
constexpr const char* RUN_IMAGE = "%s/%s%03d.img";
constexpr const char* RUN_RMSE = "%s/%s_rmse.txt";

// One directory-creation call; its result is ignored, so an existing folder is accepted.
void make_run_folder(const char* folder);

// pattern holds two "%s" (the folder) and at most one int conversion (index).
std::string run_file(const char* pattern, const char* folder, int index = 0);

// k < 10 or every tenth k.
inline bool is_snapshot_iteration(int k) { return k < 10 || k % 10 == 0; }

// "%f\n" per value, written as text; an open or write failure ends the program.
void write_rmse_txt(const char* path, const double* values, int count);

// "\r --- 実行中 [%03d/%03d] ---", " (RMSE = %f)", "\r --- 終　了 [%03d/%03d] ---\n".
void print_progress(int k, int iterations);
void print_rmse(double rmse);
void print_finished(int k_end, int iterations);
