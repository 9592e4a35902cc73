// Asks one question and ends without reading its answer, as a program that
// fails part-way through its dialogue does.
#include <cstdio>

int main() {
    std::printf("\n  1．ファイル名  [n012.img] :");
    std::fflush(stdout);
    return 3;
}
