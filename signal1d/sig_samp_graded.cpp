// Sampling of a signal's centred spectrum at gradually widening intervals.
#include "signal1d.h"

namespace {

// The prompt's answers: the shared files and N, plus the collection rate that
// sample_spectrum_graded receives.
struct sig_samp_graded_params {
    signal_files files;
    double rate;
};

sig_samp_graded_params sig_samp_graded_ask_params() {
    // Defaults before the prompt: read n001.txt, write n007.txt, N 128, rate 0.25; unlike the
    // equal program, the fourth entry is read as a real, not an int.
    sig_samp_graded_params p = {.files = {.input_file = "n001.txt", .output_file = "n007.txt", .n = 128}, .rate = 0.25};
    const param_entry table[] = {
        text_param(" 1．入力する1次元データのファイル名 <txt> ", p.files.input_file),
        text_param(" 2．出力する処理後のファイル名      <txt> ", p.files.output_file),
        int_param(" 3．1次元データの総データ数 ", p.files.n),
        real_param(" 4．データ収集率            ", p.rate),
    };
    ask_params("周波数空間で徐々に疎なサンプリングをするプログラム", table);
    return p;
}

}  // namespace

int main() {
    const sig_samp_graded_params p = sig_samp_graded_ask_params();
    // p is captured by reference and stays alive for the whole call, since main only returns after
    // spectrum_sampling_main does.
    return spectrum_sampling_main(
        {.step = "周波数空間で疎なサンプリング（間隔増加）",
         .sample = [&](double* re, double* im, int n) { sample_spectrum_graded(re, im, n, p.rate); }},
        p.files);
}
