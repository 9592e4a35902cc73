// The placement of a long line's results by bit reversal, with the exchange of
// halves and the inverse's scaling: from a whole line's tile, or in place in
// tiles of rows and their partners, in the tile layout that the plan gives.
#include "fft_long.h"

namespace fft_block {

namespace {

CSMRI_INLINE void copy_values(double* to, const double* from, std::size_t count, bool scale, double inverse_n) {
    for (std::size_t v = 0; v < count; v += LANES) {
        lanes x;
        load(x, from + v);
        if (scale) x = x * inverse_n;
        store(to + v, x);
    }
}

// Row m of the result is row reversed_rows[m / 4] ^ 1 of the tile (the exchange
// of halves flips the lowest bit of the reversed index), quarter (0, 2, 1, 3)[m % 4] of it.
constexpr std::size_t QUARTER_OF[4] = {0, 2, 1, 3};

}  // namespace

// Of one line, a tile row is the four quarters' element, one vector.
CSMRI_CLONES("avx2", "default")
void place_line_tile(line_block tile, double* re, double* im, const long_line_plan& p, const int* reversed_rows,
                     bool scale) {
    const std::size_t rows = p.row_length;
    const double inverse_n = 1.0 / static_cast<double>(p.n);
    for (std::size_t k = 0; k < rows; ++k) {
        const std::size_t row = static_cast<std::size_t>(reversed_rows[k] ^ 1) * tile.ld;
        lanes x, y;
        load(x, tile.re + row);
        load(y, tile.im + row);
        x = __builtin_shufflevector(x, x, 0, 2, 1, 3);
        y = __builtin_shufflevector(y, y, 0, 2, 1, 3);
        if (scale) scale_lanes(inverse_n, x, y);
        store(re + 4 * k, x);
        store(im + 4 * k, y);
    }
}

CSMRI_CLONES("avx2", "default")
void place_run_tile(line_block tile, double* re, double* im, const long_line_plan& p, const int* reversed_rows,
                    bool scale) {
    // Read once: the stores may alias the plan as far as the compiler knows.
    const group_layout layout = p.layout;
    const std::size_t rows = p.row_length;
    const double inverse_n = 1.0 / static_cast<double>(p.n);
    for (std::size_t k = 0; k < rows; ++k) {
        const std::size_t row = static_cast<std::size_t>(reversed_rows[k] ^ 1) * tile.ld;
        for (std::size_t e = 0; e < 4; ++e) {
            const std::size_t from = row + QUARTER_OF[e] * layout.line_count;
            copy_values(re + (4 * k + e) * layout.pitch, tile.re + from, layout.line_count, scale, inverse_n);
            copy_values(im + (4 * k + e) * layout.pitch, tile.im + from, layout.line_count, scale, inverse_n);
        }
    }
}

namespace {

// Index m = (h, x, l), h and l below `ends`, x below `middles`, reversed is
// (rev l, rev x, rev h), and xor 1 flips the last bit of rev h: row (h, x, l) of
// the result is row (rev l, rev x, rev h ^ 1), and the rows of tile x all come
// from its partner, tile rev x. A tile's rows lie a power of two apart and
// share cache sets: each is read and written whole, in one go, so that none is
// needed again after the cache has let it go (fetching the next pair ahead
// measured no faster). A tile goes through a buffer, in the order of the rows
// it goes to; so does its partner's of one line, whose rows of 8 bytes would
// leave the rest of their cache lines to be read again, while the rows of lines
// side by side, whole vectors, go straight to their places.
struct long_rows {
    double* re;
    double* im;
    group_layout layout;
    long_placement placement;
    const int* reversed_ends;
    // Where row (h, x, 0) starts; row (h, x, l) lies l·pitch on.
    std::size_t row_start(std::size_t h, std::size_t x) const {
        return (h * placement.middles + x) * placement.ends * layout.pitch;
    }
};

// The rows of tile X into the buffer, each at the slot of the row it goes to:
// row (H, X, L) to slot (rev(L ^ 1), rev H), line_count values a slot.
CSMRI_INLINE void keep_tile(const long_rows& r, std::size_t x, double* to_re, double* to_im) {
    const int* rev = r.reversed_ends;
    const std::size_t ends = r.placement.ends, count = r.layout.line_count;
    for (std::size_t h = 0; h < ends; ++h) {
        const std::size_t from = r.row_start(h, x);
        const std::size_t low = static_cast<std::size_t>(rev[h]) * count;
        for (std::size_t l = 0; l < ends; ++l) {
            const std::size_t row = from + l * r.layout.pitch;
            const std::size_t slot = static_cast<std::size_t>(rev[l ^ 1]) * ends * count + low;
            for (std::size_t v = 0; v < count; ++v) {
                to_re[slot + v] = r.re[row + v];
                to_im[slot + v] = r.im[row + v];
            }
        }
    }
}

// The buffer's slots to the rows of tile x, slot (h, l) to row (h, x, l), scaled when asked.
CSMRI_INLINE void place_kept_tile(const long_rows& r, std::size_t x, const double* from_re, const double* from_im,
                                  bool scale, double inverse_n) {
    const std::size_t ends = r.placement.ends, count = r.layout.line_count, pitch = r.layout.pitch;
    for (std::size_t h = 0; h < ends; ++h) {
        const std::size_t to = r.row_start(h, x);
        const std::size_t slot = h * ends * count;
        if (r.placement.rows_together) {
            copy_values(r.re + to, from_re + slot, ends * count, scale, inverse_n);
            copy_values(r.im + to, from_im + slot, ends * count, scale, inverse_n);
            continue;
        }
        for (std::size_t l = 0; l < ends; ++l) {  // lines side by side, pitch apart
            copy_values(r.re + to + l * pitch, from_re + slot + l * count, count, scale, inverse_n);
            copy_values(r.im + to + l * pitch, from_im + slot + l * count, count, scale, inverse_n);
        }
    }
}

// Rows of lines side by side from the partner's place straight to tile x:
// row (h, x, l) takes row (rev l, partner, rev h ^ 1), scaled when asked.
CSMRI_INLINE void place_from_partner(const long_rows& r, std::size_t x, std::size_t partner, bool scale,
                                     double inverse_n) {
    const int* rev = r.reversed_ends;
    const std::size_t ends = r.placement.ends, count = r.layout.line_count, pitch = r.layout.pitch;
    for (std::size_t h = 0; h < ends; ++h) {
        const std::size_t to = r.row_start(h, x);
        const std::size_t low = static_cast<std::size_t>(rev[h] ^ 1) * pitch;
        for (std::size_t l = 0; l < ends; ++l) {
            const std::size_t from = r.row_start(static_cast<std::size_t>(rev[l]), partner) + low;
            copy_values(r.re + to + l * pitch, r.re + from, count, scale, inverse_n);
            copy_values(r.im + to + l * pitch, r.im + from, count, scale, inverse_n);
        }
    }
}

// The pairs in order, tile x and its partner for x no greater than the partner,
// through the buffer's parts where the plan places them.
template <bool ONE_LINE>
CSMRI_INLINE void place_pairs(double* re, double* im, const long_line_plan& p, const int* reversed, bool scale,
                              double* buffer) {
    const long_placement placement = p.placement;
    const double inverse_n = 1.0 / static_cast<double>(p.n);
    const int* const reversed_middles = reversed + placement.middles_at;
    const long_rows r{re, im, p.layout, placement, reversed};
    double* const kept_re = buffer + placement.buffer_at[0];
    double* const kept_im = buffer + placement.buffer_at[1];
    for (std::size_t x = 0; x < placement.middles; ++x) {
        const std::size_t partner = static_cast<std::size_t>(reversed_middles[x]);
        if (partner < x) continue;
        keep_tile(r, x, kept_re, kept_im);
        if (partner == x) {
            place_kept_tile(r, x, kept_re, kept_im, scale, inverse_n);
            continue;
        }
        if constexpr (ONE_LINE) {
            double* const partner_re = buffer + placement.buffer_at[2];
            double* const partner_im = buffer + placement.buffer_at[3];
            keep_tile(r, partner, partner_re, partner_im);
            place_kept_tile(r, x, partner_re, partner_im, scale, inverse_n);
        } else {
            place_from_partner(r, x, partner, scale, inverse_n);
        }
        place_kept_tile(r, partner, kept_re, kept_im, scale, inverse_n);
    }
}

}  // namespace

CSMRI_CLONES("avx2", "default")
void place_line_rows(double* re, double* im, const long_line_plan& p, const int* reversed, bool scale, double* buffer) {
    place_pairs<true>(re, im, p, reversed, scale, buffer);
}

CSMRI_CLONES("avx2", "default")
void place_run_rows(double* re, double* im, const long_line_plan& p, const int* reversed, bool scale, double* buffer) {
    place_pairs<false>(re, im, p, reversed, scale, buffer);
}

}  // namespace fft_block
