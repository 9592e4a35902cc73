// k-space sampling: the centred 3-D FFT and the random samplers that turn an
// image or volume into a kspace_sampling.
#pragma once

#include <array>
#include <vector>

#include "core.h"

// Centred 3-D transform, origin and zero frequency at (W/2, H/2, D/2); passes
// x, y, z in both directions; the inverse divides by each axis in its pass.
void fft_3d_centred(int dir, double* re, double* im, int width, int height, int depth);
// Its passes in order: x, y, z.
std::array<centred_pass, 3> fft_3d_passes(int width, int height, int depth);

// The four arrays a sampler fills, owned by the program's main routine.
struct kspace_sampling {
    doubles re, im, pdf, mask;
};

// re holds the data (im and mask 0.0) on entry; on return re/im hold the
// acquired centred spectrum (0.0 elsewhere), pdf the density and mask the pattern.
void sample_kspace_rows(double* re, double* im, double* pdf, double* mask, int width, int height, double rate,
                        double fwhm);
void sample_kspace_points(double* re, double* im, double* pdf, double* mask, int width, int height, double rate,
                          double fwhm);
void sample_kspace_lines_3d(double* re, double* im, double* pdf, double* mask, int width, int height, int depth,
                            double rate, double fwhm);

// Which sampler a program simulates its acquisition with; lines_3d samples a
// volume, the other two an image (depth 1).
enum class kspace_sampler { rows, points, lines_3d };
inline bool is_volume_sampler(kspace_sampler sampler) { return sampler == kspace_sampler::lines_3d; }

// The most doubles a sampler of n elements holds at once besides the four
// arrays: the copy of the spectrum it acquires from, which outweighs the units
// of its checks. A run that writes before it samples makes sure of them first.
std::size_t sampler_scratch_doubles(std::size_t n);

// Calls the sampler on the four arrays of k (depth is used by lines_3d only).
void sample_kspace(kspace_sampler sampler, kspace_sampling& k, int width, int height, int depth, double rate,
                   double fwhm);

// Shared pieces of the samplers, also used by the band sampler.
double sampling_width_factor(double fwhm);                  // s = fwhm / (2·sqrt(2·ln 2))
long long sampling_target(long long units, double rate);    // (int)(units · rate), refused when it cannot be met
void check_width_parameter(double fwhm, long long target);  // refuses a width no draw could use

// The acquisition of sample_kspace_rows, without its checks and density, with
// rows first … first + count − 1 held before the draws (sample_kspace_rows
// holds the centre row alone): the forward centred FFT of (re, im), those rows
// acquired, then rows drawn with width factor s until target rows are held.
// More than limit attempts ends the program. pdf is not touched.
void acquire_kspace_rows(double* re, double* im, double* mask, int width, int height, int first, int count,
                         long long target, long long limit, double s);

// Hit probabilities of the coordinates 0 … length−1 of an axis for draws with
// standard deviation `spread` around length/2.
std::vector<double> axis_hit_probabilities(int length, double spread);
// The attempt limit for drawing `needed` more units among free units with these
// hit probabilities; refuses a density so narrow that the draws would practically
// never end.
long long sampling_attempt_limit(std::vector<double> free_units, long long needed);
// Refuses sizes, rate and fwhm the sampler cannot take (before anything is
// written) and returns its attempt limit.
long long check_sampling_parameters(kspace_sampler sampler, int width, int height, int depth, double rate, double fwhm);
