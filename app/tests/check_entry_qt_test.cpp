// The registration window's entry dialogs and the result-copy dialog inside the running
// program on the calculated two-storey sample: a double click on a beam opens the beam dialog,
// a typed load is registered; closed with a wrong load, it holds no command back; Esc in the
// column dialog changes nothing; the copy dialog takes
// the designed sections and the chosen hardware into the data and nothing else.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "app/drawing_windows_qt.h"
#include "app/tests/drawing_window_test.h"
#include "calc/beams/design_records.h"
#include "core/app_state.h"
#include "core/plan.h"
#include "platform/ui.h"
#include "report/report_run.h"
#include "ui/members/check_entry_qt.h"
#include "ui/members/member_check_qt.h"

namespace fs = std::filesystem;

namespace {

// Each dialog test arms a WhenReady action first and only then sends the double click or runs the
// menu command. The action works on the dialog while that call is still in progress, so the
// results can be checked on the very next line. Arming it afterwards would leave the dialog open
// with nobody to answer it.
class CheckEntryQt : public apptest::DrawingWindowTest {
  protected:
    void SetUp() override { Start("tml_check_entry"); }

    // A left click and a double click at the point, as Qt delivers them.
    static void DoubleClickAt(QWidget* w, QPoint at) {
        // QMouseEvent takes the point twice, relative to the widget and on the screen, and both
        // must name the same spot.
        const QPointF p(at), g(w->mapToGlobal(QPointF(at)));
        // The double-click event takes the place of the second press, so four events are sent:
        // press, release, double click, release.
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                               QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            // In Qt the single button is the one that caused the event, while the set of buttons
            // is what is still held after it. On a release the left button is therefore the cause,
            // but the set is empty.
            QMouseEvent e(t, p, g, Qt::LeftButton,
                          t == QEvent::MouseButtonRelease ? Qt::MouseButtons(Qt::NoButton)
                                                          : Qt::MouseButtons(Qt::LeftButton),
                          Qt::NoModifier);
            // sendEvent returns only when the widget has handled the event, so a dialog run by the
            // handler is already answered when this loop goes on. It does not take ownership,
            // which lets the event live on the stack.
            QApplication::sendEvent(w, &e);
        }
    }
    // Every text of a dialog's labels, buttons and boxes; its picture (named `png` in messages)
    // shows its texts.
    static std::vector<std::string> TextsAndPicture(QDialog* d, const char* png) {
        std::vector<std::string> texts{d->windowTitle().toStdString()};
        for (QLabel* l : d->findChildren<QLabel*>()) texts.push_back(l->text().toStdString());
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
            texts.push_back(b->text().toStdString());
        const QImage shot = d->grab().toImage();
        int dark = 0;
        // Each comparison adds 0 or 1, so `dark` counts the pixels with a grey value under 100 on
        // the scale 0 to 255. A blank light picture gives 0 and fails the limit of 200 below.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) dark += qGray(shot.pixel(x, y)) < 100;
        // An EXPECT is needed here: the ASSERT macros return without a value and do not compile in
        // a function that returns the texts.
        EXPECT_GT(dark, 200) << png << " shows its texts";
        return texts;
    }
    // The whole text must match, spaces included: " 1階" is not found by "1階".
    static bool Has(const std::vector<std::string>& texts, const char* t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    }
    // The result may be null, so callers assert on it before they use the window.
    ui::members::MemberCheckWindow* OpenWindow() {
        Form().RunCommand({"AnsAreaItem", -1});
        return app::MemberCheckWindowOpen();
    }
    // The first design beam of the shown level whose midpoint on the canvas picks it, and that
    // point; -1 when none does.
    static int PickableBeam(ui::members::MemberCheckWindow& w, QPoint& at) {
        auto& v = w.View();
        const int16_t level = v.ShownLevel();
        const auto& design = calc::beamDesign();
        ui::ZoomCanvasWidget* c = w.Canvas();
        for (int i = 0; i < design.DesignBeamCount[level]; ++i) {
            const auto& b = design.DesignBeamTable[level][i];
            // The midpoint is taken after the conversion to screen coordinates and rounded by
            // integer division: ends at 100 and 301 give 200.
            const int32_t x = (v.GridScreenX(b.StartX) + v.GridScreenX(b.EndX)) / 2;
            const int32_t y = (v.GridScreenY(b.StartY) + v.GridScreenY(b.EndY)) / 2;
            // Two coordinate systems meet here. PickAtClick works on the canvas's own coordinates,
            // while the mouse event and the rectangle test need widget pixels.
            at = QPoint(c->PixelsX(x), c->PixelsY(y));
            // Another member may lie over the midpoint and win the pick, so the beam counts only
            // if the pick returns its own index. A point outside the visible canvas is refused
            // too, as a click could not reach it.
            if (v.PickAtClick(x, y) == i && c->rect().contains(at)) return i;
        }
        // `at` now holds the last point tried, not a usable one, so callers must check the index
        // before they click.
        return -1;
    }
};

TEST_F(CheckEntryQt, DoubleClickOnABeamRegistersItWithTheTypedLoad) {
    Run(0);
    ui::members::MemberCheckWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    auto& v = w->View();
    w->ModeButton(1)->click();
    ASSERT_EQ(v.Mode(), ui::members::CheckMode::kBeams);
    // Starting from an empty list makes entry 0 below certain to be the beam registered by this
    // test.
    ASSERT_EQ(core::plan().CheckBeamCount, 0);
    const int16_t level = v.ShownLevel();
    const auto& design = calc::beamDesign();
    QPoint at;
    const int beam = PickableBeam(*w, at);
    ASSERT_GE(beam, 0);
    ui::ZoomCanvasWidget* c = w->Canvas();

    std::vector<std::string> texts;
    // The pointer is tested before the visibility because the dialog may not exist before its
    // first opening.
    apptest::WhenReady answer([&] { return w->BeamEntry() && w->BeamEntry()->isVisible(); },
                              [&] {
                                  ui::members::BeamEntryWindow* d = w->BeamEntry();
                                  // Selecting the old load makes the typed digits replace it;
                                  // otherwise 350 would be mixed with the text already in the box.
                                  d->UniformLoad()->selectAll();
                                  QTest::keyClicks(d->UniformLoad(), "350");
                                  // The texts and the picture have to be taken before the add
                                  // button is clicked, since that click closes the dialog.
                                  texts = TextsAndPicture(d, "check_entry_beam.png");
                                  d->AddButton()->click();
                              });
    DoubleClickAt(c, at);
    EXPECT_TRUE(Has(texts, "算定を行う梁の追加"));
    EXPECT_TRUE(Has(texts, "詳細に計算する"));
    const auto& plan = core::plan();
    ASSERT_EQ(plan.CheckBeamCount, 1);
    // The design table and the registration list are separate, so the new entry is matched by
    // level and both grid ends rather than by an index.
    const auto& b = design.DesignBeamTable[level][beam];
    const auto& r = plan.CheckBeamList[0];
    EXPECT_EQ((std::vector<int16_t>{r.Level, r.StartX, r.StartY, r.EndX, r.EndY}),
              (std::vector<int16_t>{level, b.StartX, b.StartY, b.EndX, b.EndY}));
    EXPECT_FLOAT_EQ(r.AddedLineLoad, 350);
    // The test never touches this choice, so the 1 is what the dialog registers when its settings
    // are left as they open.
    EXPECT_EQ(r.OutputResults, 1);
    EXPECT_EQ(v.Registration().Count, 0) << "a double click clears the selection afterwards";
    EXPECT_FALSE(w->BeamEntry()->isVisible());
}

// The beam dialog is kept for its next opening: closed by Esc or 取消 with a wrong load in its
// box, it holds nothing back. F5 calculates and Ctrl+S saves with no box naming its field, and
// the next opening shows the load as it was before.
TEST_F(CheckEntryQt, ABeamDialogClosedWithAWrongLoadHoldsNothingBack) {
    Run(0);
    ui::members::MemberCheckWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    w->ModeButton(1)->click();
    QPoint at;
    ASSERT_GE(PickableBeam(*w, at), 0);
    ui::ZoomCanvasWidget* c = w->Canvas();
    // Both rounds use the same window. The second one therefore also shows that the "1x" typed in
    // the first round is gone when the dialog opens again.
    for (const bool byEsc : {true, false}) {
        SCOPED_TRACE(byEsc ? "Esc" : "取消");
        std::string shown;
        // Without this flag a dialog that never opened would go unnoticed here, and the checks
        // after the double click would use a pointer that may be null.
        bool acted = false;
        apptest::WhenReady answer([&] { return w->BeamEntry() && w->BeamEntry()->isVisible(); },
                                  [&] {
                                      acted = true;
                                      ui::members::BeamEntryWindow* d = w->BeamEntry();
                                      shown = d->UniformLoad()->text().toStdString();
                                      // The box must have the focus when the dialog closes,
                                      // because leaving a field is the moment at which a wrong
                                      // entry could be held back.
                                      d->UniformLoad()->setFocus();
                                      d->UniformLoad()->selectAll();
                                      QTest::keyClicks(d->UniformLoad(), "1x");
                                      if (byEsc)
                                          QTest::keyClick(d->UniformLoad(), Qt::Key_Escape);
                                      else
                                          QTest::mouseClick(d->CancelButton(), Qt::LeftButton);
                                  });
        DoubleClickAt(c, at);
        ASSERT_TRUE(acted);
        EXPECT_EQ(shown, "0") << "the load as before";
        EXPECT_FALSE(w->BeamEntry()->isVisible());
        EXPECT_EQ(w->BeamEntry()->UniformLoad()->text().toStdString(), "0");
        // A few rounds of events let anything queued by the closing run first, so that a late
        // message box would be caught by the next check.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_TRUE(platform::headless()->Shown().empty());
        EXPECT_EQ(core::plan().CheckBeamCount, 0);
        // Cleared so that the -1 awaited below can come only from the calculation started by F5,
        // not from the earlier run or the previous round.
        report::reportRun().ResultTextNew = 0;
        QTest::keyClick(&Form(), Qt::Key_F5);
        // The text after the macro is evaluated only on failure, so reading the first box is no
        // problem when the list is empty.
        ASSERT_TRUE(platform::headless()->Shown().empty()) << platform::headless()->Shown()[0].text;
        ASSERT_TRUE(
            apptest::WaitFor([] { return report::reportRun().ResultTextNew == -1; }, 600000))
            << "F5 calculates";
        QTest::qWait(20);
        // Marked as changed by hand, so that the 0 expected after Ctrl+S proves that the save
        // really ran.
        core::app().DataModified = -1;
        QTest::keyClick(&Form(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(core::app().DataModified, 0) << "Ctrl+S saves";
        EXPECT_TRUE(platform::headless()->Shown().empty());
    }
}

TEST_F(CheckEntryQt, EscInTheColumnDialogChangesNothing) {
    Run(0);
    ui::members::MemberCheckWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    auto& v = w->View();
    auto& plan = core::plan();
    const int16_t level = v.ShownLevel();
    // The first column of the level is taken without a trial pick, unlike the beams; the click
    // goes to its grid point.
    const core::ColumnRecord col = plan.ColumnTable[level][0];
    ui::ZoomCanvasWidget* c = w->Canvas();
    const QPoint at(c->PixelsX(v.GridScreenX(col.X)), c->PixelsY(v.GridScreenY(col.Y)));
    // The saved text is compared as a whole, so a change in any stored field would show, not only
    // one in the column list.
    const std::string before = Saved();
    core::app().DataModified = 0;

    std::vector<std::string> texts;
    apptest::WhenReady answer([&] { return w->ColumnEntry() && w->ColumnEntry()->isVisible(); },
                              [&] {
                                  ui::members::ColumnEntryWindow* d = w->ColumnEntry();
                                  texts = TextsAndPicture(d, "check_entry_column.png");
                                  QTest::keyClick(d, Qt::Key_Escape);
                              });
    DoubleClickAt(c, at);
    EXPECT_TRUE(Has(texts, "算定を行う柱の追加"));
    EXPECT_TRUE(Has(texts, " 1階"));
    EXPECT_TRUE(Has(texts, "取消"));
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(core::app().DataModified, 0);
    // This is the command that copies the results into the data. It is disabled once the data
    // differ from what was calculated, so its state tells whether the results still count.
    EXPECT_TRUE(Form().Action({"CalcItem", 2})->isEnabled()) << "results stay valid";
}

TEST_F(CheckEntryQt, CopyDialogTakesTheDesignIntoTheDataAndNothingElse) {
    Run(0);
    auto& plan = core::plan();
    const auto& design = calc::beamDesign();
    ASSERT_TRUE(Form().Action({"CalcItem", 2})->isEnabled());
    const std::string before = Saved();
    // The state before the copy serves twice: to count what changed, and to put the copied fields
    // back at the end.
    auto beams = plan.BeamTable;
    auto columns = plan.ColumnTable;
    const auto beamCount = plan.BeamCount;
    const auto columnCount = plan.ColumnCount;
    // the designed section of every beam a span belongs to
    struct Section {
        int level, index;
        int16_t grade, width, depth;
    };
    // Only spans that come from the plan's beam table are taken, because only their SourceIndex is
    // a row of that table. If two spans name the same beam, both entries are checked against the
    // one row, so they must agree.
    std::vector<Section> designed;
    for (int level = 0; level <= 8; ++level)
        for (int k = 0; k < design.BeamSpanCount[level]; ++k) {
            const auto& s = design.BeamSpanTable[level][k];
            if (s.SourceTable == calc::span_source::kBeam)
                designed.push_back({level, s.SourceIndex, s.TimberKind, s.Width, s.Depth});
        }
    // With an empty list the loops below would pass without checking anything.
    ASSERT_FALSE(designed.empty());

    std::vector<std::string> texts;
    const auto copyWindow = [] {
        // The cast gives null both when no modal window is open and when it is some other dialog,
        // so the action waits for the right one.
        return dynamic_cast<ui::members::CopyResultsWindow*>(QApplication::activeModalWidget());
    };
    apptest::WhenReady answer([&] { return copyWindow() != nullptr; },
                              [&] {
                                  auto* d = copyWindow();
                                  EXPECT_TRUE(d->CopyBeams()->isChecked());
                                  EXPECT_FALSE(d->CreateOnWalls()->isChecked());
                                  // Switched off and on again, the beam box ends as it began; the
                                  // two clicks only show that the wall box follows it.
                                  d->CopyBeams()->click();
                                  EXPECT_FALSE(d->CreateOnWalls()->isEnabled());
                                  d->CopyBeams()->click();
                                  EXPECT_TRUE(d->CreateOnWalls()->isEnabled());
                                  texts = TextsAndPicture(d, "copy_results.png");
                                  d->OkButton()->click();
                              });
    Form().RunCommand({"CalcItem", 2});
    EXPECT_TRUE(Has(texts, "算定結果のコピー"));
    EXPECT_FALSE(Form().Action({"CalcItem", 2})->isEnabled());
    for (int level = 0; level <= 8; ++level) {
        EXPECT_EQ(plan.BeamCount[level], beamCount[level]) << "no beam created";
        EXPECT_EQ(plan.ColumnCount[level], columnCount[level]);
    }
    // The sections would also match if the design equalled the input, so at least one must differ
    // from the old value. A beam with several spans may be counted more than once, which does no
    // harm to a test for more than 0.
    int sectionsChanged = 0;
    for (const Section& s : designed) {
        const auto& b = plan.BeamTable[s.level][s.index];
        EXPECT_EQ((std::vector<int16_t>{b.Grade, b.Width, b.Depth}),
                  (std::vector<int16_t>{s.grade, s.width, s.depth}));
        auto& old = beams[s.level][s.index];
        sectionsChanged += old.Grade != b.Grade || old.Width != b.Width || old.Depth != b.Depth;
    }
    EXPECT_GT(sectionsChanged, 0);
    int hardwareChosen = 0;
    for (int level = 0; level <= 8; ++level)
        for (int i = 0; i < plan.ColumnCount[level]; ++i) {
            const auto& now = plan.ColumnTable[level][i];
            const auto& was = columns[level][i];
            // The head and the base of a column are checked alike, as pairs of the value now and
            // the value before.
            for (auto [n, w] : {std::pair{now.HeadHardware, was.HeadHardware},
                                std::pair{now.BaseHardware, was.BaseHardware}}) {
                if (n != w) {
                    EXPECT_EQ(w, -1) << "only automatic hardware is replaced";
                    ++hardwareChosen;
                }
            }
        }
    EXPECT_GT(hardwareChosen, 0);

    // putting the copied fields back gives the data file as it was
    for (const Section& s : designed) {
        // Only the three section fields are put back. Anything else the copy had touched would
        // stay and make the saved text differ.
        auto& b = plan.BeamTable[s.level][s.index];
        const auto& old = beams[s.level][s.index];
        b.Grade = old.Grade, b.Width = old.Width, b.Depth = old.Depth;
    }
    for (int level = 0; level <= 8; ++level)
        for (int i = 0; i < plan.ColumnCount[level]; ++i) {
            plan.ColumnTable[level][i].HeadHardware = columns[level][i].HeadHardware;
            plan.ColumnTable[level][i].BaseHardware = columns[level][i].BaseHardware;
        }
    EXPECT_EQ(Saved(), before);
}

TEST_F(CheckEntryQt, CopyDialogWithABoxOffLeavesItsPartAlone) {
    struct Case {
        const char* name;
        bool beams, hardware;
    };
    // Both cases switch the beams off; they differ only in the hardware, so the first must change
    // the data and the second must not.
    for (const Case& k : {Case{"beams off", false, true}, Case{"both off", false, false}}) {
        SCOPED_TRACE(k.name);
        // Calculated anew for each case, since the copy in the first one leaves the command
        // disabled and the data changed.
        Run(0);
        auto& plan = core::plan();
        const std::string before = Saved();
        const auto beams = plan.BeamTable;
        const auto beamCount = plan.BeamCount;
        core::app().DataModified = 0;
        const auto copyWindow = [] {
            return dynamic_cast<ui::members::CopyResultsWindow*>(QApplication::activeModalWidget());
        };
        apptest::WhenReady answer(
            [&] { return copyWindow() != nullptr; },
            [&] {
                auto* d = copyWindow();
                // With the beam box off this tick stays set but disabled, and it must not create
                // beams; the beam counts below check that.
                d->CreateOnWalls()->click();  // ticked, then left behind by the beam box
                if (!k.beams) d->CopyBeams()->click();
                EXPECT_EQ(d->CreateOnWalls()->isEnabled(), k.beams);
                if (!k.hardware) d->CopyHardware()->click();
                d->OkButton()->click();
            });
        Form().RunCommand({"CalcItem", 2});
        for (int level = 0; level <= 8; ++level) {
            // The counts must agree before the rows are compared, or the indexes would no longer
            // name the same beams.
            ASSERT_EQ(plan.BeamCount[level], beamCount[level]) << "no beam created";
            for (int i = 0; i < plan.BeamCount[level]; ++i) {
                const auto& b = plan.BeamTable[level][i];
                const auto& old = beams[level][i];
                EXPECT_EQ((std::vector<int16_t>{b.Grade, b.Width, b.Depth}),
                          (std::vector<int16_t>{old.Grade, old.Width, old.Depth}));
            }
        }
        if (k.hardware) {
            EXPECT_NE(Saved(), before) << "the hardware was copied";
            EXPECT_FALSE(Form().Action({"CalcItem", 2})->isEnabled());
        } else {
            // With nothing chosen, OK has to behave like a cancel: same data, no mark of a change,
            // results still usable.
            EXPECT_EQ(Saved(), before);
            EXPECT_EQ(core::app().DataModified, 0);
            EXPECT_TRUE(Form().Action({"CalcItem", 2})->isEnabled()) << "results stay valid";
        }
    }
}

}  // namespace
