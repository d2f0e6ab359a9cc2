#pragma once
// Area of a union of axis-aligned boxes, for checking that tributary rectangles neither
// overlap nor leave gaps.
#include <algorithm>
#include <vector>

namespace floordivtest {

struct Box {
    double x1, x2, y1, y2;
};

// Area of the union of the boxes, by compressing the coordinates.
inline double UnionArea(const std::vector<Box>& boxes) {
    std::vector<double> xs, ys;
    for (const Box& b : boxes) {
        xs.insert(xs.end(), {b.x1, b.x2});
        ys.insert(ys.end(), {b.y1, b.y2});
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    double area = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            const double cx = (xs[i] + xs[i + 1]) / 2;
            const double cy = (ys[j] + ys[j + 1]) / 2;
            for (const Box& b : boxes) {
                if (b.x1 < cx && cx < b.x2 && b.y1 < cy && cy < b.y2) {
                    area += (xs[i + 1] - xs[i]) * (ys[j + 1] - ys[j]);
                    break;
                }
            }
        }
    }
    return area;
}

}  // namespace floordivtest
