// A run of known size and length for the test of bench/program_timing.py: reads
// MiB and milliseconds from standard input, writes every byte of that many MiB
// (so that each page is resident) and sleeps that long.
#include <chrono>
#include <cstddef>
#include <iostream>
#include <thread>
#include <vector>

int main() {
    std::size_t mib = 0;
    long milliseconds = 0;
    if (!(std::cin >> mib >> milliseconds)) return 2;
    std::vector<unsigned char> memory(mib << 20, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    // Printed, so that the writes are not dropped as unused.
    unsigned sum = 0;
    for (std::size_t i = 0; i < memory.size(); i += 4096) sum += memory[i];
    std::cout << sum << '\n';
    return 0;
}
