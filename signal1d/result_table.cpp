// The result tables of sig_intuitive and sig_pocs, written as tab-separated text.
#include <climits>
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
    std::string head;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i > 0) head += '\t';
        head += labels[i];
    }
    head += '\n';
    std::vector<const double*> starts;
    for (std::size_t c : columns) starts.push_back(table.values.data() + c * table.n);
    write_value_rows(path, head, starts, table.n);
}
