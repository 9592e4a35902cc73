// make_phantom <output file> <width> <height> [<depth>]: writes the Shepp–Logan
// phantom as a raw float32 image (or volume) for the programs of the suite.
#include <cstdlib>
#include <string>

#include "core.h"
#include "phantom.h"

namespace {

int size_argument(const char* name, const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 65536)
        fail("bad size", (std::string(name) + " " + text).c_str());
    return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) fail("usage", "make_phantom <output file> <width> <height> [<depth>]");
    const int width = size_argument("width", argv[2]);
    const int height = size_argument("height", argv[3]);
    const int depth = argc == 5 ? size_argument("depth", argv[4]) : 1;
    const std::size_t count = element_count(width, height, depth);
    const std::vector<double> image = make_phantom_3d(width, height, depth);
    write_image_f32(argv[1], image.data(), count);
    return 0;
}
