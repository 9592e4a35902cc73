// Sampling of a signal's centred spectrum at equal intervals.
#include "signal1d.h"

namespace {

signal_files files = {"n001.txt", "n006.txt", 128};
int interval = 4;

const param_entry table[] = {
    text_param(PROMPT_INPUT_FILE, files.input_file),
    text_param(PROMPT_OUTPUT_FILE, files.output_file),
    int_param(PROMPT_SIGNAL_LENGTH, files.n),
    int_param(" 4．サンプリング間隔        ", interval),
};

void sig_samp_equal_ask_params() {
    ask_params("周波数空間で等間隔に疎なサンプリングをするプログラム", table, static_cast<int>(std::size(table)));
}

}  // namespace

int main() {
    return spectrum_sampling_main({sig_samp_equal_ask_params, "周波数空間で疎なサンプリング（等間隔）",
                                   [](double* re, double* im, int n) { sample_spectrum_equal(re, im, n, interval); }},
                                  files);
}
