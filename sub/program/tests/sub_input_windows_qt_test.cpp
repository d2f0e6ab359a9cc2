// The sub program's two input windows offscreen, driven through their widgets with keys and
// clicks; each page and the member window are drawn with something on them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "core/app_state.h"
#include "core/cp932.h"
#include "sub/design/ground_design.h"
#include "sub/program/sub_file.h"
#include "sub/program/sub_general_items_qt.h"
#include "sub/program/sub_main_form.h"
#include "sub/program/sub_input_widgets_qt.h"
#include "sub/program/sub_member_input_qt.h"
#include "sub/program/tests/sub_test_util.h"
#include "ui/general/tests/window_test_support.h"

namespace {

namespace gi = sub::general_item;

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Keys typed into a widget; a character beyond ASCII goes as a key event with its text, as
// an input method hands it over.
void TypeKeys(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClick(widget, static_cast<char>(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// A click on the indicator of a check box or option button.
void ClickIndicator(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

class SubInputWindows : public subtest::SubFixture {
  protected:
    void SetUp() override {
        windowtest::TestApp();
        SubFixture::SetUp();
        core::app().AppFolder = (folder.path() / "").string();
        core::app().WorkFolder = core::app().AppFolder;
        core::app().DataModified = 0;
    }
    void TearDown() override {
        sub::CloseSubInputWindows();
        SubFixture::TearDown();
    }
    static void ExpectDrawn(QWidget* w, const std::string& name) {
        EXPECT_TRUE(windowtest::HasContent(w->grab().toImage())) << name;
    }
    static void Show(QWidget* w) {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QApplication::processEvents();
    }
    // Types into a box as a user does: its text selected, then the keys.
    static void Retype(QWidget* box, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(box);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        TypeKeys(edit, text);
    }
    // The member window on the beams, one beam "B1" in the data.
    static sub::MemberInputWindow* OpenOnBeamB1() {
        sub::AddMember();
        sub::subData().Members[0].Kind = 10;
        sub::subData().Members[0].Name = "B1";
        auto* w = sub::OpenMemberInputWindow();
        Show(w);
        w->KindAction(10)->trigger();
        return w;
    }
    // A copy of the shipped sample at `path`, opened as the project, its member window showing
    // the beams (two at least) and `load` the dead-load box of the first.
    void OpenSampleBeamLoad(const std::string& shippedPath, const std::string& path,
                            sub::MemberInputWindow*& members, QLineEdit*& load) {
        std::filesystem::copy_file(shippedPath, path);
        sub::subMainDialogs().recordInputWindows = sub::RecordSubInputWindows;
        sub::OpenSubDataFile(path, false);
        sub::SetCurrentDataPath(path);
        members = sub::OpenMemberInputWindow();
        Show(members);
        members->KindAction(10)->trigger();
        QApplication::processEvents();
        ASSERT_GE(members->List()->topLevelItemCount(), 2);
        load = qobject_cast<QLineEdit*>(members->Control("Text10(4)"));
        ASSERT_NE(load, nullptr);
    }

    subtest::TempDir folder{"sub_input_windows"};
};

TEST_F(SubInputWindows, GeneralItemsPagesShowTheirCaptions) {
    auto* w = sub::OpenGeneralItemsWindow();
    Show(w);
    EXPECT_EQ(core::app().GeneralItemsWindowOpen, -1);
    ASSERT_EQ(w->Tabs()->count(), 6);
    const std::vector<std::vector<QString>> captions = {
        {"地表面粗度区分", "基準風速 (m/s)", "多雪地域", "短期積雪荷重 sWs(N/m2)", "建物データ",
         "等級を表示"},
        {"地盤調査方法", "標準貫入試験", "地盤支持力(kN/m2)"},
        {"基礎の検討", "地業", "基礎全長   ΣＬ(m)", "安全率     ｎ"},
        {"鉄筋", "SD295", "Lft,Sft", "長期引張応力度(N/mm2)", "コンクリート　(N/mm2)", "Fc=24",
         "初期化"},
        {"初期化"},
        {"設計方針", "断面2次ﾓｰﾒﾝﾄ (I)の低減率(%)", "変形増大係数(長期)", "たわみ制限",
         "はね出し、片持ち梁"}};
    const char* names[] = {"site", "ground", "foundation", "rebar", "species", "policy"};
    for (int tab = 0; tab < 6; ++tab) {
        w->Tabs()->setCurrentIndex(tab);
        QApplication::processEvents();
        const std::set<QString> shown = windowtest::CaptionsBelow(w->Tabs()->widget(tab));
        for (const QString& c : captions[static_cast<size_t>(tab)])
            EXPECT_TRUE(shown.count(c)) << c.toStdString();
        ExpectDrawn(w, std::string("general_") + std::to_string(tab + 1) + "_" + names[tab]);
    }
    // The long-term snow box shows with the check; the short-term one always.
    w->Tabs()->setCurrentIndex(0);
    EXPECT_FALSE(w->Control("Text12(0)")->isVisible());
    EXPECT_TRUE(w->Control("Text12(1)")->isVisible());
    w->Control("HeavySnowCheck")->setFocus();
    QTest::keyClick(w->Control("HeavySnowCheck"), Qt::Key_Space);
    EXPECT_TRUE(w->Control("Text12(0)")->isVisible());
    EXPECT_EQ(sub::subData().HeavySnowArea, -1);
    EXPECT_EQ(core::app().DataModified, -1);
    w->close();
    EXPECT_EQ(core::app().GeneralItemsWindowOpen, 0);
}

TEST_F(SubInputWindows, GeneralItemsStoreWhatIsTyped) {
    auto* w = sub::OpenGeneralItemsWindow();
    Show(w);
    auto* speed = qobject_cast<QComboBox*>(w->Control("Combo11"));
    ASSERT_NE(speed, nullptr);
    Retype(speed->lineEdit(), QStringLiteral("３４"));
    EXPECT_EQ(sub::subData().BaseWindSpeed, 34);
    Retype(speed->lineEdit(), QStringLiteral("34.5"));
    EXPECT_EQ(sub::subData().BaseWindSpeed, 34);
    // A text that is no number is not stored; the box shows it as wrong until it is mended.
    Retype(speed->lineEdit(), QStringLiteral("ab"));
    EXPECT_EQ(sub::subData().BaseWindSpeed, 34);
    EXPECT_TRUE(speed->lineEdit()->styleSheet().contains(QStringLiteral("#c00000")));
    Retype(speed->lineEdit(), QStringLiteral("34"));
    EXPECT_EQ(speed->lineEdit()->styleSheet(), QString());

    // "べた基礎" by the keyboard on the foundation page.
    w->Tabs()->setCurrentIndex(2);
    QApplication::processEvents();
    auto* kind = qobject_cast<QComboBox*>(w->Control("Combo70"));
    kind->setFocus();
    QTest::keyClick(kind, Qt::Key_Down);
    EXPECT_EQ(sub::subData().FoundationKind, 2);
    EXPECT_FALSE(w->Control("Text41(0)")->isVisible());
    EXPECT_TRUE(w->Control("Text42(4)")->isVisible());
    EXPECT_FALSE(w->Control("MetaPic")->isVisible());
    EXPECT_EQ(static_cast<QLabel*>(w->Control("Label41(4)"))->text(),
              QStringLiteral("積載荷重        (kN)"));
    ExpectDrawn(w, "general_3_mat_foundation");

    // The reset buttons put the built-in texts into the boxes and the data.
    w->Tabs()->setCurrentIndex(3);
    QApplication::processEvents();
    Retype(w->Control("Text31(0)"), QStringLiteral("1"));
    EXPECT_FLOAT_EQ(sub::subData().RebarTensionLong[0], 1);
    QTest::mouseClick(w->Control("InitButton2(0)"), Qt::LeftButton);
    EXPECT_EQ(qobject_cast<QLineEdit*>(w->Control("Text31(0)"))->text(), QStringLiteral("155"));
    EXPECT_FLOAT_EQ(sub::subData().RebarTensionLong[0], 155);
    QTest::mouseClick(w->Control("InitButton2(1)"), Qt::LeftButton);
    EXPECT_EQ(qobject_cast<QLineEdit*>(w->Control("Text32(5)"))->text(), QStringLiteral("1.095"));
}

TEST_F(SubInputWindows, SpeciesGridEditsByClickAndWrapsByTab) {
    auto* w = sub::OpenGeneralItemsWindow();
    Show(w);
    w->Tabs()->setCurrentIndex(4);
    QApplication::processEvents();
    sub::SpeciesGridView* grid = w->Grid();
    QLineEdit* editor = grid->Editor();
    // A click on row 1, cell 1 (compression) opens the editor on it.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->PixelOf(1900, 100));
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("22.2"));
    TypeKeys(editor, QStringLiteral("23.5"));
    EXPECT_FLOAT_EQ(sub::subData().SpeciesValues[1][0], 23.5f);
    EXPECT_EQ(w->Form().Cell(1, 1), "23.5");
    ExpectDrawn(w, "general_5_species_editing");

    // Tab from the tab strip opens row 1, column 1; Shift+Tab from there leaves for the reset
    // button, and Shift+Tab from the reset button opens the last cell; Tab from it leaves again.
    auto* reset = qobject_cast<QPushButton*>(w->Control("InitButton"));
    w->Tabs()->tabBar()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w->Tabs()->tabBar(), Qt::Key_Tab);
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(w->Form().CurrentRow(), 1);
    EXPECT_EQ(w->Form().CurrentColumn(), 1);
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(w->Form().CurrentColumn(), 2);
    QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(reset->hasFocus());
    EXPECT_FALSE(editor->isVisible());
    QTest::keyClick(reset, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(w->Form().CurrentRow(), 12);
    EXPECT_EQ(w->Form().CurrentColumn(), 10);
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_TRUE(reset->hasFocus());

    // The reset button: the built-in table again.
    QTest::mouseClick(reset, Qt::LeftButton);
    EXPECT_FLOAT_EQ(sub::subData().SpeciesValues[1][0], 22.2f);
    EXPECT_EQ(w->Form().Cell(6, 9), "11000.0");
}

TEST_F(SubInputWindows, MemberWindowShowsAKindWithItsFigure) {
    for (int16_t fixity : {0, 1, 2, 4}) sub::DrawSlabFigureMetafile(fixity);
    auto* w = sub::OpenMemberInputWindow();
    Show(w);
    EXPECT_EQ(sub::subShell().MemberWindowOpen, -1);
    EXPECT_FALSE(w->List()->isVisible());
    ExpectDrawn(w, "members_0_no_kind");
    ASSERT_EQ(w->KindAction(8), nullptr);
    w->KindAction(17)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(w->List()->isVisible());
    ASSERT_EQ(w->List()->topLevelItemCount(), 1);
    EXPECT_EQ(w->List()->topLevelItem(0)->text(0), QStringLiteral("新規"));
    EXPECT_FALSE(w->Control("PictureA")->isVisible());
    QTest::mouseClick(w->Control("Command1"), Qt::LeftButton);
    ASSERT_EQ(w->List()->topLevelItemCount(), 2);
    EXPECT_TRUE(w->Control("PictureA")->isVisible());
    EXPECT_TRUE(w->Control("Text1")->hasFocus());
    TypeKeys(w->Control("Text1"), QStringLiteral("スラブ S1"));
    EXPECT_EQ(w->List()->topLevelItem(0)->text(1), QStringLiteral("スラブ S1"));
    Retype(w->Control("Text10(0)"), QStringLiteral("3.64"));
    Retype(w->Control("Text10(1)"), QStringLiteral("4.55"));
    ClickIndicator(w->Control("StypeSelect(1)"));
    QApplication::processEvents();
    const auto& r = sub::subData().Members[0];
    EXPECT_EQ(r.Name, "スラブ S1");
    EXPECT_FLOAT_EQ(r.Values[0], 3.64f);
    EXPECT_FLOAT_EQ(r.Values[1], 4.55f);
    EXPECT_FLOAT_EQ(r.Values[9], 1);
    EXPECT_TRUE(w->Control("Combo1")->isVisible());
    EXPECT_FALSE(w->Control("Text10(2)")->isVisible());
    EXPECT_TRUE(w->Figure()->isVisible());
    EXPECT_EQ(w->Figure()->TemplateName(), "BETA1.WMF");
    EXPECT_TRUE(w->Figure()->Played());
    const std::set<QString> shown = windowtest::CaptionsBelow(w);
    for (const char* c : {"短辺         Lx(m)", "長辺         Ly(m)", "配筋", "3辺固定", "新規",
                          "このデータをコピーして新規"})
        EXPECT_TRUE(shown.count(QString::fromUtf8(c))) << c;
    ExpectDrawn(w, "members_17_slab_with_figure");

    // A ground beam of kind 23: the support decides the enabled fields.
    w->KindAction(23)->trigger();
    QTest::mouseClick(w->Control("Command1"), Qt::LeftButton);
    ClickIndicator(w->Control("CcuSelect(2)"));
    EXPECT_FALSE(w->Control("Text10(0)")->isEnabled());
    EXPECT_FALSE(w->Control("Text10(4)")->isEnabled());
    ClickIndicator(w->Control("CcuSelect(0)"));
    EXPECT_TRUE(w->Control("Text10(0)")->isEnabled());
    EXPECT_TRUE(w->Control("Text10(4)")->isEnabled());
    auto* stirrups = qobject_cast<QComboBox*>(w->Control("ComboK(2)"));
    stirrups->setFocus();
    EXPECT_EQ(stirrups->currentText(), QStringLiteral("－"));
    QTest::keyClick(stirrups, Qt::Key_Up);
    EXPECT_FLOAT_EQ(sub::subData().Members[1].Values[9], 13300);
    ExpectDrawn(w, "members_23_ground_beam");

    // Tab goes from the title through the options and value boxes to the lists and buttons.
    const std::vector<std::string> order = {"Text1",     "CcuSelect(0)", "Text10(0)",
                                            "Text10(6)", "ComboK(0)",    "Command1"};
    EXPECT_EQ(windowtest::FocusChainOrder(w->Control("Text1"), order), order);

    // The splitter moves the edge between the list and the editor.
    const QList<int> before = w->Splitter()->sizes();
    w->Splitter()->setSizes({before[0] + 60, before[1] - 60});
    EXPECT_EQ(w->Splitter()->sizes()[0], before[0] + 60);
    w->close();
    EXPECT_EQ(sub::subShell().MemberWindowOpen, 0);
}

TEST_F(SubInputWindows, MemberListKeysDeleteAndAdd) {
    auto* w = OpenOnBeamB1();
    QTreeWidget* list = w->List();
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_Return);  // on "新規": a new member
    EXPECT_EQ(sub::subData().MemberCount[0], 2);
    EXPECT_EQ(list->topLevelItemCount(), 3);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Up);  // from the new member up to B1
    EXPECT_EQ(w->Form().SelectedRow(), 1);
    EXPECT_EQ(qobject_cast<QLineEdit*>(w->Control("Text1"))->text(), QStringLiteral("B1"));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(w->Form().SelectedRow(), 2);
    QTest::keyClick(list, Qt::Key_Delete);  // the box answers Yes
    EXPECT_EQ(sub::subData().MemberCount[0], 1);
    EXPECT_EQ(w->Form().SelectedRow(), 1);
    EXPECT_EQ(list->currentItem()->text(1), QStringLiteral("B1"));
}

// The member window as it looks: "新規" stays at the top whether a member is shown or not; a
// value box the focus left (also by a quick Tab on) shows no selection; the field captions,
// padded to line up their units, are in the fixed-pitch face.
TEST_F(SubInputWindows, MemberWindowKeepsItsButtonsInPlaceAndNoStaleSelection) {
    auto* w = OpenOnBeamB1();
    QApplication::processEvents();
    QTreeWidget* list = w->List();
    list->setCurrentItem(list->topLevelItem(0));
    QApplication::processEvents();
    ASSERT_TRUE(w->Control("PictureA")->isVisible());
    const QPoint withMember = w->Control("Command1")->mapTo(w, QPoint(0, 0));
    list->setCurrentItem(list->topLevelItem(1));  // the "新規" row: no member shown
    QApplication::processEvents();
    ASSERT_FALSE(w->Control("PictureA")->isVisible());
    EXPECT_EQ(w->Control("Command1")->mapTo(w, QPoint(0, 0)), withMember);

    list->setCurrentItem(list->topLevelItem(0));
    QApplication::processEvents();
    auto* first = qobject_cast<QLineEdit*>(w->Control("Text10(0)"));
    auto* second = qobject_cast<QLineEdit*>(w->Control("Text10(1)"));
    ASSERT_TRUE(first && second);
    first->setText(QStringLiteral("10.5"));
    second->setText(QStringLiteral("24"));
    first->setFocus(Qt::TabFocusReason);
    second->setFocus(Qt::TabFocusReason);  // on before the first one's selection came
    QApplication::processEvents();
    EXPECT_FALSE(first->hasSelectedText());
    EXPECT_TRUE(second->hasSelectedText()) << "the box being typed into is selected whole";
    list->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(second->hasSelectedText());

    EXPECT_TRUE(windowtest::LinesUpByCharacters(w->Control("Label11(0)")->font()));
}

// The shipped sample edited through the windows in three values and saved: the file differs
// from the shipped one in those three values only.
TEST_F(SubInputWindows, SampleEditedInThreeValuesDiffersInThoseOnly) {
    const std::string shippedPath = std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.J2d";
    std::string path = folder / "two_storey_house.J2d";
    std::filesystem::copy_file(shippedPath, path);
    // Opened as the main window opens a file, with both input windows asked for.
    core::app().AutoOpenFlags[1] = 1;
    core::app().AutoOpenFlags[2] = 1;
    sub::subWindowHooks().openInputWindows = [](bool general, bool members) {
        if (general) sub::OpenGeneralItemsWindow();
        if (members) sub::OpenMemberInputWindow();
    };
    sub::subMainDialogs().recordInputWindows = sub::RecordSubInputWindows;
    sub::OpenSubDataFile(path, true);
    sub::SetCurrentDataPath(path);
    ASSERT_EQ(core::app().DataModified, 0);
    ASSERT_NE(sub::OpenedGeneralItemsWindow(), nullptr);
    ASSERT_NE(sub::OpenedMemberInputWindow(), nullptr);

    auto* general = sub::OpenedGeneralItemsWindow();
    Show(general);
    general->Tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    Retype(general->Control("Text20"), QStringLiteral("60"));
    general->Tabs()->setCurrentIndex(4);
    QApplication::processEvents();
    sub::SpeciesGridView* grid = general->Grid();
    QTest::mouseClick(grid, Qt::LeftButton, {},
                      grid->PixelOf(1900, 360 * 3 + 100));  // 杉, compression
    ASSERT_TRUE(grid->Editor()->isVisible());
    EXPECT_EQ(grid->Editor()->text(), QStringLiteral("17.7"));
    TypeKeys(grid->Editor(), QStringLiteral("18"));

    auto* members = sub::OpenedMemberInputWindow();
    Show(members);
    members->KindAction(10)->trigger();
    QApplication::processEvents();
    ASSERT_GE(members->List()->topLevelItemCount(), 2);
    EXPECT_EQ(members->List()->topLevelItem(0)->text(1), QStringLiteral("梁 B1"));
    Retype(members->Control("Text10(0)"), QStringLiteral("15"));
    EXPECT_EQ(core::app().DataModified, -1);

    sub::SaveCommand();
    EXPECT_EQ(core::app().DataModified, 0);
    const std::vector<std::string> shipped = SplitLines(core::Cp932ToUtf8(ReadWhole(shippedPath)));
    const std::vector<std::string> saved = SplitLines(core::Cp932ToUtf8(ReadWhole(path)));
    ASSERT_EQ(shipped.size(), saved.size());
    std::vector<std::pair<std::string, std::string>> changed;
    for (size_t i = 0; i < shipped.size(); ++i)
        if (shipped[i] != saved[i]) changed.emplace_back(shipped[i], saved[i]);
    ASSERT_EQ(changed.size(), 3u);
    EXPECT_EQ(changed[0].first, " 50  0  0  0  0 \r");
    EXPECT_EQ(changed[0].second, " 60  0  0  0  0 \r");
    EXPECT_EQ(changed[1].second, " 1800  1350  2220  180  600  700000  0  0  0 \r");
    EXPECT_EQ(changed[2].first.substr(0, 12), " 202  4  12 ");
    EXPECT_EQ(changed[2].second.substr(0, 12), " 202  4  15 ");

    // Opened again (the windows closed first, as the main window does), the data hold the
    // three new values.
    sub::CloseSubInputWindows();
    sub::OpenSubDataFile(path, false);
    EXPECT_FLOAT_EQ(sub::subData().Members[2].Values[0], 15);
    EXPECT_EQ(sub::subData().Members[2].Name, "梁 B1");
    EXPECT_FLOAT_EQ(sub::subData().SoilBearingCapacity, 60);
    EXPECT_FLOAT_EQ(sub::subData().SpeciesValues[4][0], 18);
}

// "6OO" (letter O) typed as a beam's dead load: the box shows it as wrong, another member is
// not shown over it, saving and calculating are refused with the invalid-value box, and the
// file keeps its value until the box is mended.
TEST_F(SubInputWindows, ALetterInANumberBoxIsNeitherSavedNorCalculated) {
    const std::string shippedPath = std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.J2d";
    const std::string path = folder / "two_storey_house.J2d";
    sub::MemberInputWindow* members = nullptr;
    QLineEdit* load = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenSampleBeamLoad(shippedPath, path, members, load));
    const float before = sub::subData().Members[2].Values[4];
    Retype(load, QStringLiteral("6OO"));
    EXPECT_TRUE(load->styleSheet().contains(QStringLiteral("#c00000")));
    EXPECT_FLOAT_EQ(sub::subData().Members[2].Values[4], 6) << "the 6 typed first";

    const std::vector<std::string> refused{
        "入力値が不正です。\n固定荷重 wg(N/m2)：0 から 50000 までの数、10 文字まで"};
    // A click on the next row: one box, and the member shown and its row stay.
    ClearBoxes();
    QTreeWidget* list = members->List();
    const QRect next = list->visualItemRect(list->topLevelItem(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, next.center());
    QApplication::processEvents();
    EXPECT_EQ(Boxes(), refused);
    EXPECT_EQ(load->text(), QStringLiteral("6OO")) << "the member shown stays";
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
    ClearBoxes();
    sub::SaveCommand();
    EXPECT_EQ(Boxes(), refused);
    EXPECT_EQ(ReadWhole(path), ReadWhole(shippedPath));
    EXPECT_EQ(QApplication::focusWidget(), load);

    Retype(load, QStringLiteral("750"));
    sub::SaveCommand();
    sub::CloseSubInputWindows();
    sub::OpenSubDataFile(path, false);
    EXPECT_FLOAT_EQ(sub::subData().Members[2].Values[4], 750);
    EXPECT_NE(before, 750);
}

// A number beyond what a single holds, typed as a beam's dead load, either sign: the box shows
// it as wrong, the member keeps what was typed before it, saving is refused and the file keeps
// its value; no infinity, no largest single and no "1E+308" is ever stored or saved.
TEST_F(SubInputWindows, ANumberBeyondASingleInTheMemberEditorIsRefusedEitherSign) {
    const std::string shippedPath = std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.J2d";
    const std::string path = folder / "two_storey_house.J2d";
    sub::MemberInputWindow* members = nullptr;
    QLineEdit* load = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenSampleBeamLoad(shippedPath, path, members, load));
    const std::vector<std::string> refused{
        "入力値が不正です。\n固定荷重 wg(N/m2)：0 から 50000 までの数、10 文字まで"};
    const struct {
        const char* typed;
        float kept;  // the last number typed on the way that the box takes
    } cases[] = {{"1e39", 1000.0f}, {"-1e39", 1000.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Retype(load, QString::fromLatin1(c.typed));
        EXPECT_TRUE(load->styleSheet().contains(QStringLiteral("#c00000")));
        EXPECT_EQ(sub::subData().Members[2].Values[4], c.kept);
        ClearBoxes();
        sub::SaveCommand();
        EXPECT_EQ(Boxes(), refused);
        EXPECT_EQ(ReadWhole(path), ReadWhole(shippedPath));
        EXPECT_EQ(QApplication::focusWidget(), load);
    }
    Retype(load, QStringLiteral("600"));
    EXPECT_FALSE(load->styleSheet().contains(QStringLiteral("#c00000")));
    sub::SaveCommand();
    const std::string saved = ReadWhole(path);
    EXPECT_EQ(saved.find("E+3"), std::string::npos);
    sub::CloseSubInputWindows();
    sub::OpenSubDataFile(path, false);
    EXPECT_FLOAT_EQ(sub::subData().Members[2].Values[4], 600);
}

// The member window of a ground beam, too low for its editor, which scrolls: the wheel turned
// over the value column from the top scrolls the editor down to its end and back, and changes
// none of the member's values whichever box or list slides under the pointer.
TEST_F(SubInputWindows, AWheelOverTheMemberEditorScrollsItAndChangesNoValue) {
    auto* w = sub::OpenMemberInputWindow();
    Show(w);
    w->KindAction(23)->trigger();  // 地中梁(短期)
    QTest::mouseClick(w->Control("Command1"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(sub::subData().MemberCount[0], 1);
    Retype(w->Control("Text10(0)"), QStringLiteral("25"));
    auto* lower = qobject_cast<QComboBox*>(w->Control("ComboK(0)"));
    ASSERT_NE(lower, nullptr);
    lower->setCurrentIndex(3);
    w->resize(w->width(), 300);
    QApplication::processEvents();
    auto* area = w->findChild<QScrollArea*>(QStringLiteral("PictureScroll"));
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the editor must need scrolling at this height";
    bar->setValue(0);
    const sub::MemberRecord before = sub::subData().Members[0];
    const QString lowerText = lower->currentText();
    // The pointer stays on the value column, where the lower bars' list comes under it on the
    // way down; the wheel goes to what lies under it now.
    const QPoint lowerAtTop = lower->mapTo(area->viewport(), lower->rect().center());
    const int step = QApplication::wheelScrollLines() * bar->singleStep();
    const int turns = (lowerAtTop.y() - area->viewport()->height() + step) / step;
    ASSERT_LE(turns * step, bar->maximum());
    const int y = lowerAtTop.y() - turns * step;
    const QPoint at = area->viewport()->mapToGlobal(QPoint(lowerAtTop.x(), y));
    const auto turn = [&](int delta) {
        QWidget* under = area->viewport();
        const QPoint local = area->viewport()->mapFromGlobal(at);
        if (QWidget* child = area->viewport()->childAt(local)) under = child;
        const QPointF p = under->mapFromGlobal(QPointF(at));
        QWheelEvent e(p, QPointF(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &e);
        QApplication::processEvents();
    };
    std::set<QString> passed;
    for (int k = 0; k < 40; ++k) {
        const QPoint local = area->viewport()->mapFromGlobal(at);
        if (QWidget* child = area->viewport()->childAt(local)) passed.insert(child->objectName());
        turn(-120);
    }
    EXPECT_EQ(bar->value(), bar->maximum()) << "scrolled to the end";
    EXPECT_TRUE(passed.count(QStringLiteral("ComboK(0)")) ||
                passed.count(QStringLiteral("ComboK(1)")))
        << "a list passed under the pointer";
    for (int k = 0; k < 40; ++k) turn(120);
    EXPECT_EQ(bar->value(), 0) << "and back";
    const sub::MemberRecord& after = sub::subData().Members[0];
    EXPECT_EQ(after.Values, before.Values);
    EXPECT_EQ(after.Species, before.Species);
    EXPECT_EQ(lower->currentText(), lowerText);
}

}  // namespace
