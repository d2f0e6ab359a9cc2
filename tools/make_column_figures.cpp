// Writes the two column pictures the result viewer shows beside the column designs,
// "hashiraA.WMF" (axial force only) and "hashiraB.WMF" (with wind pressure), as placeable
// metafiles into the folder given on the command line. Run by the build, so that the
// pictures stand beside the program.
#include <exception>
#include <iostream>
#include <string>

#include "core/app_state.h"
#include "core/printer_lines.h"
#include "print/column_figure.h"
#include "print/metafile.h"

namespace {

// The report's character box in twips: 9-point text, half-width characters 4.5 points wide.
constexpr float kCharWidth = 90;
constexpr float kLineHeight = 180;

void WriteFigure(int16_t kind, const std::string& path) {
    const float a = 24 * kCharWidth;
    const float h = 8 * kLineHeight;
    const float x14 = 14 * kCharWidth;
    print::WmfWriter writer(a, h, 1.0f);
    writer.SetScale(x14, 0, x14 + a, h);
    writer.CurrentX = 0;
    writer.CurrentY = 0;
    print::DrawColumnFigure(writer, kind, 0, kCharWidth, kLineHeight);
    const std::string plain = path + ".tmp";
    writer.Save(plain);
    core::MakePlaceableMetafile(plain, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_column_figures <folder>\n";
        return 2;
    }
    const std::string folder = argv[1];
    // The figure checks for a stopped print run between strokes: this run is never stopped.
    core::app().PrintRunActive = -1;
    try {
        WriteFigure(print::kColumnFigureAxial, folder + "/hashiraA.WMF");
        WriteFigure(print::kColumnFigureAxialWind, folder + "/hashiraB.WMF");
    } catch (const std::exception& e) {
        std::cerr << "make_column_figures: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
