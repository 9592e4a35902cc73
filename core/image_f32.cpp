// Raw little-endian float32 image files, converted to and from doubles.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core.h"

namespace {

constexpr std::size_t CHUNK = 4096;  // values converted per stdio call

using file_ptr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::uint32_t to_little_endian(std::uint32_t bits) {
    if constexpr (std::endian::native == std::endian::big)
        return (bits >> 24) | ((bits >> 8) & 0xff00u) | ((bits << 8) & 0xff0000u) | (bits << 24);
    return bits;
}

}  // namespace

void read_image_f32(const char* path, double* dst, std::size_t count) {
    std::FILE* raw = std::fopen(path, "rb");
    if (raw == nullptr) fail_file_open(path);
    file_ptr file(raw, std::fclose);
    std::uint32_t buffer[CHUNK];
    for (std::size_t done = 0; done < count;) {
        const std::size_t want = std::min(CHUNK, count - done);
        if (std::fread(buffer, sizeof buffer[0], want, file.get()) != want) {
            // A folder opens like a file but cannot be read.
            if (std::ferror(file.get()) != 0) fail("file read", path);
            fail("file shorter than the image", path);
        }
        for (std::size_t i = 0; i < want; ++i) dst[done + i] = std::bit_cast<float>(to_little_endian(buffer[i]));
        done += want;
    }
}

void write_image_f32(const char* path, const double* src, std::size_t count) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) fail_file_open(path);
    std::uint32_t buffer[CHUNK];
    bool ok = true;
    for (std::size_t done = 0; ok && done < count;) {
        const std::size_t want = std::min(CHUNK, count - done);
        // The conversion rounds to nearest, ties to even; overflow gives an infinity.
        for (std::size_t i = 0; i < want; ++i)
            buffer[i] = to_little_endian(std::bit_cast<std::uint32_t>(static_cast<float>(src[done + i])));
        ok = std::fwrite(buffer, sizeof buffer[0], want, file) == want;
        done += want;
    }
    if (std::fclose(file) != 0 || !ok) fail("file write", path);
}
