// The sub program's windows offscreen, driven through their menus, keys and buttons: a start
// in this process, the sample opened with the open dialog and saved under another name, F5 with
// the message window and the result viewer, Ctrl+P into a PDF file, a second start handing a
// file over, the options dialog and the about box, a member left out of a run, printing after a
// stopped run, a print dialog closed with a wrong value, where the first save starts, the modes
// of a save and a run's report in a group folder, and the end removing the temporary files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "shell/message_form_qt.h"
#include "platform/single_instance_qt.h"
#include "platform/tests/other_user.h"
#include "shell/tests/qt_test_app.h"
#include "core/app_state.h"
#include "core/typed_numbers.h"
#include "core/cp932.h"
#include "core/numbers.h"
#include "platform/printer_device.h"
#include "platform/qt_backends.h"
#include "platform/ui.h"
#include "sub/design/run_state.h"
#include "sub/design/sub_out_text_qt.h"
#include "sub/design/sub_print_form.h"
#include "sub/design/sub_print_form_qt.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_general_items_qt.h"
#include "sub/program/sub_main_form.h"
#include "sub/program/sub_main_window_qt.h"
#include "sub/program/sub_member_input_qt.h"
#include "sub/program/sub_program_qt.h"
#include "sub/program/tests/sub_started_qt.h"
#include "sub/program/sub_settings.h"
#include "sub/program/tests/sub_test_util.h"

namespace fs = std::filesystem;

namespace {

std::string WindowTestBuildFolder() {
    return QCoreApplication::applicationDirPath().toStdString() + "/";
}

// Starts a second tmlsub with `path` and waits for its end (it ends once the window has taken
// the file); false when it had not ended within the hang guard, and was then killed.
bool SecondStartEnded(QProcess& second, const fs::path& path) {
    second.setProgram(QString::fromStdString(WindowTestBuildFolder() + "tmlsub"));
    second.setArguments({QString::fromStdString(path.string())});
    second.start();
    const bool ended =
        apptest::WaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000);
    if (!ended) {
        second.kill();
        second.waitForFinished(5000);
    }
    return ended;
}

std::string WindowTestBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Types into a box as a user does: its text selected, then the keys.
void Retype(QLineEdit* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// The text of a PDF file (pdftotext, which tools/deps.sh installs), empty when it cannot be had.
std::string PdfText(const fs::path& pdf) {
    const fs::path txt = pdf.string() + ".txt";
    const std::string command =
        "pdftotext -enc UTF-8 '" + pdf.string() + "' '" + txt.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    return WindowTestBytes(txt);
}

std::string WithoutBlanks(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\f') out += c;
    // The full-width blank too.
    for (size_t at; (at = out.find("\u3000")) != std::string::npos;) out.erase(at, 3);
    return out;
}

size_t Occurrences(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + piece.size()))
        ++n;
    return n;
}

// The report lines of a sub report file (after "::", before its trailer, less the marker
// lines), one per line.
std::string ReportBody(const fs::path& j2o) {
    const std::string text = core::Cp932ToUtf8(WindowTestBytes(j2o));
    std::string body;
    bool in = false;
    for (size_t start = 0, end; start < text.size(); start = end + 2) {
        end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.rfind(":USEBUZAI", 0) == 0) break;
        if (in && line.rfind(";", 0) != 0) body += line + "\n";
        if (line == "::") in = true;
    }
    return body;
}

// The section headings of a sub report (" 3.4.", " 3.6.1." ...), blanks removed.
std::vector<std::string> BlockHeadings(const fs::path& j2o) {
    const std::string body = ReportBody(j2o);
    std::vector<std::string> headings;
    for (size_t start = 0, end; (end = body.find('\n', start)) != std::string::npos;
         start = end + 1)
        if (body.compare(start, 3, " 3.") == 0)
            headings.push_back(WithoutBlanks(body.substr(start, end - start)));
    return headings;
}

// Runs `act` on the modal window that opens next (from a timer: the window runs its own loop).
void OnNextModal(const std::function<void(QWidget*)>& act) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

using SubWindowTest = subtest::SubStartedTest;

TEST_F(SubWindowTest, OpenWithTheDialogAndSaveUnderAnotherNameGivesTheSameFile) {
    sub::SubMainWindow& w = Start();
    EXPECT_EQ(w.windowTitle().toStdString(), " (無題) - TML-sub");
    EXPECT_FALSE(w.Menu("TestMenu")->menuAction()->isVisible());
    EXPECT_FALSE(w.ToolbarButton(13)->isEnabled());

    {
        apptest::DialogAnswer answer(sample_.string());
        w.Action({"LoadItem", -1})->trigger();
        EXPECT_TRUE(answer.answered);
        EXPECT_EQ(answer.title, "ファイルを開く");
    }
    EXPECT_EQ(core::app().CurrentDataPath, sample_.string());
    EXPECT_EQ(w.windowTitle().toStdString(), " (" + sample_.string() + ") - TML-sub");
    EXPECT_TRUE(w.Action({"FileArrItem", 1})->isVisible());

    const fs::path copy = work_ / "copy.J2d";
    {
        apptest::DialogAnswer answer(copy.string());
        w.Action({"SaveAsItem", -1})->trigger();
        EXPECT_EQ(answer.title, "ファイルの保存");
    }
    EXPECT_EQ(core::app().CurrentDataPath, copy.string());
    EXPECT_EQ(WindowTestBytes(copy),
              WindowTestBytes(std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.J2d"));
    EXPECT_TRUE(Boxes().empty());
}

// The desktop shows the window with the sub program's own icon and groups it under its entry
// tmlsub.desktop.
TEST_F(SubWindowTest, TheWindowShowsTheProgramsIconAndNamesItsDesktopEntry) {
    sub::SubMainWindow& w = Start();
    const QIcon icon = w.windowIcon();
    EXPECT_TRUE(icon.availableSizes().contains(QSize(48, 48)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(256, 256)));
    EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), icon.cacheKey());
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("tmlsub"));
    // Not the main program's: the two icons differ.
    EXPECT_NE(icon.pixmap(48, 48).toImage(), QIcon(":/icons/tml-48.png").pixmap(48, 48).toImage());
}

// The test menu's "call" calculates the work folder's data files and closes the window; the
// program's exit status then says whether a file named like a data file was left uncalculated
// (here a case twin, named on standard error), as the folder runners' does.
TEST_F(SubWindowTest, TheHiddenBatchEndsTheProgramWithTheFolderRunnersStatus) {
    for (const bool twin : {false, true}) {
        SCOPED_TRACE(twin);
        if (twin) fs::copy_file(sample_, work_ / "TWO_STOREY_HOUSE.J2D");
        sub::SubMainWindow& w = Start();
        core::app().WorkFolder = work_.string() + "/";
        testing::internal::CaptureStderr();
        w.RunCommand({"CallItem", -1});
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(apptest::WaitFor([&] { return !w.isVisible(); }));
        EXPECT_EQ(sub::subShell().ExitStatus, twin ? 1 : 0);
        EXPECT_EQ(said.find("tmlsub: two_storey_house.J2d: differs from TWO_STOREY_HOUSE.J2D"),
                  twin ? 0u : std::string::npos)
            << said;
        EXPECT_TRUE(fs::exists(work_ / "outdata" /
                               (twin ? "TWO_STOREY_HOUSE.j2o" : "two_storey_house.j2o")));
        started_ = sub::SubStartOutcome{};
        sub::ResetSubState();
    }
}

TEST_F(SubWindowTest, CalculateShowTheResultsAndPrintThemToPdf) {
    sub::SubMainWindow& w = Start({sample_.string()});
    ASSERT_EQ(core::app().CurrentDataPath, sample_.string());
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_TRUE(apptest::WaitFor([&] { return w.MessageWindow() != nullptr; }));
    const std::string messages = w.MessageWindow()->TextBox()->toPlainText().toStdString();
    EXPECT_NE(messages.find("終了しました。"), std::string::npos) << messages;
    EXPECT_TRUE(w.ToolbarButton(13)->isEnabled());
    EXPECT_TRUE(w.Action({"MessageItem", -1})->isEnabled());
    EXPECT_EQ(w.MessageWindow()->windowTitle().toStdString(), "メッセージ");

    w.ToolbarButton(13)->trigger();
    auto* viewer = dynamic_cast<sub::SubOutTextWindow*>(w.ResultViewer());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle().toStdString(), "計算結果");
    viewer->resize(900, 700);
    apptest::WaitFor([&] { return viewer->HeadingList()->count() > 0; });
    EXPECT_GE(viewer->HeadingList()->count(), 3);
    sub::SubOutTextView& view = viewer->View();
    EXPECT_GT(view.LineCount(), 100);
    // A template and a calculated figure in their boxes somewhere in the report.
    bool sawTemplate = false, sawCalculated = false;
    for (int32_t v = 1; v <= view.LineCount() && !(sawTemplate && sawCalculated); v += 10) {
        view.SetTopLine(v);
        for (const auto& path : view.FiguresDrawn()) {
            const std::string name = fs::path(path).filename().string();
            (name.rfind("hs", 0) == 0 || name.rfind("HS", 0) == 0 ? sawCalculated : sawTemplate) =
                true;
        }
    }
    EXPECT_TRUE(sawTemplate);
    EXPECT_TRUE(sawCalculated);
    // Every member of the sample passes: F3 finds no failed line and beeps.
    EXPECT_TRUE(view.ErrorLines().empty());
    view.SetTopLine(1);
    QTest::keyClick(viewer, Qt::Key_F3);
    EXPECT_EQ(platform::headless()->Beeps(), 1);
    EXPECT_EQ(view.MarkedErrorLine(), -1);

    // Ctrl+P: the print dialog, OK, the PDF file.
    auto saved = platform::SetPrinterDevice(platform::MakeQtPrinterDevice());
    const fs::path pdf = work_ / "report.pdf";
    sub::subPrintForm().ChoosePdfFile = [&](const std::string&) { return pdf.string(); };
    OnNextModal([this](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "印 刷");
        dialog->findChild<QPushButton*>(QStringLiteral("OK_Button"))->click();
    });
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    platform::SetPrinterDevice(std::move(saved));
    ASSERT_TRUE(fs::exists(pdf));
    const std::string bytes = WindowTestBytes(pdf);
    size_t pages = 0;
    for (size_t at = bytes.find("/Type /Page"); at != std::string::npos;
         at = bytes.find("/Type /Page", at + 1))
        if (bytes.compare(at, 12, "/Type /Pages") != 0) ++pages;
    EXPECT_GE(pages, 2u);
    EXPECT_GT(bytes.size(), 20000u);
    // The whole report, the ground side with it: every block once, and no box on the way.
    EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
    ASSERT_EQ(std::system("command -v pdftotext >/dev/null 2>&1"), 0)
        << "pdftotext (poppler-utils) is missing";
    const std::string printed = WithoutBlanks(PdfText(pdf));
    ASSERT_FALSE(printed.empty());
    const std::vector<std::string> blocks = BlockHeadings(work_ / "two_storey_house.J2O");
    ASSERT_GE(blocks.size(), 8u);
    for (const char* ground : {"基礎の設計", "地中梁の設計", "土台の設計"}) {
        EXPECT_TRUE(std::any_of(blocks.begin(), blocks.end(), [&](const std::string& b) {
            return b.find(ground) != std::string::npos;
        })) << ground;
    }
    for (const std::string& block : blocks) EXPECT_EQ(Occurrences(printed, block), 1u) << block;
    // Each member's name as often as the report has it (its block's name line).
    const std::string reportText = WithoutBlanks(ReportBody(work_ / "two_storey_house.J2O"));
    const sub::SubData& d = sub::subData();
    for (int32_t i = 0; i < d.MemberCount[0]; ++i) {
        const std::string name = WithoutBlanks(d.Members[i].Name);
        EXPECT_EQ(Occurrences(printed, name), Occurrences(reportText, name)) << name;
    }

    // A wind speed left out in the general items that stops the next run at its checks: the
    // earlier report is not this data's any more. The viewer closes, the results command goes
    // off, the report file goes.
    const fs::path report = work_ / "two_storey_house.J2O";
    ASSERT_TRUE(fs::exists(report));
    w.ToolbarButton(10)->trigger();
    sub::GeneralItemsWindow* general = sub::OpenedGeneralItemsWindow();
    ASSERT_NE(general, nullptr);
    auto* speed = qobject_cast<QComboBox*>(general->Control("Combo11"));
    ASSERT_NE(speed, nullptr);
    // 0 is the speed not given (the box takes it); the run's check refuses it.
    Retype(speed->lineEdit(), QStringLiteral("0"));
    EXPECT_EQ(sub::subData().BaseWindSpeed, 0);
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_TRUE(apptest::WaitFor([&] {
        return w.MessageWindow() && w.MessageWindow()->TextBox()->toPlainText().contains(
                                        QStringLiteral("計算を中断しました。"));
    }));
    EXPECT_NE(w.MessageWindow()->TextBox()->toPlainText().toStdString().find(
                  "    Error!    基準風速の値が不正です。"),
              std::string::npos);
    EXPECT_TRUE(w.ResultViewer() == nullptr || !w.ResultViewer()->isVisible());
    EXPECT_FALSE(w.ToolbarButton(13)->isEnabled());
    EXPECT_FALSE(fs::exists(report));

    // Printing now: every part box is disabled, and OK says there is nothing to print.
    saved = platform::SetPrinterDevice(platform::MakeQtPrinterDevice());
    const fs::path stale = work_ / "stale.pdf";
    sub::subPrintForm().ChoosePdfFile = [&](const std::string&) { return stale.string(); };
    bool anyEnabled = true;
    OnNextModal([&](QWidget* dialog) {
        anyEnabled = false;
        for (auto* box : dialog->findChildren<QCheckBox*>())
            anyEnabled = anyEnabled || box->isEnabled();
        dialog->findChild<QPushButton*>(QStringLiteral("OK_Button"))->click();
    });
    platform::headless()->Clear();
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    platform::SetPrinterDevice(std::move(saved));
    EXPECT_FALSE(anyEnabled);
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "印刷する計算結果がありません。計算してから印刷してください。"});
    EXPECT_FALSE(sub::SubPrintDialogWindow()->isVisible());
    EXPECT_FALSE(fs::exists(stale));
}

// A file the reader refuses, whether chosen in the open dialog, dropped on the window or handed
// over by a second start, leaves the open data's session as it was: after its one box the
// message window and the result viewer are still open, 計算結果の確認 and its button still on,
// the data and the changed flag those of before. A file read whole replaces the data, and the
// results of the data before go with their windows.
TEST_F(SubWindowTest, ARefusedOpenKeepsTheMessageAndResultWindows) {
    sub::SubMainWindow& w = Start({sample_.string()});
    ASSERT_EQ(core::app().CurrentDataPath, sample_.string());
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_TRUE(apptest::WaitFor([&] {
        return w.MessageWindow() && w.MessageWindow()->TextBox()->toPlainText().contains(
                                        QStringLiteral("終了しました。"));
    }));
    w.ToolbarButton(13)->trigger();
    ASSERT_NE(w.ResultViewer(), nullptr);
    ASSERT_TRUE(w.ResultViewer()->isVisible());
    core::app().DataModified = -1;

    // The sample with its :GENERAL3 line cut short.
    const fs::path bad = work_ / "bad.J2d";
    {
        std::string text = WindowTestBytes(sample_);
        const size_t section = text.find(":GENERAL3\r\n");
        ASSERT_NE(section, std::string::npos);
        const size_t line = text.find("\r\n", section + 11) + 2;
        text.replace(line, text.find("\r\n", line) - line, " 40.131  0  x");
        std::ofstream(bad, std::ios::binary) << text;
    }
    const auto drop = [&w](const fs::path& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(&w)->event(&event);
    };
    const auto handOver = [](const fs::path& path) {
        QProcess second;
        // The window takes the file while the second start waits for its answer.
        ASSERT_TRUE(SecondStartEnded(second, path));
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    };
    struct Way {
        const char* name;
        std::function<void(const fs::path&)> open;
    };
    const std::vector<Way> ways = {
        {"open dialog",
         [&w](const fs::path& path) {
             // The save question first (No), then the dialog.
             platform::headless()->QueueAnswer(platform::BoxAnswer::No);
             apptest::DialogAnswer answer(path.string());
             w.Action({"LoadItem", -1})->trigger();
         }},
        {"drop",
         [&](const fs::path& path) {
             platform::headless()->QueueAnswer(platform::BoxAnswer::No);
             drop(path);
         }},
        {"hand-over",
         [&](const fs::path& path) {
             platform::headless()->QueueAnswer(platform::BoxAnswer::No);
             handOver(path);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        platform::headless()->Clear();
        way.open(bad);
        if (std::string(way.name) == "hand-over")
            apptest::WaitFor([] { return platform::headless()->Shown().size() >= 2; }, 10000);
        const std::vector<std::string> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 2u) << ::testing::PrintToString(boxes);
        EXPECT_NE(boxes[0].find("は変更されています"), std::string::npos);
        EXPECT_NE(boxes[1].find(bad.string()), std::string::npos) << boxes[1];
        EXPECT_EQ(core::app().CurrentDataPath, sample_.string());
        EXPECT_EQ(core::app().DataModified, -1);
        ASSERT_NE(w.MessageWindow(), nullptr);
        EXPECT_TRUE(w.MessageWindow()->isVisible());
        ASSERT_NE(w.ResultViewer(), nullptr);
        EXPECT_TRUE(w.ResultViewer()->isVisible());
        EXPECT_TRUE(w.ToolbarButton(13)->isEnabled());
        EXPECT_TRUE(w.Action({"AnsTextItem", -1})->isEnabled());
    }

    // A file read whole: the data before and their results go.
    const fs::path good = work_ / "good.J2d";
    fs::copy_file(sample_, good);
    platform::headless()->Clear();
    platform::headless()->QueueAnswer(platform::BoxAnswer::No);
    drop(good);
    EXPECT_EQ(core::app().CurrentDataPath, good.string());
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_TRUE(w.MessageWindow() == nullptr || !w.MessageWindow()->isVisible());
    EXPECT_TRUE(w.ResultViewer() == nullptr || !w.ResultViewer()->isVisible());
    EXPECT_FALSE(w.ToolbarButton(13)->isEnabled());
    EXPECT_FALSE(w.Action({"AnsTextItem", -1})->isEnabled());
}

// A rafter's span typed as 0 in the member window and F5: the run ends with a line naming the
// member left out, the report written beside the data says it lacks that member inside its
// member part (where the main program's print reads), and the viewer's F3 finds that line.
TEST_F(SubWindowTest, AMemberLeftOutOfAWindowRunIsNamedAtItsEndAndInItsReport) {
    sub::SubMainWindow& w = Start({sample_.string()});
    w.ToolbarButton(11)->trigger();
    sub::MemberInputWindow* members = sub::OpenedMemberInputWindow();
    ASSERT_NE(members, nullptr);
    members->KindAction(1)->trigger();
    QTreeWidget* list = members->List();
    QTreeWidgetItem* rafter = nullptr;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(1) == QStringLiteral("垂木 R1"))
            rafter = list->topLevelItem(i);
    ASSERT_NE(rafter, nullptr);
    list->setCurrentItem(rafter);
    Retype(qobject_cast<QLineEdit*>(members->Control("Text10(2)")), QStringLiteral("0"));
    ASSERT_EQ(sub::subData().Members[0].Name, "垂木 R1");
    EXPECT_EQ(sub::subData().Members[0].Values[2], 0.0f);

    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_TRUE(apptest::WaitFor([&] {
        return w.MessageWindow() && w.MessageWindow()->TextBox()->toPlainText().contains(
                                        QStringLiteral("終了しました。"));
    }));
    const QStringList lines =
        w.MessageWindow()->TextBox()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[lines.size() - 2].toStdString(), "終了しました。");
    EXPECT_EQ(lines.back().toStdString(), "計算から除いた部材があります： たる木一般-1 垂木 R1");

    // The report: inside its member part, the notice and the member.
    const std::string text = core::Cp932ToUtf8(WindowTestBytes(work_ / "two_storey_house.J2O"));
    const size_t start = text.find(";Tstart-部材\r\n"), end = text.find(";Tend-部材\r\n");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::string part = text.substr(start, end - start);
    const std::string notice =
        "入力値が不正か、種類が分からないか設計しない種類のため、次の部材はこの計算書に含まれて"
        "いません。";
    EXPECT_NE(part.find(" ~R" + notice + "~S\r\n       たる木一般-1 垂木 R1\r\n"),
              std::string::npos)
        << part;

    // The viewer: F3 marks that line.
    w.ToolbarButton(13)->trigger();
    auto* viewer = dynamic_cast<sub::SubOutTextWindow*>(w.ResultViewer());
    ASSERT_NE(viewer, nullptr);
    sub::SubOutTextView& view = viewer->View();
    view.SetTopLine(1);
    QTest::keyClick(viewer, Qt::Key_F3);
    ASSERT_EQ(view.MarkedErrorLine(), 0);
    EXPECT_NE(view.LineText(view.ErrorLines()[0]).find(notice), std::string::npos);
}

TEST_F(SubWindowTest, OptionsAboutAndTheToolbarToggle) {
    sub::SubMainWindow& w = Start();
    OnNextModal([this](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "環境の設定");
        dialog->findChild<QRadioButton*>(QStringLiteral("Option4_2"))->click();
        auto* first = dialog->findChild<QLineEdit*>(QStringLiteral("Text0"));
        EXPECT_TRUE(first->isEnabled());
        // A first page that is no number (letter O), or one pages cannot count from: OK is
        // refused, the box naming the field and what it takes, the focus there.
        for (const char* typed : {"6OO", "-5"}) {
            first->setFocus();
            first->selectAll();
            QTest::keyClicks(first, typed);
            platform::headless()->Clear();
            dialog->findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
            QApplication::processEvents();
            EXPECT_EQ(Boxes(), std::vector<std::string>{"入力値が不正です。\n先頭ページ番号：0 "
                                                        "から 32767 までの整数、10 文字まで"});
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), first);
            EXPECT_NE(core::app().FirstPageNumber[1], 6);
            EXPECT_NE(core::app().FirstPageNumber[1], -5);
        }
        platform::headless()->Clear();
        first->setText(QStringLiteral("5"));
        dialog->findChild<QTabWidget*>()->setCurrentIndex(1);
        dialog->findChild<QCheckBox*>(QStringLiteral("GeneralCheck_2"))->setChecked(true);
        dialog->findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
    });
    w.Action({"EnvItem", -1})->trigger();
    EXPECT_EQ(core::app().DefaultPageNumbering, 2);
    EXPECT_EQ(core::app().FirstPageNumber[1], 5);
    EXPECT_EQ(core::app().RememberWindowSizes, 1);

    std::string label;
    OnNextModal([&](QWidget* about) {
        label = about->findChild<QLabel*>(QStringLiteral("Label1"))->text().toStdString();
        EXPECT_EQ(about->windowTitle().toStdString(), "バージョン情報");
        about->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    w.Action({"HelpItem", 4})->trigger();
    EXPECT_EQ(label, "TML-sub   Ver 6.10 r03");

    w.Action({"TbarItem", -1})->trigger();
    EXPECT_FALSE(w.Toolbar()->isVisibleTo(&w));
    EXPECT_FALSE(w.Action({"TbarItem", -1})->isChecked());

    // The two input buttons open their windows, owned by the main window; closing the input
    // windows (as New or Open do) closes both.
    w.ToolbarButton(10)->trigger();
    w.ToolbarButton(11)->trigger();
    EXPECT_TRUE(Boxes().empty());
    ASSERT_NE(sub::OpenedGeneralItemsWindow(), nullptr);
    ASSERT_NE(sub::OpenedMemberInputWindow(), nullptr);
    EXPECT_EQ(sub::OpenedGeneralItemsWindow()->parentWidget(), &w);
    sub::subInputWindowHooks().closeInputWindows();
    EXPECT_EQ(sub::OpenedGeneralItemsWindow(), nullptr);
    EXPECT_EQ(sub::OpenedMemberInputWindow(), nullptr);
}

TEST_F(SubWindowTest, ASecondStartHandsItsFileOverAfterTheSaveQuestion) {
    sub::SubMainWindow& w = Start();
    core::app().DataModified = -1;
    platform::headless()->QueueAnswer(platform::BoxAnswer::No);
    QProcess second;
    ASSERT_TRUE(SecondStartEnded(second, sample_))
        << second.readAllStandardError().toStdString()
        << " listening: " << (started_.server ? started_.server->Listening() : false)
        << " name: " << sub::SubInstanceServerName().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(core::app().CurrentDataPath, sample_.string());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("は変更されています"), std::string::npos);

    // A file a second start hands over while a modal window runs waits: the second start
    // ends, the project stays as it is under the dialog, and the file opens once the dialog
    // is closed, after the save question.
    const std::string copy = (work_ / "copy.J2d").string();
    fs::copy_file(sample_, copy);
    core::app().DataModified = -1;
    platform::headless()->QueueAnswer(platform::BoxAnswer::No);
    bool underDialogEnded = false;
    int underDialogExit = -1;
    std::string pathUnderDialog;
    size_t boxesUnderDialog = 0;
    OnNextModal([&](QWidget* modal) {
        QProcess under;
        under.setProgram(QString::fromStdString(WindowTestBuildFolder() + "tmlsub"));
        under.setArguments({QString::fromStdString(copy)});
        under.start();
        underDialogEnded =
            apptest::WaitFor([&] { return under.state() == QProcess::NotRunning; }, 20000);
        if (!underDialogEnded) {
            under.kill();
            under.waitForFinished(5000);
        }
        underDialogExit = under.exitCode();
        apptest::WaitFor([] { return false; }, 300);
        pathUnderDialog = core::app().CurrentDataPath;
        boxesUnderDialog = Boxes().size();
        static_cast<QDialog*>(modal)->reject();
    });
    QDialog modal(&w);
    modal.exec();
    EXPECT_TRUE(underDialogEnded);
    EXPECT_EQ(underDialogExit, 0);
    EXPECT_EQ(pathUnderDialog, sample_.string());
    EXPECT_EQ(boxesUnderDialog, 1u) << "the save question came under the dialog";
    EXPECT_TRUE(apptest::WaitFor([&] { return core::app().CurrentDataPath == copy; }, 10000));
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_NE(Boxes()[1].find("は変更されています"), std::string::npos);
    EXPECT_FALSE(w.HandedOverFiles().Waiting());
}

// A start whose socket cannot be made (here a folder in its place) says in a box that another
// copy may be running and what that means, then shows its window with its file; a later start,
// which cannot find it, says the same in its own box instead of going on without a word.
TEST_F(SubWindowTest, AStartThatCannotListenSaysSoAndSoDoesTheNext) {
    const std::string socket = sub::SubInstanceServerName().toStdString();
    fs::create_directories(socket + "/inside");
    sub::SubStartOptions options;
    options.arguments = {sample_.string()};
    options.appFolder = WindowTestBuildFolder();
    options.workFolder = work_.string();
    options.serverName = sub::SubInstanceServerName();
    started_ = sub::StartSubProgram(options);
    ASSERT_TRUE(started_.goOn);
    EXPECT_EQ(started_.server, nullptr);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].rfind("このプログラムのほかのコピーが動いているかもしれません。", 0), 0u)
        << Boxes()[0];
    EXPECT_NE(Boxes()[0].find("（" + socket + ": "), std::string::npos) << Boxes()[0];
    EXPECT_EQ(platform::headless()->Shown()[0].title, "TML-sub");
    EXPECT_TRUE(apptest::WaitFor([&] { return started_.window->isVisible(); }));
    EXPECT_EQ(core::app().CurrentDataPath, sample_.string());

    QProcess second;
    second.setProgram(QString::fromStdString(WindowTestBuildFolder() + "tmlsub"));
    second.setArguments({QString::fromStdString(sample_.string())});
    second.start();
    std::string said;
    EXPECT_TRUE(apptest::WaitFor(
        [&] {
            said += second.readAllStandardError().toStdString();
            return said.find("tmlsub: cannot listen for a second start (" + socket + ": ") !=
                   std::string::npos;
        },
        60000))
        << said;
    EXPECT_EQ(second.state(), QProcess::Running) << "the later start did not wait at its box";
    second.kill();
    second.waitForFinished(5000);
    EXPECT_EQ(Boxes().size(), 1u);
}

// A file handed over while a number box holds a wrong value waits, after its one box, until the
// box holds a number and the user is done with it: typed key by key ("318"), no number on the
// way lets the file in; Enter does, and the save question then finds the whole value.
TEST_F(SubWindowTest, AHandedFileWaitsUntilTheMendedBoxIsConfirmed) {
    sub::SubMainWindow& w = Start({sample_.string()});
    const std::string copy = (work_ / "copy.J2d").string();
    fs::copy_file(sample_, copy);
    auto* items = sub::OpenGeneralItemsWindow(&w);
    items->show();
    items->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(items));
    // 建物総重量(kN)
    QPointer<QLineEdit> box = qobject_cast<QLineEdit*>(items->Control("Text13(0)"));
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "ab");
    platform::headless()->Clear();

    w.TakeHandedOverFile(copy);
    apptest::WaitFor([] { return false; }, 300);
    ASSERT_EQ(Boxes(),
              std::vector<std::string>{"入力値が不正です。\n建物総重量(kN)：0.1 から 90000 "
                                       "までの数（0 は未入力）、10 文字まで"});
    // The question that comes last is cancelled: the project and its value stay to be looked at.
    platform::headless()->QueueAnswer(platform::BoxAnswer::Cancel);
    box->selectAll();
    for (const char key : {'3', '1', '8'}) {
        ASSERT_TRUE(box) << "the window closed before the key " << key;
        QTest::keyClick(box, key);
        apptest::WaitFor([] { return false; }, 300);
        EXPECT_EQ(Boxes().size(), 1u) << "the file came after typing " << key;
    }
    EXPECT_TRUE(w.HandedOverFiles().Waiting());
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(apptest::WaitFor([] { return Boxes().size() == 2u; }));
    EXPECT_NE(Boxes()[1].find("は変更されています"), std::string::npos);
    EXPECT_FLOAT_EQ(sub::subData().BuildingWeight, 318);
    EXPECT_EQ(core::app().CurrentDataPath, sample_.string());
}

// The report's text, the message file and the member figures live in a private folder of the
// program's own, which its end removes; the user's files in the working folder named like them
// are neither written over nor taken away, and the viewer draws the figures the run made.
TEST_F(SubWindowTest, TheEndRemovesItsOwnWorkFolderAndNoFileOfTheUsers) {
    const std::vector<std::string> users = {"hs0.WMF",  "HS12.wmf",   "hs-photo.wmf",
                                            "$hs1.WMF", "prints.tmp", "messages.tmp"};
    for (const std::string& name : users) std::ofstream(work_ / name) << "the user's " << name;
    sub::SubMainWindow& w = Start({sample_.string()});
    std::string ownText = core::app().OwnWorkFolder;
    ASSERT_FALSE(ownText.empty());
    if (ownText.back() == '/') ownText.pop_back();
    const fs::path own = ownText;
    EXPECT_NE(fs::weakly_canonical(own), fs::weakly_canonical(work_));
    EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all);
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_TRUE(apptest::WaitFor([&] { return fs::exists(own / "prints.tmp"); }));
    EXPECT_TRUE(fs::exists(own / "hs0.WMF"));

    w.ToolbarButton(13)->trigger();
    auto* viewer = dynamic_cast<sub::SubOutTextWindow*>(w.ResultViewer());
    ASSERT_NE(viewer, nullptr);
    viewer->resize(900, 700);
    sub::SubOutTextView& view = viewer->View();
    bool sawCalculated = false;
    for (int32_t v = 1; v <= view.LineCount() && !sawCalculated; v += 10) {
        view.SetTopLine(v);
        for (const auto& path : view.FiguresDrawn())
            sawCalculated = sawCalculated || fs::path(path).parent_path() == own;
    }
    EXPECT_TRUE(sawCalculated);
    w.MessageWindow()->close();  // its text goes to "messages.tmp"
    EXPECT_TRUE(fs::exists(own / "messages.tmp"));
    // A cancelled save question keeps the program and its work files.
    core::app().DataModified = -1;
    platform::headless()->QueueAnswer(platform::BoxAnswer::Cancel);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(fs::exists(own / "prints.tmp"));
    core::app().DataModified = 0;
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(fs::exists(fs::symlink_status(own)));
    for (const std::string& name : users)
        EXPECT_EQ(WindowTestBytes(work_ / name), "the user's " + name) << name;
    EXPECT_TRUE(fs::exists(work_ / "two_storey_house.J2O"));
}

// A start's outcome owns its work folder: replaced by another, it takes the folder away.
TEST_F(SubWindowTest, AReplacedStartRemovesItsWorkFolder) {
    Start();
    const std::string own = core::app().OwnWorkFolder;
    ASSERT_FALSE(own.empty());
    ASSERT_TRUE(fs::is_directory(own));
    core::app().DataModified = 0;
    started_ = sub::SubStartOutcome{};
    EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(own).parent_path())));
    EXPECT_EQ(core::app().OwnWorkFolder, "");
}

TEST_F(SubWindowTest, TheMessageWindowFitsOnTheScreenAndTheMainWindowComesBackWhereItWasClosed) {
    core::app().RememberWindowSizes = 0;
    sub::SubMainWindow& w = Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect area = w.screen()->availableGeometry();
    EXPECT_EQ(w.frameGeometry().topLeft(), area.topLeft());

    // The message window opens below the tall main window where it can; where its first size
    // does not fit there, it goes up until the whole window lies on the screen.
    app::MessageForm* messages = w.ShowMessageWindow(false, false);
    ASSERT_NE(messages, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(messages));
    const QRect frame = messages->frameGeometry();
    ASSERT_LE(frame.height(), area.height());
    EXPECT_GE(frame.top(), area.top());
    EXPECT_LE(frame.bottom(), area.bottom()) << "frame " << frame.y() << "+" << frame.height();
    messages->close();

    // Moved by the user with sizes remembered, closed, started again (twice): the same frame
    // corner, not a title bar lower each time.
    core::app().RememberWindowSizes = 1;
    const QPoint corner(70, 50);
    w.move(corner);
    ASSERT_TRUE(apptest::WaitFor([&] { return w.pos() == corner; }));
    ASSERT_TRUE(w.close());
    started_ = sub::SubStartOutcome{};
    for (int start = 0; start < 2; ++start) {
        sub::SubMainWindow& again = Start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
        EXPECT_EQ(again.pos(), corner) << "start " << start;
        ASSERT_TRUE(again.close());
        started_ = sub::SubStartOutcome{};
    }
}

// A print dialog closed by Esc or 取消 with a wrong first page number in its box leaves nothing
// behind: F5 calculates and Ctrl+S saves with no box naming the closed dialog's field, and the
// next opening shows the number the settings hold.
TEST_F(SubWindowTest, APrintDialogClosedWithAWrongFirstPageHoldsNothingBack) {
    sub::SubMainWindow& w = Start({sample_.string()});
    const auto finished = [&] {
        return w.MessageWindow() && w.MessageWindow()->TextBox()->toPlainText().contains(
                                        QStringLiteral("終了しました。"));
    };
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_TRUE(apptest::WaitFor(finished));
    auto saved = platform::SetPrinterDevice(platform::MakeQtPrinterDevice());
    const std::string stored = core::FormatInteger(core::app().FirstPageNumber[1]);
    for (const char* typed : {"1x", "-5"}) {
        for (const bool byEsc : {true, false}) {
            SCOPED_TRACE(std::string(typed) + (byEsc ? " Esc" : " 取消"));
            std::string shownAtOpening;
            OnNextModal([&](QWidget* dialog) {
                dialog->findChild<QRadioButton*>(QStringLiteral("Option4_2"))->click();
                auto* first = dialog->findChild<QLineEdit*>(QStringLiteral("Text0"));
                shownAtOpening = first->text().toStdString();
                Retype(first, QString::fromLatin1(typed));
                if (byEsc)
                    QTest::keyClick(first, Qt::Key_Escape);
                else
                    QTest::mouseClick(
                        dialog->findChild<QPushButton*>(QStringLiteral("Cansel_Button")),
                        Qt::LeftButton);
            });
            platform::headless()->Clear();
            QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
            EXPECT_EQ(shownAtOpening, stored);
            ASSERT_FALSE(sub::SubPrintDialogWindow()->isVisible());
            for (int i = 0; i < 5; ++i) QApplication::processEvents();
            EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
            w.MessageWindow()->TextBox()->clear();
            QTest::keyClick(&w, Qt::Key_F5);
            ASSERT_TRUE(apptest::WaitFor(finished)) << ::testing::PrintToString(Boxes());
            core::app().DataModified = -1;
            QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(core::app().DataModified, 0) << "saved";
            EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
        }
    }
    platform::SetPrinterDevice(std::move(saved));
    EXPECT_EQ(core::FormatInteger(core::app().FirstPageNumber[1]), stored);
}

// A new data set's first save starts among the designer's documents when the working folder is
// the program's own; once a file was opened, in that file's folder.
TEST_F(SubWindowTest, TheFirstSaveStartsWhereTheDesignersFilesAre) {
    const fs::path docs = work_ / "docs";
    fs::create_directories(docs);
    const std::optional<std::string> oldDocs =
        std::getenv("XDG_DOCUMENTS_DIR")
            ? std::optional<std::string>(std::getenv("XDG_DOCUMENTS_DIR"))
            : std::nullopt;
    ::setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);
    sub::SubMainWindow& w = Start();
    // Run where it was built: the working folder is the program's.
    core::app().AppFolder = core::app().WorkFolder;
    const auto startFolder = [&] {
        std::string folder;
        OnNextModal([&](QWidget* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                folder = files->directory().absolutePath().toStdString();
            static_cast<QDialog*>(dialog)->reject();
        });
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        return folder;
    };
    EXPECT_EQ(startFolder(), docs.string());
    const fs::path plans = work_ / "plans";
    fs::create_directories(plans);
    fs::copy_file(sample_, plans / "house.J2d");
    ASSERT_TRUE(sub::OpenDroppedSubFile((plans / "house.J2d").string()));
    sub::NewCommand();
    EXPECT_EQ(startFolder(), plans.string());
    if (oldDocs)
        ::setenv("XDG_DOCUMENTS_DIR", oldDocs->c_str(), 1);
    else
        ::unsetenv("XDG_DOCUMENTS_DIR");
}

// Between two rounds of File > Save and F5 in a group folder the files at the data file's, its
// backup's and the report's names are swapped: the other user's own of mode 6777, or the
// runner's own with a mode he chose. The next round leaves all three the runner's, with the mode
// of his own earlier file or else what the umask gives; never the other user's mode, never a
// set-ID or sticky bit. The window's run writes no other file beside the data (its messages stay
// in the program's own work folder).
TEST_F(SubWindowTest, ASaveAndARunTakeTheirModesFromTheUmaskOrTheRunnersOwnFiles) {
    if (!platformtest::OtherUserAvailable()) GTEST_SKIP() << platformtest::kNoOtherUser;
    const fs::path group = work_ / "group";
    fs::create_directories(group);
    ASSERT_EQ(::chmod(work_.c_str(), 0755), 0);
    ASSERT_EQ(::chown(group.c_str(), 0, platformtest::kOtherUser), 0);
    ASSERT_EQ(::chmod(group.c_str(), 02770), 0);
    const fs::path data = group / "house.J2d";
    const fs::path backup = group / "house.J2d.BAK";
    const fs::path report = group / "house.J2O";
    sub::SubMainWindow& w = Start();
    struct Umask {
        mode_t before = ::umask(077);
        ~Umask() { ::umask(before); }
    } umask077;
    // One round as a user makes it: the data changed, File > Save, F5 to its end, no box.
    const auto saveAndRun = [&] {
        core::app().DataModified = -1;
        w.Action({"SaveItem", -1})->trigger();
        ASSERT_EQ(core::app().DataModified, 0);
        QTest::keyClick(&w, Qt::Key_F5);
        ASSERT_TRUE(apptest::WaitFor([&] { return w.MessageWindow() != nullptr; }));
        const std::string messages = w.MessageWindow()->TextBox()->toPlainText().toStdString();
        EXPECT_NE(messages.find("終了しました。"), std::string::npos) << messages;
        EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
    };
    struct Case {
        const char* what;
        bool others;  // the other user's files stand at the three names before the second round
        mode_t before, after;
    };
    for (const Case& c :
         {Case{"the other user's", true, 06777, 0600}, Case{"the runner's own", false, 0640, 0640},
          Case{"the runner's own set-ID", false, 06750, 0750}}) {
        SCOPED_TRACE(c.what);
        for (const fs::path& file : {data, backup, report}) fs::remove(file);
        fs::copy_file(sample_, data);
        {
            apptest::DialogAnswer answer(data.string());
            w.Action({"LoadItem", -1})->trigger();
            ASSERT_TRUE(answer.answered);
        }
        ASSERT_EQ(core::app().CurrentDataPath, data.string());
        ASSERT_NO_FATAL_FAILURE(saveAndRun());
        const std::string saved = WindowTestBytes(data);
        const std::string calculated = WindowTestBytes(report);
        ASSERT_NE(calculated.find("\r\n::\r\n"), std::string::npos);
        for (const fs::path& file : {data, backup, report}) {
            SCOPED_TRACE(file.filename().string());
            if (c.others)
                ASSERT_TRUE(platformtest::PutOtherUsersFile(file, "the other user's", c.before));
            else
                ASSERT_EQ(::chmod(file.c_str(), c.before), 0);
        }
        ASSERT_NO_FATAL_FAILURE(saveAndRun());
        for (const fs::path& file : {data, backup, report})
            EXPECT_EQ(platformtest::FileKept(file), platformtest::RunnersFile(c.after))
                << file.filename().string();
        EXPECT_EQ(WindowTestBytes(data), saved);
        EXPECT_EQ(WindowTestBytes(backup), c.others ? "the other user's" : saved);
        // The same data calculated again: the same report, whole.
        EXPECT_EQ(WindowTestBytes(report), calculated);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(group))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"house.J2O", "house.J2d", "house.J2d.BAK"}));
    }
}

}  // namespace

namespace {

// "--help" alone prints the usage and ends, with no window (a display is not even asked for).
TEST(SubProgramVersionContract, HelpPrintsTheUsageAndEnds) {
    apptest::QtApp();
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "no-such-platform");
    run.setProcessEnvironment(env);
    run.start(QString::fromStdString(WindowTestBuildFolder() + "tmlsub"),
              {QStringLiteral("--help")});
    ASSERT_TRUE(run.waitForFinished(10000));
    EXPECT_EQ(run.exitCode(), 0);
    const std::string usage = run.readAllStandardOutput().toStdString();
    EXPECT_EQ(usage.find("usage: tmlsub [data file]"), 0u) << usage;
    for (const char* word : {"*.J2d", "--version"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}  // namespace

namespace {

// A private copy of the built program with its figure templates in `dir` (so that its folder
// is the working folder too), with the folders "run" and "config" of its environment.
bool CopySubProgram(const fs::path& dir) {
    const fs::path built = WindowTestBuildFolder();
    if (!fs::exists(built / "tmlsub")) return false;
    fs::remove_all(dir);
    for (const char* sub : {"run", "config", "a", "b"}) fs::create_directories(dir / sub);
    fs::permissions(dir / "run", fs::perms::owner_all);
    fs::copy_file(built / "tmlsub", dir / "tmlsub");
    for (const auto& entry : fs::directory_iterator(built))
        if (entry.path().extension() == ".WMF")
            fs::copy_file(entry.path(), dir / entry.path().filename());
    return true;
}

std::unique_ptr<QProcess> StartSubCopy(const fs::path& dir, const fs::path& file,
                                       bool asAnyUser = false) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(apptest::OwnProgramEnvironment(dir));
    p->setWorkingDirectory(QString::fromStdString(dir.string()));
    p->setProgram(QString::fromStdString((dir / "tmlsub").string()));
    p->setArguments({QString::fromStdString(file.string())});
    if (asAnyUser) {
        EXPECT_TRUE(apptest::StartWithoutPermissionOverride(*p));
    }
    p->start();
    return p;
}

// Two starts of the built program at the same moment end as one program: one becomes the
// running instance, the other hands its file over and ends, and the window opens that file
// last (its folder is the one the open dialog remembers). So they do with a folder where the
// lock of their turns goes.
TEST(SubProgramProcesses, TwoStartsAtTheSameMomentEndAsOneProgramWithBothFiles) {
    apptest::QtApp();
    const fs::path dir =
        fs::temp_directory_path() / ("tmlsub_twostarts_" + std::to_string(::getpid()));
    if (!CopySubProgram(dir)) GTEST_SKIP() << "the program is not built beside the tests";
    const fs::path sample = fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.J2d";
    const fs::path files[2] = {dir / "a" / "x.J2d", dir / "b" / "y.J2d"};
    for (const fs::path& f : files) fs::copy_file(sample, f);
    const fs::path lock = dir / "run" / ("tmlsub." + std::to_string(::getuid()) + ".lock");

    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        if (round == 3) {
            fs::remove(lock);
            fs::create_directories(lock / "inside");
        }
        fs::remove(dir / "LASTDIRs.TDF");
        std::vector<std::unique_ptr<QProcess>> starts;
        for (const fs::path& f : files) starts.push_back(StartSubCopy(dir, f));
        for (auto& p : starts) EXPECT_TRUE(p->waitForStarted(10000));
        auto ended = [&](int i) { return starts[i]->state() == QProcess::NotRunning; };
        const bool one = apptest::WaitFor([&] { return ended(0) || ended(1); }, 30000);
        const int handed = ended(0) ? 0 : 1;
        if (one) {
            EXPECT_EQ(starts[handed]->exitCode(), 0)
                << starts[handed]->readAllStandardError().toStdString();
            // The handed file is the last one the window opened.
            const std::string folder = files[handed].parent_path().string();
            EXPECT_TRUE(apptest::WaitFor(
                [&] { return WindowTestBytes(dir / "LASTDIRs.TDF").find(folder) == 0; }, 20000))
                << WindowTestBytes(dir / "LASTDIRs.TDF");
            EXPECT_EQ(starts[1 - handed]->state(), QProcess::Running);
        }
        // Asked to end, a window takes its work folder with it; killed, it could not.
        for (auto& p : starts) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(20000)) p->kill();
                p->waitForFinished(5000);
            }
        }
        ASSERT_TRUE(one) << "two programs run";
    }
    EXPECT_TRUE(fs::exists(lock / "inside"));
    fs::remove_all(dir);
}

// A runtime folder the program cannot write: no start can be found by the next, so each says
// in its box that another copy may be running (the box waits for the user; the line on
// standard error tells it here), and none goes on without a word.
TEST(SubProgramProcesses, WithARuntimeFolderItCannotWriteEachStartSaysAnotherMayRun) {
    apptest::QtApp();
    QProcess probe;
    if (!apptest::StartWithoutPermissionOverride(probe))
        GTEST_SKIP() << "a program started by this test would write into a read-only folder";
    const fs::path dir =
        fs::temp_directory_path() / ("tmlsub_readonly_" + std::to_string(::getpid()));
    if (!CopySubProgram(dir)) GTEST_SKIP() << "the program is not built beside the tests";
    const fs::path sample = fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.J2d";
    const fs::path files[2] = {dir / "a" / "x.J2d", dir / "b" / "y.J2d"};
    for (const fs::path& f : files) fs::copy_file(sample, f);
    ::chmod((dir / "run").c_str(), 0500);
    const std::string line = "tmlsub: cannot listen for a second start (" +
                             (dir / "run" / ("tmlsub." + std::to_string(::getuid()))).string() +
                             ": ";
    std::vector<std::unique_ptr<QProcess>> starts;
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.string());
        starts.push_back(StartSubCopy(dir, f, true));
        QProcess& start = *starts.back();
        std::string said;
        EXPECT_TRUE(apptest::WaitFor(
            [&] {
                said += start.readAllStandardError().toStdString();
                return said.find(line) != std::string::npos;
            },
            60000))
            << said;
        EXPECT_EQ(start.state(), QProcess::Running) << said;
    }
    EXPECT_TRUE(fs::is_empty(dir / "run"));
    for (auto& p : starts) {
        p->kill();
        p->waitForFinished(5000);
    }
    ::chmod((dir / "run").c_str(), 0700);
    fs::remove_all(dir);
}

}  // namespace
