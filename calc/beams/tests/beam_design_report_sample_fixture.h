#pragma once
// A calculation on a shipped sample house that stops right after the first beam work file, with
// the floors stood in as in the other sample runs (one cell of floor per column, grid mode) and
// the floor-diaphragm check and the line values it needs left out. The work folder and the data
// path point into a fresh temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "calc/beams/beam_design_run.h"
#include "calc/beams/beam_work_file.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/tests/sample_fixture.h"
#include "core/app_state.h"
#include "core/run_error.h"
#include "datafile/output_file.h"

namespace beamsampletest {

class SampleBeamResults : public loadstest::SampleSequence {
  protected:
    std::filesystem::path folder;
    std::string savedWorkFolder, savedDataPath;

    // Reads samples/<file> and prepares the folder named after `tag`.
    void Open(const std::string& file, const std::string& tag) {
        loadstest::LoadSampleHouse(file);
        folder = std::filesystem::temp_directory_path() / ("tml_" + tag + "_" + file);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        auto& a = core::app();
        savedWorkFolder = a.WorkFolder;
        savedDataPath = a.CurrentDataPath;
        a.WorkFolder = folder.string() + "/";
        a.CurrentDataPath = (folder / "house.Jdt").string();
        datafile::ClearOutputResults();
    }
    void TearDown() override {
        if (!folder.empty()) {
            core::app().WorkFolder = savedWorkFolder;
            core::app().CurrentDataPath = savedDataPath;
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
        datafile::ClearOutputResults();
        SampleSequence::TearDown();
    }

    void Calculate() {
        static const char* const kStop = "the sample run stops after the beam work file";
        auto& st = calc::calcSteps();
        loadstest::UseGridStandInFloors(600, 1300);
        st.RunDiaphragmCheck = [](calc::Run&) {};
        st.ComputeLineValuesForDiaphragm = [](calc::Run&) {};
        int written = 0;
        st.WriteBeamWorkFile = [&written](calc::Run&, int16_t mode) {
            calc::WriteBeamWorkFile(mode);
            ++written;
            throw core::RunError(0, kStop);
        };
        calc::driver().CalcMode = calc::calc_mode::kWallsAndLoads;
        calc::RunCalculation();
        ASSERT_EQ(written, 1) << ::testing::PrintToString(MessageLines());
    }
};

}  // namespace beamsampletest
