// Keeps the largest wavelet coefficients of an image, zeroes the rest and
// synthesises the image again, with histograms of the coefficients.
#include "image_steps.h"
#include "sparsity.h"

namespace {

// Fixed names in the working directory, whatever the output file is.
constexpr const char* HISTOGRAM_BEFORE = "n011_histgram0.txt";
constexpr const char* HISTOGRAM_AFTER = "n011_histgram1.txt";

struct mra_threshold_params {
    param_text input_file;
    param_text output_file;
    int width;
    int height;
    int wavelet_index;
    int mra_depth;
    double keep_percent;
};

mra_threshold_params mra_threshold_ask_params() {
    mra_threshold_params p = {.input_file = "n010.img",
                              .output_file = "n011.img",
                              .width = 256,
                              .height = 256,
                              .wavelet_index = 4,
                              .mra_depth = -4,
                              .keep_percent = 10.0};
    const param_entry table[] = {
        text_param(" 1．入力画像データのファイル名 <float> ", p.input_file),
        text_param(" 2．処理後データのファイル名   <float> ", p.output_file),
        int_param(" 3．画像の幅　（x方向）", p.width),
        int_param(" 4．画像の高さ（y方向）", p.height),
        int_param(" 5．Wavelet Index     (2-20, 偶数) ", p.wavelet_index),
        int_param(" 6．多重解像度解析の深さ    (負数) ", p.mra_depth),
        real_param(" 7．値の大きいデータを残す割合 (%) ", p.keep_percent),
    };
    ask_params("多重解像度解析を利用して閾値処理をするプログラム", table);
    return p;
}

int mra_threshold_main(const mra_threshold_params& p) {
    check_wavelet_image(p.width, p.height, p.wavelet_index, p.mra_depth);
    check_keep_percent(p.keep_percent);
    doubles image = read_and_analyse_image(p.input_file, p.width, p.height, p.wavelet_index, p.mra_depth);
    // The threshold sorts a copy of the coefficients, after the first histogram is written.
    check_doubles_available(image.size());
    print_step("ヒストグラムの作成と出力");
    write_histogram(HISTOGRAM_BEFORE, image.data(), image.size());
    print_step("閾値処理");
    apply_percentile_threshold(image.data(), image.size(), p.keep_percent);
    write_histogram(HISTOGRAM_AFTER, image.data(), image.size());
    synthesise_and_write_image(p.output_file, image, p.width, p.height, p.wavelet_index, p.mra_depth);
    release_arrays(image);
    return 0;
}

}  // namespace

int main() { return mra_threshold_main(mra_threshold_ask_params()); }
