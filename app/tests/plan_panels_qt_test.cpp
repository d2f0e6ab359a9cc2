// The option panels of the framing-plan window on the two-storey sample: on every level and
// in every input mode no caption of the panels shown is cut ("小屋梁(ﾀﾞﾐｰ)" included).
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QRadioButton>
#include <vector>

#include "app/drawing_windows_qt.h"
#include "app/tests/drawing_window_test.h"
#include "ui/general/tests/window_test_support.h"
#include "ui/planedit/plan_editor_qt.h"

namespace {

class PlanPanelsQt : public apptest::DrawingWindowTest {
  protected:
    void SetUp() override { Start("tml_plan_panels"); }
};

TEST_F(PlanPanelsQt, NoCaptionOfAShownPanelIsCut) {
    Form().RunCommand({"GraphInputItem", -1});
    ui::planedit::PlanEditorWindow* w = app::PlanEditorWindowOpen();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    for (int level : {1, 2}) {
        w->StageSelect(level)->click();
        for (int mode = 0; mode < 7; ++mode) {
            SCOPED_TRACE("level " + std::to_string(level) + " mode " + std::to_string(mode));
            w->ModeSelect(mode)->click();
            QApplication::processEvents();
            for (QGroupBox* panel : w->findChildren<QGroupBox*>()) {
                if (panel->isVisible()) {
                    EXPECT_EQ(windowtest::ClippedCaptions(panel), std::vector<std::string>{})
                        << panel->objectName().toStdString();
                }
            }
        }
    }
}

}  // namespace
