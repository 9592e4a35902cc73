// The spikes of sig_make plus Gaussian noise on every sample.
#include "signal1d.h"

namespace {

// Parameters of sig_make_noisy: sig_make's settings plus the noise standard deviation sigma.
struct sig_make_noisy_params {
    signal_files files;
    int spikes;
    double sigma;
};

sig_make_noisy_params sig_make_noisy_ask_params() {
    sig_make_noisy_params p = {.files = {.output_file = "n002.txt", .n = 128}, .spikes = 5, .sigma = 0.05};
    const param_entry table[] = {
        text_param(" 1．出力する1次元データのファイル名 <txt> ", p.files.output_file),
        int_param(" 2．1次元データの総データ数 ", p.files.n),
        int_param(" 3．信号のデータ数          ", p.spikes),
        real_param(" 4．ガウス雑音の大きさ      ", p.sigma),
    };
    ask_params("圧縮センシング用の1次元データを作成するプログラム（信号と雑音）", table);
    return p;
}

}  // namespace

int main() {
    const sig_make_noisy_params p = sig_make_noisy_ask_params();
    // The spike draws use the same seed sequence as sig_make, so the spikes match it for equal N
    // and K. The noise is drawn after them, sigma times a Gaussian draw on each sample.
    return test_signal_main("ランダム信号の作成（雑音あり）", p.files, p.spikes, p.sigma);
}
