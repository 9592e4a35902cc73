// A sparse test signal: K spikes at random positions, amplitudes 1/K … 1.0.
#include "signal1d.h"

namespace {

// Only an output file is needed; the input name stays unset.
struct sig_make_params {
    signal_files files;
    int spikes;
};

sig_make_params sig_make_ask_params() {
    sig_make_params p = {.files = {.output_file = "n001.txt", .n = 128}, .spikes = 5};
    const param_entry table[] = {
        text_param(" 1．出力する1次元データのファイル名 <txt> ", p.files.output_file),
        int_param(" 2．1次元データの総データ数 ", p.files.n),
        int_param(" 3．信号のデータ数          ", p.spikes),
    };
    ask_params("圧縮センシング用の1次元データを作成するプログラム（信号のみ）", table);
    return p;
}

}  // namespace

int main() {
    const sig_make_params p = sig_make_ask_params();
    // std::nullopt adds no noise. Because the seed is fixed, the same N and K always place the
    // spikes at the same positions.
    return test_signal_main("ランダム信号の作成", p.files, p.spikes, std::nullopt);
}
