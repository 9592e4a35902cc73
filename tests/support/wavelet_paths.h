// The paths of a wavelet level under the names the tests' tables give them, and
// how the test library prints one.
#pragma once

#include <cstddef>
#include <ostream>

#include "level_kernels.h"

inline const level_path whole{lines_path::whole_block, 0};
inline level_path in_place(std::size_t strip) { return {lines_path::in_place, strip}; }
inline level_path strips(std::size_t strip) { return {lines_path::tile_strips, strip}; }

// Found by the test library when it prints a path.
inline void PrintTo(const level_path& p, std::ostream* os) {
    if (p.lines == lines_path::whole_block)
        *os << "whole block";
    else
        *os << (p.lines == lines_path::in_place ? "in place" : "through the tile") << ", strips of " << p.strip;
}
