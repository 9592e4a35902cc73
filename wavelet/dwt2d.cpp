// Writes the multi-level Daubechies coefficients of an image and the image
// synthesised back from them.
#include "image_steps.h"

namespace {

param_text input_file = "n010.img";
param_text coef_file = "n010_fwt.img";
param_text recon_file = "n010_iwt.img";
int width = 256;
int height = 256;
int wavelet_index = 4;
int mra_depth = -1;

const param_entry table[] = {
    text_param(" 1．入力画像データのファイル名 <float> ", input_file),
    text_param(" 2．順変換データのファイル名   <float> ", coef_file),
    text_param(" 3．逆変換データのファイル名   <float> ", recon_file),
    int_param(" 4．画像の幅　（x方向）", width),
    int_param(" 5．画像の高さ（y方向）", height),
    int_param(" 6．Wavelet Index  (2-20, 偶数) ", wavelet_index),
    int_param(" 7．多重解像度解析の深さ (負数) ", mra_depth),
};

void dwt2d_ask_params() {
    ask_params("ドベシィの2次元ウェーブレット変換と逆変換をするプログラム", table, static_cast<int>(std::size(table)));
    check_wavelet_image(width, height, wavelet_index, mra_depth);
}

int dwt2d_main() {
    dwt2d_ask_params();
    doubles image = read_and_analyse_image(input_file, width, height, wavelet_index, mra_depth);
    print_step("変換後データの出力");
    write_image_f32(coef_file, image.data(), image.size());
    synthesise_and_write_image(recon_file, image, width, height, wavelet_index, mra_depth);
    release_arrays(image);
    return 0;
}

}  // namespace

int main() { return dwt2d_main(); }
