// One-dimensional experiments: signal text files, the centred 1-D FFT, the
// spectrum samplers, the recoveries and the result tables of the sig_* programs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core.h"

// ---- Signal text files ------------------------------------------------------------
// One value per line, "%f\n", as write_values_txt (core.h) writes them. The reader
// takes each line (at most 255 characters, line end included; a longer line is
// taken in pieces) by atof rules; "\r\n" reads as a line end. A file with fewer
// than count lines ends the program.
void read_values_txt(const char* path, double* values, int count);

// The two files of a sampled spectrum, real parts first, each closed before the next.
void write_spectrum_files(const char* re_name, const char* im_name, const double* re, const double* im, int n);

// ---- Centred 1-D FFT -----------------------------------------------------------------
// In place; index n/2 is the origin on both sides. dir +1 forward unscaled,
// dir -1 inverse divided by n. A length that is not a power of two ends the program.
void fft_1d_centred(int dir, double* re, double* im, int n);

// Element count of a signal of n samples that must be a power of two.
std::size_t spectrum_length(int n);

// ---- Random spectrum selection ------------------------------------------------------
constexpr double SPECTRUM_FWHM_RATIO = 0.6;

// The number of kept samples, centre included: (int)(n · rate), 0 below 1. A count
// above n ends the program (the draws could never end).
int spectrum_sample_count(int n, double rate);

// Keeps the centre and Gaussian-drawn indices of a centred spectrum until
// spectrum_sample_count(n, rate) are held; every other element of every array
// becomes 0.0. The first array decides: an index whose value there is not 0.0 is
// already kept.
void select_spectrum_samples(int n, double rate, std::int32_t* seed, std::initializer_list<double*> arrays);

// ---- Spectrum samplers -----------------------------------------------------------------
// Ends the program unless a rate that a result is divided by is above 0.
void check_rate_divisor(double rate);

// Each replaces (re, im) by the scaled inverse transform of the sampled spectrum and
// writes that spectrum to its two files.
void sample_spectrum_equal(double* re, double* im, int n, int interval);
void sample_spectrum_graded(double* re, double* im, int n, double rate);
void sample_spectrum_random(double* re, double* im, int n, double rate);
// Stops after the selection: (re, im) hold the sampled spectrum, nothing is written.
void sample_spectrum_for_pocs(double* re, double* im, int n, double rate);

// ---- Denoising rules -------------------------------------------------------------------
void recover_l2(double* x, int n, double lambda);
void recover_soft(double* x, int n, double lambda);
void recover_l1_approx(double* x, int n, double lambda, double c);

// ---- Result tables ---------------------------------------------------------------------
// Columns of n doubles in one array, column k at k·n; filled in column order.
struct result_table {
    std::size_t n = 0;
    std::size_t columns = 0;
    doubles values;
    std::size_t next_column = 0;
};

// Refuses a column count that cannot be held.
result_table make_result_table(int n, long long columns);
// Copies n values into the next column.
void add_column(result_table& table, const double* src);
// The label line (labels joined by tabs), then row by row the chosen columns,
// "%f" then "\t%f". A failed write or close ends the program.
void write_result_table(const char* path, const result_table& table, const std::vector<std::string>& labels,
                        const std::vector<std::size_t>& columns);

// ---- Recoveries of sig_intuitive and sig_pocs --------------------------------------------
struct intuitive_signal {
    double* re;
    double* im;
    double* psf_re;
    double* psf_im;
    int n;
};
void sample_spectrum_with_psf(const intuitive_signal& s, double rate, result_table& table);
void recover_intuitive(const intuitive_signal& s, double threshold_ratio, int iterations, result_table& table);
// conv[h] = Σ_o psf[(h + (3n)/2 − o) mod n] · th[o] for h < n: the circular
// convolution of th with the PSF, whose index n/2 is its origin. Each sum is
// taken from +0.0 with o ascending, product then sum; conv meets neither psf nor th.
void convolve_with_psf(const double* psf, const double* th, double* conv, std::size_t n);
void recover_pocs_1d(const double* re, const double* im, int n, double lambda, int iterations, result_table& table);

// ---- Shared program frames ---------------------------------------------------------------
// Parameters that every signal program names: its files and N.
struct signal_files {
    param_text input_file = "";
    param_text output_file = "";
    int n = 0;
};

// sig_make and sig_make_noisy: spikes at drawn positions, then Gaussian noise of
// that size on every sample when there is a sigma.
int test_signal_main(const char* step, const signal_files& files, int spikes, std::optional<double> sigma);

// sig_l2, sig_soft and sig_l1approx: read, transform every sample, write.
struct denoise_program {
    bool input_step;  // announce the input step
    const char* step;
    std::function<void(double* x, int n)> recover;
};
int denoise_main(const denoise_program& program, const signal_files& files);

// sig_samp_equal, sig_samp_graded and sig_samp_random: read, sample, write re.
struct sampling_program {
    const char* step;
    std::function<void(double* re, double* im, int n)> sample;
};
int spectrum_sampling_main(const sampling_program& program, const signal_files& files);

constexpr const char* SIGNAL_INPUT_STEP = "データの入力";
constexpr const char* SIGNAL_OUTPUT_STEP = "データの出力";
constexpr const char* RANDOM_SAMPLING_STEP = "周波数空間で疎なサンプリング（ランダム）";
