// Sampling of a signal's centred spectrum at gradually widening intervals.
#include "signal1d.h"

namespace {

signal_files files = {"n001.txt", "n007.txt", 128};
double rate = 0.25;

const param_entry table[] = {
    text_param(PROMPT_INPUT_FILE, files.input_file),
    text_param(PROMPT_OUTPUT_FILE, files.output_file),
    int_param(PROMPT_SIGNAL_LENGTH, files.n),
    real_param(" 4．データ収集率            ", rate),
};

void sig_samp_graded_ask_params() {
    ask_params("周波数空間で徐々に疎なサンプリングをするプログラム", table, static_cast<int>(std::size(table)));
}

}  // namespace

int main() {
    return spectrum_sampling_main({sig_samp_graded_ask_params, "周波数空間で疎なサンプリング（間隔増加）",
                                   [](double* re, double* im, int n) { sample_spectrum_graded(re, im, n, rate); }},
                                  files);
}
