// A sparse test signal: K spikes at random positions, amplitudes 1/K … 1.0.
#include "signal1d.h"

namespace {

signal_files files = {"", "n001.txt", 128};
int spikes = 5;

const param_entry table[] = {
    text_param(" 1．出力する1次元データのファイル名 <txt> ", files.output_file),
    int_param(" 2．1次元データの総データ数 ", files.n),
    int_param(" 3．信号のデータ数          ", spikes),
};

void sig_make_ask_params() {
    ask_params("圧縮センシング用の1次元データを作成するプログラム（信号のみ）", table,
               static_cast<int>(std::size(table)));
}

}  // namespace

int main() { return test_signal_main({sig_make_ask_params, "ランダム信号の作成", nullptr}, files, spikes); }
