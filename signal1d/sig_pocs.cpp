// POCS recovery from a randomly sampled spectrum: soft threshold in the signal
// domain, measured samples restored in the frequency domain.
#include <string>

#include "signal1d.h"

namespace {

struct sig_pocs_params {
    signal_files files;
    double rate;
    double lambda;
    int iterations;
};

sig_pocs_params sig_pocs_ask_params() {
    sig_pocs_params p = {.files = {.input_file = "n001.txt", .output_file = "n009.txt", .n = 128},
                         .rate = 0.5,
                         .lambda = 0.1,
                         .iterations = 20};
    const param_entry table[] = {
        text_param(" 1．入力する1次元データのファイル名 <txt> ", p.files.input_file),
        text_param(" 2．出力する処理後のファイル名      <txt> ", p.files.output_file),
        int_param(" 3．1次元データの総データ数 ", p.files.n),
        real_param(" 4．データ収集率            ", p.rate),
        real_param(" 5．閾値の大きさ            ", p.lambda),
        int_param(" 6．繰り返し回数            ", p.iterations),
    };
    ask_params("POCS逐次近似法による信号の復元をするプログラム", table);
    return p;
}

// Iterations 0 to 10 and every tenth; the other columns are kept but not written.
void write_pocs_table(const sig_pocs_params& p, const result_table& results) {
    std::vector<std::string> labels;
    std::vector<std::size_t> columns;
    for (int i = 0; i <= p.iterations; ++i) {
        if (i > 10 && i % 10 != 0) continue;
        labels.push_back(std::to_string(i) + "回目");
        columns.push_back(static_cast<std::size_t>(i));
    }
    write_result_table(p.files.output_file, results, labels, columns);
}

int sig_pocs_main(const sig_pocs_params& p) {
    // The final estimate needs a column of its own.
    if (p.iterations < 0) fail("iteration count below 0", std::to_string(p.iterations).c_str());
    const int n = p.files.n;
    const std::size_t length = spectrum_length(n);
    doubles re = alloc_doubles(length), im = alloc_doubles(length);
    result_table results = make_result_table(n, p.iterations + 1LL);

    print_step(SIGNAL_INPUT_STEP);
    read_values_txt(p.files.input_file, re.data(), n);  // im is 0.0 from the allocation
    print_step(RANDOM_SAMPLING_STEP);
    sample_spectrum_for_pocs(re.data(), im.data(), n, p.rate);
    print_step("POCS逐次近似法");
    recover_pocs_1d(re.data(), im.data(), n, p.lambda, p.iterations, results);

    print_step(SIGNAL_OUTPUT_STEP);
    write_pocs_table(p, results);
    release_arrays(re, im, results.values);
    return 0;
}

}  // namespace

int main() { return sig_pocs_main(sig_pocs_ask_params()); }
