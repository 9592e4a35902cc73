// The one-level steps. Every output value is the sum that the plain steps
// (tests/support/plain_wavelet.h) make over upsampled lines and modulo indices,
// accumulated as they do, tap by tap in ascending order from +0.0, so that a
// level gives the same bits whichever path it takes. The kernels only reorder
// which outputs are worked on when, so that the loops over outputs are
// independent and can use vector lanes: a line is first split into its even and
// odd places, extended periodically, which turns every tap into a contiguous
// read, and lines that lie side by side run across each other.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "level_kernels.h"
#include "simd.h"
#include "wavelet.h"

namespace {

// The steps are defined for even lengths only; an odd one would leave a value
// of the line unvisited (analysis) or read one never set (synthesis).
void check_line_length(int len) {
    if (len < 2 || len % 2 != 0) fail("wavelet line length not even", std::to_string(len).c_str());
}

// Doubles of work that analyse_line and synthesise_line need for a line of len.
std::size_t line_work(int len, int n) { return 3 * static_cast<std::size_t>(len) + 2 * static_cast<std::size_t>(n); }

#ifdef CSMRI_CHECK_OVERLAP
// Ends the run when the two output ranges of a kernel call, count values each,
// meet each other or the range of count values at any of the tap_count taps:
// the kernels write their outputs through restrict pointers.
void check_outputs_apart(const double* out0, const double* out1, const double* const* taps, int tap_count,
                         std::size_t count) {
    const std::uintptr_t bytes = count * sizeof(double);
    auto meet = [&](const double* x, const double* y) {
        const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(x), b = reinterpret_cast<std::uintptr_t>(y);
        return count > 0 && a < b + bytes && b < a + bytes;
    };
    bool apart = !meet(out0, out1);
    for (int k = 0; k < tap_count; ++k) apart = apart && !meet(out0, taps[k]) && !meet(out1, taps[k]);
    if (!apart) {
        std::fprintf(stderr, "wavelet kernel: an output range overlaps the other output or a tap range it reads\n");
        std::abort();
    }
}
#endif

// The vector blocks of analysis_taps and synthesis_taps: eight outputs at a
// time keep their sums in registers across the taps. With FETCH, each block
// also asks for the two cache lines of `ahead` that it stands for when the
// taps cover a line of 2·count values: over a whole call, the next line of a
// row pass comes in while this one is worked on, instead of at its start.
// Their outputs lie apart from what the taps read, as the kernels below state.
template <bool FETCH>
CSMRI_INLINE std::size_t analysis_blocks(const double* const* taps, int n, const double* lo, const double* hi,
                                         double* __restrict a, double* __restrict d, std::size_t count,
                                         const double* ahead) {
    std::size_t c = 0;
    for (; c + 2 * LANES <= count; c += 2 * LANES) {
        if constexpr (FETCH) {
            __builtin_prefetch(ahead + 2 * c, 0, 3);
            __builtin_prefetch(ahead + 2 * c + 2 * LANES, 0, 3);
        }
        lanes a0 = {}, a1 = {}, d0 = {}, d1 = {};
        for (int k = 0; k < n; ++k) {
            lanes s0, s1;
            load(s0, taps[k] + c);
            load(s1, taps[k] + c + LANES);
            a0 = lo[k] * s0 + a0;
            a1 = lo[k] * s1 + a1;
            d0 = s0 * hi[k] + d0;
            d1 = s1 * hi[k] + d1;
        }
        store(a + c, a0);
        store(a + c + LANES, a1);
        store(d + c, d0);
        store(d + c + LANES, d1);
    }
    return c;
}

template <bool FETCH>
CSMRI_INLINE std::size_t synthesis_blocks(const double* const* a, const double* const* d, int taps, const double* lo,
                                          const double* hi, double* __restrict e, double* __restrict o,
                                          std::size_t count, const double* ahead) {
    std::size_t c = 0;
    for (; c + 2 * LANES <= count; c += 2 * LANES) {
        if constexpr (FETCH) {
            __builtin_prefetch(ahead + 2 * c, 0, 3);
            __builtin_prefetch(ahead + 2 * c + 2 * LANES, 0, 3);
        }
        lanes e0 = {}, e1 = {}, o0 = {}, o1 = {};
        for (int t = 0; t < taps; ++t) {
            lanes a0, a1, d0, d1;
            load(a0, a[t] + c);
            load(a1, a[t] + c + LANES);
            load(d0, d[t] + c);
            load(d1, d[t] + c + LANES);
            const double l0 = lo[2 * t], h0 = hi[2 * t];
            const double l1 = lo[2 * t + 1], h1 = hi[2 * t + 1];
            e0 = (l0 * a0 + d0 * h0) + e0;
            e1 = (l0 * a1 + d1 * h0) + e1;
            o0 = (l1 * a0 + d0 * h1) + o0;
            o1 = (l1 * a1 + d1 * h1) + o1;
        }
        store(e + c, e0);
        store(e + c + LANES, e1);
        store(o + c, o0);
        store(o + c + LANES, o1);
    }
    return c;
}

// a[c] = Σ_k lo[k]·taps[k][c] and d[c] = Σ_k taps[k][c]·hi[k] for c < count,
// each from +0.0 with k ascending. ahead, if not null, is fetched meanwhile.
// The outputs may lie in the image the taps read (lines worked on in place,
// whose places read again after they are written are saved first), but
// [a, a + count) and [d, d + count) meet neither each other nor any
// [taps[k], taps[k] + count). The sanitizer build checks it.
CSMRI_CLONES("avx2", "default")
void analysis_taps(const double* const* taps, int n, const double* lo, const double* hi, double* __restrict a,
                   double* __restrict d, std::size_t count, const double* ahead) {
#ifdef CSMRI_CHECK_OVERLAP
    check_outputs_apart(a, d, taps, n, count);
#endif
    std::size_t c = ahead != nullptr ? analysis_blocks<true>(taps, n, lo, hi, a, d, count, ahead)
                                     : analysis_blocks<false>(taps, n, lo, hi, a, d, count, ahead);
    for (; c < count; ++c) {
        double sa = 0.0;
        double sd = 0.0;
        for (int k = 0; k < n; ++k) {
            sa = lo[k] * taps[k][c] + sa;
            sd = taps[k][c] * hi[k] + sd;
        }
        a[c] = sa;
        d[c] = sd;
    }
}

// e[c] = Σ_t (lo[2t]·a[t][c] + d[t][c]·hi[2t]) and o[c] the same with the odd
// taps, for c < count, each from +0.0 with t ascending; ahead as for the analysis.
// As there, [e, e + count) and [o, o + count) meet neither each other nor any
// range [a[t], a[t] + count) or [d[t], d[t] + count) that the call reads.
CSMRI_CLONES("avx2", "default")
void synthesis_taps(const double* const* a, const double* const* d, int taps, const double* lo, const double* hi,
                    double* __restrict e, double* __restrict o, std::size_t count, const double* ahead) {
#ifdef CSMRI_CHECK_OVERLAP
    check_outputs_apart(e, o, a, taps, count);
    check_outputs_apart(e, o, d, taps, count);
#endif
    std::size_t c = ahead != nullptr ? synthesis_blocks<true>(a, d, taps, lo, hi, e, o, count, ahead)
                                     : synthesis_blocks<false>(a, d, taps, lo, hi, e, o, count, ahead);
    for (; c < count; ++c) {
        double se = 0.0;
        double so = 0.0;
        for (int t = 0; t < taps; ++t) {
            se = (lo[2 * t] * a[t][c] + d[t][c] * hi[2 * t]) + se;
            so = (lo[2 * t + 1] * a[t][c] + d[t][c] * hi[2 * t + 1]) + so;
        }
        e[c] = se;
        o[c] = so;
    }
}

// even[i] = x[2i], odd[i] = x[2i + 1] for i < half: a vector of each from two
// vectors of x at a time.
CSMRI_CLONES("avx2", "default")
void split_even_odd(const double* x, double* __restrict even, double* __restrict odd, std::size_t half) {
    std::size_t i = 0;
    for (; i + LANES <= half; i += LANES) {
        lanes v0, v1;
        load(v0, x + 2 * i);
        load(v1, x + 2 * i + LANES);
        const lanes e = __builtin_shufflevector(v0, v1, 0, 2, 4, 6);
        const lanes o = __builtin_shufflevector(v0, v1, 1, 3, 5, 7);
        store(even + i, e);
        store(odd + i, o);
    }
    for (; i < half; ++i) {
        even[i] = x[2 * i];
        odd[i] = x[2 * i + 1];
    }
}

// out[2i] = even[i], out[2i + 1] = odd[i] for i < half, the inverse of split_even_odd.
CSMRI_CLONES("avx2", "default")
void join_even_odd(const double* __restrict even, const double* __restrict odd, double* out, std::size_t half) {
    std::size_t i = 0;
    for (; i + LANES <= half; i += LANES) {
        lanes e, o;
        load(e, even + i);
        load(o, odd + i);
        const lanes v0 = __builtin_shufflevector(e, o, 0, 4, 1, 5);
        const lanes v1 = __builtin_shufflevector(e, o, 2, 6, 3, 7);
        store(out + 2 * i, v0);
        store(out + 2 * i + LANES, v1);
    }
    for (; i < half; ++i) {
        out[2 * i] = even[i];
        out[2 * i + 1] = odd[i];
    }
}

// out[j] = Σ_k lo[k]·x[(2j+k) mod len], out[half+j] = Σ_k x[(2j+k) mod len]·hi[k].
// With even[i] = x[2i mod len] and odd[i] = x[(2i+1) mod len], tap k reads
// (k even ? even : odd)[j + k/2], whatever the filter's length against the line's.
// x is read whole before out is written, so out may be x. ahead: the line to
// fetch into the cache meanwhile, or null.
void analyse_line(const double* x, double* out, int len, int n, const double* lo, const double* hi,
                  double* __restrict work, const double* ahead) {
    const int half = len / 2;
    const int ext = half + n / 2;
    double* __restrict even = work;
    double* __restrict odd = work + ext;
    split_even_odd(x, even, odd, static_cast<std::size_t>(half));
    for (int i = half, m = 0; i < ext; ++i) {  // the wrap, as often as the filter needs
        even[i] = x[m];
        odd[i] = x[m + 1];
        m += 2;
        if (m == len) m = 0;
    }
    // Set whole: the compiler cannot see that the kernel reads only the first n.
    const double* taps[DAUB_ROW_LEN] = {};
    for (int k = 0; k < n; ++k) taps[k] = (k % 2 == 0 ? even : odd) + k / 2;
    analysis_taps(taps, n, lo, hi, out, out + half, static_cast<std::size_t>(half), ahead);
}

// out[i] = Σ_k (lo[k]·ua[m] + ud[m]·hi[k]) with m = (i − k) mod len over the
// upsampled halves. Only even m hold values: for i = 2q + r the taps k = 2t + r
// read place (q − t) mod half of both halves, t ascending; the odd places only
// add zeros to a sum that starts at +0.0 and so never change it. out may be x;
// ahead as for analyse_line.
void synthesise_line(const double* x, double* out, int len, int n, const double* lo, const double* hi,
                     double* __restrict work, const double* ahead) {
    const int half = len / 2;
    const int back = n / 2 - 1;  // the furthest a tap reaches behind q
    const int ext = half + back;
    double* __restrict ae = work;  // ae[i] = x[(i − back) mod half], de likewise for the detail half
    double* __restrict de = work + ext;
    double* __restrict even_out = de + ext;
    double* __restrict odd_out = even_out + half;
    if (back <= half) {
        for (int i = 0; i < back; ++i) {
            ae[i] = x[half - back + i];
            de[i] = x[len - back + i];
        }
        for (int i = back; i < ext; ++i) {
            ae[i] = x[i - back];
            de[i] = x[half + i - back];
        }
    } else {  // a filter longer than the line wraps more than once
        int p = (half - back % half) % half;
        for (int i = 0; i < ext; ++i) {
            ae[i] = x[p];
            de[i] = x[half + p];
            if (++p == half) p = 0;
        }
    }
    const double* a[DAUB_ROW_LEN / 2];
    const double* d[DAUB_ROW_LEN / 2];
    for (int t = 0; t <= back; ++t) {
        a[t] = ae + back - t;
        d[t] = de + back - t;
    }
    synthesis_taps(a, d, back + 1, lo, hi, even_out, odd_out, static_cast<std::size_t>(half), ahead);
    join_even_odd(even_out, odd_out, out, static_cast<std::size_t>(half));
}

// The n taps of analysis step j over lines of len places: places 2j, 2j + 1, …
// wrapping past the end of the lines, each read at row(place).
template <typename Row>
void gather_analysis_taps(const double** taps, int n, int len, int j, Row row) {
    int m = 2 * j;
    for (int k = 0; k < n; ++k) {
        taps[k] = row(m);
        if (++m == len) m = 0;
    }
}

// The n/2 taps of each half of synthesis step q over lines of 2·half places: a[t]
// at place (q − t) mod half of the approximation, d[t] at the same place of
// the detail, each read at row(place).
template <typename Row>
void gather_synthesis_taps(const double** a, const double** d, int n, int half, int q, Row row) {
    int p = q;
    for (int t = 0; 2 * t < n; ++t) {
        a[t] = row(p);
        d[t] = row(half + p);
        if (--p < 0) p = half - 1;
    }
}

// The analysis of every column of a block of len rows of count values (rows of
// src ss apart) into the rows of dst (ds apart), running across the columns.
void analyse_columns(const double* src, std::size_t ss, double* dst, std::size_t ds, int len, std::size_t count, int n,
                     const double* lo, const double* hi) {
    const int half = len / 2;
    const double* taps[DAUB_ROW_LEN];
    auto row = [&](int r) { return src + static_cast<std::size_t>(r) * ss; };
    for (int j = 0; j < half; ++j) {
        gather_analysis_taps(taps, n, len, j, row);
        analysis_taps(taps, n, lo, hi, dst + static_cast<std::size_t>(j) * ds,
                      dst + static_cast<std::size_t>(half + j) * ds, count, nullptr);
    }
}

// The synthesis of every column, rows of approximation 0 … len/2−1 and of
// detail len/2 … len−1 in src, into the rows of dst.
void synthesise_columns(const double* src, std::size_t ss, double* dst, std::size_t ds, int len, std::size_t count,
                        int n, const double* lo, const double* hi) {
    const int half = len / 2;
    const double* a[DAUB_ROW_LEN / 2];
    const double* d[DAUB_ROW_LEN / 2];
    auto row = [&](int r) { return src + static_cast<std::size_t>(r) * ss; };
    for (int q = 0; q < half; ++q) {
        gather_synthesis_taps(a, d, n, half, q, row);
        synthesis_taps(a, d, n / 2, lo, hi, dst + static_cast<std::size_t>(2 * q) * ds,
                       dst + static_cast<std::size_t>(2 * q + 1) * ds, count, nullptr);
    }
}

// The step of every row, read from src (rows ss apart) and written to dst
// (rows ds apart), which may be src. Each row's work fetches the next row: rows
// that come from memory beyond the cache (a large image, a slice of a volume)
// then arrive while the arithmetic runs, and rows in the cache cost nothing.
void transform_rows(const double* src, std::size_t ss, double* dst, std::size_t ds, int len, int rows, int n,
                    const double* lo, const double* hi, wavelet_step step, level_scratch& scratch) {
    if (rows <= 0) return;
    check_line_length(len);
    double* work = scratch.work.grown(line_work(len, n));
    for (int y = 0; y < rows; ++y) {
        const double* x = src + static_cast<std::size_t>(y) * ss;
        double* out = dst + static_cast<std::size_t>(y) * ds;
        const double* ahead = y + 1 < rows ? x + ss : nullptr;
        if (step == wavelet_step::analysis)
            analyse_line(x, out, len, n, lo, hi, work, ahead);
        else
            synthesise_line(x, out, len, n, lo, hi, work, ahead);
    }
}

// The step of `count` lines side by side, from src into dst.
void transform_across(const double* src, std::size_t ss, double* dst, std::size_t ds, int len, std::size_t count, int n,
                      const double* lo, const double* hi, wavelet_step step) {
    if (step == wavelet_step::analysis)
        analyse_columns(src, ss, dst, ds, len, count, n, lo, hi);
    else
        synthesise_columns(src, ss, dst, ds, len, count, n, lo, hi);
}

// Lines per strip: all of them when the whole block fits the limit, else as
// many whole vector blocks as fit, but STRIP_LINES where a tile of at most
// STRIP_TILE_FACTOR limits holds them: gathering a strip of long lines touches
// a page of memory for each value of a line, so a strip should use the page.
std::size_t strip_lines(std::size_t count, std::size_t len, std::size_t limit) {
    if (count * len <= limit) return count;
    const std::size_t block = 2 * LANES;
    const std::size_t fitting = limit / len / block * block;
    const std::size_t paged = std::min(STRIP_LINES, STRIP_TILE_FACTOR * limit / len / block * block);
    return std::min(std::max({fitting, paged, block}), count);
}

// Lines per strip of the work in place, where a tile holds `held` values of
// each line: all of them when that fits the limit, else STRIP_LINES where a
// tile of at most STRIP_TILE_FACTOR limits holds them (each line's run of a
// step is then a page), else as many whole vector blocks as such a tile holds.
// Wider strips measure no faster: their runs only add to what the ring holds.
std::size_t strip_lines_in_place(std::size_t count, std::size_t held, std::size_t limit) {
    if (count * held <= limit) return count;
    const std::size_t block = 2 * LANES;
    const std::size_t paged = std::min(STRIP_LINES, STRIP_TILE_FACTOR * limit / held / block * block);
    return std::min(std::max(paged, block), count);
}

// Lines side by side worked on in place, their taps read straight from the
// image, step by step down the lines (analysis) or up them (synthesis). Half of
// the outputs land on places that the steps so far have read for the last
// time, so they are written home at once: the approximation in the analysis,
// the first half of the lines in the synthesis. Each of the others waits in a
// ring of the tile until its place has been read for the last time, a few
// hundred steps on at most, and then goes home while that place is still in
// the cache. The places that the periodic wrap reads again after they are
// written (at the start of the lines) are saved into the tile first.
// The filter may not be longer than the line, so that the wrap is single.
bool works_in_place(int len, int n) { return len >= n; }

// What the tile holds of each line worked on in place: the ring's slots and the
// saved places.
struct in_place_hold {
    int slots;
    int saved;
    std::size_t held() const { return static_cast<std::size_t>(slots + saved); }
};

in_place_hold in_place_holding(int len, int n, wavelet_step step) {
    // At most half/2 + 1 outputs wait at once (see the steps below).
    const int half = len / 2;
    const int slots = half / 2 + 2;
    // Analysis: places 0 … n−3, and 0 itself, which step 0 reads and writes.
    // Synthesis: approximation place 0 (the same) and the last n/2 − 1 places
    // of both halves, which the last steps read again.
    const int saved = step == wavelet_step::analysis ? std::max(n - 2, 1) : n - 1;
    return {slots, saved};
}

// The tile values that a path of count lines of len takes: the whole block, a
// strip of them gathered, or what a strip worked on in place holds of its lines.
std::size_t tile_values(const level_path& path, int len, std::size_t count, int n, wavelet_step step) {
    const std::size_t l = len > 0 ? static_cast<std::size_t>(len) : 0;
    switch (path.lines) {
        case lines_path::whole_block:
            return count * l;
        case lines_path::in_place:
            return in_place_holding(len, n, step).held() * path.strip;
        case lines_path::tile_strips:
            break;
    }
    return path.strip * l;
}

// The work in place, in strips of `width` lines.
void transform_lines_in_place(double* image, std::size_t stride, int len, std::size_t count, std::size_t width, int n,
                              const double* lo, const double* hi, wavelet_step step, level_scratch& scratch) {
    const int half = len / 2;
    const bool analysis = step == wavelet_step::analysis;
    const in_place_hold hold = in_place_holding(len, n, step);
    const int slots = hold.slots, saved = hold.saved;
    double* ring = scratch.tile.grown(tile_values({lines_path::in_place, width}, len, count, n, step));
    double* save = ring + static_cast<std::size_t>(slots) * width;
    std::vector<const double*>& from = scratch.rows;  // where each place is read
    from.resize(static_cast<std::size_t>(len));
    for (std::size_t c0 = 0; c0 < count; c0 += width) {
        const std::size_t c = std::min(width, count - c0);
        auto place = [&](int r) { return image + c0 + static_cast<std::size_t>(r) * stride; };
        for (int r = 0; r < len; ++r) from[static_cast<std::size_t>(r)] = place(r);
        auto read_at = [&](int r) { return from[static_cast<std::size_t>(r)]; };
        double* next_saved = save;
        auto keep = [&](int r) {
            std::memcpy(next_saved, place(r), c * sizeof(double));
            from[static_cast<std::size_t>(r)] = next_saved;
            next_saved += width;
        };
        // Output half + p waits in slot p mod slots.
        auto slot = [&](int p) { return ring + static_cast<std::size_t>(p % slots) * width; };
        auto send_home = [&](int p) { std::memcpy(place(half + p), slot(p), c * sizeof(double)); };
        if (analysis) {
            for (int r = 0; r < saved; ++r) keep(r);
            // Step j reads places 2j … 2j+n−1 (saved ones past the end), so
            // place r is read for the last time at step r/2: the detail of
            // step p goes home after step (half + p)/2, those of steps
            // 2j − half and 2j + 1 − half after step j.
            const double* taps[DAUB_ROW_LEN];
            for (int j = 0; j < half; ++j) {
                gather_analysis_taps(taps, n, len, j, read_at);
                analysis_taps(taps, n, lo, hi, place(j), slot(j), c, nullptr);
                for (int p = std::max(0, 2 * j - half); p <= 2 * j + 1 - half; ++p) send_home(p);
            }
        } else {
            keep(0);
            for (int r = half - n / 2 + 1; r < half; ++r) {
                keep(r);
                keep(half + r);
            }
            // Step q (from half − 1 down) reads places q − n/2 + 1 … q of both
            // halves and writes 2q and 2q + 1: a place of the first half is
            // then read no more, one of the second half, half + p, only after
            // step p, so it goes home after step p.
            const double* a[DAUB_ROW_LEN / 2];
            const double* d[DAUB_ROW_LEN / 2];
            for (int q = half - 1; q >= 0; --q) {
                gather_synthesis_taps(a, d, n, half, q, read_at);
                double* even = 2 * q < half ? place(2 * q) : slot(2 * q - half);
                double* odd = 2 * q + 1 < half ? place(2 * q + 1) : slot(2 * q + 1 - half);
                synthesis_taps(a, d, n / 2, lo, hi, even, odd, c, nullptr);
                send_home(q);
            }
        }
    }
}

}  // namespace

double* scratch_values::grown(std::size_t count) {
    if (size < count) {
        values = alloc_scratch(count);
        size = count;
    }
    return values.get();
}

level_path lines_across_path(int len, std::size_t count, int n, wavelet_step step, std::size_t tile_limit) {
    if (works_in_place(len, n))
        return {lines_path::in_place, strip_lines_in_place(count, in_place_holding(len, n, step).held(), tile_limit)};
    return {lines_path::tile_strips, strip_lines(count, static_cast<std::size_t>(len), tile_limit)};
}

level_path region_path(int bw, int bh, int n, wavelet_step step, std::size_t tile_limit) {
    const std::size_t w = bw > 0 ? static_cast<std::size_t>(bw) : 0;
    if (bw > 0 && bh > 0 && w * static_cast<std::size_t>(bh) <= tile_limit) return {lines_path::whole_block, 0};
    return lines_across_path(bh, w, n, step, tile_limit);
}

void reserve_level_scratch(level_scratch& scratch, const std::vector<std::array<int, 2>>& blocks, int n,
                           wavelet_step step) {
    std::size_t tile = 0, work = 0, rows = 0;
    for (const auto& [bw, bh] : blocks) {
        const std::size_t w = bw > 0 ? static_cast<std::size_t>(bw) : 0;
        tile = std::max(tile, tile_values(region_path(bw, bh, n, step, scratch.tile_limit), bh, w, n, step));
        work = std::max(work, line_work(bw, n));
        rows = std::max(rows, bh > 0 ? static_cast<std::size_t>(bh) : 0);
    }
    scratch.tile.grown(tile);
    scratch.work.grown(work);
    scratch.rows.reserve(rows);
}

void transform_lines_across(double* image, std::size_t stride, int len, std::size_t count, int n, const double* lo,
                            const double* hi, wavelet_step step, level_scratch& scratch) {
    if (count == 0) return;
    check_line_length(len);
    const level_path path = lines_across_path(len, count, n, step, scratch.tile_limit);
    if (path.lines == lines_path::in_place) {
        transform_lines_in_place(image, stride, len, count, path.strip, n, lo, hi, step, scratch);
        return;
    }
    const std::size_t l = static_cast<std::size_t>(len), all = count;
    const std::size_t strip = path.strip;
    double* tile = scratch.tile.grown(tile_values(path, len, count, n, step));
    for (std::size_t c0 = 0; c0 < all; c0 += strip) {
        const std::size_t c = std::min(strip, all - c0);
        for (std::size_t t = 0; t < l; ++t) std::memcpy(tile + t * c, image + t * stride + c0, c * sizeof(double));
        transform_across(tile, c, image + c0, stride, len, c, n, lo, hi, step);
    }
}

// A whole block that fits goes through the tile between its two passes;
// a larger one is transformed in place pass by pass, its columns in strips.
void level_region(const double* source, double* image, std::size_t stride, int bw, int bh, int n, const double* lo,
                  const double* hi, wavelet_step step, bool rows_first, level_scratch& scratch) {
    const std::size_t w = bw > 0 ? static_cast<std::size_t>(bw) : 0;
    const level_path path = region_path(bw, bh, n, step, scratch.tile_limit);
    const bool whole = path.lines == lines_path::whole_block;
    if (rows_first && whole) {
        double* tile = scratch.tile.grown(tile_values(path, bh, w, n, step));
        transform_rows(source, stride, tile, w, bw, bh, n, lo, hi, step, scratch);
        check_line_length(bh);
        transform_across(tile, w, image, stride, bh, w, n, lo, hi, step);
    } else if (rows_first) {
        transform_rows(source, stride, image, stride, bw, bh, n, lo, hi, step, scratch);
        transform_lines_across(image, stride, bh, w, n, lo, hi, step, scratch);
    } else if (whole) {
        double* tile = scratch.tile.grown(tile_values(path, bh, w, n, step));
        check_line_length(bh);
        transform_across(source, stride, tile, w, bh, w, n, lo, hi, step);
        transform_rows(tile, w, image, stride, bw, bh, n, lo, hi, step, scratch);
    } else {
        transform_lines_across(image, stride, bh, w, n, lo, hi, step, scratch);
        transform_rows(image, stride, image, stride, bw, bh, n, lo, hi, step, scratch);
    }
}

void dwt_level_1d(double* x, int len, int n, const double* lo, const double* hi) {
    check_line_length(len);
    doubles work = alloc_doubles(line_work(len, n));
    analyse_line(x, x, len, n, lo, hi, work.data(), nullptr);
}

void idwt_level_1d(double* x, int len, int n, const double* lo, const double* hi) {
    check_line_length(len);
    doubles work = alloc_doubles(line_work(len, n));
    synthesise_line(x, x, len, n, lo, hi, work.data(), nullptr);
}

void dwt_level_2d(double* block, int width, int height, int n, const double* lo, const double* hi) {
    level_scratch scratch;
    level_region(block, block, static_cast<std::size_t>(width), width, height, n, lo, hi, wavelet_step::analysis, true,
                 scratch);
}

void idwt_level_2d(double* block, int width, int height, int n, const double* lo, const double* hi) {
    level_scratch scratch;
    level_region(block, block, static_cast<std::size_t>(width), width, height, n, lo, hi, wavelet_step::synthesis,
                 false, scratch);
}
