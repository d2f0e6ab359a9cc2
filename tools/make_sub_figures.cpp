// Writes the 25 figure templates the sub program needs beside it ("BETA0.WMF" .. "TARUKI2.WMF")
// as placeable metafiles into the folder given on the command line. Each is the report's figure
// of its member kind, drawn in its 24-column by 12-line box with letters for its dimensions;
// the slab panels are the sub program's own slab figures. Run by the build, so that the
// templates stand beside the program.
#include <algorithm>
#include <exception>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "core/app_state.h"
#include "core/printer_lines.h"
#include "print/foundation_figure.h"
#include "print/member_figure.h"
#include "platform/printer_surface.h"
#include "print/metafile.h"
#include "sub/design/ground_design.h"
#include "sub/program/sub_main_form.h"

namespace {

// The report's character box in twips: 9-point text, half-width characters 4.5 points wide.
constexpr float kFigureCharWidth = 90;
constexpr float kFigureLineHeight = 180;

using FigureDraw = std::function<void(platform::PrinterSurface&, const print::ReportMeasures&)>;

// The window of a template: the figure box, widened to what the figure draws outside it (a
// support or label beyond the box's edge), so that nothing is cut when the template is shown.
struct TemplateWindow {
    float left, top, right, bottom;
};

TemplateWindow FigureWindow(const FigureDraw& draw, const print::ReportMeasures& m, float left) {
    TemplateWindow w{left, 0, left + 24 * m.charWidth, 12 * m.lineHeight};
    platform::RecordingSurface trial(w.right - w.left, w.bottom, 1, 1);
    trial.SetScale(w.left, w.top, w.right, w.bottom);
    trial.CurrentX = 0;
    trial.CurrentY = 0;
    draw(trial, m);
    for (const std::string& c : trial.Commands()) {
        const bool text = c.rfind("text ", 0) == 0;
        if (!text && c.rfind("line ", 0) != 0 && c.rfind("polyline ", 0) != 0) continue;
        std::istringstream in(c.substr(c.find(' ') + 1));
        float x = 0, y = 0;
        while (in >> x >> y) {
            w.left = std::min(w.left, x);
            w.right = std::max(w.right, text ? x + m.charWidth : x);
            w.top = std::min(w.top, y);
            w.bottom = std::max(w.bottom, text ? y + m.lineHeight : y);
            if (text) break;
        }
    }
    return w;
}

void WriteTemplate(const std::string& path, const FigureDraw& draw) {
    const print::ReportMeasures m{kFigureCharWidth, kFigureLineHeight};
    const float boxLeft = 10 * m.charWidth + 100;  // where the figure box begins beside the text
    const TemplateWindow w = FigureWindow(draw, m, boxLeft);
    print::WmfWriter writer(w.right - w.left, w.bottom - w.top, 1.0f);
    writer.SetScale(w.left, w.top, w.right, w.bottom);
    writer.CurrentX = 0;
    writer.CurrentY = 0;
    draw(writer, m);
    const std::string plain = path + ".tmp";
    writer.Save(plain);
    core::MakePlaceableMetafile(plain, path);
}

// The drawing of template `name` (without ".WMF"); an unknown name is a fault of this tool.
FigureDraw TemplateFigure(const std::string& name) {
    const std::string family = name.substr(0, name.size() - 1);
    const int16_t n = static_cast<int16_t>(name.back() - '0');
    constexpr float span = 100, position = 40, slope = 4;
    if (family == "CHICYU")
        return [n](auto& s, const auto& m) { print::DrawGroundBeamFigure(s, m, n, 0); };
    if (family == "DODAI")
        return [n](auto& s, const auto& m) { print::DrawSillFigure(s, m, n, 0); };
    if (family == "NUNO")
        return [n](auto& s, const auto& m) { print::DrawStripFootingFigure(s, m, n, 0); };
    if (family == "TARUKI")
        return [n](auto& s, const auto& m) {
            print::DrawRafterFigure(s, m, n, span, position, slope, 0);
        };
    if (family == "HASHIRA") {
        // Plain member, stud, tall member, and the post with wind and a point load.
        const int16_t kind = n < 3 ? n
                                   : static_cast<int16_t>(print::kPostBase + print::kPostWindBit +
                                                          print::kPostPointLoadBit);
        return [kind](auto& s, const auto& m) {
            print::DrawPostFigure(s, m, kind, span, position, 0, 0);
        };
    }
    if (family == "OKA") {
        // Purlin and ridge, eaves purlin, cantilever, overhanging beam, beam with a point load.
        static const int16_t kinds[] = {print::kPurlinBothPinned, print::kPurlinOverhang,
                                        print::kPurlinCantilever, print::kPurlinOverhangLoaded,
                                        print::kPurlinBothPinnedLoaded};
        const int16_t kind = kinds[n];
        return [kind](auto& s, const auto& m) {
            print::DrawPurlinFigure(s, m, kind, span, position, 0, 0);
        };
    }
    throw std::runtime_error("no figure for the template " + name);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_sub_figures <folder>\n";
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    // The figures check for a stopped print run between strokes: this run is never stopped.
    core::app().PrintRunActive = -1;
    core::app().AppFolder = folder;
    try {
        for (const char* file : sub::FigureTemplateNames()) {
            const std::string name = std::string(file).substr(0, std::string(file).size() - 4);
            if (name.rfind("BETA", 0) == 0) {
                sub::DrawSlabFigureMetafile(static_cast<int16_t>(name.back() - '0'));
            } else {
                WriteTemplate(folder + file, TemplateFigure(name));
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "make_sub_figures: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
