#pragma once
// The application object Qt needs to draw text into a PDF; made once for the whole test
// program, and only when no other test has made one already. Never destroyed: tearing Qt
// down during static destruction is not safe.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace printtest {

inline void EnsureQtApp() {
    if (QCoreApplication::instance() != nullptr) return;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "print_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

// Dark pixels of a binary greyscale picture (P5) as pdftoppm writes it; -1 when it is none.
inline long PdfPageDarkPixels(const std::filesystem::path& pgm) {
    std::ifstream in(pgm, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxv = 0;
    in >> magic >> w >> h >> maxv;
    in.get();
    if (magic != "P5" || w <= 0 || h <= 0) return -1;
    std::vector<unsigned char> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    in.read(reinterpret_cast<char*>(px.data()), static_cast<std::streamsize>(px.size()));
    long dark = 0;
    for (unsigned char v : px)
        if (v < 160) ++dark;
    return dark;
}

// Dark pixels of page `page` of a PDF, rendered in grey at 72 dpi by pdftoppm; -1 when it
// cannot be rendered.
inline long RenderedPdfPageDarkPixels(const std::filesystem::path& pdf, int page) {
    const std::filesystem::path stem = pdf.string() + "_page";
    const std::string command = "pdftoppm -gray -r 72 -f " + std::to_string(page) + " -l " +
                                std::to_string(page) + " -singlefile '" + pdf.string() + "' '" +
                                stem.string() + "'";
    if (std::system(command.c_str()) != 0) return -1;
    const std::filesystem::path pgm = stem.string() + ".pgm";
    const long dark = PdfPageDarkPixels(pgm);
    std::filesystem::remove(pgm);
    return dark;
}

// The text of a PDF as pdftotext gives it (UTF-8, a form feed after each page); empty when
// pdftotext fails.
inline std::string PdfText(const std::filesystem::path& pdf) {
    const std::filesystem::path txt = pdf.string() + ".txt";
    const std::string command =
        "pdftotext -enc UTF-8 '" + pdf.string() + "' '" + txt.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(txt, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace printtest
