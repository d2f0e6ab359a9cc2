#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/qt_backends.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("tml_qt_" + std::to_string(::getpid()) + "_" + name);
}

std::string PdfText(const std::filesystem::path& pdf) {
    auto txt = TempFile("out.txt");
    std::string command = "pdftotext -enc UTF-8 '" + pdf.string() + "' '" + txt.string() + "'";
    if (std::system(command.c_str()) != 0) return "";
    std::ifstream in(txt);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(txt);
    return text;
}

TEST(QtPrinterSurface, JapaneseTextReachesThePdf) {
    App();
    auto pdf = TempFile("page.pdf");
    {
        platform::QtPrinterSurface s(pdf.string());
        EXPECT_NEAR(s.PageWidthTwips(), 11906, 30);  // A4
        s.SetFont({"ＭＳ ゴシック", 12});
        s.CurrentX = 1440;
        s.CurrentY = 1440;
        s.PrintLine("構造計算書 梁の検定");
        s.SetFont({"ＭＳ 明朝", 10});
        s.PrintLine("木造２階建て ｶﾅ ABC");
        s.SetPen({3, 0, platform::PenStyle::Solid});
        s.Line(1440, 4000, 8000, 4000);
        s.Box(1440, 4500, 3000, 6000, true, 0xC0C0C0);
        s.Circle(5000, 5000, 500);
        s.Arc(6000, 4500, 7000, 5500, 7000, 5000, 6500, 4500);
        s.SetFont({"ＭＳ ゴシック", 9, false, false, false, 900});
        s.TextOut(9000, 8000, "縦書き");
        s.NewPage();
        s.SetFont({"ＭＳ ゴシック", 9});
        s.TextOut(1440, 1440, "２ページ目");
        s.EndDoc();
    }
    ASSERT_TRUE(std::filesystem::exists(pdf));
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
        std::filesystem::remove(pdf);
        GTEST_SKIP() << "pdftotext is not installed";
    }
    std::string text = PdfText(pdf);
    EXPECT_NE(text.find("構造計算書 梁の検定"), std::string::npos) << text;
    EXPECT_NE(text.find("木造２階建て"), std::string::npos) << text;
    EXPECT_NE(text.find("２ページ目"), std::string::npos) << text;
    EXPECT_NE(text.find("\f"), std::string::npos);  // two pages
    std::filesystem::remove(pdf);
}

TEST(QtPrinterSurface, MetricsFollowTheFontAndTheScale) {
    App();
    auto pdf = TempFile("metrics.pdf");
    platform::QtPrinterSurface s(pdf.string());
    s.SetFont({"ＭＳ ゴシック", 10});
    float half = s.TextWidth("AB"), full = s.TextWidth("木造");
    EXPECT_GT(half, 0);
    EXPECT_NEAR(full, 2 * half, half * 0.15);  // the gothic is monospaced: full = 2 × half
    float heightTwips = s.TextHeight("A");
    s.SetScale(0, 0, s.PageWidthTwips() / 2, s.PageHeightTwips() / 2);
    EXPECT_NEAR(s.TextHeight("A"), heightTwips / 2, 1);
    s.KillDoc();
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

// The program's printer with its PDF entry: a document killed halfway leaves no file, an ended
// one is kept; the printer list always offers the PDF entry.
TEST(QtPrinterDevice, AKilledPdfDocumentLeavesNoFile) {
    App();
    auto device = platform::MakeQtPrinterDevice();
    bool listed = false;
    for (const auto& p : device->Printers()) listed = listed || p.DeviceName == platform::kPdfPrinterName;
    EXPECT_TRUE(listed);
    ASSERT_TRUE(device->Select(platform::kPdfPrinterName));
    EXPECT_TRUE(device->CurrentIsPdf());
    EXPECT_TRUE(device->SetOrientation(2));
    EXPECT_EQ(device->Page().Orientation, 2);
    EXPECT_GT(device->Page().PageWidthTwips, device->Page().PageHeightTwips);
    EXPECT_TRUE(device->SetOrientation(1));
    const auto killed = TempFile("killed.pdf");
    {
        auto doc = device->OpenDocument(killed.string());
        doc->Line(0, 0, 1000, 1000);
        doc->NewPage();
        doc->Line(0, 0, 1000, 1000);
        EXPECT_TRUE(std::filesystem::exists(killed));
        doc->KillDoc();
    }
    EXPECT_FALSE(std::filesystem::exists(killed));
    const auto ended = TempFile("ended.pdf");
    {
        auto doc = device->OpenDocument(ended.string());
        doc->Line(0, 0, 1000, 1000);
        doc->EndDoc();
    }
    EXPECT_TRUE(std::filesystem::exists(ended));
    std::filesystem::remove(ended);
}

// Grey level (0 black .. 255 white) of the pixel at (x, y) twips of the first page.
int PdfPixelAt(const std::filesystem::path& pdf, float xTwips, float yTwips) {
    const int dpi = 72;
    auto stem = TempFile("pixels");
    std::string command = "pdftoppm -gray -r " + std::to_string(dpi) + " -singlefile '" +
                          pdf.string() + "' '" + stem.string() + "'";
    if (std::system(command.c_str()) != 0) return -1;
    std::ifstream in(stem.string() + ".pgm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    std::string pixels((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(stem.string() + ".pgm");
    const int x = static_cast<int>(xTwips / 1440 * dpi), y = static_cast<int>(yTwips / 1440 * dpi);
    if (magic != "P5" || x >= width || y >= height) return -1;
    return static_cast<unsigned char>(pixels[static_cast<size_t>(y) * width + x]);
}

TEST(QtPrinterSurface, CirclesAreFilledOnlyWithASolidFill) {
    App();
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftoppm";
    auto pdf = TempFile("fill.pdf");
    {
        platform::QtPrinterSurface s(pdf.string());
        s.Circle(2000, 2000, 500);  // hollow by default
        s.SetFill(0, 0);
        s.Circle(5000, 2000, 500);
        s.SetFill(0xFFFFFF, 1);
        s.Circle(8000, 2000, 500);
        s.EndDoc();
    }
    EXPECT_GT(PdfPixelAt(pdf, 2000, 2000), 200);
    EXPECT_LT(PdfPixelAt(pdf, 5000, 2000), 60);
    EXPECT_GT(PdfPixelAt(pdf, 8000, 2000), 200);
    std::filesystem::remove(pdf);
}

TEST(QtPrinterSurface, FontStandIns) {
    EXPECT_EQ(platform::QtFontFamily("ＭＳ ゴシック"), "IPAGothic");
    EXPECT_EQ(platform::QtFontFamily("ＭＳ 明朝"), "IPAMincho");
    EXPECT_EQ(platform::QtFontFamily("Arial"), "Arial");
}

TEST(QtUi, BusyPointerIsOneOverrideCursor) {
    App();
    auto ui = platform::MakeQtUi();
    ui->SetBusyPointer(true);
    ui->SetBusyPointer(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui->SetBusyPointer(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ui->ProcessEvents();
}

}  // namespace
