// Twelve entries (so that numbering passes 10), then the settled values.
#include <cstdio>

#include "core.h"

namespace {
param_text name = "n012.img";
int count = -4;
double ratio = 0.01;
int filler[8] = {1, 2, 3, 4, 5, 6, 7, 8};
double last = 10.0;

const param_entry table[] = {
    text_param(" 1．ファイル名 ", name), int_param(" 2．回数 ", count), real_param(" 3．閾値 ", ratio),
    int_param(" 4．a", filler[0]),       int_param(" 5．b", filler[1]), int_param(" 6．c", filler[2]),
    int_param(" 7．d", filler[3]),       int_param(" 8．e", filler[4]), int_param(" 9．f", filler[5]),
    int_param("10．g", filler[6]),       int_param("11．h", filler[7]), real_param("12．i", last),
};
}  // namespace

int main() {
    // ask_params is handed the table and its length as an int; each entry refers to one of the
    // variables above, so answers settle there and the next line prints them.
    ask_params("テスト用プログラム", table, static_cast<int>(std::size(table)));
    // %.17g prints enough digits to tell any two doubles apart, so a test comparing this line as
    // text sees the stored value exactly.
    std::printf("name=[%s] count=%d ratio=%.17g last=%.17g h=%d\n", name, count, ratio, last, filler[7]);
    return 0;
}
