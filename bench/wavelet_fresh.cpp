// The multi-level analysis and synthesis (depth −4) of an n² image that is the
// first array of a fresh process, allocated as the programs allocate theirs, so
// that it and the transforms' scratch lie wherever the allocator puts them in
// such a process. The pairs run in turn; prints the fastest analysis and the
// fastest synthesis in ns per pixel and the image's offset in its page.
// Usage: wavelet_fresh n filter [pairs, default 100]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core.h"
#include "wavelet.h"
#include "wavelet_timing.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s n filter [pairs]\n", argv[0]);
        return 2;
    }
    const int n = std::atoi(argv[1]);
    const int filter = std::atoi(argv[2]);
    const int pairs = argc > 3 ? std::atoi(argv[3]) : 100;
    const std::size_t count = element_count(n, n);
    doubles image = alloc_doubles(count);
    for (std::size_t i = 0; i < count; ++i) image[i] = std::sin(0.01 * static_cast<double>(i));
    double analysis = 1e300, synthesis = 1e300;
    for (int p = 0; p < pairs; ++p) {
        analysis = std::min(analysis, milliseconds_of(dwt_multilevel_2d, image.data(), n, filter));
        synthesis = std::min(synthesis, milliseconds_of(idwt_multilevel_2d, image.data(), n, filter));
    }
    const double per_pixel = 1e6 / static_cast<double>(count);
    std::printf("%d %d %.3f %.3f %u\n", n, filter, analysis * per_pixel, synthesis * per_pixel,
                static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(image.data()) % 4096));
    return 0;
}
