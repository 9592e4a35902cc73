// What the blocked kernels assume of the memory they run on. The values only
// decide how work is grouped, never what is computed, so a machine that differs
// gets the same bits, only more slowly.
#pragma once

#include <cstddef>

// A cache line of 64 bytes, the unit that a fetch and a padding step cover.
constexpr std::size_t CACHE_LINE_BYTES = 64;
// A page of 4 KiB, which the hardware prefetchers do not cross.
constexpr std::size_t PAGE_BYTES = 4096;
// 16 KiB of data kept in the first-level cache: half of a 32 KiB one, the rest
// left to the twiddles and the stack.
constexpr std::size_t L1_BUDGET_BYTES = std::size_t{1} << 14;
// 512 KiB of data kept in the second-level cache: about half of a 1 MiB one.
constexpr std::size_t L2_BUDGET_BYTES = std::size_t{1} << 19;
// Rows a page or more apart are fetched this many rows ahead of the one read
// or written: the work on 8 rows covers a fetch from memory.
constexpr std::size_t FETCH_AHEAD = 8;

// The most values a wavelet tile holds: the second-level budget.
constexpr std::size_t TILE_DOUBLES = L2_BUDGET_BYTES / sizeof(double);
// Lines side by side in a wavelet strip of long lines: 4 KiB, a page of each
// row the strip crosses.
constexpr std::size_t STRIP_LINES = PAGE_BYTES / sizeof(double);
// How many tiles a strip of STRIP_LINES may take (16 MiB), else it is narrower.
constexpr std::size_t STRIP_TILE_FACTOR = 32;
