// The dialogue of the reconstruction programs: every program asks a subset of the
// same parameters, in the same words, numbered by their place in its table.
#include <string>
#include <vector>

#include "pocs_main.h"

namespace {

// A field's prompt text, without its number, and the kind of value it takes.
struct pocs_field_text {
    const char* wording;
    param_kind kind;
};

// The return after the switch covers a value outside the enumerators and gives an empty prompt of
// integer kind.
pocs_field_text field_text(pocs_field field) {
    switch (field) {
        case pocs_field::input_file:
            return {"入力画像データのファイル名   <float> ", PARAM_TEXT};
        case pocs_field::folder:
            return {"出力データのフォルダ名               ", PARAM_TEXT};
        case pocs_field::width:
            return {"画像の幅　（x方向）", PARAM_INT};
        case pocs_field::height:
            return {"画像の高さ（y方向）", PARAM_INT};
        case pocs_field::depth:
            return {"画像の奥行（z方向）", PARAM_INT};
        case pocs_field::rate:
            return {"データ収集率 ", PARAM_REAL};
        case pocs_field::fwhm:
            return {"PDFの半値幅  ", PARAM_REAL};
        case pocs_field::threshold_ratio:
            return {"閾値の大きさ ", PARAM_REAL};
        case pocs_field::wavelet_index:
            return {"Wavelet Index     (2-20, 偶数) ", PARAM_INT};
        case pocs_field::mra_depth:
            return {"多重解像度解析の深さ    (負数) ", PARAM_INT};
        case pocs_field::iterations:
            return {"繰り返し回数 ", PARAM_INT};
        case pocs_field::zero_mode:
            return {"ゼロ補正（0：なし，1：虚部，2：実部負値，3：両方）", PARAM_INT};
    }
    return {"", PARAM_INT};
}

// Where the dialogue stores the answer for a field of p: text fields are handed over as they are,
// the others by address, so the pointer is valid only as long as p; nullptr comes only for a value
// outside the enumerators.
void* field_value(pocs_field field, pocs_params& p) {
    switch (field) {
        case pocs_field::input_file:
            return p.input_file;
        case pocs_field::folder:
            return p.folder;
        case pocs_field::width:
            return &p.width;
        case pocs_field::height:
            return &p.height;
        case pocs_field::depth:
            return &p.depth;
        case pocs_field::rate:
            return &p.rate;
        case pocs_field::fwhm:
            return &p.fwhm;
        case pocs_field::threshold_ratio:
            return &p.threshold_ratio;
        case pocs_field::wavelet_index:
            return &p.wavelet_index;
        case pocs_field::mra_depth:
            return &p.mra_depth;
        case pocs_field::iterations:
            return &p.iterations;
        case pocs_field::zero_mode:
            return &p.zero_mode;
    }
    return nullptr;
}

}  // namespace

// Every prompt is built before any entry, because push_back may move the strings and leave a c_str
// pointer taken earlier dangling; both vectors live until ask_params returns. The fifth field is
// prompted " 5．…", the tenth "10．…".
void ask_pocs_params(const char* title, pocs_params& params, std::initializer_list<pocs_field> fields) {
    std::vector<std::string> prompts;
    for (pocs_field field : fields) {
        // The number right-aligned in two characters, then the full-width stop.
        const std::string number = std::to_string(prompts.size() + 1);
        prompts.push_back((number.size() < 2 ? " " : "") + number + "．" + field_text(field).wording);
    }
    std::vector<param_entry> entries;
    std::size_t i = 0;
    for (pocs_field field : fields) {
        entries.push_back({prompts[i++].c_str(), field_text(field).kind, field_value(field, params)});
    }
    ask_params(title, entries.data(), static_cast<int>(entries.size()));
}

// With volume the depth comes right after the height, so the rate is field 6 instead of 5 and the
// iterations 9 instead of 8, the same order as the hand-numbered tables of pocs_1d and pocs_3d.
void ask_pocs_threshold_params(const char* title, pocs_params& params, bool volume) {
    using enum pocs_field;
    if (volume)
        ask_pocs_params(title, params,
                        {input_file, folder, width, height, depth, rate, fwhm, threshold_ratio, iterations});
    else
        ask_pocs_params(title, params, {input_file, folder, width, height, rate, fwhm, threshold_ratio, iterations});
}
