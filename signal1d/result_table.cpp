// The result tables of sig_intuitive and sig_pocs, written as tab-separated text.
#include <climits>
#include <cstdio>
#include <string>

#include "signal1d.h"

result_table make_result_table(int n, long long columns) {
    if (columns > INT_MAX)
        fail("size too large", ("N " + std::to_string(n) + ", " + std::to_string(columns) + " columns").c_str());
    result_table table;
    table.values = alloc_doubles(element_count(n, static_cast<int>(columns)));
    table.n = static_cast<std::size_t>(n);
    table.columns = static_cast<std::size_t>(columns);
    return table;
}

void add_column(result_table& table, const double* src) {
    double* column = table.values.data() + table.next_column * table.n;
    for (std::size_t r = 0; r < table.n; ++r) column[r] = src[r];
    ++table.next_column;
}

void write_result_table(const char* path, const result_table& table, const std::vector<std::string>& labels,
                        const std::vector<std::size_t>& columns) {
    // Made before the file is opened, which empties it: memory that runs out
    // here leaves an earlier run's table as it was.
    std::string line;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i > 0) line += '\t';
        line += labels[i];
    }
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) fail_file_open(path);
    bool ok = std::fprintf(file, "%s\n", line.c_str()) > 0;
    for (std::size_t r = 0; r < table.n; ++r) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            ok = std::fprintf(file, i == 0 ? "%f" : "\t%f", table.values[columns[i] * table.n + r]) > 0 && ok;
        ok = std::fputc('\n', file) != EOF && ok;
    }
    if (std::fclose(file) != 0 || !ok) fail("file write", path);
}
