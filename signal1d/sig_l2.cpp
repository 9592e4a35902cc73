// Recovery of a noisy signal under the L2 norm: every sample times 1/(1 + λ).
#include "signal1d.h"

namespace {

signal_files files = {"n002.txt", "n003.txt", 128};
double lambda = 0.1;

const param_entry table[] = {
    text_param(PROMPT_INPUT_FILE, files.input_file),
    text_param(PROMPT_OUTPUT_FILE, files.output_file),
    int_param(PROMPT_SIGNAL_LENGTH, files.n),
    real_param(" 4．閾値の大きさ            ", lambda),
};

void sig_l2_ask_params() {
    ask_params("L2ノルムによる信号の復元を行うプログラム", table, static_cast<int>(std::size(table)));
}

}  // namespace

int main() {
    return denoise_main({sig_l2_ask_params, false, "L2ノルム処理", [](double* x, int n) { recover_l2(x, n, lambda); }},
                        files);
}
