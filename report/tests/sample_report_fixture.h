#pragma once
// The report writers on a shipped sample after a calculation: the calculation steps and the
// driver's hooks back to the real ones around each test, and the cells of a box-drawn row by
// byte position.
#include <gtest/gtest.h>

#include <string>

#include "calc/driver/run_sequence.h"
#include "core/cp932.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "report/tests/chapter1_fixture.h"

class SampleReportFixture : public ChapterOneFixture {
  protected:
    void SetUp() override {
        ChapterOneFixture::SetUp();
        core::ClearCalcMessages();
        calc::ResetCalcSteps();
        calc::ResetCalcDriverHooks();
    }
    void TearDown() override {
        calc::ResetCalcSteps();
        calc::ResetCalcDriverHooks();
        ChapterOneFixture::TearDown();
    }

    // The number in bytes first..first+width-1 of a row (0 past its end).
    static double Cell(const std::string& row, size_t first, size_t width) {
        const std::string bytes = core::Utf8ToCp932(row);
        if (first - 1 >= bytes.size()) return 0;
        return core::ParseNumberOf(bytes.substr(first - 1, width));
    }
    static std::string CellText(const std::string& row, size_t first, size_t width) {
        const std::string bytes = core::Utf8ToCp932(row);
        if (first - 1 >= bytes.size()) return {};
        return core::Cp932ToUtf8(bytes.substr(first - 1, width));
    }
};
