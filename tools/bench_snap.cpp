// Benchmark, not a test: the plan editor's point snap over large JW_CAD underlays. For each
// drawing it prints the first snap (which builds the lookup of the lines), then the median and
// the slowest of the snaps that follow, at pointers on and beside the lines. tools/bench_snap.sh
// builds it in release and runs it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "exchange/jww_underlay.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Pointer {
    float x, y;
};

// The editor's reach: eight pixels at 100 pixels a metre, squared.
constexpr float kTolerance2 = 0.08f * 0.08f;

void Run(const char* name, const std::function<void()>& draw, const std::vector<Pointer>& at) {
    exchange::ClearUnderlay();
    draw();
    auto& u = exchange::underlay();
    u.OriginX = u.OriginY = 0;
    const size_t lines = u.Lines.size();
    int found = 0;
    auto start = Clock::now();
    if (exchange::FindSnapPoint(at[0].x, at[0].y, kTolerance2)) ++found;
    const double first = Milliseconds(Clock::now() - start);
    std::vector<double> times;
    for (size_t k = 1; k < at.size(); ++k) {
        start = Clock::now();
        const auto p = exchange::FindSnapPoint(at[k].x, at[k].y, kTolerance2);
        times.push_back(Milliseconds(Clock::now() - start));
        if (p) ++found;
    }
    std::sort(times.begin(), times.end());
    std::printf(
        "%-44s %7zu lines: first snap %8.2f ms, then median %7.3f ms, slowest %7.3f ms"
        " (%d of %zu snapped)\n",
        name, lines, first, times[times.size() / 2], times.back(), found, at.size());
    std::fflush(stdout);
}

}  // namespace

int main() {
    std::mt19937 random(7);
    auto uniform = [&random](double a, double b) {
        return static_cast<float>(std::uniform_real_distribution<double>(a, b)(random));
    };
    constexpr int kLines = 100000;
    constexpr int kSnaps = 200;

    // One line drawn 100,000 times; pointers along it, at its ends and beside it.
    {
        std::vector<Pointer> at;
        for (int k = 0; k < kSnaps; ++k)
            at.push_back({k % 4 == 0 ? 0.0f : uniform(0, 10), uniform(-0.05, 0.05)});
        at[0] = {5, 0.01f};
        Run(
            "identical lines",
            [] {
                for (int k = 0; k < kLines; ++k) exchange::AddUnderlayLine(0, 0, 10, 0);
            },
            at);
    }
    // Two lines drawn 50,000 times each, crossing at (5, 5).
    {
        std::vector<Pointer> at;
        for (int k = 0; k < kSnaps; ++k) at.push_back({uniform(4.9, 5.1), uniform(4.9, 5.1)});
        Run(
            "two crossing lines, 50,000 copies each",
            [] {
                for (int k = 0; k < kLines / 2; ++k) {
                    exchange::AddUnderlayLine(0, 5, 10, 5);
                    exchange::AddUnderlayLine(5, 0, 5, 10);
                }
            },
            at);
    }
    // 100,000 parallel lines 1 mm apart, crossed by one line: 80 lines within reach.
    {
        std::vector<Pointer> at;
        for (int k = 0; k < kSnaps; ++k) at.push_back({uniform(0, 10), uniform(0, 100)});
        at[0] = {5, 50};
        Run(
            "parallel lines 1 mm apart, one across",
            [] {
                for (int k = 0; k < kLines - 1; ++k)
                    exchange::AddUnderlayLine(0, static_cast<float>(k) * 0.001f, 10,
                                              static_cast<float>(k) * 0.001f);
                exchange::AddUnderlayLine(5, -1, 5, 101);
            },
            at);
    }
    // A plan-like drawing: 100,000 horizontal and vertical pieces of 0.5-5 m over 300 m square.
    {
        std::vector<Pointer> at;
        for (int k = 0; k < kSnaps; ++k) at.push_back({uniform(0, 300), uniform(0, 300)});
        Run(
            "walls and grid pieces over 300 m",
            [&] {
                for (int k = 0; k < kLines; ++k) {
                    const float x = uniform(0, 300), y = uniform(0, 300), length = uniform(0.5, 5);
                    if (k % 2 == 0)
                        exchange::AddUnderlayLine(x, y, x + length, y);
                    else
                        exchange::AddUnderlayLine(x, y, x, y + length);
                }
            },
            at);
    }
    // Random lines of any direction and length up to 20 m over 300 m square.
    {
        std::vector<Pointer> at;
        for (int k = 0; k < kSnaps; ++k) at.push_back({uniform(0, 300), uniform(0, 300)});
        Run(
            "random lines up to 20 m over 300 m",
            [&] {
                for (int k = 0; k < kLines; ++k) {
                    const float x = uniform(0, 300), y = uniform(0, 300);
                    exchange::AddUnderlayLine(x, y, x + uniform(-10, 10), y + uniform(-10, 10));
                }
            },
            at);
    }
    // 1,000 lines of as many directions through one point: every pair crosses within reach,
    // so a snap there weighs all 500,000 crossings.
    {
        std::vector<Pointer> at(kSnaps, Pointer{5, 5});
        Run(
            "1,000 lines through one point",
            [] {
                for (int k = 0; k < 1000; ++k) {
                    const double a = 3.14159265358979 * k / 1000;
                    exchange::AddUnderlayLine(static_cast<float>(5 - 5 * std::cos(a)),
                                              static_cast<float>(5 - 5 * std::sin(a)),
                                              static_cast<float>(5 + 5 * std::cos(a)),
                                              static_cast<float>(5 + 5 * std::sin(a)));
                }
            },
            at);
    }
    return 0;
}
