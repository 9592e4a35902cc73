// Ratios that a busy machine cannot blur: several bodies are timed call by call,
// in turn, so that whatever else the machine does hits them alike, and the
// fastest call of each counts as its cost.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>

// Per benchmark iteration, `calls` calls of every body in turn, back to back so
// that its data is as warm as when it runs alone; the fastest call of each, in ms.
template <std::size_t N>
std::array<double, N> fastest_in_turn(benchmark::State& state, const std::array<std::function<void()>, N>& bodies,
                                      int calls = 1) {
    std::array<double, N> best;
    best.fill(1e300);
    for (auto _ : state)
        for (std::size_t b = 0; b < N; ++b)
            for (int c = 0; c < calls; ++c) {
                const auto start = std::chrono::steady_clock::now();
                bodies[b]();
                const auto end = std::chrono::steady_clock::now();
                best[b] = std::min(best[b], std::chrono::duration<double, std::milli>(end - start).count());
            }
    return best;
}
