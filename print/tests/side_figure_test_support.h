#pragma once
// Reading back what a foundation or secondary-member figure drew on the recording surface,
// in the figure's own fractions of its area.
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "core/app_state.h"
#include "platform/printer_surface.h"
#include "print/side_figure.h"
#include "print/figures_state.h"

namespace figtest {

// The measures of the slab example: a column 96 and a line 216 units.
constexpr float kC = 96;
constexpr float kH = 216;
// A print position that is not whole, to see it rounded and restored.
constexpr float kPrintX = 1500.4f;
constexpr float kPrintY = 8000.4f;
constexpr float kYp = 8000;

struct Drawn {
    std::string kind;      // line, polyline, arc, text, pen, ...
    std::vector<float> v;  // its numbers
    std::string text;      // of a text
};

struct Figure {
    std::vector<Drawn> all;
    float x0, y0, w, h;  // the area as the figure must have computed it
    float printX, printY;

    // Printer coordinates to fractions of the area.
    float Fx(float x) const { return (x - x0) / w; }
    float Fy(float y) const { return (y - y0) / h; }
    std::vector<Drawn> Of(const std::string& kind) const {
        std::vector<Drawn> out;
        for (const Drawn& d : all)
            if (d.kind == kind) out.push_back(d);
        return out;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Drawn& d : Of("text")) out.push_back(d.text);
        return out;
    }
    std::set<std::string> TextSet() const {
        auto t = Texts();
        return {t.begin(), t.end()};
    }
    const Drawn* Text(const std::string& t) const {
        for (const Drawn& d : all)
            if (d.kind == "text" && d.text == t) return &d;
        return nullptr;
    }
    // A line between two figure points, in either direction.
    bool HasLine(float xa, float ya, float xb, float yb, float tol = 1e-4f) const {
        auto near = [&](const Drawn& d, float a, float b, float c, float e) {
            return std::fabs(Fx(d.v[0]) - a) < tol && std::fabs(Fy(d.v[1]) - b) < tol &&
                   std::fabs(Fx(d.v[2]) - c) < tol && std::fabs(Fy(d.v[3]) - e) < tol;
        };
        for (const Drawn& d : Of("line"))
            if (near(d, xa, ya, xb, yb) || near(d, xb, yb, xa, ya)) return true;
        return false;
    }
    // Polylines of four points that close on their first: the supports.
    std::vector<Drawn> Triangles() const {
        std::vector<Drawn> out;
        for (const Drawn& d : Of("polyline"))
            if (d.v.size() == 8 && d.v[0] == d.v[6] && d.v[1] == d.v[7]) out.push_back(d);
        return out;
    }
};

inline std::vector<Drawn> ParseCommands(const platform::RecordingSurface& s) {
    std::vector<Drawn> out;
    for (const std::string& c : s.Commands()) {
        std::istringstream in(c);
        Drawn d;
        in >> d.kind;
        if (d.kind == "text") {
            float x = 0, y = 0;
            in >> x >> y;
            d.v = {x, y};
            std::getline(in, d.text);
            if (!d.text.empty() && d.text[0] == ' ') d.text.erase(0, 1);
        } else {
            float v = 0;
            while (in >> v) d.v.push_back(v);
        }
        out.push_back(d);
    }
    return out;
}

// Draws with the slab example's measures from the print position (kPrintX, kPrintY).
template <typename DrawFn>
Figure DrawOnRecording(int16_t linesBack, DrawFn draw) {
    print::ResetFigureState();
    core::app().PrintRunActive = -1;
    platform::RecordingSurface surface;
    surface.CurrentX = kPrintX;
    surface.CurrentY = kPrintY;
    draw(surface, print::ReportMeasures{kC, kH});
    Figure f;
    f.all = ParseCommands(surface);
    f.x0 = 10 * kC + 100;
    f.w = 24 * kC;
    f.h = 12 * kH;
    f.y0 = kYp - static_cast<float>(linesBack) * kH + 4 * kH;
    f.printX = surface.CurrentX;
    f.printY = surface.CurrentY;
    return f;
}

}  // namespace figtest
