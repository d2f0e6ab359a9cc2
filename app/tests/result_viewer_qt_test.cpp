// The result viewer inside the running program: the two-storey sample with a column and a beam
// registered for their detailed checks is calculated with F5, then "計算結果の確認" shows the
// report that run wrote, with its markup and figures, and is driven by keys, the jump list,
// the wheel and the options.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_form_qt.h"
#include "app/main_program_qt.h"
#include "app/program_state.h"
#include "app/result_viewer_qt.h"
#include "shell/shell_hooks.h"
#include "shell/tests/qt_test_app.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "core/sorting.h"
#include "core/text.h"
#include "datafile/datafile_state.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"
#include "platform/ui.h"
#include "print/beam_figure.h"
#include "report/report_run.h"
#include "report_engine/line_engine.h"
#include "ui/results/out_text_qt.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(core::Cp932ToUtf8(l));
    }
    return lines;
}

bool IsWhite(QRgb c) {
    return (c & 0xFFFFFF) == 0xFFFFFF;
}

// Non-white pixels of the image in a box.
int Ink(const QImage& image, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(image.height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x)
            if (!IsWhite(image.pixel(x, y))) ++n;
    return n;
}
// Lowest row of ink in a box, -1 when it has none.
int InkBottom(const QImage& image, int x0, int y0, int x1, int y1) {
    for (int y = std::min(image.height(), y1) - 1; y >= std::max(0, y0); --y)
        for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x)
            if (!IsWhite(image.pixel(x, y))) return y;
    return -1;
}

// The report of the calculation in the first test, for the scrolling test.
fs::path KeptReport() {
    return fs::temp_directory_path() / "result_viewer_report.TMP";
}

class ResultViewerQt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { apptest::QtApp(); }
    void SetUp() override {
        app::ResetProgramState();
        previousUi_ = platform::SetUi(std::make_unique<platform::HeadlessUi>());
        prog_ = fs::temp_directory_path() / ("tml_viewer_" + std::to_string(::getpid()));
        fs::remove_all(prog_);
        fs::create_directories(prog_);
        // The column pictures the build draws beside the program.
        const fs::path built = fs::read_symlink("/proc/self/exe").parent_path();
        for (const char* name : {"hashiraA.WMF", "hashiraB.WMF"})
            fs::copy_file(built / name, prog_ / name, fs::copy_options::overwrite_existing);
        WriteRegisteredSample(prog_ / "house.Jdt");
        app::ResetProgramState();
        options_.appFolder = prog_.string();
        options_.table = &table_;
        options_.arguments = {(prog_ / "house.Jdt").string()};
    }
    void TearDown() override {
        platform::SetUi(std::move(previousUi_));
        app::ResetProgramState();
        fs::remove_all(prog_);
    }

    // The sample with its first column and one floor beam registered for the detailed checks,
    // and without the floors' diaphragm strength, so that the report has failed checks ("~R")
    // to show (the sample itself passes every check).
    static void WriteRegisteredSample(const fs::path& target) {
        datafile::ResetDataFileState();
        datafile::modelReset() = filetest::ResetModel;
        filetest::ResetModel();
        ASSERT_EQ(datafile::ReadDataFile(
                      (fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt").string()),
                  0);
        core::general().FloorShearStrength = {};
        auto& plan = core::plan();
        plan.ColumnTable[plan.LowestStorey][0].OutputResult = -1;
        core::CheckBeamRecord beam{.Level = 2, .StartX = 1, .EndX = 1, .StartY = 1, .EndY = 3};
        beam.SpanNotchKind = 3;
        beam.DetailedCheck = 1;
        beam.OutputResults = -1;
        ASSERT_LT(plan.CheckBeamCount, plan.CheckBeamCapacity);
        plan.CheckBeamList[plan.CheckBeamCount++] = beam;
        core::SortCheckBeamList(0, static_cast<int16_t>(plan.CheckBeamCount - 1));
        std::ofstream(target, std::ios::binary) << core::Utf8ToCp932(
            datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0));
    }

    static std::string Saved() {
        return datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0);
    }

    // F5 on the main window, then the run to its end.
    static void Calculate(app::MainForm& form) {
        report::reportRun().ResultTextNew = 0;
        QTest::keyClick(&form, Qt::Key_F5);
        ASSERT_TRUE(
            apptest::WaitFor([] { return report::reportRun().ResultTextNew == -1; }, 600000));
        QTest::qWait(20);
    }

    app::StartOptions options_;
    app::CommandTable table_;
    std::unique_ptr<platform::Ui> previousUi_;
    fs::path prog_;
};

// The viewer's window as the steps below drive it, with the report it shows and the size of
// its rows and columns in pixels.
struct ShownReport {
    ui::results::OutTextWindow& w;
    ui::results::OutTextView& v;
    std::string reportPath;
    std::vector<std::string> lines;
    int lh = 0, cw = 0, width = 0;
};

// Toolbar button 19 and the menu item open the same window, which shows the report the run
// wrote.
void OpenViewerOnTheReport(app::MainForm& form, std::unique_ptr<ShownReport>& shown) {
    form.ClickToolbarButton(19, 0);
    ui::results::OutTextWindow* w = app::ResultViewer();
    ASSERT_NE(w, nullptr);
    form.RunCommand({"AnsTextItem", -1});
    EXPECT_EQ(app::ResultViewer(), w);
    ASSERT_TRUE(apptest::WaitFor([w] { return w->isActiveWindow(); }));
    EXPECT_EQ(core::app().ResultTextWindowOpen, -1);
    ui::results::OutTextView& v = w->View();
    EXPECT_EQ(report::reportRun().ResultTextNew, 0);

    // The report the run wrote.
    const std::string reportPath = report::engine::lineEngine().ReportFilePath;
    EXPECT_EQ(v.ViewFilePath(), reportPath);
    const std::vector<std::string> lines = FileLines(reportPath);
    ASSERT_GT(lines.size(), 300u);
    EXPECT_EQ(v.VScroll().Max(), static_cast<int32_t>(lines.size()) - 3);
    EXPECT_EQ(v.LineText(0), lines[0]);
    EXPECT_FALSE(w->JumpList()->count() == 0);
    EXPECT_EQ(w->windowTitle().toStdString(), "計算結果");
    EXPECT_EQ(w->JumpLabel()->text().toStdString(), "移動：");
    EXPECT_EQ(w->OptionButton(0)->text().toStdString(), "計算結果");
    EXPECT_EQ(w->OptionButton(1)->text().toStdString(), "検定比の大きい部材");
    fs::copy_file(reportPath, KeptReport(), fs::copy_options::overwrite_existing);
    const int lh = static_cast<int>(std::lround(v.LineHeight()));
    const int cw = static_cast<int>(std::lround(v.CharWidth()));
    const int width = w->CanvasImage().width();
    shown = std::make_unique<ShownReport>(ShownReport{*w, v, reportPath, lines, lh, cw, width});
}

// A line with "~R" is red: F3 marks the first NG line and brings it into view.
void FailedLinesAreRed(const ShownReport& shown) {
    ui::results::OutTextWindow* w = &shown.w;
    ui::results::OutTextView& v = shown.v;
    const int lh = shown.lh, width = shown.width;
    ASSERT_FALSE(v.ErrLines().empty());
    QTest::keyClick(w->Canvas(), Qt::Key_F3);
    ASSERT_EQ(v.CurrentErrLine(), 0);
    {
        const int32_t n = v.ErrLines()[0];
        ASSERT_TRUE(v.IsLineInView(n));
        const int y = static_cast<int>(std::lround(v.LineHeight() * (n - v.TopLine() + 1)));
        const QImage image = w->CanvasImage();
        int red = 0, highlight = 0;
        for (int yy = y; yy < y + lh; ++yy)
            for (int x = 0; x < width; ++x) {
                const QRgb c = image.pixel(x, yy) & 0xFFFFFF;
                if (c == 0xFF0000) ++red;
                if (c == 0xB9FFFF) ++highlight;
            }
        EXPECT_GT(red, 10);
        EXPECT_GT(highlight, width);
    }
    QTest::keyClick(w->Canvas(), Qt::Key_Escape);
    EXPECT_EQ(v.CurrentErrLine(), -1);
}

// A raised run: its ink ends higher than that of the character before it.
void RaisedRunsStandHigher(const ShownReport& shown) {
    ui::results::OutTextWindow* w = &shown.w;
    ui::results::OutTextView& v = shown.v;
    const std::vector<std::string>& lines = shown.lines;
    const int lh = shown.lh, cw = shown.cw;
    int32_t n = -1;
    size_t at = 0;
    for (size_t i = 0; i < lines.size() && n < 0; ++i) {
        at = lines[i].find("~A");
        if (at != std::string::npos && at > 0 && lines[i][at - 1] != ' ' &&
            lines[i].find('~') == at)
            n = static_cast<int32_t>(i);
    }
    ASSERT_GE(n, 0);
    v.VScroll().SetValue(n + 1);  // in the top row
    const QImage image = w->CanvasImage();
    const int x0 = core::ByteLength(lines[static_cast<size_t>(n)].substr(0, at)) * cw;
    const int before = InkBottom(image, x0 - cw, 0, x0, lh);
    const int run = InkBottom(image, x0, 0, x0 + cw, lh);
    ASSERT_GE(before, 0);
    ASSERT_GE(run, 0);
    EXPECT_LT(run, before) << lines[static_cast<size_t>(n)];
}

// Beam and column figures have ink in their boxes of 24 columns by 8 rows.
void FiguresHaveInkInTheirBoxes(const ShownReport& shown) {
    ui::results::OutTextWindow* w = &shown.w;
    ui::results::OutTextView& v = shown.v;
    const int lh = shown.lh, cw = shown.cw;
    const auto& beams = print::beamFigureTable();
    ASSERT_GE(beams.BeamFigureCount, 1);
    v.VScroll().SetValue(beams.BeamFigureLines[0] - 2);
    EXPECT_GT(Ink(w->CanvasImage(), 0, 2 * lh, 24 * cw, 10 * lh), 100);
    const auto& columns = report::reportRun().ColumnFigureList;
    ASSERT_FALSE(columns.empty());
    v.VScroll().SetValue(columns[0].Line - 2);
    EXPECT_GT(Ink(w->CanvasImage(), 4 * cw, 2 * lh, 28 * cw, 10 * lh), 100);
}

// Keys, the jump list and the wheel.
void KeysJumpListAndWheelMoveTheView(const ShownReport& shown) {
    ui::results::OutTextWindow* w = &shown.w;
    ui::results::OutTextView& v = shown.v;
    v.VScroll().SetValue(1);
    QTest::keyClick(w->Canvas(), Qt::Key_PageDown);
    EXPECT_EQ(v.TopLine(), 1 + v.VScroll().LargeChange());
    QTest::keyClick(w->Canvas(), Qt::Key_Down);
    EXPECT_EQ(v.TopLine(), 2 + v.VScroll().LargeChange());
    const int32_t beforeHeading = v.TopLine();
    ASSERT_GE(w->JumpList()->count(), 3);
    w->JumpList()->setCurrentIndex(2);
    emit w->JumpList()->activated(2);
    EXPECT_EQ(v.TopLine(), std::max(1, core::app().ContentsLines[2] - 2));
    EXPECT_NE(v.TopLine(), beforeHeading);
    {
        // Opened with Alt+Down, the list is walked by the arrows and chosen with Enter; the
        // report behind it stays where it is until then.
        QComboBox* list = w->JumpList();
        list->setFocus(Qt::OtherFocusReason);
        const int32_t top = v.TopLine();
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(apptest::WaitFor([&] { return list->view()->isVisible(); }));
        QTest::keyClick(list->view(), Qt::Key_Up);
        EXPECT_EQ(v.TopLine(), top);
        QTest::keyClick(list->view(), Qt::Key_Return);
        ASSERT_TRUE(apptest::WaitFor([&] { return !list->view()->isVisible(); }));
        EXPECT_EQ(list->currentIndex(), 1);
        EXPECT_EQ(v.TopLine(), std::max(1, core::app().ContentsLines[1] - 2));
        w->Canvas()->setFocus(Qt::OtherFocusReason);
    }
    {
        const int32_t top = v.TopLine();
        const QPoint inside = w->Canvas()->rect().center();
        QWheelEvent wheel(inside, w->Canvas()->mapToGlobal(inside), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->Canvas(), &wheel);
        EXPECT_EQ(v.TopLine(), top + 3);
    }
    QTest::keyClick(w->Canvas(), Qt::Key_End);
    EXPECT_EQ(v.HValue(), v.HMax());
    EXPECT_EQ(w->HorizontalBar()->value(), v.HMax());
    QTest::keyClick(w->Canvas(), Qt::Key_Home);
    EXPECT_EQ(v.HValue(), 0);
}

// The whole window shows the report's text below its bar.
void TheWholeWindowShowsTheText(const ShownReport& shown) {
    const QImage shot = shown.w.grab().toImage();
    EXPECT_GT(Ink(shot, 0, 40, shot.width(), shot.height()), 1000);
}

// The large check ratios: their own file, no jump list.
void TheOptionsShowEitherFile(const ShownReport& shown) {
    ui::results::OutTextWindow* w = &shown.w;
    ui::results::OutTextView& v = shown.v;
    const int32_t fullTop = v.TopLine();
    QTest::mouseClick(w->OptionButton(1), Qt::LeftButton);
    EXPECT_EQ(v.ViewFilePath(), report::engine::lineEngine().LargeRatioFilePath);
    EXPECT_FALSE(w->JumpList()->isEnabled());
    EXPECT_EQ(v.TopLine(), 1);
    QTest::mouseClick(w->OptionButton(0), Qt::LeftButton);
    EXPECT_TRUE(w->JumpList()->isEnabled());
    EXPECT_EQ(v.TopLine(), fullTop);
}

TEST_F(ResultViewerQt, ShowsTheReportOfTheLastRunWithItsMarkupAndFigures) {
    app::StartOutcome out = app::StartMainProgram(options_);
    ASSERT_TRUE(out.goOn);
    app::MainForm& form = *out.program.form;
    Calculate(form);
    const std::string withoutViewer = Saved();

    std::unique_ptr<ShownReport> shown;
    ASSERT_NO_FATAL_FAILURE(OpenViewerOnTheReport(form, shown));
    ASSERT_NO_FATAL_FAILURE(FailedLinesAreRed(*shown));
    ASSERT_NO_FATAL_FAILURE(RaisedRunsStandHigher(*shown));
    ASSERT_NO_FATAL_FAILURE(FiguresHaveInkInTheirBoxes(*shown));
    ASSERT_NO_FATAL_FAILURE(KeysJumpListAndWheelMoveTheView(*shown));
    TheWholeWindowShowsTheText(*shown);
    TheOptionsShowEitherFile(*shown);
    ui::results::OutTextView& v = shown->v;
    const std::string reportPath = shown->reportPath;

    // A new calculation shows at the next activation.
    form.activateWindow();
    ASSERT_TRUE(apptest::WaitFor([&form] { return form.isActiveWindow(); }));
    Calculate(form);
    EXPECT_EQ(report::reportRun().ResultTextNew, -1);
    form.RunCommand({"AnsTextItem", -1});
    ASSERT_TRUE(apptest::WaitFor([] { return report::reportRun().ResultTextNew == 0; }));
    EXPECT_EQ(v.VScroll().Max(), static_cast<int32_t>(FileLines(reportPath).size()) - 3);

    // Using the viewer changed nothing of the project.
    EXPECT_EQ(Saved(), withoutViewer);

    // A new project unloads the viewer.
    shown.reset();
    core::app().DataModified = 0;
    form.RunCommand({"NewItem", 0});
    EXPECT_TRUE(apptest::WaitFor([] { return app::ResultViewer() == nullptr; }));
    EXPECT_EQ(core::app().ResultTextWindowOpen, 0);

    // At the program's end the viewer closes with the work windows, before the settings are
    // saved, and leaves its placement in slot 6.
    core::app().WindowPlacements[6] = {};
    ui::results::OutTextWindow* w = app::ShowResultViewer(form);
    const int widthPixels = w->width();
    app::inputWindowHooks().closeWorkWindows();
    EXPECT_TRUE(apptest::WaitFor([] { return app::ResultViewer() == nullptr; }));
    EXPECT_EQ(core::app().WindowPlacements[6].Width, widthPixels * 15);
    out = {};
    app::ResetProgramState();
}

// A headless canvas that keeps what each row of 16 pixels shows: the texts drawn into it by
// their x, moved by area copies and wiped by filled boxes. Metrics are the recording's fixed
// ones (12 points: rows of 16 pixels, columns of 8).
class RowCanvas : public platform::RecordingSurface {
  public:
    static constexpr int kWidth = 400, kHeight = 200, kRow = 16;
    RowCanvas()
        : RecordingSurface(kWidth * 15.0f, kHeight * 15.0f, 15, 15), rows_(kHeight / kRow + 1) {}

    void TextOut(float x, float y, const std::string& text) override {
        const long r = std::lround(y / kRow);
        // The same text drawn again at the same place leaves the pixels as they were.
        if (r >= 0 && r < static_cast<long>(rows_.size())) rows_[static_cast<size_t>(r)][x] = text;
    }
    void Box(float, float y0, float, float y1, bool filled, uint32_t) override {
        if (!filled) return;
        // A row goes when the box covers its top (the part row at the bottom too).
        for (size_t r = 0; r < rows_.size(); ++r)
            if (static_cast<float>(r) * kRow >= y0 - 0.5f && static_cast<float>(r) * kRow < y1)
                rows_[r].clear();
    }
    void CopyArea(float, float y, float, float h, float, float dy) override {
        ++copies;
        const long from = std::lround(y / kRow), to = std::lround((y + h) / kRow);
        const long shift = std::lround((dy - y) / kRow);
        const auto before = rows_;
        for (long r = from; r < to; ++r) {
            const long target = r + shift;
            if (target >= 0 && target < static_cast<long>(rows_.size()) &&
                r < static_cast<long>(before.size()))
                rows_[static_cast<size_t>(target)] = before[static_cast<size_t>(r)];
        }
    }
    // What row r shows, its pieces in the order of their x, without trailing blanks.
    std::string Row(size_t r) const {
        std::string s;
        for (const auto& [x, text] : rows_[r]) s += text;
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    size_t RowCount() const { return rows_.size(); }
    int copies = 0;

  private:
    std::vector<std::map<float, std::string>> rows_;
};

// The text a report line shows: every "~" with the code after it taken out, trailing blanks
// dropped.
std::string ShownText(const std::string& line) {
    std::string s;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '~') {
            ++i;
            continue;
        }
        s += line[i];
    }
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST_F(ResultViewerQt, ScrollingLineByLineShowsEveryRowsFileLine) {
    if (!fs::exists(KeptReport())) GTEST_SKIP() << "the calculation of the first test did not run";
    report::ResetReportState();
    print::beamFigureTable() = {};
    auto& e = report::engine::lineEngine();
    e.ReportFilePath = KeptReport().string();
    const std::vector<std::string> lines = FileLines(e.ReportFilePath);
    ASSERT_GT(lines.size(), 300u);

    RowCanvas canvas;
    ui::results::OutTextView v(canvas);
    v.Load(RowCanvas::kWidth + 17, RowCanvas::kHeight + 40 + 17);
    v.Paint();
    const int32_t max = v.VScroll().Max();
    ASSERT_EQ(max, static_cast<int32_t>(lines.size()) - 3);
    std::string failures;
    auto check = [&] {
        const int32_t top = v.TopLine();
        for (size_t r = 0; r < canvas.RowCount(); ++r) {
            const int64_t index = top - 1 + static_cast<int64_t>(r);
            const std::string expected =
                index < max ? ShownText(lines[static_cast<size_t>(index)]) : "";
            if (canvas.Row(r) != expected && failures.size() < 2000)
                failures += "top " + std::to_string(top) + " row " + std::to_string(r) + ": \"" +
                            canvas.Row(r) + "\" instead of \"" + expected + "\"\n";
        }
        if (v.HeldLineCount() > 200) failures += "more than 200 lines held\n";
        canvas.ClearCommands();
    };
    check();
    int steps = 0;
    while (v.TopLine() < max) {
        v.ScrollVertically(1);
        ++steps;
        check();
    }
    while (v.TopLine() > 1) {
        v.ScrollVertically(-1);
        ++steps;
        check();
    }
    EXPECT_EQ(steps, 2 * (max - 1));
    EXPECT_EQ(canvas.copies, steps);  // every step moved the canvas
    EXPECT_EQ(failures, "");
}

}  // namespace
