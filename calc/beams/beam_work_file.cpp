/*
 * Designs the beams of levels 0 to 8, copies each result into its design record and writes it as a
 * 13-line group to a work file. The results pass through one shared block, currentBeamBlock, which
 * DesignBeam fills for the beam in hand. They must therefore be stored and written before the next
 * beam is designed, and stored first, because the written lines also read the record's case values
 * and check flags. The design and the storing go on when the file can't be written.
 */
#include "calc/beams/beam_work_file.h"

#include <array>
#include <fstream>

#include "calc/beams/beam_design_run.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/general_check.h"
#include "calc/members/beam_block.h"
#include "calc/members/beam_check.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "datafile/member_sections.h"
#include "datafile/number_form.h"
#include "datafile/output_file.h"
#include "geometry/outlines.h"
#include "platform/files.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace eng = report::engine;

namespace {

// The design cases written, one line each, in this order.
constexpr std::array<int, 6> kWorkFileCases = {0, 1, 2, 4, 5, 6};

std::string WorkFileInteger(int32_t v) {
    return datafile::PrintFormInteger(v);
}
std::string WorkFileReal(float v) {
    return geometry::FormatSingleSpaced(v);
}
void AddWorkFileReal(std::string& line, float v) {
    geometry::AppendSingleSpaced(line, v);
}
std::string WorkFileGeneral(float v) {
    return datafile::PrintFormGeneralSingle(v);
}

// Flags 4 and 8 of end k: the depth range of the beam-beam or column-beam hardware at that end.
int16_t HardwareDepthFlags(const DesignBeamRecord& r, std::size_t k) {
    const int16_t half = r.EndHardwareTable[k];
    const int16_t number = r.EndHardwareNumber[k];
    const auto& table = core::general().JointHardwareTable;
    // An end without a usable table entry gives no flags: the half must be 0 or 1, and the number
    // starts at 1, so entry 0 is not used.
    if ((half != 0 && half != 1) || number < 1 || number >= static_cast<int16_t>(table.size()))
        return 0;
    const core::JointHardware& row =
        table[static_cast<std::size_t>(number)][static_cast<std::size_t>(half)];
    int16_t flags = 0;
    // A limit of 0 means no limit, and a depth equal to a limit passes: with a least depth of 150,
    // a beam of 120 is flagged and one of 150 is not.
    if (row.MinDepth > 0 && r.Depth < row.MinDepth) flags |= beam_check_flag::kHardwareMinDepth;
    if (row.MaxDepth > 0 && r.Depth > row.MaxDepth) flags |= beam_check_flag::kHardwareMaxDepth;
    return flags;
}

int16_t TimberDepthFlags(const DesignBeamRecord& r) {
    const auto& kinds = core::general().TimberStrengthTable;
    // Guards the table access; kind 0 is let through here and is judged by the limits in entry 0.
    if (r.TimberKind < 0 || r.TimberKind >= static_cast<int16_t>(kinds.size())) return 0;
    const auto& limits = kinds[static_cast<std::size_t>(r.TimberKind)].DepthLimits;
    int16_t flags = 0;
    if (limits[0] >= 1 && r.Depth < limits[0]) flags |= beam_check_flag::kTimberMinDepth;
    if (limits[1] > 0 && r.Depth > limits[1]) flags |= beam_check_flag::kTimberMaxDepth;
    return flags;
}

void LogWorkFileFailure(const std::string& path) {
    core::AddMessageLine(std::string(kErrorPrefix) + "梁の計算結果ファイルに書き込めません。（" +
                         path + "）");
    ++driver().CheckErrorCount;
    // A result the run could not write leaves it incomplete: a step failed, and a run from
    // the command line says 1 in its marker.
    driver().RunFailed = true;
}

}  // namespace

std::string BeamWorkFilePath() {
    return core::WorkFilesFolder() + "PRINTU.TMP";
}

// BeamCsvRows finds the blocks by this ":WHARI" start and takes the number behind it as the level
// code.
std::string BeamWorkFileHead(int16_t level) {
    return ":WHARI" + std::to_string(datafile::EncodeLevelNumber(level));
}

// Copies the shared block into the record and derives the check flags. Call it directly after
// DesignBeam for the same beam, since the block holds one beam at a time.
void StoreBeamResults(DesignBeamRecord& r) {
    const CurrentBeamBlock& b = currentBeamBlock();
    for (std::size_t i = 0; i < kDeflectionCases; ++i) {
        r.ShearStart[i] = b.DesignShearStart[i];
        r.ShearEnd[i] = b.DesignShearEnd[i];
        r.MaxMoment[i] = b.DesignMoments[i];
        r.Deflection[i] = b.DesignDeflections[i];
        r.ShearRatioStart[i] = b.ShearRatios[i];
        // The end ratios lie seven places after the start ratios in one array: case 2 reads
        // entries 2 and 9.
        r.ShearRatioEnd[i] = b.ShearRatios[i + 7];
        r.BendingRatio[i] = b.BendingRatios[i];
        const float absolute = b.DeflectionRatiosAbsolute[i];
        const float span = b.DeflectionRatiosSpan[i];
        // Cases 0 to 5 keep the larger of the two deflection ratios, case 6 the span ratio alone.
        // With 0.8 absolute and 0.6 of span, case 0 stores 0.8 and case 6 stores 0.6, which the
        // ratio table prints as creep.
        r.DeflectionRatio[i] = i < 6 && absolute > span ? absolute : span;
    }
    r.BendingSummary = b.BendingRatioMax;
    r.ShearSummary = b.ShearRatioMax;
    r.DeflectionSummary = b.DeflectionRatioMax;
    // Entry 7 lies behind the per-case bending ratios and belongs to the top load, so it has its
    // own field.
    r.TopLoadBendingRatio = b.BendingRatios[7];

    int16_t flags = 0;
    if (beamDesign().JointHardwareInUse != 0) {
        const bool route = core::general().Routes.AllowableStressRoute != 0;
        for (std::size_t k = 0; k < 2; ++k) {
            // Without the allowable-stress route the record gets 0, while the flag on the next
            // line is judged by the ratio in the block.
            r.HardwareRatio[k] = route ? b.EndJointRatios[k] : 0.0f;
            if (eng::RatioCheckFails(b.EndJointRatios[k])) flags |= beam_check_flag::kHardwareRatio;
            flags |= HardwareDepthFlags(r, k);
        }
    }
    // The summaries are sizes already; the top-load ratio keeps its sign.
    if (eng::RatioCheckFails(r.BendingSummary[2]) || eng::RatioCheckFails(r.ShearSummary[2]) ||
        eng::RatioCheckFails(r.DeflectionSummary[2]) || eng::RatioCheckFails(r.TopLoadBendingRatio))
        flags |= beam_check_flag::kRatioExceeded;
    flags |= TimberDepthFlags(r);
    // The flags are built from 0 and replace the old ones, so a beam designed again loses marks
    // that no longer apply.
    r.CheckFlags = flags;
}

std::vector<std::string> BeamWorkFileLines(const DesignBeamRecord& r) {
    const CurrentBeamBlock& b = currentBeamBlock();
    std::vector<std::string> lines;
    lines.reserve(13);

    lines.push_back(WorkFileInteger(b.StartX) + WorkFileInteger(b.StartY) +
                    WorkFileInteger(b.EndX) + WorkFileInteger(b.EndY));

    // Kinds 1 and 2 are written as they are; any other value, 0 included, becomes 3.
    const int16_t midNotch =
        b.MidNotchKind == 1 || b.MidNotchKind == 2 ? b.MidNotchKind : int16_t{3};
    // Lengths go from cm to mm, so a span of 364 is written as 3640. The floor flags are field 3,
    // and span, width and depth are fields 10 to 12, where the CSV export expects them.
    lines.push_back(WorkFileInteger(b.TimberKind) + WorkFileInteger(b.BeamKind) +
                    WorkFileInteger(b.IsLog != 0 ? 8 : 0) + WorkFileInteger(b.FloorSideFlags) +
                    WorkFileInteger(midNotch) +
                    WorkFileInteger(core::ToShort(b.MidNotchDepth * 10.0f)) +
                    WorkFileInteger(b.EndNotchKind) + WorkFileReal(b.EndNotchArea) +
                    WorkFileReal(b.AddedUniformLoad * 100.0f) + WorkFileReal(b.AddedPointLoad) +
                    WorkFileReal(b.Span * 10.0f) + WorkFileReal(b.Width * 10.0f) +
                    WorkFileReal(b.Depth * 10.0f));

    // The check computes no net area for a round section; it has no notch, so it is the whole.
    const float netArea = b.IsLog != 0 ? b.SectionA0 : b.NetArea;
    // Dividing by 100 turns N/cm2 into N/mm2. The bending value is written twice to fill two
    // fields.
    const float fb = 3.0f * b.BendingBase / 100.0f;
    std::string line = WorkFileReal(fb) + WorkFileReal(fb) +
                       WorkFileReal(3.0f * b.ShearBase / 100.0f) +
                       WorkFileReal(b.YoungsModulus / 100.0f);
    for (float v : {netArea, b.SectionA0, b.SectionZ0, b.SectionI0, b.SectionAe, b.SectionZ,
                    b.SectionI, b.ShearShapeFactor, b.SizeFactor})
        AddWorkFileReal(line, v);
    // Four strengths and nine section values come before it, so the flags are field 13, which the
    // CSV shows as the verdict with 0 for OK.
    line += WorkFileInteger(r.CheckFlags);
    for (int k = 0; k < 3; ++k) AddWorkFileReal(line, 0);
    lines.push_back(line);

    line.clear();
    // Seven fields per end, the last a fixed 0, so the second end starts at field 7.
    for (const EndJointResult& j : b.EndJoints) {
        line += WorkFileInteger(j.HardwareCode);
        for (float v : {j.Shear, j.ShearCapacity, j.Tension, j.TensionCapacity, j.Ratio, 0.0f})
            AddWorkFileReal(line, v);
    }
    lines.push_back(line);

    for (const int c : kWorkFileCases) {
        const auto i = static_cast<std::size_t>(c);
        line.clear();
        // Moments go from N cm to kN m and shears from N to kN: 250000 becomes 2.5 and 4200
        // becomes 4.2. The moment is field 5, the shears 6 and 7, the deflection 10, and the
        // ratios 12 to 16.
        for (float v : {b.StressFactors[i][0],
                        b.StressFactors[i][1],
                        b.AllowableBending[i] / 100.0f,
                        b.AllowableBending[i] / 100.0f,
                        b.AllowableShear[i] / 100.0f,
                        r.MaxMoment[i] / 100000.0f,
                        r.ShearStart[i] / 1000.0f,
                        r.ShearEnd[i] / 1000.0f,
                        b.DeflectionLimits[i],
                        b.DeflectionRatioLimits[i],
                        r.Deflection[i],
                        b.SpanDeflectionRatios[i],
                        r.BendingRatio[i],
                        r.ShearRatioStart[i],
                        r.ShearRatioEnd[i],
                        b.DeflectionRatiosAbsolute[i],
                        b.DeflectionRatiosSpan[i],
                        b.EndJoints[0].ShearCapacity,
                        b.JointShearRatios[i][0],
                        b.EndJoints[1].ShearCapacity,
                        b.JointShearRatios[i][1],
                        0.0f,
                        0.0f,
                        0.0f})
            AddWorkFileReal(line, v);
        lines.push_back(line);
    }

    line.clear();
    // The load case runs fastest, then the side, then the plane: eight values for each of the two
    // arrays.
    for (const auto* values : {&b.FloorUnitLoads, &b.FloorSideLoads})
        for (int p = 0; p < 2; ++p)
            for (int s = 0; s < 2; ++s)
                for (int c = 0; c < 2; ++c)
                    AddWorkFileReal(line,
                                    (*values)[static_cast<std::size_t>(PlaneSideCase(p, s, c))]);
    for (const auto* values : {&b.TributaryWidths, &b.SnowUnitLoads, &b.SnowSideLoads})
        for (int p = 0; p < 2; ++p)
            for (int s = 0; s < 2; ++s)
                line += WorkFileGeneral((*values)[static_cast<std::size_t>(PlaneSide(p, s))]);
    for (int p = 0; p < 2; ++p)
        for (int c = 0; c < 2; ++c)
            line += WorkFileGeneral(b.FloorLoads[static_cast<std::size_t>(PlaneCase(p, c))]);
    for (float v : b.FloorSnowLoads) line += WorkFileGeneral(v);
    lines.push_back(line);

    // The blank lines bring the group to 13; the CSV reader counts them, and without them it would
    // read into the next beam.
    lines.emplace_back();
    lines.emplace_back();
    return lines;
}

// A work file that cannot be written does not stop the run: the design records get their
// results all the same, an Error line says which file failed and counts as a check error, and
// the output file takes no beam results from a file left over by an earlier run.
void WriteBeamWorkFile(int16_t endHardwareSwitch) {
    const std::string path = BeamWorkFilePath();
    // Binary mode keeps the "\r\n" written below as it is; text mode on Windows would add a second
    // carriage return. Opening also empties the file of an earlier run.
    std::ofstream out(platform::ResolvePath(path), std::ios::binary | std::ios::trunc);
    bool written = static_cast<bool>(out);
    // In other print modes no text is written, but the beams are still designed and their records
    // filled.
    const bool toFile = core::app().PrintMode == 0;
    auto put = [&](const std::string& text) {
        if (written && toFile) out << text << "\r\n";
    };
    auto& d = beamDesign();
    for (int16_t level = 0; level <= 8; ++level) {
        // Head and count are written for an empty level too; a count of 0 gives no rows when read
        // back.
        put(BeamWorkFileHead(level));
        put(WorkFileInteger(d.DesignBeamCount[level]));
        for (int16_t e = 0; e < d.DesignBeamCount[level]; ++e) {
            int16_t stationModeUsed = 0;
            // Fills the shared block that the next two steps read, so nothing that designs another
            // beam may come between them.
            DesignBeam(level, e, 1, stationModeUsed, endHardwareSwitch, 0);
            DesignBeamRecord& r = d.DesignBeamTable[level][e];
            StoreBeamResults(r);
            if (written && toFile)
                for (const std::string& text : BeamWorkFileLines(r)) put(text);
        }
    }
    if (written) {
        // Buffered text may reach the disk only on closing, so a full disk can show up here; the
        // stream is therefore tested after the close.
        out.close();
        written = !out.fail();
    }
    // Set on success and on failure alike, so the path of an earlier run can't remain.
    datafile::outputResults().ReportFileU = written ? path : std::string();
    if (!written) LogWorkFileFailure(path);
}

}  // namespace calc
