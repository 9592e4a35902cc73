// Shared numerical core: program frame and dialogue, raw float32 images, text
// files of values, the process-wide random generator, and the radix-2 FFT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// ---- Failures ------------------------------------------------------------
// Every failure is reported as " Error : <what> [<detail>].\n" on standard error
// and ends the process with status 1 through the standard exit, so that stdio
// output already written is flushed and files already written stay as they are.
[[noreturn]] void fail(const char* what, const char* detail);
[[noreturn]] void fail_file_open(const char* path);

// A number for a message: x itself, but a NaN with its sign cleared, so that
// printf and std::to_string show "nan" whichever sign the arithmetic that formed
// it gave (that depends on the compiler and the processor). Files of values
// are written as they are.
double drop_nan_sign(double x);
// drop_nan_sign(x) written with "%f", for a message's detail.
std::string message_number(double x);

// ---- Parameter dialogue ---------------------------------------------------
enum param_kind { PARAM_TEXT, PARAM_INT, PARAM_REAL };

constexpr int PARAM_TEXT_SIZE = 50;   // 49 bytes of text and the NUL
constexpr int PARAM_LINE_SIZE = 256;  // one answer line of at most 255 bytes

struct param_entry {
    const char* prompt;
    param_kind kind;
    void* value;  // char[PARAM_TEXT_SIZE], int or double, after kind
};

using param_text = char[PARAM_TEXT_SIZE];

constexpr param_entry text_param(const char* prompt, param_text& slot) { return {prompt, PARAM_TEXT, slot}; }
constexpr param_entry int_param(const char* prompt, int& value) { return {prompt, PARAM_INT, &value}; }
constexpr param_entry real_param(const char* prompt, double& value) { return {prompt, PARAM_REAL, &value}; }

// Asks every entry in order; an empty answer or the end of input keeps the value.
// The first thing every program does: it also makes standard output line
// buffered and sets end_on_failed_allocation.
void ask_params(const char* banner, const param_entry* entries, int count);
template <std::size_t N>
void ask_params(const char* banner, const param_entry (&table)[N]) {
    ask_params(banner, table, static_cast<int>(N));
}

// " *** <title> ***\n" on standard output, before the step starts.
void print_step(const char* title);

// ---- Sizes and arrays -----------------------------------------------------
// Element count of a width × height × depth array. Refuses (fail) a negative
// size or a count whose bytes cannot be held, instead of wrapping it.
std::size_t element_count(int width, int height, int depth = 1);

// Ends the program when a sampling rate is not a number: no bound on it can
// catch one, since every comparison with it is false.
void check_rate_is_number(double rate);

// A heap array of count doubles, all 0.0; a failed allocation ends the program
// with " Error : memory allocation [<count> doubles].".
using doubles = std::vector<double>;
doubles alloc_doubles(std::size_t count);

// Scratch of count doubles left unset, for a routine that writes every place
// before it reads it; a failed allocation ends the program as for alloc_doubles.
std::unique_ptr<double[]> alloc_scratch(std::size_t count);

// Ends the program as alloc_doubles does unless count doubles can be had now;
// they are given back at once. A run asks, before its first file, for the
// scratch that a later step takes, so that running out of memory stops it
// before it writes anything.
void check_doubles_available(std::size_t count);

// From now on any other allocation that fails (a container, a string) ends the
// program as " Error : memory allocation [standard library].", status 1,
// instead of an uncaught exception.
void end_on_failed_allocation();

// Releases arrays in the order given (the frame releases in allocation order).
template <typename... Arrays>
void release_arrays(Arrays&... arrays) {
    (std::vector<typename Arrays::value_type>().swap(arrays), ...);
}

// ---- Raw float32 image files -----------------------------------------------
// Little-endian IEEE-754 binary32 values, no header; the count comes from the caller.
// A file holding fewer than count values ends the program with an error.
void read_image_f32(const char* path, double* dst, std::size_t count);
// Rounds each double to the nearest float32; a failed write or close is an error.
void write_image_f32(const char* path, const double* src, std::size_t count);

// ---- Text files of values ------------------------------------------------------
// The most bytes that put_fixed writes for one double: a sign, the 309 integer
// digits of the largest, the point and six decimals.
constexpr std::size_t FIXED_TEXT_MAX = 320;
// x as printf's "%f" writes it in the C locale, which the programs keep: six
// decimals rounded to the nearest, ties to even ("-0.000000" for -0.0), "inf",
// "-inf", and "nan" or "-nan" after the NaN's sign. out has room for
// FIXED_TEXT_MAX bytes; returns the end of what was written.
char* put_fixed(char* out, double x);

// Opens path for writing as text ("w"), writes head and then rows lines, line r
// holding columns[0][r] as "%f" and every further columns[c][r] as "\t%f", each
// line ended by "\n", and closes it. A failed open ends the program with
// fail_file_open, a failed write or close with "file write".
void write_value_rows(const char* path, std::string_view head, std::span<const double* const> columns,
                      std::size_t rows);

// "%f\n" per value, written as text (the RMSE histories, the signal files); count
// 0 leaves an empty file. A failed open, write or close ends the program.
void write_values_txt(const char* path, const double* values, int count);

// ---- Random numbers ---------------------------------------------------------
constexpr std::int32_t RNG_SEED = 999;
constexpr int RNG_SHUFFLE_SIZE = 32;

struct rng_state {
    std::int32_t last = 0;  // 0: shuffle table not built yet
    std::int32_t shuffle[RNG_SHUFFLE_SIZE] = {};
    int has_spare = 0;
    double spare = 0.0;
};
extern rng_state rng;  // process-wide, for the whole run

double draw_uniform(std::int32_t* seed);  // (0, 0.99999988]
double draw_gauss(std::int32_t* seed);    // standard normal, polar method

// ---- FFT ---------------------------------------------------------------------
// Twice 3.14159265358979, not the double nearest to 2π: the tables use this constant.
constexpr double FFT_TWO_PI = 6.28318530717958;

bool is_fft_length(long long n);  // a power of two, at least 1
// Ends the program unless n is a power of two (what names the axis in the message).
void check_fft_length(const char* what, long long n);

struct fft_tables {
    std::vector<double> sin_tbl;  // n/2
    std::vector<double> cos_tbl;  // n/2
    std::vector<int> bitrev;      // n
};

void make_fft_tables(int n, double* sin_tbl, double* cos_tbl, int* bitrev);
// The sine table alone (n ≥ 4) and the bit-reversal table alone, as make_fft_tables fills them.
void make_fft_sines(int n, double* sin_tbl);
// Entries first … last − 1 of that sine table, the same values.
void make_fft_sines(int n, double* sin_tbl, int first, int last);
void make_bit_reversal(int n, int* bitrev);
fft_tables make_fft_tables(int n);  // allocates and fills; n must be a power of two

// In place; dir +1 forward unscaled, dir -1 inverse divided by n.
void fft_1d(int dir, int n, double* re, double* im, const double* sin_tbl, const double* cos_tbl, const int* bitrev);
void fft_1d(int dir, int n, double* re, double* im, const fft_tables& tables);

// One pass of a centred transform: every line of length points spaced by stride,
// starting at o·outer_step + i·inner_step, is transformed with its halves exchanged
// before and after, so that index length/2 is the origin on both sides.
struct centred_lines {
    std::size_t outer_count, outer_step, inner_count, inner_step;
};
// A pass as the multi-dimensional transforms run it: lines of `length` points
// spaced by stride.
struct centred_pass {
    int length;
    std::size_t stride;
    centred_lines lines;
};
void fft_centred_pass(int dir, double* re, double* im, int length, std::size_t stride, const centred_lines& lines);
// The same pass reading its lines from (src_re, src_im) and writing them into
// (re, im) at the same places: the bits of copying the source's lines into re
// and im and transforming them there. The source must be re and im themselves
// or overlap neither; places of re and im on no line are left as they are.
void fft_centred_pass(int dir, const double* src_re, const double* src_im, double* re, double* im, int length,
                      std::size_t stride, const centred_lines& lines);

// Centred 2-D transform, origin and zero frequency at (width/2, height/2).
void fft_2d_centred(int dir, double* re, double* im, int width, int height);
// The transform of (src_re, src_im) left in (re, im), the source unchanged: the
// bits of copying the source into re and im and transforming them in place. The
// row pass reads the source, the column pass works on re and im; the source must
// be re and im themselves (fft_2d_centred) or overlap neither.
void fft_2d_centred_from(int dir, const double* src_re, const double* src_im, double* re, double* im, int width,
                         int height);
