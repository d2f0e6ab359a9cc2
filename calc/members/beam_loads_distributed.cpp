// The distributed loads of the beam under check: its added uniform load, the line loads lying on
// it, the walls standing on it, the floor and roof load of both planes and the wall under it.
// Loads are read in N/m and stored in N/cm.
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/members/beam_loads.h"
#include "core/general_prep.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace calc {

namespace {

// A stretch of the beam loaded by a line load or by walls: load and grid indices along the beam.
struct LoadPiece {
    float Load = 0;
    int16_t From = 0;
    int16_t To = 0;
};

// Error numbers of a wall under the beam: per kind of wall (0 wall, 1 bearing wall) and beam
// direction (0 along X, 1 along Y), the first of three (starts inside the span, ends inside it,
// a second wall).
constexpr int16_t kWallUnderErrors[2][2] = {{451, 454}, {457, 460}};
constexpr int16_t kWallModeError = 450;

bool OverThreshold(float v) {
    return std::fabs(v) > 0.0001f;
}

// The overlap of a member from (x1, y1) to (x2, y2) with the beam, along the beam; false when the
// member does not lie on the beam's line or only touches the span. An oblique beam takes none.
bool OverlapWithBeam(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t& from, int16_t& to) {
    const auto& b = currentBeamBlock();
    if (b.Direction == 0) {
        if (y1 != b.LineIndex || y2 != b.LineIndex || !(x1 < b.EndX && b.StartX < x2)) return false;
        from = core::MaxShort(b.StartX, x1);
        to = core::MinShort(b.EndX, x2);
        return true;
    }
    if (b.Direction == 1) {
        if (x1 != b.LineIndex || x2 != b.LineIndex || !(y1 < b.EndY && b.StartY < y2)) return false;
        from = core::MaxShort(b.StartY, y1);
        to = core::MinShort(b.EndY, y2);
        return true;
    }
    return false;
}

void CollectLineLoadPieces(std::vector<LoadPiece>& pieces) {
    const auto& plan = core::plan();
    const auto& b = currentBeamBlock();
    for (int16_t k = 0; k < plan.LineLoadCount; ++k) {
        const core::LineLoadRecord& r = plan.LineLoadTable[k];
        if (r.Level != b.Level) continue;
        LoadPiece piece{r.Load, 0, 0};
        if (OverlapWithBeam(r.X1, r.Y1, r.X2, r.Y2, piece.From, piece.To)) pieces.push_back(piece);
    }
    for (LoadPiece& piece : pieces) piece.Load = piece.Load / 100.0f;
}

// The entries of a storey's walls and bearing walls lying on one grid line, in table order.
struct LineWalls {
    std::vector<int16_t> Walls;
    std::vector<int16_t> BearingWalls;
};

// The walls of each storey per line: [storey][0] those with both ends on one Y line (along X,
// keyed by Y), [storey][1] those with both ends on one X line (along Y, keyed by X). A wall of
// no length is on both.
struct WallLines {
    int Scopes = 0;
    bool Listed = false;
    std::array<std::array<std::unordered_map<int16_t, LineWalls>, 2>, core::kLastStorey + 1> Lines;
};

WallLines& wallLines() {
    static WallLines lines;
    return lines;
}

void ClearWallLines() {
    auto& w = wallLines();
    for (auto& storey : w.Lines)
        for (auto& direction : storey) direction.clear();
    w.Listed = false;
}

template <class Record>
void ListWalls(std::array<std::unordered_map<int16_t, LineWalls>, 2>& storey, const Record& r,
               int16_t k, std::vector<int16_t> LineWalls::*list) {
    if (r.Y1 == r.Y2) (storey[0][r.Y1].*list).push_back(k);
    if (r.X1 == r.X2) (storey[1][r.X1].*list).push_back(k);
}

void ListWallLines() {
    const auto& plan = core::plan();
    auto& w = wallLines();
    ClearWallLines();
    for (int s = core::kFirstStorey; s <= core::kLastStorey; ++s) {
        auto& storey = w.Lines[static_cast<std::size_t>(s)];
        for (int16_t k = 0; k < plan.WallCount[s - 1]; ++k)
            ListWalls(storey, plan.WallTable[s][k], k, &LineWalls::Walls);
        for (int16_t k = 0; k < plan.BearingWallCount[s - 1]; ++k)
            ListWalls(storey, plan.BearingWallTable[s][k], k, &LineWalls::BearingWalls);
    }
    w.Listed = true;
}

// Calls visit(k) in table order for the entries k of storey s's walls (bearing: its bearing
// walls) that may lie on the beam's line: within a scope those listed on it (none for an
// oblique beam, which takes no walls), else every entry.
template <class Visit>
void VisitWallsOnLine(int16_t s, bool bearing, Visit visit) {
    const auto& plan = core::plan();
    const auto& b = currentBeamBlock();
    auto& w = wallLines();
    if (w.Scopes > 0 && s >= core::kFirstStorey && s <= core::kLastStorey) {
        if (b.Direction != 0 && b.Direction != 1) return;
        if (!w.Listed) ListWallLines();
        const auto& lines =
            w.Lines[static_cast<std::size_t>(s)][static_cast<std::size_t>(b.Direction)];
        const auto found = lines.find(b.LineIndex);
        if (found == lines.end()) return;
        for (const int16_t k : bearing ? found->second.BearingWalls : found->second.Walls) visit(k);
        return;
    }
    const int16_t count = bearing ? plan.BearingWallCount[s - 1] : plan.WallCount[s - 1];
    for (int16_t k = 0; k < count; ++k) visit(k);
}

bool StoreyInBuilding(int s) {
    const auto& plan = core::plan();
    return s >= plan.LowestStorey && s <= plan.TopStorey;
}

// Wall marks per row (0 inner walls, 1 walls on the outline): segment i (from grid i to i + 1
// along the beam) carries a wall.
using WallMarks = std::array<std::vector<bool>, 2>;

void MarkWall(WallMarks& marks, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t sideCode) {
    int16_t from = 0, to = 0;
    if (!OverlapWithBeam(x1, y1, x2, y2, from, to)) return;
    auto& row = marks[sideCode != 0 ? 1 : 0];
    for (int i = from; i < to; ++i) row[static_cast<std::size_t>(i)] = true;
}

// One pass over the walls of storey s standing on the beam: ordinary walls with the bearing
// walls (partition 0) or partition walls (partition 1); the runs of marked segments become pieces
// of the row's wall weight times the factor.
void CollectWallsOnBeam(int16_t s, int16_t partition, float factor,
                        std::vector<LoadPiece>& pieces) {
    const auto& plan = core::plan();
    const auto& b = currentBeamBlock();
    const auto& prep = core::generalPrep();
    WallMarks marks;
    // Marks beyond the span are never read: the overlap ends at the beam's end.
    for (auto& row : marks)
        row.assign(static_cast<std::size_t>(std::max<int16_t>(b.SpanTo, 0)) + 1, false);
    VisitWallsOnLine(s, false, [&](int16_t k) {
        const core::WallRecord& w = plan.WallTable[s][k];
        if (w.PartitionFlag == partition) MarkWall(marks, w.X1, w.Y1, w.X2, w.Y2, w.SideCode);
    });
    if (partition == 0) {
        VisitWallsOnLine(s, true, [&](int16_t k) {
            const core::BearingWallRecord& w = plan.BearingWallTable[s][k];
            MarkWall(marks, w.X1, w.Y1, w.X2, w.Y2, w.SideCode);
        });
    }
    const std::size_t first = pieces.size();
    for (int r = 0; r < 2; ++r) {
        const float unit = r == 0 ? prep.InnerWallDeadLoads[static_cast<std::size_t>(s)].Total
                                  : prep.OuterWallDeadLoads[static_cast<std::size_t>(s)].Total;
        const float w = unit * driver().StoreyHeights[s];
        const auto& row = marks[static_cast<std::size_t>(r)];
        int i = b.SpanFrom;
        while (i < b.SpanTo) {
            if (!row[static_cast<std::size_t>(i)]) {
                ++i;
                continue;
            }
            int j = i + 1;
            while (j < b.SpanTo && row[static_cast<std::size_t>(j)]) ++j;
            pieces.push_back({w, static_cast<int16_t>(i), static_cast<int16_t>(j)});
            i = j + 1;
        }
    }
    for (std::size_t k = first; k < pieces.size(); ++k)
        pieces[k].Load = pieces[k].Load / 100.0f * factor;
}

// The wall under the beam, half its weight per cm; found is false when there is none.
struct WallUnder {
    bool Found = false;
    float Load = 0;
};

void CheckWallUnder(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t sideCode, int wallKind,
                    int16_t& remembered, bool& found) {
    const auto& b = currentBeamBlock();
    int16_t from = 0, to = 0;
    if (!OverlapWithBeam(x1, y1, x2, y2, from, to)) return;
    const bool alongX = b.Direction == 0;
    const int16_t code = kWallUnderErrors[wallKind][alongX ? 0 : 1];
    if (from != (alongX ? b.StartX : b.StartY)) LogBeamFatalError(code, b.Level);
    if (to != (alongX ? b.EndX : b.EndY))
        LogBeamFatalError(static_cast<int16_t>(code + 1), b.Level);
    remembered = sideCode;
    if (found)
        LogBeamFatalError(static_cast<int16_t>(code + 2), b.Level);
    else
        found = true;
}

WallUnder FindWallUnder() {
    const auto& plan = core::plan();
    const auto& b = currentBeamBlock();
    WallUnder result;
    const int16_t s = b.Level;
    if (!StoreyInBuilding(s)) return result;
    int16_t side = 0;
    bool found = false;
    VisitWallsOnLine(s, false, [&](int16_t k) {
        const core::WallRecord& w = plan.WallTable[s][k];
        if (w.PartitionFlag == 0)
            CheckWallUnder(w.X1, w.Y1, w.X2, w.Y2, w.SideCode, 0, side, found);
    });
    VisitWallsOnLine(s, true, [&](int16_t k) {
        const core::BearingWallRecord& w = plan.BearingWallTable[s][k];
        CheckWallUnder(w.X1, w.Y1, w.X2, w.Y2, w.SideCode, 1, side, found);
    });
    if (!found) return result;
    const auto& prep = core::generalPrep();
    const float unit = side != 0 ? prep.OuterWallDeadLoads[static_cast<std::size_t>(s)].Total
                                 : prep.InnerWallDeadLoads[static_cast<std::size_t>(s)].Total;
    result.Found = true;
    result.Load = unit * driver().StoreyHeights[s] / 100.0f * 0.5f;
    return result;
}

ComponentValues VerticalLoad(float load) {
    ComponentValues v{};
    v[0] = load;
    v[18] = load;
    return v;
}

}  // namespace

WallLinesScope::WallLinesScope() {
    if (wallLines().Scopes++ == 0) ClearWallLines();
}

WallLinesScope::~WallLinesScope() {
    if (--wallLines().Scopes == 0) ClearWallLines();
}

void ForgetWallLines() {
    wallLines().Listed = false;
}

void AddDistributedBeamLoads() {
    const auto& b = currentBeamBlock();
    const int16_t mode = driver().WallLoadHeightMode;
    std::vector<LoadPiece> linePieces;
    std::vector<LoadPiece> wallPieces;
    CollectLineLoadPieces(linePieces);
    const auto above = static_cast<int16_t>(b.Level + 1);
    const bool wallsAbove = StoreyInBuilding(above);
    if (mode > 1 && wallsAbove) {
        float factor = 0;
        if (mode == 2)
            factor = 1.0f;
        else if (mode == 3)
            factor = 0.5f;
        else
            LogBeamFatalError(kWallModeError, b.Level);
        CollectWallsOnBeam(above, 0, factor, wallPieces);
    }
    if (wallsAbove) CollectWallsOnBeam(above, 1, 1.0f, wallPieces);
    WallUnder under;
    if (mode > 1) under = FindWallUnder();

    if (OverThreshold(b.AddedUniformLoad))
        AddBeamLoadItem(beam_load_kind::kAddedUniform, b.SpanFrom, b.SpanTo,
                        VerticalLoad(b.AddedUniformLoad));
    const auto whole = [&b](const LoadPiece& p) {
        return p.From == b.SpanFrom && p.To == b.SpanTo;
    };
    for (const LoadPiece& p : linePieces) {
        AddBeamLoadItem(whole(p) ? beam_load_kind::kLineLoadWhole : beam_load_kind::kLineLoadPart,
                        p.From, p.To, VerticalLoad(p.Load));
    }
    for (const LoadPiece& p : wallPieces) {
        AddBeamLoadItem(whole(p) ? beam_load_kind::kWallsOnWhole : beam_load_kind::kWallsOnPart,
                        p.From, p.To, VerticalLoad(p.Load));
    }
    const float vertical = b.FloorLoads[PlaneCase(0, 0)] + b.FloorLoads[PlaneCase(1, 0)];
    if (OverThreshold(vertical)) {
        ComponentValues v{};
        v[0] = vertical;
        v[18] = b.FloorLoads[PlaneCase(0, 1)] + b.FloorLoads[PlaneCase(1, 1)];
        v[1] = b.FloorSnowLoads[0] + b.FloorSnowLoads[1];
        AddBeamLoadItem(beam_load_kind::kFloor, b.SpanFrom, b.SpanTo, v);
    }
    if (mode == 3 && under.Found) {
        const bool alongX = b.Direction == 0;
        AddBeamLoadItem(beam_load_kind::kWallUnder, alongX ? b.StartX : b.StartY,
                        alongX ? b.EndX : b.EndY, VerticalLoad(under.Load));
    }
}

}  // namespace calc
