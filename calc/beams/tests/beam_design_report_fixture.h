#pragma once
// Design records on the small regular grid of the storey-level fixture, named X1.. and Y1..,
// with timber kind 1 named "スギ", limits of 1.0 and the report's work files as memory
// channels in file mode.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/preparation.h"
#include "calc/driver/tests/loads_fixture.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "core/text.h"
#include "datafile/file_channel.h"
#include "platform/printer_surface.h"
#include "report_engine/beam_sizing.h"
#include "report_engine/figure_services.h"
#include "report_engine/line_engine.h"
#include "report_engine/run_services.h"

namespace beamreporttest {

namespace eng = report::engine;
using Lines = std::vector<std::string>;

inline Lines SplitCrLfLines(const std::string& text) {
    Lines lines;
    for (std::size_t start = 0, at; (at = text.find("\r\n", start)) != std::string::npos;
         start = at + 2)
        lines.push_back(text.substr(start, at - start));
    return lines;
}

class BeamReportFixture : public loadstest::LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        auto& plan = core::plan();
        for (int16_t k = 1; k <= 9; ++k) {
            plan.GridNamesTyped(0, k) = "X" + std::to_string(k);
            plan.GridNamesTyped(1, k) = "Y" + std::to_string(k);
        }
        core::GridNameText();
        calc::SetBeamLevelNames();
        auto& g = core::general();
        g.TimberStrengthTable[1].Name = "スギ";
        g.BeamRatioLimits = {1, 1, 1, 1, 1, 1};
        g.BeamHardwareRatioLimit = 1;
        g.HeavySnowArea = 0;
        g.Notice1791Bracing = 0;
        core::SortHardwareTables();  // the hardware labels
        calc::ResetBeamDesign();
        ResetReportEngine();
        eng::InstallLineEngineHooks();
        core::app().PrintMode = 0;
        auto& e = eng::lineEngine();
        e.ReportFile = datafile::FileChannel::ForWritingText();
        e.LargeRatioFile = datafile::FileChannel::ForWritingText();
        core::ClearCalcMessages();
    }
    void TearDown() override {
        ResetReportEngine();
        core::app().PrintMode = 0;
    }

    // Makes the report a printer run onto `surface`.
    static void StartPrinterRun(platform::RecordingSurface& surface) {
        auto& e = eng::lineEngine();
        e.SpoolFreeSpace = [] { return std::optional<uint64_t>(uint64_t{1} << 40); };
        e.PageFootDateTime = [] { return std::string("2026/01/02  03:04:05"); };
        e.Printer = &surface;
        core::app().PrintMode = 1;
        core::app().PrintRunActive = -1;
        eng::BeginPrinterPages();
    }
    // What the printer run has drawn so far, one command a line.
    static std::string Printed(const platform::RecordingSurface& surface) {
        eng::FlushReportBlock();
        std::string all;
        for (const std::string& c : surface.Commands()) all += c + "\n";
        return all;
    }

    // The report engine as at program start; the model is kept.
    static void ResetReportEngine() {
        eng::ResetLineEngine();
        eng::printChoices() = eng::PrintChoices{};
        eng::ResetFigureServices();
        auto& lists = eng::topRatioLists();
        for (eng::TopRatioList* list :
             {&lists.TopRatios1, &lists.TopRatios2, &lists.TopRatios3, &lists.TopRatios4})
            eng::InitTopRatios(*list);
    }

    // A general beam of 120 x 240 mm, timber kind 1, appended to the level's design records.
    static calc::DesignBeamRecord& Beam(int16_t level, int16_t x1, int16_t y1, int16_t x2,
                                        int16_t y2) {
        AddDesignBeam(level, x1, y1, x2, y2, core::beam_kind::kGeneral);
        auto& r = calc::beamDesign()
                      .DesignBeamTable[level][calc::beamDesign().DesignBeamCount[level] - 1];
        r.TimberKind = 1;
        r.Width = 120;
        r.Depth = 240;
        return r;
    }

    // The report lines written so far, without their leading blank and trailing blanks.
    static Lines Report() {
        eng::FlushReportBlock();
        Lines out;
        for (const std::string& l : SplitCrLfLines(eng::lineEngine().ReportFile->Text()))
            out.push_back(core::TrimRight(l.empty() ? l : l.substr(1)));
        return out;
    }
    static Lines LargeRatioLines() {
        return SplitCrLfLines(eng::lineEngine().LargeRatioFile->Text());
    }
    // The lines of `lines` that begin with `start`.
    static Lines Starting(const Lines& lines, const std::string& start) {
        Lines found;
        for (const std::string& l : lines)
            if (l.rfind(start, 0) == 0) found.push_back(l);
        return found;
    }
    static Lines After(const Lines& lines, const std::string& line, std::size_t count) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line)
                return Lines(
                    lines.begin() + static_cast<long>(i) + 1,
                    lines.begin() + static_cast<long>(std::min(lines.size(), i + 1 + count)));
        ADD_FAILURE() << "no line " << line;
        return {};
    }
};

}  // namespace beamreporttest
