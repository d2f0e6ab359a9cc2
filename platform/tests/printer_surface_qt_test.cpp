#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/qt_backends.h"
#include "platform/replacing_write.h"
#include "platform/tests/file_size_limit.h"
#include "platform/ui.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down during static destruction is not safe (the hatch
    // brushes' pattern cache is cleaned up after parts of the GUI library are gone).
    static QApplication* app = new QApplication(argc, argv);
    return *app;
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
    for (const auto& p : device->Printers())
        listed = listed || p.DeviceName == platform::kPdfPrinterName;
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
        // The document grows beside its target, which it replaces only once it has ended.
        EXPECT_FALSE(std::filesystem::exists(killed));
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

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A PDF that cannot be written (a folder in its place, the disk full as it is flushed or
// renamed) and a document that is killed leave the previous PDF whole; a failure is told in a
// box naming the file and the reason. A document that ends replaces it whole.
TEST(QtPrinterSurface, APdfThatCannotBeWrittenKeepsThePreviousOne) {
    App();
    platform::SetUi(nullptr);
    const auto folder = TempFile("pdf_targets");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "folder.pdf" / "inside");
    const std::string previous = (folder / "previous.pdf").string();
    auto draw = [](platform::QtPrinterSurface& s) {
        s.SetFont({"ＭＳ ゴシック", 12});
        s.CurrentX = 1440;
        s.CurrentY = 1440;
        s.PrintLine("新しい計算書");
    };
    struct Case {
        std::string path;
        platform::ReplaceStep failing;
        int error;  // 0: nothing injected
    };
    const Case cases[] = {{(folder / "folder.pdf").string(), platform::ReplaceStep::Create, 0},
                          {previous, platform::ReplaceStep::Flush, ENOSPC},
                          {previous, platform::ReplaceStep::Rename, EACCES}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.error));
        std::ofstream(previous, std::ios::binary) << "previous document";
        platform::headless()->Clear();
        platform::replaceFaultHook() = [&](platform::ReplaceStep step, const std::string&) {
            return step == c.failing ? c.error : 0;
        };
        {
            platform::QtPrinterSurface s(c.path);
            draw(s);
            s.EndDoc();
        }
        platform::replaceFaultHook() = nullptr;
        EXPECT_EQ(Bytes(previous), "previous document");
        const std::string reason = std::strerror(c.error != 0 ? c.error : EISDIR);
        ASSERT_EQ(platform::headless()->Shown().size(), 1u);
        EXPECT_EQ(platform::headless()->Shown()[0].text,
                  "PDF ファイルに書き込めません。\r\n" + reason + ": " + c.path);
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "folder.pdf" / "inside"));
    // A disk that fills while the document is written (the PDF writer itself reports nothing):
    // the cut document never replaces the previous one, and the box says so.
    {
        std::ofstream(previous, std::ios::binary) << "previous document";
        platform::headless()->Clear();
        {
            platform::QtPrinterSurface s(previous);
            draw(s);
            platformtest::FileSizeLimit limit(1024);
            ASSERT_TRUE(limit.Set());
            s.EndDoc();
        }
        EXPECT_EQ(Bytes(previous), "previous document");
        ASSERT_EQ(platform::headless()->Shown().size(), 1u);
        EXPECT_EQ(
            platform::headless()->Shown()[0].text,
            "PDF ファイルに書き込めません。\r\n文書の終わりまで書き込めませんでした: " + previous);
    }
    // A killed document: the previous PDF stays, nothing is told.
    platform::headless()->Clear();
    {
        platform::QtPrinterSurface s(previous);
        draw(s);
        s.KillDoc();
    }
    EXPECT_EQ(Bytes(previous), "previous document");
    EXPECT_TRUE(platform::headless()->Shown().empty());
    // An ended one replaces it whole; the files beside it stay, even one named as a temporary
    // file of the program's (in a shared folder it may be anyone's).
    std::ofstream(folder / ".previous.pdf.tml~k1LLed") << "left by a killed print";
    std::ofstream(folder / ".previous.pdf.backup") << "the user's";
    {
        platform::QtPrinterSurface s(previous);
        draw(s);
        s.EndDoc();
    }
    EXPECT_TRUE(platform::headless()->Shown().empty());
    const std::string pdf = Bytes(previous);
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_NE(pdf.find("%%EOF", pdf.size() > 16 ? pdf.size() - 16 : 0), std::string::npos);
    if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
        EXPECT_NE(PdfText(previous).find("新しい計算書"), std::string::npos);
    }
    // No temporary document is left beside them.
    EXPECT_EQ(Bytes((folder / ".previous.pdf.backup").string()), "the user's");
    EXPECT_EQ(Bytes((folder / ".previous.pdf.tml~k1LLed").string()), "left by a killed print");
    for (const auto& e : std::filesystem::directory_iterator(folder))
        EXPECT_TRUE(e.path().filename() == "previous.pdf" || e.path().filename() == "folder.pdf" ||
                    e.path().filename() == ".previous.pdf.backup" ||
                    e.path().filename() == ".previous.pdf.tml~k1LLed")
            << e.path();
    std::filesystem::remove_all(folder);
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

TEST(QtUi, MessageBoxIsWideEnoughForItsTitle) {
    App();
    auto ui = platform::MakeQtUi();
    const QString title = QStringLiteral("TARMELIN 木造軸組構造計算 Ver 8.12");
    int boxWidth = 0;
    int titleWidth = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        boxWidth = box->width();
        titleWidth = QFontMetrics(box->font()).horizontalAdvance(title);
        box->accept();
    });
    ui->MessageBox("入力値が不正です。", title.toStdString(), platform::BoxButtons::Ok,
                   platform::BoxIcon::None);
    EXPECT_GT(titleWidth, 0);
    EXPECT_GE(boxWidth, titleWidth + 100);
}

}  // namespace

// ---- the screen back end

namespace {
QRgb PixelAt(const platform::QtImageSurface& s, int x, int y) {
    return s.Image().pixel(x, y) & 0xFFFFFF;
}
platform::PointF P(float x, float y) {
    return {x, y};
}
}  // namespace

TEST(QtImageSurface, PixelsAreTheUserScaleAndThePageIsTwips) {
    App();
    platform::QtImageSurface s(200, 100, 15, 15);
    EXPECT_FLOAT_EQ(s.PageWidthTwips(), 3000);
    EXPECT_FLOAT_EQ(s.PageHeightTwips(), 1500);
    s.SetScale(0, 0, 200, 100);
    s.SetPen({1, 0x0000FF, platform::PenStyle::Solid});
    s.Line(10, 20, 50, 20);
    EXPECT_EQ(PixelAt(s, 30, 20), 0xFF0000u);  // colour 0x00BBGGRR is red here
    EXPECT_EQ(PixelAt(s, 30, 21), 0xFFFFFFu);
    s.Clear();
    EXPECT_EQ(PixelAt(s, 30, 20), 0xFFFFFFu);
    // A 9.75 pt font on a 15-twips pixel is 13 pixels high, the same size as on paper.
    s.SetFont({"ＭＳ 明朝", 9.75f});
    EXPECT_GT(s.TextWidth("文"), 8);
    EXPECT_LT(s.TextWidth("文"), 18);
}

TEST(QtImageSurface, AnXorCrosshairDrawnTwiceLeavesTheImageAsItWas) {
    App();
    platform::QtImageSurface s(120, 80);
    s.SetScale(0, 0, 120, 80);
    s.SetTextColor(0);
    s.SetFont({"ＭＳ ゴシック", 12});
    s.TextOut(5, 5, "梁 ABC");
    s.Box(30, 30, 90, 60, true, 0x80C0FF);
    const QImage before = s.Image().copy();
    s.SetDrawMode(platform::kDrawXor);
    s.SetPen({1, 0xFFFFFF, platform::PenStyle::Solid});
    auto crosshair = [&] {
        s.Line(0, 40, 119, 40);
        s.Line(60, 0, 60, 79);
    };
    crosshair();
    EXPECT_NE(s.Image(), before);
    EXPECT_EQ(PixelAt(s, 10, 40), 0x000000u);  // white XOR white
    crosshair();
    EXPECT_EQ(s.Image(), before);
    s.SetDrawMode(platform::kDrawCopy);
    s.Line(0, 40, 119, 40);
    EXPECT_EQ(PixelAt(s, 10, 40), 0xFFFFFFu);  // copy puts the pen itself
}

TEST(QtImageSurface, AHatchedPolygonKeepsTheGroundBetweenItsLines) {
    App();
    for (int16_t style = 2; style <= 7; ++style) {
        SCOPED_TRACE(style);
        platform::QtImageSurface s(100, 100);
        s.SetScale(0, 0, 100, 100);
        s.Box(0, 0, 99, 99, true, 0x00FF00);  // a green ground
        s.SetPen({1, 0, platform::PenStyle::Solid});
        s.SetFill(0x0000FF, style);
        s.PolyPolygon({P(10, 10), P(90, 10), P(90, 90), P(10, 90)}, {4});
        int ground = 0, hatch = 0;
        for (int y = 20; y < 80; ++y)
            for (int x = 20; x < 80; ++x) {
                const QRgb c = PixelAt(s, x, y);
                if (c == 0x00FF00u)
                    ++ground;
                else if (c == 0xFF0000u)
                    ++hatch;
            }
        EXPECT_GT(ground, 60 * 60 / 2);
        EXPECT_GT(hatch, 60);
        EXPECT_EQ(ground + hatch, 60 * 60);
    }
    // Solid fills all of it; two rings of one call leave the hole (odd-even).
    platform::QtImageSurface s(100, 100);
    s.SetScale(0, 0, 100, 100);
    s.SetFill(0x0000FF, 0);
    s.PolyPolygon(
        {P(10, 10), P(90, 10), P(90, 90), P(10, 90), P(40, 40), P(60, 40), P(60, 60), P(40, 60)},
        {4, 4});
    EXPECT_EQ(PixelAt(s, 20, 20), 0xFF0000u);
    EXPECT_EQ(PixelAt(s, 50, 50), 0xFFFFFFu);
}

TEST(QtImageSurface, CopyAreaMovesRowsAndPolyPolylineDrawsEachPart) {
    App();
    platform::QtImageSurface s(50, 40);
    s.SetScale(0, 0, 50, 40);
    for (int y = 0; y < 40; ++y) {
        s.SetPen({1, static_cast<uint32_t>(y * 6), platform::PenStyle::Solid});
        s.Line(0, static_cast<float>(y), 49, static_cast<float>(y));
    }
    const QImage before = s.Image().copy();
    // Down by ten rows: rows 0..29 land on 10..39.
    s.CopyArea(0, 0, 50, 30, 0, 10);
    for (int y = 10; y < 40; ++y) EXPECT_EQ(s.Image().pixel(7, y), before.pixel(7, y - 10)) << y;
    for (int y = 0; y < 10; ++y) EXPECT_EQ(s.Image().pixel(7, y), before.pixel(7, y)) << y;
    // And up again.
    s.CopyArea(0, 10, 50, 30, 0, 0);
    for (int y = 0; y < 30; ++y) EXPECT_EQ(s.Image().pixel(7, y), before.pixel(7, y)) << y;

    platform::QtImageSurface t(50, 40);
    t.SetScale(0, 0, 50, 40);
    t.SetPen({1, 0, platform::PenStyle::Solid});
    t.PolyPolyline({P(0, 5), P(20, 5), P(30, 30), P(40, 30)}, {2, 2});
    EXPECT_EQ(PixelAt(t, 10, 5), 0u);
    EXPECT_EQ(PixelAt(t, 35, 30), 0u);
    EXPECT_EQ(PixelAt(t, 25, 17), 0xFFFFFFu);  // the parts are not joined
    // A part that never leaves its point is a dot as wide as the pen, as a line of no length.
    t.SetPen({3, 0x0000FF, platform::PenStyle::Solid});
    t.PolyPolyline({P(10, 20), P(10, 20)}, {2});
    EXPECT_EQ(PixelAt(t, 10, 20), 0xFF0000u);
    EXPECT_EQ(PixelAt(t, 11, 21), 0xFF0000u);
    EXPECT_EQ(PixelAt(t, 13, 20), 0xFFFFFFu);
}

TEST(QtImageSurface, OpaqueTextFillsItsCell) {
    App();
    platform::QtImageSurface s(100, 40);
    s.SetScale(0, 0, 100, 40);
    s.SetFont({"ＭＳ ゴシック", 12});
    s.SetTextBackground(true, 0x00FFFF);  // yellow
    s.TextOut(2, 2, "  ");
    EXPECT_EQ(PixelAt(s, 5, 8), 0xFFFF00u);
    s.SetTextBackground(false, 0x00FFFF);
    s.TextOut(50, 2, "  ");
    EXPECT_EQ(PixelAt(s, 53, 8), 0xFFFFFFu);
}
