#include "report_engine/markup_render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/app_state.h"
#include "core/run_error.h"
#include "core/text.h"

namespace report::engine {

namespace {

// The text without the codes that print nothing on paper: "~R", "~S" and "~Z".
std::string WithoutPaperlessCodes(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '~' && i + 1 < text.size() &&
            (text[i + 1] == 'R' || text[i + 1] == 'S' || text[i + 1] == 'Z')) {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// The arms of a box-drawing character: 0 none, 1 light, 2 heavy.
struct BoxArms {
    uint8_t up = 0, down = 0, left = 0, right = 0;
};

// The box-drawing characters the report's code page has (U+2500 .. U+254B), by their last
// UTF-8 byte after E2 94 (0x80 ..) or E2 95 (0xC0 + ..).
bool BoxDrawingArms(const std::string& text, size_t at, BoxArms& arms) {
    if (at + 2 >= text.size() || static_cast<unsigned char>(text[at]) != 0xE2) return false;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    const auto third = static_cast<unsigned char>(text[at + 2]);
    if (second != 0x94 && second != 0x95) return false;
    const int code = (second == 0x94 ? 0 : 0x40) + (third - 0x80);  // U+2500 + code
    struct Entry {
        int code;
        BoxArms arms;
    };
    static const Entry kEntries[] = {
        {0x00, {0, 0, 1, 1}}, {0x01, {0, 0, 2, 2}}, {0x02, {1, 1, 0, 0}}, {0x03, {2, 2, 0, 0}},
        {0x0C, {0, 1, 0, 1}}, {0x0F, {0, 2, 0, 2}}, {0x10, {0, 1, 1, 0}}, {0x13, {0, 2, 2, 0}},
        {0x14, {1, 0, 0, 1}}, {0x17, {2, 0, 0, 2}}, {0x18, {1, 0, 1, 0}}, {0x1B, {2, 0, 2, 0}},
        {0x1C, {1, 1, 0, 1}}, {0x1D, {1, 1, 0, 2}}, {0x20, {2, 2, 0, 1}}, {0x23, {2, 2, 0, 2}},
        {0x24, {1, 1, 1, 0}}, {0x25, {1, 1, 2, 0}}, {0x28, {2, 2, 1, 0}}, {0x2B, {2, 2, 2, 0}},
        {0x2C, {0, 1, 1, 1}}, {0x2F, {0, 1, 2, 2}}, {0x30, {0, 2, 1, 1}}, {0x33, {0, 2, 2, 2}},
        {0x34, {1, 0, 1, 1}}, {0x37, {1, 0, 2, 2}}, {0x38, {2, 0, 1, 1}}, {0x3B, {2, 0, 2, 2}},
        {0x3C, {1, 1, 1, 1}}, {0x3F, {1, 1, 2, 2}}, {0x42, {2, 2, 1, 1}}, {0x4B, {2, 2, 2, 2}},
    };
    for (const Entry& e : kEntries)
        if (e.code == code) {
            arms = e.arms;
            return true;
        }
    return false;
}

}  // namespace

void PrintRuledText(platform::PrinterSurface& p, const std::string& text, float pitch) {
    const float x0 = p.CurrentX, top = p.CurrentY;
    p.Print(text);
    const float endX = p.CurrentX;
    // The box glyphs are as tall as the font, the line a little taller: each vertical arm is
    // drawn over its glyph to the edge of the line's cell, as wide as the glyph's own stroke
    // (about a sixteenth of the em, twice that heavy). The text itself stays as it is.
    struct Arm {
        float x, y0, y1;
    };
    std::vector<Arm> arms[2];  // light, heavy
    float cell = -1;
    const float middle = top + pitch / 2;
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        BoxArms box;
        if (!BoxDrawingArms(text, i, box)) continue;
        if (cell < 0) cell = p.TextWidth("\xE2\x94\x82");
        const float centre = x0 + p.TextWidth(text.substr(0, i)) + cell / 2;
        if (box.up != 0 && box.up == box.down) {
            arms[box.up - 1].push_back({centre, top, top + pitch});
        } else {
            if (box.up != 0) arms[box.up - 1].push_back({centre, top, middle});
            if (box.down != 0) arms[box.down - 1].push_back({centre, middle, top + pitch});
        }
        i += 2;
    }
    if (!arms[0].empty() || !arms[1].empty()) {
        const platform::Pen saved = p.CurrentPen();
        const double em = p.CurrentFont().size * 20.0;
        for (int weight = 1; weight <= 2; ++weight) {
            const auto& group = arms[weight - 1];
            if (group.empty()) continue;
            platform::Pen pen = saved;
            pen.style = platform::PenStyle::Solid;
            const double twips = em * (weight == 2 ? 0.12 : 0.06);
            pen.width = static_cast<int16_t>(std::max(1L, std::lround(twips / p.TwipsPerPixelX())));
            p.SetPen(pen);
            for (const Arm& a : group) p.Line(a.x, a.y0, a.x, a.y1);
        }
        p.SetPen(saved);
    }
    p.CurrentX = endX;
    p.CurrentY = top;
}

void SetSurfaceFontSize(platform::PrinterSurface& p, float size) {
    platform::Font f = p.CurrentFont();
    f.size = size;
    p.SetFont(f);
}

void SetReportFontOn(platform::PrinterSurface& p, float size) {
    const auto& a = core::app();
    SetSurfaceFontSize(p, 10);
    SetSurfaceFontSize(p, 12);
    platform::Font f = p.CurrentFont();
    f.name = a.ReportFontGothic.empty() ? platform::Font{}.name : a.ReportFontGothic;
    try {
        p.SetFont(f);
    } catch (const core::RunError&) {
        f.name = a.ReportFontMincho;
        try {
            p.SetFont(f);
        } catch (const core::RunError&) {
        }
    }
    SetSurfaceFontSize(p, size);
}

void DrawMarkupLine(platform::PrinterSurface& p, const std::string& line, const MarkupMeasures& m,
                    const std::function<void()>& strayCloser) {
    const float lh = m.lineHeight;
    const float cw = m.cellAdvance;
    // The pitch the line advances by: its box-drawing rules reach it.
    const float pitch = p.TextHeight("Ag");
    std::string t = WithoutPaperlessCodes(core::TrimRight(line));
    p.CurrentX = m.margin;
    float xu = m.rootStart;
    for (size_t at = t.find('~'); at != std::string::npos; at = t.find('~')) {
        const std::string before = t.substr(0, at);
        const float x0 = p.CurrentX;
        if (!before.empty()) PrintRuledText(p, before, pitch);
        p.CurrentX = x0 + static_cast<float>(core::ByteLength(before)) * cw;
        if (at + 1 >= t.size()) {  // a "~" at the end of the line
            t.clear();
            break;
        }
        const char code = t[at + 1];
        std::string rest = t.substr(at + 2);
        if (code == 'A' || code == 'C') {
            const size_t close = rest.find(code == 'A' ? "~B" : "~D");
            if (close == std::string::npos) {
                // An opener without its closing code is ordinary text.
                const std::string literal = t.substr(at, 2);
                const float xl = p.CurrentX;
                p.Print(literal);
                p.CurrentX = xl + 2 * cw;
                t = rest;
                continue;
            }
            const std::string inner = rest.substr(0, close);
            const float xa = p.CurrentX, ya = p.CurrentY, sa = p.CurrentFont().size;
            p.CurrentY = code == 'A' ? ya - 0.1f * lh : ya + 0.18f * lh;
            SetSurfaceFontSize(p, sa * (code == 'A' ? 0.7f : 0.8f));
            if (!inner.empty()) p.Print(inner);
            p.CurrentX = xa + static_cast<float>(core::CharCount(inner)) * cw;
            p.CurrentY = ya;
            SetSurfaceFontSize(p, sa);
            t = rest.substr(close + 2);
            continue;
        }
        if (code == 'B' || code == 'D') {
            if (strayCloser) strayCloser();
        } else if (code == 'U') {
            xu = p.CurrentX;
        } else if (code == 'V') {
            const float xv = p.CurrentX, y = p.CurrentY;
            p.Polyline({{xu, y + 0.7f * lh},
                        {xu + 0.3f * cw, y + 0.5f * lh},
                        {xu + 0.5f * cw, y + 0.9f * lh},
                        {xu + cw, y - 0.1f * lh},
                        {xv + 0.5f * cw, y - 0.1f * lh}});
        } else if (static_cast<unsigned char>(code) >= 0x80) {
            // Any other code is dropped whole, also when its character takes several bytes.
            const std::vector<core::TextChar> chars = core::SplitChars(t.substr(at + 1));
            rest = t.substr(at + 1 + chars.front().size);
        }
        t = rest;
    }
    if (!t.empty()) PrintRuledText(p, t, pitch);
    // To the start of the next line.
    p.CurrentX = p.ScaleLeft();
    p.CurrentY += p.TextHeight("Ag");
}

}  // namespace report::engine
