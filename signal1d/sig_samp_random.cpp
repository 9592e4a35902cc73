// Random sampling of a signal's centred spectrum after a Gaussian density.
#include "signal1d.h"

namespace {

signal_files files = {"n001.txt", "n008.txt", 128};
double rate = 0.25;

const param_entry table[] = {
    text_param(PROMPT_INPUT_FILE, files.input_file),
    text_param(PROMPT_OUTPUT_FILE, files.output_file),
    int_param(PROMPT_SIGNAL_LENGTH, files.n),
    real_param(" 4．データ収集率            ", rate),
};

void sig_samp_random_ask_params() {
    ask_params("周波数空間でランダムに疎なサンプリングをするプログラム", table, static_cast<int>(std::size(table)));
}

}  // namespace

int main() {
    return spectrum_sampling_main({sig_samp_random_ask_params, RANDOM_SAMPLING_STEP,
                                   [](double* re, double* im, int n) { sample_spectrum_random(re, im, n, rate); }},
                                  files);
}
