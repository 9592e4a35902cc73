// POCS recovery from a randomly sampled spectrum: soft threshold in the signal
// domain, measured samples restored in the frequency domain.
#include <string>

#include "signal1d.h"

namespace {

signal_files files = {"n001.txt", "n009.txt", 128};
double rate = 0.5;
double lambda = 0.1;
int iterations = 20;

const param_entry table[] = {
    text_param(PROMPT_INPUT_FILE, files.input_file),    text_param(PROMPT_OUTPUT_FILE, files.output_file),
    int_param(PROMPT_SIGNAL_LENGTH, files.n),           real_param(" 4．データ収集率            ", rate),
    real_param(" 5．閾値の大きさ            ", lambda), int_param(" 6．繰り返し回数            ", iterations),
};

void sig_pocs_ask_params() {
    ask_params("POCS逐次近似法による信号の復元をするプログラム", table, static_cast<int>(std::size(table)));
}

// Iterations 0 to 10 and every tenth; the other columns are kept but not written.
void write_pocs_table(const result_table& results) {
    std::vector<std::string> labels;
    std::vector<std::size_t> columns;
    for (int i = 0; i <= iterations; ++i) {
        if (i > 10 && i % 10 != 0) continue;
        labels.push_back(std::to_string(i) + "回目");
        columns.push_back(static_cast<std::size_t>(i));
    }
    write_result_table(files.output_file, results, labels, columns);
}

}  // namespace

int main() {
    sig_pocs_ask_params();
    // The final estimate needs a column of its own.
    if (iterations < 0) fail("iteration count below 0", std::to_string(iterations).c_str());
    const int n = files.n;
    const std::size_t length = spectrum_length(n);
    doubles re = alloc_doubles(length), im = alloc_doubles(length);
    result_table results = make_result_table(n, iterations + 1LL);

    print_step(SIGNAL_INPUT_STEP);
    read_values_txt(files.input_file, re.data(), n);  // im is 0.0 from the allocation
    print_step(RANDOM_SAMPLING_STEP);
    sample_spectrum_for_pocs(re.data(), im.data(), n, rate);
    print_step("POCS逐次近似法");
    recover_pocs_1d(re.data(), im.data(), n, lambda, iterations, results);

    print_step(SIGNAL_OUTPUT_STEP);
    write_pocs_table(results);
    release_arrays(re, im, results.values);
    return 0;
}
