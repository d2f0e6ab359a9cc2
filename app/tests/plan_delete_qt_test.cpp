// Deleting with the mouse and Backspace in the framing-plan window of the running program on
// the two-storey sample, the window's keys, its context menu, and the property dialogs the
// menu opens.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/drawing_windows_qt.h"
#include "app/main_form_qt.h"
#include "app/tests/drawing_window_test.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/beam_hardware.h"
#include "core/plan.h"
#include "datafile/read_file.h"
#include "ui/common/zoom_canvas_qt.h"
#include "ui/members/prop_dialog_qt.h"
#include "ui/planedit/plan_editor_qt.h"
#include "ui/planedit/plan_picks.h"
#include "ui/planedit/plan_undo.h"
#include "ui/planview/plan_window.h"

namespace {

// The context menu while it is open.
QMenu* PopupMenuShown() {
    // Null when no popup is open and also when the popup is not a QMenu, so it can serve as a
    // condition to wait on.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

constexpr const char* kUndoHint = core::kUndoDeleteHint;

// Opens the plan editor on the sample and works out where to click from the plan tables and the
// current grid positions, so no test depends on fixed pixel coordinates.
class PlanDeleteQt : public apptest::DrawingWindowTest {
  protected:
    void SetUp() override { Start("tml_plan_delete"); }

    // Gives null when the command opened no window, so callers assert on the result. It waits
    // until the window is active because the tests go on to send it keys.
    ui::planedit::PlanEditorWindow* Open() {
        Form().RunCommand({"GraphInputItem", -1});
        ui::planedit::PlanEditorWindow* w = app::PlanEditorWindowOpen();
        if (w == nullptr) return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_TRUE(apptest::WaitFor([w] { return w->isActiveWindow(); }));
        return w;
    }

    // A move, a press and a release at pixel `at` of the plan picture.
    static void ClickPixel(ui::ZoomCanvasWidget* pic, QPoint at, Qt::MouseButton button,
                           Qt::KeyboardModifiers mods) {
        const QPointF p(at);
        const QPointF global = pic->mapToGlobal(p);
        // The pointer arrives with no button down before the press, as with a real mouse.
        // sendEvent returns only after the event is handled, so the plan can be checked right
        // after the call; a menu opened by the click holds the call until it closes.
        QMouseEvent move(QEvent::MouseMove, p, global, Qt::NoButton, Qt::NoButton, mods);
        QApplication::sendEvent(pic, &move);
        QMouseEvent press(QEvent::MouseButtonPress, p, global, button, button, mods);
        QApplication::sendEvent(pic, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, p, global, button, Qt::NoButton, mods);
        QApplication::sendEvent(pic, &release);
    }
    // Reads the grid positions the plan window holds now, so a pixel worked out before a zoom is
    // out of date after it.
    static QPoint GridPixel(ui::ZoomCanvasWidget* pic, int16_t i, int16_t j) {
        const auto& w = ui::planWindow();
        return {pic->PixelsX(w.GridScreenX[static_cast<std::size_t>(i)]),
                pic->PixelsY(w.GridScreenY[static_cast<std::size_t>(j)])};
    }
    // A pixel of the plan where `pick` finds entry k: along the member from (x1, y1) to (x2, y2),
    // a little to either side of it.
    static std::optional<QPoint> PixelPicking(
        ui::ZoomCanvasWidget* pic, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t k,
        const std::function<int16_t(int32_t, int32_t)>& pick) {
        const QPoint a = GridPixel(pic, x1, y1), b = GridPixel(pic, x2, y2);
        // The middle of the member is tried first, then points nearer the ends, in case another
        // member is found at the middle.
        for (const double t : {0.5, 0.3, 0.7, 0.2, 0.8}) {
            const QPoint m(static_cast<int>(a.x() + t * (b.x() - a.x())),
                           static_cast<int>(a.y() + t * (b.y() - a.y())));
            // Steps outward up to 12 pixels, sideways for a vertical member and up and down for
            // all others. For a horizontal member with its middle at (150, 50) the order is (150,
            // 50), (150, 51), (150, 49), (150, 52) and so on.
            for (int d = 0; d <= 12; ++d)
                for (const int s : {1, -1}) {
                    const QPoint p =
                        x1 == x2 ? QPoint(m.x() + s * d, m.y()) : QPoint(m.x(), m.y() + s * d);
                    // The picker works in twips. Only entry k is accepted, so a pixel where a
                    // neighbouring member would be hit is passed over.
                    if (pick(pic->TwipsX(p.x()), pic->TwipsY(p.y())) == k) return p;
                }
        }
        // No pixel picks entry k; callers assert on this before they click.
        return std::nullopt;
    }

    // Takes the first label with text that is not one of the CAPS, KANA and INS key indicators.
    // Without a status bar it returns a readable text, which then appears in the failed
    // comparison.
    std::string StatusText() {
        auto* bar = Form().findChild<QStatusBar*>();
        if (bar == nullptr) return "(no status bar)";
        for (QLabel* l : bar->findChildren<QLabel*>())
            if (!l->text().isEmpty() && l->text() != "CAPS" && l->text() != "KANA" &&
                l->text() != "INS")
                return l->text().toStdString();
        return "";
    }

    // A restored record is appended to its table, so the lines of a saved project can change
    // places. Sorting ignores the order but still notices a lost, changed or doubled line.
    static std::vector<std::string> SortedLines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        return lines;
    }
};

TEST_F(PlanDeleteQt, AltRightClickDeletesAColumnAndBackspaceBringsItBack) {
    ui::planedit::PlanEditorWindow* w = Open();
    ASSERT_NE(w, nullptr);
    auto& plan = core::plan();
    w->StageSelect(1)->click();
    w->ModeSelect(0)->click();
    ASSERT_GT(plan.ColumnCount[1], 1);
    // A copy, because after the deletion entry 0 of the table is no longer this column.
    const core::ColumnRecord first = plan.ColumnTable[1][0];
    const int16_t n = plan.ColumnCount[1];
    ClickPixel(w->PlanPicture(), GridPixel(w->PlanPicture(), first.X, first.Y), Qt::RightButton,
               Qt::AltModifier);
    ASSERT_EQ(plan.ColumnCount[1], n - 1);
    EXPECT_EQ(StatusText(), kUndoHint);
    // A message box over the window (the delete-all question, a warning) keeps the record.
    {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("TARMELIN"), QStringLiteral("?"),
                        QMessageBox::Ok, w);
        // The timer has to be started before exec(), which does not return until the box is
        // answered.
        QTimer::singleShot(300, &box, [&box] { box.accept(); });
        box.exec();
    }
    // The box took the activation away, so the plan window must have it back before Backspace is
    // sent.
    w->activateWindow();
    ASSERT_TRUE(apptest::WaitFor([w] { return w->isActiveWindow(); }));
    EXPECT_EQ(ui::planedit::planUndo().UndoKind, ui::planedit::undo_kind::kColumn);
    Key(w, Qt::Key_Backspace);
    ASSERT_EQ(plan.ColumnCount[1], n);
    // The column deleted from entry 0 comes back as the last entry, n - 1.
    const core::ColumnRecord& back = plan.ColumnTable[1][n - 1];
    EXPECT_EQ((std::vector<int>{back.X, back.Y, back.Grade, back.Through}),
              (std::vector<int>{first.X, first.Y, first.Grade, first.Through}));
    EXPECT_EQ(StatusText(), core::kAltDeleteHint);
    // The first Backspace used up the undo record, so a second one must not add the column again.
    Key(w, Qt::Key_Backspace);
    EXPECT_EQ(plan.ColumnCount[1], n);
    w->close();
    ASSERT_TRUE(apptest::WaitFor([] { return app::PlanEditorWindowOpen() == nullptr; }));
}

TEST_F(PlanDeleteQt, EscPagesHomeAndCtrlSActOnThePlan) {
    ui::planedit::PlanEditorWindow* w = Open();
    ASSERT_NE(w, nullptr);
    auto& a = core::app();
    // The display pitch is kept separately for the two kinds of grid; only the slot in use reacts
    // to the keys.
    const int slot = core::plan().GridMode == 1 ? 0 : 1;
    const int32_t pitch = a.GridDisplayPitch[slot];
    Key(w, Qt::Key_PageUp);
    // One step multiplies the pitch by 1.2 and rounds it: 52 gives 62.4 and so 62. The way back is
    // rounded too, hence the tolerance of 1 below.
    EXPECT_EQ(a.GridDisplayPitch[slot], static_cast<int32_t>(std::lround(pitch * 1.2)));
    Key(w, Qt::Key_PageDown);
    EXPECT_NEAR(a.GridDisplayPitch[slot], pitch, 1);
    // Home fits the used plan into the picture.
    for (int i = 0; i < 4; ++i) Key(w, Qt::Key_PageUp);
    // Four steps make the pitch about twice as large (1.2 to the fourth is 2.07), so fitting the
    // plan must make it smaller again.
    const int32_t zoomed = a.GridDisplayPitch[slot];
    Key(w, Qt::Key_Home);
    EXPECT_LT(a.GridDisplayPitch[slot], zoomed);
    EXPECT_EQ(w->Editor().Zoom().X().ScrollValue, w->Editor().Zoom().X().ScrollMin);
    // Esc ends a pending beam input; Home waits while one is pending.
    w->StageSelect(2)->click();
    w->ModeSelect(2)->click();
    // The first of the two clicks that make a beam; the input stays pending until a second point
    // or Esc.
    ClickPixel(w->PlanPicture(), GridPixel(w->PlanPicture(), 1, 1), Qt::LeftButton, Qt::NoModifier);
    ASSERT_EQ(ui::planWindow().InputPending, 1);
    const int32_t before = a.GridDisplayPitch[slot];
    // Zooming by step still works while the input is pending. It also moves the pitch away from
    // the fitted value, as a Home that wrongly ran could otherwise leave the pitch unchanged and
    // go unnoticed.
    Key(w, Qt::Key_PageUp);
    const int32_t up = a.GridDisplayPitch[slot];
    EXPECT_GT(up, before);
    Key(w, Qt::Key_Home);
    EXPECT_EQ(a.GridDisplayPitch[slot], up) << "no whole-plan zoom during a two-point input";
    Key(w, Qt::Key_Escape);
    EXPECT_EQ(ui::planWindow().InputPending, 0);
    // Ctrl+S saves from the plan window.
    w->ModeSelect(0)->click();
    ASSERT_GT(core::plan().ColumnCount[2], 0);
    // A reference into the table, good only until the click below deletes this column. The
    // deletion is there just to leave something unsaved for Ctrl+S.
    const auto& c = core::plan().ColumnTable[2][0];
    ClickPixel(w->PlanPicture(), GridPixel(w->PlanPicture(), c.X, c.Y), Qt::RightButton,
               Qt::AltModifier);
    ASSERT_NE(a.DataModified, 0);
    // The key goes to the focused widget when that belongs to the plan window, as it would from a
    // keyboard, and otherwise to the window itself.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr && focus->window() == w ? focus : w, Qt::Key_S,
                    Qt::ControlModifier);
    EXPECT_EQ(a.DataModified, 0) << "saved";
    w->close();
    ASSERT_TRUE(apptest::WaitFor([] { return app::PlanEditorWindowOpen() == nullptr; }));
}

// A right click on a beam selects it for the menu "略伏図"; the menu names the mode, and when it
// closes without a command the beam is no longer selected.
TEST_F(PlanDeleteQt, ARightClickOnABeamOpensTheMenuForIt) {
    ui::planedit::PlanEditorWindow* w = Open();
    ASSERT_NE(w, nullptr);
    auto& plan = core::plan();
    // Set here because the test needs a plain right click to open the menu.
    core::app().MouseRightMode = 0;
    w->StageSelect(2)->click();
    w->ModeSelect(2)->click();
    ASSERT_GT(plan.BeamCount[2], 0);
    const auto& b = plan.BeamTable[2][0];
    ui::ZoomCanvasWidget* pic = w->PlanPicture();
    const auto at =
        PixelPicking(pic, b.StartX, b.StartY, b.EndX, b.EndY, 0, ui::planedit::PickBeamAt);
    ASSERT_TRUE(at.has_value());
    const int16_t beams = plan.BeamCount[2];
    std::vector<std::string> captions;
    bool selectedWhileOpen = false, seen = false;
    // Must be in place before the click, since ClickPixel does not return while the menu is open.
    apptest::WhenReady look([] { return PopupMenuShown() != nullptr; },
                            [&] {
                                auto* menu = PopupMenuShown();
                                seen = true;
                                // Has to be read while the menu is open; the selection is gone
                                // once it closes, as checked below.
                                selectedWhileOpen = ui::planWindow().Selected(0);
                                // Disabled entries get a suffix, so one search of the list checks
                                // both that an entry is there and whether it can be used.
                                for (QAction* a : menu->actions())
                                    if (a->isVisible() && !a->isSeparator())
                                        captions.push_back(a->text().toStdString() +
                                                           (a->isEnabled() ? "" : " (disabled)"));
                                menu->close();
                            });
    ClickPixel(pic, *at, Qt::RightButton, Qt::NoModifier);
    ASSERT_TRUE(seen) << "the menu opened";
    EXPECT_TRUE(selectedWhileOpen);
    // The caption names the current mode in brackets and, after the tab, the mouse shortcut.
    EXPECT_NE(std::find(captions.begin(), captions.end(), "削除（梁）\tAlt+右クリック"),
              captions.end());
    EXPECT_NE(std::find(captions.begin(), captions.end(), "X方向の梁のみ選択"), captions.end());
    EXPECT_NE(std::find(captions.begin(), captions.end(), "選択範囲の全部材を削除 (disabled)"),
              captions.end());
    for (const auto& c : captions) std::cout << "[ item     ] " << c << "\n";
    EXPECT_FALSE(ui::planWindow().Selected(0)) << "deselected when the menu closed";
    // Opening the menu and closing it without a command deletes nothing.
    EXPECT_EQ(plan.BeamCount[2], beams);
    // The same menu's "削除" deletes the beam clicked on.
    apptest::WhenReady remove([] { return PopupMenuShown() != nullptr; },
                              [&] {
                                  auto* menu = PopupMenuShown();
                                  // The opening bracket is part of the match: it finds the entry
                                  // for the member clicked on and not the one that deletes the
                                  // whole selection.
                                  for (QAction* a : menu->actions())
                                      if (a->text().startsWith(QStringLiteral("削除（"))) {
                                          a->trigger();
                                          break;
                                      }
                                  // Triggering an action from code does not close the menu, and
                                  // the click would stay blocked.
                                  menu->close();
                              });
    ClickPixel(pic, *at, Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(plan.BeamCount[2], beams - 1);
    w->close();
    ASSERT_TRUE(apptest::WaitFor([] { return app::PlanEditorWindowOpen() == nullptr; }));
}

// Independent of the editor's code: one member of every kind the sample holds is deleted with
// the mouse and brought back with Backspace; the saved project holds the same lines, only
// records may have moved.
TEST_F(PlanDeleteQt, DeletingAndRestoringEveryKindKeepsTheSavedRecords) {
    const std::string before = Saved();
    ui::planedit::PlanEditorWindow* w = Open();
    ASSERT_NE(w, nullptr);
    auto& plan = core::plan();
    ui::ZoomCanvasWidget* pic = w->PlanPicture();
    // One row for each kind of member: the mode button that edits it, how many entries a level
    // has, and a pixel that hits entry 0 of that level.
    struct Kind {
        const char* name;
        int mode;
        std::function<int(int16_t)> count;  // on the level shown
        std::function<std::optional<QPoint>(int16_t level)> where;
    };
    // The wall counts are indexed from 0 for level 1, while the wall tables are indexed by the
    // level itself: level 1 uses WallCount[0] and WallTable[1]. This check keeps level 0 from
    // reading index -1.
    const auto storey = [](int16_t l) { return l >= 1 && l <= 4; };
    const std::vector<Kind> kinds = {
        {"column", 0, [&plan](int16_t l) { return int{plan.ColumnCount[l]}; },
         [&](int16_t l) -> std::optional<QPoint> {
             const auto& c = plan.ColumnTable[l][0];
             return GridPixel(pic, c.X, c.Y);
         }},
        {"beam", 2, [&plan](int16_t l) { return int{plan.BeamCount[l]}; },
         [&](int16_t l) {
             const auto& b = plan.BeamTable[l][0];
             return PixelPicking(pic, b.StartX, b.StartY, b.EndX, b.EndY, 0,
                                 ui::planedit::PickBeamAt);
         }},
        {"wall", 4, [&](int16_t l) { return storey(l) ? int{plan.WallCount[l - 1]} : 0; },
         [&](int16_t l) {
             const auto& m = plan.WallTable[l][0];
             return PixelPicking(pic, m.X1, m.Y1, m.X2, m.Y2, 0, ui::planedit::PickWallAt);
         }},
        {"bearing wall", 1,
         [&](int16_t l) { return storey(l) ? int{plan.BearingWallCount[l - 1]} : 0; },
         [&](int16_t l) {
             const auto& m = plan.BearingWallTable[l][0];
             // This picker takes one more argument than PixelPicking passes, so the lambda fills
             // it in.
             return PixelPicking(pic, m.X1, m.Y1, m.X2, m.Y2, 0, [](int32_t x, int32_t y) {
                 return ui::planedit::PickBearingWallAt(0, x, y);
             });
         }},
    };
    int done = 0;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        int16_t level = -1;
        // Takes the lowest level that can be chosen and holds this kind; level stays -1 when there
        // is none, and the kind is skipped.
        for (int16_t l = 0; l <= 8 && level < 0; ++l)
            if (w->StageSelect(l)->isEnabled() && k.count(l) > 0) level = l;
        if (level < 0) continue;
        w->StageSelect(level)->click();
        w->ModeSelect(k.mode)->click();
        const int n = k.count(level);
        // Asked for only after the level and mode are chosen, because the pickers work on what the
        // plan window shows.
        const std::optional<QPoint> at = k.where(level);
        ASSERT_TRUE(at.has_value());
        ClickPixel(pic, *at, Qt::RightButton, Qt::AltModifier);
        EXPECT_EQ(k.count(level), n - 1);
        // Each member is restored before the next kind is tried, so the counts are back to the
        // start for every kind.
        Key(w, Qt::Key_Backspace);
        EXPECT_EQ(k.count(level), n);
        ++done;
    }
    // Line loads and outline segments by their level.
    for (const char* name : {"line load", "floor outline"}) {
        SCOPED_TRACE(name);
        const bool loads = std::string(name) == "line load";
        // These two tables hold the records of all levels together, so the first record decides
        // which level has to be shown.
        const int16_t count = loads ? plan.LineLoadCount : plan.FloorSegmentCount;
        if (count == 0) continue;
        const int16_t level = loads ? plan.LineLoadTable[0].Level : plan.FloorSegmentTable[0].Level;
        w->StageSelect(level)->click();
        w->ModeSelect(loads ? 5 : 6)->click();
        int16_t x1, y1, x2, y2;
        if (loads) {
            const auto& r = plan.LineLoadTable[0];
            x1 = r.X1, y1 = r.Y1, x2 = r.X2, y2 = r.Y2;
        } else {
            const auto& r = plan.FloorSegmentTable[0];
            x1 = r.X1, y1 = r.Y1, x2 = r.X2, y2 = r.Y2;
        }
        const auto at =
            PixelPicking(pic, x1, y1, x2, y2, 0,
                         loads ? ui::planedit::PickLineLoadAt : ui::planedit::PickFloorSegmentAt);
        ASSERT_TRUE(at.has_value());
        ClickPixel(pic, *at, Qt::RightButton, Qt::AltModifier);
        EXPECT_EQ(loads ? plan.LineLoadCount : plan.FloorSegmentCount, count - 1);
        Key(w, Qt::Key_Backspace);
        EXPECT_EQ(loads ? plan.LineLoadCount : plan.FloorSegmentCount, count);
        ++done;
    }
    std::cout << "[ kinds    ] " << done << " deleted and restored\n";
    // Kinds missing from the sample are skipped without a failure; this keeps the test from
    // passing with hardly anything tried.
    EXPECT_GE(done, 4);
    const std::string after = Saved();
    EXPECT_EQ(SortedLines(after), SortedLines(before));
    w->close();
    ASSERT_TRUE(apptest::WaitFor([] { return app::PlanEditorWindowOpen() == nullptr; }));
}

// The property dialogs reached through the context menu: one member selected by its right
// click, its dialog opened with "プロパティ（データ入力）", one field changed, "了解", saved with
// Ctrl+S and read back.
class PlanPropsQt : public PlanDeleteQt {
  protected:
    // Right click at `at`; in the menu that opens "プロパティ（データ入力）"; in the dialog that
    // opens `edit`, then "了解". False when the menu or the dialog did not show.
    bool EditThroughTheMenu(ui::planedit::PlanEditorWindow* w, QPoint at,
                            const std::function<void(ui::members::PropDialog&)>& edit) {
        bool menuShown = false, dialogShown = false;
        const auto propDialog = [] {
            return qobject_cast<ui::members::PropDialog*>(QApplication::activeModalWidget());
        };
        // The waits are nested because the calls are: the click blocks in the menu, and triggering
        // the entry blocks in the dialog. Each wait is therefore set up before the call that
        // blocks.
        apptest::WhenReady choose([] { return PopupMenuShown() != nullptr; },
                                  [&] {
                                      auto* menu = PopupMenuShown();
                                      menuShown = true;
                                      apptest::WhenReady answer(
                                          [&] { return propDialog() != nullptr; },
                                          [&] {
                                              auto* dialog = propDialog();
                                              dialogShown = true;
                                              // The edit runs while the dialog is open. The click
                                              // on the button then closes the dialog, trigger()
                                              // returns, the menu is closed and at last ClickPixel
                                              // returns.
                                              edit(*dialog);
                                              QTest::mouseClick(dialog->Control("OkButton"),
                                                                Qt::LeftButton);
                                          });
                                      for (QAction* a : menu->actions())
                                          if (a->text().startsWith(QStringLiteral("プロパティ"))) {
                                              a->trigger();
                                              break;
                                          }
                                      // Reached even when no entry matched, so the click never
                                      // stays blocked; dialogShown is then still false and the
                                      // caller's assertion fails.
                                      menu->close();
                                  });
        ClickPixel(w->PlanPicture(), at, Qt::RightButton, Qt::NoModifier);
        return menuShown && dialogShown;
    }

    // A control may be a combo box or a plain edit field. The result is null for any other widget
    // and for a combo box that cannot be edited.
    static QLineEdit* Edit(ui::members::PropDialog& d, const std::string& name) {
        QWidget* c = d.Control(name);
        if (auto* combo = qobject_cast<QComboBox*>(c)) return combo->lineEdit();
        return qobject_cast<QLineEdit*>(c);
    }

    // Ctrl+S in the plan window, then the saved file read back.
    std::string SaveAndReopen(ui::planedit::PlanEditorWindow* w) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr && focus->window() == w ? focus : w, Qt::Key_S,
                        Qt::ControlModifier);
        EXPECT_EQ(core::app().DataModified, 0);
        // A copy, so that the path does not depend on what the reset does to the program state.
        const std::string path = core::app().CurrentDataPath;
        w->close();
        EXPECT_TRUE(apptest::WaitFor([] { return app::PlanEditorWindowOpen() == nullptr; }));
        EXPECT_EQ(datafile::ResetAndReadDataFile(path), 0);
        // Saved() now works from what was just read, so a change that never reached the file does
        // not show up here.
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
    const core::ColumnRecord c = plan.ColumnTable[2][0];
    // If the size were 135 already, the edit would change nothing and the test would prove
    // nothing.
    ASSERT_NE(c.Size, 135);
    ASSERT_TRUE(EditThroughTheMenu(w, GridPixel(w->PlanPicture(), c.X, c.Y),
                                   [](ui::members::PropDialog& d) {
                                       QLineEdit* size = Edit(d, "Combo1");
                                       size->selectAll();
                                       // The dialog takes the size with one decimal and the record
                                       // holds ten times that: 13.5 becomes 135.
                                       QTest::keyClicks(size, "13.5");
                                   }));
    EXPECT_EQ(plan.ColumnTable[2][0].Size, 135);
    EXPECT_FALSE(ui::planWindow().Selected(0)) << "the click selection ends with the menu";
    const std::string reopened = SaveAndReopen(w);
    ASSERT_NE(reopened, before);
    // The read-back column: only its size differs.
    int16_t k = -1;
    // Looked up by its grid position, so the check does not rely on the column having the same
    // index after reading; k stays -1 if it is gone.
    for (int16_t i = 0; i < plan.ColumnCount[2]; ++i)
        if (plan.ColumnTable[2][i].X == c.X && plan.ColumnTable[2][i].Y == c.Y) k = i;
    ASSERT_GE(k, 0);
    EXPECT_EQ(plan.ColumnTable[2][k].Size, 135);
    // With the old size put back, the whole project must equal the first one line for line, so any
    // other change made by the dialog or the saving shows up.
    plan.ColumnTable[2][k].Size = c.Size;
    EXPECT_EQ(Saved(), before);
}

TEST_F(PlanPropsQt, ABeamsGradeAndWidthChangedThroughTheMenuAreAllTheFileChanges) {
    ui::planedit::PlanEditorWindow* w = Open();
    ASSERT_NE(w, nullptr);
    auto& plan = core::plan();
    w->StageSelect(2)->click();
    w->ModeSelect(2)->click();
    int16_t entry = 0;
    while (entry < plan.BeamCount[2] && plan.BeamTable[2][entry].Kind != 1) ++entry;
    // The search stops at the count when there is no beam of kind 1, and the test cannot go on.
    ASSERT_LT(entry, plan.BeamCount[2]);
    // What "了解" always does to a beam, so that the comparison sees only the two fields.
    core::BeamRecord& b = plan.BeamTable[2][entry];
    // Done before both the saved text and the copy of the beam are taken, so these already hold
    // the values that confirming the dialog would write.
    core::NormaliseBeamEndHardware(b);
    if (b.WindBeam == 0) {
        b.WindSpan = b.WindHeight = b.WindVerticalLoad = 0;
        b.WindForceCoefficient = 1.0f;
    }
    const std::string before = Saved();
    const core::BeamRecord original = b;
    ui::ZoomCanvasWidget* pic = w->PlanPicture();
    const auto at =
        PixelPicking(pic, b.StartX, b.StartY, b.EndX, b.EndY, entry, ui::planedit::PickBeamAt);
    ASSERT_TRUE(at.has_value());
    ASSERT_TRUE(EditThroughTheMenu(w, *at, [](ui::members::PropDialog& d) {
        QTest::mouseClick(d.Control("ZaisyuSelect(5)"), Qt::LeftButton);
        QLineEdit* width = Edit(d, "Combo1(0)");
        width->selectAll();
        // As with the column size, the record holds ten times the typed number: 15.0 becomes 150.
        QTest::keyClicks(width, "15.0");
    }));
    EXPECT_EQ(plan.BeamTable[2][entry].Grade, 5);
    EXPECT_EQ(plan.BeamTable[2][entry].Width, 150);
    SaveAndReopen(w);
    int16_t k = -1;
    for (int16_t i = 0; i < plan.BeamCount[2]; ++i) {
        const auto& r = plan.BeamTable[2][i];
        // Both ends and the kind are compared, since beams of different kinds may run between the
        // same two points.
        if (r.StartX == original.StartX && r.StartY == original.StartY && r.EndX == original.EndX &&
            r.EndY == original.EndY && r.Kind == original.Kind)
            k = i;
    }
    ASSERT_GE(k, 0);
    EXPECT_EQ(plan.BeamTable[2][k].Grade, 5);
    EXPECT_EQ(plan.BeamTable[2][k].Width, 150);
    // Undoes just the two edited fields in memory; the comparison that follows then covers
    // everything else in the project.
    plan.BeamTable[2][k].Grade = original.Grade;
    plan.BeamTable[2][k].Width = original.Width;
    EXPECT_EQ(Saved(), before);
}

}  // namespace
