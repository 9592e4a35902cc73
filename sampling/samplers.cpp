// Random k-space samplers: the centre unit and then Gaussian-drawn units of the
// centred spectrum are acquired until the share `rate` of units is held.
#include <algorithm>
#include <cmath>
#include <string>

#include "sampling.h"

namespace {

// A unit is `length` consecutive points starting at `base`; whether it is held
// is read at base + test_offset.
struct unit_shape {
    std::size_t length;
    std::size_t test_offset;
};

struct sampling_scratch {
    doubles re, im;
};

// The transformed data moves into the scratch and (re, im) are cleared: every
// point starts unacquired, and a unit is copied back from the scratch when it is
// acquired.
sampling_scratch take_spectrum(double* re, double* im, std::size_t n) {
    sampling_scratch scratch{alloc_doubles(n), alloc_doubles(n)};
    for (std::size_t i = 0; i < n; ++i) {
        scratch.re[i] = re[i];
        re[i] = 0.0;
        scratch.im[i] = im[i];
        im[i] = 0.0;
    }
    return scratch;
}

}  // namespace

std::size_t sampler_scratch_doubles(std::size_t n) { return 2 * n; }

namespace {

void acquire_unit(double* re, double* im, double* mask, const sampling_scratch& scratch, std::size_t base,
                  std::size_t length) {
    for (std::size_t x = 0; x < length; ++x) {
        re[base + x] = scratch.re[base + x];
        im[base + x] = scratch.im[base + x];
        mask[base + x] = 1.0;
    }
}

// The truncated coordinate of position value v on an axis of length L, or false
// when it falls outside 0 … L−1 (tested in doubles so no value can overflow an int).
bool axis_coordinate(double v, int length, int& coordinate) {
    if (!(v > -1.0 && v < static_cast<double>(length))) return false;
    coordinate = static_cast<int>(v);
    return true;
}

[[noreturn]] void refuse_sampling_unreachable(long long held, long long target, long long attempts) {
    fail("sampling cannot reach the rate", (std::to_string(held) + " of " + std::to_string(target) + " units after " +
                                            std::to_string(attempts) + " draws")
                                               .c_str());
}

// The draws of every sampler, after the units held from the start: until target
// units are held, draw_unit(seed, base) draws one position and gives the unit's
// base index, or false when it is off the matrix; a unit whose test point is
// already acquired is drawn again. The seed restarts with every call, so a
// pattern depends only on the parameters. More than limit attempts ends the
// program instead of drawing on forever.
template <typename Draw>
void draw_units(double* re, double* im, double* mask, const sampling_scratch& scratch, unit_shape shape, long long held,
                long long limit, long long target, Draw draw_unit) {
    std::int32_t seed = RNG_SEED;
    long long attempts = 0;
    while (held < target) {
        if (++attempts > limit) refuse_sampling_unreachable(held, target, limit);
        std::size_t base = 0;
        if (!draw_unit(&seed, base)) continue;
        if (mask[base + shape.test_offset] != 0.0) continue;
        acquire_unit(re, im, mask, scratch, base, shape.length);
        ++held;
    }
}

}  // namespace

double sampling_width_factor(double fwhm) { return fwhm / (2.0 * std::sqrt(std::log(2.0) * 2.0)); }

void check_width_parameter(double fwhm, long long target) {
    // With fwhm 0 every draw lands on the centre unit, which is already held.
    if (target > 1 && !(std::isfinite(fwhm) && fwhm != 0.0))
        fail("PDF half width must be finite and non-zero", message_number(fwhm).c_str());
}

long long sampling_target(long long units, double rate) {
    check_rate_is_number(rate);
    const double target = static_cast<double>(units) * rate;
    if (!(target < static_cast<double>(units) + 1.0)) fail("sampling rate above 1", message_number(rate).c_str());
    return target < 1.0 ? 0 : static_cast<long long>(target);
}

void acquire_kspace_rows(double* re, double* im, double* mask, int width, int height, int first, int count,
                         long long target, long long limit, double s) {
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t n = element_count(width, height);
    fft_2d_centred(+1, re, im, width, height);
    const sampling_scratch scratch = take_spectrum(re, im, n);
    for (int y = first; y < first + count; ++y) acquire_unit(re, im, mask, scratch, static_cast<std::size_t>(y) * w, w);
    const double spread_y = height * s;
    draw_units(re, im, mask, scratch, {w, w / 2}, count, limit, target, [&](std::int32_t* seed, std::size_t& base) {
        int ky;
        if (!axis_coordinate(draw_gauss(seed) * spread_y + static_cast<double>(height / 2), height, ky)) return false;
        base = static_cast<std::size_t>(ky) * w;
        return true;
    });
}

void sample_kspace_rows(double* re, double* im, double* pdf, double* mask, int width, int height, double rate,
                        double fwhm) {
    const std::size_t w = static_cast<std::size_t>(width);
    const long long limit = check_sampling_parameters(kspace_sampler::rows, width, height, 1, rate, fwhm);
    const long long target = sampling_target(height, rate);
    const double s = sampling_width_factor(fwhm);
    acquire_kspace_rows(re, im, mask, width, height, height / 2, 1, target, limit, s);
    const double q = static_cast<double>(2LL * height * height) * s * s;
    for (int y = 0; y < height; ++y) {
        const long long d = height / 2 - y;
        const double value = std::exp(static_cast<double>(-(d * d)) / q);
        for (std::size_t x = 0; x < w; ++x) pdf[static_cast<std::size_t>(y) * w + x] = value;
    }
}

void sample_kspace_points(double* re, double* im, double* pdf, double* mask, int width, int height, double rate,
                          double fwhm) {
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t n = element_count(width, height);
    const long long limit = check_sampling_parameters(kspace_sampler::points, width, height, 1, rate, fwhm);
    const long long target = sampling_target(static_cast<long long>(n), rate);
    fft_2d_centred(+1, re, im, width, height);
    const sampling_scratch scratch = take_spectrum(re, im, n);
    acquire_unit(re, im, mask, scratch, static_cast<std::size_t>(height / 2) * w + w / 2, 1);
    const double s = sampling_width_factor(fwhm);
    const double spread_x = width * s;
    const double spread_y = height * s;
    draw_units(re, im, mask, scratch, {1, 0}, 1, limit, target, [&](std::int32_t* seed, std::size_t& base) {
        const double vx = draw_gauss(seed) * spread_x + static_cast<double>(width / 2);
        const double vy = draw_gauss(seed) * spread_y + static_cast<double>(height / 2);
        int kx, ky;
        if (!axis_coordinate(vx, width, kx) || !axis_coordinate(vy, height, ky)) return false;
        base = static_cast<std::size_t>(ky) * w + static_cast<std::size_t>(kx);
        return true;
    });
    const double q = static_cast<double>(2LL * width * height) * s * s;
    for (int y = 0; y < height; ++y) {
        const long long dy = height / 2 - y;
        for (int x = 0; x < width; ++x) {
            const long long dx = x - width / 2;
            const double r = std::sqrt(static_cast<double>(dx * dx + dy * dy));
            pdf[static_cast<std::size_t>(y) * w + x] = std::exp(-(r * r) / q);
        }
    }
}

void sample_kspace_lines_3d(double* re, double* im, double* pdf, double* mask, int width, int height, int depth,
                            double rate, double fwhm) {
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    const std::size_t n = element_count(width, height, depth);
    const long long limit = check_sampling_parameters(kspace_sampler::lines_3d, width, height, depth, rate, fwhm);
    const long long target = sampling_target(static_cast<long long>(height) * depth, rate);
    fft_3d_centred(+1, re, im, width, height, depth);
    const sampling_scratch scratch = take_spectrum(re, im, n);
    auto line_base = [&](int ky, int kz) { return (static_cast<std::size_t>(kz) * h + ky) * w; };
    acquire_unit(re, im, mask, scratch, line_base(height / 2, depth / 2), w);
    const double s = sampling_width_factor(fwhm);
    const double spread_y = height * s;
    const double spread_z = depth * s;
    draw_units(re, im, mask, scratch, {w, w / 2}, 1, limit, target, [&](std::int32_t* seed, std::size_t& base) {
        const double vy = draw_gauss(seed) * spread_y + static_cast<double>(height / 2);
        const double vz = draw_gauss(seed) * spread_z + static_cast<double>(depth / 2);
        int ky, kz;
        if (!axis_coordinate(vy, height, ky) || !axis_coordinate(vz, depth, kz)) return false;
        base = line_base(ky, kz);
        return true;
    });
    const double q = static_cast<double>(2LL * height * depth) * s * s;
    for (int z = 0; z < depth; ++z) {
        const long long dz = depth / 2 - z;
        for (int y = 0; y < height; ++y) {
            const long long dy = height / 2 - y;
            const double r = std::sqrt(static_cast<double>(dy * dy + dz * dz));
            const double value = std::exp(-(r * r) / q);
            for (std::size_t x = 0; x < w; ++x) pdf[line_base(y, z) + x] = value;
        }
    }
}

void sample_kspace(kspace_sampler sampler, kspace_sampling& k, int width, int height, int depth, double rate,
                   double fwhm) {
    switch (sampler) {
        case kspace_sampler::rows:
            sample_kspace_rows(k.re.data(), k.im.data(), k.pdf.data(), k.mask.data(), width, height, rate, fwhm);
            break;
        case kspace_sampler::points:
            sample_kspace_points(k.re.data(), k.im.data(), k.pdf.data(), k.mask.data(), width, height, rate, fwhm);
            break;
        case kspace_sampler::lines_3d:
            sample_kspace_lines_3d(k.re.data(), k.im.data(), k.pdf.data(), k.mask.data(), width, height, depth, rate,
                                   fwhm);
            break;
    }
}
