// Recovery of a noisy signal under the L1 norm: soft thresholding of every sample.
#include "signal1d.h"

namespace {

signal_files files = {"n002.txt", "n004.txt", 128};
double lambda = 0.1;

const param_entry table[] = {
    text_param(PROMPT_INPUT_FILE, files.input_file),
    text_param(PROMPT_OUTPUT_FILE, files.output_file),
    int_param(PROMPT_SIGNAL_LENGTH, files.n),
    real_param(" 4．閾値の大きさ            ", lambda),
};

void sig_soft_ask_params() {
    ask_params("L1ノルムによる信号の復元をするプログラム", table, static_cast<int>(std::size(table)));
}

}  // namespace

int main() {
    return denoise_main(
        {sig_soft_ask_params, true, "ソフト閾値処理", [](double* x, int n) { recover_soft(x, n, lambda); }}, files);
}
