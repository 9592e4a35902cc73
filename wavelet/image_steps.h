// The steps that open and close both wavelet image programs, with their headers.
#pragma once

#include "wavelet.h"

// " *** 画像データの入力 ***", the read, " *** 多重解像度解析（順変換） ***", the analysis.
doubles read_and_analyse_image(const char* path, int width, int height, int n, int levels);

// " *** 多重解像度解析（逆変換） ***", the synthesis, " *** 逆変換後データの出力 ***", the write.
void synthesise_and_write_image(const char* path, doubles& image, int width, int height, int n, int levels);
