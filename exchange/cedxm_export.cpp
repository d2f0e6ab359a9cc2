/*
 * Turns the framing plan and the beam design results into a CEDXM document and saves it.
 * ExportCedxm brings the input up to date and sets the origin offset; then one function per
 * section walks the plan tables by level, skips what does not belong and hands text records to the
 * document's writers. The offset, the options, the GUID source and the clock sit in one shared
 * state, so the offset must be computed before a coordinate is written. Levels arrive in metres
 * and grid positions in 1/100 mm; both leave as millimetre texts.
 */
#include "exchange/cedxm_export.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/beams/span_assembly.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/preparation.h"
#include "calc/driver/storey_extents.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "datafile/write_file.h"
#include "edit/member_edit.h"
#include "plan_geometry/grid_positions.h"

namespace exchange {

namespace {

// Fills the bytes from four 32-bit random numbers, low byte first, and then overwrites the bits
// that the GUID layout reserves. A failing random source shows up as an exception of
// std::random_device, not as a false result.
bool RandomGuid(std::array<uint8_t, 16>& bytes) {
    std::random_device device;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const uint32_t v = device();
        for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(v >> (8 * k));
    }
    // Version 4, variant 1.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    // Keeps the low six bits and sets the top two to binary 10, so 0xFF becomes 0xBF and the
    // fourth group of the text starts with 8, 9, A or B.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    return true;
}

// Local time in the order StampTexts expects: year, month, day, hour, minute, second. The C
// library counts years from 1900 and months from 0, hence the two additions.
std::array<int, 6> ClockNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

// The table index comes from plan records, design spans and options; one outside the table gives
// an empty species text instead of reading past its end.
std::string TimberName(int kind) {
    const auto& table = core::general().TimberStrengthTable;
    if (kind < 0 || kind >= static_cast<int>(table.size())) return "";
    return table[static_cast<size_t>(kind)].Name;
}

// Height n: the reference level of floor n in mm as a length text. The level table holds
// floors 0-5; an index beyond it has no level and gives 0.
float HeightMetres(int n) {
    return n >= 0 && n <= 5 ? calc::driver().StoreyLevelsLessFloor[n] : 0.0f;
}

// Level n in millimetres. A floor outside 0-5 comes out as the text of 0, because HeightMetres
// gives 0 for it.
std::string HeightText(int n) {
    return LengthText(HeightMetres(n) * 1000.0f);
}

// Tests the range before the lookup, so callers may pass a storey number that the nine flags do
// not cover.
bool StoreyExported(const std::array<bool, 9>& levels, int s) {
    return s >= 0 && s <= 8 && levels[static_cast<size_t>(s)];
}

}  // namespace

// The one state object shared by the export functions, built on the first call with the random
// GUID source and the system clock. Both are replaceable members, so a caller can install its own
// sources.
CedxmExportState& cedxmExport() {
    static CedxmExportState state = [] {
        CedxmExportState s;
        s.NewGuid = RandomGuid;
        s.Now = ClockNow;
        return s;
    }();
    return state;
}

// Assigns the members of the existing object in place, so references taken earlier from
// cedxmExport() stay valid.
void ResetCedxmExportState() {
    auto& s = cedxmExport();
    s.Options = {};
    s.Offset = {};
    s.NewGuid = RandomGuid;
    s.Now = ClockNow;
}

// Writes the bytes in array order as upper-case hex in groups of 8, 4, 4, 4 and 12 digits, without
// braces. The 36 characters and the terminator fit the buffer of 40.
std::string GuidText(const std::array<uint8_t, 16>& b) {
    char buf[40];
    std::snprintf(buf, sizeof buf,
                  "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return buf;
}

std::string NewGuidText() {
    std::array<uint8_t, 16> bytes{};
    // The source is asked even in check mode, where its result is then replaced by a fixed word to
    // keep the output repeatable. Outside check mode, a missing or failing source gives an empty
    // id.
    const bool made = cedxmExport().NewGuid && cedxmExport().NewGuid(bytes);
    if (datafile::checkMode()) return "GUID";
    return made ? GuidText(bytes) : std::string();
}

// Month, day, minute and second are padded to two digits but the hour is not: hour 9, minute 7
// gives "9" and "07".
std::array<std::string, 6> StampTexts(const std::array<int, 6>& c) {
    char buf[6][16];
    std::snprintf(buf[0], sizeof buf[0], "%04d", c[0]);
    std::snprintf(buf[1], sizeof buf[1], "%02d", c[1]);
    std::snprintf(buf[2], sizeof buf[2], "%02d", c[2]);
    std::snprintf(buf[3], sizeof buf[3], "%d", c[3]);
    std::snprintf(buf[4], sizeof buf[4], "%02d", c[4]);
    std::snprintf(buf[5], sizeof buf[5], "%02d", c[5]);
    return {buf[0], buf[1], buf[2], buf[3], buf[4], buf[5]};
}

// Marks the level indexes to export. Each storey s has two, s itself and s + 4 for the members
// above it, and the level below the lowest storey is added. With storeys 1 to 2 the marked indexes
// are 0, 1, 2, 5 and 6.
std::array<bool, 9> ExportedLevels() {
    const auto& p = core::plan();
    std::array<bool, 9> levels{};
    for (int s = p.LowestStorey; s <= p.StoreyCount; ++s) {
        if (s >= 0 && s <= 8) levels[static_cast<size_t>(s)] = true;
        if (s + 4 >= 0 && s + 4 <= 8) levels[static_cast<size_t>(s + 4)] = true;
    }
    const int below = p.LowestStorey - 1;
    if (below >= 0 && below <= 8) levels[static_cast<size_t>(below)] = true;
    return levels;
}

// Gives "x,y" in millimetres: the grid point in metres times 1000, moved by the shared offset. A
// point at 0.91 m with an offset of 90 becomes "1000.00". ComputeOriginOffsets must have run for
// the current plan.
std::string ExportPointText(int16_t i, int16_t j) {
    const auto& offset = cedxmExport().Offset;
    const float x = core::GridPointX(i, j) * 1000.0f + offset[0];
    const float y = core::GridPointY(i, j) * 1000.0f + offset[1];
    return LengthText(x) + "," + LengthText(y);
}

std::string ExportPoint3DText(int16_t i, int16_t j, float zMetres) {
    return ExportPointText(i, j) + "," + LengthText(zMetres * 1000.0f);
}

// Two "x,y" points separated by one space, start first; the comma belongs inside a point.
std::string ExportSegmentText(int16_t i1, int16_t j1, int16_t i2, int16_t j2) {
    return ExportPointText(i1, j1) + " " + ExportPointText(i2, j2);
}

// Adds a length in whole millimetres to a height text. "2900.50" and 300 give 290050 + 30000 =
// 320050 hundredths, written as "3200.5"; a whole result has no decimal point.
std::string StrutTopText(const std::string& bottom, int16_t length) {
    // Both parts are hundredths exactly: add in hundredths, then drop trailing zeros.
    const long long hundredths = std::llround(core::ParseNumberOf(bottom) * 100.0) + 100LL * length;
    // The sign is taken off before the division, since -50 / 100 is 0 in integers and would lose
    // it; -50 hundredths thus becomes "-0.5".
    const bool negative = hundredths < 0;
    const long long magnitude = negative ? -hundredths : hundredths;
    std::string text = std::to_string(magnitude / 100);
    const long long fraction = magnitude % 100;
    if (fraction != 0) {
        char buf[4];
        // The leading zero matters: 5 hundredths must become ".05", not ".5". As the fraction is
        // not zero here, at most one trailing zero can follow, so one pop_back is enough.
        std::snprintf(buf, sizeof buf, "%02lld", fraction);
        std::string digits = buf;
        if (digits.back() == '0') digits.pop_back();
        text += "." + digits;
    }
    return negative ? "-" + text : text;
}

// Finds, per direction, the shift from plan to CEDXM coordinates: the coordinate given for the
// origin's grid line less that line's plan position. A coordinate of 1000 mm on a line at 91000
// (1/100 mm, so 910 mm) gives 90. The offset is cleared first, so an empty or unmatched label
// leaves 0 and nothing remains from an earlier export.
void ComputeOriginOffsets() {
    const auto& p = core::plan();
    const auto& origin = core::general().ExchangeOrigin;
    auto& offset = cedxmExport().Offset;
    for (int d = 0; d <= 1; ++d) {
        offset[static_cast<size_t>(d)] = 0;
        const auto& o = origin[static_cast<size_t>(d)];
        if (o.Label.empty()) continue;
        // Every match counts, so with two equal labels the later line decides.
        for (int k = 1; k <= p.UsedGridExtent[static_cast<size_t>(d)]; ++k) {
            if (p.GridLabels(d, k) == o.Label)
                offset[static_cast<size_t>(d)] =
                    o.Coordinate - static_cast<float>(p.GridPositions(d, k)) / 100.0f;
        }
    }
}

void ExportGridLines(CEDXM& doc) {
    const auto& p = core::plan();
    const auto& origin = core::general().ExchangeOrigin;
    const auto& offset = cedxmExport().Offset;
    std::array<std::vector<std::string>, 2> names;
    std::array<std::vector<float>, 2> positions;
    for (int d = 0; d <= 1; ++d) {
        for (int k = 1; k <= p.UsedGridExtent[static_cast<size_t>(d)]; ++k) {
            const std::string& label = p.GridLabels(d, k);
            // Lines without a label are left out. Name and position are pushed together, which
            // keeps the two lists parallel and lets the size of the names serve as the count for
            // both.
            if (label.empty()) continue;
            names[static_cast<size_t>(d)].push_back(label);
            positions[static_cast<size_t>(d)].push_back(static_cast<float>(p.GridPositions(d, k)) /
                                                            100.0f +
                                                        offset[static_cast<size_t>(d)]);
        }
    }
    const float module = static_cast<float>(p.GridModule) / 100.0f;
    doc.writeXMLGridLines(1, origin[0].Coordinate, origin[1].Coordinate, module, module, names[0],
                          positions[0], static_cast<int16_t>(names[0].size()), names[1],
                          positions[1], static_cast<int16_t>(names[1].size()));
}

// Writes ordinary walls first, then bearing walls, as plain wall elements between the level of
// their storey and the next. Bearing walls appear again in ExportBearingWalls under another id, so
// the two elements are not linked by it.
void ExportWalls(CEDXM& doc, const std::array<bool, 9>& levels) {
    const auto& p = core::plan();
    std::vector<CedxmWallRecord> records;
    auto add = [&](int s, int16_t x1, int16_t y1, int16_t x2, int16_t y2, const char* wallClass) {
        CedxmWallRecord r;
        r.Layer = IntegerText(s);
        r.Id = NewGuidText();
        r.KindCode = "1";
        r.WallClassCode = wallClass;
        r.Segment = ExportSegmentText(x1, y1, x2, y2);
        r.TopHeight = HeightText(s + 1);
        r.BottomHeight = HeightText(s);
        records.push_back(std::move(r));
    };
    // Storeys 1 to 4 keep s + 1 within the level table, which ends at floor 5.
    for (int s = 1; s <= 4; ++s) {
        if (!StoreyExported(levels, s)) continue;
        // The counts are indexed from 0 for storey 1, while the wall tables are indexed by the
        // storey number itself; the same holds for bearing walls throughout.
        for (int16_t k = 0; k < p.WallCount[s - 1]; ++k) {
            const core::WallRecord& w = p.WallTable[s][k];
            if (w.Deleted != 0 || w.PartitionFlag != 0) continue;
            add(s, w.X1, w.Y1, w.X2, w.Y2, w.SideCode != 0 ? "3" : "2");
        }
    }
    for (int s = 1; s <= 4; ++s) {
        if (!StoreyExported(levels, s)) continue;
        for (int16_t k = 0; k < p.BearingWallCount[s - 1]; ++k) {
            const core::BearingWallRecord& w = p.BearingWallTable[s][k];
            if (w.Deleted != 0) continue;
            add(s, w.X1, w.Y1, w.X2, w.Y2,
                w.SideCode != 0 ? "3" : (w.ShinkabeFlag != 0 ? "1" : "2"));
        }
    }
    doc.writeXMLWalls(records, static_cast<int>(records.size()));
}

// Writes columns and struts from the same plan table; the level decides which. Levels from
// LowestStorey to TopStorey hold real columns, higher ones struts above a storey, lower ones
// struts under the lowest floor. The strut size, species and length come from the options, not
// from the plan.
void ExportColumns(CEDXM& doc, const std::array<bool, 9>& levels) {
    const auto& p = core::plan();
    const auto& opt = cedxmExport().Options;
    std::vector<CedxmColumnRecord> records;
    for (int L = 0; L <= 8; ++L) {
        if (!levels[static_cast<size_t>(L)]) continue;
        for (int16_t k = 0; k < p.ColumnCount[L]; ++k) {
            const core::ColumnRecord& c = p.ColumnTable[L][k];
            // A column flagged Through gets no record of its own: it is the continuation of one
            // below, whose record is lengthened to cover it.
            if (c.Deleted != 0 || c.Through != 0) continue;
            CedxmColumnRecord r;
            r.Position = ExportPointText(c.X, c.Y);
            r.ShapeCode = "1";
            if (L >= p.LowestStorey && L <= p.TopStorey) {
                r.Layer = IntegerText(L);
                r.Id = NewGuidText();
                int n = 0;
                const int16_t qx = calc::GridToQuarter(c.X);
                const int16_t qy = calc::GridToQuarter(c.Y);
                // Counts how many storeys the column continues upwards. The climb ends at the
                // first storey with no column at this point or with one that is not flagged
                // Through, since that one starts its own record. The node map is addressed in
                // quarter positions, so the grid coordinates are converted first.
                for (int i = L + 1; i <= p.TopStorey; ++i) {
                    const int16_t above = p.ColumnNodeMap(i, qx, qy);
                    if (above < 0 || above >= p.ColumnCount[i]) break;
                    if (p.ColumnTable[i][above].Through == 0) break;
                    ++n;
                }
                // A run through four or more storeys has no kind of the format.
                r.KindCode = n == 0 ? "1" : n == 1 ? "2" : n <= 3 ? "3" : "";
                r.Size1 = r.Size2 = IntegerText(c.Size);
                r.Species = TimberName(c.Grade);
                r.BottomZ = HeightText(L);
                // The top is the floor above the last storey of the run. A column on storey 1 that
                // continues through storey 2 has n = 1, so it gets kind "2" and ends at level 3.
                r.TopZ = HeightText(L + n + 1);
            } else if (L > p.TopStorey) {
                // The skip comes before NewGuidText, so an omitted strut uses up no id.
                if (opt.WithSillsAndStruts == 0) continue;
                // Index s + 4 belongs to floor s + 1, hence the 3: struts at index 5 stand on
                // floor 2.
                r.Layer = IntegerText(L - 3);
                r.Id = NewGuidText();
                r.KindCode = "16";
                r.Size1 = r.Size2 = IntegerText(opt.StrutSize);
                r.Species = TimberName(opt.StrutSpecies);
                r.BottomZ = HeightText(L - 3);
                r.TopZ = StrutTopText(r.BottomZ, opt.StrutLength);
            } else {
                // Struts below the lowest storey need both structure kind 1 and the option. They
                // start at height 0, so their top is simply the strut length.
                if (p.StructureKind != 1 || opt.WithSillsAndStruts == 0) continue;
                r.Layer = IntegerText(L);
                r.Id = NewGuidText();
                r.KindCode = "14";
                r.Size1 = r.Size2 = IntegerText(opt.StrutSize);
                r.Species = TimberName(opt.StrutSpecies);
                r.BottomZ = LengthText(0);
                r.TopZ = StrutTopText("0", opt.StrutLength);
            }
            records.push_back(std::move(r));
        }
    }
    doc.writeXMLColumns(records, static_cast<int>(records.size()));
}

// Writes beams, wall-top members and sills. The design spans of a level and the sills are first
// gathered in one work list, so that a single loop treats them alike; geometry is then looked up
// in the plan table that the span refers to.
void ExportHorizontalMembers(CEDXM& doc, const std::array<bool, 9>& levels) {
    const auto& p = core::plan();
    const auto& design = calc::beamDesign();
    const auto& opt = cedxmExport().Options;
    std::vector<CedxmBeamRecord> records;
    for (int L = 0; L <= 8; ++L) {
        if (!levels[static_cast<size_t>(L)]) continue;
        std::vector<calc::BeamSpanRecord> work;
        for (int16_t k = 0; k < design.BeamSpanCount[L]; ++k)
            work.push_back(design.BeamSpanTable[L][k]);
        // Sills enter as spans made up here, with size and species from the options and a
        // reference back to the plan beam for its end points.
        if (opt.WithSillsAndStruts != 0) {
            for (int16_t b = 0; b < p.BeamCount[L]; ++b) {
                const core::BeamRecord& beam = p.BeamTable[L][b];
                if (beam.Deleted != 0 || beam.Kind != core::beam_kind::kSill) continue;
                calc::BeamSpanRecord w;
                w.TimberKind = opt.SillSpecies;
                w.Width = w.Depth = opt.SillSize;
                w.SourceTable = calc::span_source::kBeam;
                w.SourceIndex = b;
                work.push_back(w);
            }
        }
        for (const calc::BeamSpanRecord& w : work) {
            if (w.Deleted != 0) continue;
            int16_t kind = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0, depth = 0, beamGrade = 0;
            if (w.SourceTable == calc::span_source::kBeam) {
                // A span holds only an index into a plan table, so it is checked against the
                // current count before use.
                if (w.SourceIndex < 0 || w.SourceIndex >= p.BeamCount[L]) continue;
                const core::BeamRecord& b = p.BeamTable[L][w.SourceIndex];
                kind = b.Kind;
                x1 = b.StartX, y1 = b.StartY, x2 = b.EndX, y2 = b.EndY;
                width = b.Width, depth = b.Depth, beamGrade = b.Grade;
            } else if ((w.SourceTable == calc::span_source::kBearingWall ||
                        w.SourceTable == calc::span_source::kWall) &&
                       L >= 1 && L <= 4) {
                const bool bearing = w.SourceTable == calc::span_source::kBearingWall;
                const int16_t count = bearing ? p.BearingWallCount[L - 1] : p.WallCount[L - 1];
                if (w.SourceIndex < 0 || w.SourceIndex >= count) continue;
                // A wall supplies only the end points. Its kind is set to 1, while width, depth
                // and grade remain 0, so size and species can come from the span alone.
                kind = 1;
                if (bearing) {
                    const core::BearingWallRecord& m = p.BearingWallTable[L][w.SourceIndex];
                    x1 = m.X1, y1 = m.Y1, x2 = m.X2, y2 = m.Y2;
                } else {
                    const core::WallRecord& m = p.WallTable[L][w.SourceIndex];
                    x1 = m.X1, y1 = m.Y1, x2 = m.X2, y2 = m.Y2;
                }
            } else {
                continue;
            }
            if (kind == core::beam_kind::kDummyRoof) continue;
            // The floor at which the member lies. With TopStorey 2, level 1 gives floor 2 by L +
            // 1, and level 5 also gives floor 2 by L - 3, the upper members of storey 1.
            const int m = L > p.TopStorey ? L - 3 : L + 1;
            CedxmBeamRecord r;
            r.Layer = IntegerText(m);
            r.Id = NewGuidText();
            const float z = HeightMetres(m);
            // The larger of the plan's and the design's width counts: a beam of 105 with a span of
            // 120 is written as 120. If neither is at least 1, the size stays empty.
            const int16_t s1 = std::max(width, w.Width);
            r.Size1 = s1 < 1 ? "" : IntegerText(s1);
            // A log has one size only, so the width is repeated as the second and its depth is
            // ignored.
            if (kind == core::beam_kind::kLog) {
                r.ShapeCode = "2";
                r.Size2 = r.Size1;
            } else {
                r.ShapeCode = "1";
                const int16_t s2 = std::max(depth, w.Depth);
                r.Size2 = s2 < 1 ? "" : IntegerText(s2);
            }
            // The kind follows from the level: below the lowest storey sills are told from other
            // members, while the storey levels and those above them have one code each.
            if (L < p.LowestStorey) {
                r.KindCode = kind == core::beam_kind::kSill ? "1" : "2";
            } else if (L <= p.TopStorey) {
                r.KindCode = "4";
            } else {
                r.KindCode = "7";
            }
            // The species set in the span wins; the plan beam's own grade is the fallback. A
            // wall-top member without a species in its span keeps an empty text.
            if (w.TimberKind >= 1) {
                r.Species = TimberName(w.TimberKind);
            } else if (w.SourceTable == calc::span_source::kBeam && beamGrade >= 1) {
                r.Species = TimberName(beamGrade);
            }
            r.StartPoint = ExportPoint3DText(x1, y1, z);
            r.EndPoint = ExportPoint3DText(x2, y2, z);
            records.push_back(std::move(r));
        }
    }
    doc.writeXMLBeams(records, static_cast<int>(records.size()));
}

// Writes the braces inside bearing walls, up to two per wall. Each runs from the floor of the
// storey at one end of the wall to the next floor at the other end, so with both present they
// cross.
void ExportBraces(CEDXM& doc, const std::array<bool, 9>& levels) {
    const auto& p = core::plan();
    static const int kThickness[5] = {0, 15, 30, 45, 90};
    std::vector<CedxmBraceRecord> records;
    for (int s = p.LowestStorey; s <= p.TopStorey; ++s) {
        if (s < 1 || s > 4 || !StoreyExported(levels, s)) continue;
        const float zLow = HeightMetres(s);
        const float zHigh = HeightMetres(s + 1);
        for (int16_t k = 0; k < p.BearingWallCount[s - 1]; ++k) {
            const core::BearingWallRecord& w = p.BearingWallTable[s][k];
            if (w.Deleted != 0 || w.BracingSystem != 0 || w.BracingCode == 0) continue;
            // Two brace kinds are packed in one number, one per slope. 0x0302 holds 2 in the low
            // byte and 3 in the high byte, giving thicknesses of 30 and 45.
            const int nKind = w.BracingCode & 0xFF;
            const int zKind = (w.BracingCode >> 8) & 0xFF;
            for (int side = 0; side <= 1; ++side) {
                const int kind = side == 0 ? nKind : zKind;
                // Kinds 1 to 4 index the thickness table; 0 means no brace in this slope, and
                // larger values are skipped to stay inside the table.
                if (kind < 1 || kind > 4) continue;
                CedxmBraceRecord r;
                r.Layer = IntegerText(s);
                r.Id = NewGuidText();
                r.KindCode = "2";
                r.Size1 = "90";
                r.Size2 = IntegerText(kThickness[kind]);
                if (side == 0) {
                    r.StartPoint = ExportPoint3DText(w.X2, w.Y2, zLow);
                    r.EndPoint = ExportPoint3DText(w.X1, w.Y1, zHigh);
                } else {
                    r.StartPoint = ExportPoint3DText(w.X1, w.Y1, zLow);
                    r.EndPoint = ExportPoint3DText(w.X2, w.Y2, zHigh);
                }
                r.BraceSide = "0";
                r.BraceTopPoint = "-1";
                records.push_back(std::move(r));
            }
        }
    }
    doc.writeXMLBraces(records, static_cast<int>(records.size()));
}

// Writes each bearing wall with its multiplier. That value is taken from SheathingMultiplier
// alone; the braces of the wall go out separately through ExportBraces.
void ExportBearingWalls(CEDXM& doc, const std::array<bool, 9>& levels) {
    const auto& p = core::plan();
    std::vector<CedxmBearingWallRecord> records;
    for (int s = p.LowestStorey; s <= p.TopStorey; ++s) {
        if (s < 1 || s > 4 || !StoreyExported(levels, s)) continue;
        for (int16_t k = 0; k < p.BearingWallCount[s - 1]; ++k) {
            const core::BearingWallRecord& w = p.BearingWallTable[s][k];
            if (w.Deleted != 0) continue;
            CedxmBearingWallRecord r;
            r.Layer = IntegerText(s);
            r.Id = NewGuidText();
            r.Kind = "1";
            r.WallMultiplier = core::FormatFixedDecimals(w.SheathingMultiplier, 2);
            r.Segment = ExportSegmentText(w.X1, w.Y1, w.X2, w.Y2);
            r.Side = "0";
            records.push_back(std::move(r));
        }
    }
    doc.writeXMLBearingWalls(records, static_cast<int>(records.size()));
}

// Runs the whole export and returns false with `error` set to the path and the reason when saving
// fails; on success `error` is left untouched. The document is built in memory, and the path is
// handed over only at WriteEnd.
bool ExportCedxm(const std::string& path, std::string& error) {
    auto& a = core::app();
    if (a.MessageWindowOpen != 0)
        core::workWindowHooks().UnloadWindow(core::WorkWindow::MessageForm);
    core::NormaliseDiagonalWalls();
    const std::array<bool, 9> levels = ExportedLevels();
    // Flags the windows left pending are not the preparation's own.
    core::ClearFloatState();
    // Heights and beam spans are read from the calculation state, so without current results the
    // preparation and plan check run first. When the result commands are enabled, the existing
    // state is used as it is.
    if (!a.ResultCommandsEnabled) {
        calc::PrepareCalculation();
        calc::ComputeStoreyLevels();
        calc::UpdateStoreyExtents();
        calc::ResetPointMap();
        calc::RunPlanCheckWithMap(0);
    }
    core::GridNameText();
    geometry::BuildGridPositions();
    // Has to come before the first section, because grid lines, points and segments all add this
    // offset.
    ComputeOriginOffsets();

    CEDXM doc;
    doc.WriteInit();
    ExportGridLines(doc);
    std::array<std::string, 6> stamp{};
    // In check mode the six texts stay empty, so the output does not change with the clock.
    if (!datafile::checkMode()) stamp = StampTexts(cedxmExport().Now());
    doc.writeXMLFileInfo(stamp);
    doc.writeXMLProperty(static_cast<float>(core::plan().GridModule) / 100.0f);
    ExportWalls(doc, levels);
    ExportColumns(doc, levels);
    ExportHorizontalMembers(doc, levels);
    ExportBraces(doc, levels);
    ExportBearingWalls(doc, levels);
    std::string why;
    if (!doc.WriteEnd(path, why)) {
        error = path + " : " + why;
        return false;
    }
    return true;
}

// For callers that need no result: a failure ends up as a line in the message log and is not
// reported back.
void ExportCedxmLogged(const std::string& path) {
    std::string error;
    if (!ExportCedxm(path, error))
        core::AddMessageLine("    Error!    CEDXM ファイルを書き込めませんでした。" + error);
}

}  // namespace exchange
