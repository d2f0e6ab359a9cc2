// A designer's session in the framing-plan window of the running program on the two-storey
// sample: the pointer goes through the window system (the widget under it gets each event, as a
// user's mouse does), several actions follow one another, and the saved file is read back at the
// end. Placing after every kind of drawing, hovering and deleting on the front line, an undo
// after a save, a floor's strength through its dialog, the zoom keys wherever the focus is.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/drawing_windows_qt.h"
#include "app/tests/drawing_window_test.h"
#include "calc/beams/beam_lookups.h"
#include "core/app_state.h"
#include "core/plan.h"
#include "datafile/read_file.h"
#include "platform/ui.h"
#include "ui/common/zoom_canvas_qt.h"
#include "ui/members/prop_dialog_qt.h"
#include "ui/planedit/plan_editor_qt.h"
#include "ui/planedit/plan_picks.h"
#include "ui/planview/plan_hover.h"
#include "ui/planview/plan_window.h"

namespace {

using ui::planedit::PlanEditorWindow;
using Node = std::pair<int16_t, int16_t>;

class PlanSessionQt : public apptest::DrawingWindowTest {
  protected:
    void SetUp() override { Start("tml_plan_session"); }

    PlanEditorWindow* Open() {
        Form().RunCommand({"GraphInputItem", -1});
        PlanEditorWindow* w = app::PlanEditorWindowOpen();
        if (w == nullptr) return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_TRUE(apptest::WaitFor([w] { return w->isActiveWindow(); }));
        w->resize(1100, 760);
        QApplication::processEvents();
        return w;
    }

    // Opened, on `level` in input mode option `mode`.
    PlanEditorWindow* OpenOn(int16_t level, int mode) {
        PlanEditorWindow* w = Open();
        if (w == nullptr) return nullptr;
        w->StageSelect(level)->click();
        w->ModeSelect(mode)->click();
        EXPECT_EQ(ui::planWindow().CurrentLevel, level);
        return w;
    }

    // A window point of the grid node (i, j) as the plan shows it now.
    static QPoint NodeIn(PlanEditorWindow* w, int16_t i, int16_t j) {
        const auto& pw = ui::planWindow();
        ui::ZoomCanvasWidget* pic = w->PlanPicture();
        return pic->mapTo(w, QPoint(pic->PixelsX(pw.GridScreenX[static_cast<std::size_t>(i)]),
                                    pic->PixelsY(pw.GridScreenY[static_cast<std::size_t>(j)])));
    }
    static QPoint Between(PlanEditorWindow* w, Node a, Node b) {
        const QPoint p = NodeIn(w, a.first, a.second), q = NodeIn(w, b.first, b.second);
        return (p + q) / 2;
    }
    // The pointer moved to a window point and clicked there, through the window system.
    static void PointerTo(PlanEditorWindow* w, QPoint at) {
        QTest::mouseMove(w->windowHandle(), at);
        QApplication::processEvents();
    }
    static void ClickIn(PlanEditorWindow* w, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                        Qt::KeyboardModifiers mods = Qt::NoModifier) {
        PointerTo(w, at);
        QTest::mouseClick(w->windowHandle(), button, mods, at);
        QApplication::processEvents();
    }
    static void ClickNode(PlanEditorWindow* w, Node n) { ClickIn(w, NodeIn(w, n.first, n.second)); }

    // Acts on the member's property dialog once it shows (it runs modally inside the click).
    static std::unique_ptr<apptest::WhenReady> OnDialog(
        std::function<void(ui::members::PropDialog&)> act) {
        const auto shown = [] {
            return qobject_cast<ui::members::PropDialog*>(QApplication::activeModalWidget());
        };
        return std::make_unique<apptest::WhenReady>(
            [shown] { return shown() != nullptr; },
            [shown, act = std::move(act)] { act(*shown()); });
    }

    // Ctrl+S in the plan window (the window keeps the focus and the undo record).
    void SaveFromThePlan(PlanEditorWindow* w) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr && focus->window() == w ? focus : w, Qt::Key_S,
                        Qt::ControlModifier);
    }
    // The plan window closed and the saved file read back into the program.
    static void CloseAndReadBack(PlanEditorWindow* w) {
        const std::string path = core::app().CurrentDataPath;
        w->close();
        ASSERT_TRUE(apptest::WaitFor([] { return app::PlanEditorWindowOpen() == nullptr; }));
        ASSERT_EQ(datafile::ResetAndReadDataFile(path), 0);
    }
    static bool ColumnAt(int16_t level, Node n) {
        const auto& plan = core::plan();
        for (int16_t k = 0; k < plan.ColumnCount[level]; ++k)
            if (plan.ColumnTable[level][k].X == n.first && plan.ColumnTable[level][k].Y == n.second)
                return true;
        return false;
    }
    // Nodes of the level without a column that the plan shows, away from its first lines.
    static std::vector<Node> FreeNodes(PlanEditorWindow* w, int16_t level) {
        const auto& plan = core::plan();
        const QRect shown = w->PlanPicture()->geometry().adjusted(10, 10, -10, -10);
        std::vector<Node> free;
        for (int16_t j = static_cast<int16_t>(plan.GridCount[1] - 1); j >= 2; --j)
            for (int16_t i = 2; i < plan.GridCount[0]; ++i)
                if (calc::FindColumnAtNode(level, i, j) < 0 && shown.contains(NodeIn(w, i, j)))
                    free.emplace_back(i, j);
        return free;
    }
};

// Every drawing or editing action is followed by a click in column mode at a node that has no
// column: the column lands at that node, whatever was drawn last and at any zoom. The saved file
// holds every column where it was clicked and not the deleted wall.
TEST_F(PlanSessionQt, AfterEveryDrawingActionAClickPlacesTheColumnAtItsNode) {
    const int16_t level = 1;
    PlanEditorWindow* w = OpenOn(level, 0);
    ASSERT_NE(w, nullptr);
    auto& plan = core::plan();
    // Bays along X (a, a + 1 on line j), tried in turn until the member is taken.
    std::vector<std::pair<Node, Node>> bays;
    for (int16_t j = 1; j <= plan.GridCount[1]; ++j)
        for (int16_t i = 1; i < plan.GridCount[0]; ++i)
            bays.push_back({{i, j}, {static_cast<int16_t>(i + 1), j}});
    const auto twoClicks = [&](int mode,
                               const std::function<int()>& count) -> std::pair<Node, Node> {
        w->ModeSelect(mode)->click();
        const int before = count();
        for (const auto& [a, b] : bays) {
            ClickNode(w, a);
            ClickNode(w, b);
            if (count() > before) return {a, b};
        }
        ADD_FAILURE() << "no bay took the member of mode " << mode;
        return {};
    };
    const auto walls = [&] { return int{plan.WallCount[level - 1]}; };
    struct Action {
        const char* name;
        std::function<void()> run;
    };
    std::pair<Node, Node> wall, deleted;
    const std::vector<Action> actions = {
        {"wall", [&] { wall = twoClicks(4, walls); }},
        {"wall deleted",
         [&] {
             w->ModeSelect(4)->click();
             const int before = walls();
             ClickIn(w, Between(w, wall.first, wall.second), Qt::RightButton, Qt::AltModifier);
             EXPECT_EQ(walls(), before - 1);
             deleted = wall;
         }},
        {"bearing wall",
         [&] { twoClicks(1, [&] { return int{plan.BearingWallCount[level - 1]}; }); }},
        {"line load", [&] { twoClicks(5, [&] { return int{plan.LineLoadCount}; }); }},
        {"floor outline", [&] { twoClicks(6, [&] { return int{plan.FloorSegmentCount}; }); }},
        {"floor cells",
         [&] {
             w->ModeSelect(3)->click();
             ClickNode(w, {2, 2});
             ClickNode(w, {3, 3});
             EXPECT_EQ(ui::planWindow().InputPending, 0);
         }},
        {"zoomed in, a wall",
         [&] {
             Key(w, Qt::Key_PageUp);
             wall = twoClicks(4, walls);
         }},
    };
    std::vector<Node> placed;
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        action.run();
        w->ModeSelect(0)->click();
        const std::vector<Node> free = FreeNodes(w, level);
        ASSERT_FALSE(free.empty());
        const Node at = free.front();
        const int16_t columns = plan.ColumnCount[level];
        ClickNode(w, at);
        ASSERT_EQ(plan.ColumnCount[level], columns + 1);
        const core::ColumnRecord& c = plan.ColumnTable[level][columns];
        EXPECT_EQ((std::vector<int>{c.X, c.Y}), (std::vector<int>{at.first, at.second}));
        placed.push_back(at);
    }
    SaveFromThePlan(w);
    EXPECT_EQ(core::app().DataModified, 0);
    CloseAndReadBack(w);
    for (const Node& n : placed) EXPECT_TRUE(ColumnAt(level, n)) << n.first << "," << n.second;
    for (int16_t k = 0; k < plan.WallCount[level - 1]; ++k) {
        const auto& r = plan.WallTable[level][k];
        EXPECT_FALSE(r.X1 == deleted.first.first && r.Y1 == deleted.first.second &&
                     r.X2 == deleted.second.first && r.Y2 == deleted.second.second)
            << "the deleted wall";
    }
}

// A column on the front line Y1: its panel shows without covering the pointer and takes no
// click; Alt + right click there deletes the column, Backspace brings it back, Ctrl + right
// click opens its dialog; leaving the window hides the panel.
TEST_F(PlanSessionQt, AColumnOnTheFrontLineIsHoveredDeletedAndOpened) {
    const int16_t level = 1;
    PlanEditorWindow* w = OpenOn(level, 0);
    ASSERT_NE(w, nullptr);
    auto& plan = core::plan();
    int16_t k = -1;
    for (int16_t i = 0; i < plan.ColumnCount[level]; ++i) {
        const auto& c = plan.ColumnTable[level][i];
        if (calc::FindColumnAtNode(level, c.X, c.Y) == i &&
            (k < 0 || c.Y < plan.ColumnTable[level][k].Y))
            k = i;
    }
    ASSERT_GE(k, 0);
    const core::ColumnRecord column = plan.ColumnTable[level][k];
    const QPoint at = NodeIn(w, column.X, column.Y);
    ASSERT_GT(at.y(), w->height() / 2) << "the front line is in the lower half";

    QWidget* info = w->findChild<QWidget*>(QStringLiteral("InfoPicture"));
    ASSERT_NE(info, nullptr);
    PointerTo(w, at);
    ASSERT_TRUE(ui::hoverPanel().Visible);
    EXPECT_TRUE(info->isVisible());
    EXPECT_FALSE(info->geometry().contains(at)) << "the panel stands clear of the pointer";
    EXPECT_EQ(w->childAt(at), w->PlanPicture()) << "the plan under the pointer gets the mouse";

    const int16_t n = plan.ColumnCount[level];
    ClickIn(w, at, Qt::RightButton, Qt::AltModifier);
    ASSERT_EQ(plan.ColumnCount[level], n - 1);
    Key(w, Qt::Key_Backspace);
    ASSERT_EQ(plan.ColumnCount[level], n);

    bool opened = false;
    const auto dialog = OnDialog([&opened](ui::members::PropDialog& d) {
        opened = true;
        QTest::mouseClick(d.Control("CanselButton"), Qt::LeftButton);
    });
    ClickIn(w, at, Qt::RightButton, Qt::ControlModifier);
    EXPECT_TRUE(opened) << "Ctrl + right click opens the column's dialog";

    w->activateWindow();
    ASSERT_TRUE(apptest::WaitFor([w] { return w->isActiveWindow(); }));
    // Back on the column from another node (the node shown last is not described again).
    PointerTo(w, NodeIn(w, static_cast<int16_t>(column.X + 1), static_cast<int16_t>(column.Y + 1)));
    PointerTo(w, at);
    ASSERT_TRUE(ui::hoverPanel().Visible);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w, &leave);
    QApplication::processEvents();
    EXPECT_FALSE(ui::hoverPanel().Visible);
    EXPECT_FALSE(info->isVisible());
    w->close();
    ASSERT_TRUE(apptest::WaitFor([] { return app::PlanEditorWindowOpen() == nullptr; }));
}

// Delete, save, Backspace, close: the member back is a change, so closing asks to save, and the
// file saved then holds the member.
TEST_F(PlanSessionQt, AnUndoAfterASaveIsAChangeThatClosingAsksToSave) {
    const int16_t level = 1;
    PlanEditorWindow* w = OpenOn(level, 0);
    ASSERT_NE(w, nullptr);
    auto& plan = core::plan();
    const core::ColumnRecord column = plan.ColumnTable[level][0];
    const int16_t n = plan.ColumnCount[level];
    ClickIn(w, NodeIn(w, column.X, column.Y), Qt::RightButton, Qt::AltModifier);
    ASSERT_EQ(plan.ColumnCount[level], n - 1);
    SaveFromThePlan(w);
    ASSERT_EQ(core::app().DataModified, 0);
    Key(w, Qt::Key_Backspace);
    ASSERT_EQ(plan.ColumnCount[level], n);
    EXPECT_NE(core::app().DataModified, 0);

    platform::headless()->Clear();
    platform::headless()->QueueAnswer(platform::BoxAnswer::Cancel);
    EXPECT_FALSE(Form().close());
    const auto& asked = platform::headless()->Shown();
    ASSERT_EQ(asked.size(), 1u) << "closing asks to save";
    EXPECT_NE(asked[0].text.find("保存しますか"), std::string::npos);
    SaveFromThePlan(w);
    CloseAndReadBack(w);
    EXPECT_EQ(plan.ColumnCount[level], n);
    EXPECT_TRUE(ColumnAt(level, {column.X, column.Y}));
}

// Floor cells placed with two clicks, their dialog opened with Ctrl + right click, the strength
// typed, 了解, saved: the file holds the strength.
TEST_F(PlanSessionQt, AFloorsStrengthEditedThroughItsDialogIsSaved) {
    const int16_t level = 1;
    PlanEditorWindow* w = OpenOn(level, 3);
    ASSERT_NE(w, nullptr);
    auto& plan = core::plan();
    ClickNode(w, {2, 2});
    ClickNode(w, {3, 3});
    ASSERT_NE(plan.JoistPanelGrid(level, 2, 2).FloorCode, 0);
    bool edited = false;
    const auto dialog = OnDialog([&edited](ui::members::PropDialog& d) {
        auto* combo = qobject_cast<QComboBox*>(d.Control("Combo3"));
        if (combo == nullptr || combo->lineEdit() == nullptr) return;
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), "7.5");
        edited = true;
        QTest::mouseClick(d.Control("OkButton"), Qt::LeftButton);
    });
    ClickIn(w, Between(w, {2, 2}, {3, 3}), Qt::RightButton, Qt::ControlModifier);
    ASSERT_TRUE(edited) << "the floor's dialog opened";
    EXPECT_FLOAT_EQ(plan.JoistPanelGrid(level, 2, 2).ShearStrength, 7500.0f);
    SaveFromThePlan(w);
    CloseAndReadBack(w);
    EXPECT_FLOAT_EQ(core::plan().JoistPanelGrid(level, 2, 2).ShearStrength, 7500.0f);
}

// The zoom keys and the wheel act on the plan wherever the focus is in the window: after a
// level option was clicked (it has the focus) as before any click on the plan.
TEST_F(PlanSessionQt, TheZoomKeysAndWheelActWhereverTheFocusIs) {
    PlanEditorWindow* w = Open();
    ASSERT_NE(w, nullptr);
    const auto pitch = [] {
        return core::app().GridDisplayPitch[core::plan().GridMode == 1 ? 0 : 1];
    };
    QRadioButton* option = w->StageSelect(2);
    ClickIn(w, option->mapTo(w, option->rect().center()));
    ASSERT_TRUE(option->isChecked());
    int32_t before = pitch();
    Key(w, Qt::Key_PageUp);
    EXPECT_GT(pitch(), before) << "Page Up";
    before = pitch();
    Key(w, Qt::Key_PageDown);
    EXPECT_LT(pitch(), before) << "Page Down";
    before = pitch();
    ui::ZoomCanvasWidget* pic = w->PlanPicture();
    const QPointF centre(pic->width() / 2.0, pic->height() / 2.0);
    QWheelEvent wheel(centre, pic->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pic, &wheel);
    EXPECT_NE(pitch(), before) << "the wheel over the plan";
    w->close();
    ASSERT_TRUE(apptest::WaitFor([] { return app::PlanEditorWindowOpen() == nullptr; }));
}

// The toolbar's size boxes take what the member's fields hold and nothing else: a column size
// of 5000 cm, -10.5 cm or 0 and a beam width of 1500 cm turn their box red, and a press on the
// plan is refused with the invalid-value box and places nothing (nothing is cut to fit). So is a
// size still being typed. Mended, the sizes placed and saved are the ones typed.
TEST_F(PlanSessionQt, ASizeTheToolbarBoxCannotHoldIsRefusedNotCutToFit) {
    const int16_t level = 1;
    PlanEditorWindow* w = OpenOn(level, 0);
    ASSERT_NE(w, nullptr);
    auto& plan = core::plan();
    const auto looksWrong = [](QComboBox* box) {
        return box->lineEdit()->styleSheet().contains(QStringLiteral("#c00000"));
    };
    const auto type = [](QComboBox* box, const char* text) {
        box->lineEdit()->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
    };
    const auto refusedOnly = [] {
        const auto& shown = platform::headless()->Shown();
        // The refusal's own words; the field it names follows on the next line.
        return shown.size() == 1 &&
               shown[0].text.substr(0, shown[0].text.find('\n')) == "入力値が不正です。";
    };
    auto* size = w->findChild<QComboBox*>(QStringLiteral("Combo1"));
    ASSERT_NE(size, nullptr);
    const std::vector<Node> free = FreeNodes(w, level);
    ASSERT_FALSE(free.empty());
    const Node at = free.front();
    const int16_t columns = plan.ColumnCount[level];
    for (const char* typed : {"5000", "-10.5", "0", "-"}) {
        SCOPED_TRACE(typed);
        type(size, typed);
        EXPECT_EQ(looksWrong(size), std::string(typed) != "-")
            << "a number being typed looks as usual";
        platform::headless()->Clear();
        ClickNode(w, at);
        EXPECT_TRUE(refusedOnly());
        EXPECT_EQ(plan.ColumnCount[level], columns) << "nothing placed";
        EXPECT_TRUE(looksWrong(size));
    }
    type(size, "12.0");
    EXPECT_FALSE(looksWrong(size));
    ClickNode(w, at);
    ASSERT_EQ(plan.ColumnCount[level], columns + 1);
    EXPECT_EQ(plan.ColumnTable[level][columns].Size, 120);

    const int16_t beamLevel = 2;
    w->StageSelect(beamLevel)->click();
    w->ModeSelect(2)->click();
    ASSERT_EQ(ui::planWindow().InputMode, ui::input_mode::kBeams);
    auto* width = w->findChild<QComboBox*>(QStringLiteral("Combo5_0"));
    ASSERT_NE(width, nullptr);
    type(width, "1500");
    EXPECT_TRUE(looksWrong(width));
    const int16_t beams = plan.BeamCount[beamLevel];
    platform::headless()->Clear();
    ClickNode(w, {1, 1});
    EXPECT_TRUE(refusedOnly());
    EXPECT_EQ(ui::planWindow().InputPending, 0) << "the press began no beam";
    type(width, "13.5");
    Node from{}, to{};
    for (int16_t j = 1; j <= plan.GridCount[1] && plan.BeamCount[beamLevel] == beams; ++j)
        for (int16_t i = 1; i < plan.GridCount[0] && plan.BeamCount[beamLevel] == beams; ++i) {
            from = {i, j};
            to = {static_cast<int16_t>(i + 1), j};
            ClickNode(w, from);
            ClickNode(w, to);
        }
    ASSERT_EQ(plan.BeamCount[beamLevel], beams + 1);
    EXPECT_EQ(plan.BeamTable[beamLevel][beams].Width, 135);

    SaveFromThePlan(w);
    CloseAndReadBack(w);
    const auto& again = core::plan();
    bool column = false, beam = false;
    for (int16_t k = 0; k < again.ColumnCount[level]; ++k) {
        const auto& c = again.ColumnTable[level][k];
        if (c.X == at.first && c.Y == at.second) column = c.Size == 120;
    }
    for (int16_t k = 0; k < again.BeamCount[beamLevel]; ++k) {
        const auto& b = again.BeamTable[beamLevel][k];
        if (b.StartX == from.first && b.StartY == from.second && b.EndX == to.first &&
            b.EndY == to.second)
            beam = b.Width == 135;
    }
    EXPECT_TRUE(column) << "the column of 12.0 cm is in the file";
    EXPECT_TRUE(beam) << "the beam 13.5 cm wide is in the file";
}

// In the running program: a click on a node that has a column is refused with the reason on
// the box's second line; a column deleted with Alt + right click comes back with Ctrl+Z as
// with Backspace, and the file saved holds it once. The two-storey sample's roof-framing
// options carry their levels' names.
TEST_F(PlanSessionQt, ARefusalSaysWhyAndCtrlZBringsBackTheDeletedColumn) {
    const int16_t level = 1;
    PlanEditorWindow* w = OpenOn(level, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->StageSelect(5)->text(), QStringLiteral("１階小屋"));
    EXPECT_EQ(w->StageSelect(6)->text(), QStringLiteral("２階小屋"));
    EXPECT_TRUE(w->StageSelect(6)->isEnabled());
    EXPECT_EQ(w->StageSelect(7)->text(), QString()) << "a level the house has not";
    auto& plan = core::plan();
    const core::ColumnRecord column = plan.ColumnTable[level][0];
    const int16_t n = plan.ColumnCount[level];

    platform::headless()->Clear();
    ClickNode(w, {column.X, column.Y});
    const auto& shown = platform::headless()->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "その位置には入力できません。\r\n１階 " + plan.GridNames(0, column.X) +
                                 "," + plan.GridNames(1, column.Y) + " の柱と重なります。");
    EXPECT_EQ(plan.ColumnCount[level], n);

    ClickIn(w, NodeIn(w, column.X, column.Y), Qt::RightButton, Qt::AltModifier);
    ASSERT_EQ(plan.ColumnCount[level], n - 1);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr && focus->window() == w ? focus : w, Qt::Key_Z,
                    Qt::ControlModifier);
    ASSERT_EQ(plan.ColumnCount[level], n) << "Ctrl+Z brings the column back";
    SaveFromThePlan(w);
    CloseAndReadBack(w);
    int atNode = 0;
    for (int16_t k = 0; k < plan.ColumnCount[level]; ++k)
        if (plan.ColumnTable[level][k].X == column.X && plan.ColumnTable[level][k].Y == column.Y)
            ++atNode;
    EXPECT_EQ(atNode, 1);
    EXPECT_EQ(plan.ColumnCount[level], n);
}

}  // namespace
