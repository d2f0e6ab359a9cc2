#include "report_engine/markup_render.h"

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

}  // namespace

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

void DrawMarkupLine(platform::PrinterSurface& p, const std::string& line,
                    const MarkupMeasures& m, const std::function<void()>& strayCloser) {
    const float lh = m.lineHeight;
    const float cw = m.cellAdvance;
    std::string t = WithoutPaperlessCodes(core::TrimRight(line));
    p.CurrentX = m.margin;
    float xu = m.rootStart;
    for (size_t at = t.find('~'); at != std::string::npos; at = t.find('~')) {
        const std::string before = t.substr(0, at);
        const float x0 = p.CurrentX;
        if (!before.empty()) p.Print(before);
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
    if (!t.empty()) p.Print(t);
    // To the start of the next line.
    p.CurrentX = p.ScaleLeft();
    p.CurrentY += p.TextHeight("Ag");
}

}  // namespace report::engine
