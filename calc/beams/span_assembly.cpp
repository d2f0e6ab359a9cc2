/*
 * Turns the plan members of a level into span records and then into design beams cut at their
 * supports. BuildSpanRecords takes the beams first and then the wall lines with no beam along
 * them; BuildDesignBeams cuts the beam spans and resolves their end hardware; SortDesignBeams
 * orders the pieces by direction and position. The passes share the tables of beamDesign() and
 * read the occupancy map, which must match the plan before they run. Only the span count is reset
 * here, so the level's design-beam count has to be 0 beforehand.
 */
#include "calc/beams/span_assembly.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/plan_check.h"
#include "calc/driver/plan_messages.h"
#include "edit/occupancy.h"
#include "core/fatal_error.h"
#include "core/general_items.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace calc {

namespace {

// Table value of a beam piece's end until SetEndHardware assigns one; it remains when an automatic
// end finds no applicable rule.
constexpr int16_t kNoTable = -999;
// Stands in place of a hardware number that is still to be chosen, together with -1 in
// HardwareToChoose.
constexpr int16_t kChooseHardware = -88;

bool Occupied(int16_t level, int32_t code, int x, int y) {
    // The map has four steps per grid step: node 3 lies at 12, and 13 is a point just past it on
    // the way to node 4.
    return core::MemberKindHas(code, core::plan().OccupancyMap(level, x, y)) != 0;
}

// A level whose table is full refuses the calculation; said once per level and table.
void ReportTableFull(int16_t level) {
    LogPlanLine(kErrorPrefix + LevelCaption(level) +
                "の横架材が多すぎて、梁の設計表に入りません。計算出来ません。");
    ++driver().CalcAbort;
}

// 0 when a general or projecting beam passes the end (it rests on that beam), else 1 when a
// column stands at the node, else 0.
int16_t JointFlag(int16_t level, int16_t x, int16_t y) {
    const auto& plan = core::plan();
    if (Occupied(level, core::occ_question::kGeneralOrProjecting, 4 * x, 4 * y)) return 0;
    return core::MemberClassIs(0x4000, plan.GridCellMap(level, 4 * x, 4 * y)) != 0 ? 1 : 0;
}

// Table and number of one end with hardware code c.
void SetEndHardware(DesignBeamRecord& r, int k, int16_t code, int16_t level, int16_t beamKind,
                    int16_t jointFlag) {
    auto& design = beamDesign();
    const auto& plan = core::plan();
    const auto& auto_kinds = core::general().HardwareBeamKinds;
    if (code == core::beam_hardware::kAuto) {
        // Above the top storey no automatic choice is made, and the end keeps the table and number
        // set by the caller.
        if (level > plan.TopStorey) return;
        int16_t option = 0;
        // The first matching bit wins, in the order 1, 4, 2, so a kind with bits 1 and 4 uses
        // option 0. An option of 0 means no hardware; another value leaves the choice open and
        // raises the request flag for the whole design.
        if ((beamKind & 1) != 0)
            option = auto_kinds[0];
        else if ((beamKind & 4) != 0)
            option = auto_kinds[3];
        else if ((beamKind & 2) != 0)
            option = auto_kinds[1];
        else
            return;
        r.EndHardwareTable[k] = jointFlag;
        if (option != 0) {
            r.EndHardwareNumber[k] = kChooseHardware;
            r.HardwareToChoose[k] = -1;
            design.JointHardwareChoiceRequested = -1;
        } else {
            r.EndHardwareNumber[k] = 0;
        }
    } else if (code < 11) {
        // An explicit code holds both table and number: 7 is number 7 of table 0, 13 is number 3
        // of table 1, and 23 is number 3 of table 2.
        r.EndHardwareTable[k] = 0;
        r.EndHardwareNumber[k] = code;
    } else if (code < 20) {
        r.EndHardwareTable[k] = 1;
        r.EndHardwareNumber[k] = static_cast<int16_t>(code - 10);
    } else {
        r.EndHardwareTable[k] = 2;
        r.EndHardwareNumber[k] = static_cast<int16_t>(code - 20);
    }
}

// Both X values come before the Y values, unlike the argument order of GetSpanSourceEnds. The
// pieces are filled by position, so a change of the field order would silently mix up coordinates.
struct PieceEnds {
    int16_t startX, endX, startY, endY, kind;
};

// Class of a design beam for the sort: 0 along X, 1 along Y, 2 oblique.
int DirectionClass(const DesignBeamRecord& r) {
    if (r.StartY == r.EndY) return 0;
    if (r.StartX == r.EndX) return 1;
    return 2;
}

// Beams along X are ordered row by row, beams along Y column by column, and oblique ones by start
// point and then end Y. The order is strict: for two beams with equal keys neither comes before
// the other.
bool ComesBefore(const DesignBeamRecord& a, const DesignBeamRecord& b) {
    const int ca = DirectionClass(a);
    const int cb = DirectionClass(b);
    if (ca != cb) return ca < cb;
    if (ca == 0) return std::pair(a.StartY, a.StartX) < std::pair(b.StartY, b.StartX);
    if (ca == 1) return std::pair(a.StartX, a.StartY) < std::pair(b.StartX, b.StartY);
    return std::tuple(a.StartX, a.StartY, a.EndY) < std::tuple(b.StartX, b.StartY, b.EndY);
}

}  // namespace

std::string LevelCaption(int16_t level) {
    const auto& plan = core::plan();
    // Levels from 5 up are the roof spaces of the storeys four below, so level 6 takes the name of
    // storey 2 with the suffix.
    if (level >= 5) return plan.StoreyNames[level - 4] + "小屋";
    return plan.StoreyNames[level];
}

void RunPlanCheckWithMap(int16_t flag) {
    // The map is rebuilt first because spans and pieces are decided from it; an old map would show
    // beams and columns that have since moved.
    core::RebuildOccupancyMap();
    RunPlanCheck(flag);
}

// The spans must exist before the pieces are cut from them. Sorting moves only the design beams,
// so their SpanIndex values stay valid.
void AssembleLevelDesignBeams(int16_t level) {
    BuildSpanRecords(level);
    BuildDesignBeams(level);
    SortDesignBeams(level);
}

void BuildSpanRecords(int16_t level) {
    auto& design = beamDesign();
    const auto& plan = core::plan();
    design.BeamSpanCount[level] = 0;
    auto append = [&](int16_t table, int16_t index, int16_t autoSize, int16_t deflection,
                      int16_t deleted) {
        const int16_t entry = AppendSpanRecord(level);
        if (entry < 0) return false;
        BeamSpanRecord& r = design.BeamSpanTable[level][entry];
        r.SourceIndex = index;
        r.SourceTable = table;
        r.AutoSize = autoSize;
        r.DeflectionKind = deflection;
        r.Deleted = deleted;
        return true;
    };
    for (int16_t k = 0; k < plan.BeamCount[level]; ++k) {
        const core::BeamRecord& b = plan.BeamTable[level][k];
        if (b.Kind == core::beam_kind::kDummyRoof || b.Kind == core::beam_kind::kSill) continue;
        // A log is sized by its width and other beams by their depth; a size of 0 asks for
        // automatic sizing.
        const int16_t sized = b.Kind == core::beam_kind::kLog ? b.Width : b.Depth;
        if (!append(span_source::kBeam, k, sized == 0 ? -1 : 0, b.DeflectionKind, b.Deleted)) {
            ReportTableFull(level);
            return;
        }
    }
    if (level < plan.LowestStorey || level > plan.TopStorey) return;
    // A wall gets a span of its own unless a general or projecting beam runs along it.
    auto beamAlong = [&](int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool& straight) {
        straight = true;
        // Each grid step is probed a quarter step past its node, so a beam that merely crosses at
        // the node is less likely to be taken for one along the wall. A wall at x = 3 from y = 2
        // to 4 is probed at (12, 9) and (12, 13), and one hit is enough. The loops expect
        // ascending ends.
        if (x1 == x2) {
            for (int y = y1; y <= y2 - 1; ++y)
                if (Occupied(level, core::occ_question::kGeneralOrProjecting, 4 * x1, 4 * y + 1))
                    return true;
        } else if (y1 == y2) {
            for (int x = x1; x <= x2 - 1; ++x)
                if (Occupied(level, core::occ_question::kGeneralOrProjecting, 4 * x + 1, 4 * y1))
                    return true;
        } else {
            straight = false;
        }
        return false;
    };
    // The wall counts are read at level - 1 but the tables at level: level 1 pairs count 0 with
    // table 1.
    for (int16_t k = 0; k < plan.BearingWallCount[level - 1]; ++k) {
        const core::BearingWallRecord& w = plan.BearingWallTable[level][k];
        bool straight = false;
        if (beamAlong(w.X1, w.Y1, w.X2, w.Y2, straight) || !straight) continue;
        if (!append(span_source::kBearingWall, k, -1, 0, w.Deleted)) {
            ReportTableFull(level);
            return;
        }
    }
    for (int16_t k = 0; k < plan.WallCount[level - 1]; ++k) {
        const core::WallRecord& w = plan.WallTable[level][k];
        // Partitions are not treated as supporting lines and get no span.
        if (w.PartitionFlag != 0) continue;
        bool straight = false;
        if (beamAlong(w.X1, w.Y1, w.X2, w.Y2, straight) || !straight) continue;
        if (!append(span_source::kWall, k, -1, 0, w.Deleted)) {
            ReportTableFull(level);
            return;
        }
    }
}

void BuildDesignBeams(int16_t level) {
    auto& design = beamDesign();
    const auto& plan = core::plan();
    std::vector<PieceEnds> pieces;
    const int16_t spans = design.BeamSpanCount[level];
    for (int16_t i = 0; i < spans; ++i) {
        const BeamSpanRecord span = design.BeamSpanTable[level][i];
        pieces.clear();
        const core::BeamRecord* beam = nullptr;
        int16_t grade = 0, width = 0, depth = 0;
        if (span.SourceTable == span_source::kBeam) {
            beam = &plan.BeamTable[level][span.SourceIndex];
            const core::BeamRecord& b = *beam;
            if (b.StartX == b.EndX) {
                int16_t s = b.StartY;
                for (int16_t y = static_cast<int16_t>(b.StartY + 1); y <= b.EndY; ++y) {
                    // A piece ends at each node with a column or free end, and at the beam's end
                    // in any case. A beam from y = 2 to 8 with a column at 5 gives the pieces 2 to
                    // 5 and 5 to 8. If the end does not lie beyond the start, the loop never runs
                    // and no piece results.
                    if (Occupied(level, core::occ_question::kColumnOrFreeEnd, 4 * b.StartX,
                                 4 * y) ||
                        y == b.EndY) {
                        pieces.push_back({b.StartX, b.StartX, s, y, b.Kind});
                        s = y;
                    }
                }
            } else if (b.StartY == b.EndY) {
                int16_t s = b.StartX;
                for (int16_t x = static_cast<int16_t>(b.StartX + 1); x <= b.EndX; ++x) {
                    if (Occupied(level, core::occ_question::kColumnOrFreeEnd, 4 * x,
                                 4 * b.StartY) ||
                        x == b.EndX) {
                        pieces.push_back({s, x, b.StartY, b.StartY, b.Kind});
                        s = x;
                    }
                }
            } else {
                // An oblique beam stays in one piece, without a search for columns under it.
                pieces.push_back({b.StartX, b.EndX, b.StartY, b.EndY, b.Kind});
            }
            if (pieces.empty()) {
                // Ends out of order or on one point: only a damaged file holds such a beam.
                LogPlanLine(LineMessage(kErrorPrefix, level,
                                        LineNamesOf(b.StartX, b.StartY, b.EndX, b.EndY),
                                        "梁の両端の位置が不正なため、検定出来ません。"));
                ++driver().CalcAbort;
                continue;
            }
            if ((b.Kind & 4) != 0) {
                // Only the piece at the free end is a cantilever; the others span between supports
                // and count as general. Three pieces with a free end become general, general,
                // cantilever, and a single piece becomes the cantilever itself.
                for (auto& p : pieces) p.kind = core::beam_kind::kGeneral;
                if (b.Kind == core::beam_kind::kProjectingFreeEnd)
                    pieces.back().kind = core::beam_kind::kCantileverFreeEnd;
                else if (b.Kind == core::beam_kind::kProjectingFreeStart)
                    pieces.front().kind = core::beam_kind::kCantileverFreeStart;
            }
            grade = b.Grade;
            width = b.Width;
            depth = b.Depth;
        } else if (span.SourceTable == span_source::kBearingWall ||
                   span.SourceTable == span_source::kWall) {
            int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            GetSpanSourceEnds(level, i, x1, y1, x2, y2);
            // A wall line stays whole, and its input grade, width and depth remain 0.
            pieces.push_back({x1, x2, y1, y2, core::beam_kind::kSecondary});
        } else {
            core::ShowFatalError(802);
            continue;
        }

        for (std::size_t j = 0; j < pieces.size(); ++j) {
            const int16_t entry = AppendDesignBeam(level);
            if (entry < 0) {
                ReportTableFull(level);
                return;
            }
            DesignBeamRecord& r = design.DesignBeamTable[level][entry];
            const PieceEnds& p = pieces[j];
            r.StartX = p.startX;
            r.EndX = p.endX;
            r.StartY = p.startY;
            r.EndY = p.endY;
            r.Kind = p.kind;
            r.InputTimberKind = grade;
            r.InputWidth = width;
            r.InputDepth = depth;
            r.SpanIndex = i;
            r.AutoSize = span.AutoSize;
            r.CarriesBearingWall = 0;
            r.FixedFloorSideFlags = span.DeflectionKind;
            r.Excluded = span.Deleted;
            r.MemberLoadHead = -1;
            // Ends between two pieces keep this code; only the first piece's start and the last
            // piece's end take over the hardware of the plan beam.
            r.StartHardware = core::beam_hardware::kImpossible;
            r.EndHardware = core::beam_hardware::kImpossible;
            r.EndHardwareTable = {kNoTable, kNoTable};
            r.EndHardwareNumber = {0, 0};
            r.HardwareToChoose = {0, 0};
            if (beam == nullptr) {
                r.EndHardwareTable = {0, 0};
                continue;
            }
            int16_t startFlag = 0, endFlag = 0;
            if (j == 0) {
                r.StartHardware = beam->StartHardware;
                startFlag = JointFlag(level, p.startX, p.startY);
            }
            if (j + 1 == pieces.size()) {
                r.EndHardware = beam->EndHardware;
                endFlag = JointFlag(level, p.endX, p.endY);
            }
            // The kind passed is that of the plan beam, not of the piece, because the pieces of a
            // projecting beam have already been relabelled and would match a different option.
            SetEndHardware(r, 0, r.StartHardware, level, beam->Kind, startFlag);
            SetEndHardware(r, 1, r.EndHardware, level, beam->Kind, endFlag);
        }
    }

    // Sills and dummy roof beams have no design record but still count as lines. The sum is kept
    // in 32 bits, and the stored maximum carries over from the levels handled before.
    int32_t lines = design.DesignBeamCount[level];
    for (int16_t k = 0; k < plan.BeamCount[level]; ++k) {
        const int16_t kind = plan.BeamTable[level][k].Kind;
        if (kind == core::beam_kind::kSill || kind == core::beam_kind::kDummyRoof) ++lines;
    }
    design.MaxDesignLinesPerLevel =
        static_cast<int16_t>(std::max<int32_t>(design.MaxDesignLinesPerLevel, lines));
    if (core::general().Routes.AllowableStressRoute == 0) design.JointHardwareInUse = 0;
}

// Whole records change places, so an entry number noted before the sort may name another beam
// afterwards.
void SwapDesignBeams(int16_t level, int16_t a, int16_t b) {
    auto& table = beamDesign().DesignBeamTable[level];
    std::swap(table[a], table[b]);
}

bool DesignBeamsInOrder(int16_t level) {
    const auto& table = beamDesign().DesignBeamTable[level];
    const int n = beamDesign().DesignBeamCount[level];
    for (int i = 1; i < n; ++i) {
        // Only a strict reversal of neighbours fails the test; equal keys pass, and so does a
        // level with no beam or one.
        if (ComesBefore(table[i], table[i - 1])) return false;
    }
    return true;
}

void SortDesignBeams(int16_t level) {
    auto& table = beamDesign().DesignBeamTable[level];
    const int n = beamDesign().DesignBeamCount[level];
    int h = 1;
    // Shell sort with gaps from the series 1, 4, 13, 40. For 100 beams n / 9 is 11, so the passes
    // use 13, 4 and 1; below 18 beams only gap 1 is used.
    if (n / 9 > 1) {
        h = 3 * h + 1;
        while (h < n / 9) h = 3 * h + 1;
    }
    for (; h >= 1; h /= 3) {
        for (int i = h; i <= n - 1; ++i) {
            for (int j = i; j >= h; j -= h) {
                // Records with equal keys are swapped too, so their original order is not
                // preserved; the loop still ends because j falls by h each time.
                if (ComesBefore(table[j - h], table[j])) break;
                SwapDesignBeams(level, static_cast<int16_t>(j - h), static_cast<int16_t>(j));
            }
        }
    }
}

}  // namespace calc
