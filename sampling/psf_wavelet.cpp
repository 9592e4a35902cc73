// Point-spread function of two-dimensional random k-space sampling, seen in
// the wavelet domain: one unit coefficient is synthesised, sampled, transformed
// back and analysed again.
#include "psf_frame.h"
#include "wavelet.h"

namespace {

// The unit coefficient defaults to (32, 96) rather than the centre. The depth is entered as a
// negative number, as the dialogue's own label asks.
psf_params psf_wavelet_ask_params() {
    psf_params p = {.base = "n025",
                    .width = 256,
                    .height = 256,
                    .x0 = 32,
                    .y0 = 96,
                    .rate = 0.25,
                    .fwhm = 0.5,
                    .wavelet_index = 4,
                    .mra_depth = -2};
    const param_entry table[] = {
        text_param(" 1．出力データの主ファイル名    <float> ", p.base),
        int_param(" 2．画像の幅　（x方向）", p.width),
        int_param(" 3．画像の高さ（y方向）", p.height),
        int_param(" 4．PSFのx座標         ", p.x0),
        int_param(" 5．PSFのy座標         ", p.y0),
        real_param(" 6．データ収集率 ", p.rate),
        real_param(" 7．PDFの半値幅  ", p.fwhm),
        int_param(" 8．Wavelet Index     (2-20, 偶数) ", p.wavelet_index),
        int_param(" 9．多重解像度解析の深さ    (負数) ", p.mra_depth),
    };
    ask_params("2次元k空間ランダムサンプリングのウェーブレット変換PSFを計算するプログラム", table);
    return p;
}

// psf_main calls this before the first file is written. A filter index or depth that the wavelet
// code refuses therefore stops the run with no partial output.
void psf_wavelet_check_params(const psf_params& p) {
    check_wavelet_filter_length(p.wavelet_index);
    check_mra_depth(p.mra_depth, p.width, p.height);
}

// This turns the unit coefficient at (x0, y0) into an image before sampling. It uses the same
// index and depth that psf_wavelet_analyse uses to bring the sampled result back to coefficients.
void psf_wavelet_synthesise(double* re, const psf_params& p) {
    idwt_multilevel_2d(re, p.width, p.height, p.wavelet_index, p.mra_depth);
}

// Only the real part is analysed: the imaginary part takes no part in the statistics.
void psf_wavelet_analyse(double* re, const psf_params& p) {
    dwt_multilevel_2d(re, p.width, p.height, p.wavelet_index, p.mra_depth);
}

// The suffixes are numbered in the order psf_main writes them, so the files of one base name sort
// into run order. The statistics are taken on the analysed coefficients, not on the image.
const psf_program program = {
    .files =
        {
            .impulse = "_1psf.img",
            .synthesised = "_2iwt.img",
            .re = "_3re.img",
            .im = "_4im.img",
            .pdf = "_5pdf.img",
            .mask = "_6vdr.img",
            .inverse = "_7ift.img",
            .analysed = "_8psf.img",
        },
    .check_params = psf_wavelet_check_params,
    .synthesise = psf_wavelet_synthesise,
    .analyse = psf_wavelet_analyse,
};

}  // namespace

int main() { return psf_main(program, psf_wavelet_ask_params()); }
