// The property dialogs on the offscreen display: two members that differ in one field, typed
// into and applied with "了解"; paste and cancel; pictures; a save of the two-storey sample
// edited through a dialog; fields refused for what they cannot hold; negative floor shears.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "calc/beams/beam_lookups.h"
#include "core/beam_hardware.h"
#include "core/choice_lists.h"
#include "core/cp932.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/write_file.h"
#include "platform/qt_backends.h"
#include "platform/ui.h"
#include "ui/common/one_line_box_qt.h"
#include "ui/general/tests/window_test_support.h"
#include "ui/members/prop_beam.h"
#include "ui/members/prop_bearing_wall.h"
#include "ui/members/prop_column.h"
#include "ui/members/prop_dialog_qt.h"
#include "ui/members/prop_floor.h"
#include "ui/members/tests/prop_fixture.h"

namespace {

using namespace ui::members;

class PropDialogsQt : public proptest::PropModelTest {
  protected:
    // The application's boxes keep the one-line rule, as the program's own application gives it.
    static void SetUpTestSuite() {
        static const bool oneLine = [] {
            uicommon::KeepEveryBoxOnOneLine(windowtest::TestApp());
            return true;
        }();
        (void)oneLine;
    }

    static std::unique_ptr<PropDialog> Open(std::unique_ptr<PropDialogModel> model) {
        auto dialog = std::make_unique<PropDialog>(std::move(model));
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
    static QLineEdit* Edit(PropDialog& d, const std::string& name) {
        QWidget* w = d.Control(name);
        if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
        return qobject_cast<QLineEdit*>(w);
    }
    static void Click(PropDialog& d, const std::string& name) {
        QTest::mouseClick(d.Control(name), Qt::LeftButton);
    }
};

TEST_F(PropDialogsQt, TwoMembersDifferingInOneFieldTypedAndApplied) {
    const struct {
        const char* caption;
        std::function<std::unique_ptr<PropDialogModel>()> open;
        const char* control;
        const char* typed;
        std::function<void()> check;  // both selected members hold it, the third is unchanged
    } cases[] = {
        {"柱のプロパティ",
         [] {
             AddColumn(2, 1, 1, 120);
             AddColumn(2, 2, 1, 105);
             AddColumn(2, 3, 1, 150);
             return std::make_unique<ColumnPropModel>(Select(2, {0, 1}));
         },
         "Combo1", "12",
         [] {
             const auto& t = core::plan().ColumnTable[2];
             EXPECT_EQ(t[0].Size, 120);
             EXPECT_EQ(t[1].Size, 120);
             EXPECT_EQ(t[2].Size, 150);
             EXPECT_EQ(t[0].Grade, 3);
         }},
        {"耐力壁のプロパティ",
         [] {
             AddWall(1, 1, 1, 1, 2).StiffnessFactor = 150;
             AddWall(1, 2, 1, 2, 2).StiffnessFactor = 120;
             AddWall(1, 3, 1, 3, 2);
             return std::make_unique<BearingWallPropModel>(Select(1, {0, 1}));
         },
         "Combo1", "130",
         [] {
             const auto& t = core::plan().BearingWallTable[1];
             EXPECT_EQ(t[0].StiffnessFactor, 130);
             EXPECT_EQ(t[1].StiffnessFactor, 130);
             EXPECT_EQ(t[2].StiffnessFactor, 0);
             EXPECT_FLOAT_EQ(t[1].SheathingMultiplier, 1);
         }},
        {"床のプロパティ",
         [] {
             auto& p = core::plan();
             for (int j : {1, 2, 3}) {
                 p.JoistPanelGrid(1, 1, j).FloorCode = core::floor_kind::kFloor;
                 p.JoistPanelGrid(1, 1, j).ShearStrength = 4000.0f + 1000 * j;
             }
             PropSelection s;
             s.Level = 1;
             s.SelectCell(1, 1);
             s.SelectCell(1, 2);
             return std::make_unique<FloorPropModel>(s);
         },
         "Combo3", "7.5",
         [] {
             auto& p = core::plan();
             EXPECT_EQ(p.JoistPanelGrid(1, 1, 1).ShearStrength, 7500);
             EXPECT_EQ(p.JoistPanelGrid(1, 1, 2).ShearStrength, 7500);
             EXPECT_EQ(p.JoistPanelGrid(1, 1, 3).ShearStrength, 7000);
             EXPECT_EQ(p.JoistPanelGrid(1, 1, 1).FloorCode, core::floor_kind::kFloor);
         }},
        {"梁のプロパティ",
         [] {
             auto& p = core::plan();
             for (int16_t width : {120, 105, 150}) {
                 core::BeamRecord& b = p.BeamTable[2][p.BeamCount[2]];
                 b = core::BeamRecord{};
                 b.StartX = 1, b.EndX = 3,
                 b.StartY = b.EndY = static_cast<int16_t>(1 + p.BeamCount[2]++);
                 b.Kind = 1, b.Width = width, b.StartHardware = b.EndHardware = -1,
                 b.WindForceCoefficient = 1;
             }
             return std::make_unique<BeamPropModel>(Select(2, {0, 1}));
         },
         "Combo1(0)", "12.0",
         [] {
             const auto& t = core::plan().BeamTable[2];
             EXPECT_EQ(t[0].Width, 120);
             EXPECT_EQ(t[1].Width, 120);
             EXPECT_EQ(t[2].Width, 150);
             EXPECT_EQ(t[0].StartHardware, -1);
         }},
        {"線荷重のプロパティ",
         [] {
             auto& p = core::plan();
             p.LineLoadCount = 3;
             p.LineLoadTable[0] = {2, 1, 1, 1, 3, 1000, "A", ""};
             p.LineLoadTable[1] = {2, 2, 2, 1, 3, 1500, "A", ""};
             p.LineLoadTable[2] = {2, 3, 3, 1, 3, 1000, "A", ""};
             return std::make_unique<LineLoadPropModel>(Select(2, {0, 1}));
         },
         "Text1(0)", "2000",
         [] {
             const auto& t = core::plan().LineLoadTable;
             EXPECT_EQ(t[0].Load, 2000);
             EXPECT_EQ(t[1].Load, 2000);
             EXPECT_EQ(t[2].Load, 1000);
             EXPECT_EQ(t[1].Name, "A");
         }},
        {"束のプロパティ",
         [] {
             for (float g : {100.0f, 200.0f, 400.0f}) {
                 core::ColumnRecord& c =
                     AddColumn(5, static_cast<int16_t>(1 + core::plan().ColumnCount[5]), 1, 0);
                 c.AddLoadG = g;
             }
             return std::make_unique<StrutPropModel>(Select(5, {0, 1}));
         },
         "TextAW(0)", "300",
         [] {
             const auto& t = core::plan().ColumnTable[5];
             EXPECT_EQ(t[0].AddLoadG, 300);
             EXPECT_EQ(t[1].AddLoadG, 300);
             EXPECT_EQ(t[2].AddLoadG, 400);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        SetUp();
        auto dialog = Open(c.open());
        QLineEdit* box = Edit(*dialog, c.control);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "");
        EXPECT_TRUE(dialog->Control(c.control)->styleSheet().contains("208")) << "the mixed look";
        if (QWidget* copy = dialog->Control("CPbutton(0)")) {
            EXPECT_FALSE(copy->isEnabled());
        }
        // The picture shows the mixed field on grey.
        const QImage picture = dialog->grab().toImage();
        EXPECT_TRUE(windowtest::HasContent(picture));
        const QPoint inField = box->mapTo(dialog.get(), box->rect().center());
        EXPECT_EQ(picture.pixelColor(inField), QColor(0xD0, 0xD0, 0xD0))
            << "the mixed look on screen";
        const auto captions = windowtest::CaptionsBelow(dialog.get());
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(captions.count("了解") && captions.count("取消"));

        QTest::keyClicks(box, c.typed);
        EXPECT_FALSE(dialog->Control(c.control)->styleSheet().contains("208"));
        if (QWidget* copy = dialog->Control("CPbutton(0)")) {
            EXPECT_TRUE(copy->isEnabled());
        }
        Click(*dialog, "OkButton");
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        c.check();
        EXPECT_EQ(core::app().DataModified, -1) << "results invalidated";
    }
}

TEST_F(PropDialogsQt, WindBeamCaptionAndPasteOfAnotherKind) {
    auto& p = core::plan();
    core::BeamRecord& b = p.BeamTable[2][p.BeamCount[2]++];
    b = core::BeamRecord{};
    b.StartX = 1, b.EndX = 3, b.StartY = b.EndY = 1, b.Kind = 1;
    // Copy a line load, then the beam dialog: its paste stays disabled.
    p.LineLoadCount = 1;
    p.LineLoadTable[0] = {2, 1, 1, 1, 3, 1000, "A", ""};
    {
        auto dialog = Open(std::make_unique<LineLoadPropModel>(Select(2, {0})));
        Click(*dialog, "CPbutton(0)");
        EXPECT_TRUE(dialog->Control("CPbutton(1)")->isEnabled());
        Click(*dialog, "CanselButton");
    }
    auto dialog = Open(std::make_unique<BeamPropModel>(Select(2, {0})));
    EXPECT_FALSE(dialog->Control("CPbutton(1)")->isEnabled());
    EXPECT_TRUE(windowtest::CaptionsBelow(dialog.get()).count("耐風梁"));
    EXPECT_EQ(static_cast<QLabel*>(dialog->Control("InfLabel(1)"))->text().toStdString(),
              GridName(1, 1) + "通り  " + GridName(0, 1) + " - " + GridName(0, 3));
    // The wind box: ticked, the texts open for input.
    auto* box = static_cast<QCheckBox*>(dialog->Control("TaifuuCheck"));
    EXPECT_FALSE(dialog->Control("TaifuuText(0)")->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    EXPECT_EQ(box->checkState(), Qt::Checked);
    EXPECT_TRUE(dialog->Control("TaifuuText(0)")->isEnabled());
    Click(*dialog, "OkButton");
    EXPECT_EQ(b.WindBeam, -1);
}

// Each dialog, with its frame, stands on a 1024 x 768 screen (the column dialog's many fields
// in two columns), shows every caption whole, and is a dialog: a close box, no minimise or
// maximise button.
TEST_F(PropDialogsQt, EveryDialogFitsA1024By768ScreenWithItsCaptionsWhole) {
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<PropDialogModel>()>>>
        cases = {
            {"column",
             [] {
                 AddColumn(2, 1, 1, 120);
                 return std::make_unique<ColumnPropModel>(Select(2, {0}));
             }},
            {"strut",
             [] {
                 AddColumn(5, 1, 1, 0);
                 return std::make_unique<StrutPropModel>(Select(5, {0}));
             }},
            {"bearing wall",
             [] {
                 AddWall(1, 1, 1, 1, 2);
                 return std::make_unique<BearingWallPropModel>(Select(1, {0}));
             }},
            {"beam",
             [] {
                 auto& p = core::plan();
                 core::BeamRecord& b = p.BeamTable[2][p.BeamCount[2]++];
                 b = core::BeamRecord{};
                 b.StartX = 1, b.EndX = 3, b.StartY = b.EndY = 1, b.Kind = 1, b.Width = 120;
                 return std::make_unique<BeamPropModel>(Select(2, {0}));
             }},
            {"line load",
             [] {
                 core::plan().LineLoadCount = 1;
                 core::plan().LineLoadTable[0] = {2, 1, 1, 1, 3, 1000, "A", ""};
                 return std::make_unique<LineLoadPropModel>(Select(2, {0}));
             }},
            {"floor",
             [] {
                 core::plan().JoistPanelGrid(1, 1, 1).FloorCode = core::floor_kind::kFloor;
                 PropSelection s;
                 s.Level = 1;
                 s.SelectCell(1, 1);
                 return std::make_unique<FloorPropModel>(s);
             }},
        };
    // Room the window manager's title bar and borders take.
    constexpr int kFrameWidth = 12, kFrameHeight = 36;
    for (const auto& [kind, open] : cases) {
        SCOPED_TRACE(kind);
        SetUp();
        auto dialog = Open(open());
        QApplication::processEvents();
        EXPECT_LE(dialog->width() + kFrameWidth, 1024);
        EXPECT_LE(dialog->height() + kFrameHeight, 768);
        for (const char* button : {"OkButton", "CanselButton"})
            EXPECT_TRUE(dialog->rect().contains(dialog->Control(button)->geometry())) << button;
        EXPECT_EQ(windowtest::ClippedCaptions(dialog.get()), std::vector<std::string>{});
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint)
            << "a title bar without any box leaves them to the manager";
    }
}

TEST_F(PropDialogsQt, CancelOnTheLowestStoreyLeavesTheThroughFlag) {
    AddColumn(1, 1, 1, 120).Through = 1;
    auto dialog = Open(std::make_unique<ColumnPropModel>(Select(1, {0})));
    EXPECT_FALSE(dialog->Control("TSCheck")->isEnabled());
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(core::plan().ColumnTable[1][0].Through, 1);
    EXPECT_EQ(core::app().DataModified, 0);
}

// The bearing area's box has its field's name beside its unit, and its refusal names it.
TEST_F(PropDialogsQt, TheBearingAreaIsNamedByItsField) {
    AddColumn(2, 1, 1, 120);
    auto dialog = Open(std::make_unique<ColumnPropModel>(Select(2, {0})));
    QLineEdit* area = Edit(*dialog, "TextMe");
    ASSERT_TRUE(area->isEnabled());
    area->setFocus();
    area->selectAll();
    QTest::keyClicks(area, "1x");
    platform::headless()->Clear();
    Click(*dialog, "OkButton");
    QApplication::processEvents();
    ASSERT_EQ(filetest::BoxTexts().size(), 1u);
    EXPECT_EQ(filetest::BoxTexts()[0].substr(0, filetest::BoxTexts()[0].find("：")),
              "入力値が不正です。\n接地面積(cm2)");
}

class PropSampleSave : public PropDialogsQt {
  protected:
    void SetUp() override {
        PropDialogsQt::SetUp();
        core::FillChoiceLists();
        ASSERT_EQ(datafile::ResetAndReadDataFile(
                      (std::filesystem::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt")
                          .string()),
                  0);
    }
    static std::string Saved() {
        return datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0);
    }
};

TEST_F(PropSampleSave, OnlyTheEditedColumnSizeDiffers) {
    auto& p = core::plan();
    ASSERT_GT(p.ColumnCount[2], 0);
    const std::string before = Saved();
    const int16_t size = p.ColumnTable[2][0].Size;
    auto dialog = Open(std::make_unique<ColumnPropModel>(Select(2, {0})));
    QLineEdit* box = Edit(*dialog, "Combo1");
    box->selectAll();
    QTest::keyClicks(box, "13.5");
    Click(*dialog, "OkButton");
    EXPECT_EQ(p.ColumnTable[2][0].Size, 135);
    ASSERT_NE(Saved(), before);
    p.ColumnTable[2][0].Size = size;
    EXPECT_EQ(Saved(), before) << "nothing but the size changed";
}

TEST_F(PropSampleSave, OnlyTheEditedBeamGradeAndWidthDiffer) {
    auto& p = core::plan();
    ASSERT_GT(p.BeamCount[2], 0);
    int entry = 0;
    while (entry < p.BeamCount[2] && p.BeamTable[2][entry].Kind != 1) ++entry;
    ASSERT_LT(entry, p.BeamCount[2]);
    core::BeamRecord& b = p.BeamTable[2][entry];
    // What OK always does to a beam.
    core::NormaliseBeamEndHardware(b);
    if (b.WindBeam == 0) {
        b.WindSpan = b.WindHeight = b.WindVerticalLoad = 0;
        b.WindForceCoefficient = 1.0f;
    }
    const std::string before = Saved();
    const core::BeamRecord original = b;
    auto dialog = Open(std::make_unique<BeamPropModel>(Select(2, {entry})));
    Click(*dialog, "ZaisyuSelect(5)");
    QLineEdit* width = Edit(*dialog, "Combo1(0)");
    width->selectAll();
    QTest::keyClicks(width, "15.0");
    Click(*dialog, "OkButton");
    EXPECT_EQ(b.Grade, 5);
    EXPECT_EQ(b.Width, 150);
    b.Grade = original.Grade;
    b.Width = original.Width;
    EXPECT_EQ(Saved(), before);
}

TEST_F(PropSampleSave, AMessagesBeamOpensInTheBeamDialogAndCancelLeavesIt) {
    const int16_t entry = calc::FindMemberByEnds(2, 1, 1, 1, 3, calc::member_code::kBeam);
    ASSERT_GE(entry, 0);
    const std::string before = Saved();
    std::string shown;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<PropDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = static_cast<QLabel*>(dialog->Control("InfLabel(1)"))->text().toStdString();
        QTest::mouseClick(dialog->Control("CanselButton"), Qt::LeftButton);
    });
    EXPECT_EQ(OpenBeamOfMessage(2, 1, 1, 1, 3), QDialog::Rejected);
    EXPECT_EQ(shown, GridName(0, 1) + "通り  " + GridName(1, 1) + " - " + GridName(1, 3));
    EXPECT_EQ(Saved(), before);
    // Ends in the other order name no beam.
    filetest::InstallHeadless();
    EXPECT_EQ(OpenBeamOfMessage(2, 1, 3, 1, 1), QDialog::Rejected);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"指定された部材は存在しまん。"}));
}

}  // namespace

namespace {

// A text the column dialog cannot store is refused on "了解" with the invalid-value box and the
// focus on its field: a letter in the size, a buckling length of 12 m (a 16-bit field of mm
// holds at most 9.999 m) is no 9.999 m, nor one of -3 m any length, and an added snow load of
// -800 N no load; each refusal says what the field takes, the range the file's reader holds
// it to. Mended, only the buckling length reaches the file.
TEST_F(PropSampleSave, ColumnFieldsRefuseWhatTheyCannotHold) {
    auto& p = core::plan();
    ASSERT_GT(p.ColumnCount[2], 0);
    const core::ColumnRecord column = p.ColumnTable[2][0];
    const std::string before = Saved();
    auto dialog = Open(std::make_unique<ColumnPropModel>(Select(2, {0})));
    const struct {
        const char* field;
        const char* typed;
        const char* named;  // the refusal's field and what it takes
    } refused[] = {{"Combo1", "1O.5", "寸法：数値"},
                   {"Text1(5)", "12", "座屈長さ(m) (0:Auto)：0 から 9.999 までの数、10 文字まで"},
                   {"Text1(5)", "-3", "座屈長さ(m) (0:Auto)：0 から 9.999 までの数、10 文字まで"},
                   {"TextAW(3)", "-800", "Ｓ (N)：0 以上の数、10 文字まで"},
                   {"Text1(3)", "2,5", "β値 (0:Auto) Ｘ方向：数値、10 文字まで"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.field);
        QLineEdit* box = Edit(*dialog, c.field);
        const QString shown = box->text();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, c.typed);
        EXPECT_TRUE(box->styleSheet().contains("#c00000")) << "shown as wrong at once";
        platform::headless()->Clear();
        Click(*dialog, "OkButton");
        QApplication::processEvents();
        EXPECT_EQ(filetest::BoxTexts(),
                  std::vector<std::string>{std::string("入力値が不正です。\n") + c.named});
        EXPECT_TRUE(dialog->isVisible());
        // A combo box takes the focus for its line.
        EXPECT_TRUE(QApplication::focusWidget() == box ||
                    QApplication::focusWidget() == dialog->Control(c.field));
        EXPECT_EQ(p.ColumnTable[2][0].Size, column.Size);
        EXPECT_EQ(p.ColumnTable[2][0].BucklingLength, column.BucklingLength);
        EXPECT_EQ(p.ColumnTable[2][0].BetaX, column.BetaX);
        EXPECT_EQ(p.ColumnTable[2][0].AddLoadS, column.AddLoadS);
        EXPECT_EQ(Saved(), before);
        box->selectAll();
        QTest::keyClicks(box, shown);
    }
    QLineEdit* buckling = Edit(*dialog, "Text1(5)");
    buckling->selectAll();
    QTest::keyClicks(buckling, "9.5");
    Click(*dialog, "OkButton");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(p.ColumnTable[2][0].BucklingLength, 9500);
    EXPECT_EQ(p.ColumnTable[2][0].Size, column.Size);
    EXPECT_EQ(filetest::DifferingLines(before, Saved()).size(), 1u);
}

// A line break pasted into a number field is refused as a letter is, the box showing what was
// pasted: "12⏎5" never becomes 125, nor "3000⏎500" 3000500. A name field of the same dialog
// takes the break out, as its store does.
TEST_F(PropSampleSave, PastedLineBreaksAreRefusedInNumberFieldsOnly) {
    auto& p = core::plan();
    p.JoistPanelGrid(1, 2, 2).FloorCode = static_cast<int16_t>(core::floor_kind::kFloor + 1);
    p.LineLoadCount = 1;
    p.LineLoadTable[0] = {2, 1, 1, 1, 3, 1000, "A", ""};
    PropSelection cell;
    cell.Level = 1;
    cell.SelectCell(2, 2);
    const std::string before = Saved();
    const struct {
        std::function<std::unique_ptr<PropDialogModel>()> open;
        std::vector<const char*> fields;
    } dialogs[] = {
        {[] { return std::make_unique<ColumnPropModel>(Select(2, {0})); },
         {"Combo1", "Text1(5)", "TextAW(0)"}},
        {[] { return std::make_unique<BeamPropModel>(Select(2, {0})); }, {"Combo1(0)"}},
        {[] { return std::make_unique<BearingWallPropModel>(Select(1, {0})); },
         {"AlphaCombo", "Text1"}},
        {[cell] { return std::make_unique<FloorPropModel>(cell); }, {"Combo3"}},
        {[] { return std::make_unique<LineLoadPropModel>(Select(2, {0})); }, {"Text1(0)"}},
    };
    const QString pasted[] = {QStringLiteral("12\n5"), QStringLiteral("3000\r\n500"),
                              QStringLiteral("A\r\n")};
    for (const auto& d : dialogs) {
        for (const char* field : d.fields) {
            for (const QString& text : pasted) {
                SCOPED_TRACE(std::string(field) + " <- " + text.toStdString());
                auto dialog = Open(d.open());
                QLineEdit* box = Edit(*dialog, field);
                ASSERT_NE(box, nullptr);
                box->setFocus();
                box->selectAll();
                QGuiApplication::clipboard()->setText(text);
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                EXPECT_EQ(box->text(), text) << "shown as pasted, never joined";
                EXPECT_TRUE(box->styleSheet().contains("#c00000")) << "shown as wrong at once";
                platform::headless()->Clear();
                Click(*dialog, "OkButton");
                QApplication::processEvents();
                ASSERT_FALSE(filetest::BoxTexts().empty());
                const std::string shown = filetest::BoxTexts()[0];
                EXPECT_EQ(shown.substr(0, shown.find('\n')), "入力値が不正です。");
                EXPECT_NE(shown.find("：", shown.find('\n')), std::string::npos)
                    << "the field named: " << shown;
                EXPECT_TRUE(dialog->isVisible());
                Click(*dialog, "CanselButton");
                EXPECT_EQ(Saved(), before);
            }
        }
    }
    // The names keep the one-line rule: the break is taken out in the box and in the file.
    const struct {
        std::function<std::unique_ptr<PropDialogModel>()> open;
        const char* field;
        std::function<std::string()> stored;  // a column keeps a load name only with a load
    } names[] = {
        {[] { return std::make_unique<ColumnPropModel>(Select(2, {0})); }, "TextAN", {}},
        {[] { return std::make_unique<LineLoadPropModel>(Select(2, {0})); }, "Text1(1)",
         [] { return core::plan().LineLoadTable[0].Name; }},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.field);
        auto dialog = Open(n.open());
        QLineEdit* box = Edit(*dialog, n.field);
        box->setFocus();
        box->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("外壁\n荷重"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), QStringLiteral("外壁荷重"));
        Click(*dialog, "OkButton");
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        if (n.stored) {
            EXPECT_EQ(n.stored(), "外壁荷重");
        }
    }
}

// A negative shear strength typed into the floor dialog means "from the floor kind" (-1), as
// the plan window's box reads it: by "了解", by copy and paste, and in the saved file.
TEST_F(PropSampleSave, NegativeFloorShearIsTheFloorKindsValue) {
    auto& p = core::plan();
    for (int j : {2, 3, 4}) {
        core::JoistPanelCell& c = p.JoistPanelGrid(1, 2, j);
        c.FloorCode = static_cast<int16_t>(core::floor_kind::kFloor + 1);
        c.ShearStrength = 7840;
    }
    const auto open = [this](int j) {
        PropSelection s;
        s.Level = 1;
        s.SelectCell(2, j);
        return Open(std::make_unique<FloorPropModel>(s));
    };
    {
        auto dialog = open(2);
        QLineEdit* shear = Edit(*dialog, "Combo3");
        shear->setFocus();
        shear->selectAll();
        QTest::keyClicks(shear, "6OO");
        platform::headless()->Clear();
        Click(*dialog, "OkButton");
        EXPECT_EQ(filetest::BoxTexts(),
                  std::vector<std::string>{"入力値が不正です。\nせん断耐力(kN/m)：数値"});
        EXPECT_FLOAT_EQ(p.JoistPanelGrid(1, 2, 2).ShearStrength, 7840);
        shear->selectAll();
        QTest::keyClicks(shear, "-2");
        Click(*dialog, "OkButton");
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
    }
    {
        auto dialog = open(3);
        QLineEdit* shear = Edit(*dialog, "Combo3");
        shear->selectAll();
        QTest::keyClicks(shear, "-40");
        Click(*dialog, "CPbutton(0)");
        Click(*dialog, "CanselButton");
    }
    {
        auto dialog = open(4);
        Click(*dialog, "CPbutton(1)");
        EXPECT_EQ(Edit(*dialog, "Combo3")->text(), QStringLiteral("A"));
        Click(*dialog, "OkButton");
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
    }
    const std::string saved = Saved();
    filetest::ResetModel();
    ASSERT_EQ(datafile::ReadDataBytes(core::Utf8ToCp932(saved), "again.Jdt"), 0);
    EXPECT_FLOAT_EQ(p.JoistPanelGrid(1, 2, 2).ShearStrength, -1);
    EXPECT_FLOAT_EQ(p.JoistPanelGrid(1, 2, 3).ShearStrength, 7840) << "cancelled";
    EXPECT_FLOAT_EQ(p.JoistPanelGrid(1, 2, 4).ShearStrength, -1);
}

// The column and bearing-wall dialogs run as the plan window runs them (exec), their message
// boxes real ones (exec too), closed as they come up. A refused value with a quick click on
// "了解" brings one box; with the value still refused, "取消" brings none and cancels; the
// member and the file are as they were. The dialog opens where it was closed.
class PropDialogRefusals : public PropSampleSave {
  protected:
    void SetUp() override {
        PropSampleSave::SetUp();
        previousUi_ = platform::SetUi(platform::MakeQtUi());
        closer_.setInterval(5);
        QObject::connect(&closer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown_.push_back(box->text().toStdString());
                box->accept();
            }
        });
        closer_.start();
    }
    void TearDown() override {
        closer_.stop();
        platform::SetUi(std::move(previousUi_));
        PropSampleSave::TearDown();
    }
    // Types `typed` into the field, clicks "了解" at once (press and release with no event
    // between), then "取消" as a hand does (events run between its press and release).
    void RefuseThenCancel(const std::string& field, const char* typed, const std::string& named) {
        auto* dialog = qobject_cast<PropDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        places_.push_back(dialog->pos());
        // The dialog is the active window, as on screen: leaving a box is a focus change.
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        QLineEdit* box = Edit(*dialog, field);
        ASSERT_NE(box, nullptr);
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        box->selectAll();
        QTest::keyClicks(box, typed);
        shown_.clear();
        QTest::mouseClick(dialog->Control("OkButton"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(shown_, std::vector<std::string>{"入力値が不正です。\n" + named})
            << "one box for one click, naming the field";
        EXPECT_TRUE(dialog->isVisible());
        shown_.clear();
        QWidget* cancel = dialog->Control("CanselButton");
        QTest::mousePress(cancel, Qt::LeftButton);
        QTest::qWait(20);
        if (dialog->isVisible()) QTest::mouseRelease(cancel, Qt::LeftButton);
        QTest::qWait(20);
        EXPECT_TRUE(shown_.empty()) << "取消 refuses nothing";
    }
    // A dialog a failed step left open is closed, so that the test goes on.
    static void RejectLeftOpen() {
        if (auto* dialog = qobject_cast<PropDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    }
    std::unique_ptr<platform::Ui> previousUi_;
    QTimer closer_;
    std::vector<std::string> shown_;
    std::vector<QPoint> places_;
};

TEST_F(PropDialogRefusals, OneBoxForARefusedValueAndCancelAlwaysCancels) {
    auto& p = core::plan();
    ASSERT_GT(p.ColumnCount[2], 0);
    ASSERT_GT(p.BearingWallCount[0], 0);
    const std::string before = Saved();
    const core::ColumnRecord column = p.ColumnTable[2][0];
    for (int opening = 0; opening < 2; ++opening) {
        QTimer::singleShot(0, [this] {
            RefuseThenCancel("Combo1", "-10.5", "寸法：数値");
            RejectLeftOpen();
        });
        EXPECT_EQ(ShowColumnProperties(Select(2, {0})), QDialog::Rejected);
        EXPECT_EQ(p.ColumnTable[2][0].Size, column.Size);
    }
    EXPECT_EQ(places_[1], places_[0]);
    places_.clear();
    const float sheathing = p.BearingWallTable[1][0].SheathingMultiplier;
    for (int opening = 0; opening < 3; ++opening) {
        QTimer::singleShot(0, [this] {
            RefuseThenCancel("AlphaCombo", "31", "面材：数値");
            RejectLeftOpen();
        });
        EXPECT_EQ(ShowBearingWallProperties(Select(1, {0})), QDialog::Rejected);
        EXPECT_EQ(p.BearingWallTable[1][0].SheathingMultiplier, sheathing);
    }
    EXPECT_EQ(places_[1], places_[0]) << "the bearing-wall dialog stays where it was";
    EXPECT_EQ(places_[2], places_[0]);
    EXPECT_EQ(Saved(), before);
}

}  // namespace
