// The member-check registration window inside the running program: the two-storey sample is
// calculated, "計算する柱、梁の入力" opens the window, two columns are picked with the mouse and
// registered through the registration menu, and the data file changes in their output flags
// only.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

#include "app/drawing_windows_qt.h"
#include "app/tests/drawing_window_test.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/plan.h"
#include "ui/members/member_check_qt.h"

namespace fs = std::filesystem;

namespace {

using apptest::CountColour;

class MemberCheckWindowQt : public apptest::DrawingWindowTest {
  protected:
    void SetUp() override { Start("tml_member_check"); }

    static void Click(QWidget* w, QPoint at, Qt::MouseButton button,
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, QPointF(at), w->mapToGlobal(QPointF(at)), button,
                          t == QEvent::MouseButtonPress ? Qt::MouseButtons(button)
                                                        : Qt::MouseButtons(Qt::NoButton),
                          mods);
            QApplication::sendEvent(w, &e);
        }
    }
    // Chooses the item of the registration menu as soon as it shows; keep the answer while
    // the menu may open.
    std::unique_ptr<apptest::WhenReady> ChooseFromMenu(const QString& text) {
        QMenu* shown = Form().Menu("OutDivMenu");
        EXPECT_NE(shown, nullptr);
        return std::make_unique<apptest::WhenReady>([shown] { return shown && shown->isVisible(); },
                                                    [this, text] {
                                                        QMenu* menu = Form().Menu("OutDivMenu");
                                                        for (QAction* a : menu->actions())
                                                            if (a->text() == text) {
                                                                menuItemEnabled = a->isEnabled();
                                                                if (a->isEnabled()) a->trigger();
                                                            }
                                                        menu->close();
                                                    });
    }
    bool menuItemEnabled = false;
};

TEST_F(MemberCheckWindowQt, RegistersTwoColumnsThroughTheMenuAndSavesOnlyTheirFlags) {
    Run(0);
    const std::string withoutWindow = Saved();
    ASSERT_TRUE(Form().Action({"AnsAreaItem", -1})->isEnabled());

    Form().RunCommand({"AnsAreaItem", -1});
    ui::members::MemberCheckWindow* w = app::MemberCheckWindowOpen();
    ASSERT_NE(w, nullptr);
    Form().ClickToolbarButton(17, 0);
    EXPECT_EQ(app::MemberCheckWindowOpen(), w);
    EXPECT_EQ(core::app().DivisionWindowOpen, -1);
    EXPECT_EQ(w->windowTitle().toStdString(), "計算を行う柱、梁の登録");
    std::vector<std::string> texts;
    for (QGroupBox* g : w->findChildren<QGroupBox*>()) texts.push_back(g->title().toStdString());
    for (QRadioButton* r : w->findChildren<QRadioButton*>())
        texts.push_back(r->text().toStdString());
    for (const char* t : {"柱の登録", "梁の登録", "軸力の表示", "モード", "階"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;

    ui::members::MemberCheckView& v = w->View();
    auto& plan = core::plan();
    const int16_t level = v.ShownLevel();
    ASSERT_EQ(level, 1);
    ASSERT_GE(plan.ColumnCount[level], 2);
    // two columns of the shown level at different nodes
    const core::ColumnRecord a = plan.ColumnTable[level][0];
    int second = 1;
    while (second < plan.ColumnCount[level] && plan.ColumnTable[level][second].X == a.X &&
           plan.ColumnTable[level][second].Y == a.Y)
        ++second;
    ASSERT_LT(second, plan.ColumnCount[level]);
    const core::ColumnRecord b = plan.ColumnTable[level][second];
    ASSERT_EQ(a.OutputResult, 0);
    ASSERT_EQ(b.OutputResult, 0);
    ui::ZoomCanvasWidget* c = w->Canvas();
    auto at = [&](const core::ColumnRecord& col) {
        return QPoint(c->PixelsX(v.GridScreenX(col.X)), c->PixelsY(v.GridScreenY(col.Y)));
    };
    // the sample fits the canvas at the saved scale (no zoom: the scale is saved with the data)
    ASSERT_TRUE(c->rect().contains(at(a)) && c->rect().contains(at(b)));

    Click(c, at(a), Qt::LeftButton);
    EXPECT_TRUE(v.Registration().IsSelected(0));
    Click(c, at(b), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(v.Registration().Count, 2);

    // "長期鉛直": one value per column in yellow; "短期" unticks it
    w->ForceBox(0)->click();
    EXPECT_EQ(v.ForceBox(), 0);
    w->ForceBox(9)->click();
    EXPECT_FALSE(w->ForceBox(0)->isChecked());
    EXPECT_EQ(v.ForceBox(), 9);
    w->ForceBox(9)->click();
    EXPECT_EQ(v.ForceBox(), -1);
    w->ForceBox(0)->click();
    EXPECT_GT(CountColour(w->CanvasImage(), qRgb(255, 255, 0)), 50) << "yellow force values";

    // picture with the selection, before the registration
    QTest::qWait(30);
    EXPECT_GT(CountColour(w->CanvasImage(), qRgb(0, 255, 0)), 50) << "green column circles";
    EXPECT_GT(CountColour(w->CanvasImage(), qRgb(255, 255, 255)), 20) << "selected outlines";

    const auto choice = ChooseFromMenu(QStringLiteral("登録追加"));
    Click(c, at(b), Qt::RightButton);
    EXPECT_TRUE(menuItemEnabled);
    EXPECT_EQ(plan.ColumnTable[level][0].OutputResult, -1);
    EXPECT_EQ(plan.ColumnTable[level][second].OutputResult, -1);
    EXPECT_EQ(app::MemberCheckWindowOpen(), w) << "the window stays open";
    EXPECT_FALSE(Form().Action({"AnsAreaItem", -1})->isEnabled());
    EXPECT_EQ(core::app().DataModified, -1);
    QTest::qWait(30);
    EXPECT_GT(CountColour(w->CanvasImage(), qRgb(0, 255, 255)), 50)
        << "registered columns filled cyan";

    // beam mode: "登録追加" is disabled
    w->ModeButton(1)->click();
    EXPECT_EQ(v.Mode(), ui::members::CheckMode::kBeams);

    // the save differs from one without the window only in the two output flags
    const std::string withWindow = Saved();
    EXPECT_NE(withWindow, withoutWindow);
    plan.ColumnTable[level][0].OutputResult = a.OutputResult;
    plan.ColumnTable[level][second].OutputResult = b.OutputResult;
    EXPECT_EQ(Saved(), withoutWindow);

    // an input change closes the window
    QPointer<ui::members::MemberCheckWindow> watched(w);
    core::InvalidateResults(0);
    ASSERT_TRUE(apptest::WaitFor([&] { return watched.isNull(); }));
    EXPECT_EQ(core::app().DivisionWindowOpen, 0);
    EXPECT_NE(core::app().ActiveView, core::views::kMemberCheck);
}

}  // namespace
