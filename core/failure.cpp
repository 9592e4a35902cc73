// Failure exits and checked sizes shared by every program.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "core.h"

namespace {

// The most doubles an array may hold: no object may be larger than the largest ptrdiff_t.
constexpr std::size_t MOST_DOUBLES = std::numeric_limits<std::ptrdiff_t>::max() / sizeof(double);

}  // namespace

void fail(const char* what, const char* detail) {
    std::fprintf(stderr, " Error : %s [%s].\n", what, detail);
    std::exit(1);
}

void fail_file_open(const char* path) { fail("file open", path); }

double drop_nan_sign(double x) { return std::isnan(x) ? std::fabs(x) : x; }

// The format named, not left to std::to_string, whose form of a double the
// language is changing from "%f" to the shortest one.
std::string message_number(double x) {
    const double shown = drop_nan_sign(x);
    const int length = std::snprintf(nullptr, 0, "%f", shown);
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, "%f", shown);
    return text;
}

std::size_t element_count(int width, int height, int depth) {
    const std::string sizes = std::to_string(width) + " x " + std::to_string(height) + " x " + std::to_string(depth);
    if (width < 0 || height < 0 || depth < 0) fail("negative size", sizes.c_str());
    // Every array is count doubles; the byte count must fit too.
    std::size_t count = static_cast<std::size_t>(width);
    for (int factor : {height, depth}) {
        if (factor != 0 && count > MOST_DOUBLES / static_cast<std::size_t>(factor))
            fail("size too large", sizes.c_str());
        count *= static_cast<std::size_t>(factor);
    }
    return count;
}

void check_rate_is_number(double rate) {
    if (std::isnan(rate)) fail("sampling rate not a number", message_number(rate).c_str());
}

namespace {

[[noreturn]] void fail_allocation(std::size_t count) {
    fail("memory allocation", (std::to_string(count) + " doubles").c_str());
}

[[noreturn]] void fail_library_allocation() { fail("memory allocation", "standard library"); }

// While it lives, a failed allocation returns or throws instead of calling the
// handler, so that the caller can name the count it asked for.
class new_handler_off {
   public:
    new_handler_off() : saved_(std::set_new_handler(nullptr)) {}
    ~new_handler_off() { std::set_new_handler(saved_); }
    new_handler_off(const new_handler_off&) = delete;
    new_handler_off& operator=(const new_handler_off&) = delete;

   private:
    std::new_handler saved_;
};

// A new-expression asked for more than the largest object throws instead of
// returning null, and count · 8 can wrap, so such a count is refused first.
bool count_fits(std::size_t count) { return count <= MOST_DOUBLES; }

double* new_doubles(std::size_t count) {
    if (!count_fits(count)) return nullptr;
    const new_handler_off plain;
    return new (std::nothrow) double[count];
}

}  // namespace

void end_on_failed_allocation() { std::set_new_handler(fail_library_allocation); }

std::unique_ptr<double[]> alloc_scratch(std::size_t count) {
    double* values = new_doubles(count);
    if (values == nullptr) fail_allocation(count);
    return std::unique_ptr<double[]>(values);
}

void check_doubles_available(std::size_t count) {
    // The allocation function called directly, not through a new-expression,
    // which a compiler may leave out when nothing uses what it made.
    void* values = nullptr;
    if (count_fits(count)) {
        const new_handler_off plain;
        values = ::operator new(count * sizeof(double), std::nothrow);
    }
    if (values == nullptr) fail_allocation(count);
    ::operator delete(values);
}

doubles alloc_doubles(std::size_t count) {
    const new_handler_off plain;
    try {
        return doubles(count, 0.0);
    } catch (const std::bad_alloc&) {
        fail_allocation(count);
    } catch (const std::length_error&) {
        fail_allocation(count);
    }
}
