/*
 * Each image program opens and closes with these two steps: it reads the float32 file into doubles
 * and analyses it in place, then synthesises those same doubles in place and writes them back as
 * float32.
 */
#include "image_steps.h"

doubles read_and_analyse_image(const char* path, int width, int height, int n, int levels) {
    doubles image = alloc_doubles(element_count(width, height));
    print_step("画像データの入力");
    read_image_f32(path, image.data(), image.size());
    print_step("多重解像度解析（順変換）");
    dwt_multilevel_2d(image.data(), width, height, n, levels);
    return image;
}

void synthesise_and_write_image(const char* path, doubles& image, int width, int height, int n, int levels) {
    print_step("多重解像度解析（逆変換）");
    idwt_multilevel_2d(image.data(), width, height, n, levels);  // on the doubles, not a float32 file
    print_step("逆変換後データの出力");
    write_image_f32(path, image.data(), image.size());
}
