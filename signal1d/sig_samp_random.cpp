// Random sampling of a signal's centred spectrum after a Gaussian density.
#include "signal1d.h"

namespace {

// The prompt's answers: the shared files and N, plus the collection rate that
// sample_spectrum_random receives.
struct sig_samp_random_params {
    signal_files files;
    double rate;
};

sig_samp_random_params sig_samp_random_ask_params() {
    // Defaults before the prompt: read n001.txt, write n008.txt, N 128, rate 0.25; the rate entry
    // is read as a real.
    sig_samp_random_params p = {.files = {.input_file = "n001.txt", .output_file = "n008.txt", .n = 128}, .rate = 0.25};
    const param_entry table[] = {
        text_param(" 1．入力する1次元データのファイル名 <txt> ", p.files.input_file),
        text_param(" 2．出力する処理後のファイル名      <txt> ", p.files.output_file),
        int_param(" 3．1次元データの総データ数 ", p.files.n),
        real_param(" 4．データ収集率            ", p.rate),
    };
    ask_params("周波数空間でランダムに疎なサンプリングをするプログラム", table);
    return p;
}

}  // namespace

int main() {
    const sig_samp_random_params p = sig_samp_random_ask_params();
    // The step label is the shared RANDOM_SAMPLING_STEP constant rather than a literal; p is
    // captured by reference and lives as long as the call.
    return spectrum_sampling_main(
        {.step = RANDOM_SAMPLING_STEP,
         .sample = [&](double* re, double* im, int n) { sample_spectrum_random(re, im, n, p.rate); }},
        p.files);
}
