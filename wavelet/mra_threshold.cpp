// Keeps the largest wavelet coefficients of an image, zeroes the rest and
// synthesises the image again, with histograms of the coefficients.
#include "image_steps.h"
#include "sparsity.h"

namespace {

// Fixed names in the working directory, whatever the output file is.
constexpr const char* HISTOGRAM_BEFORE = "n011_histgram0.txt";
constexpr const char* HISTOGRAM_AFTER = "n011_histgram1.txt";

param_text input_file = "n010.img";
param_text output_file = "n011.img";
int width = 256;
int height = 256;
int wavelet_index = 4;
int mra_depth = -4;
double keep_percent = 10.0;

const param_entry table[] = {
    text_param(" 1．入力画像データのファイル名 <float> ", input_file),
    text_param(" 2．処理後データのファイル名   <float> ", output_file),
    int_param(" 3．画像の幅　（x方向）", width),
    int_param(" 4．画像の高さ（y方向）", height),
    int_param(" 5．Wavelet Index     (2-20, 偶数) ", wavelet_index),
    int_param(" 6．多重解像度解析の深さ    (負数) ", mra_depth),
    real_param(" 7．値の大きいデータを残す割合 (%) ", keep_percent),
};

void mra_threshold_ask_params() {
    ask_params("多重解像度解析を利用して閾値処理をするプログラム", table, static_cast<int>(std::size(table)));
    check_wavelet_image(width, height, wavelet_index, mra_depth);
    check_keep_percent(keep_percent);
}

int mra_threshold_main() {
    mra_threshold_ask_params();
    doubles image = read_and_analyse_image(input_file, width, height, wavelet_index, mra_depth);
    print_step("ヒストグラムの作成と出力");
    write_histogram(HISTOGRAM_BEFORE, image.data(), image.size());
    print_step("閾値処理");
    apply_percentile_threshold(image.data(), image.size(), keep_percent);
    write_histogram(HISTOGRAM_AFTER, image.data(), image.size());
    synthesise_and_write_image(output_file, image, width, height, wavelet_index, mra_depth);
    release_arrays(image);
    return 0;
}

}  // namespace

int main() { return mra_threshold_main(); }
