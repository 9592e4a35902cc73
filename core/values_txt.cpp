// Text files of values: "%f" values, one row a line, tab-separated. The values
// are formatted into a buffer of the writer's own and go out in large writes:
// printf's formatting of each value one call at a time was most of the time of
// the programs that write long signals.
#include <charconv>
#include <cstdio>

#include "core.h"

namespace {

// Bytes formatted before they are written out.
constexpr std::size_t TEXT_BUFFER_BYTES = std::size_t{1} << 16;

}  // namespace

char* put_fixed(char* out, double x) {
    return std::to_chars(out, out + FIXED_TEXT_MAX, x, std::chars_format::fixed, 6).ptr;
}

void write_value_rows(const char* path, std::string_view head, std::span<const double* const> columns,
                      std::size_t rows) {
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) fail_file_open(path);
    bool ok = head.empty() || std::fwrite(head.data(), 1, head.size(), file) == head.size();
    char buffer[TEXT_BUFFER_BYTES];
    char* end = buffer;
    // Writes the buffer out unless a value, its tab and a line end still fit.
    const auto keep_room = [&] {
        if (static_cast<std::size_t>(buffer + TEXT_BUFFER_BYTES - end) >= FIXED_TEXT_MAX + 2) return;
        const std::size_t used = static_cast<std::size_t>(end - buffer);
        ok = ok && std::fwrite(buffer, 1, used, file) == used;
        end = buffer;
    };
    // The first failed write ends the rows: the file is reported either way.
    for (std::size_t r = 0; r < rows && ok; ++r) {
        keep_room();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) {
                keep_room();
                *end++ = '\t';
            }
            end = put_fixed(end, columns[c][r]);
        }
        *end++ = '\n';
    }
    const std::size_t used = static_cast<std::size_t>(end - buffer);
    ok = ok && (used == 0 || std::fwrite(buffer, 1, used, file) == used);
    if (std::fclose(file) != 0 || !ok) fail("file write", path);
}

void write_values_txt(const char* path, const double* values, int count) {
    const double* const columns[] = {values};
    write_value_rows(path, {}, columns, count > 0 ? static_cast<std::size_t>(count) : 0);
}
