#include "run_folder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core.h"

void make_run_folder(const char* folder) {
    std::error_code ignored;
    std::filesystem::create_directory(folder, ignored);
}

std::string run_file(const char* pattern, const char* folder, int index) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int length = std::snprintf(nullptr, 0, pattern, folder, folder, index);
    std::vector<char> name(static_cast<std::size_t>(length) + 1);
    std::snprintf(name.data(), name.size(), pattern, folder, folder, index);
#pragma GCC diagnostic pop
    return name.data();
}

void write_rmse_txt(const char* path, const double* values, int count) {
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) fail_file_open(path);
    bool ok = true;
    for (int i = 0; i < count; ++i) ok = std::fprintf(file, "%f\n", values[i]) > 0 && ok;
    if (std::fclose(file) != 0 || !ok) fail("file write", path);
}

void print_progress(int k, int iterations) { std::fprintf(stderr, "\r --- 実行中 [%03d/%03d] ---", k, iterations); }

void print_rmse(double rmse) { std::fprintf(stderr, " (RMSE = %f)", rmse); }

void print_finished(int k_end, int iterations) {
    std::fprintf(stderr, "\r --- 終　了 [%03d/%03d] ---\n", k_end, iterations);
}
