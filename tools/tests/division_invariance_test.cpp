// One floor, one answer: a generated house with polygon floor panels and oblique beams across
// them, mirrored in X, in Y or in both, or with its member rows in the other order, is the same
// structure, so the polygon floor division gives every member the same load area (the member
// mirrored with the plan). The houses come from the house generator as the comparison runs
// start it; the mirror image is the house's own model with every grid index turned about the
// middle of the lines it uses, written out and read back as a file.
#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/loads/floor_division_areas.h"
#include "calc/loads/load_takedown.h"
#include "calc/polyloads/beam_reactions.h"
#include "calc/polyloads/polygon_loads.h"
#include "calc/polyloads/tests/poly_fixture.h"
#include "core/plan.h"
#include "core/cp932.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"
#include "plan_geometry/grid_positions.h"
#include "plan_geometry/storey_outlines.h"
#include "tools/tests/tool_process.h"

namespace {

// The place of a member: its level, kind (1 column or strut, 2 design beam, 3 beam) and ends,
// the smaller end first; a column has two equal ends.
using Place = std::tuple<int, int, int, int, int, int>;
using Areas = std::map<Place, double>;

Place PlaceOf(int level, int kind, int x1, int y1, int x2, int y2) {
    if (std::pair{x2, y2} < std::pair{x1, y1}) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    return {level, kind, x1, y1, x2, y2};
}

// How a plan is turned: grid index i becomes last + 1 - i where mirrored.
struct Turn {
    bool x = false, y = false;
    int lastX = 0, lastY = 0;
    int X(int i) const { return x ? lastX + 1 - i : i; }
    int Y(int j) const { return y ? lastY + 1 - j : j; }
    Place Of(const Place& p) const {
        const auto [level, kind, x1, y1, x2, y2] = p;
        if (kind < 0) return p;  // no member
        return PlaceOf(level, kind, X(x1), Y(y1), X(x2), Y(y2));
    }
};

// The load area each member carries after the floor division of the model as read and checked.
Areas MemberAreas() {
    const auto& t = calc::polyLoads();
    const auto& plan = core::plan();
    const auto& design = calc::beamDesign();
    Areas areas;
    for (int32_t k = 0; k < t.LoadAreaCount; ++k) {
        const calc::LoadAreaRecord& r = t.LoadAreaList[k];
        double area = 0;
        for (const geometry::Region& side : r.SideAreas) area += geometry::Area(side);
        const calc::SupportMember m = calc::DecodeSupportRef(r.Level, r.MemberRef);
        Place place{r.Level, -1, 0, 0, 0, 0};  // no member
        if (m.Kind == 1) {
            const core::ColumnRecord& c = plan.ColumnTable[m.Level][m.Entry];
            place = PlaceOf(m.Level, 1, c.X, c.Y, c.X, c.Y);
        } else if (m.Kind == 2) {
            const calc::DesignBeamRecord& b = design.DesignBeamTable[m.Level][m.Entry];
            place = PlaceOf(m.Level, 2, b.StartX, b.StartY, b.EndX, b.EndY);
        } else if (m.Kind == 3) {
            const core::BeamRecord& b = plan.BeamTable[m.Level][m.Entry];
            place = PlaceOf(m.Level, 3, b.StartX, b.StartY, b.EndX, b.EndY);
        }
        areas[place] += area;
    }
    return areas;
}

// Reads, checks and divides the house at `file`; false (with a failure) when the plan check
// or the division stops.
bool Divide(const std::string& file, Areas& areas) {
    if (!polytest::ReadAndCheckPlan(file)) {
        ADD_FAILURE() << "the file is refused";
        return false;
    }
    if (plantest::LogLines().back() != "    ＯＫ！") {
        ADD_FAILURE() << "the plan check stops: " << plantest::LogLines()[1];
        return false;
    }
    geometry::BuildStoreyOutlines(0);
    geometry::BuildGridPositions();
    calc::ResetFloorCellAreas();
    calc::ResetLoadPathTables();
    core::ClearCalcMessages();
    calc::DistributeFloorLoads();
    if (calc::driver().FloorDivisionAbort != 0) {
        ADD_FAILURE() << "the floor division stops";
        return false;
    }
    areas = MemberAreas();
    return true;
}

// The largest grid index a record of the model uses in X and in Y.
std::pair<int, int> LastLines() {
    const auto& plan = core::plan();
    int lx = 0, ly = 0;
    auto use = [&](int x, int y) {
        lx = std::max(lx, x);
        ly = std::max(ly, y);
    };
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        for (int16_t k = 0; k < plan.BeamCount[level]; ++k) {
            const core::BeamRecord& b = plan.BeamTable[level][k];
            use(b.StartX, b.StartY);
            use(b.EndX, b.EndY);
        }
        for (int16_t k = 0; k < plan.ColumnCount[level]; ++k)
            use(plan.ColumnTable[level][k].X, plan.ColumnTable[level][k].Y);
        for (int x = 0; x < plan.MaxGrid; ++x)
            for (int y = 0; y < plan.MaxGrid; ++y)
                if (plan.JoistPanelGrid(level, x, y).FloorCode != 0) use(x + 1, y + 1);
    }
    for (int storey = 1; storey <= core::kLastStorey; ++storey) {
        for (int16_t k = 0; k < plan.BearingWallCount[storey - 1]; ++k) {
            const core::BearingWallRecord& w = plan.BearingWallTable[storey][k];
            use(std::max(w.X1, w.X2), std::max(w.Y1, w.Y2));
        }
        for (int16_t k = 0; k < plan.WallCount[storey - 1]; ++k) {
            const core::WallRecord& w = plan.WallTable[storey][k];
            use(std::max(w.X1, w.X2), std::max(w.Y1, w.Y2));
        }
    }
    for (int16_t k = 0; k < plan.LineLoadCount; ++k) {
        const core::LineLoadRecord& l = plan.LineLoadTable[k];
        use(std::max(l.X1, l.X2), std::max(l.Y1, l.Y2));
    }
    for (int16_t k = 0; k < plan.FloorSegmentCount; ++k) {
        const core::FloorSegmentRecord& s = plan.FloorSegmentTable[k];
        use(std::max(s.X1, s.X2), std::max(s.Y1, s.Y2));
    }
    for (int16_t k = 0; k < plan.FloorPanelCount; ++k) {
        const core::FloorPanelRecord& p = plan.FloorPanelTable[k];
        for (int v = 0; v < p.VertexCount; ++v) use(p.VertexX[v], p.VertexY[v]);
    }
    for (int16_t k = 0; k < plan.CheckBeamCount; ++k) {
        const core::CheckBeamRecord& b = plan.CheckBeamList[k];
        use(std::max(b.StartX, b.EndX), std::max(b.StartY, b.EndY));
    }
    return {lx, ly};
}

// A record's ends turned; where the turn puts the end that came first (X, then Y) last, the
// ends change places, so that every record keeps the order of ends it was stored in.
template <typename T>
bool TurnEnds(const Turn& turn, T& x1, T& y1, T& x2, T& y2) {
    const bool before = std::pair{x1, y1} < std::pair{x2, y2};
    x1 = static_cast<T>(turn.X(x1));
    x2 = static_cast<T>(turn.X(x2));
    y1 = static_cast<T>(turn.Y(y1));
    y2 = static_cast<T>(turn.Y(y2));
    const bool after = std::pair{x1, y1} < std::pair{x2, y2};
    if (before == after || std::pair{x1, y1} == std::pair{x2, y2}) return false;
    std::swap(x1, x2);
    std::swap(y1, y2);
    return true;
}

// The free end of a projecting or cantilevered beam, named from its start.
int16_t OtherEndKind(int16_t kind) {
    using namespace core::beam_kind;
    switch (kind) {
        case kProjectingFreeEnd:
            return kProjectingFreeStart;
        case kProjectingFreeStart:
            return kProjectingFreeEnd;
        case kCantileverFreeEnd:
            return kCantileverFreeStart;
        case kCantileverFreeStart:
            return kCantileverFreeEnd;
        default:
            return kind;
    }
}

// The model turned in place: grid spacings, members, walls, loads, cells and panels.
void TurnModel(const Turn& turn) {
    auto& plan = core::plan();
    ASSERT_EQ(plan.GridBendCount, 0) << "a house with axis bends has no mirror image here";
    for (const auto& [mirrored, direction, last] :
         {std::tuple{turn.x, 0, turn.lastX}, std::tuple{turn.y, 1, turn.lastY}}) {
        if (!mirrored) continue;
        std::vector<int32_t> spacing;
        for (int j = 1; j < last; ++j) spacing.push_back(plan.GridSpacingTable(direction, j));
        for (int j = 1; j < last; ++j)
            plan.GridSpacingTable(direction, j) = spacing[static_cast<std::size_t>(last - 1 - j)];
    }
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        for (int16_t k = 0; k < plan.BeamCount[level]; ++k) {
            core::BeamRecord& b = plan.BeamTable[level][k];
            if (TurnEnds(turn, b.StartX, b.StartY, b.EndX, b.EndY)) {
                std::swap(b.StartHardware, b.EndHardware);
                b.Kind = OtherEndKind(b.Kind);
            }
        }
        for (int16_t k = 0; k < plan.ColumnCount[level]; ++k) {
            core::ColumnRecord& c = plan.ColumnTable[level][k];
            c.X = static_cast<int16_t>(turn.X(c.X));
            c.Y = static_cast<int16_t>(turn.Y(c.Y));
        }
        std::vector<core::JoistPanelCell> cells;
        for (int x = 1; x < turn.lastX; ++x)
            for (int y = 1; y < turn.lastY; ++y) cells.push_back(plan.JoistPanelGrid(level, x, y));
        std::size_t n = 0;
        for (int x = 1; x < turn.lastX; ++x)
            for (int y = 1; y < turn.lastY; ++y) {
                // Cell x lies between lines x and x + 1: turned, between X(x + 1) and X(x).
                const int tx = turn.x ? turn.X(x + 1) : x, ty = turn.y ? turn.Y(y + 1) : y;
                plan.JoistPanelGrid(level, tx, ty) = cells[n++];
            }
    }
    for (int storey = 1; storey <= core::kLastStorey; ++storey) {
        for (int16_t k = 0; k < plan.BearingWallCount[storey - 1]; ++k) {
            core::BearingWallRecord& w = plan.BearingWallTable[storey][k];
            TurnEnds(turn, w.X1, w.Y1, w.X2, w.Y2);
        }
        for (int16_t k = 0; k < plan.WallCount[storey - 1]; ++k) {
            core::WallRecord& w = plan.WallTable[storey][k];
            TurnEnds(turn, w.X1, w.Y1, w.X2, w.Y2);
        }
    }
    for (int16_t k = 0; k < plan.LineLoadCount; ++k) {
        core::LineLoadRecord& l = plan.LineLoadTable[k];
        TurnEnds(turn, l.X1, l.Y1, l.X2, l.Y2);
    }
    for (int16_t k = 0; k < plan.FloorSegmentCount; ++k) {
        core::FloorSegmentRecord& s = plan.FloorSegmentTable[k];
        TurnEnds(turn, s.X1, s.Y1, s.X2, s.Y2);
    }
    for (int16_t k = 0; k < plan.FloorPanelCount; ++k) {
        core::FloorPanelRecord& p = plan.FloorPanelTable[k];
        for (int v = 0; v < p.VertexCount; ++v) {
            p.VertexX[v] = static_cast<int16_t>(turn.X(p.VertexX[v]));
            p.VertexY[v] = static_cast<int16_t>(turn.Y(p.VertexY[v]));
        }
    }
    for (int16_t k = 0; k < plan.CheckBeamCount; ++k) {
        core::CheckBeamRecord& b = plan.CheckBeamList[k];
        if (TurnEnds(turn, b.StartX, b.StartY, b.EndX, b.EndY))
            std::swap(b.StartHangerHardware, b.EndHangerHardware);
    }
}

// The beams and columns of every level in the other order.
void ReverseMemberRows() {
    auto& plan = core::plan();
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        for (int a = 0, b = plan.BeamCount[level] - 1; a < b; ++a, --b)
            std::swap(plan.BeamTable[level][a], plan.BeamTable[level][b]);
        for (int a = 0, b = plan.ColumnCount[level] - 1; a < b; ++a, --b)
            std::swap(plan.ColumnTable[level][a], plan.ColumnTable[level][b]);
    }
}

void WriteModel(const std::string& file) {
    std::ofstream(file, std::ios::binary) << core::Utf8ToCp932(
        datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0));
}

std::string Name(const Place& p) {
    const auto [level, kind, x1, y1, x2, y2] = p;
    std::ostringstream s;
    s << "level " << level << " kind " << kind << " (" << x1 << "," << y1 << ")-(" << x2 << ","
      << y2 << ")";
    return s.str();
}

class DivisionInvariance : public toolprocess::ToolProcess {
  protected:
    void SetUp() override { PrepareTool("make_random_house", "tml_division_invariance"); }
};

// A member's area may differ by the rounding of the crossings to the micrometre, which the
// mirror image rounds the other way: at most a few micrometres along members a few metres long.
constexpr double kRoundingArea = 1e-4;  // m2

TEST_F(DivisionInvariance, MirroredAndReorderedHousesGiveEveryMemberItsArea) {
    // Seeds 13 and 22 of rooms have obliques crossing between grid points (on levels 1 and 2),
    // the only ones among the first 60 of either kind.
    const struct {
        const char* panels;
        std::vector<int> seeds;
    } draws[] = {{"rooms", {1, 2, 3, 13, 22}}, {"triangles", {1, 2, 3, 4, 5}}};
    const struct {
        const char* what;
        bool x, y, reversed;
    } variants[] = {
        {"mirrored in X", true, false, false},
        {"mirrored in Y", false, true, false},
        {"mirrored in X and Y", true, true, false},
        {"member rows reversed", false, false, true},
    };
    filetest::ModelFixture model;
    for (const auto& d : draws) {
        for (int seed : d.seeds) {
            const std::string name = std::to_string(seed) + "_" + d.panels;
            SCOPED_TRACE(name);
            const std::string file = (dir_ / "in" / (name + ".Jdt")).string();
            QProcess p;
            p.start(
                QString::fromStdString(runner_.string()),
                {QString::number(seed), QString::fromStdString(file), QStringLiteral("--panels"),
                 QString::fromLatin1(d.panels), QStringLiteral("--oblique")});
            ASSERT_TRUE(p.waitForFinished(60000));
            ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            Areas drawn;
            if (!Divide(file, drawn)) continue;
            for (const auto& v : variants) {
                SCOPED_TRACE(v.what);
                ASSERT_EQ(datafile::ResetAndReadDataFile(file), 0);
                Turn turn{v.x, v.y, 0, 0};
                std::tie(turn.lastX, turn.lastY) = LastLines();
                TurnModel(turn);
                if (v.reversed) ReverseMemberRows();
                const std::string turned = (dir_ / "tmp" / (name + ".Jdt")).string();
                WriteModel(turned);
                Areas got;
                if (!Divide(turned, got)) continue;
                Areas want;
                for (const auto& [place, area] : drawn) want[turn.Of(place)] += area;
                for (const auto& [place, area] : want) {
                    const auto it = got.find(place);
                    const double other = it == got.end() ? 0 : it->second;
                    EXPECT_NEAR(other, area, kRoundingArea) << Name(place);
                }
                for (const auto& [place, area] : got) {
                    if (want.count(place) == 0) {
                        EXPECT_NEAR(area, 0, kRoundingArea) << Name(place) << " (new)";
                    }
                }
            }
        }
    }
}

}  // namespace
