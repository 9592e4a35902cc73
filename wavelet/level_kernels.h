// One-level steps on regions of a larger image or volume, the form the
// multi-level drivers use. A region is worked on in place through its strides.
// Lines across the rows (columns, and a volume's z lines) go through a tile:
// the whole block when it fits, the row pass of a rows-first level then writing
// into the tile, or else strips of side-by-side lines gathered one at a time, so
// that a strip and the rows it writes stay in cache at any image size. One
// scratch serves every level of a transform call.
#pragma once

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

// The one-level step of every line of `count` lines side by side: line c holds
// the len values image[c + t·stride], t < len. Each line is transformed in place.
void transform_lines_across(double* image, std::size_t stride, int len, std::size_t count, int n, const double* lo,
                            const double* hi, wavelet_step step, level_scratch& scratch);

// The sides of each level's block in the order the levels run: the analysis
// starts from the full sides and halves them (integer division) after every
// level; the synthesis starts from the sides halved −depth−1 times and doubles
// them after every level. No level for a depth of 0 or more.
template <std::size_t AXES>
std::vector<std::array<int, AXES>> level_blocks(std::array<int, AXES> sides, int depth, wavelet_step step) {
    std::vector<std::array<int, AXES>> blocks;
    for (int level = 0; level < -static_cast<long long>(depth); ++level) {
        blocks.push_back(sides);
        for (int& s : sides) s /= 2;
    }
    if (step == wavelet_step::synthesis && !blocks.empty()) {
        blocks.front() = blocks.back();
        for (std::size_t level = 1; level < blocks.size(); ++level) {
            blocks[level] = blocks[level - 1];
            for (int& s : blocks[level]) s *= 2;
        }
    }
    return blocks;
}

// The multi-level analysis of source into image (image itself, or an array
// that it leaves unchanged), or the synthesis of image in place (source ==
// image), with tiles of at most tile_limit values where a strip allows.
void transform_multilevel_2d(const double* source, double* image, int width, int height, int n, int depth,
                             wavelet_step step, std::size_t tile_limit = TILE_DOUBLES);

// dwt_multilevel_2d of source, with the coefficients in image and source left
// as it is: the first level reads source in place of a copy of it.
void dwt_multilevel_2d_from(const double* source, double* image, int width, int height, int n, int depth);
