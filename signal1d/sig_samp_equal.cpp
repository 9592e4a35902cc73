// Sampling of a signal's centred spectrum at equal intervals.
#include "signal1d.h"

namespace {

// The prompt's answers for this program: the shared files and N, plus the spacing between kept
// spectrum samples that sample_spectrum_equal receives.
struct sig_samp_equal_params {
    signal_files files;
    int interval;
};

sig_samp_equal_params sig_samp_equal_ask_params() {
    // Defaults in place before ask_params runs with the table that names these fields: read
    // n001.txt, write n006.txt, N 128, every fourth sample.
    sig_samp_equal_params p = {.files = {.input_file = "n001.txt", .output_file = "n006.txt", .n = 128}, .interval = 4};
    const param_entry table[] = {
        text_param(" 1．入力する1次元データのファイル名 <txt> ", p.files.input_file),
        text_param(" 2．出力する処理後のファイル名      <txt> ", p.files.output_file),
        int_param(" 3．1次元データの総データ数 ", p.files.n),
        int_param(" 4．サンプリング間隔        ", p.interval),
    };
    ask_params("周波数空間で等間隔に疎なサンプリングをするプログラム", table);
    return p;
}

}  // namespace

int main() {
    const sig_samp_equal_params p = sig_samp_equal_ask_params();
    // The lambda captures p by reference; p lives until main returns, so it outlasts every call
    // that spectrum_sampling_main makes to sample.
    return spectrum_sampling_main(
        {.step = "周波数空間で疎なサンプリング（等間隔）",
         .sample = [&](double* re, double* im, int n) { sample_spectrum_equal(re, im, n, p.interval); }},
        p.files);
}
