// The environment-settings dialog on the offscreen display: its tab order, the rules of its
// controls as the user meets them, pictures of its pages, and its buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "core/app_state.h"
#include "core/plan.h"
#include "core/typed_numbers.h"
#include "datafile/tests/file_test_util.h"
#include "ui/general/env_settings_qt.h"
#include "ui/general/tests/window_test_support.h"

namespace fs = std::filesystem;

namespace {

// Drives the real dialog with simulated clicks and keys, then checks the state of its controls and
// the values that reach core::app(). The fixture resets the model and sets its own values before
// it creates the dialog, and waits until the window is exposed before a test sends events. Message
// boxes are recorded by the headless platform, so a test can read their texts instead of closing
// them. Controls are looked up by name, and a tab page is brought forward before its controls are
// clicked.
class EnvSettingsQt : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. Qt needs its application object before any
    // widget is created.
    static void SetUpTestSuite() { windowtest::TestApp(); }
    void SetUp() override {
        filetest::InstallHeadless();
        filetest::ResetModel();
        core::plan().GridMode = 2;
        core::app().DataModified = 0;
        // The first two font sizes start as manual, which leaves their boxes visible; the tests
        // below switch them to automatic by a click.
        core::app().PrinterFigureFontAuto = {0, 0, 1};
        dialog = std::make_unique<uigeneral::EnvSettingsDialog>();
        dialog->show();
        // A fatal failure here makes the framework skip the test body, so no events go to a window
        // that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    template <class T>
    T* Control(const std::string& name) {
        // The cast gives null when the named control is of another type, so the type asked for has
        // to match the dialog's widget.
        return qobject_cast<T*>(dialog->Control(name));
    }
    std::unique_ptr<uigeneral::EnvSettingsDialog> dialog;
};

TEST_F(EnvSettingsQt, TabOrderIsTheDialogsOwn) {
    const auto& order = uigeneral::EnvSettingsTabOrder();
    // A control added to the tab order or taken from it needs this count changed as well.
    EXPECT_EQ(order.size(), 45u);
    for (const std::string& name : order) EXPECT_NE(dialog->Control(name), nullptr) << name;
    const auto stops =
        windowtest::TabStops(order, [this](const std::string& n) { return dialog->Control(n); });
    // The walk through Qt's focus chain starts at the first stop, and must meet the same controls
    // in the same order as the list.
    EXPECT_EQ(windowtest::FocusChainOrder(dialog->Control(stops.front()), stops), stops);
}

TEST_F(EnvSettingsQt, ControlsFollowTheUsersClicks) {
    dialog->Tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    auto* automatic = Control<QCheckBox>("AutoCheck(0)");
    auto* size = Control<QComboBox>("fsizeCombo(0)");
    EXPECT_TRUE(size->isVisible());
    // A click goes to the middle of a widget by default, which on a wide check box can miss the
    // part that reacts. Six pixels from the left edge lands on the mark.
    const QPoint mark(6, automatic->height() / 2);
    QTest::mouseClick(automatic, Qt::LeftButton, Qt::NoModifier, mark);
    EXPECT_FALSE(size->isVisible());
    // The second click also restores the manual size, which the end of this test needs for typing
    // into the box.
    QTest::mouseClick(automatic, Qt::LeftButton, Qt::NoModifier, mark);
    EXPECT_TRUE(size->isVisible());
    // Hidden controls exist and keep their values.
    EXPECT_FALSE(Control<QComboBox>("lineCombo(0)")->isVisible());
    EXPECT_FALSE(dialog->Control("Frame6")->isVisible());
    EXPECT_EQ(Control<QComboBox>("lineCombo(0)")->currentIndex(), core::app().PrinterFigureLine[0]);

    // The columns say whether the page position and the first-page box are enabled. The last row
    // leaves Option4(2) selected, so the first-page box is in use when the dialog is accepted
    // below.
    const struct {
        const char* option;
        bool position, first;
    } rules[] = {
        {"Option4(0)", false, false}, {"Option4(1)", true, false}, {"Option4(2)", true, true}};
    for (const auto& r : rules) {
        SCOPED_TRACE(r.option);
        auto* option = Control<QRadioButton>(r.option);
        QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(6, option->height() / 2));
        EXPECT_EQ(Control<QRadioButton>("OptionPP(0)")->isEnabled(), r.position);
        EXPECT_EQ(dialog->Control("Frame8")->isEnabled(), r.position);
        EXPECT_EQ(Control<QLineEdit>("Text0")->isEnabled(), r.first);
    }

    // Each bar's label follows it, moved as the bar's arrow and its track move it.
    dialog->Tabs()->setCurrentIndex(0);
    // The three texts trace one bar through its steps: the first four go 500, 500 + 10 = 510, 510
    // - 100 = 410, and the last 50, 51, 41. The tests of the accepted values further down depend
    // on where these moves end.
    const struct {
        int bar;
        const char* first;  // as opened
        const char* arrow;  // one step up
        const char* track;  // then a large step down
    } bars[] = {{0, "500", "510", "410"},
                {1, "500", "510", "410"},
                {2, "500", "510", "410"},
                {3, "500", "510", "410"},
                {4, "50", "51", "41"}};
    for (const auto& b : bars) {
        SCOPED_TRACE(b.bar);
        auto* bar = Control<QScrollBar>("HScroll1(" + std::to_string(b.bar) + ")");
        QLabel* label = Control<QLabel>("Label1(" + std::to_string(b.bar) + ")");
        EXPECT_EQ(label->text(), QString::fromUtf8(b.first));
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(label->text(), QString::fromUtf8(b.arrow));
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        EXPECT_EQ(label->text(), QString::fromUtf8(b.track));
    }

    // Typed into the font size, "了解" applies it.
    dialog->Tabs()->setCurrentIndex(1);
    // The old size is selected first so that the typed digit replaces it instead of being added to
    // it.
    size->lineEdit()->selectAll();
    QTest::keyClicks(size, "8");
    QTest::mouseClick(Control<QPushButton>("OkButton"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(core::app().PrinterFigureFontSize[0], 8);
    // Where the bar moves above left bars 2 and 4: 410 and 41.
    EXPECT_EQ(core::app().GridDisplayPitch[2], 410);
    EXPECT_EQ(core::app().GrayScale, 41);
    EXPECT_EQ(core::app().DataModified, -1);
}

// A font size or first page that is no number ("6OO", letter O) is never applied: the box shows
// so, leaving it and "了解" are refused with the invalid-value box, its page brought forward and
// the focus there; a box the rules hide takes no part and keeps the value stored.
TEST_F(EnvSettingsQt, ANumberBoxThatHoldsNoNumberIsRefused) {
    auto& a = core::app();
    // These are copies, not references, so they still hold the old values after the dialog has
    // been used.
    const auto sizes = a.PrinterFigureFontSize;
    const auto first = a.FirstPageNumber;
    dialog->Tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    auto* size = Control<QComboBox>("fsizeCombo(0)");
    auto* hidden = Control<QComboBox>("fsizeCombo(1)");
    auto* page = Control<QLineEdit>("Text0");
    auto* ok = Control<QPushButton>("OkButton");
    // The bad text goes in while the box is still visible, and the click on its check box then
    // hides it. From here on it must not stop the dialog from being accepted.
    hidden->setEditText(QStringLiteral("8O"));
    QTest::mouseClick(Control<QCheckBox>("AutoCheck(1)"), Qt::LeftButton, Qt::NoModifier,
                      QPoint(6, Control<QCheckBox>("AutoCheck(1)")->height() / 2));
    ASSERT_FALSE(hidden->isVisible());
    size->lineEdit()->setFocus();
    size->lineEdit()->selectAll();
    QTest::keyClicks(size->lineEdit(), "6OO");
    // The box is marked while the user is still typing, before the focus leaves it.
    EXPECT_TRUE(size->lineEdit()->styleSheet().contains(QStringLiteral("#c00000")));
    // A fresh headless platform starts with no recorded boxes, so the next check sees only what
    // the following action shows.
    filetest::InstallHeadless();
    QTest::keyClick(size->lineEdit(), Qt::Key_Tab);
    QApplication::processEvents();
    // Named by the caption before the box.
    EXPECT_EQ(filetest::BoxTexts(),
              std::vector<std::string>{"入力値が不正です。\nフォントサイズ：数値"});
    // The focus widget is the combo itself, because Qt makes it the focus proxy of its own line
    // edit.
    EXPECT_EQ(QApplication::focusWidget(), size);
    // "了解" from another page: refused, the printer page forward again.
    dialog->Tabs()->setCurrentIndex(2);
    // Installed after the page switch, so that only a box raised by the button counts.
    filetest::InstallHeadless();
    QTest::mouseClick(ok, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(filetest::BoxTexts(),
              std::vector<std::string>{"入力値が不正です。\nフォントサイズ：数値"});
    EXPECT_EQ(dialog->Tabs()->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), size);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(a.PrinterFigureFontSize, sizes);
    // The first page, in use with "Ｐとページ".
    size->lineEdit()->selectAll();
    // The font size is made valid first; otherwise its refusal could hide the one for the first
    // page.
    QTest::keyClicks(size->lineEdit(), "9");
    auto* numbered = Control<QRadioButton>("Option4(2)");
    // The page box has to be enabled by this option before it can take the focus.
    QTest::mouseClick(numbered, Qt::LeftButton, Qt::NoModifier, QPoint(6, numbered->height() / 2));
    page->setFocus();
    page->selectAll();
    QTest::keyClicks(page, "1O");
    filetest::InstallHeadless();
    QTest::mouseClick(ok, Qt::LeftButton);
    QApplication::processEvents();
    // The expected text is built from the field's rule, so a changed range needs no change here.
    EXPECT_EQ(filetest::BoxTexts(),
              std::vector<std::string>{core::InvalidValueMessage(core::FirstPageNumberRule())});
    EXPECT_EQ(QApplication::focusWidget(), page);
    EXPECT_EQ(a.FirstPageNumber, first);
    page->selectAll();
    QTest::keyClicks(page, "10");
    filetest::InstallHeadless();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(filetest::BoxTexts().empty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(a.PrinterFigureFontSize[0], 9);
    EXPECT_EQ(a.PrinterFigureFontSize[1], sizes[1]) << "the hidden box's 8O is not stored";
    EXPECT_EQ(a.FirstPageNumber[0], 10);
    // One typed number fills both entries.
    EXPECT_EQ(a.FirstPageNumber[1], 10);
}

TEST_F(EnvSettingsQt, CancelAppliesNothing) {
    dialog->Tabs()->setCurrentIndex(1);
    Control<QComboBox>("fsizeCombo(1)")->setEditText(QStringLiteral("8"));
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // This check means something only while the reset model holds a size other than 8.
    EXPECT_NE(core::app().PrinterFigureFontSize[1], 8);
    EXPECT_EQ(core::app().DataModified, 0);
}

TEST_F(EnvSettingsQt, PicturesOfEveryPage) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("環境の設定"));
    std::vector<QImage> pictures;  // each page shows a picture of its own
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        dialog->Tabs()->setCurrentIndex(page);
        // Lets the page switch and its layout finish before the picture is taken.
        QApplication::processEvents();
        const QImage image = dialog->grab().toImage();
        // Two equal pictures would mean that changing the tab did not change what is shown.
        for (const QImage& other : pictures) EXPECT_NE(image, other);
        pictures.push_back(image);
        EXPECT_TRUE(windowtest::HasContent(image));
        EXPECT_EQ(dialog->Tabs()->tabText(page).toStdString(),
                  uigeneral::EnvSettingsTabs()[static_cast<size_t>(page)]);
    }
    // Collected once with the last page in front, although the list names captions from the others
    // too, so the helper has to reach pages that are not showing.
    const std::set<QString> captions = windowtest::CaptionsBelow(dialog.get());
    for (const char* caption : {"伏図入力表示モード",
                                "固定",
                                "可変",
                                "グリッド表示間隔",
                                "伏図(固定)",
                                "分配図",
                                "ｊｗｗ下絵グレースケール",
                                "既定値として使用",
                                "自動",
                                "フォントサイズ",
                                "耐力壁線の線種",
                                "略伏図に根太向を印刷",
                                "ページ印刷の設定",
                                "Ｐとページ",
                                "先頭ページ番号",
                                "中央下",
                                "ウィンドウサイズを記憶する。",
                                "マルボ ゼファルトブレース",
                                "部材を削除",
                                "（選択部材および選択範囲が無い時）",
                                "了解",
                                "取消"})
        EXPECT_TRUE(captions.count(QString::fromUtf8(caption))) << caption;
}

}  // namespace
