// Signal text files: the reader of one "%f" value per line, and the two files of a
// sampled spectrum.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "signal1d.h"

namespace {

constexpr int LINE_SIZE = 256;  // at most 255 characters and the terminating zero

using file_ptr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Reads the next piece of at most LINE_SIZE − 1 characters like fgets, with "\r\n"
// taken as "\n" (a text-mode reader's view of such a file). False at the end of the file.
bool read_piece(std::FILE* file, char (&line)[LINE_SIZE]) {
    int length = 0;
    while (length < LINE_SIZE - 1) {
        int c = std::getc(file);
        if (c == EOF) break;
        if (c == '\r') {
            const int next = std::getc(file);
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                std::ungetc(next, file);
            }
        }
        line[length++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    line[length] = '\0';
    return length > 0;
}

}  // namespace

void read_values_txt(const char* path, double* values, int count) {
    std::FILE* raw = std::fopen(path, "r");
    if (raw == nullptr) fail_file_open(path);
    file_ptr file(raw, std::fclose);
    char line[LINE_SIZE];
    for (int i = 0; i < count; ++i) {
        // Past the end there is no value to take; going on would invent one.
        if (!read_piece(file.get(), line)) {
            // A folder opens like a file but cannot be read.
            if (std::ferror(file.get()) != 0) fail("file read", path);
            fail("file shorter than the data count",
                 (std::string(path) + ": " + std::to_string(i) + " of " + std::to_string(count) + " values").c_str());
        }
        values[i] = std::strtod(line, nullptr);
    }
}

void write_spectrum_files(const char* re_name, const char* im_name, const double* re, const double* im, int n) {
    write_values_txt(re_name, re, n);
    write_values_txt(im_name, im, n);
}
