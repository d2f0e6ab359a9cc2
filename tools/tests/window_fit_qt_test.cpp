// Every dialog and work window of both programs on a screen of 1024 x 768: the main program on
// its two-storey sample, calculated, with each window of its menus and of the general-items
// window opened, then the sub program on its sample with each of its windows. Each window's
// frame lies on the screen from the corner the program gives it, so the close box at its top
// right can be clicked, and each would still fit with a window manager's title bar and borders.
// The windows run on an offscreen display whose one screen is that size, the display of every
// window test of this test program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "app/main_form_qt.h"
#include "app/program_state.h"
#include "shell/tests/qt_test_app.h"
#include "app/tests/sample_program.h"
#include "core/app_state.h"
#include "platform/ui.h"
#include "report/report_run.h"
#include "sub/design/sub_print_form.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_main_window_qt.h"
#include "sub/program/sub_member_input_qt.h"
#include "sub/program/sub_program_qt.h"
#include "ui/general/general_window_qt.h"
#include "ui/planedit/plan_editor_qt.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
// What a window manager adds around the client area: borders and a title bar.
constexpr int kFrameWidth = 12, kFrameHeight = 36;

// The offscreen display with one screen of 1024 x 768: named before main(), so that it holds
// for the one application object this test program makes, whichever test makes it first.
const bool kSmallScreen = [] {
    const fs::path file =
        fs::temp_directory_path() / ("window_fit_screen_" + std::to_string(::getpid()) + ".json");
    std::ofstream(file)
        << R"({"windowFrameMargins": true, "screens": [{"name": "small", "x": 0, "y": 0, )"
        << R"("width": )" << kScreenWidth << R"(, "height": )" << kScreenHeight
        << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file.string()).c_str(), 1);
    return true;
}();

QApplication& SmallScreenApp() {
    (void)kSmallScreen;
    return apptest::QtApp();
}

// The shown windows: top-level, neither a menu nor a tip.
std::vector<QWidget*> ShownWindows() {
    std::vector<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && !w->isMinimized() && type != Qt::Popup && type != Qt::ToolTip)
            shown.push_back(w);
    }
    return shown;
}

class WindowFit : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { SmallScreenApp(); }

    void SetUp() override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->geometry().size(), QSize(kScreenWidth, kScreenHeight))
            << "the test's own screen";
        previousUi_ = platform::SetUi(std::make_unique<platform::HeadlessUi>());
    }
    // First use: no placement stored (the start read the settings a window closed in an earlier
    // run may have left).
    static void ForgetPlacements() {
        for (std::size_t slot = 1; slot < core::app().WindowPlacements.size(); ++slot)
            core::app().WindowPlacements[slot] = core::WindowPlacement{};
    }
    void TearDown() override {
        if (previousUi_) platform::SetUi(std::move(previousUi_));
    }

    // Checks every shown window: its frame (the display's own) lies on the screen where the
    // program put it, title bar and close box included, and its client area with a window
    // manager's larger frame around it is no larger than the screen.
    void CheckShown(const std::string& when) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        for (QWidget* w : ShownWindows()) {
            const std::string title =
                w->windowTitle().toStdString() + " (" + w->objectName().toStdString() + ")";
            const QRect frame = w->frameGeometry();
            std::ostringstream where;
            where << title << " after " << when << ": frame " << frame.x() << "," << frame.y()
                  << " " << frame.width() << "x" << frame.height() << ", client " << w->width()
                  << "x" << w->height();
            EXPECT_TRUE(screen.contains(frame)) << where.str();
            EXPECT_LE(w->width() + kFrameWidth, screen.width()) << where.str();
            EXPECT_LE(w->height() + kFrameHeight, screen.height()) << where.str();
            checked_.insert(w->windowTitle().toStdString());
        }
    }
    // Runs `open`; a modal window it opens is checked with the rest and closed.
    void OpenAndCheck(const std::string& name, const std::function<void()>& open) {
        SCOPED_TRACE(name);
        bool modalSeen = false;
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible()) return;
            QApplication::processEvents();
            CheckShown(name);
            modalSeen = true;
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            } else {
                modal->close();
            }
        });
        timer.start();
        open();
        timer.stop();
        QApplication::processEvents();
        if (!modalSeen) CheckShown(name);
    }
    // Closes every shown window but `keep`.
    // Closes every shown window but `keep`, the work windows before the main window that may own
    // them; a window closing may take others with it.
    static void CloseAllBut(const QWidget* keep) {
        std::vector<QPointer<QWidget>> shown;
        for (QWidget* w : ShownWindows())
            if (w != keep) shown.emplace_back(w);
        std::stable_partition(shown.begin(), shown.end(), [](const QPointer<QWidget>& w) {
            return w->parentWidget() != nullptr;
        });
        for (const QPointer<QWidget>& w : shown)
            if (w) w->close();
        QApplication::processEvents();
    }

    // Each of `titles` was among the windows checked.
    void ExpectChecked(const std::vector<std::string>& titles) const {
        for (const std::string& title : titles)
            EXPECT_TRUE(checked_.count(title)) << title << " not opened";
    }

    std::set<std::string> checked_;
    std::unique_ptr<platform::Ui> previousUi_;
};

TEST_F(WindowFit, EveryWindowOfTheMainProgram) {
    fs::path dir;
    auto started = apptest::StartOnSample("tml_window_fit", dir);
    ASSERT_NE(started, nullptr);
    app::MainForm& form = *started->program.form;
    ForgetPlacements();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    report::reportRun().ResultTextNew = 0;
    form.RunCommand({"CalcItem", 0});
    ASSERT_TRUE(apptest::WaitFor([] { return report::reportRun().ResultTextNew == -1; }, 600000));
    CloseAllBut(&form);

    // The work windows, opened one after another and left open: none opens over the title bar
    // of a window already shown (a strip as high as a window manager's title bar).
    std::vector<QWidget*> opened = {&form};
    for (const char* command : {"TextInputItem", "GraphInputItem", "GaiInputItem", "MessageItem",
                                "AnsTextItem", "AnsNsItem", "AnsAreaItem", "AnsQmItem"}) {
        OpenAndCheck(command, [&] { form.RunCommand({command, -1}); });
        for (QWidget* w : ShownWindows()) {
            if (std::find(opened.begin(), opened.end(), w) != opened.end()) continue;
            constexpr int kTitleBar = 20;
            for (const QWidget* before : opened) {
                const QRect frame = before->frameGeometry();
                EXPECT_FALSE(w->frameGeometry().intersects(
                    QRect(frame.left(), frame.top(), frame.width(), kTitleBar)))
                    << w->windowTitle().toStdString() << " at " << w->frameGeometry().y()
                    << " over the title bar of " << before->windowTitle().toStdString() << " at "
                    << frame.y();
            }
            opened.push_back(w);
        }
    }
    // The framing-plan window's option panels: in each mode of a storey and of a roof level,
    // at the window's first size every box is in view as the mode is chosen, and made low
    // every box can be reached (scrolled to, it lies inside the panel column, the window and
    // the screen).
    {
        ui::planedit::PlanEditorWindow* planWindow = nullptr;
        for (QWidget* w : ShownWindows())
            if (auto* p = dynamic_cast<ui::planedit::PlanEditorWindow*>(w)) planWindow = p;
        ASSERT_NE(planWindow, nullptr);
        auto* column = planWindow->findChild<QScrollArea*>("PanelColumn");
        ASSERT_NE(column, nullptr);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize firstSize = planWindow->size();
        for (const int height : {firstSize.height(), 420}) {
            planWindow->resize(firstSize.width(), height);
            QApplication::processEvents();
            for (const int stage : {2, 5}) {
                for (int mode = 0; mode < 7; ++mode) {
                    if (!planWindow->StageSelect(stage)->isEnabled() ||
                        !planWindow->ModeSelect(mode)->isEnabled())
                        continue;
                    planWindow->StageSelect(stage)->click();
                    planWindow->ModeSelect(mode)->click();
                    QApplication::processEvents();
                    const QRect view(column->viewport()->mapToGlobal(QPoint(0, 0)),
                                     column->viewport()->size());
                    const QRect window(planWindow->mapToGlobal(QPoint(0, 0)), planWindow->size());
                    column->verticalScrollBar()->setValue(0);
                    QApplication::processEvents();
                    for (QWidget* box : column->widget()->findChildren<QWidget*>()) {
                        if (!box->isVisibleTo(planWindow) || box->focusPolicy() == Qt::NoFocus ||
                            !(qobject_cast<QLineEdit*>(box) || qobject_cast<QComboBox*>(box)))
                            continue;
                        if (height == firstSize.height()) {
                            const QRect unscrolled(box->mapToGlobal(QPoint(0, 0)), box->size());
                            EXPECT_TRUE(view.contains(unscrolled) && screen.contains(unscrolled))
                                << "stage " << stage << ", mode " << mode << ": "
                                << box->objectName().toStdString() << " at " << unscrolled.x()
                                << "," << unscrolled.y() << " not in view at the first size "
                                << firstSize.width() << "x" << firstSize.height() << " (column "
                                << column->height() << " high, its panels "
                                << column->widget()->height() << ")";
                        }
                        // Scrolled as a user would, until the whole box is in view.
                        const QPoint centre = box->mapTo(
                            column->widget(), QPoint(box->width() / 2, box->height() / 2));
                        column->ensureVisible(centre.x(), centre.y(), box->width() / 2,
                                              box->height() / 2);
                        QApplication::processEvents();
                        const QRect shown(box->mapToGlobal(QPoint(0, 0)), box->size());
                        EXPECT_TRUE(view.contains(shown) && window.contains(shown) &&
                                    screen.contains(shown))
                            << "height " << height << ", stage " << stage << ", mode " << mode
                            << ": " << box->objectName().toStdString() << " at " << shown.x() << ","
                            << shown.y() << " out of reach (column " << column->height()
                            << " high, its panels " << column->widget()->height() << ", scrolls to "
                            << column->verticalScrollBar()->maximum() << ", window " << window.y()
                            << "+" << window.height() << ")";
                    }
                }
            }
        }
        planWindow->resize(firstSize);
        QApplication::processEvents();
    }
    // The dialogs of the general-items window.
    uigeneral::GeneralItemsWindow* general = nullptr;
    for (QWidget* w : ShownWindows())
        if (auto* g = qobject_cast<uigeneral::GeneralItemsWindow*>(w)) general = g;
    ASSERT_NE(general, nullptr);
    OpenAndCheck("許容応力度の設定", [&] { general->OpenAllowableStressDialog(); });
    OpenAndCheck("live loads", [&] { general->OpenLiveLoadDialog(); });
    OpenAndCheck("beam materials", [&] { general->OpenBeamMaterialDialog(); });
    // The dialogs of the menus.
    for (const app::ItemId& id : std::vector<app::ItemId>{{"EnvItem", -1},
                                                          {"PrintItem", -1},
                                                          {"csvItem", -1},
                                                          {"CedxmWriteItem", -1},
                                                          {"CopyHairStItem", -1},
                                                          {"GridDelItem", -1},
                                                          {"HelpItem", 4}})
        OpenAndCheck(std::string(id.name), [&] { form.RunCommand(id); });
    ExpectChecked({"一般事項の入力", "略伏図の入力", "概要書の入力", "メッセージ", "計算結果",
                   "応力図", "計算を行う柱、梁の登録", "床Ｑ図", "許容応力度の設定",
                   "積載荷重の設定", "梁材種の設定", "環境の設定", "印 刷", "CSV ファイルの出力",
                   "CEDXM ファイルの書き込み", "算定結果のコピー", "グリッドの削除",
                   "バージョン情報"});
    CloseAllBut(nullptr);
    core::app().DataModified = 0;
    std::unique_ptr<platform::Ui> none;
    apptest::EndOnSample(started, none, dir);
}

TEST_F(WindowFit, EveryWindowOfTheSubProgram) {
    const fs::path work =
        fs::temp_directory_path() / ("tmlsub_window_fit_" + std::to_string(::getpid()));
    const apptest::RuntimeFolder runtime;
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.J2d",
                  work / "house.J2d");
    sub::ResetSubState();
    sub::SubStartOptions options;
    options.arguments = {(work / "house.J2d").string()};
    options.appFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
    options.workFolder = work.string();
    sub::SubStartOutcome started = sub::StartSubProgram(options);
    ASSERT_TRUE(started.goOn);
    sub::SubMainWindow& w = *started.window;
    ForgetPlacements();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    OpenAndCheck("CalcItem", [&] { w.RunCommand({"CalcItem", -1}); });
    // The input windows open below the main window's menus and toolbar.
    const QToolBar* toolbar = w.findChild<QToolBar*>();
    ASSERT_NE(toolbar, nullptr);
    const int barsBottom = toolbar->mapToGlobal(QPoint(0, toolbar->height())).y();
    for (const auto& [input, title] :
         {std::pair{"TextInputItem", "一般事項の入力"}, std::pair{"Inp_BzItem", "部材の入力"}}) {
        OpenAndCheck(input, [&] { w.RunCommand({input, -1}); });
        QWidget* opened = nullptr;
        for (QWidget* shown : ShownWindows())
            if (shown->windowTitle() == QString::fromUtf8(title)) opened = shown;
        ASSERT_NE(opened, nullptr) << title;
        EXPECT_GE(opened->frameGeometry().top(), barsBottom)
            << title << " over the main window's bars";
    }
    // Each member kind picked in the member window: the window stays on the screen and every box
    // of the kind can be reached (scrolled to, it lies inside the window and on the screen).
    {
        sub::MemberInputWindow* members = sub::OpenedMemberInputWindow();
        ASSERT_NE(members, nullptr);
        const auto* kinds = members->findChild<QToolBar*>("ToolbarBz");
        const auto* scroll = members->findChild<QScrollArea*>("PictureScroll");
        ASSERT_NE(kinds, nullptr);
        ASSERT_NE(scroll, nullptr);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        int picked = 0;
        for (QAction* kind : kinds->actions()) {
            if (!kind->isCheckable()) continue;
            const std::string name = kind->text().toStdString();
            kind->trigger();
            QApplication::processEvents();
            ++picked;
            CheckShown("picking " + name);
            for (QWidget* box : scroll->widget()->findChildren<QWidget*>()) {
                if (!box->isVisibleTo(members) ||
                    !(qobject_cast<QLineEdit*>(box) || qobject_cast<QComboBox*>(box)))
                    continue;
                const QPoint centre =
                    box->mapTo(scroll->widget(), QPoint(box->width() / 2, box->height() / 2));
                const_cast<QScrollArea*>(scroll)->ensureVisible(
                    centre.x(), centre.y(), box->width() / 2, box->height() / 2);
                QApplication::processEvents();
                const QRect shown(box->mapToGlobal(QPoint(0, 0)), box->size());
                const QRect view(scroll->viewport()->mapToGlobal(QPoint(0, 0)),
                                 scroll->viewport()->size());
                EXPECT_TRUE(view.contains(shown) && screen.contains(shown))
                    << name << ": " << box->objectName().toStdString() << " at " << shown.x() << ","
                    << shown.y() << " out of reach";
            }
        }
        EXPECT_GT(picked, 0);
    }
    for (const app::ItemId& id : std::vector<app::ItemId>{{"MessageItem", -1},
                                                          {"AnsTextItem", -1},
                                                          {"InportItem", -1},
                                                          {"EnvItem", -1},
                                                          {"PrintItem", -1},
                                                          {"HelpItem", 4}})
        OpenAndCheck(std::string(id.name), [&] { w.RunCommand(id); });
    ExpectChecked({"一般事項の入力", "部材の入力", "メッセージ", "計算結果", "ファイルのインポート",
                   "環境の設定", "印 刷", "バージョン情報"});
    core::app().DataModified = 0;
    CloseAllBut(nullptr);
    started = sub::SubStartOutcome{};
    sub::ResetSubPrintForm();
    sub::ResetSubState();
    std::error_code ec;
    fs::remove_all(work, ec);
}

}  // namespace
