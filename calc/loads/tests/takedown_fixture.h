#pragma once
// A fresh two-storey plan on a 0.91 m grid whose grid cell map and column node map are written
// by hand, cell by cell, so that each test shows the framing the takedown walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/beams/load_paths.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/tests/loads_fixture.h"
#include "calc/loads/load_takedown.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace takedowntest {

class TakedownFixture : public loadstest::LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        auto& plan = core::plan();
        plan.ColumnNodeMap.Fill(-1);
        plan.GridCellMap.Fill(0);
        auto& d = calc::driver();
        d.BaseLevelInUse = -1;
        d.LowestPlaneStorey = 0;
        d.WallLoadHeightMode = 3;
        d.StoreyHeights[1] = 2.9f;
        d.StoreyHeights[2] = 2.8f;
        calc::loads().SnowFactorFull = 1;
        calc::ResetLoadPathTables();
    }
    static int32_t& Cell(int level, int qx, int qy) {
        return core::plan().GridCellMap(level, qx, qy);
    }

    // A column or strut of the level at grid node (x, y).
    static int16_t Column(int level, int16_t x, int16_t y) {
        auto& plan = core::plan();
        const int16_t k = plan.ColumnCount[level]++;
        auto& c = plan.ColumnTable[level][k];
        c = core::ColumnRecord{};
        c.X = x, c.Y = y;
        c.LoadPathHead = -1;
        c.MemberLoadHead = -1;
        Cell(level, 4 * x, 4 * y) = core::cell_bit::kColumn;
        plan.ColumnNodeMap(level, 4 * x, 4 * y) = k;
        return k;
    }
    // A beam of the level from grid (x1, y1) to (x2, y2) along X or Y: every point strictly
    // between its ends carries the beam word; the ends are left as they are.
    static void Beam(int level, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        const bool alongX = y1 == y2;
        const int32_t word = core::cell_bit::kBeam | (alongX ? 0 : 1);
        for (int q = 4 * (alongX ? x1 : y1) + 1; q < 4 * (alongX ? x2 : y2); ++q)
            Cell(level, alongX ? q : 4 * x1, alongX ? 4 * y1 : q) = word;
    }
    // A sill of the base level: beam record of kind 32, the sill word and its node-map code at
    // every point between its ends, the end bits at both ends.
    static int16_t Sill(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        auto& plan = core::plan();
        const int16_t k = plan.BeamCount[0]++;
        auto& b = plan.BeamTable[0][k];
        b = core::BeamRecord{};
        b.StartX = x1, b.StartY = y1, b.EndX = x2, b.EndY = y2;
        b.Kind = core::beam_kind::kSill;
        b.LoadPathHead = -1;
        const bool alongX = y1 == y2;
        const int32_t word = core::cell_bit::kSill | (alongX ? 0 : 1);
        for (int q = 4 * (alongX ? x1 : y1) + 1; q < 4 * (alongX ? x2 : y2); ++q) {
            const int qx = alongX ? q : 4 * x1, qy = alongX ? 4 * y1 : q;
            Cell(0, qx, qy) |= word;
            plan.ColumnNodeMap(0, qx, qy) = static_cast<int16_t>(calc::kBeamReceiverBase + k);
        }
        Cell(0, 4 * x1, 4 * y1) |= alongX ? core::cell_bit::kSillEndX1 : core::cell_bit::kSillEndY1;
        Cell(0, 4 * x2, 4 * y2) |= alongX ? core::cell_bit::kSillEndX2 : core::cell_bit::kSillEndY2;
        return k;
    }

    struct Record {
        int16_t source;
        float measureA, measureB;
        calc::SixLoads unitLoads, loads;
        std::string name;
    };
    static std::vector<Record> Chain(int32_t head) {
        std::vector<Record> out;
        const auto& list = calc::loadPaths().LoadPathList;
        for (int32_t i = head; i != -1; i = list[i].Next) {
            const auto& r = list[i];
            out.push_back({r.SourceCode, r.MeasureA, r.MeasureB, r.UnitLoads, r.Loads, r.Name});
        }
        return out;
    }
    static std::vector<Record> ColumnChain(int level, int16_t k) {
        return Chain(core::plan().ColumnTable[level][k].LoadPathHead);
    }
    static std::vector<Record> SillChain(int16_t k) {
        return Chain(core::plan().BeamTable[0][k].LoadPathHead);
    }

    static float Node(int c, int level, int x, int y) {
        return calc::takedown().NodeLoadTable(c, level, x, y);
    }

    static std::vector<std::string> LogLines() { return MessageLines(); }
};

}  // namespace takedowntest
