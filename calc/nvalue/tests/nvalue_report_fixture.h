#pragma once
// The N-value fixture with named grid lines, the choice lists, and report runs into work files
// under the test's temporary folder or onto a recording printer surface.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calc/nvalue/tests/nvalue_fixture.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "report_engine/line_engine.h"
#include "report_engine/tests/work_files.h"

namespace nvaluetest {

class NValueReportFixture : public NValueFixture {
  protected:
    void SetUp() override {
        NValueFixture::SetUp();
        core::FillChoiceLists();
        report::engine::InstallLineEngineHooks();
        NameGridLines();
        core::ClearCalcMessages();
        core::app().PrintMode = 0;
    }
    void TearDown() override { run_.Finish(); }

    void StartFileRun() { run_.StartFileRun(); }
    std::vector<std::string> EndFileRun() { return run_.EndFileRun(); }
    void StartPrinterRun(float pageHeightTwips = 16838.0f) {
        run_.StartPrinterRun(pageHeightTwips);
    }
    std::vector<std::string> PrintedTexts() const { return run_.PrintedTexts(); }
    platform::RecordingSurface& Surface() const { return *run_.Surface(); }

    enginetest::TestReportRun run_{std::filesystem::temp_directory_path() / "nvalue-report"};
};

}  // namespace nvaluetest
