// Text files of values: one "%f" value per line.
#include <cstdio>

#include "core.h"

void write_values_txt(const char* path, const double* values, int count) {
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) fail_file_open(path);
    bool ok = true;
    for (int i = 0; i < count; ++i) ok = std::fprintf(file, "%f\n", values[i]) > 0 && ok;
    if (std::fclose(file) != 0 || !ok) fail("file write", path);
}
