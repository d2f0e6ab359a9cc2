/*
 * Prints the eccentricity-ratio tables, one for each direction whose flag is set, and judges the
 * checked storeys against a limit. The two public printers share a start step that writes the
 * heading or ends the section at once; they then take the limit of the mode and hand each
 * direction to a table printer. That printer fills a copy of a blank row by byte position and puts
 * it out without ending the line, so that the verdict can follow on the same line. The values are
 * read from horizontal() and must have been computed before.
 */
#include "calc/horizontal/eccentricity_tables.h"

#include <cmath>

#include "calc/horizontal/eccentricity.h"
#include "calc/horizontal/torsion.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace {

namespace eng = report::engine;

constexpr int kEarthquakeCase = 1;
constexpr float kNotificationLimit = 0.3f;
constexpr float kNonTimberLimit = 0.15f;

constexpr const char* kWallRouteTop = "┌───┬──┬────┬────┬────┬────┬────┬────┐";
constexpr const char* kWallRouteHeaders[2] = {
    "│ 方向 │ 階 │ Ｇy(m) │ Ｋy(m) │ ｅy(m) │Ｊx +Ｊy│ｒex(m) │  Ｒex  │",
    "│ 方向 │ 階 │ Ｇx(m) │ Ｋx(m) │ ｅx(m) │Ｊx +Ｊy│ｒey(m) │  Ｒey  │"};
constexpr const char* kWallRouteSeparator = "├───┼──┼────┼────┼────┼────┼────┼────┤";
// The byte positions used with this row count from 1 and take a frame character as two bytes: bar
// 1-2, six blanks 3-8, bar 9-10, four blanks 11-14, bar 15-16, then values of 8 bytes at 17, 27,
// 37 and so on. A change of a column width moves every position to its right.
constexpr const char* kWallRouteBlankRow =
    "│      │    │        │        │        │        │        │        │";
constexpr const char* kWallRouteStoreySeparator = "│      ├──┼────┼────┼────┼────┼────┼────┤";
constexpr const char* kWallRouteBottom = "└───┴──┴────┴────┴────┴────┴────┴────┘";

constexpr const char* kTorsionRouteTop = "┌───┬──┬────┬────┬────┬─────────┬────┬────┐";
constexpr const char* kTorsionRouteHeaders[2] = {
    "│ 方向 │ 階 │ Ｏy(m) │ Ｇy(m) │ ｅy(m) │Jx+Jy (kN・m~A2~B/rad)│ｒex(m) │  Ｒex  │",
    "│ 方向 │ 階 │ Ｏx(m) │ Ｇx(m) │ ｅx(m) │Jx+Jy (kN・m~A2~B/rad)│ｒey(m) │  Ｒey  │"};
constexpr const char* kTorsionRouteSeparator = "├───┼──┼────┼────┼────┼─────────┼────┼────┤";
// Same counting as in the other table, but the stiffness cell is 18 bytes wide (47-64), which puts
// the elastic radius at 67 and the ratio at 77.
constexpr const char* kTorsionRouteBlankRow =
    "│      │    │        │        │        │                  │        │        │";
constexpr const char* kTorsionRouteStoreySeparator =
    "│      ├──┼────┼────┼────┼─────────┼────┼────┤";
constexpr const char* kTorsionRouteBottom = "└───┴──┴────┴────┴────┴─────────┴────┴────┘";

std::size_t EccIndex(int i) {
    return static_cast<std::size_t>(i);
}

// Ends the row with the check of ratio `re` against `limit`; sense -1 for the wall-quantity
// route, whose error line names no sense. A ratio that is not defined (no bearing wall in the
// direction, or no torsional stiffness) fails without a comparison.
void EndEccentricityCheck(float re, bool defined, float limit, int16_t storey, int direction,
                          int sense, int16_t mode) {
    const std::string shown = core::FormatUpToDecimalsTrim(limit, 4);
    // A ratio equal to the limit passes: 0.3 against 0.3 prints OK, 0.301 fails.
    if (defined && !(re > limit)) {
        eng::EndReportLine(" ≦ " + shown + " OK");
        return;
    }
    eng::EndReportLine(defined ? " ＞ " + shown + " " + eng::kNgMark
                               : std::string("  ") + eng::kNgMark);
    const auto& lists = core::choiceLists();
    std::string text = "    Error!    " + core::plan().StoreyNames[storey] +
                       lists.DirectionNames[EccIndex(direction)];
    // The marks are stored as both directions of sense 0 followed by both of sense 1, so direction
    // 1 with sense 1 reads entry 3.
    if (sense >= 0) text += lists.LoadDirectionMarksParen[EccIndex(direction + 2 * sense)];
    text += "の偏心率を満足していません。";
    if (mode == 0) {
        text += "(２次設計)";
        if (sense >= 0) text += "(地震時)";
    }
    ReportCheckFailure(text);
}

// Steps shared by both tables before the per-direction tables; false when nothing is printed.
bool StartEccentricitySection(const std::string& section, const std::array<int16_t, 2>& directions,
                              int16_t mode) {
    // The flags can stop the section only in mode 0. With another mode the heading is printed
    // whatever the flags hold, and the callers still skip a direction whose flag is 0.
    if (mode == 0 && directions[0] == 0 && directions[1] == 0) return false;
    eng::FlushReportBlock();
    eng::PutReportText(section + " 偏心率の計算");
    // The heading text above left its line open, so this call is needed in both modes to end it,
    // with an empty text in mode 0.
    eng::EndReportLine(mode != 0 ? "（告示第1352号）" : "");
    eng::EndReportLine();
    return true;
}

// Two indexes are at work in a row. The centres, the distance between them and the wall stiffness
// are read at the other axis, a = 1 - d, while the elastic radius and the ratio are read at d. For
// d = 0 the row therefore shows the y values of the centres beside the x values of radius and
// ratio, as the header names them.
void PrintWallRouteTable(int d, float limit, int16_t mode) {
    const auto& plan = core::plan();
    const auto& h = horizontal();
    const auto& lists = core::choiceLists();
    const int a = 1 - d;
    eng::EndReportLine(kWallRouteTop);
    eng::EndReportLine(kWallRouteHeaders[d]);
    eng::EndReportLine(kWallRouteSeparator);
    for (int16_t s = plan.StoreyCount; s >= 1; --s) {
        std::string row = kWallRouteBlankRow;
        // The direction is named on the top storey's row alone; the separators between storeys
        // leave that cell open.
        if (s == plan.StoreyCount)
            core::ReplaceBytesAt(row, 3, "  " + lists.DirectionMarks[EccIndex(d)]);
        core::ReplaceBytesAt(row, 11, " " + plan.StoreyMarks[s]);
        // Storey 1 is checked only when StructureKind is 1. Otherwise its row keeps the storey
        // mark with empty cells, gets no verdict and cannot count as a failure.
        const bool checked = s > 1 || plan.StructureKind == 1;
        if (checked) {
            core::ReplaceBytesAt(row, 17, core::FormatRight3(h.CentreOfGravity[s][EccIndex(a)], 8));
            core::ReplaceBytesAt(row, 27,
                                 core::FormatRight3(h.CentreOfRigidity[s][EccIndex(a)], 8));
            // The stored distance carries a sign for the side on which the centre lies; the table
            // shows its size only.
            core::ReplaceBytesAt(
                row, 37, core::FormatRight3(std::fabs(h.EccentricDistance[s][EccIndex(a)]), 8));
            core::ReplaceBytesAt(row, 47, core::FormatRight2(h.TorsionalStiffness[s], 8));
            core::ReplaceBytesAt(row, 57, core::FormatRight3(h.ElasticRadius[s][EccIndex(d)], 8));
            core::ReplaceBytesAt(row, 67,
                                 core::FormatRight3(h.EccentricityRatio[s][EccIndex(d)], 8));
        }
        eng::PutReportText(row);
        // The stiffness passed here must be the one at a, the same axis as the centre of rigidity,
        // because that centre is what becomes meaningless when no wall of that axis exists.
        if (checked)
            EndEccentricityCheck(h.EccentricityRatio[s][EccIndex(d)],
                                 EccentricityRatioDefined(h.RigidityTotals[s][EccIndex(a)],
                                                          h.ElasticRadius[s][EccIndex(d)]),
                                 limit, s, d, -1, mode);
        else
            eng::EndReportLine();
        if (s > 1) eng::EndReportLine(kWallRouteStoreySeparator);
    }
    eng::EndReportLine(kWallRouteBottom);
}

// Both loading senses go into a single table, sense 0 first, because the torsion step gives each
// sense its own rigidity centre, stiffness and radius. The load centre has no sense index, so its
// column repeats the same values in both halves.
void PrintTorsionRouteTable(int d, float limit, int16_t mode) {
    const auto& plan = core::plan();
    const auto& g = core::general();
    const auto& h = horizontal();
    const auto& lists = core::choiceLists();
    const int u = 1 - d;
    // Storeys above StoreyCount are added only when all five conditions hold, the last being that
    // EccentricityOverLimit has been set. The torsion step must have settled that flag before this
    // table is printed.
    const bool penthouseRow = mode != 0 && g.Routes.AllowableStressRoute != 0 &&
                              plan.PenthouseOn != 0 && g.PenthouseNoEccentricity == 0 &&
                              h.EccentricityOverLimit != 0;
    const int16_t firstStorey = penthouseRow ? plan.TopStorey : plan.StoreyCount;
    eng::EndReportLine(kTorsionRouteTop);
    eng::EndReportLine(kTorsionRouteHeaders[d]);
    eng::EndReportLine(kTorsionRouteSeparator);
    for (int sense = 0; sense <= 1; ++sense) {
        for (int16_t s = firstStorey; s >= 1; --s) {
            // Sums are indexed by two axes and storey values by one; both use u, the axis across
            // d. Swapping in d would show the other direction's figures under this heading.
            const auto sum = EccIndex(TorsionSumIndex(s, u, u, kEarthquakeCase, sense));
            const auto storey = EccIndex(TorsionStoreyIndex(s, u, kEarthquakeCase, sense));
            std::string row = kTorsionRouteBlankRow;
            // Tested against firstStorey and not StoreyCount, so the direction and sense stay on
            // the first printed row when upper storeys are added.
            if (s == firstStorey)
                core::ReplaceBytesAt(row, 3,
                                     " " + lists.DirectionMarks[EccIndex(d)] +
                                         lists.LoadDirectionMarks[EccIndex(d + 2 * sense)]);
            core::ReplaceBytesAt(row, 11, " " + plan.StoreyMarks[s]);
            if (s > 1 || plan.StructureKind == 1) {
                core::ReplaceBytesAt(
                    row, 17,
                    core::FormatRight3(
                        h.TorsionLoadCentre[EccIndex(TorsionCentreIndex(kEarthquakeCase, u, s))],
                        8));
                core::ReplaceBytesAt(row, 27, core::FormatRight3(h.TorsionRigidityCentre[sum], 8));
                core::ReplaceBytesAt(
                    row, 37, core::FormatRight3(std::fabs(h.TorsionEccentricDistance[sum]), 8));
                // Stored in N・m/rad and shown in kN・m/rad, hence the division: 2500000 is shown as
                // 2500.
                core::ReplaceBytesAt(
                    row, 47, core::FormatIntRight(h.TorsionStiffnessJ[storey] / 1000.0f, 18));
                core::ReplaceBytesAt(row, 67,
                                     core::FormatRight3(h.TorsionElasticRadius[storey], 8));
                core::ReplaceBytesAt(row, 77,
                                     core::FormatRight3(h.TorsionEccentricityRatio[storey], 8));
            }
            eng::PutReportText(row);
            // A row above StoreyCount shows its values but is not compared with the limit. Storey
            // 1 is left out under the same condition that keeps its cells empty above.
            const bool unchecked = (s <= 1 && plan.StructureKind != 1) || s > plan.StoreyCount;
            if (unchecked)
                eng::EndReportLine();
            else
                EndEccentricityCheck(
                    h.TorsionEccentricityRatio[storey],
                    EccentricityRatioDefined(h.TorsionSumD[sum], h.TorsionElasticRadius[storey]),
                    limit, s, d, sense, mode);
            // After storey 1 of sense 0 a full separator closes the direction cell before the
            // second half starts. After storey 1 of sense 1 nothing is printed, since the bottom
            // frame follows.
            if (s != 1)
                eng::EndReportLine(kTorsionRouteStoreySeparator);
            else if (sense == 0)
                eng::EndReportLine(kTorsionRouteSeparator);
        }
    }
    eng::EndReportLine(kTorsionRouteBottom);
}

}  // namespace

void ReportCheckFailure(const std::string& message) {
    // Only the count and the log entry depend on PrintMode. The NG mark in the row has already
    // been written by the caller and appears in either case.
    if (core::app().PrintMode != 0) return;
    ++eng::lineEngine().NgCount;
    core::AddCalcMessage(message, -1, -1, -1, -1, -1, -1);
}

float EccentricityCheckLimit(int16_t mode) {
    // The mode is tested before the structure, so an all-timber building with its own
    // EccentricityLimit is still held to 0.3 when mode is not 0.
    if (mode != 0) return kNotificationLimit;
    return core::plan().StructureKind == 1 ? core::general().EccentricityLimit : kNonTimberLimit;
}

void PrintEccentricityTable(const std::string& section, const std::array<int16_t, 2>& directions,
                            int16_t mode) {
    if (!StartEccentricitySection(section, directions, mode)) return;
    const float limit = EccentricityCheckLimit(mode);
    for (int d = 0; d <= 1; ++d) {
        if (directions[EccIndex(d)] == 0) continue;
        PrintWallRouteTable(d, limit, mode);
        eng::EndReportLine();
    }
    eng::FlushReportBlock();
}

void PrintEccentricityTableByCase(const std::string& section,
                                  const std::array<int16_t, 2>& directions, int16_t mode) {
    if (!StartEccentricitySection(section, directions, mode)) return;
    // The start step has already ended its lines, so this caption stands on a line of its own
    // above the first table.
    if (mode == 0) eng::EndReportLine("地震時");
    const float limit = EccentricityCheckLimit(mode);
    for (int d = 0; d <= 1; ++d) {
        if (directions[EccIndex(d)] == 0) continue;
        PrintTorsionRouteTable(d, limit, mode);
        eng::EndReportLine();
    }
    eng::FlushReportBlock();
}

}  // namespace calc
