// Recovery of a noisy signal by an approximation function of the L1 norm.
#include "signal1d.h"

namespace {

// Parameters of sig_l1approx: the file settings, λ and the coefficient c of the approximation.
struct sig_l1approx_params {
    signal_files files;
    double lambda;
    double coefficient;
};

sig_l1approx_params sig_l1approx_ask_params() {
    sig_l1approx_params p = {
        .files = {.input_file = "n002.txt", .output_file = "n005.txt", .n = 128}, .lambda = 0.1, .coefficient = 1.0};
    const param_entry table[] = {
        text_param(" 1．入力する1次元データのファイル名 <txt> ", p.files.input_file),
        text_param(" 2．出力する処理後のファイル名      <txt> ", p.files.output_file),
        int_param(" 3．1次元データの総データ数 ", p.files.n),
        real_param(" 4．閾値の大きさ            ", p.lambda),
        real_param(" 5．L1ノルム近似関数の係数  ", p.coefficient),
    };
    ask_params("L1ノルム近似関数による信号の復元をするプログラム", table);
    return p;
}

}  // namespace

int main() {
    const sig_l1approx_params p = sig_l1approx_ask_params();
    // input_step is true, so the input step is announced. The lambda captures p by reference, and
    // p outlives the denoise_main call.
    return denoise_main({.input_step = true,
                         .step = "L1ノルム近似関数処理",
                         .recover = [&](double* x, int n) { recover_l1_approx(x, n, p.lambda, p.coefficient); }},
                        p.files);
}
