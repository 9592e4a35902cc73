// Asks one question and ends without reading its answer, as a program that
// fails part-way through its dialogue does. Its input is closed before it asks,
// so that the answer meets a pipe with no reader whatever the timing of its end.
#include <unistd.h>

#include <cstdio>

int main() {
    close(0);
    std::printf("\n  1．ファイル名  [n012.img] :");
    std::fflush(stdout);
    return 3;
}
