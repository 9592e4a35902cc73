// Vector lanes for the element-wise kernels. Every operation on a `lanes` value
// is the scalar operation on each lane, rounded on its own, so a kernel written
// with them gives the bits of its plain form.
#pragma once

#include <cstddef>

constexpr std::size_t LANES = 4;
typedef double lanes __attribute__((vector_size(LANES * sizeof(double))));

// A kernel compiled once per instruction set named (and "default"), chosen when
// the program starts. The portable build keeps the baseline form alone, so that
// its tests run the path of a machine without the wider sets.
#if defined(CSMRI_PORTABLE)
#define CSMRI_CLONES(...)
#else
#define CSMRI_CLONES(...) __attribute__((target_clones(__VA_ARGS__)))
#endif
