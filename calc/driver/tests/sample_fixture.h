#pragma once
// A shipped sample house read into a fresh model for the storey-level steps.
#include <gtest/gtest.h>

#include <string>

#include "calc/driver/tests/loads_fixture.h"
#include "core/levels.h"
#include "datafile/new_project.h"
#include "datafile/read_file.h"

namespace loadstest {

// Reads samples/<file> over a model reset to the defaults.
inline void LoadSampleHouse(const std::string& file) {
    datafile::ResetToDefaults();
    const std::string path = std::string(TML_SOURCE_DIR) + "/samples/" + file;
    ASSERT_EQ(datafile::ReadDataFile(path), 0);
    core::SetStoreyNames(false);
}

class TwoStoreySample : public LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        LoadSampleHouse("two_storey_house.Jdt");
    }
};

}  // namespace loadstest
