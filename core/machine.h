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

// From this length on, a line that has fewer neighbours than a block is
// transformed as a long line (fft_long.h): where it lies, in tiles.
constexpr std::size_t LONG_LINE_LENGTH = 1024;
// And so is one whose block of lines would take more scratch than this, when the
// lines' elements lie within a page of each other (else the block, which reads
// each such element once, beats the sweeps): measured on rows and columns from
// 8192 to 2^20 points, the block is faster up to 17 MiB (columns of 16384) and
// slower from 24 MiB (rows of 131072).
constexpr std::size_t LONG_BLOCK_BYTES = std::size_t{20} << 20;

// Lines side by side in a block of FFT columns: each row then gives the block a
// run of 8 cache lines (64 measured best from 128 to 4096 rows: wider blocks
// leave the second-level cache).
constexpr std::size_t COLUMN_BLOCK = 64;

// The most values a wavelet tile holds: the second-level budget.
constexpr std::size_t TILE_DOUBLES = L2_BUDGET_BYTES / sizeof(double);
// Lines side by side in a wavelet strip of long lines: 4 KiB, a page of each
// row the strip crosses.
constexpr std::size_t STRIP_LINES = PAGE_BYTES / sizeof(double);
// How many tiles a strip of STRIP_LINES may take (16 MiB), else it is narrower.
constexpr std::size_t STRIP_TILE_FACTOR = 32;
