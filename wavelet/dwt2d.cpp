// Writes the multi-level Daubechies coefficients of an image and the image
// synthesised back from them.
#include "image_steps.h"

namespace {

struct dwt2d_params {
    param_text input_file;
    param_text coef_file;
    param_text recon_file;
    int width;
    int height;
    int wavelet_index;
    // A negative value −k asks for k levels; 0 or more asks for none.
    int mra_depth;
};

dwt2d_params dwt2d_ask_params() {
    dwt2d_params p = {.input_file = "n010.img",
                      .coef_file = "n010_fwt.img",
                      .recon_file = "n010_iwt.img",
                      .width = 256,
                      .height = 256,
                      .wavelet_index = 4,
                      .mra_depth = -1};
    // Each entry pairs a prompt with one field of p, which holds the defaults above until
    // ask_params has gone through the table.
    const param_entry table[] = {
        text_param(" 1．入力画像データのファイル名 <float> ", p.input_file),
        text_param(" 2．順変換データのファイル名   <float> ", p.coef_file),
        text_param(" 3．逆変換データのファイル名   <float> ", p.recon_file),
        int_param(" 4．画像の幅　（x方向）", p.width),
        int_param(" 5．画像の高さ（y方向）", p.height),
        int_param(" 6．Wavelet Index  (2-20, 偶数) ", p.wavelet_index),
        int_param(" 7．多重解像度解析の深さ (負数) ", p.mra_depth),
    };
    ask_params("ドベシィの2次元ウェーブレット変換と逆変換をするプログラム", table);
    return p;
}

int dwt2d_main(const dwt2d_params& p) {
    // The checks run before the input is read, so bad sizes or a bad filter stop the program
    // before any file is touched.
    check_wavelet_image(p.width, p.height, p.wavelet_index, p.mra_depth);
    doubles image = read_and_analyse_image(p.input_file, p.width, p.height, p.wavelet_index, p.mra_depth);
    print_step("変換後データの出力");
    // The coefficients must be written here: the synthesis that follows works in place on the same
    // array and overwrites them.
    write_image_f32(p.coef_file, image.data(), image.size());
    synthesise_and_write_image(p.recon_file, image, p.width, p.height, p.wavelet_index, p.mra_depth);
    release_arrays(image);
    return 0;
}

}  // namespace

int main() { return dwt2d_main(dwt2d_ask_params()); }
