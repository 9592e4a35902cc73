// Recovery of a noisy signal by an approximation function of the L1 norm.
#include "signal1d.h"

namespace {

signal_files files = {"n002.txt", "n005.txt", 128};
double lambda = 0.1;
double coefficient = 1.0;

const param_entry table[] = {
    text_param(PROMPT_INPUT_FILE, files.input_file),
    text_param(PROMPT_OUTPUT_FILE, files.output_file),
    int_param(PROMPT_SIGNAL_LENGTH, files.n),
    real_param(" 4．閾値の大きさ            ", lambda),
    real_param(" 5．L1ノルム近似関数の係数  ", coefficient),
};

void sig_l1approx_ask_params() {
    ask_params("L1ノルム近似関数による信号の復元をするプログラム", table, static_cast<int>(std::size(table)));
}

}  // namespace

int main() {
    return denoise_main({sig_l1approx_ask_params, true, "L1ノルム近似関数処理",
                         [](double* x, int n) { recover_l1_approx(x, n, lambda, coefficient); }},
                        files);
}
