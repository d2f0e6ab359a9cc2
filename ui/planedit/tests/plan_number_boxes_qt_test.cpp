// The framing-plan window's number boxes on the offscreen display, typed as a user types: the
// toolbar's boxes and the grid dialogs' boxes. A text that is no number ("6OO", letter O) is
// never taken: the box shows it as wrong, and leaving it, pressing on the plan, saving or OK
// refuses with the invalid-value box and puts the focus back; a number typed after it is taken.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/typed_numbers.h"
#include "ui/general/tests/window_test_support.h"
#include "ui/planedit/grid_dialogs.h"
#include "ui/planedit/grid_dialogs_qt.h"
#include "ui/planedit/plan_editor_qt.h"
#include "ui/planedit/tests/grid_fixture.h"

namespace {

using ui::planedit::gridEdit;

bool ShownWrong(const QWidget* box) {
    return box->styleSheet().contains(QStringLiteral("#c00000"));
}

class PlanNumberBoxesQt : public gridtest::GridEditorFixture {
  protected:
    static void SetUpTestSuite() { windowtest::TestApp(); }
    void SetUp() override {
        GridEditorFixture::SetUp();
        ClearMembers();
        window_ = std::make_unique<ui::planedit::PlanEditorWindow>([](QKeyEvent*) { return false; });
        window_->resize(1000, 700);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void TearDown() override {
        window_.reset();
        GridEditorFixture::TearDown();
    }
    // Replaces the text of a box by keys, as a user does.
    static void Type(QLineEdit* edit, const char* text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    // A press and release of the left button on grid point (i, j) of the plan.
    void ClickPlan(int i, int j) {
        QWidget* plan = window_->PlanPicture();
        const QPointF at(ScreenX(i) / ui::ScreenTwipsPerPixelX(), ScreenY(j) / ui::ScreenTwipsPerPixelY());
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, plan->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(plan, &e);
        }
        QApplication::processEvents();
    }
    std::unique_ptr<ui::planedit::PlanEditorWindow> window_;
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
    };
    const std::vector<Case> cases = {
        {2, 0, "Combo1", [&w] { return w.InputColumnSize; }, 6, "12", 12},
        {2, 1, "AlphaCombo", [&w] { return w.InputFaceMultiplier; }, 6, "2.5", 2.5},
        {2, 2, "Combo5_0", [&w] { return w.InputBeamWidth; }, 60, "12", 120},
        // The list completes "6" to "60.0": the box reads "60O".
        {2, 2, "Combo5_1", [&w] { return w.InputBeamDepth; }, 600, "A", 0},
        {2, 3, "Combo3", [&w] { return w.InputFloorShear; }, 6000, "1.96", 1960},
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
        EXPECT_EQ(Boxes(), std::vector<std::string>{core::kInvalidValueText});
        EXPECT_TRUE(combo->lineEdit()->hasFocus());
        ui_->Clear();
        EXPECT_TRUE(core::RefuseWrongNumberBoxes()) << "saving and calculating are refused";
        EXPECT_EQ(Boxes(), std::vector<std::string>{core::kInvalidValueText});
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
    ClickPlan(2, 2);
    EXPECT_EQ(Boxes(), std::vector<std::string>{core::kInvalidValueText});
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
        EXPECT_EQ(Boxes(), std::vector<std::string>{core::kInvalidValueText});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), a);
        EXPECT_EQ(plan.GridSpacingTable(0, 3), bay) << "no line inserted";
        // The controller refuses on its own as well.
        ui_->Clear();
        EXPECT_FALSE(form.Ok());
        EXPECT_EQ(Boxes(), std::vector<std::string>{core::kInvalidValueText});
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
        EXPECT_EQ(Boxes(), std::vector<std::string>{core::kInvalidValueText});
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
