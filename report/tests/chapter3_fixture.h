#pragma once
// A small two-storey plan for the chapter-3 writers: grid names X1.., Y1.., an empty column
// node map and load-path list, columns and records put in by hand, and helpers that read the
// cells of a box-drawn report row.
#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "calc/beams/load_paths.h"
#include "calc/driver/driver_state.h"
#include "calc/loads/load_takedown.h"
#include "core/cp932.h"
#include "core/app_state.h"
#include "core/levels.h"
#include "core/plan.h"
#include "core/text.h"
#include "report/chapter3.h"
#include "report_engine/run_services.h"
#include "report/tests/chapter1_fixture.h"

class ChapterThreeFixture : public ChapterOneFixture {
  protected:
    void SetUp() override {
        ChapterOneFixture::SetUp();
        auto& plan = core::plan();
        for (int k = 1; k < plan.MaxGrid; ++k) {
            plan.GridNamesTyped(0, k) = "X" + std::to_string(k);
            plan.GridNamesTyped(1, k) = "Y" + std::to_string(k);
        }
        core::GridNameText();
        plan.ColumnNodeMap.Fill(-1);
        plan.GridCount = {2, 2};
        calc::ResetLoadPathTables();
        Planes({2, 1});
        report::reportRun().Flags.MemberDesignDone = -1;
    }

    static void Planes(std::initializer_list<int16_t> levels) {
        auto& d = calc::driver();
        d.PlaneCount = 0;
        for (int16_t level : levels) d.PlaneLevels[d.PlaneCount++] = level;
    }

    // A column or strut of the level at grid node (x, y); its entry.
    static int16_t Column(int16_t level, int16_t x, int16_t y) {
        auto& plan = core::plan();
        const int16_t k = plan.ColumnCount[level]++;
        auto& c = plan.ColumnTable[level][k];
        c = core::ColumnRecord{};
        c.X = x, c.Y = y;
        c.LoadPathHead = -1;
        c.MemberLoadHead = -1;
        plan.ColumnNodeMap(level, 4 * x, 4 * y) = k;
        return k;
    }

    // A load-path record of case-0 unit load `unit` and delivered load `load` (the other
    // cases 0) on receiver `receiver` of the level.
    static void Record(int16_t level, int32_t receiver, int16_t code, float a1, float a2,
                       float unit, float load, const std::string& name = {}) {
        calc::SixLoads u{}, p{};
        u[0] = unit;
        p[0] = load;
        calc::AddLoadPathRecord(level, receiver, 0, code, a1, a2, u, p, name);
    }

    static void TickItems(std::initializer_list<int> items) {
        for (int i : items) {
            report::engine::printChoices().PrintItems[static_cast<size_t>(i)].Enabled = true;
            report::engine::printChoices().PrintItems[static_cast<size_t>(i)].Ticked = true;
        }
    }

    // The trimmed text of bytes first..first+width-1 of a report row.
    static std::string Cell(const std::string& row, int first, int width) {
        const std::string bytes = core::Utf8ToCp932(row);
        if (bytes.size() < static_cast<size_t>(first - 1)) return {};
        return core::Trim(core::Cp932ToUtf8(
            bytes.substr(static_cast<size_t>(first - 1), static_cast<size_t>(width))));
    }
    static bool IsDataRow(const std::string& row) {
        return row.rfind("│", 0) == 0 && row.find("─") == std::string::npos;
    }

    // The lines of the message log, without their link marks.
    static std::vector<std::string> MessageLines() {
        std::vector<std::string> lines;
        std::istringstream in(core::app().MessageText);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line.substr(3));
        }
        return lines;
    }

    std::vector<std::string> PrintedTexts() const {
        std::vector<std::string> all;
        for (const auto& page : Pages()) all.insert(all.end(), page.begin(), page.end());
        return all;
    }
};
