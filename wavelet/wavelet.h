// Periodic orthonormal Daubechies wavelet transforms of lines and images,
// in place, with the filter table they are built from.
#pragma once

#include "core.h"

constexpr int DAUB_ROW_LEN = 20;
constexpr int DAUB_ROWS = 10;

// Row r (1 … 10) holds the 2r low-pass coefficients of the length-2r filter,
// then zeros; a filter length n selects row n/2. Row 0 holds no filter.
extern const double daub_table[DAUB_ROWS + 1][DAUB_ROW_LEN];

// An even length from 2 to 20, the lengths the table holds.
bool is_wavelet_filter_length(int n);
// Ends the program unless n is such a length.
void check_wavelet_filter_length(int n);

// Ends the program unless every level of the multi-level transforms at
// mra_depth (−L is L levels; 0 or more is none) meets an even side of at least
// 2 on every axis of an image, or of a volume with its depth. The message
// names the parameter and the side.
void check_mra_depth(int mra_depth, int width, int height);
void check_mra_depth(int mra_depth, int width, int height, int depth);

// lo is row n/2 of the table, hi[i] = (−1)^i · lo[n−1−i]; n is checked.
struct wavelet_filters {
    doubles lo;
    doubles hi;
};
wavelet_filters make_wavelet_filters(int n);

// One level of a line of len (even) values: approximation in x[0 … len/2−1],
// detail in x[len/2 … len−1]; the index wraps around the line.
void dwt_level_1d(double* x, int len, int n, const double* lo, const double* hi);
void idwt_level_1d(double* x, int len, int n, const double* lo, const double* hi);

// One level of a contiguous width × height block: analysis does every row,
// then every column; synthesis every column, then every row.
void dwt_level_2d(double* block, int width, int height, int n, const double* lo, const double* hi);
void idwt_level_2d(double* block, int width, int height, int n, const double* lo, const double* hi);

// levels: a negative count, −4 is four levels, each on the top-left block that
// still holds approximation coefficients (Mallat layout); 0 or more leaves the
// image unchanged.
void dwt_multilevel_2d(double* image, int width, int height, int n, int levels);
void idwt_multilevel_2d(double* image, int width, int height, int n, int levels);

// The checks of the wavelet image programs, made after the dialogue so that
// nothing is written: the image has values, n is a table length, and every
// level of mra_depth fits width and height.
void check_wavelet_image(int width, int height, int n, int mra_depth);
