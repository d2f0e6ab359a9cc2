#pragma once
// The application object Qt needs to draw text into a PDF; made once for the whole test
// program, and only when no other test has made one already. Never destroyed: tearing Qt
// down during static destruction is not safe.
#include <QApplication>
#include <algorithm>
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

// Dark pixels of every page of a PDF, first page first, rendered in grey at 72 dpi by one run
// of pdftoppm; empty when it cannot be rendered.
inline std::vector<long> RenderedPdfDarkPixels(const std::filesystem::path& pdf) {
    const std::filesystem::path folder = pdf.string() + "_pages";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string command =
        "pdftoppm -gray -r 72 '" + pdf.string() + "' '" + (folder / "page").string() + "'";
    std::vector<long> dark;
    if (std::system(command.c_str()) == 0) {
        // page-1.pgm ... or page-01.pgm ...: the numbers are padded alike, so the names sort
        // in the pages' order.
        std::vector<std::filesystem::path> pages;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            pages.push_back(entry.path());
        std::sort(pages.begin(), pages.end());
        for (const std::filesystem::path& page : pages) dark.push_back(PdfPageDarkPixels(page));
    }
    std::filesystem::remove_all(folder);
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
