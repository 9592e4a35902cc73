// The replaceable global allocation functions, with a switch that makes them
// fail. The array and nothrow forms of the library call these.
#include "failing_new.h"

#include <cstdlib>
#include <new>

namespace {

bool failing = false;

}  // namespace

void fail_every_allocation() { failing = true; }

void* operator new(std::size_t size) {
    for (;;) {
        if (!failing) {
            if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

void operator delete(void* p) noexcept { std::free(p); }

void operator delete(void* p, std::size_t) noexcept { std::free(p); }
