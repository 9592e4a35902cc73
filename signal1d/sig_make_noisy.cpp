// The spikes of sig_make plus Gaussian noise on every sample.
#include "signal1d.h"

namespace {

signal_files files = {"", "n002.txt", 128};
int spikes = 5;
double sigma = 0.05;

const param_entry table[] = {
    text_param(" 1．出力する1次元データのファイル名 <txt> ", files.output_file),
    int_param(" 2．1次元データの総データ数 ", files.n),
    int_param(" 3．信号のデータ数          ", spikes),
    real_param(" 4．ガウス雑音の大きさ      ", sigma),
};

void sig_make_noisy_ask_params() {
    ask_params("圧縮センシング用の1次元データを作成するプログラム（信号と雑音）", table,
               static_cast<int>(std::size(table)));
}

}  // namespace

int main() {
    return test_signal_main({sig_make_noisy_ask_params, "ランダム信号の作成（雑音あり）", &sigma}, files, spikes);
}
