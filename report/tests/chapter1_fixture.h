#pragma once
// A building for the chapter-1 writers: fresh model, general items and calculation state, the
// report hooks installed, and helpers that collect what a writer produced.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/plan.h"
#include "report_engine/line_engine.h"
#include "report_engine/tests/engine_fixture.h"
#include "report/report_run.h"

class ChapterOneFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        calc::ResetCalcState();
        core::AllocateDataModel();
        core::general() = core::GeneralItems{};
        core::generalPrep() = core::GeneralPrep{};
        core::general().Routes.PolygonFloorDivision = 0;
        SetStoreys(2);
        report::ResetReportRun();
        report::InstallReportHooks();
    }
    void TearDown() override {
        report::ResetReportRun();
        calc::ResetCalcState();
        EngineFixture::TearDown();
    }

    static void SetStoreys(int16_t count, int16_t structureKind = 1, int16_t penthouse = 0) {
        auto& plan = core::plan();
        plan.StoreyCount = count;
        plan.StructureKind = structureKind;
        plan.PenthouseOn = penthouse;
        core::SetStoreyNames(false);
    }

    // Runs a writer in file mode into this test's work files and returns the lines of the
    // report file without the blank each line starts with, as text.
    template <class F>
    std::vector<std::string> FileOutput(F&& writer) {
        StartFileRun();
        writer();
        report::engine::FlushReportBlock();
        report::engine::CloseReportFiles(false);
        std::vector<std::string> lines;
        for (const std::string& l : FileLines(report::engine::lineEngine().ReportFilePath))
            lines.push_back(l.empty() ? l : l.substr(1));
        return lines;
    }

    // The report file's lines as the engine wrote them (CP932 bytes, with the leading blank).
    std::vector<std::string> RawFileLines() const {
        std::ifstream in(report::engine::lineEngine().ReportFilePath, std::ios::binary);
        std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t at; (at = raw.find("\r\n", start)) != std::string::npos; start = at + 2)
            lines.push_back(raw.substr(start, at - start));
        return lines;
    }

    static bool Contains(const std::vector<std::string>& lines, const std::string& text) {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    static int IndexOf(const std::vector<std::string>& lines, const std::string& text) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
};
