// Intuitive recovery from a randomly sampled spectrum: threshold, convolve with
// the point-spread function, subtract; every step is a column of the result table.
#include <numeric>
#include <string>

#include "signal1d.h"

namespace {

// Parameters of sig_intuitive, filled with defaults and then with the user's answers.
struct sig_intuitive_params {
    signal_files files;
    double rate;
    double threshold_ratio;
    int iterations;
};

sig_intuitive_params sig_intuitive_ask_params() {
    sig_intuitive_params p = {.files = {.input_file = "n001.txt", .output_file = "n026.txt", .n = 128},
                              .rate = 0.5,
                              .threshold_ratio = 0.6,
                              .iterations = 3};
    // The table order fixes the prompt numbers 1 to 6.
    const param_entry table[] = {
        text_param(" 1．入力する1次元データのファイル名 <txt> ", p.files.input_file),
        text_param(" 2．出力する処理後のファイル名      <txt> ", p.files.output_file),
        int_param(" 3．1次元データの総データ数 ", p.files.n),
        real_param(" 4．データ収集率            ", p.rate),
        real_param(" 5．閾値の大きさ            ", p.threshold_ratio),
        int_param(" 6．繰り返し回数            ", p.iterations),
    };
    ask_params("ランダムサンプリングデータから直感的に信号を復元するプログラム", table);
    return p;
}

void write_intuitive_table(const sig_intuitive_params& p, const result_table& results) {
    // The labels follow the order of the add_column calls: seven fixed columns, then three per
    // iteration. Every column is written.
    std::vector<std::string> labels = {"入力", "k空間（実部）", "k空間（虚部）", "疎（実部）", "疎（虚部）", "実データ",
                                       "PSF"};
    for (int i = 1; i <= p.iterations; ++i) {
        const std::string m = std::to_string(i);
        labels.insert(labels.end(), {"閾値処理(" + m + ")", "重畳積分(" + m + ")", "更新後(" + m + ")"});
    }
    std::vector<std::size_t> columns(results.columns);
    std::iota(columns.begin(), columns.end(), std::size_t{0});
    write_result_table(p.files.output_file, results, labels, columns);
}

int sig_intuitive_main(const sig_intuitive_params& p) {
    // The seven fixed columns and three per iteration must all have room.
    if (p.iterations < 0) fail("iteration count below 0", std::to_string(p.iterations).c_str());
    const int n = p.files.n;
    const std::size_t length = spectrum_length(n);
    doubles re = alloc_doubles(length), im = alloc_doubles(length);
    doubles psf_re = alloc_doubles(length), psf_im = alloc_doubles(length);
    // s only points into the four arrays; they are released at the end by their owners.
    const intuitive_signal s{re.data(), im.data(), psf_re.data(), psf_im.data(), n};
    // Computed in long long, so a large iteration count reaches make_result_table's INT_MAX
    // refusal instead of overflowing int.
    result_table results = make_result_table(n, 3LL * p.iterations + 7);

    print_step(SIGNAL_INPUT_STEP);
    read_values_txt(p.files.input_file, re.data(), n);
    add_column(results, re.data());
    // With an impulse at the centred origin, sampling psf_re leaves it holding exactly the
    // point-spread function of the selection pattern.
    psf_re[length / 2] = 1.0;  // a unit impulse at the origin; im and psf_im are 0.0

    print_step(RANDOM_SAMPLING_STEP);
    sample_spectrum_with_psf(s, p.rate, results);
    print_step("直感的信号復元");
    recover_intuitive(s, p.threshold_ratio, p.iterations, results);

    print_step(SIGNAL_OUTPUT_STEP);
    write_intuitive_table(p, results);
    release_arrays(re, im, psf_re, psf_im, results.values);
    return 0;
}

}  // namespace

int main() { return sig_intuitive_main(sig_intuitive_ask_params()); }
