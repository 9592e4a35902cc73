// Recovery of a noisy signal under the L1 norm: soft thresholding of every sample.
#include "signal1d.h"

namespace {

// The prompt's answers: the shared files and N, plus lambda, the threshold that recover_soft
// applies to each sample.
struct sig_soft_params {
    signal_files files;
    double lambda;
};

sig_soft_params sig_soft_ask_params() {
    // Defaults before the prompt: read n002.txt, write n004.txt, N 128, threshold 0.1.
    sig_soft_params p = {.files = {.input_file = "n002.txt", .output_file = "n004.txt", .n = 128}, .lambda = 0.1};
    const param_entry table[] = {
        text_param(" 1．入力する1次元データのファイル名 <txt> ", p.files.input_file),
        text_param(" 2．出力する処理後のファイル名      <txt> ", p.files.output_file),
        int_param(" 3．1次元データの総データ数 ", p.files.n),
        real_param(" 4．閾値の大きさ            ", p.lambda),
    };
    ask_params("L1ノルムによる信号の復元をするプログラム", table);
    return p;
}

}  // namespace

int main() {
    const sig_soft_params p = sig_soft_ask_params();
    // input_step true makes denoise_main announce the input step; the lambda reads p.lambda by
    // reference, and p is valid for the whole call.
    return denoise_main({.input_step = true,
                         .step = "ソフト閾値処理",
                         .recover = [&](double* x, int n) { recover_soft(x, n, p.lambda); }},
                        p.files);
}
