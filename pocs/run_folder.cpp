/*
 * Settles the output folder name, builds run file paths and index strings, and prints progress
 * lines on standard error.
 */
#include "run_folder.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

void settle_run_folder(param_text& folder) {
    std::size_t length = std::strlen(folder);
    while (length > 0 && folder[length - 1] == '/') folder[--length] = '\0';
    if (length == 0) fail("output folder name empty", folder);
    // The name is also the first part of every file name inside the folder.
    if (std::strchr(folder, '/') != nullptr) fail("output folder name holds a \"/\"", folder);
    std::error_code ignored;
    // A missing path reports not existing and passes; the folder is made later by make_run_folder.
    const std::filesystem::file_status status = std::filesystem::status(folder, ignored);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
        fail("output folder name exists and is not a folder", folder);
}

void make_run_folder(const char* folder) {
    std::error_code ignored;
    std::filesystem::create_directory(folder, ignored);
}

// For folder "n015" and name "x" the result is "n015/n015x".
std::string run_file(const char* folder, std::string_view name) {
    std::string path = folder;
    path += '/';
    path += folder;
    path += name;
    return path;
}

std::string run_index(int index) {
    char digits[16];
    // 7 gives "007", 1234 gives "1234"; 16 bytes hold any int.
    std::snprintf(digits, sizeof digits, "%03d", index);
    return digits;
}

void print_progress(int k, int iterations) { std::fprintf(stderr, "\r --- 実行中 [%03d/%03d] ---", k, iterations); }

void print_rmse(double rmse) { std::fprintf(stderr, " (RMSE = %f)", drop_nan_sign(rmse)); }

void print_finished(int k_end, int iterations) {
    std::fprintf(stderr, "\r --- 終　了 [%03d/%03d] ---\n", k_end, iterations);
}
