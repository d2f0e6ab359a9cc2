#pragma once
// The shipped two-storey sample house read into a fresh model for the storey-level steps.
#include <gtest/gtest.h>

#include <string>

#include "calc/driver/tests/loads_fixture.h"
#include "core/levels.h"
#include "datafile/new_project.h"
#include "datafile/read_file.h"

namespace loadstest {

class TwoStoreySample : public LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        datafile::ResetToDefaults();
        const std::string path = std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.Jdt";
        ASSERT_EQ(datafile::ReadDataFile(path), 0) << ::testing::PrintToString(BoxTexts());
        core::SetStoreyNames(false);
    }
};

}  // namespace loadstest
