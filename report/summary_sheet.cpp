/*
 * Writes the summary sheet as a run of labelled sections on one open channel: a label line, for
 * most sections a line with row counts, then the rows. Little is calculated here; the values come
 * from the plan, the general items and the tables that the calculation and the report have left,
 * so both must be finished first. WriteSummarySheet calls the section writers one after another
 * and hands the same range of load senses to those that need it. Counts go out before their rows
 * and are worked out apart from the loops, so a changed loop needs its count changed with it.
 */
#include "report/summary_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/floors/summary_reactions.h"
#include "calc/horizontal/stiffness_ratio.h"
#include "calc/horizontal/torsion.h"
#include "calc/loads/load_takedown.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "core/text.h"
#include "datafile/file_channel.h"
#include "datafile/general_sections.h"
#include "datafile/number_form.h"
#include "datafile/output_file.h"
#include "datafile/section_layouts.h"
#include "geometry/outlines.h"
#include "report/chapter1.h"
#include "report/report_run.h"

namespace report {

namespace {

// What a table that does not hold a storey shows in the block.
constexpr float kSummaryNoValue = -32768.0f;
// Highest storey of the wall-quantity ratio tables.
constexpr int kSummaryLastRatioStorey = 3;

// Holds the base stresses of one concrete grade; the increased values are not stored but derived
// from these in WriteMaterialSections.
struct SummaryConcrete {
    const char* Name;
    float Compression, Shear, BondTop, BondOther;
};
// The row position is the grade number in the general items, so rows must not be reordered: 0 is
// FC18 and 5 is FC33. Row 1 is also the fallback of ConcreteOfGrade.
constexpr std::array<SummaryConcrete, 6> kSummaryConcrete{{
    {"FC18", 6, 0.6f, 1.2f, 1.8f},
    {"FC21", 7, 0.7f, 1.4f, 2.1f},
    {"FC24", 8, 0.73f, 1.54f, 2.31f},
    {"FC27", 9, 0.76f, 1.62f, 2.43f},
    {"FC30", 10, 0.79f, 1.7f, 2.55f},
    {"FC33", 11, 0.83f, 1.78f, 2.67f},
}};

struct SummaryRebar {
    const char* Name;
    int32_t LongTerm, ShortTerm;
};
// Row k belongs to flag k of RebarKindsUsed, so both must keep the same order.
constexpr std::array<SummaryRebar, 3> kSummaryRebars{
    {{"SR235", 155, 235}, {"SD295", 195, 295}, {"SD345", 215, 345}}};

// Field writers: I, R and G forms; a text ends its line.
void I(datafile::FileChannel& ch, int32_t v) {
    ch.WriteShort(v);
}
void R(datafile::FileChannel& ch, float v) {
    ch.Write(geometry::FormatSingleSpaced(v));
}
void G(datafile::FileChannel& ch, float v) {
    ch.Write(datafile::PrintFormSingle(v));
}
void T(datafile::FileChannel& ch, const std::string& text) {
    ch.WriteLine(text);
}
void EndLine(datafile::FileChannel& ch) {
    ch.WriteLine();
}
// Brings stored forces and weights to the sheet's unit: 52000 is written as 52.
float Kilo(float v) {
    return core::DivideBy1000(v);
}
// Lets the sheet show a ratio both ways, 1.25 also as 0.8. The division goes through
// core::SafeDivide, so that helper decides the result for a zero ratio.
float Inverse(float v) {
    return core::SafeDivide(1.0f, v);
}

// The block's range of load senses.
struct SummarySenses {
    // Both ends are included, so a loop from First to Last makes Last - First + 1 = 2 passes. The
    // row count of the eccentricity section has these two senses built into its factor 4 and does
    // not follow a change here.
    int16_t First = 0, Last = 1;
};

// Needs the general items writable, because two of the storey counts are reset on the way.
void WriteProjectSections(datafile::FileChannel& ch) {
    core::GeneralItems& g = core::general();
    const core::Plan& plan = core::plan();
    T(ch, ":GAIYOU01010");
    for (int entry : datafile::kSummaryProjectTexts)
        T(ch, g.ProjectTexts[static_cast<size_t>(entry)]);

    T(ch, ":GAIYOU01050");
    R(ch, g.SummaryAreas[0]);
    R(ch, g.SummaryAreas[1]);
    I(ch, plan.StructureKind);
    EndLine(ch);
    // The zeros are stored in the general items and not just printed, so whatever reads these
    // counts afterwards sees 0 too. The remaining entries go out as they stand.
    g.SummaryStoreys[0] = 0;
    g.SummaryStoreys[2] = 0;
    for (int16_t n : g.SummaryStoreys) I(ch, n);
    EndLine(ch);
    R(ch, g.MaxHeight);
    R(ch, g.EaveHeight);
    R(ch, g.FootingEmbedment);
    EndLine(ch);

    T(ch, ":GAIYOU01090");
    T(ch, core::app().ProductName + "  " + VersionTextForReport() +
              subProgramHooks().SubProgramVersion());
    I(ch, 3);
    EndLine(ch);
    // The call before this one closes the line holding the 3; this one and the next each write a
    // line without fields.
    EndLine(ch);
    EndLine(ch);
}

// Returns a reference into the constant table, so it stays valid for the whole run. Grades 0 to 5
// pick their row; -1 or 6 adds a message and gives FC21. The grade named in the message is fixed
// text and must match the row returned. Each call with a bad grade adds another message, so call
// it once per sheet.
const SummaryConcrete& ConcreteOfGrade() {
    const int16_t grade = core::general().ConcreteGrade;
    if (grade >= 0 && grade < static_cast<int16_t>(kSummaryConcrete.size()))
        return kSummaryConcrete[static_cast<size_t>(grade)];
    core::AddMessageLine("    Warning!  概要書：基礎コンクリートの設計基準強度（" +
                         core::FormatInteger(grade) + "）が不正です。FC21 として出力しました。");
    return kSummaryConcrete[1];
}

void WriteMaterialSections(datafile::FileChannel& ch) {
    const core::GeneralItems& g = core::general();
    datafile::WriteMaterialTable(ch, 1);

    T(ch, ":GAIYOU01110");
    I(ch, 1);
    EndLine(ch);
    const SummaryConcrete& c = ConcreteOfGrade();
    T(ch, c.Name);
    // The four base values come first, then twice the compression and 1.5 times the shear and top
    // bond. FC24 gives 8, 0.73, 1.54, 2.31 and then 16, 1.095, 2.31. No increased value is written
    // for BondOther.
    for (float v : {c.Compression, c.Shear, c.BondTop, c.BondOther, 2 * c.Compression,
                    1.5f * c.Shear, 1.5f * c.BondTop})
        R(ch, v);
    EndLine(ch);

    T(ch, ":GAIYOU01111");
    I(ch, static_cast<int32_t>(std::count_if(g.RebarKindsUsed.begin(), g.RebarKindsUsed.end(),
                                             [](int16_t f) { return f != 0; })));
    EndLine(ch);
    for (size_t k = 0; k < kSummaryRebars.size(); ++k) {
        if (g.RebarKindsUsed[k] == 0) continue;
        T(ch, kSummaryRebars[k].Name);
        // The long-term stress fills three columns and the short-term stress four, so SR235 gives
        // 155 three times and 235 four times.
        for (int n = 0; n < 3; ++n) I(ch, kSummaryRebars[k].LongTerm);
        for (int n = 0; n < 4; ++n) I(ch, kSummaryRebars[k].ShortTerm);
        EndLine(ch);
    }

    T(ch, ":GAIYOU01112");
    // The flags belong to the report run, not to the calculation, so the report must have been
    // made before this section is right.
    const auto& used = reportRun().UsedTimberKinds;
    int32_t count = 0;
    // Kinds are numbered from 1, and entry 0 is passed over. This pass only counts, because the
    // count has to stand before the first row.
    for (int k = 1; k <= 12; ++k)
        if (used[k] != 0) ++count;
    I(ch, count);
    EndLine(ch);
    for (int k = 1; k <= 12; ++k) {
        if (used[k] == 0) continue;
        const core::TimberKind& kind = g.TimberStrengthTable[static_cast<size_t>(k)];
        T(ch, kind.Name);
        // Compression, bending, shear and embedment; tension is not written.
        const std::array<float, 4> f{kind.Strengths[0], kind.Strengths[2], kind.Strengths[3],
                                     kind.Strengths[4]};
        // The three groups are 1.1/3 of the strength, 2/3 of it and the full strength, each also
        // divided by 100. A strength of 2220 gives 8.14, 14.8 and 22.2. The product is formed in
        // double and narrowed once at the end.
        for (float v : f) R(ch, static_cast<float>(v * 1.1 / 300));
        for (float v : f) R(ch, static_cast<float>(v * 2.0 / 300));
        for (float v : f) R(ch, static_cast<float>(v * 0.01));
        EndLine(ch);
    }
}

// A load block of ":GAIYOU02020" holds a line per load purpose, as the output file's layout
// table has it.
static_assert(calc::kLoadPurposes == datafile::kSummaryLoadRowLines);

// The three values of a design-load row as integers.
void WriteDesignLoadRow(datafile::FileChannel& ch, const core::Indexed<float, 0, 144>& table,
                        int level, int row) {
    for (int c = 0; c <= 2; ++c) I(ch, core::ToLong(table[calc::DesignLoadIndex(level, row, c)]));
    EndLine(ch);
}

void WriteLoadSections(datafile::FileChannel& ch) {
    const core::GeneralItems& g = core::general();
    const core::GeneralPrep& prep = core::generalPrep();
    const core::Plan& plan = core::plan();
    const calc::LoadsState& l = calc::loads();
    const calc::DriverState& d = calc::driver();

    T(ch, ":GAIYOU02010");
    const auto& lines = reportRun().SummaryTextLines;
    const int32_t lineCount = static_cast<int32_t>(lines.size());
    // The first three text lines are left out of the block. Five lines give a count of 2 and write
    // entries 3 and 4; with three or fewer, the lower limit keeps the count at 0 and the loop does
    // not run.
    I(ch, std::max(0, lineCount - 3));
    EndLine(ch);
    for (int32_t i = 3; i < lineCount; ++i) T(ch, lines[static_cast<size_t>(i)]);

    T(ch, ":GAIYOU02020");
    std::vector<int> others;
    // A kind gets a block only if it is in use and its total is above a small threshold. The list
    // is built first because its size is part of the count below.
    for (int i = 1; i <= 14; ++i)
        if (d.UsedOtherLoadKinds[i] != 0 &&
            prep.OtherDeadLoads[static_cast<size_t>(i)].Total > 0.0001f)
            others.push_back(i);
    // Counts blocks, not lines: one for each storey, one for the roof and one for each other kind.
    // Storeys 1 to 2 with two other kinds give 2 - 1 + 2 + 2 = 5. Each block is a name line
    // followed by one line per load purpose.
    I(ch, plan.TopStorey - plan.LowestStorey + 2 + static_cast<int32_t>(others.size()));
    const bool polygon = g.Routes.PolygonFloorDivision != 0;
    // Polygon division gives 2 whatever the other settings are. Otherwise the units digit tells of
    // heavy snow and the tens digit of a run without the allowable-stress route, so the value is
    // 0, 1, 10 or 11.
    I(ch,
      polygon ? 2 : (g.HeavySnowArea != 0 ? 1 : 0) + (g.Routes.AllowableStressRoute == 0 ? 10 : 0));
    EndLine(ch);
    // Level TopStorey + 1 is the roof. It has a fixed name, and StoreyMarks is read only for the
    // levels below it.
    for (int k = plan.TopStorey + 1; k >= plan.LowestStorey; --k) {
        T(ch, k == plan.TopStorey + 1 ? "屋      根" : plan.StoreyMarks[k] + "  階  床");
        for (int j = 0; j < calc::kLoadPurposes; ++j)
            WriteDesignLoadRow(ch, l.DesignUnitLoads, k, j);
    }
    for (int i : others) {
        T(ch, prep.OtherDeadLoads[static_cast<size_t>(i)].Name);
        for (int j = 0; j < calc::kLoadPurposes; ++j) {
            // Kinds count from 1 but their design-load table counts from 0, hence i - 1: kind 1
            // reads the loads at position 0.
            for (int c = 0; c <= 2; ++c)
                I(ch,
                  core::ToLong(l.OtherDesignUnitLoads[calc::OtherDesignLoadIndex(i - 1, j, c)]));
            EndLine(ch);
        }
    }

    T(ch, ":GAIYOU02030");
    I(ch, g.SnowDepth);
    G(ch, l.SnowUnitLoad);
    I(ch, g.SnowArt86Reduction != 0 ? 1 : 0);
    EndLine(ch);

    T(ch, ":GAIYOU02040");
    I(ch, g.TerrainRoughness);
    I(ch, g.BaseWindSpeed);
    R(ch, l.WindE);
    R(ch, l.VelocityPressure);
    I(ch, 0);
    EndLine(ch);

    T(ch, ":GAIYOU02041");
    const int sc = plan.StoreyCount;
    const int low = plan.LowestStorey;
    // Each direction has the levels sc + 1 down to low, and a penthouse adds two rows to each.
    // With sc = 2 and low = 1 that makes 6 rows, or 10 with a penthouse.
    I(ch, (sc - low + 2) * 2 + (plan.PenthouseOn != 0 ? 4 : 0));
    EndLine(ch);
    for (int dir = 0; dir <= 1; ++dir) {
        if (plan.PenthouseOn != 0) {
            for (int n = 1; n >= 0; --n) {
                I(ch, dir);
                // Penthouse rows take the two numbers above the roof level, so numbers keep
                // falling within a direction: with sc = 2 they run 5, 4, 3, 2, 1.
                I(ch, sc + 2 + n);
                R(ch, l.PenthouseWindSumC[n + 2 * dir]);
                EndLine(ch);
            }
        }
        for (int s = sc + 1; s >= low; --s) {
            I(ch, dir);
            I(ch, s);
            // Each direction has six places in this table, so level 3 of direction 1 is entry 9. A
            // level above 5 in direction 0 would land in the part of direction 1.
            R(ch, l.WindForceCoefficients[s + 6 * dir]);
            EndLine(ch);
        }
    }

    T(ch, ":GAIYOU02050");
    R(ch, g.SeismicZoneFactor);
    // Only the last digit of the soil kind is written, so 12 goes out as 2.
    I(ch, g.SoilKind % 10);
    R(ch, l.NaturalPeriod);
    I(ch, 0);
    R(ch, 1.0f);
    R(ch, l.EffectiveShearCoefficient);
    R(ch, kSummaryNoValue);
    EndLine(ch);

    T(ch, ":GAIYOU02051");
    I(ch, (plan.TopStorey - low + 1) * 2);
    EndLine(ch);
    for (int dir = 0; dir <= 1; ++dir) {
        for (int s = plan.TopStorey; s >= low; --s) {
            const int e = calc::StoreyDir4(s, dir);
            I(ch, dir);
            I(ch, s);
            // The weights, their sums and alpha are looked up by storey alone and come out the
            // same in both directions. Ai, the shear coefficient and the design shear depend on
            // the direction through e.
            R(ch, Kilo(l.StoreyWeights[s + 10]));
            R(ch, Kilo(l.StoreyWeightSums[s + 10]));
            R(ch, l.WeightRatioAlpha[s]);
            R(ch, l.AiValues[e]);
            R(ch, l.SeismicShearCoefficient[e]);
            R(ch, Kilo(l.SeismicDesignShear[e]));
            EndLine(ch);
        }
    }
}

// Writes the wall lines, then the wall-quantity table by storey. The route setting decides which
// calculation the line values are taken from: the horizontal state and the driver, or the load
// tables.
void WriteWallLineSections(datafile::FileChannel& ch, const SummarySenses& senses) {
    const core::GeneralItems& g = core::general();
    const core::Plan& plan = core::plan();
    const calc::LoadsState& l = calc::loads();
    const calc::DriverState& d = calc::driver();
    const calc::HorizontalState& h = calc::horizontal();
    const bool route = g.Routes.AllowableStressRoute != 0;
    constexpr int kWind = 0, kQuake = 1;

    struct WallLine {
        int Direction, Storey, Line;
    };
    // Collected before writing, since the count line needs their number. The order of the loops
    // here is the row order: direction, storey from the top, then line.
    std::vector<WallLine> loaded;
    for (int dir = 0; dir <= 1; ++dir)
        for (int s = plan.TopStorey; s >= plan.LowestStorey; --s)
            for (int j = 1; j <= d.UsedGridExtentMax; ++j)
                if (l.PointLoadTable(s, dir, j).HasWalls == -1) loaded.push_back({dir, s, j});
    T(ch, ":GAIYOU03043");
    // Each line gets one row for each sense, so 7 lines and senses 0 to 1 give 14 rows.
    I(ch, static_cast<int32_t>(loaded.size()) * (senses.Last - senses.First + 1));
    EndLine(ch);
    for (const WallLine& w : loaded) {
        const int s = w.Storey, dir = w.Direction, j = w.Line;
        for (int k = senses.First; k <= senses.Last; ++k) {
            I(ch, dir);
            I(ch, s);
            I(ch, k);
            I(ch, j);
            // Both branches must write the same seven fields in the same order, seismic before
            // wind, because a row does not say which branch produced it.
            if (route) {
                const float quake = h.LineCheckRatio(s, dir, j, kQuake, k);
                const float wind = h.LineCheckRatio(s, dir, j, kWind, k);
                R(ch, Kilo(h.LineShearForces(s, dir, j, kQuake, k)));
                R(ch, Kilo(h.LineShearForces(s, dir, j, kWind, k)));
                R(ch, Kilo(d.LineAllowableStrengths(s, dir, j, k)));
                R(ch, quake);
                R(ch, wind);
                R(ch, Inverse(quake));
                R(ch, Inverse(wind));
            } else {
                // These ratios belong to a storey, direction and sense, not to a line, so lines of
                // one storey repeat them while their forces and strengths differ. Each sense takes
                // eight places in the table.
                const float seismic = l.SeismicShearRatio[calc::StoreyDir4(s, dir) + 8 * k];
                const float wind = l.WindShearRatio[calc::StoreyDir4(s, dir) + 8 * k];
                R(ch, Kilo(l.LineSeismicShares(s, dir, j, k)));
                R(ch, Kilo(l.LineWindShares(s, dir, j, k)));
                R(ch, Kilo(l.LineWallStrengths(s, dir, j, k)));
                R(ch, seismic);
                R(ch, wind);
                R(ch, Inverse(seismic));
                R(ch, Inverse(wind));
            }
            EndLine(ch);
        }
    }

    T(ch, ":GAIYOU03044");
    I(ch, (plan.StoreyCount - plan.LowestStorey + 1) * 2);
    EndLine(ch);
    for (int dir = 0; dir <= 1; ++dir) {
        for (int s = plan.StoreyCount; s >= plan.LowestStorey; --s) {
            // The three tables indexed by e3 end at this storey. The test must come before each
            // read of them, or a higher storey would pick up a wrong entry.
            const bool held = s <= kSummaryLastRatioStorey;
            const int e3 = calc::StoreyDir3(s, dir);
            const float seismicRatio = held ? l.SeismicWallRatio[e3] : kSummaryNoValue;
            const float windRatio = held ? l.WindWallRatio[e3] : kSummaryNoValue;
            I(ch, dir);
            I(ch, s);
            R(ch, l.FloorAreasWithLofts[s]);
            R(ch, l.CumulativeSideAreas[calc::StoreyDir4(s, dir)]);
            R(ch, l.SeismicRequiredWallLength[s]);
            R(ch, held ? l.WindRequiredWallLength[e3] : kSummaryNoValue);
            R(ch, l.StoreyWallLengths(s, dir, 2));
            // The marker is chosen again here and not inverted: the reciprocal of -32768 is about
            // -0.00003 and would look like a real value.
            R(ch, held ? Inverse(seismicRatio) : kSummaryNoValue);
            R(ch, held ? Inverse(windRatio) : kSummaryNoValue);
            R(ch, seismicRatio);
            R(ch, windRatio);
            EndLine(ch);
        }
    }
}

// Shares the weight of the foundation wall among the sills by length and adds it to their own
// loads, then lists the loads at the columns. Unless structure kind and foundation kind are both 1
// and there are sill loads, only the two zero counts are written.
void WriteSillLoadSection(datafile::FileChannel& ch) {
    const core::GeneralItems& g = core::general();
    const core::Plan& plan = core::plan();
    const calc::TakedownTables& t = calc::takedown();
    T(ch, ":GAIYOU03052");
    if (plan.StructureKind != 1 || g.FoundationKind != 1 || t.SillLoadCount <= 0) {
        I(ch, 0);
        I(ch, 0);
        EndLine(ch);
        return;
    }
    I(ch, t.SillLoadCount);
    I(ch, plan.ColumnCount[0]);
    EndLine(ch);
    // Both the sum and the single shares use this one measure, so the shares add up to the whole
    // wall weight.
    auto sillLength = [&](const calc::SillLoadRecord& r) {
        const core::BeamRecord& b = plan.BeamTable[0][r.BeamEntry];
        return core::GridPointDistance(b.StartX, b.StartY, b.EndX, b.EndY);
    };
    double lengthSum = 0;
    for (int16_t i = 0; i < t.SillLoadCount; ++i) lengthSum += sillLength(t.SillLoadList[i]);
    // Wall weight per unit of length. A weight of 30000 over sills of length 2 and 4 gives 5000,
    // so the second sill gets 20000; with 6000 of its own it is written as 26, and as 6.5 per unit
    // of length.
    const double w = core::SafeDivideDouble(g.FoundationWallWeight, lengthSum);
    for (int16_t i = 0; i < t.SillLoadCount; ++i) {
        const calc::SillLoadRecord& r = t.SillLoadList[i];
        const core::BeamRecord& b = plan.BeamTable[0][r.BeamEntry];
        const float length = sillLength(r);
        const float load = Kilo(static_cast<float>(w * length + r.Loads[0]));
        I(ch, 0);
        I(ch, b.StartX);
        I(ch, b.StartY);
        I(ch, b.EndX);
        I(ch, b.EndY);
        R(ch, load);
        R(ch, static_cast<float>(core::SafeDivideDouble(load, length)));
        EndLine(ch);
    }
    for (int16_t i = 0; i < plan.ColumnCount[0]; ++i) {
        const core::ColumnRecord& c = plan.ColumnTable[0][i];
        I(ch, 1);
        I(ch, c.X);
        I(ch, c.Y);
        // A column is a single point. Zeros fill the end point here and the load per length below,
        // so that both row kinds have seven fields; the leading 0 or 1 tells them apart.
        I(ch, 0);
        I(ch, 0);
        R(ch, Kilo(t.NodeLoadTable(0, 0, c.X, c.Y)));
        I(ch, 0);
        EndLine(ch);
    }
}

void WriteDriftSections(datafile::FileChannel& ch, const SummarySenses& senses) {
    const core::GeneralItems& g = core::general();
    const core::Plan& plan = core::plan();
    const calc::LoadsState& l = calc::loads();
    const bool route = g.Routes.AllowableStressRoute != 0;
    // Secondary design outranks the plain drift check: 2 if it is on, else 1 for the check alone,
    // else 0, which leaves the section without rows.
    const int kind = g.SecondaryDesign != 0 ? 2 : (g.DriftAngleCheck != 0 ? 1 : 0);
    // Structure kind 3 with secondary design goes down to storey 1 whatever LowestStorey is. The
    // count and the loop share this value and so stay in step.
    const int bottom = plan.StructureKind == 3 && kind == 2 ? 1 : plan.LowestStorey;
    const int sc = plan.StoreyCount;
    float rmin = 3e38f;

    T(ch, ":GAIYOU07010");
    I(ch, kind != 0 ? (sc - bottom + 1) * 4 : 0);
    I(ch, kind);
    EndLine(ch);
    if (kind != 0) {
        for (int dir = 0; dir <= 1; ++dir) {
            // The lines that resist direction dir are counted along the other axis, so its grid
            // extent limits the search.
            const int e = 1 - dir;
            for (int s = sc; s >= bottom; --s) {
                for (int k = 0; k <= 1; ++k) {
                    std::array<float, 6> v;
                    // Fields that the cases below do not set keep the no-value marker, so a row
                    // has six values in every case.
                    v.fill(kSummaryNoValue);
                    // Here the storey is judged by its worst wall line: the largest drift and the
                    // smallest inverse angle, which may come from different lines. The other
                    // branch takes the values of the storey as a whole.
                    if (route && (s >= 2 || plan.StructureKind == 1)) {
                        v[0] = 0;
                        v[1] = 3e38f;
                        for (int t = 1; t <= plan.UsedGridExtent[static_cast<size_t>(e)]; ++t) {
                            if (l.PointLoadTable(s, dir, t).HasWalls == 0) continue;
                            v[0] = std::max(v[0], 1000 * l.LineDrifts(s, dir, t, 1, k));
                            v[1] = std::min(v[1], l.LineInverseDriftAngles(1, s, dir, t, 1, k));
                        }
                    } else {
                        v[0] = 1000 * l.StoreyDrifts[calc::DriftIndex(1, s, dir, k)];
                        v[1] = l.InverseDriftAngles[calc::DriftIndex(1, s, dir, k)];
                    }
                    if (kind == 2 &&
                        (g.Route2[static_cast<size_t>(dir)] != 0 || plan.StructureKind == 1)) {
                        // The calculation computes the stiffness ratios right after the
                        // storey drifts, so they are current here.
                        v[2] = 1000 * l.StoreyDrifts[calc::DriftIndex(1, s, dir, k)];
                        v[3] = l.InverseDriftAngles[calc::DriftIndex(1, s, dir, k)];
                        v[4] = calc::stiffnessRatios().StiffnessRatios(s, dir, k);
                        v[5] = 1.0f;
                        rmin = std::min(rmin, v[4]);
                    }
                    I(ch, dir);
                    I(ch, s);
                    I(ch, k);
                    R(ch, l.DriftStoreyHeights[s]);
                    for (float x : v) R(ch, x);
                    EndLine(ch);
                }
            }
        }
    }
    T(ch, ":GAIYOU07011");
    R(ch, kind == 2 ? rmin : kSummaryNoValue);
    EndLine(ch);

    const calc::HorizontalState& h = calc::horizontal();
    float rmax = -1.0f;
    T(ch, ":GAIYOU07030");
    const int low = plan.LowestStorey;
    // Without the route there is one row for a storey and direction; with it there is one for each
    // sense, taken from the torsion tables. Both branches feed rmax.
    if (!route) {
        I(ch, (sc - low + 1) * 2);
        EndLine(ch);
        for (int dir = 0; dir <= 1; ++dir) {
            const int e = 1 - dir;
            for (int s = sc; s >= low; --s) {
                I(ch, dir);
                I(ch, s);
                // These tables know no load sense, so the column that holds 0 or 1 in the other
                // branch gets 2.
                I(ch, 2);
                R(ch, h.CentreOfGravity[s][static_cast<size_t>(e)]);
                R(ch, h.CentreOfRigidity[s][static_cast<size_t>(e)]);
                R(ch, h.ElasticRadius[s][static_cast<size_t>(dir)]);
                // The sign only tells on which side the centre of rigidity lies; the sheet gets
                // the size, so -0.4 is written as 0.4.
                R(ch, std::fabs(h.EccentricDistance[s][static_cast<size_t>(e)]));
                const float ratio = h.EccentricityRatio[s][static_cast<size_t>(dir)];
                R(ch, ratio);
                R(ch, h.EccentricityFactor[static_cast<size_t>(dir)]);
                EndLine(ch);
                rmax = std::max(rmax, ratio);
            }
        }
    } else {
        constexpr int kQuake = 1;
        I(ch, (sc - low + 1) * 4);
        EndLine(ch);
        for (int dir = 0; dir <= 1; ++dir) {
            const int e = 1 - dir;
            for (int s = sc; s >= low; --s) {
                for (int k = senses.First; k <= senses.Last; ++k) {
                    // The torsion tables are read with e throughout, even for the elastic radius
                    // and the ratio, which the branch above reads with dir. Only
                    // EccentricityFactor takes dir in both.
                    const auto sum = static_cast<size_t>(calc::TorsionSumIndex(s, e, e, kQuake, k));
                    const auto storey =
                        static_cast<size_t>(calc::TorsionStoreyIndex(s, e, kQuake, k));
                    I(ch, dir);
                    I(ch, s);
                    I(ch, k);
                    R(ch, h.TorsionLoadCentre[static_cast<size_t>(
                              calc::TorsionCentreIndex(kQuake, e, s))]);
                    R(ch, h.TorsionRigidityCentre[sum]);
                    R(ch, h.TorsionElasticRadius[storey]);
                    R(ch, std::fabs(h.TorsionEccentricDistance[sum]));
                    const float ratio = h.TorsionEccentricityRatio[storey];
                    R(ch, ratio);
                    R(ch, h.EccentricityFactor[static_cast<size_t>(dir)]);
                    EndLine(ch);
                    rmax = std::max(rmax, ratio);
                }
            }
        }
    }
    // The largest ratio is known only after the rows are out, so it follows them in a section of
    // its own.
    T(ch, ":GAIYOU07031");
    R(ch, rmax);
    EndLine(ch);
}

}  // namespace

// The order of the calls is the order of the sections in the file, with label numbers rising. The
// wall data from calc therefore has to stay between the wall lines and the sill loads.
void WriteSummarySheet(datafile::FileChannel& ch) {
    const SummarySenses senses;  // both senses, 0 and 1
    T(ch, ":PAGEREF");
    I(ch, 0);
    EndLine(ch);
    WriteProjectSections(ch);
    WriteMaterialSections(ch);
    WriteLoadSections(ch);
    WriteWallLineSections(ch, senses);
    calc::WriteSummaryWallData(1, &ch);
    WriteSillLoadSection(ch);
    WriteDriftSections(ch, senses);
}

void InstallSummarySheetHooks() {
    // The output file reaches the writer only through this pointer, so it must be set before the
    // file is written. Setting it again changes nothing.
    datafile::outputFileHooks().writeSummarySheet = WriteSummarySheet;
}

}  // namespace report
