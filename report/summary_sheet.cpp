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

struct SummaryConcrete {
    const char* Name;
    float Compression, Shear, BondTop, BondOther;
};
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
constexpr std::array<SummaryRebar, 3> kSummaryRebars{
    {{"SR235", 155, 235}, {"SD295", 195, 295}, {"SD345", 215, 345}}};

// Field writers: I, R and G forms; a text ends its line.
datafile::FileChannel& Out() {
    return datafile::Channel();
}
void I(int32_t v) {
    Out().WriteShort(v);
}
void R(float v) {
    Out().Write(geometry::FormatSingleSpaced(v));
}
void G(float v) {
    Out().Write(datafile::PrintFormSingle(v));
}
void T(const std::string& text) {
    Out().WriteLine(text);
}
void EndLine() {
    Out().WriteLine();
}
float Kilo(float v) {
    return core::DivideBy1000(v);
}
float Inverse(float v) {
    return core::SafeDivide(1.0f, v);
}

// The block's range of load senses.
struct SummarySenses {
    int16_t First = 0, Last = 1;
};

void WriteProjectSections() {
    core::GeneralItems& g = core::general();
    const core::Plan& plan = core::plan();
    T(":GAIYOU01010");
    for (int entry : datafile::kSummaryProjectTexts) T(g.ProjectTexts[static_cast<size_t>(entry)]);

    T(":GAIYOU01050");
    R(g.SummaryAreas[0]);
    R(g.SummaryAreas[1]);
    I(plan.StructureKind);
    EndLine();
    g.SummaryStoreys[0] = 0;
    g.SummaryStoreys[2] = 0;
    for (int16_t n : g.SummaryStoreys) I(n);
    EndLine();
    R(g.MaxHeight);
    R(g.EaveHeight);
    R(g.FootingEmbedment);
    EndLine();

    T(":GAIYOU01090");
    T(core::app().ProductName + "  " + VersionTextForReport() +
      subProgramHooks().SubProgramVersion());
    I(3);
    EndLine();
    EndLine();
    EndLine();
}

const SummaryConcrete& ConcreteOfGrade() {
    const int16_t grade = core::general().ConcreteGrade;
    if (grade >= 0 && grade < static_cast<int16_t>(kSummaryConcrete.size()))
        return kSummaryConcrete[static_cast<size_t>(grade)];
    core::AddMessageLine("    Warning!  概要書：基礎コンクリートの設計基準強度（" +
                         core::FormatInteger(grade) + "）が不正です。FC21 として出力しました。");
    return kSummaryConcrete[1];
}

void WriteMaterialSections() {
    const core::GeneralItems& g = core::general();
    datafile::WriteMaterialTable(1);

    T(":GAIYOU01110");
    I(1);
    EndLine();
    const SummaryConcrete& c = ConcreteOfGrade();
    T(c.Name);
    for (float v : {c.Compression, c.Shear, c.BondTop, c.BondOther, 2 * c.Compression,
                    1.5f * c.Shear, 1.5f * c.BondTop})
        R(v);
    EndLine();

    T(":GAIYOU01111");
    I(static_cast<int32_t>(std::count_if(g.RebarKindsUsed.begin(), g.RebarKindsUsed.end(),
                                         [](int16_t f) { return f != 0; })));
    EndLine();
    for (size_t k = 0; k < kSummaryRebars.size(); ++k) {
        if (g.RebarKindsUsed[k] == 0) continue;
        T(kSummaryRebars[k].Name);
        for (int n = 0; n < 3; ++n) I(kSummaryRebars[k].LongTerm);
        for (int n = 0; n < 4; ++n) I(kSummaryRebars[k].ShortTerm);
        EndLine();
    }

    T(":GAIYOU01112");
    const auto& used = reportRun().UsedTimberKinds;
    int32_t count = 0;
    for (int k = 1; k <= 12; ++k)
        if (used[k] != 0) ++count;
    I(count);
    EndLine();
    for (int k = 1; k <= 12; ++k) {
        if (used[k] == 0) continue;
        const core::TimberKind& kind = g.TimberStrengthTable[static_cast<size_t>(k)];
        T(kind.Name);
        // Compression, bending, shear and embedment; tension is not written.
        const std::array<float, 4> f{kind.Strengths[0], kind.Strengths[2], kind.Strengths[3],
                                     kind.Strengths[4]};
        for (float v : f) R(static_cast<float>(v * 1.1 / 300));
        for (float v : f) R(static_cast<float>(v * 2.0 / 300));
        for (float v : f) R(static_cast<float>(v * 0.01));
        EndLine();
    }
}

// A load block of ":GAIYOU02020" holds a line per load purpose, as the output file's layout
// table has it.
static_assert(calc::kLoadPurposes == datafile::kSummaryLoadRowLines);

// The three values of a design-load row as integers.
void WriteDesignLoadRow(const core::Indexed<float, 0, 144>& table, int level, int row) {
    for (int c = 0; c <= 2; ++c) I(core::ToLong(table[calc::DesignLoadIndex(level, row, c)]));
    EndLine();
}

void WriteLoadSections() {
    const core::GeneralItems& g = core::general();
    const core::GeneralPrep& prep = core::generalPrep();
    const core::Plan& plan = core::plan();
    const calc::LoadsState& l = calc::loads();
    const calc::DriverState& d = calc::driver();

    T(":GAIYOU02010");
    const auto& lines = reportRun().SummaryTextLines;
    const int32_t lineCount = static_cast<int32_t>(lines.size());
    I(std::max(0, lineCount - 3));
    EndLine();
    for (int32_t i = 3; i < lineCount; ++i) T(lines[static_cast<size_t>(i)]);

    T(":GAIYOU02020");
    std::vector<int> others;
    for (int i = 1; i <= 14; ++i)
        if (d.UsedOtherLoadKinds[i] != 0 &&
            prep.OtherDeadLoads[static_cast<size_t>(i)].Total > 0.0001f)
            others.push_back(i);
    I(plan.TopStorey - plan.LowestStorey + 2 + static_cast<int32_t>(others.size()));
    const bool polygon = g.Routes.PolygonFloorDivision != 0;
    I(polygon ? 2 : (g.HeavySnowArea != 0 ? 1 : 0) + (g.Routes.AllowableStressRoute == 0 ? 10 : 0));
    EndLine();
    for (int k = plan.TopStorey + 1; k >= plan.LowestStorey; --k) {
        T(k == plan.TopStorey + 1 ? "屋      根" : plan.StoreyMarks[k] + "  階  床");
        for (int j = 0; j < calc::kLoadPurposes; ++j) WriteDesignLoadRow(l.DesignUnitLoads, k, j);
    }
    for (int i : others) {
        T(prep.OtherDeadLoads[static_cast<size_t>(i)].Name);
        for (int j = 0; j < calc::kLoadPurposes; ++j) {
            for (int c = 0; c <= 2; ++c)
                I(core::ToLong(l.OtherDesignUnitLoads[calc::OtherDesignLoadIndex(i - 1, j, c)]));
            EndLine();
        }
    }

    T(":GAIYOU02030");
    I(g.SnowDepth);
    G(l.SnowUnitLoad);
    I(g.SnowArt86Reduction != 0 ? 1 : 0);
    EndLine();

    T(":GAIYOU02040");
    I(g.TerrainRoughness);
    I(g.BaseWindSpeed);
    R(l.WindE);
    R(l.VelocityPressure);
    I(0);
    EndLine();

    T(":GAIYOU02041");
    const int sc = plan.StoreyCount;
    const int low = plan.LowestStorey;
    I((sc - low + 2) * 2 + (plan.PenthouseOn != 0 ? 4 : 0));
    EndLine();
    for (int dir = 0; dir <= 1; ++dir) {
        if (plan.PenthouseOn != 0) {
            for (int n = 1; n >= 0; --n) {
                I(dir);
                I(sc + 2 + n);
                R(l.PenthouseWindSumC[n + 2 * dir]);
                EndLine();
            }
        }
        for (int s = sc + 1; s >= low; --s) {
            I(dir);
            I(s);
            R(l.WindForceCoefficients[s + 6 * dir]);
            EndLine();
        }
    }

    T(":GAIYOU02050");
    R(g.SeismicZoneFactor);
    I(g.SoilKind % 10);
    R(l.NaturalPeriod);
    I(0);
    R(1.0f);
    R(l.EffectiveShearCoefficient);
    R(kSummaryNoValue);
    EndLine();

    T(":GAIYOU02051");
    I((plan.TopStorey - low + 1) * 2);
    EndLine();
    for (int dir = 0; dir <= 1; ++dir) {
        for (int s = plan.TopStorey; s >= low; --s) {
            const int e = calc::StoreyDir4(s, dir);
            I(dir);
            I(s);
            R(Kilo(l.StoreyWeights[s + 10]));
            R(Kilo(l.StoreyWeightSums[s + 10]));
            R(l.WeightRatioAlpha[s]);
            R(l.AiValues[e]);
            R(l.SeismicShearCoefficient[e]);
            R(Kilo(l.SeismicDesignShear[e]));
            EndLine();
        }
    }
}

void WriteWallLineSections(const SummarySenses& senses) {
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
    std::vector<WallLine> loaded;
    for (int dir = 0; dir <= 1; ++dir)
        for (int s = plan.TopStorey; s >= plan.LowestStorey; --s)
            for (int j = 1; j <= d.UsedGridExtentMax; ++j)
                if (l.PointLoadTable(s, dir, j).HasWalls == -1) loaded.push_back({dir, s, j});
    T(":GAIYOU03043");
    I(static_cast<int32_t>(loaded.size()) * (senses.Last - senses.First + 1));
    EndLine();
    for (const WallLine& w : loaded) {
        const int s = w.Storey, dir = w.Direction, j = w.Line;
        for (int k = senses.First; k <= senses.Last; ++k) {
            I(dir);
            I(s);
            I(k);
            I(j);
            if (route) {
                const float quake = h.LineCheckRatio(s, dir, j, kQuake, k);
                const float wind = h.LineCheckRatio(s, dir, j, kWind, k);
                R(Kilo(h.LineShearForces(s, dir, j, kQuake, k)));
                R(Kilo(h.LineShearForces(s, dir, j, kWind, k)));
                R(Kilo(d.LineAllowableStrengths(s, dir, j, k)));
                R(quake);
                R(wind);
                R(Inverse(quake));
                R(Inverse(wind));
            } else {
                const float seismic = l.SeismicShearRatio[calc::StoreyDir4(s, dir) + 8 * k];
                const float wind = l.WindShearRatio[calc::StoreyDir4(s, dir) + 8 * k];
                R(Kilo(l.LineSeismicShares(s, dir, j, k)));
                R(Kilo(l.LineWindShares(s, dir, j, k)));
                R(Kilo(l.LineWallStrengths(s, dir, j, k)));
                R(seismic);
                R(wind);
                R(Inverse(seismic));
                R(Inverse(wind));
            }
            EndLine();
        }
    }

    T(":GAIYOU03044");
    I((plan.StoreyCount - plan.LowestStorey + 1) * 2);
    EndLine();
    for (int dir = 0; dir <= 1; ++dir) {
        for (int s = plan.StoreyCount; s >= plan.LowestStorey; --s) {
            const bool held = s <= kSummaryLastRatioStorey;
            const int e3 = calc::StoreyDir3(s, dir);
            const float seismicRatio = held ? l.SeismicWallRatio[e3] : kSummaryNoValue;
            const float windRatio = held ? l.WindWallRatio[e3] : kSummaryNoValue;
            I(dir);
            I(s);
            R(l.FloorAreasWithLofts[s]);
            R(l.CumulativeSideAreas[calc::StoreyDir4(s, dir)]);
            R(l.SeismicRequiredWallLength[s]);
            R(held ? l.WindRequiredWallLength[e3] : kSummaryNoValue);
            R(l.StoreyWallLengths(s, dir, 2));
            R(held ? Inverse(seismicRatio) : kSummaryNoValue);
            R(held ? Inverse(windRatio) : kSummaryNoValue);
            R(seismicRatio);
            R(windRatio);
            EndLine();
        }
    }
}

void WriteSillLoadSection() {
    const core::GeneralItems& g = core::general();
    const core::Plan& plan = core::plan();
    const calc::TakedownTables& t = calc::takedown();
    T(":GAIYOU03052");
    if (plan.StructureKind != 1 || g.FoundationKind != 1 || t.SillLoadCount <= 0) {
        I(0);
        I(0);
        EndLine();
        return;
    }
    I(t.SillLoadCount);
    I(plan.ColumnCount[0]);
    EndLine();
    auto sillLength = [&](const calc::SillLoadRecord& r) {
        const core::BeamRecord& b = plan.BeamTable[0][r.BeamEntry];
        return core::GridPointDistance(b.StartX, b.StartY, b.EndX, b.EndY);
    };
    double lengthSum = 0;
    for (int16_t i = 0; i < t.SillLoadCount; ++i) lengthSum += sillLength(t.SillLoadList[i]);
    const double w = core::SafeDivideDouble(g.FoundationWallWeight, lengthSum);
    for (int16_t i = 0; i < t.SillLoadCount; ++i) {
        const calc::SillLoadRecord& r = t.SillLoadList[i];
        const core::BeamRecord& b = plan.BeamTable[0][r.BeamEntry];
        const float length = sillLength(r);
        const float load = Kilo(static_cast<float>(w * length + r.Loads[0]));
        I(0);
        I(b.StartX);
        I(b.StartY);
        I(b.EndX);
        I(b.EndY);
        R(load);
        R(static_cast<float>(core::SafeDivideDouble(load, length)));
        EndLine();
    }
    for (int16_t i = 0; i < plan.ColumnCount[0]; ++i) {
        const core::ColumnRecord& c = plan.ColumnTable[0][i];
        I(1);
        I(c.X);
        I(c.Y);
        I(0);
        I(0);
        R(Kilo(t.NodeLoadTable(0, 0, c.X, c.Y)));
        I(0);
        EndLine();
    }
}

void WriteDriftSections(const SummarySenses& senses) {
    const core::GeneralItems& g = core::general();
    const core::Plan& plan = core::plan();
    const calc::LoadsState& l = calc::loads();
    const bool route = g.Routes.AllowableStressRoute != 0;
    const int kind = g.SecondaryDesign != 0 ? 2 : (g.DriftAngleCheck != 0 ? 1 : 0);
    const int bottom = plan.StructureKind == 3 && kind == 2 ? 1 : plan.LowestStorey;
    const int sc = plan.StoreyCount;
    float rmin = 3e38f;

    T(":GAIYOU07010");
    I(kind != 0 ? (sc - bottom + 1) * 4 : 0);
    I(kind);
    EndLine();
    if (kind != 0) {
        for (int dir = 0; dir <= 1; ++dir) {
            const int e = 1 - dir;
            for (int s = sc; s >= bottom; --s) {
                for (int k = 0; k <= 1; ++k) {
                    std::array<float, 6> v;
                    v.fill(kSummaryNoValue);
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
                    I(dir);
                    I(s);
                    I(k);
                    R(l.DriftStoreyHeights[s]);
                    for (float x : v) R(x);
                    EndLine();
                }
            }
        }
    }
    T(":GAIYOU07011");
    R(kind == 2 ? rmin : kSummaryNoValue);
    EndLine();

    const calc::HorizontalState& h = calc::horizontal();
    float rmax = -1.0f;
    T(":GAIYOU07030");
    const int low = plan.LowestStorey;
    if (!route) {
        I((sc - low + 1) * 2);
        EndLine();
        for (int dir = 0; dir <= 1; ++dir) {
            const int e = 1 - dir;
            for (int s = sc; s >= low; --s) {
                I(dir);
                I(s);
                I(2);
                R(h.CentreOfGravity[s][static_cast<size_t>(e)]);
                R(h.CentreOfRigidity[s][static_cast<size_t>(e)]);
                R(h.ElasticRadius[s][static_cast<size_t>(dir)]);
                R(std::fabs(h.EccentricDistance[s][static_cast<size_t>(e)]));
                const float ratio = h.EccentricityRatio[s][static_cast<size_t>(dir)];
                R(ratio);
                R(h.EccentricityFactor[static_cast<size_t>(dir)]);
                EndLine();
                rmax = std::max(rmax, ratio);
            }
        }
    } else {
        constexpr int kQuake = 1;
        I((sc - low + 1) * 4);
        EndLine();
        for (int dir = 0; dir <= 1; ++dir) {
            const int e = 1 - dir;
            for (int s = sc; s >= low; --s) {
                for (int k = senses.First; k <= senses.Last; ++k) {
                    const auto sum = static_cast<size_t>(calc::TorsionSumIndex(s, e, e, kQuake, k));
                    const auto storey =
                        static_cast<size_t>(calc::TorsionStoreyIndex(s, e, kQuake, k));
                    I(dir);
                    I(s);
                    I(k);
                    R(h.TorsionLoadCentre[static_cast<size_t>(
                        calc::TorsionCentreIndex(kQuake, e, s))]);
                    R(h.TorsionRigidityCentre[sum]);
                    R(h.TorsionElasticRadius[storey]);
                    R(std::fabs(h.TorsionEccentricDistance[sum]));
                    const float ratio = h.TorsionEccentricityRatio[storey];
                    R(ratio);
                    R(h.EccentricityFactor[static_cast<size_t>(dir)]);
                    EndLine();
                    rmax = std::max(rmax, ratio);
                }
            }
        }
    }
    T(":GAIYOU07031");
    R(rmax);
    EndLine();
}

}  // namespace

void WriteSummarySheet() {
    const SummarySenses senses;  // both senses, 0 and 1
    T(":PAGEREF");
    I(0);
    EndLine();
    WriteProjectSections();
    WriteMaterialSections();
    WriteLoadSections();
    WriteWallLineSections(senses);
    calc::WriteSummaryWallData(1);
    WriteSillLoadSection();
    WriteDriftSections(senses);
}

void InstallSummarySheetHooks() {
    datafile::outputFileHooks().writeSummarySheet = WriteSummarySheet;
}

}  // namespace report
