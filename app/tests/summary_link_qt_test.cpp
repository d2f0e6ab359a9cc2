// The summary-sheet window and the environment-settings dialog as the main window opens them,
// and both used on the two-storey sample: edited with keys and clicks, calculated, saved and
// read again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "app/env_settings_link_qt.h"
#include "shell/file_commands.h"
#include "shell/file_dialogs_qt.h"
#include "app/main_form_qt.h"
#include "app/main_program_qt.h"
#include "app/program_state.h"
#include "shell/shell_hooks.h"
#include "app/summary_link_qt.h"
#include "shell/tests/qt_test_app.h"
#include "app/tests/sample_program.h"
#include "calc/driver/driver_state.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "core/settings_store.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "ui/general/env_settings_qt.h"
#include "ui/summary/sample_text.h"
#include "ui/summary/sample_viewer_qt.h"
#include "ui/summary/summary_window_qt.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, not an error, so callers notice it only
// through a later check.
std::string FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sections of a data or output file (UTF-8), by their key line; a key met again gets
// "#2" and so on.
std::map<std::string, std::string> Sections(const std::string& cp932) {
    // Converted first so that callers can look for Japanese text such as "杉" written in UTF-8.
    const std::string text = core::Cp932ToUtf8(cp932);
    std::map<std::string, std::string> out;
    std::string key = "(head)";
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (!line.empty() && line[0] == ':') {
            key = line;
            if (key.back() == '\r') key.pop_back();
            // The name is rebuilt from the line on each pass, so suffixes do not pile up: a third
            // ":A" tries ":A", then ":A#2", and ends as ":A#3".
            for (int n = 2; out.count(key); ++n)
                key = line.substr(0, line.size() - (line.back() == '\r' ? 1 : 0)) + "#" +
                      std::to_string(n);
        }
        // Each body begins with its own key line and keeps the '\r' of its lines. A last line
        // without a line end gets one here, so two files that differ only in that compare as
        // equal.
        out[key] += line + "\n";
        at = end + 1;
    }
    return out;
}

// Section "StartUp" of the settings file as it stands, from its head to the next section.
std::string StartUpSection() {
    const std::string text = FileBytes(platform::Settings::FileFor(core::kSettingsApplication));
    const std::size_t at = text.find("[StartUp]");
    if (at == std::string::npos) return {};
    // When no section follows, find() gives npos and the huge count makes substr() run to the end
    // of the text. The line ends trimmed below would otherwise make the result depend on blank
    // lines before the next section.
    std::string section = text.substr(at, text.find("\n[", at) - at);
    while (!section.empty() && (section.back() == '\n' || section.back() == '\r'))
        section.pop_back();
    return section;
}

// The first pass finds sections changed or missing in `b`, the second those that only `b` has, so
// no name is listed twice. Names come in key order within each pass but not overall.
std::vector<std::string> DifferingSections(const std::string& a, const std::string& b) {
    const auto sa = Sections(a), sb = Sections(b);
    std::vector<std::string> names;
    for (const auto& [key, body] : sa) {
        const auto it = sb.find(key);
        if (it == sb.end() || it->second != body) names.push_back(key);
    }
    for (const auto& [key, body] : sb)
        if (!sa.count(key)) names.push_back(key);
    return names;
}

// Starts the program on a copy of the sample in dir_ and gives the tests its main form, a full
// calculation and a save whose bytes can be compared. Program state is global, so it is reset
// before and after each test.
class SummaryOnSample : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { apptest::QtApp(); }
    void SetUp() override {
        app::ResetProgramState();
        started_ = apptest::StartOnSample("tml_summary_sample", dir_);
        ASSERT_NE(started_, nullptr);
        // The sample texts are installed under dir_, where the test of the policy text reads one
        // back for comparison.
        uisummary::InstallSampleTexts(std::string(TML_SOURCE_DIR) + "/ui/summary/sample_texts",
                                      dir_.string());
        fs::create_directories(dir_ / "out");
    }
    void TearDown() override {
        // The order matters: the window goes while the program it was opened from still exists,
        // then the program, then the global state and the files. A test that deleted the window
        // itself relies on SummaryWindow() giving null here.
        if (auto* window = app::SummaryWindow()) delete window;
        started_.reset();
        app::ResetProgramState();
        // With an error code remove_all() does not throw if a file cannot be removed.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    app::MainForm& Form() { return *started_->program.form; }
    void CalculateAll() {
        auto& hooks = app::calculationHooks();
        hooks.setCalcMode(calc::calc_mode::kAll);
        hooks.setResultPaths((dir_ / "out" / "house.Jdo").string(),
                             (dir_ / "out" / "house.JDN").string());
        hooks.runCalculation();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_FALSE(calc::driver().RunFailed) << core::app().MessageText;
    }
    std::string Save() {
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. Each call
        // writes the same house.Jdt, so earlier states survive only in the returned strings.
        EXPECT_TRUE(app::SaveDataFile(*started_->program.files));
        return FileBytes(dir_ / "house.Jdt");
    }
    // Runs `inDialog` on the modal window that `open` brings up; `inDialog` must close it.
    template <class D>
    void OnModal(const std::function<void()>& open, const std::function<void(D&)>& inDialog) {
        bool ran = false;
        // `open` blocks until the dialog is closed, so the work is queued beforehand and runs
        // inside the dialog's own event loop. If no modal window of type D is up at that moment,
        // `ran` stays false and the check after `open` fails.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            ran = true;
            inDialog(*dialog);
        });
        open();
        ASSERT_TRUE(ran) << "the dialog did not show";
    }

    fs::path dir_;
    std::unique_ptr<app::StartOutcome> started_;
};

TEST_F(SummaryOnSample, MenuItemToolbarAndUnloadingReachTheRealWindow) {
    Form().RunCommand({"GaiInputItem", -1});
    uisummary::SummaryWindow* window = app::SummaryWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("概要書の入力"));
    EXPECT_EQ(window->Tabs()->count(), 7);
    EXPECT_EQ(core::app().SummaryWindowOpen, -1);
    Form().ClickToolbarButton(13, 0);
    EXPECT_EQ(app::SummaryWindow(), window);
    core::workWindowHooks().UnloadWindow(core::WorkWindow::inputG);
    // The window may be deleted only when the event loop runs again, so its disappearance is
    // waited for.
    EXPECT_TRUE(apptest::WaitFor([] { return app::SummaryWindow() == nullptr; }));
    EXPECT_EQ(core::app().SummaryWindowOpen, 0);
    // Closing must have stored the window's placement.
    EXPECT_GT(core::app().WindowPlacements[7].Width, 0);
}

TEST_F(SummaryOnSample, EditedCalculatedSavedAndReadAgain) {
    CalculateAll();
    // Saved after a calculation, as the second save is, so that the comparison shows the edits and
    // not the effect of calculating.
    const std::string without = Save();
    Form().RunCommand({"GaiInputItem", -1});
    uisummary::SummaryWindow* window = app::SummaryWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->ValueG_Load();

    auto* area = qobject_cast<QLineEdit*>(window->Control("gText4(0)"));
    area->setFocus();
    // Selecting all makes the typed text replace the old value instead of joining it.
    area->selectAll();
    QTest::keyClicks(area, "120.5");
    window->Tabs()->setCurrentIndex(4);
    auto* used = qobject_cast<QCheckBox*>(window->Control("gCheck2(4)"));
    // A click on a box already checked would clear it. The point near the left edge hits the check
    // mark itself, not the empty space beside the label.
    if (!used->isChecked())
        QTest::mouseClick(used, Qt::LeftButton, Qt::NoModifier, QPoint(6, used->height() / 2));
    EXPECT_TRUE(used->isChecked());
    auto* species = qobject_cast<QLineEdit*>(window->Control("gzText2(4)"));
    species->setFocus();
    species->selectAll();
    // Typed the way an input method hands it over (QTest::keyClicks takes ASCII only).
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("杉"));
    QApplication::sendEvent(species, &typed);
    window->Tabs()->setCurrentIndex(2);
    OnModal<uisummary::SampleTextViewer>(
        [&] {
            QTest::mouseClick(qobject_cast<QPushButton*>(window->Control("Command1(10)")),
                              Qt::LeftButton);
        },
        [](uisummary::SampleTextViewer& viewer) {
            EXPECT_EQ(viewer.windowTitle(), QStringLiteral("木３用サンプル"));
            QTest::keyClick(&viewer, Qt::Key_Return);
        });
    EXPECT_EQ(core::app().DataModified, -1);

    CalculateAll();
    const auto output = Sections(FileBytes(dir_ / "out" / "house.Jdo"));
    ASSERT_TRUE(output.count(":GAIYOU01050"));
    const std::string& sizes = output.at(":GAIYOU01050");
    // The seven characters after the key line are a blank, the five of "120.5" and a blank, so the
    // number's spacing is checked as well.
    EXPECT_EQ(sizes.substr(sizes.find('\n') + 1, 7), " 120.5 ") << sizes;
    ASSERT_TRUE(output.count(":GAIYOU01103"));
    EXPECT_NE(output.at(":GAIYOU01103").find("杉"), std::string::npos);

    const std::string with = Save();
    std::vector<std::string> differing = DifferingSections(without, with);
    std::sort(differing.begin(), differing.end());
    // Any further name here would mean that an edit, or the second calculation, had touched a
    // section it should not.
    EXPECT_EQ(differing, (std::vector<std::string>{":GAIYOU01070", ":GENERAL14", ":GENERAL19"}));
    // The policy block: its count, then the sample's lines and nothing else.
    const std::string sample = core::Cp932ToUtf8(FileBytes(dir_ / "text" / "07木3用.txt"));
    std::vector<std::string> sampleLines;
    // Splits at "\r\n": blank lines stay as empty entries, and a rest without a line end would be
    // left out.
    for (std::size_t at = 0, end; (end = sample.find("\r\n", at)) != std::string::npos;
         at = end + 2)
        sampleLines.push_back(sample.substr(at, end - at));
    std::string expected = ":GAIYOU01070\r\n" + std::to_string(sampleLines.size()) + "\r\n";
    for (const std::string& line : sampleLines) expected += line + "\r\n";
    EXPECT_EQ(Sections(with).at(":GAIYOU01070"), expected);

    // Read again: the texts come back as they were typed.
    delete window;
    started_->program.files->OpenDataFile((dir_ / "house.Jdt").string(), false);
    EXPECT_FLOAT_EQ(core::general().SummaryAreas[0], 120.5f);
    // Row 4 is the one edited above through gCheck2(4) and gzText2(4).
    EXPECT_EQ(core::general().MaterialTable[4][3], "杉");
    EXPECT_EQ(core::general().MaterialTableUsed[4], 1);
    // The text is held without its last line end, which the sample file has.
    EXPECT_EQ(core::general().CalculationPolicyText + "\r\n", sample);
}

TEST_F(SummaryOnSample, EnvironmentSettingsReachTheProjectOnlyWhereTheyBelong) {
    const std::string before = Save();
    // "応力図" font size 8: only ":VIEW" differs, and it holds the 8 after a new read.
    OnModal<uigeneral::EnvSettingsDialog>(
        [&] {
            Form().RunCommand({"EnvItem", -1});
        },
        [](uigeneral::EnvSettingsDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("環境の設定"));
            dialog.Tabs()->setCurrentIndex(1);
            auto* size = qobject_cast<QComboBox*>(dialog.Control("fsizeCombo(0)"));
            // The combo box is shown explicitly because a hidden widget cannot take the keyboard
            // focus.
            size->setVisible(true);
            size->setFocus();
            // Without the selection the 8 would be added to the digits already there.
            size->lineEdit()->selectAll();
            QTest::keyClicks(size, "8");
            QTest::mouseClick(qobject_cast<QPushButton*>(dialog.Control("OkButton")),
                              Qt::LeftButton);
        });
    EXPECT_EQ(core::app().PrinterFigureFontSize[0], 8);
    const std::string eight = Save();
    EXPECT_EQ(DifferingSections(before, eight), std::vector<std::string>{":VIEW"});
    started_->program.files->OpenDataFile((dir_ / "house.Jdt").string(), false);
    EXPECT_EQ(core::app().PrinterFigureFontSize[0], 8);

    // Grey scale alone: the project is not modified, and saved it is the same file.
    core::app().DataModified = 0;
    OnModal<uigeneral::EnvSettingsDialog>(
        [&] {
            Form().RunCommand({"EnvItem", -1});
        },
        [](uigeneral::EnvSettingsDialog& dialog) {
            auto* grey = qobject_cast<QScrollBar*>(dialog.Control("HScroll1(4)"));
            grey->setFocus();
            QTest::keyClick(grey, Qt::Key_Right);
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_EQ(Save(), eight);

    // "既定値として使用" with a fixed-mode pitch of 700, then "取消": a new project has 700, and
    // section "StartUp" of the settings is what it was.
    core::SaveSettings(0);
    const std::string startUp = StartUpSection();
    ASSERT_FALSE(startUp.empty());
    OnModal<uigeneral::EnvSettingsDialog>(
        [&] {
            Form().RunCommand({"EnvItem", -1});
        },
        [](uigeneral::EnvSettingsDialog& dialog) {
            qobject_cast<QScrollBar*>(dialog.Control("HScroll1(0)"))->setValue(700);
            // The default is stored by this button alone. The cancel that follows drops the
            // dialog's other changes, so the 700 found in the new project can only have come
            // through the default.
            QTest::mouseClick(qobject_cast<QPushButton*>(dialog.Control("defSetButton")),
                              Qt::LeftButton);
            QTest::mouseClick(qobject_cast<QPushButton*>(dialog.Control("CanselButton")),
                              Qt::LeftButton);
        });
    Form().RunCommand({"NewItem", 0});
    EXPECT_EQ(core::app().GridDisplayPitch[0], 700);
    EXPECT_EQ(StartUpSection(), startUp);
}

}  // namespace
