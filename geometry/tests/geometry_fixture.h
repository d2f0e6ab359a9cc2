#pragma once
// Shared set-up of the geometry tests: the geometry as at program start and a fresh headless
// UI that records internal-error boxes, plus small builders of rings.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "geometry/polygon.h"
#include "geometry/predicates.h"
#include "geometry/region.h"
#include "platform/ui.h"

namespace geometry_test {

using geometry::Point;

class GeometryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetUi(nullptr);
        geometry::ResetGeometryState();  // as at program start
    }
    // The internal-error boxes shown since the test began, as their texts.
    static std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& box : platform::headless()->Shown()) texts.push_back(box.text);
        return texts;
    }
    static std::string Fatal(int code) { return "致命的エラー F" + std::to_string(code); }

    static geometry::Ring Ring(const std::vector<Point>& points) {
        return geometry::MakeRing(points);
    }
    // A counter-clockwise square of side `size` with its lower left corner at (x, y).
    static geometry::Ring Square(int32_t x, int32_t y, int32_t size) {
        return geometry::Rectangle(x, y, x + size, y + size);
    }
    // Each ring's vertices turned to start at its lowest (y, then x) vertex, rings ordered by
    // that vertex, so tests do not depend on where a walk began.
    static std::vector<std::vector<Point>> Normalised(const std::vector<geometry::Ring>& rings) {
        std::vector<std::vector<Point>> out;
        auto lower = [](const Point& a, const Point& b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        };
        for (const geometry::Ring& ring : rings) {
            std::vector<Point> v = ring.points;
            std::rotate(v.begin(), std::min_element(v.begin(), v.end(), lower), v.end());
            out.push_back(v);
        }
        std::sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
            return lower(a.front(), b.front()) || (a.front() == b.front() && a.size() < b.size());
        });
        return out;
    }
};

constexpr int32_t kMetre = 1000000;
// The metre again, short enough for coordinates written as 2 * m.
constexpr int32_t m = kMetre;

// The boxes as segments, each counter-clockwise from its lower left corner.
inline std::vector<geometry::Segment> BoxSegments(
    std::initializer_list<std::array<int32_t, 4>> boxes) {
    std::vector<geometry::Segment> list;
    for (const auto& [x0, y0, x1, y1] : boxes) {
        list.push_back({{x0, y0}, {x1, y0}});
        list.push_back({{x1, y0}, {x1, y1}});
        list.push_back({{x1, y1}, {x0, y1}});
        list.push_back({{x0, y1}, {x0, y0}});
    }
    return list;
}

}  // namespace geometry_test
