// The property dialogs reached from the framing-plan window's context menu in the running
// program on the two-storey sample: one member selected by its right click, its dialog opened
// with "プロパティ（データ入力）", one field changed, "了解", saved with Ctrl+S and read back.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "app/drawing_windows_qt.h"
#include "app/tests/drawing_window_test.h"
#include "core/app_state.h"
#include "core/beam_hardware.h"
#include "core/plan.h"
#include "datafile/read_file.h"
#include "ui/common/zoom_canvas_qt.h"
#include "ui/members/prop_dialog_qt.h"
#include "ui/planedit/plan_editor_qt.h"
#include "ui/planedit/plan_picks.h"
#include "ui/planview/plan_window.h"

namespace {

// These tests change one member through its property dialog, as a user would, and then prove that
// nothing else in the saved data moved. A test picks a level and an input mode, finds the member's
// pixel from the grid positions, and lets a right click lead through the menu into the dialog. The
// plan is then saved and read back, the edited fields are set back to their old values in memory,
// and the result must equal the earlier snapshot. Any side effect of the dialog or the file round
// trip shows up as a difference.
class PlanPropsQt : public apptest::DrawingWindowTest {
  protected:
    void SetUp() override { Start("tml_plan_props"); }

    // Null comes back only when no window opened, so callers assert on it. The exposure and
    // activation checks record a failure but still return the window.
    ui::planedit::PlanEditorWindow* Open() {
        Form().RunCommand({"GraphInputItem", -1});
        ui::planedit::PlanEditorWindow* w = app::PlanEditorWindowOpen();
        if (w == nullptr) return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_TRUE(apptest::WaitFor([w] { return w->isActiveWindow(); }));
        return w;
    }

    // sendEvent delivers straight to the picture and returns only when the handler is done, so
    // whatever the click opens modally runs inside this call.
    static void RightClick(ui::ZoomCanvasWidget* pic, QPoint at) {
        const QPointF p(at);
        const QPointF global = pic->mapToGlobal(p);
        QMouseEvent move(QEvent::MouseMove, p, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pic, &move);
        QMouseEvent press(QEvent::MouseButtonPress, p, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(pic, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, p, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pic, &release);
    }
    static QPoint GridPixel(ui::ZoomCanvasWidget* pic, double i, double j) {
        const auto& w = ui::planWindow();
        auto at = [](const std::vector<int32_t>& g, double line) {
            const auto k = static_cast<std::size_t>(line);
            return g[k] + (line - static_cast<double>(k)) * (g[k + 1] - g[k]);
        };
        return {pic->PixelsX(static_cast<int32_t>(at(w.GridScreenX, i))),
                pic->PixelsY(static_cast<int32_t>(at(w.GridScreenY, j)))};
    }

    // Right click at `at`; in the menu that opens "プロパティ（データ入力）"; in the dialog that
    // opens `edit`, then "了解". False when the menu or the dialog did not show.
    bool EditThroughTheMenu(ui::planedit::PlanEditorWindow* w, QPoint at,
                            const std::function<void(ui::members::PropDialog&)>& edit) {
        bool menuShown = false, dialogShown = false;
        // Armed before the click because both flags are read as soon as RightClick returns; the
        // timers have to fire while the menu or the dialog is still holding that call.
        QTimer::singleShot(300, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) return;
            menuShown = true;
            // Set before the action is triggered, since a modal dialog keeps trigger() from
            // returning until it is closed.
            QTimer::singleShot(300, [&] {
                auto* dialog = qobject_cast<ui::members::PropDialog*>(QApplication::activeModalWidget());
                if (dialog == nullptr) return;
                dialogShown = true;
                edit(*dialog);
                QTest::mouseClick(dialog->Control("OkButton"), Qt::LeftButton);
            });
            for (QAction* a : menu->actions())
                if (a->text().startsWith(QStringLiteral("プロパティ"))) {
                    a->trigger();
                    break;
                }
            // Triggering an action from code does not dismiss the popup. Closing it here also ends
            // the menu when no entry matched.
            menu->close();
        });
        RightClick(w->PlanPicture(), at);
        return menuShown && dialogShown;
    }

    // Gives null when the control is neither a line edit nor an editable combo box.
    static QLineEdit* Edit(ui::members::PropDialog& d, const std::string& name) {
        QWidget* c = d.Control(name);
        if (auto* combo = qobject_cast<QComboBox*>(c)) return combo->lineEdit();
        return qobject_cast<QLineEdit*>(c);
    }

    // Ctrl+S in the plan window, then the saved file read back.
    std::string SaveAndReopen(ui::planedit::PlanEditorWindow* w) {
        // The key goes to the focused widget only if that belongs to the plan window; otherwise
        // the window itself receives it.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr && focus->window() == w ? focus : w, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(core::app().DataModified, 0);
        // A local copy, so the path does not depend on what closing and resetting do to the
        // application state.
        const std::string path = core::app().CurrentDataPath;
        w->close();
        EXPECT_TRUE(apptest::WaitFor([] { return app::PlanEditorWindowOpen() == nullptr; }));
        EXPECT_EQ(datafile::ResetAndReadDataFile(path), 0);
        return Saved();
    }
};

TEST_F(PlanPropsQt, AColumnSizeChangedThroughTheMenuIsAllTheFileChanges) {
    const std::string before = Saved();
    ui::planedit::PlanEditorWindow* w = Open();
    ASSERT_NE(w, nullptr);
    auto& plan = core::plan();
    w->StageSelect(2)->click();
    w->ModeSelect(0)->click();
    ASSERT_GT(plan.ColumnCount[2], 0);
    // A copy, because the table entry itself is about to change and the old values are needed for
    // the lookup and the restore.
    const core::ColumnRecord c = plan.ColumnTable[2][0];
    // If the size were 135 already, the edit would change nothing and the test would prove
    // nothing.
    ASSERT_NE(c.Size, 135);
    ASSERT_TRUE(EditThroughTheMenu(w, GridPixel(w->PlanPicture(), c.X, c.Y), [](ui::members::PropDialog& d) {
        QLineEdit* size = Edit(d, "Combo1");
        // Selecting the old text makes the typed digits replace it. The record holds tenths of
        // what is typed: 13.5 becomes 135.
        size->selectAll();
        QTest::keyClicks(size, "13.5");
    }));
    EXPECT_EQ(plan.ColumnTable[2][0].Size, 135);
    EXPECT_FALSE(ui::planWindow().Selected(0)) << "the click selection ends with the menu";
    const std::string reopened = SaveAndReopen(w);
    ASSERT_NE(reopened, before);
    // The read-back column: only its size differs.
    int16_t k = -1;
    // Looked up by node, so the test does not rely on the column keeping its index across the
    // file.
    for (int16_t i = 0; i < plan.ColumnCount[2]; ++i)
        if (plan.ColumnTable[2][i].X == c.X && plan.ColumnTable[2][i].Y == c.Y) k = i;
    ASSERT_GE(k, 0);
    EXPECT_EQ(plan.ColumnTable[2][k].Size, 135);
    // With the one edited field put back, the snapshots match only if every other saved value
    // survived.
    plan.ColumnTable[2][k].Size = c.Size;
    EXPECT_EQ(Saved(), before);
}

TEST_F(PlanPropsQt, ABeamsGradeAndWidthChangedThroughTheMenuAreAllTheFileChanges) {
    ui::planedit::PlanEditorWindow* w = Open();
    ASSERT_NE(w, nullptr);
    auto& plan = core::plan();
    w->StageSelect(2)->click();
    w->ModeSelect(2)->click();
    // If the level has no beam of kind 1, the index stops at the count and the assertion below
    // fails.
    int16_t entry = 0;
    while (entry < plan.BeamCount[2] && plan.BeamTable[2][entry].Kind != 1) ++entry;
    ASSERT_LT(entry, plan.BeamCount[2]);
    // What "了解" always does to a beam, so that the comparison sees only the two fields.
    core::BeamRecord& b = plan.BeamTable[2][entry];
    core::NormaliseBeamEndHardware(b);
    if (b.WindBeam == 0) {
        b.WindSpan = b.WindHeight = b.WindVerticalLoad = 0;
        b.WindForceCoefficient = 1.0f;
    }
    // Taken after the adjustments above, so they are part of the baseline.
    const std::string before = Saved();
    const core::BeamRecord original = b;
    ui::ZoomCanvasWidget* pic = w->PlanPicture();
    std::optional<QPoint> at;
    const QPoint a = GridPixel(pic, b.StartX, b.StartY), e = GridPixel(pic, b.EndX, b.EndY);
    // Searches outward from the beam's midpoint, one pixel at a time on alternating sides, until
    // the picker names this very beam. For a midpoint at y = 200 it tries 200, 201, 199, 202 and
    // so on up to 12 pixels away. A beam along Y is shifted in x, others in y.
    for (int d = 0; d <= 12 && !at; ++d)
        for (const int s : {1, -1}) {
            const QPoint m((a.x() + e.x()) / 2, (a.y() + e.y()) / 2);
            const QPoint p = b.StartX == b.EndX ? QPoint(m.x() + s * d, m.y()) : QPoint(m.x(), m.y() + s * d);
            if (ui::planedit::PickBeamAt(pic->TwipsX(p.x()), pic->TwipsY(p.y())) == entry) {
                at = p;
                break;
            }
        }
    ASSERT_TRUE(at.has_value());
    ASSERT_TRUE(EditThroughTheMenu(w, *at, [](ui::members::PropDialog& d) {
        QTest::mouseClick(d.Control("ZaisyuSelect(5)"), Qt::LeftButton);
        QLineEdit* width = Edit(d, "Combo1(0)");
        width->selectAll();
        QTest::keyClicks(width, "15.0");
    }));
    EXPECT_EQ(plan.BeamTable[2][entry].Grade, 5);
    EXPECT_EQ(plan.BeamTable[2][entry].Width, 150);
    SaveAndReopen(w);
    int16_t k = -1;
    for (int16_t i = 0; i < plan.BeamCount[2]; ++i) {
        const auto& r = plan.BeamTable[2][i];
        // Both ends and the kind must agree, so a beam of another kind on the same line is not
        // mistaken for this one.
        if (r.StartX == original.StartX && r.StartY == original.StartY && r.EndX == original.EndX &&
            r.EndY == original.EndY && r.Kind == original.Kind)
            k = i;
    }
    ASSERT_GE(k, 0);
    EXPECT_EQ(plan.BeamTable[2][k].Grade, 5);
    EXPECT_EQ(plan.BeamTable[2][k].Width, 150);
    plan.BeamTable[2][k].Grade = original.Grade;
    plan.BeamTable[2][k].Width = original.Width;
    EXPECT_EQ(Saved(), before);
}

}  // namespace
