// The general-items window and the allowable-stress dialog on the offscreen display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/plan.h"
#include "core/general_items.h"
#include "core/text.h"
#include "core/typed_numbers.h"
#include "datafile/tests/file_test_util.h"
#include "core/cp932.h"
#include "platform/ui.h"
#include "datafile/datafile_state.h"
#include "datafile/read_file.h"
#include "datafile/write_file.h"
#include "ui/general/allowable_stress_qt.h"
#include "ui/general/general_geometry.h"
#include "ui/general/general_geometry_qt.h"
#include "ui/general/general_window_qt.h"
#include "ui/general/tests/window_test_support.h"
#include "ui/general/beam_material_qt.h"
#include "ui/general/grid_editor_qt.h"
#include "ui/general/live_load_qt.h"

namespace fs = std::filesystem;

namespace {

class GeneralWindowQt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { windowtest::TestApp(); }
    void SetUp() override {
        filetest::InstallHeadless();
        filetest::ResetModel();
        core::app().DataModified = 0;
        window = std::make_unique<uigeneral::GeneralItemsWindow>([this](QKeyEvent* key) {
            if (key->key() != Qt::Key_F5) return false;
            ++calculations;
            return true;
        });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->Refill();
    }
    void TearDown() override { window.reset(); }
    template <class T>
    T* Control(const char* name) {
        return qobject_cast<T*>(window->Control(name));
    }
    std::unique_ptr<uigeneral::GeneralItemsWindow> window;
    int calculations = 0;
};

TEST_F(GeneralWindowQt, KeysTypedReachTheDataAndTheKeyMapComesFirst) {
    window->Tabs()->setCurrentIndex(0);
    auto* soil = Control<QLineEdit>("Text11");
    ASSERT_NE(soil, nullptr);
    soil->setFocus();
    soil->selectAll();
    QTest::keyClicks(soil, "12.5");
    EXPECT_FLOAT_EQ(core::general().SoilBearingCapacity, 12.5f);
    QTest::keyClick(soil, Qt::Key_F5);
    EXPECT_EQ(calculations, 1);
    EXPECT_EQ(soil->text(), QStringLiteral("12.5"));

    // Unticking the heavy-snow box hides the reductions.
    auto* snow = Control<QCheckBox>("HeavySnowCheck");
    snow->setChecked(true);
    EXPECT_TRUE(Control<QComboBox>("Combo14(0)")->isVisibleTo(window.get()));
    snow->setChecked(false);
    EXPECT_EQ(core::general().HeavySnowArea, 0);
    EXPECT_FALSE(Control<QComboBox>("Combo14(0)")->isVisibleTo(window.get()));
    EXPECT_FALSE(Control<QLineEdit>("SnowWText")->isVisibleTo(window.get()));
}

TEST_F(GeneralWindowQt, ActivationRefillsWithoutStoring) {
    core::general().SoilBearingCapacity = 77;
    core::app().DataModified = 0;
    window->Refill();
    EXPECT_EQ(Control<QLineEdit>("Text11")->text(), QStringLiteral("77"));
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_TRUE(platform::headless()->Shown().empty());
}

TEST_F(GeneralWindowQt, CtrlASelectsTheMaterialsText) {
    window->Tabs()->setCurrentIndex(5);
    auto* text = Control<QPlainTextEdit>("Text60");
    ASSERT_NE(text, nullptr);
    text->setFocus();
    text->setPlainText(QStringLiteral("abc\ndef"));
    EXPECT_EQ(core::general().SpecialLoadText, "abc\r\ndef");
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(text->textCursor().selectedText().size(), 7);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("abc\ndef"));
    QTextCursor c = text->textCursor();
    c.clearSelection();
    text->setTextCursor(c);
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(text->textCursor().selectedText().isEmpty());
}

TEST_F(GeneralWindowQt, PicturesOfEveryPage) {
    window->resize(900, 640);
    core::general().ProjectTexts[0] = "木造２階建て住宅";
    core::general().HeavySnowArea = -1;
    core::general().FoundationKind = 2;
    core::general().SecondaryDesign = 1;
    window->Refill();
    std::vector<QImage> pictures;  // each page shows a picture of its own
    for (int page = 0; page < window->Tabs()->count(); ++page) {
        SCOPED_TRACE(page);
        window->Tabs()->setCurrentIndex(page);
        QApplication::processEvents();
        const QImage image = window->grab().toImage();
        for (const QImage& other : pictures) EXPECT_NE(image, other);
        pictures.push_back(image);
        EXPECT_TRUE(windowtest::HasContent(image));
        EXPECT_EQ(window->Tabs()->tabText(page).toStdString(),
                  uigeneral::TabCaptions()[static_cast<std::size_t>(page)]);
    }
    const auto captions = windowtest::CaptionsBelow(window.get());
    for (const char* caption : {"物件名",
                                "地盤許容応力度(kN/m2)",
                                "多雪地域",
                                "使用材料",
                                "地業",
                                "１階床重量      (kN)",
                                "設定...",
                                "２次設計を行う（13ｍ/9ｍ超構造/構造一級建築士）",
                                "建物規模",
                                "各階建物用途（積載荷重）",
                                "積載荷重の設定...",
                                "屋外",
                                "最高高さ",
                                "３階梁天端との差",
                                "屋根勾配",
                                "見付け面積 (m2)",
                                "風力係数(0:Auto)",
                                "87条用",
                                "固定荷重(N/m2)",
                                "その他14",
                                "ペントハウス有",
                                "PH屋根",
                                "積載荷重(N/m2)",
                                "居室（令第85条）",
                                "基本グリッド間隔(mm)",
                                "名称の初期化",
                                "寸法の初期化",
                                "設計方針",
                                "床は剛な床組として設計する",
                                "たわみ制限",
                                "クリープ",
                                "［令第４６条２項］（ねじれ補正係数を1.0未満にしない）",
                                "斜め通り/耐力壁",
                                "等級を表示",
                                "耐震等級",
                                "土台の設計",
                                "準拠した基準・参考図書",
                                "建築基準法･同施行令･告示等",
                                "柱頭/柱脚金物の設定（短期)（kN）",
                                "仕口金物の設定（短期)",
                                "柱梁 か",
                                "伏図に金物を表示",
                                "梁",
                                "外周部梁幅　　　(cm)",
                                "材種の設定...",
                                "金物を算定する梁（金物工法のみ）",
                                "柱",
                                "壁",
                                "床せん断耐力 (kN/m)",
                                "（勾配構面＋火打ち構面）",
                                "PH階柱土台の材種",
                                "梁せいの算定で、検定比を下記値以下にする。",
                                "柱の検定比を下記値以下にする。",
                                "Ａｉ値（0:Auto）",
                                "参照...",
                                "地震力用建物重量の追加（太陽光パネル/他）",
                                "追加する地震力（ホームエレベータ/他）"})
        EXPECT_TRUE(captions.count(QString::fromUtf8(caption))) << caption;
}

TEST_F(GeneralWindowQt, AllowableStressDialogPictureAndKeys) {
    core::general().TimberStrengthTable[1].Name = "米松(無等級)";
    core::general().TimberStrengthTable[1].Strengths[0] = 2220;
    uigeneral::AllowableStressDialog dialog(window.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("許容応力度の設定"));
    const QImage image = dialog.grab().toImage();
    EXPECT_TRUE(windowtest::HasContent(image));
    const auto captions = windowtest::CaptionsBelow(&dialog);
    for (const char* caption : {"了解", "取消", "初期化"})
        EXPECT_TRUE(captions.count(QString::fromUtf8(caption))) << caption;
    EXPECT_EQ(dialog.Grid()->item(0, 1)->text(), QStringLiteral("22.2"));
    EXPECT_EQ(dialog.Grid()->verticalHeaderItem(11)->text(), QStringLiteral("C"));
    // Each row's class combo stands level with its row, the last as the first.
    for (int r = 1; r <= 12; ++r) {
        const auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("ComboSS(%1)").arg(r));
        ASSERT_NE(combo, nullptr) << r;
        const QTableWidget* grid = dialog.Grid();
        const int rowMiddle =
            grid->viewport()
                ->mapTo(&dialog, grid->visualItemRect(grid->item(r - 1, 0)).center())
                .y();
        const int comboMiddle = combo->mapTo(&dialog, combo->rect().center()).y();
        EXPECT_LE(std::abs(rowMiddle - comboMiddle), 3) << "row " << r;
    }

    // Tab from "初期化" opens the editor on the first name; typing goes into the cell.
    dialog.DefaultsButton()->setFocus();
    QTest::keyClick(dialog.DefaultsButton(), Qt::Key_Tab);
    QApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), QStringLiteral("Text1"));
    QTest::keyClicks(editor, "Hinoki");
    // Tab moves one cell right, Enter accepts with the text in the cell.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(dialog.Form().CurrentColumn(), 2);
    editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "20.7");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(core::general().TimberStrengthTable[1].Name, "Hinoki");
    EXPECT_FLOAT_EQ(core::general().TimberStrengthTable[1].Strengths[0], 2070);
    EXPECT_EQ(core::general().TimberKindLabels[1], "1=Hinoki");
}

TEST_F(GeneralWindowQt, CancelKeepsTheTable) {
    const core::GeneralItems before = core::general();
    uigeneral::AllowableStressDialog dialog(window.get());
    dialog.show();
    dialog.Grid()->item(0, 0)->setText(QStringLiteral("changed"));
    QTest::mouseClick(dialog.DefaultsButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(core::general() == before);
}

TEST_F(GeneralWindowQt, StructureKindChosenInTheComboTogglesTheWeightRow) {
    window->Tabs()->setCurrentIndex(1);
    auto* kind = Control<QComboBox>("Combo21");
    auto* weight = Control<QLineEdit>("Mix1WeightText");
    auto* secondary = Control<QCheckBox>("Check71");
    ASSERT_NE(kind, nullptr);
    EXPECT_FALSE(weight->isVisibleTo(window.get()));
    kind->setFocus();
    QTest::keyClick(kind, Qt::Key_Down);
    EXPECT_EQ(core::plan().StructureKind, 2);
    EXPECT_TRUE(weight->isVisibleTo(window.get()));
    EXPECT_EQ(secondary->text(), QStringLiteral("２次設計を行う（上部構造ルート２）"));
    QTest::keyClick(kind, Qt::Key_Up);
    EXPECT_EQ(core::plan().StructureKind, 1);
    EXPECT_FALSE(weight->isVisibleTo(window.get()));
    EXPECT_EQ(secondary->text(), QStringLiteral("２次設計を行う（13ｍ/9ｍ超構造/構造一級建築士）"));
}

TEST_F(GeneralWindowQt, DownInADeadLoadComboKeepsItsTextFirst) {
    window->Tabs()->setCurrentIndex(4);
    auto* roof = Control<QComboBox>("FixWeightCombo(0)");
    ASSERT_NE(roof, nullptr);
    const int presets = roof->count();
    roof->setFocus();
    roof->lineEdit()->selectAll();
    QTest::keyClicks(roof->lineEdit(), "my roof = 700");
    EXPECT_EQ(core::general().RoofDeadLoad.Text, "my roof = 700");
    QTest::keyClick(roof->lineEdit(), Qt::Key_Down);
    ASSERT_EQ(roof->count(), presets + 1);
    EXPECT_EQ(roof->itemText(0), QStringLiteral("my roof = 700"));
    // The next Down steps onto the presets and stores the one it reaches; nothing more is added.
    QTest::keyClick(roof->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(roof->count(), presets + 1);
    EXPECT_EQ(core::general().RoofDeadLoad.Text, core::choiceLists().RoofBuildUps[0]);
    // Other combos keep their own lists.
    EXPECT_EQ(Control<QComboBox>("FixWeightCombo(16)")->count(), 1);
}

TEST_F(GeneralWindowQt, SideAreaSetButton) {
    core::general().SharedSideAreas = 0;
    core::general().SideAreas[2] = 3;
    core::general().SideAreas[3] = 5;
    window->Refill();
    window->Tabs()->setCurrentIndex(3);
    auto* button = qobject_cast<QPushButton*>(window->Control("Command40"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisibleTo(window.get()));
    EXPECT_EQ(button->text(), QStringLiteral("87条用"));
    EXPECT_EQ(Control<QLineEdit>("SideAreaDivTextX(0)")->text(), QStringLiteral("3"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), QStringLiteral("46条用"));
    EXPECT_EQ(Control<QLineEdit>("SideAreaDivTextX(0)")->text(), QStringLiteral("5"));
    auto* label = window->findChild<QLabel*>(QStringLiteral("SideAreaLabel(0)"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::yellow));
    Control<QCheckBox>("Check40")->setChecked(true);
    EXPECT_FALSE(button->isVisibleTo(window.get()));
    EXPECT_EQ(Control<QLineEdit>("SideAreaDivTextX(0)")->text(), QStringLiteral("3"));
    EXPECT_EQ(core::general().SharedSideAreas, -1);
}

// What a box shows is what is stored and used: the seismic zone factor typed 0.85 stays
// "0.85" when the window refills; the side-area set button switches the sets without writing
// the boxes' rounded texts back into either; a shear capacity below what 16 bits of N/m hold
// (-32.768 kN/m) is refused like a text that is no number, not held at the end of the range.
TEST_F(GeneralWindowQt, AValueShownIsTheValueUsed) {
    auto& g = core::general();
    window->Tabs()->setCurrentIndex(0);
    auto* zone = Control<QComboBox>("Combo12");
    ASSERT_NE(zone, nullptr);
    zone->lineEdit()->setFocus();
    zone->lineEdit()->selectAll();
    QTest::keyClicks(zone->lineEdit(), "0.85");
    EXPECT_FLOAT_EQ(g.SeismicZoneFactor, 0.85f);
    window->Refill();
    EXPECT_EQ(zone->currentText(), QStringLiteral("0.85"));
    zone->lineEdit()->selectAll();
    QTest::keyClicks(zone->lineEdit(), "1");
    window->Refill();
    EXPECT_EQ(zone->currentText(), QStringLiteral("1.0"));

    // Box "１階上部" in X shows entry 2 of set 0 and entry 3 of set 1.
    g.SharedSideAreas = 0;
    g.SideAreas[2] = 5.824002f;
    g.SideAreas[3] = 7.1234567f;
    core::app().DataModified = 0;
    window->Refill();
    window->Tabs()->setCurrentIndex(3);
    QApplication::processEvents();
    auto* box = Control<QLineEdit>("SideAreaDivTextX(0)");
    auto* button = Control<QPushButton>("Command40");
    ASSERT_TRUE(box && button);
    EXPECT_EQ(box->text(), QStringLiteral("5.824"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(box->text(), QStringLiteral("7.1235"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(box->text(), QStringLiteral("5.824"));
    EXPECT_EQ(g.SideAreas[2], 5.824002f);
    EXPECT_EQ(g.SideAreas[3], 7.1234567f);
    EXPECT_EQ(core::app().DataModified, 0);

    window->Tabs()->setCurrentIndex(11);
    QApplication::processEvents();
    auto* shear = Control<QLineEdit>("YBtext(0)");
    ASSERT_NE(shear, nullptr);
    g.FloorShearStrength = 1960;
    window->Refill();
    shear->setFocus();
    shear->selectAll();
    QTest::keyClicks(shear, "-40");
    EXPECT_FLOAT_EQ(g.FloorShearStrength, -4000) << "the -4 typed on the way";
    EXPECT_TRUE(shear->styleSheet().contains(QStringLiteral("#c00000")));
    platform::headless()->Clear();
    QTest::keyClick(shear, Qt::Key_Tab);
    QApplication::processEvents();
    // The refusal names the box by its row's caption.
    EXPECT_EQ(filetest::BoxTexts(),
              std::vector<std::string>{"入力値が不正です。\n３／２階床：数値、10 文字まで"});
    EXPECT_EQ(QApplication::focusWidget(), shear);
    shear->selectAll();
    QTest::keyClicks(shear, "-32.768");
    EXPECT_FLOAT_EQ(g.FloorShearStrength, -32768);
    EXPECT_FALSE(shear->styleSheet().contains(QStringLiteral("#c00000")));
}

TEST_F(GeneralWindowQt, LiveLoadDialogRefusesThenAccepts) {
    core::general().UserLiveLoadNames[0] = "書庫";
    core::general().UserLiveLoads[0] = 7800;
    uigeneral::LiveLoadDialog dialog(window.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("積載荷重の設定"));
    const QImage image = dialog.grab().toImage();
    EXPECT_TRUE(windowtest::HasContent(image));
    const auto captions = windowtest::CaptionsBelow(&dialog);
    for (const char* caption : {"積載荷重 (N/m2)", "番号", "名  称", "床 用", "柱・梁 用",
                                "地 震 用", "積載荷重１", "積載荷重４", "了解", "取消"})
        EXPECT_TRUE(captions.count(QString::fromUtf8(caption))) << caption;
    EXPECT_EQ(dialog.Box("Text0(1)")->text(), QStringLiteral("書庫"));
    EXPECT_EQ(dialog.Box("Text1(1)")->text(), QStringLiteral("7800"));

    dialog.Box("Text1(1)")->setText(QStringLiteral("100"));
    QLineEdit* seismic = dialog.Box("Text3(2)");
    seismic->setFocus();
    seismic->selectAll();
    // Five characters at most: a sixth is kept and refused, never cut to another number.
    QTest::keyClicks(seismic, "400000");
    EXPECT_EQ(seismic->text(), QStringLiteral("400000"));
    dialog.Box("Text0(1)")->setFocus();
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(filetest::BoxTexts(), std::vector<std::string>{"入力値が不正です。"});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), seismic);
    EXPECT_EQ(core::general().UserLiveLoads[0], 7800);
    EXPECT_EQ(core::app().DataModified, 0);

    seismic->selectAll();
    QTest::keyClicks(seismic, "400");
    QTest::keyClick(seismic, Qt::Key_Return);  // "了解" is the default button
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(core::general().UserLiveLoads[0], 100);
    EXPECT_EQ(core::general().UserLiveLoads[4 * 2 + 1], 400);
    EXPECT_EQ(core::app().DataModified, -1);
}

TEST_F(GeneralWindowQt, KeysInTheGridBoxChangeTheSpacings) {
    for (int j = 1; j <= core::plan().MaxGrid - 2; ++j) core::plan().GridSpacingTable(0, j) = 91000;
    window->Refill();
    window->Tabs()->setCurrentIndex(2);
    QApplication::processEvents();
    uigeneral::GridEditorView* view = window->GridView();
    ASSERT_NE(view, nullptr);
    core::app().PlanGridChanged = 0;
    // Tab from the base spacing opens the first X name.
    auto* base = Control<QComboBox>("Combo30");
    base->setFocus();
    QTest::keyClick(base->lineEdit(), Qt::Key_Tab);
    EXPECT_TRUE(view->CellBox()->isVisible());
    EXPECT_EQ(window->Form().Grid().CurrentRow(1), 1);
    // A click on the X spacing of row 3, then keys.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->CellRect(2, 3).center());
    EXPECT_EQ(window->Form().Grid().CurrentRow(2), 3);
    EXPECT_EQ(view->CellBox()->text(), QStringLiteral("910"));
    QTest::keyClicks(view->CellBox(), "1820");
    EXPECT_EQ(core::plan().GridSpacingTable(0, 3), 182000);
    EXPECT_EQ(core::app().PlanGridChanged, -1);
    // Tab goes one row down in the same column; the box shows that cell.
    QTest::keyClick(view->CellBox(), Qt::Key_Tab);
    EXPECT_EQ(window->Form().Grid().CurrentRow(2), 4);
    EXPECT_EQ(view->CellBox()->text(), QStringLiteral("910"));
    // Shift+Tab from the first X name leaves for the base spacing.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->CellRect(1, 1).center());
    QTest::keyClick(view->CellBox(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(view->CellBox()->isVisible());
}

TEST_F(GeneralWindowQt, TorsionOptionClickedStoresItsMethod) {
    window->Tabs()->setCurrentIndex(7);
    QApplication::processEvents();
    auto* option = qobject_cast<QRadioButton*>(window->Control("NjOption(3)"));
    ASSERT_NE(option, nullptr);
    ASSERT_TRUE(option->isVisible()) << option->geometry().x() << "," << option->geometry().y();
    // On the button's circle: a radio button takes clicks on its circle and caption only.
    const QPoint circle(8, option->height() / 2);
    QTest::mouseClick(option, Qt::LeftButton, {}, circle);
    EXPECT_EQ(core::general().TorsionMethod, 2);
    EXPECT_TRUE(option->isChecked());
    EXPECT_FALSE(qobject_cast<QRadioButton*>(window->Control("NjOption(0)"))->isChecked());
    // A second click on the ticked option leaves it ticked.
    QTest::mouseClick(option, Qt::LeftButton, {}, circle);
    EXPECT_TRUE(option->isChecked());
    EXPECT_FALSE(window->Control("NjOption(2)")->isVisibleTo(window.get()));
    // Ctrl+A in the references note selects all of it.
    window->Tabs()->setCurrentIndex(8);
    auto* note = Control<QPlainTextEdit>("BookText(0)");
    ASSERT_NE(note, nullptr);
    note->setFocus();
    QTest::keyClicks(note, "ref");
    QTest::keyClick(note, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(note->textCursor().selectedText(), QStringLiteral("ref"));
    EXPECT_EQ(core::general().ReferenceBookTexts[0], "ref");
}

TEST_F(GeneralWindowQt, BeamMaterialDialogPictureAndChoices) {
    core::general().BeamTimberKinds[0] = 13;
    uigeneral::BeamMaterialDialog dialog(window.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("梁材種の設定"));
    const QImage image = dialog.grab().toImage();
    EXPECT_TRUE(windowtest::HasContent(image));
    const auto captions = windowtest::CaptionsBelow(&dialog);
    for (const char* caption : {"材種", "変更する材種１", "変更する材種１１", "了解", "取消"})
        EXPECT_TRUE(captions.count(QString::fromUtf8(caption))) << caption;
    EXPECT_EQ(dialog.Combo(0)->currentText(), QStringLiteral("1"));  // 13 is no kind
    EXPECT_EQ(dialog.Combo(11)->count(), 13);
    dialog.Combo(0)->setFocus();
    QTest::keyClick(dialog.Combo(0), Qt::Key_End);  // "C"
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(core::general().BeamTimberKinds[0], 12);
    EXPECT_EQ(core::app().DataModified, -1);
}

TEST_F(GeneralWindowQt, ZoningBrowseButtonFillsTheBox) {
    int asked = 0;
    window->SetZoneFileChooser([&asked](const uigeneral::ZoneFileRequest& request) {
        ++asked;
        EXPECT_EQ(request.title, "ファイルの選択");
        return std::optional<std::string>("/data/zones/b.Jdt");
    });
    window->Tabs()->setCurrentIndex(12);
    QApplication::processEvents();
    QTest::mouseClick(qobject_cast<QPushButton*>(window->Control("SkipBrowseButton(1)")),
                      Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Control<QLineEdit>("SkipText(1)")->text(), QStringLiteral("/data/zones/b.Jdt"));
    EXPECT_EQ(core::general().ZoneFiles[1], "/data/zones/b.Jdt");
    // The zoning caption stands above the boxes.
    EXPECT_NE(window->findChild<QLabel*>(QStringLiteral("Label0(3)"))
                  ->text()
                  .indexOf(QStringLiteral("ゾーニング検討ファイル")),
              -1);
}

// The name of the control that has the focus (an editable combo's inner box stands for it).
QString FocusName() {
    QWidget* w = QApplication::focusWidget();
    if (w == nullptr) return {};
    if (w->objectName().isEmpty() && w->parentWidget()) return w->parentWidget()->objectName();
    return w->objectName();
}

TEST_F(GeneralWindowQt, TabWalksEveryPageInItsSequence) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto& order = uigeneral::GeneralTabOrder();
    for (int page = 0; page < 13; ++page) {
        if (page == 2) continue;  // the grid editor has its own walk
        SCOPED_TRACE(page);
        window->Tabs()->setCurrentIndex(page);
        QApplication::processEvents();
        std::vector<QString> expected;
        for (const auto& name : order[static_cast<std::size_t>(page)]) {
            QWidget* w = window->Control(name);
            if (w != nullptr && w->isVisibleTo(window.get()))
                expected.push_back(QString::fromStdString(name));
        }
        ASSERT_FALSE(expected.empty());
        window->Control(expected.front().toStdString())->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        for (std::size_t k = 1; k < expected.size(); ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(FocusName(), expected[k]) << "after " << expected[k - 1].toStdString();
        }
    }
}

// The size rules on the real window: the page shown at a given window size.
class GeneralWindowSizes : public GeneralWindowQt {
  protected:
    // The page's surface: the scrolled content of page `page`.
    QWidget* ShowPage(int page, int width, int height) {
        window->resize(width, height);
        window->Tabs()->setCurrentIndex(page);
        QApplication::processEvents();
        QApplication::processEvents();
        auto* scroll = qobject_cast<QScrollArea*>(window->Tabs()->widget(page));
        return scroll != nullptr ? scroll->widget() : window->Tabs()->widget(page);
    }
    int X(const std::string& name) { return window->Control(name)->x(); }
    int Right(const QWidget* w) { return w->x() + w->width(); }
    int Right(const std::string& name) { return Right(window->Control(name)); }
    // 200 twips in pixels on this screen.
    int Gap() {
        return static_cast<int>(
            std::lround(uigeneral::kColumnEndGap / uigeneral::TwipsPerPixelOf(window.get())));
    }
};

// At the size the window opens with on a 1280 x 800 screen (no placement saved) its thirteen
// tabs stand side by side without scroll arrows, every page shows without its scroll bars (the
// one taller than the screen in a window of the screen's height) and no caption is cut; the
// dead-load build-ups, padded with blanks to line up, are in the fixed-pitch face.
TEST_F(GeneralWindowSizes, FirstUseSizeOnA1280By800ScreenShowsEveryTabAndPage) {
    const double tpp = uigeneral::TwipsPerPixelOf(window.get());
    const QSize size = uigeneral::FirstUseSize(
        QSize(static_cast<int>(12600 / tpp), static_cast<int>(8700 / tpp)),
        uigeneral::TabWindowSizeHint(*window, *window->Tabs()), QSize(1280, 800));
    EXPECT_LE(size.width() + 12, 1280);
    EXPECT_LE(size.height() + 36, 800);
    window->resize(size);
    QApplication::processEvents();
    const QTabBar* bar = window->Tabs()->tabBar();
    EXPECT_GE(bar->width(), bar->sizeHint().width()) << "the tabs need scroll arrows";
    for (int page = 0; page < window->Tabs()->count(); ++page) {
        SCOPED_TRACE(page);
        window->Tabs()->setCurrentIndex(page);
        QApplication::processEvents();
        QApplication::processEvents();
        if (auto* scroll = qobject_cast<QScrollArea*>(window->Tabs()->widget(page))) {
            // A page taller than the screen (the hardware tables) scrolls in a window as tall
            // as the screen allows; every other one shows whole.
            if (scroll->verticalScrollBar()->maximum() != 0) {
                EXPECT_EQ(size.height() + 36, 800);
            }
            EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
        }
        EXPECT_EQ(windowtest::ClippedCaptions(window->Tabs()->widget(page)),
                  std::vector<std::string>{});
    }
    for (int i = 0; i <= 1; ++i)
        EXPECT_TRUE(windowtest::LinesUpByCharacters(
            Control<QComboBox>(("FixWeightCombo(" + std::to_string(i) + ")").c_str())->font()));
}

TEST_F(GeneralWindowSizes, HardwareValueColumnsKeepTheirPlaceWhenNarrowAndEndAtTheRightWhenWide) {
    const std::vector<std::string> columns{"KutH_Text", "KutS_Text", "HariMin_Text",
                                           "HariMax_Text"};
    const std::vector<std::string> headings{"Label92(7)", "Label92(8)", "Label92(3)", "Label92(5)"};
    QWidget* page = ShowPage(9, 420, 500);
    std::vector<int> narrow;
    for (const auto& c : columns) narrow.push_back(X(c + "(0)"));
    const int narrowSplice = X("KtT_Text(0)");
    // Narrow: the page is no wider than the table, which stays as designed: the right-aligned
    // place would lie left of it.
    EXPECT_GT(Right("HariMax_Text(0)") + Gap(), page->width());

    page = ShowPage(9, 1600, 700);
    const int edge = page->width() - Gap();
    EXPECT_NEAR(Right("HariMax_Text(0)"), edge, 1);
    EXPECT_NEAR(Right("KtT_Text(0)"), edge, 1);
    const int shift = X("HariMax_Text(0)") - narrow[3];
    EXPECT_GT(shift, 100);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        SCOPED_TRACE(columns[c]);
        // Every row and the heading moved with the last column, the spacing kept.
        EXPECT_NEAR(X(columns[c] + "(0)") - narrow[c], shift, 1);
        for (int i = 1; i < 12; ++i)
            EXPECT_EQ(X(columns[c] + "(" + std::to_string(i) + ")"), X(columns[c] + "(0)"));
        EXPECT_EQ(window->findChild<QLabel*>(QString::fromStdString(headings[c]))->x(),
                  X(columns[c] + "(0)"));
    }
    EXPECT_GT(X("KtT_Text(0)"), narrowSplice + 100);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Label92(4)"))->x(), X("KtT_Text(0)"));
    // The names reach the first value column (10 twips into it: less than a pixel or one).
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(Right("Kun_Text(" + std::to_string(i) + ")"), X("KutH_Text(0)"), 1) << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(Right("Ktn_Text(" + std::to_string(i) + ")"), X("KtT_Text(0)"), 1) << i;

    // Narrow again: back to the designed places.
    ShowPage(9, 420, 500);
    for (std::size_t c = 0; c < columns.size(); ++c)
        EXPECT_EQ(X(columns[c] + "(0)"), narrow[c]) << columns[c];
    EXPECT_EQ(X("KtT_Text(0)"), narrowSplice);
}

TEST_F(GeneralWindowSizes, SiteTextsEndAtTheRightAndNeverGetNarrowerThanTheFloor) {
    const double tpp = uigeneral::TwipsPerPixelOf(window.get());
    QWidget* page = ShowPage(0, 1400, 700);
    for (int k : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11}) {
        const std::string name = "Text10(" + std::to_string(k) + ")";
        EXPECT_NEAR(Right(name), page->width() - Gap(), 1) << name;
    }
    ShowPage(0, 200, 500);
    for (int k : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11}) {
        const std::string name = "Text10(" + std::to_string(k) + ")";
        EXPECT_GE(window->Control(name)->width() * tpp, uigeneral::kSiteTextMinWidth - tpp) << name;
    }
}

TEST_F(GeneralWindowSizes, DeadLoadStripScrollsByRowsAndFitsWithoutItsBar) {
    ShowPage(4, 900, 2400);
    auto* strips = dynamic_cast<uigeneral::StripPage*>(window->Tabs()->widget(4));
    ASSERT_NE(strips, nullptr);
    QScrollBar* bar = strips->Bar();
    EXPECT_EQ(bar->objectName(), QStringLiteral("KkVScroll"));
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_FALSE(bar->isEnabled());

    ShowPage(4, 900, 400);
    const int pitch =
        window->Control("FixWeightCombo(1)")->y() - window->Control("FixWeightCombo(0)")->y();
    ASSERT_GT(pitch, 0);
    const double tpp = uigeneral::TwipsPerPixelOf(window.get());
    auto twips = [tpp](int px) { return static_cast<int32_t>(std::lround(px * tpp)); };
    const auto expected = uigeneral::DeadLoadScrollRange(twips(strips->Strip()->height()),
                                                         twips(strips->height()), twips(pitch));
    EXPECT_GT(expected.max, 0);
    EXPECT_EQ(bar->maximum(), expected.max);
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(Right(bar), strips->width());
    // Whole rows at a time; a resize puts the strip back at its first row.
    bar->setValue(2);
    EXPECT_EQ(strips->Strip()->y(), -2 * pitch);
    window->resize(900, 420);
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(strips->Strip()->y(), 0);
}

// The wheel over a page that scrolls, the pointer held still while the rows slide under it:
// the dead-load strip and a scrolling page move down and back, no build-up or number box they
// pass over changes, and the grid of spacings still scrolls its own rows.
TEST_F(GeneralWindowSizes, AWheelOverAScrollingPageScrollsItAndChangesNoValue) {
    const auto wheelAt = [](QWidget* page, QPoint global, int delta) {
        QWidget* under = page->childAt(page->mapFromGlobal(global));
        if (under == nullptr) under = page;
        const QPointF p = under->mapFromGlobal(QPointF(global));
        QWheelEvent e(p, QPointF(global), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &e);
        QApplication::processEvents();
    };
    ShowPage(4, 900, 400);
    auto* strips = dynamic_cast<uigeneral::StripPage*>(window->Tabs()->widget(4));
    ASSERT_NE(strips, nullptr);
    auto* first = qobject_cast<QComboBox*>(window->Control("FixWeightCombo(0)"));
    ASSERT_NE(first, nullptr);
    QScrollBar* bar = strips->Bar();
    ASSERT_GT(bar->maximum(), 0);
    std::vector<QString> texts;
    for (int i = 0; i < 6; ++i)
        if (auto* c = qobject_cast<QComboBox*>(
                window->Control("FixWeightCombo(" + std::to_string(i) + ")")))
            texts.push_back(c->currentText());
    const QPoint on = first->mapToGlobal(first->rect().center());
    for (int k = 0; k < 20; ++k) wheelAt(strips, on, -120);
    EXPECT_EQ(bar->value(), bar->maximum()) << "down to the last row";
    for (int k = 0; k < 20; ++k) wheelAt(strips, on, 120);
    EXPECT_EQ(bar->value(), 0) << "and back";
    for (int i = 0; i < static_cast<int>(texts.size()); ++i)
        EXPECT_EQ(
            qobject_cast<QComboBox*>(window->Control("FixWeightCombo(" + std::to_string(i) + ")"))
                ->currentText(),
            texts[static_cast<std::size_t>(i)])
            << i;
    EXPECT_EQ(core::app().DataModified, 0);

    // A page in a scroll area: the site page of a low window.
    ShowPage(0, 900, 260);
    auto* area = qobject_cast<QScrollArea*>(window->Tabs()->widget(0));
    ASSERT_NE(area, nullptr);
    QScrollBar* pageBar = area->verticalScrollBar();
    ASSERT_GT(pageBar->maximum(), 0);
    auto* zone = qobject_cast<QComboBox*>(window->Control("Combo12"));
    ASSERT_NE(zone, nullptr);
    const QString zoneText = zone->currentText();
    const float zoneFactor = core::general().SeismicZoneFactor;
    pageBar->setValue(pageBar->maximum());
    QApplication::processEvents();
    const QPoint onZone = zone->mapToGlobal(zone->rect().center());
    for (int k = 0; k < 30; ++k) wheelAt(area, onZone, 120);
    EXPECT_EQ(pageBar->value(), 0);
    for (int k = 0; k < 30; ++k) wheelAt(area, onZone, -120);
    EXPECT_EQ(pageBar->value(), pageBar->maximum());
    EXPECT_EQ(zone->currentText(), zoneText);
    EXPECT_EQ(core::general().SeismicZoneFactor, zoneFactor);
    EXPECT_EQ(core::app().DataModified, 0);

    // The grid of spacings scrolls its own rows, as before.
    ShowPage(2, 1000, 400);
    QWidget* grid = window->findChild<QWidget*>(QStringLiteral("GiPic0"));
    auto* gridBar = window->findChild<QScrollBar*>(QStringLiteral("GiVScroll"));
    ASSERT_TRUE(grid && gridBar);
    ASSERT_GT(gridBar->maximum(), 0);
    gridBar->setValue(0);
    wheelAt(grid, grid->mapToGlobal(grid->rect().center()), -120);
    EXPECT_GT(gridBar->value(), 0);
}

// The boxes that stretch to the margin m (the materials heading's height): the materials text,
// the two note boxes, the build-up combos and the grid editor, wide and narrow.
TEST_F(GeneralWindowSizes, StretchingBoxesReachToTheMarginOfTheirPage) {
    const double tpp = uigeneral::TwipsPerPixelOf(window.get());
    auto px = [tpp](double twips) { return static_cast<int>(std::lround(twips / tpp)); };
    auto bottom = [](const QWidget* w) { return w->y() + w->height(); };
    QWidget* page = ShowPage(5, 1000, 700);
    auto* heading = window->findChild<QLabel*>(QStringLiteral("Label60"));
    ASSERT_NE(heading, nullptr);
    const int16_t m = uigeneral::MarginOf(heading);
    EXPECT_EQ(m, std::lround(heading->height() * tpp));
    ASSERT_GT(m, 100);
    QWidget* text = window->Control("Text60");
    EXPECT_NEAR(text->x(), px(2 * m), 1);
    EXPECT_NEAR(text->y(), px(2.5 * m), 1);
    EXPECT_NEAR(Right(text), page->width() - px(2 * m), 1);
    EXPECT_NEAR(bottom(text), page->height() - px(1.5 * m), 1);
    EXPECT_GT(text->y(), bottom(heading)) << "the text stands below its heading";

    // The note boxes keep their corner and end m short of the right and bottom edges.
    for (const auto& [number, name] : {std::pair{8, "BookText(0)"}, std::pair{11, "BookText(1)"}}) {
        SCOPED_TRACE(name);
        page = ShowPage(number, 1000, 700);
        QWidget* note = window->Control(name);
        EXPECT_NEAR(Right(note), page->width() - px(m), 1);
        EXPECT_NEAR(bottom(note), page->height() - px(m), 1);
        EXPECT_GT(note->height(), 40);
    }

    // Dead-load combos: to m short of the page's edge, less the row bar; all one width.
    page = ShowPage(4, 1000, 700);
    auto* strips = dynamic_cast<uigeneral::StripPage*>(page);
    ASSERT_NE(strips, nullptr);
    const int edge = strips->width() - px(m) - strips->Bar()->width();
    EXPECT_NEAR(Right("FixWeightCombo(0)"), edge, 1);
    for (int i = 1; i <= 27; ++i)
        EXPECT_EQ(window->Control("FixWeightCombo(" + std::to_string(i) + ")")->width(),
                  window->Control("FixWeightCombo(0)")->width())
            << i;
    page = ShowPage(10, 1000, 700);
    EXPECT_NEAR(Right("FixWPentCombo"), page->width() - px(m), 1);

    // The grid editor's picture and its bar end m above the page's bottom edge.
    page = ShowPage(2, 1000, 700);
    QWidget* grid = window->findChild<QWidget*>(QStringLiteral("GiPic0"));
    ASSERT_NE(grid, nullptr);
    EXPECT_NEAR(bottom(grid), page->height() - px(m), 1);
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("GiVScroll"))->height(), grid->height());

    // A smaller window: the materials text follows it.
    page = ShowPage(5, 500, 360);
    EXPECT_NEAR(Right(text), page->width() - px(2 * m), 1);
    EXPECT_NEAR(bottom(text), page->height() - px(1.5 * m), 1);
}

// The two-storey sample: a window that is only opened and activated changes nothing saved;
// one typed value changes only the line that holds it.
class GeneralWindowSample : public GeneralWindowQt {
  protected:
    static std::string SampleText() {
        return filetest::ReadAll(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt");
    }
    static std::string Saved() {
        return datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0);
    }
};

TEST_F(GeneralWindowSample, OpeningAndActivatingSavesTheSameFile) {
    const std::string bytes = SampleText();
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(datafile::ReadDataBytes(bytes, "two_storey_house.Jdt"), 0);
    const std::string without = Saved();
    window->Refill();
    window->Refill();
    EXPECT_EQ(filetest::FirstDifference(without, Saved()), "");

    window->Tabs()->setCurrentIndex(6);
    auto* weight = Control<QLineEdit>("KisoTxt(1)");
    weight->setFocus();
    weight->selectAll();
    QTest::keyClicks(weight, "12");
    const std::string typed = Saved();
    filetest::ResetModel();
    ASSERT_EQ(datafile::ReadDataBytes(core::Utf8ToCp932(typed), "again.Jdt"), 0);
    EXPECT_FLOAT_EQ(core::general().FirstFloorWeight, 12000);
    // Exactly one line differs.
    EXPECT_EQ(filetest::DifferingLines(without, typed).size(), 1u);
}

// A number beyond what a single holds typed as the soil's bearing capacity, either sign: the
// box stays wrong, the item keeps the number typed before it, saving and calculating are
// refused, and no infinity or "1E+308" reaches the file. Mended, the value typed is saved. A
// file from elsewhere that holds such a number, either sign, can only be broken: it is refused,
// the box naming the line; never an infinity.
TEST_F(GeneralWindowSample, ANumberBeyondASingleIsRefusedEitherSignAndNeverSaved) {
    ASSERT_EQ(datafile::ReadDataBytes(SampleText(), "two_storey_house.Jdt"), 0);
    window->Refill();
    auto& g = core::general();
    window->Tabs()->setCurrentIndex(0);
    QApplication::processEvents();
    auto* soil = Control<QLineEdit>("Text11");
    ASSERT_NE(soil, nullptr);
    const struct {
        const char* typed;
        float kept;                                       // the number typed before the last digit
    } cases[] = {{"1e39", 1000.0f}, {"-1e39", 1000.0f}};  // no negative stress is taken
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        soil->setFocus();
        soil->selectAll();
        QTest::keyClicks(soil, c.typed);
        EXPECT_EQ(g.SoilBearingCapacity, c.kept);
        EXPECT_TRUE(soil->styleSheet().contains(QStringLiteral("#c00000")));
        window->Refill();
        EXPECT_EQ(soil->text(), QString::fromLatin1(c.typed)) << "the box keeps what was typed";
        EXPECT_TRUE(soil->styleSheet().contains(QStringLiteral("#c00000")));
        platform::headless()->Clear();
        EXPECT_TRUE(core::RefuseWrongNumberBoxes()) << "saving and calculating are refused";
        EXPECT_EQ(filetest::BoxTexts(),
                  std::vector<std::string>{"入力値が不正です。\n地盤許容応力度(kN/m2)：0 "
                                           "以上の数、10 文字まで"});
        EXPECT_EQ(QApplication::focusWidget(), soil);
    }
    soil->selectAll();
    QTest::keyClicks(soil, "1e30");
    EXPECT_EQ(g.SoilBearingCapacity, 1e30f) << "the largest a file gives back";
    soil->selectAll();
    QTest::keyClicks(soil, "3.4e38");
    EXPECT_EQ(g.SoilBearingCapacity, 3400.0f) << "a file would give it back as 1e30";
    EXPECT_TRUE(soil->styleSheet().contains(QStringLiteral("#c00000")));
    soil->selectAll();
    QTest::keyClicks(soil, "55");
    EXPECT_FALSE(soil->styleSheet().contains(QStringLiteral("#c00000")));
    EXPECT_FALSE(core::RefuseWrongNumberBoxes());
    const std::string saved = Saved();
    EXPECT_EQ(saved.find("E+3"), std::string::npos);
    filetest::ResetModel();
    ASSERT_EQ(datafile::ReadDataBytes(core::Utf8ToCp932(saved), "saved.Jdt"), 0);
    EXPECT_FLOAT_EQ(g.SoilBearingCapacity, 55);

    // The same file from elsewhere, its soil value beyond a single.
    g.SoilBearingCapacity = 12345.5f;
    const std::string marked = Saved();
    ASSERT_NE(marked.find(" 12345.5 "), std::string::npos);
    const auto withSoil = [&](const char* value) {
        std::string text = marked;
        text.replace(text.find(" 12345.5 "), 9, value);
        return core::Utf8ToCp932(text);
    };
    for (const char* value : {" 1E+39 ", " 1E+308 ", " 1e400 ", "-1E+39 ", "-1E+308 "}) {
        SCOPED_TRACE(value);
        filetest::ResetModel();
        platform::headless()->Clear();
        EXPECT_EQ(datafile::ReadDataBytes(withSoil(value), "elsewhere.Jdt"), -1);
        const auto boxes = filetest::BoxTexts();
        ASSERT_EQ(boxes.size(), 1u) << "the refusal is told";
        EXPECT_NE(boxes[0].find(" 行目を読み込めません。"), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find("範囲を超えています"), std::string::npos) << boxes[0];
        EXPECT_TRUE(std::isfinite(g.SoilBearingCapacity));
    }
}

// Uses, a user-defined live load and a roof preset entered through the window, saved and read
// back: only the lines holding them change.
TEST_F(GeneralWindowSample, UsesLiveLoadAndRoofPresetReadBack) {
    ASSERT_EQ(datafile::ReadDataBytes(SampleText(), "two_storey_house.Jdt"), 0);
    window->Refill();
    const std::string without = Saved();
    const std::string preset = core::choiceLists().RoofBuildUps[2];

    window->Tabs()->setCurrentIndex(1);
    auto* storey1 = Control<QComboBox>("Combo22(1)");
    const int target = storey1->findText(QStringLiteral("積載荷重２"));
    ASSERT_GE(target, 0);
    storey1->setFocus();
    while (storey1->currentIndex() < target) QTest::keyClick(storey1, Qt::Key_Down);
    EXPECT_EQ(core::general().StoreyUses[1], 22);

    bool dialogSeen = false;
    QTimer::singleShot(0, window.get(), [&dialogSeen] {
        auto* dialog = qobject_cast<uigeneral::LiveLoadDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        dialogSeen = true;
        QLineEdit* floor = dialog->Box("Text1(2)");
        floor->setFocus();
        floor->selectAll();
        // Six characters in a box of five: kept and refused, never cut to "1800.".
        QTest::keyClicks(floor, "1800.5");
        EXPECT_EQ(floor->text(), QStringLiteral("1800.5"));
        platform::headless()->Clear();
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(platform::headless()->Shown().empty());
        floor->selectAll();
        QTest::keyClicks(floor, "1800");
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    });
    QTest::mouseClick(qobject_cast<QPushButton*>(window->Control("LLserButton")), Qt::LeftButton);
    ASSERT_TRUE(dialogSeen);
    EXPECT_EQ(core::general().UserLiveLoads[1], 1800);

    window->Tabs()->setCurrentIndex(4);
    auto* roof = Control<QComboBox>("FixWeightCombo(0)");
    roof->setFocus();
    roof->setCurrentIndex(roof->findText(QString::fromStdString(preset)));
    EXPECT_EQ(core::general().RoofDeadLoad.Text, preset);

    const std::string edited = Saved();
    filetest::ResetModel();
    ASSERT_EQ(datafile::ReadDataBytes(core::Utf8ToCp932(edited), "again.Jdt"), 0);
    EXPECT_EQ(core::general().StoreyUses[1], 22);
    EXPECT_EQ(core::general().UserLiveLoads[1], 1800);
    EXPECT_EQ(core::general().RoofDeadLoad.Text, preset);
    const auto differing = filetest::DifferingLines(without, edited);
    ASSERT_EQ(differing.size(), 3u);
    EXPECT_NE(differing[0].find(" 22 "), std::string::npos) << differing[0];
    EXPECT_NE(differing[1].find(preset), std::string::npos) << differing[1];
    EXPECT_NE(differing[2].find(" 1800 "), std::string::npos) << differing[2];
}

}  // namespace
