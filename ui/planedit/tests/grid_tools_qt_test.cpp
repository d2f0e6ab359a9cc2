// The framing-plan window's grid tools on the offscreen display: a spacing typed into the
// ruler's box and Enter, a double click in a bay and OK, the grid and copy dialogs and the
// underlay drawn, each saved as a picture to be looked at; the number boxes of the toolbar and
// the grid dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cstdlib>
#include <functional>

#include "core/typed_numbers.h"
#include "exchange/jww_underlay.h"
#include "ui/general/tests/window_test_support.h"
#include "ui/planedit/grid_dialogs.h"
#include "ui/planedit/grid_dialogs_qt.h"
#include "ui/planedit/plan_editor_qt.h"
#include "ui/planedit/plan_underlay.h"
#include "ui/planedit/storey_copy.h"
#include "ui/planedit/tests/grid_fixture.h"

namespace {

// The first line of each box: the refusal's own words, before the field it names.
std::vector<std::string> FirstLines(std::vector<std::string> texts) {
    for (std::string& t : texts) t = t.substr(0, t.find('\n'));
    return texts;
}

using ui::planedit::gridEdit;

class GridToolsQt : public gridtest::GridEditorFixture {
  protected:
    static void SetUpTestSuite() { windowtest::TestApp(); }
    void SetUp() override {
        GridEditorFixture::SetUp();
        window_ =
            std::make_unique<ui::planedit::PlanEditorWindow>([](QKeyEvent*) { return false; });
        window_->resize(1000, 700);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void TearDown() override {
        window_.reset();
        GridEditorFixture::TearDown();
    }
    QWidget* Ruler() const { return window_->findChild<QWidget*>(QStringLiteral("xPic0")); }
    static QPointF RulerPoint(int32_t twipsX) {
        return QPointF(twipsX / ui::ScreenTwipsPerPixelX(), 10);
    }
    void Send(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button) {
        QMouseEvent e(type, at, w->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Clicks the default button of the modal dialog that the next step opens.
    static void OkOnNextDialog(const std::function<void(QWidget*)>& fill = {}) {
        QTimer::singleShot(0, [fill] {
            QWidget* d = QApplication::activeModalWidget();
            if (d == nullptr) return;
            if (fill) fill(d);
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->isDefault()) b->click();
        });
    }
    std::unique_ptr<ui::planedit::PlanEditorWindow> window_;
};

TEST_F(GridToolsQt, ASpacingTypedIntoTheRulerBoxMovesTheLinesBeyond) {
    auto& e = window_->Editor();
    // The ruler menu's "グリッド間隔の変更" opens the box for the pick.
    ui::planedit::planGridHooks().popupGridMenu = [&e] {
        if (gridEdit().GridMenu.LengthChange) e.GridChangeShow();
    };
    const int32_t x2 = ScreenX(2), x3 = ScreenX(3), x4 = ScreenX(4);
    const QPointF bay = RulerPoint((x2 + x3) / 2);
    Send(Ruler(), QEvent::MouseButtonPress, bay, Qt::RightButton);
    Send(Ruler(), QEvent::MouseButtonRelease, bay, Qt::RightButton);
    auto* box = window_->findChild<QLineEdit*>(QStringLiteral("TextG"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->text().toStdString(), "1000");
    EXPECT_EQ(box->selectedText().toStdString(), "1000");
    // Full-width digits as an input method hands them over.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("１８２０"));
    QApplication::sendEvent(box, &typed);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(core::plan().GridSpacingTable(0, 2), 182000);
    EXPECT_EQ(ScreenX(3) - x2, ui::Nearest(1.82 * (x3 - x2)));
    EXPECT_EQ(ScreenX(4) - ScreenX(3), x4 - x3) << "the bays beyond keep their width";
}

// A wheel turned over the panel column, a low window's floor mode that has to scroll: over a
// button and over a list box it scrolls the column down and back, and neither zooms the plan
// nor changes the list's choice; over the plan it zooms.
TEST_F(GridToolsQt, AWheelOverThePanelColumnScrollsItAndLeavesThePlanAndTheBoxes) {
    window_->resize(1000, 420);
    window_->StageSelect(2)->click();
    window_->ModeSelect(3)->click();
    QApplication::processEvents();
    auto* column = window_->findChild<QScrollArea*>(QStringLiteral("PanelColumn"));
    ASSERT_NE(column, nullptr);
    QScrollBar* bar = column->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the column must need scrolling at this height";
    auto* shear = window_->findChild<QComboBox*>(QStringLiteral("Combo3"));
    ASSERT_NE(shear, nullptr);
    const int choice = shear->currentIndex();
    const auto& zoom = window_->Editor().Zoom();
    const int32_t scale = zoom.Scale();
    const int16_t steps = zoom.ZoomSteps();
    const auto wheel = [](QWidget* over, int delta) {
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent e(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &e);
        QApplication::processEvents();
    };
    for (QWidget* over :
         {static_cast<QWidget*>(window_->ModeSelect(3)), static_cast<QWidget*>(shear)}) {
        SCOPED_TRACE(over->objectName().toStdString());
        bar->setValue(0);
        wheel(over, -120);
        EXPECT_GT(bar->value(), 0) << "scrolled down";
        EXPECT_EQ(zoom.Scale(), scale);
        EXPECT_EQ(zoom.ZoomSteps(), steps);
        EXPECT_EQ(shear->currentIndex(), choice);
        wheel(over, 120);
        EXPECT_EQ(bar->value(), 0) << "and back";
        // At the column's ends the wheel goes no further: the plan does not zoom either.
        for (int turn = 0; turn < 40; ++turn) wheel(over, -120);
        EXPECT_EQ(bar->value(), bar->maximum());
        wheel(over, 120);
        bar->setValue(0);
        wheel(over, 120);
        EXPECT_EQ(zoom.Scale(), scale);
        EXPECT_EQ(zoom.ZoomSteps(), steps);
        EXPECT_EQ(shear->currentIndex(), choice);
    }
    wheel(window_->PlanPicture(), 120);
    EXPECT_TRUE(zoom.Scale() != scale || zoom.ZoomSteps() != steps) << "the plan zooms";
}

TEST_F(GridToolsQt, ClosingTheWindowStoresAPendingName) {
    auto& e = window_->Editor();
    gridEdit().Kind = ui::planedit::grid_item::kLine;
    gridEdit().Direction = 1;
    gridEdit().Index = 2;
    e.GridChangeShow();
    e.TextGChange("Y-two");
    window_.reset();
    EXPECT_EQ(core::plan().GridNamesTyped(1, 2), "Y-two");
    EXPECT_FALSE(gridEdit().TextG.Visible);
}

TEST_F(GridToolsQt, ADoubleClickInABayAndOkAddALine) {
    auto& plan = core::plan();
    plan.GridNamesTyped(0, 3) = "C";
    core::GridNameText();
    const QPointF bay = RulerPoint((ScreenX(3) + ScreenX(4)) / 2);
    OkOnNextDialog([](QWidget* d) {
        EXPECT_EQ(d->objectName().toStdString(), "AddGridFrm");
        if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("Text1")))
            name->setText(QStringLiteral("N"));
    });
    Send(Ruler(), QEvent::MouseButtonPress, bay, Qt::LeftButton);
    Send(Ruler(), QEvent::MouseButtonRelease, bay, Qt::LeftButton);
    Send(Ruler(), QEvent::MouseButtonDblClick, bay, Qt::LeftButton);
    Send(Ruler(), QEvent::MouseButtonRelease, bay, Qt::LeftButton);
    EXPECT_EQ(plan.GridNamesTyped(0, 4), "N");
    EXPECT_EQ(plan.GridSpacingTable(0, 3), 50000);
    EXPECT_EQ(plan.GridSpacingTable(0, 4), 50000);
    EXPECT_EQ(plan.GridPositions(0, 5), 300000);
}

TEST_F(GridToolsQt, TheDialogsAsTheyShow) {
    const auto shoot = [](QDialog& d, const std::string& file,
                          const std::vector<std::string>& captions) {
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        const QImage image = d.grab().toImage();
        EXPECT_TRUE(windowtest::HasContent(image)) << file;
        const auto texts = windowtest::CaptionsBelow(&d);
        for (const auto& c : captions)
            EXPECT_TRUE(texts.count(QString::fromStdString(c)) == 1) << file << ": " << c;
        d.reject();
    };
    auto& plan = core::plan();
    plan.GridNamesTyped(0, 2) = "X2";
    plan.GridNamesTyped(0, 3) = "X3";
    core::GridNameText();
    auto& g = gridEdit();
    g.Kind = ui::planedit::grid_item::kBay;
    g.Index = 2;
    for (int16_t d = 0; d <= 1; ++d) {
        g.Direction = d;
        ui::planedit::AddGridForm f;
        f.Load();
        ui::planedit::AddGridDialog dialog(f, window_.get());
        EXPECT_EQ(dialog.windowTitle().toStdString(), "グリッドの追加");
        shoot(dialog, d == 0 ? "AddGridFrm_X.png" : "AddGridFrm_Y.png",
              {"グリッド名称", "グリッド間隔 (mm)", f.Label0.Text, "OK", "ｷｬﾝｾﾙ"});
    }
    ui::planedit::AddGrid2Form f2;
    f2.Load();
    ui::planedit::AddGrid2Dialog add2(f2, window_.get());
    shoot(add2, "AddGrid2Frm.png", {"グリッド名称", "OK", "ｷｬﾝｾﾙ"});
    ui::planedit::BendForm fb;
    fb.Load();
    ui::planedit::BendDialog bend(fb, window_.get());
    EXPECT_EQ(bend.windowTitle().toStdString(), "軸折れの設定");
    shoot(bend, "gBendForm.png", {"移動距離を入力して下さい。", "移動距離 (mm)", "了解", "取消"});
    ui::planedit::StoreyCopyForm fc;
    fc.Load();
    ui::planedit::StoreyCopyDialog copy(fc, window_.get());
    EXPECT_EQ(copy.windowTitle().toStdString(), "階のコピー");
    shoot(copy, "FlrCpyFrm.png",
          {"小屋組みもコピーする。", "コピーする部材", "柱", "床面外周",
           "※コピー先階のデータは全て削除されます。", "OK"});
    ui::planedit::JwwOpenForm fj;
    fj.Load();
    ui::planedit::JwwOpenDialog open(fj, window_.get());
    EXPECT_EQ(open.windowTitle().toStdString(), "ｊｗｗファイルの読み込み");
    shoot(open, "jwwOpen.png",
          {"入力ファイル...", "寸法線データを読み込む", "ブロックデータを読み込む", "OK", "ｷｬﾝｾﾙ"});
}

TEST_F(GridToolsQt, TheUnderlayDrawnUnderThePlan) {
    const std::string path = std::string(TML_SOURCE_DIR) + "/testdata/jww/wooden-house-plan.jww";
    auto& e = window_->Editor();
    e.LoadUnderlay(path);
    ASSERT_EQ(exchange::underlay().Lines.size(), 751u);
    QApplication::processEvents();
    // Grey pixels of the underlay on the black plan.
    const QImage plan = window_->PlanImage();
    int grey = 0;
    for (int y = 0; y < plan.height(); ++y)
        for (int x = 0; x < plan.width(); ++x)
            if (plan.pixel(x, y) == qRgb(128, 128, 128)) ++grey;
    EXPECT_GT(grey, 100);
    EXPECT_TRUE(window_->findChild<QPushButton*>(QStringLiteral("CommandJW"))->isEnabled());
    EXPECT_TRUE(window_->findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled());
}

bool ShownWrong(const QWidget* box) {
    return box->styleSheet().contains(QStringLiteral("#c00000"));
}

// The window's number boxes, typed as a user types: a text that is no number ("6OO", letter O)
// is never taken; the box shows it as wrong, and leaving it, pressing on the plan, saving or
// OK refuses with the invalid-value box and puts the focus back; a number typed after it is
// taken.
class PlanNumberBoxesQt : public GridToolsQt {
  protected:
    void SetUp() override {
        GridToolsQt::SetUp();
        ClearMembers();
    }
    // Replaces the text of a box by keys, as a user does; a full-width character as an input
    // method hands it over.
    static void Type(QLineEdit* edit, const char* text) {
        edit->setFocus();
        edit->selectAll();
        for (const QChar c : QString::fromUtf8(text)) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(edit, c.toLatin1());
                continue;
            }
            QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &typed);
        }
    }
    // A press and release of the left button on grid point (i, j) of the plan.
    // `release` false: the release never reaches the plan, as when a modal box the press
    // brought up takes it.
    void ClickPlan(int i, int j, bool release = true) {
        QWidget* plan = window_->PlanPicture();
        const QPointF at(ScreenX(i) / ui::ScreenTwipsPerPixelX(),
                         ScreenY(j) / ui::ScreenTwipsPerPixelY());
        Send(plan, QEvent::MouseButtonPress, at, Qt::LeftButton);
        if (release) Send(plan, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        QApplication::processEvents();
    }
};

// Each toolbar box in turn: "6OO" typed key by key takes the "6" on the way (a number being
// typed) and nothing after it, and shows red; Tab away is refused with the box and the focus
// comes back; saving is refused; a number is taken.
TEST_F(PlanNumberBoxesQt, AToolbarBoxThatHoldsNoNumberIsNeverTaken) {
    auto& w = ui::planWindow();
    struct Case {
        int stage, mode;  // what shows the box's panel
        const char* box;
        std::function<double()> used;
        double six;  // what "6" gives
        const char* number;
        double taken;
        const char* field;  // the refusal's second line: the box's field and what it takes
    };
    const std::vector<Case> cases = {
        {2, 0, "Combo1", [&w] { return w.InputColumnSize; }, 6, "12", 12, "柱の寸法(cm)：数値"},
        {2, 1, "AlphaCombo", [&w] { return w.InputFaceMultiplier; }, 6, "2.5", 2.5, "面材：数値"},
        {2, 2, "Combo5_0", [&w] { return w.InputBeamWidth; }, 60, "12", 120, "梁幅：数値"},
        // The list completes "6" to "60.0": the box reads "60O".
        {2, 2, "Combo5_1", [&w] { return w.InputBeamDepth; }, 600, "A", 0, "梁せい：数値"},
        {2, 3, "Combo3", [&w] { return w.InputFloorShear; }, 6000, "1.96", 1960,
         "せん断耐力(kN/m)：数値"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        window_->StageSelect(c.stage)->click();
        window_->ModeSelect(c.mode)->click();
        QApplication::processEvents();
        auto* combo = window_->findChild<QComboBox*>(QString::fromUtf8(c.box));
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(combo->isVisible());
        Type(combo->lineEdit(), "6OO");
        EXPECT_EQ(c.used(), c.six) << "nothing taken from 6OO but its 6";
        EXPECT_TRUE(ShownWrong(combo->lineEdit()));
        ui_->Clear();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(Boxes(),
                  std::vector<std::string>{std::string(core::kInvalidValueText) + "\n" + c.field});
        EXPECT_TRUE(combo->lineEdit()->hasFocus());
        ui_->Clear();
        EXPECT_TRUE(core::RefuseWrongNumberBoxes()) << "saving and calculating are refused";
        EXPECT_EQ(FirstLines(Boxes()), std::vector<std::string>{core::kInvalidValueText});
        Type(combo->lineEdit(), c.number);
        EXPECT_EQ(c.used(), c.taken);
        EXPECT_FALSE(ShownWrong(combo->lineEdit()));
        EXPECT_FALSE(core::RefuseWrongNumberBoxes());
    }
}

// A press on the plan with a column size that is no number places nothing (not a column of
// the size before); once the box holds a number the same press places a column of that size.
TEST_F(PlanNumberBoxesQt, APressOnThePlanIsRefusedWhileAToolbarBoxHoldsNoNumber) {
    auto& plan = core::plan();
    auto& w = ui::planWindow();
    window_->StageSelect(2)->click();
    window_->ModeSelect(0)->click();
    QApplication::processEvents();
    const int16_t level = w.CurrentLevel;
    auto* size = window_->findChild<QComboBox*>(QStringLiteral("Combo1"));
    ASSERT_NE(size, nullptr);
    Type(size->lineEdit(), "1２O");
    EXPECT_FLOAT_EQ(w.InputColumnSize, 12) << "the 1２ on the way";
    Type(size->lineEdit(), "9O");
    ui_->Clear();
    ClickPlan(2, 2, false);  // the box shown on the press takes its release
    EXPECT_EQ(FirstLines(Boxes()), std::vector<std::string>{core::kInvalidValueText});
    EXPECT_EQ(plan.ColumnCount[level], 0);
    EXPECT_TRUE(size->lineEdit()->hasFocus());
    Type(size->lineEdit(), "1５");
    ui_->Clear();
    ClickPlan(2, 2);
    EXPECT_TRUE(Boxes().empty());
    ASSERT_EQ(plan.ColumnCount[level], 1);
    EXPECT_EQ(plan.ColumnTable[level][0].Size, 150);
}

// The grid insertion dialog and the bend dialog: OK with a spacing or offset that is no number
// is refused (the box, the focus there, the dialog open, the grid unchanged); OK after a
// number is typed does the work.
TEST_F(PlanNumberBoxesQt, TheGridDialogsRefuseABoxThatHoldsNoNumber) {
    auto& plan = core::plan();
    auto& g = gridEdit();
    g.Kind = ui::planedit::grid_item::kBay;
    g.Direction = 0;
    g.Index = 3;
    const int32_t bay = plan.GridSpacingTable(0, 3);
    {
        ui::planedit::AddGridForm form;
        form.Load();
        ui::planedit::AddGridDialog dialog(form, window_.get());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* a = dialog.findChild<QLineEdit*>(QStringLiteral("Text2_0"));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("OkButton"));
        ASSERT_TRUE(a && ok);
        Type(a, "6OO");
        EXPECT_TRUE(ShownWrong(a));
        ui_->Clear();
        QTest::mouseClick(ok, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(FirstLines(Boxes()), std::vector<std::string>{core::kInvalidValueText});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), a);
        EXPECT_EQ(plan.GridSpacingTable(0, 3), bay) << "no line inserted";
        // The controller refuses on its own as well.
        ui_->Clear();
        EXPECT_FALSE(form.Ok());
        EXPECT_EQ(FirstLines(Boxes()), std::vector<std::string>{core::kInvalidValueText});
        EXPECT_EQ(plan.GridSpacingTable(0, 3), bay);
        Type(a, "600");
        ui_->Clear();
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_TRUE(Boxes().empty());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(plan.GridSpacingTable(0, 3), 60000);
        EXPECT_EQ(plan.GridSpacingTable(0, 4), bay - 60000);
    }
    {
        ui::planedit::BendForm form;
        form.Load();
        ui::planedit::BendDialog dialog(form, window_.get());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* offset = dialog.findChild<QLineEdit*>(QStringLiteral("Text1"));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("OkButton"));
        ASSERT_TRUE(offset && ok);
        const int16_t bends = plan.GridBendCount;
        Type(offset, "3OO");
        ui_->Clear();
        QTest::mouseClick(ok, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(FirstLines(Boxes()), std::vector<std::string>{core::kInvalidValueText});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(plan.GridBendCount, bends);
        EXPECT_FALSE(form.Recorded);
        Type(offset, "300");
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(form.Recorded);
        ASSERT_EQ(plan.GridBendCount, bends + 1);
        EXPECT_EQ(plan.GridBends[bends].Offset, 30000);
    }
}

}  // namespace
