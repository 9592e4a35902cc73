// Vector lanes for the element-wise kernels. Every operation on a `lanes` value
// is the scalar operation on each lane, rounded on its own, so a kernel written
// with them gives the bits of its plain form.
#pragma once

#include <cstddef>
#include <cstring>

constexpr std::size_t LANES = 4;
typedef double lanes __attribute__((vector_size(LANES * sizeof(double))));
// Comparisons of lanes give these: all bits set where true, none where false.
typedef long long lane_masks __attribute__((vector_size(LANES * sizeof(long long))));

// For the small steps of a kernel, inlined whatever the optimiser thinks, so
// that each clone of the kernel gets them in its own instruction set.
#define CSMRI_INLINE inline __attribute__((always_inline))
// The same for a lambda, written after its parameters.
#define CSMRI_INLINE_LAMBDA __attribute__((always_inline))

// Through memcpy, for pointers of any alignment; by reference, for no vector
// passes through a function boundary of the baseline form.
CSMRI_INLINE void load(lanes& v, const double* p) { std::memcpy(&v, p, sizeof v); }
CSMRI_INLINE void store(double* p, const lanes& v) { std::memcpy(p, &v, sizeof v); }
// x in every lane, -0.0 and NaN as they are (lanes{} + x would make -0.0 +0.0).
CSMRI_INLINE void fill(lanes& v, double x) {
    for (std::size_t k = 0; k < LANES; ++k) v[k] = x;
}

// A kernel compiled once per instruction set named (and "default"), chosen when
// the program starts. Only x86 processors have the sets the kernels name; other
// targets, and the portable build, keep the baseline form alone, so that the
// portable build's tests run the path of a machine without the wider sets.
#if defined(CSMRI_PORTABLE) || !(defined(__x86_64__) || defined(__i386__))
#define CSMRI_CLONES(...)
#else
#define CSMRI_CLONES(...) __attribute__((target_clones(__VA_ARGS__)))
#endif
