// Keeping the large wavelet coefficients of an image, and the coefficient
// histograms that show how few of them there are.
#pragma once

#include <cstddef>

// For the library sort: 1 if *b > *a, −1 if *a > *b, otherwise 0 (equal, or a
// pair that does not compare), so that values come largest first.
int compare_doubles_desc(const void* a, const void* b);

// Ends the program unless percent lies in 0 … 100 (a NaN does not).
void check_keep_percent(double percent);

// T is element floor(N · percent / 100) of the values sorted largest signed
// value first (at 100, the last element, so that every coefficient stays);
// prints " 閾値：T (idx番目)" and zeroes every value whose magnitude is below T.
void apply_percentile_threshold(double* data, std::size_t n, double percent);

// (int)sqrt(N) bins between the values' own minimum and maximum, one "%d\n"
// count per line; all values in bin 0 when they are all equal.
void write_histogram(const char* path, const double* data, std::size_t n);
