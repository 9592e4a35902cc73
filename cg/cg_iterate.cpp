// Nonlinear conjugate gradients on the objective, from a zero start: backtracking
// line search, zero correction, optional soft threshold, Fletcher–Reeves update.
// One loop serves both iterations; they differ in the folder, the snapshots and
// the threshold step.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "cg.h"
#include "pocs_ops.h"
#include "run_folder.h"
#include "zero_correct.h"

namespace {

// Snapshot names after the folder name: "_007_1mk1r.img" with full snapshots,
// "007_1mk1r.img" for the thresholded estimate.
constexpr const char* CG_ESTIMATE_RE = "_1mk1r.img";
constexpr const char* CG_ESTIMATE_IM = "_1mk1i.img";
constexpr const char* CG_GRADIENT_RE = "_2gk1r.img";
constexpr const char* CG_GRADIENT_IM = "_2gk1i.img";
constexpr const char* CG_DIRECTION_RE = "_3dmkr.img";
constexpr const char* CG_DIRECTION_IM = "_3dmki.img";

constexpr double ARMIJO_CONSTANT = 0.05;
constexpr double SHRINK_FACTOR = 0.6;

struct cg_form {
    bool make_folder;     // the thresholded form creates its folder itself
    bool full_snapshots;  // estimate, gradient and direction; otherwise the real estimate only
    bool threshold;       // at the parameters' threshold ratio
};

struct complex_array {
    doubles re, im;
};

complex_array alloc_complex(std::size_t n) { return {alloc_doubles(n), alloc_doubles(n)}; }

// ⟨a, b⟩: the real part of the complex inner product, summed in index order.
double inner_product(const complex_array& a, const complex_array& b, std::size_t n) {
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i) s += a.re[i] * b.re[i] + a.im[i] * b.im[i];
    return s;
}

// The acquired k-space and the weights of one run, with the scratch that every
// objective and gradient of the run shares.
struct cg_problem {
    const double* y_re;
    const double* y_im;
    int width, height;
    cg_weights weights;
    cg_workspace work;

    double objective(const complex_array& x) {
        return compute_objective(work, x.re.data(), x.im.data(), y_re, y_im, width, height, weights.wavelet,
                                 weights.tv);
    }
    void gradient(complex_array& g, const complex_array& x) {
        compute_objective_gradient(work, g.re.data(), g.im.data(), x.re.data(), x.im.data(), y_re, y_im, width, height,
                                   weights.wavelet, weights.tv);
    }
};

struct line_search_result {
    bool found;
    double t, f_x, slope;
};

// Backtracking until (t · 0.05) · ⟨d, g⟩ + f(x) ≥ f(x + t·d); f(x) and ⟨d, g⟩
// are the same in every trial and are taken once. Ends unfound when the test
// can never hold: f(x) or ⟨d, g⟩ is not a number, or t has reached the smallest
// double, where every further trial would repeat the last one.
line_search_result line_search(cg_problem& problem, const complex_array& x, const complex_array& d,
                               const complex_array& g, complex_array& trial, std::size_t n) {
    line_search_result r{false, 1.0, 0.0, 0.0};
    for (bool first = true;; first = false) {
        for (std::size_t i = 0; i < n; ++i) {
            trial.re[i] = d.re[i] * r.t + x.re[i];
            trial.im[i] = d.im[i] * r.t + x.im[i];
        }
        const double f_trial = problem.objective(trial);
        if (first) {
            r.f_x = problem.objective(x);
            r.slope = inner_product(d, g, n);
            if (std::isnan(r.f_x) || std::isnan(r.slope)) return r;
        }
        if ((r.t * ARMIJO_CONSTANT) * r.slope + r.f_x >= f_trial) {
            r.found = true;
            return r;
        }
        const double shorter = r.t * SHRINK_FACTOR;
        if (shorter == r.t) return r;
        r.t = shorter;
    }
}

// A full snapshot: "<folder>/<folder>_<number><suffix>".
void write_snapshot(const char* suffix, const char* folder, int number, const doubles& values) {
    const std::string name = std::string("_").append(run_index(number)).append(suffix);
    write_image_f32(run_file(folder, name).c_str(), values.data(), values.size());
}

void write_histories(const char* folder, const doubles& rmse_re, const doubles& rmse_im, int count) {
    write_values_txt(run_file(folder, "_rmse_re.txt").c_str(), rmse_re.data(), count);
    write_values_txt(run_file(folder, "_rmse_im.txt").c_str(), rmse_im.data(), count);
}

std::size_t rmse_history_length(int iterations) { return iterations > 0 ? static_cast<std::size_t>(iterations) : 0; }

void run_cg(const recon_input& input, cg_weights weights, const cg_form& form) {
    const recon_params& p = input.params;
    const int iterations = p.iterations;
    const char* folder = p.folder;
    check_cg_sizes(p.width, p.height);
    const std::size_t n = element_count(p.width, p.height);
    const std::size_t history = rmse_history_length(iterations);
    complex_array x = alloc_complex(n), trial = alloc_complex(n), x_new = alloc_complex(n);
    complex_array g = alloc_complex(n), g_new = alloc_complex(n), d = alloc_complex(n);
    doubles rmse_re = alloc_doubles(history), rmse_im = alloc_doubles(history);
    const doubles zeros = alloc_doubles(n);  // the imaginary part's RMSE is taken against zeros
    cg_problem problem{input.re, input.im, p.width, p.height, weights, make_cg_workspace(p.width, p.height)};

    if (form.make_folder) make_run_folder(folder);
    problem.gradient(g, x);  // x is zero
    for (std::size_t i = 0; i < n; ++i) {
        d.re[i] = -g.re[i];
        d.im[i] = -g.im[i];
    }

    int k = 0;
    for (; k < iterations; ++k) {
        print_progress(k, iterations);
        const line_search_result search = line_search(problem, x, d, g, trial, n);
        if (!search.found) {
            write_histories(folder, rmse_re, rmse_im, k);
            char detail[160];
            std::snprintf(detail, sizeof detail, "iteration %03d/%03d, objective %g, slope %g, t = %g", k, iterations,
                          drop_nan_sign(search.f_x), drop_nan_sign(search.slope), drop_nan_sign(search.t));
            std::fputs("\n", stderr);
            fail("line search cannot satisfy its test", detail);
        }
        const double t = search.t;
        std::fprintf(stderr, " t = %f", drop_nan_sign(t));
        std::swap(x_new, trial);  // the accepted trial point x + t·d
        zero_correct(x_new.re.data(), x_new.im.data(), n, p.zero_mode);

        const bool snapshot = is_cg_snapshot_iteration(k);
        const int number = k + 1;
        if (snapshot && form.full_snapshots) {
            write_snapshot(CG_ESTIMATE_RE, folder, number, x_new.re);
            write_snapshot(CG_ESTIMATE_IM, folder, number, x_new.im);
        } else if (snapshot) {
            write_image_f32(run_file(folder, run_index(number) + CG_ESTIMATE_RE).c_str(), x_new.re.data(), n);
        }
        if (form.threshold) soft_threshold_by_max(x_new.re.data(), x_new.im.data(), n, p.threshold_ratio);

        rmse_re[k] = compute_rmse(x_new.re.data(), input.reference, n);
        rmse_im[k] = compute_rmse(x_new.im.data(), zeros.data(), n);
        print_rmse(rmse_re[k]);

        problem.gradient(g_new, x_new);
        if (snapshot && form.full_snapshots) {
            write_snapshot(CG_GRADIENT_RE, folder, number, g_new.re);
            write_snapshot(CG_GRADIENT_IM, folder, number, g_new.im);
        }
        // A zero previous gradient would give 0/0: restart along −g_new instead.
        const double g_norm = inner_product(g, g, n);
        const double gamma = g_norm == 0.0 ? 0.0 : inner_product(g_new, g_new, n) / g_norm;
        std::fprintf(stderr, ", gamma = %f", drop_nan_sign(gamma));
        for (std::size_t i = 0; i < n; ++i) {
            d.re[i] = gamma * d.re[i] - g_new.re[i];
            d.im[i] = gamma * d.im[i] - g_new.im[i];
        }
        if (snapshot && form.full_snapshots) {
            write_snapshot(CG_DIRECTION_RE, folder, number, d.re);
            write_snapshot(CG_DIRECTION_IM, folder, number, d.im);
        }
        std::swap(x, x_new);
        std::swap(g, g_new);
    }

    print_finished(k, iterations);
    write_histories(folder, rmse_re, rmse_im, k);
}

}  // namespace

std::size_t cg_iteration_doubles(std::size_t n, int iterations) {
    return 6 * 2 * n + n + 4 * n + 2 * rmse_history_length(iterations);
}

void tvwcg_1d_iterate(const recon_input& input, cg_weights weights) { run_cg(input, weights, {false, true, false}); }

void tvwcg_iterate_thr(const recon_input& input, cg_weights weights) { run_cg(input, weights, {true, false, true}); }

void tvwcg_iterate(const recon_input& input, cg_weights weights) { run_cg(input, weights, {true, false, false}); }
