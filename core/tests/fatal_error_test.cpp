#include "core/fatal_error.h"

#include <gtest/gtest.h>

#include "platform/ui.h"

TEST(FatalError, RecordsTheBoxAndReturns) {
    platform::SetUi(nullptr);
    core::ShowFatalError(212);
    auto* ui = platform::headless();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->Shown().size(), 1u);
    EXPECT_EQ(ui->Shown()[0].text, "致命的エラー F212");
    EXPECT_EQ(ui->Shown()[0].buttons, platform::BoxButtons::Ok);
    EXPECT_EQ(ui->Shown()[0].icon, platform::BoxIcon::None);
}

#include "core/app_state.h"
#include "core/message_log.h"

// Inside a calculation no box waits: the internal error is an error line of the log, tallied
// for the run, and the run's closing line names each code with how often it came; the next
// run starts its tally afresh, and outside a run the box is shown again.
TEST(FatalError, InACalculationGoesIntoTheLogAndTheRunsTally) {
    platform::SetUi(nullptr);
    core::ClearCalcMessages();
    {
        const core::CalculationFaultScope run;
        EXPECT_TRUE(core::CalculationRunning());
        core::ShowFatalError(845);
        core::ShowFatalError(845, "床の領域\r\n2階");
        {
            const core::CalculationFaultScope inner;  // runs do not nest: the tally goes on
            core::ShowFatalError(515);
        }
        EXPECT_TRUE(core::CalculationRunning());
        core::NoteRemovedMember("壁（階：1 x0：3 y0：1 x1：5 y1：1）");
    }
    EXPECT_FALSE(core::CalculationRunning());
    EXPECT_TRUE(platform::headless()->Shown().empty());
    const std::string& log = core::app().MessageText;
    EXPECT_NE(log.find("    Error!    致命的エラー F845\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("    Error!    致命的エラー F845 床の領域 2階\r\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("    Error!    致命的エラー F515"), std::string::npos) << log;
    EXPECT_EQ(core::calculationFaults().internalErrors,
              (std::vector<std::string>{"F845", "F845", "F515"}));
    EXPECT_EQ(core::CalculationFaultsLine(),
              "    Error!    建物の全体を計算していません。削除した部材：壁（階：1 x0：3 y0：1 "
              "x1：5 y1：1）。致命的エラー：F845（2 回）、F515。");

    core::ShowFatalError(212);
    EXPECT_EQ(platform::headless()->Shown().size(), 1u);
    {
        const core::CalculationFaultScope next;
        EXPECT_FALSE(core::calculationFaults().Any());
        EXPECT_EQ(core::CalculationFaultsLine(), "");
    }
}

// An internal error whose line is no error line ("致命的エラー F410" of the report engine)
// still keeps the run from closing "ＯＫ！"; outside a run, or in the next clean one, it comes.
TEST(FatalError, AnInternalErrorOfTheRunKeepsItsOkLineAway) {
    platform::SetUi(nullptr);
    core::ClearCalcMessages();
    core::RestartErrorLineCount();
    {
        const core::CalculationFaultScope run;
        core::AddMessageLine("致命的エラー F410");
        core::NoteInternalError(410);
        core::AddOkLineUnlessErrorLogged();
    }
    EXPECT_EQ(core::app().MessageText.find("ＯＫ！"), std::string::npos) << core::app().MessageText;
    {
        const core::CalculationFaultScope next;
        core::AddOkLineUnlessErrorLogged();
    }
    EXPECT_NE(core::app().MessageText.find("ＯＫ！"), std::string::npos);
}
