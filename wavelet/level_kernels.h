// One-level steps on regions of a larger image or volume, the form the
// multi-level drivers use. A region is worked on in place through its strides.
// Lines across the rows (columns, and a volume's z lines) go through a tile:
// the whole block when it fits, the row pass of a rows-first level then writing
// into the tile; or else, pass by pass in the image, strips of side-by-side
// lines, worked on in place with the tile holding what waits to go home, or
// gathered into the tile one strip at a time, so that a strip and the rows it
// writes stay in cache at any image size. One scratch serves every level of a
// transform call.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "core.h"
#include "machine.h"

enum class wavelet_step { analysis, synthesis };

// Values that every step writes before it reads them, so they are not set
// when allocated; grown to what the largest level needs, never shrunk.
struct scratch_values {
    std::unique_ptr<double[]> values;
    std::size_t size = 0;
    double* grown(std::size_t count);
};

struct level_scratch {
    std::size_t tile_limit = TILE_DOUBLES;
    scratch_values tile;
    scratch_values work;              // the split and extended halves of one row, and its outputs
    std::vector<const double*> rows;  // where each place of lines worked on in place is read
};

// One level of the bw × bh region at image, its rows `stride` values apart,
// exactly the one-level steps on the region copied into a block. Rows first:
// every row, then every column (an image's analysis, and a volume's x and y
// passes in both directions); otherwise every column, then every row. The first
// pass reads its lines from source: image itself, or an array of the same layout
// that it leaves unchanged (rows first only).
void level_region(const double* source, double* image, std::size_t stride, int bw, int bh, int n, const double* lo,
                  const double* hi, wavelet_step step, bool rows_first, level_scratch& scratch);

// How a level works on its lines across the rows: the whole block through the
// tile between the two passes; or, pass by pass in the image itself, those
// lines in strips of `strip` side by side, worked on in place or gathered into
// the tile one strip at a time.
enum class lines_path { whole_block, in_place, tile_strips };

struct level_path {
    lines_path lines;
    std::size_t strip = 0;  // lines per strip; 0 for the whole block
    bool operator==(const level_path&) const = default;
};

// The path of `count` lines of len side by side (transform_lines_across): in
// place when the lines are at least as long as the filter, else through the
// tile; the strips as wide as the tile limit allows.
level_path lines_across_path(int len, std::size_t count, int n, wavelet_step step, std::size_t tile_limit);

// The path of one level of the bw × bh region (level_region), whichever pass
// comes first: the whole block when it fits the tile limit, else the path of
// its bw columns of bh.
level_path region_path(int bw, int bh, int n, wavelet_step step, std::size_t tile_limit);

// Grows the scratch, before the first of the levels of blocks runs, to what the
// largest of them needs, so that a call takes it from the allocator once. Grown
// as each level asks, it would be taken anew at every level larger than the one
// before (each level of a synthesis), and large ones would go back to the
// system and be faulted in again at every call, which slows a multi-level
// synthesis several times over.
void reserve_level_scratch(level_scratch& scratch, const std::vector<std::array<int, 2>>& blocks, int n,
                           wavelet_step step);

// The one-level step of every line of `count` lines side by side: line c holds
// the len values image[c + t·stride], t < len. Each line is transformed in place.
void transform_lines_across(double* image, std::size_t stride, int len, std::size_t count, int n, const double* lo,
                            const double* hi, wavelet_step step, level_scratch& scratch);

// The sides of each level's block in the order the levels run: the analysis
// starts from the full sides and halves them (integer division) after every
// level; the synthesis visits the same blocks in the reverse order. levels is
// negative (−4 is four levels); 0 or more gives no level.
template <std::size_t AXES>
std::vector<std::array<int, AXES>> level_blocks(std::array<int, AXES> sides, int levels, wavelet_step step) {
    std::vector<std::array<int, AXES>> blocks;
    for (int level = 0; level < -static_cast<long long>(levels); ++level) {
        blocks.push_back(sides);
        for (int& s : sides) s /= 2;
    }
    if (step == wavelet_step::synthesis) std::reverse(blocks.begin(), blocks.end());
    return blocks;
}

// The multi-level analysis of source into image (image itself, or an array
// that it leaves unchanged), or the synthesis of image in place (source ==
// image), with tiles of at most tile_limit values where a strip allows.
void transform_multilevel_2d(const double* source, double* image, int width, int height, int n, int levels,
                             wavelet_step step, std::size_t tile_limit = TILE_DOUBLES);

// dwt_multilevel_2d of source, with the coefficients in image and source left
// as it is: the first level reads source in place of a copy of it.
void dwt_multilevel_2d_from(const double* source, double* image, int width, int height, int n, int levels);
