#include "datafile/output_file.h"

#include <optional>

#include "core/cp932.h"
#include "core/line_ends.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "datafile/datafile_state.h"
#include "datafile/file_channel.h"
#include "datafile/member_sections.h"
#include "datafile/open_save.h"
#include "datafile/outside_sections.h"
#include "datafile/project_file_state.h"
#include "datafile/section_state.h"
#include "datafile/write_file.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace datafile {

OutputResults& outputResults() {
    static OutputResults r;
    return r;
}

void ClearOutputResults() {
    outputResults() = OutputResults{};
}

OutputFileHooks& outputFileHooks() {
    static OutputFileHooks hooks;
    return hooks;
}

std::string ResultDataPath(const std::string& dataPath) {
    return core::FolderPart(dataPath) + core::StripExtension(core::FileNamePart(dataPath)) + ".JDO";
}

namespace {

// A formatted value item: a blank, the value with at least one and at most seven decimals, a
// blank.
std::string Formatted(float v) {
    return " " + core::FormatUpToDecimalsInFull(v, 7) + " ";
}

std::string LevelSuffix(int16_t level) {
    return std::to_string(EncodeLevelNumber(level));
}

int16_t HardwareCodeFor(int16_t storey, int16_t x, int16_t y, int16_t routeCase, int16_t end) {
    const OutputResults& r = outputResults();
    const bool overloaded =
        r.hardwareOverloaded ? r.hardwareOverloaded(storey, x, y, routeCase, end) : false;
    if (overloaded) return -2;
    const int16_t code = r.hardwareCode ? r.hardwareCode(storey, x, y, routeCase, end) : 0;
    return code == -3 ? 999 : code;
}

void WriteHardwareSection(FileChannel& ch) {
    auto& plan = core::plan();
    const OutputResults& r = outputResults();
    const int16_t routeCase = core::general().Routes.AllowableStressRoute != 0 ? 1 : 0;
    for (int16_t s = 1; s <= 4; ++s) {
        ch.WriteLine(":KANAMONO" + std::to_string(s));
        if (s < plan.LowestStorey || s > plan.TopStorey) {
            ch.WriteShort(0);
            ch.WriteLine();
            continue;
        }
        int16_t count = 0;
        for (int k = 0; k < plan.ColumnCount[s]; ++k)
            if (plan.ColumnTable[s][k].Deleted == 0) ++count;
        ch.WriteShort(count);
        ch.WriteLine();
        for (int k = 0; k < plan.ColumnCount[s]; ++k) {
            const core::ColumnRecord& c = plan.ColumnTable[s][k];
            if (c.Deleted != 0) continue;
            ch.WriteShort(c.X);
            ch.WriteShort(c.Y);
            for (int16_t end : {int16_t{1}, int16_t{0}}) {
                ch.WriteShort(HardwareCodeFor(s, c.X, c.Y, routeCase, end));
                const float force =
                    r.upliftForce ? r.upliftForce(s, c.X, c.Y, routeCase, end) : 0.0f;
                ch.Write(core::FormatUpToDecimalsInFull(force, 1));
                ch.WriteShort(0);
            }
            ch.WriteLine();
        }
    }
}

void WriteBeamSpanSection(FileChannel& ch, const MemberResultRows& members) {
    for (int16_t level = 0; level <= 7; ++level) {
        const auto& spans = members.Spans[static_cast<std::size_t>(level)];
        ch.WriteLine(":OHARI" + LevelSuffix(level));
        int16_t count = 0;
        for (const auto& s : spans)
            if (s.Deleted == 0) ++count;
        ch.WriteShort(count);
        ch.WriteLine();
        for (const auto& s : spans) {
            if (s.Deleted != 0) continue;
            ch.WriteShort(s.StartX);
            ch.WriteShort(s.StartY);
            ch.WriteShort(s.EndX);
            ch.WriteShort(s.EndY);
            ch.WriteShort(s.MemberKind);
            ch.WriteShort(s.TimberKind);
            ch.WriteDouble(static_cast<double>(s.Width) / 10.0);
            if (s.MemberKind == 8)
                ch.WriteShort(0);
            else
                ch.WriteDouble(static_cast<double>(s.Depth) / 10.0);
            ch.WriteShort(s.OnPerimeter);
            ch.WriteShort(s.AutoSized != 0 ? 1 : 0);
            ch.WriteShort(s.StartJointCode);
            ch.WriteShort(s.EndJointCode);
            ch.WriteLine();
        }
    }
}

}  // namespace

void WriteSnowLoadSection(FileChannel& ch, const SnowLoadValues& snow) {
    const OutputResults& r = outputResults();
    const bool timber = core::plan().StructureKind == 1;
    ch.WriteLine(":EXT1");
    for (float v : {timber ? r.WeightAboveFirstFloor : 0.0f, timber ? r.FirstFloorWeight : 0.0f,
                    snow.Load, snow.Seismic, snow.LongTerm, snow.ShortTerm}) {
        ch.WriteSingle(v);
        ch.WriteLine();
    }
    for (int k = 0; k < 4; ++k) {
        ch.WriteShort(0);
        ch.WriteLine();
    }
}

namespace {

void WriteDesignBeamSection(FileChannel& ch, const MemberResultRows& members) {
    // Case 3 (the plain horizontal set) is not written, as in the beam work file.
    static const int kCases[] = {0, 1, 2, 4, 5, 6};
    for (int16_t level = 0; level <= 7; ++level) {
        const auto& beams = members.DesignBeams[static_cast<std::size_t>(level)];
        ch.WriteLine(":VHARI" + LevelSuffix(level));
        int16_t count = 0;
        for (const auto& b : beams)
            if (b.Deleted == 0) ++count;
        ch.WriteShort(count);
        ch.WriteLine();
        for (const auto& b : beams) {
            if (b.Deleted != 0) continue;
            ch.WriteShort(b.StartX);
            ch.WriteShort(b.StartY);
            ch.WriteShort(b.EndX);
            ch.WriteShort(b.EndY);
            ch.WriteLine();
            for (int i : kCases) {
                const auto v = [&](int a) {
                    return b.Values[static_cast<std::size_t>(a)][static_cast<std::size_t>(i)];
                };
                std::string line = Formatted(v(0) / 100000.0f) + Formatted(v(1) / 1000.0f) +
                                   Formatted(v(2) / 1000.0f) + Formatted(v(3) * 10.0f);
                for (int a = 4; a < 8; ++a) line += Formatted(v(a));
                ch.WriteLine(line);
            }
        }
    }
}

void WriteColumnResultSection(FileChannel& ch, int16_t lowest) {
    auto& plan = core::plan();
    // Counted for the levels of the calculation: from its lowest level up to TopStorey and the
    // roof-framing levels of its storeys; only levels 0-4 are written.
    std::array<int16_t, 9> counts{};
    std::array<bool, 9> counted{};
    for (int level = 0; level <= 8; ++level) {
        const bool inRange =
            (level >= lowest && level <= plan.TopStorey) ||
            (level >= 5 && level - 4 >= plan.LowestStorey && level - 4 <= plan.TopStorey);
        if (!inRange) continue;
        counted[level] = true;
        for (int k = 0; k < plan.ColumnCount[level]; ++k)
            if (plan.ColumnTable[level][k].Deleted == 0) ++counts[level];
    }
    for (int16_t level = 0; level <= 4; ++level) {
        ch.WriteLine(":VHASHIRA" + std::to_string(level));
        ch.WriteShort(counted[level] ? counts[level] : 0);
        ch.WriteLine();
        if (!counted[level]) continue;
        for (int k = 0; k < plan.ColumnCount[level]; ++k) {
            const core::ColumnRecord& c = plan.ColumnTable[level][k];
            if (c.Deleted != 0) continue;
            ch.WriteShort(c.X);
            ch.WriteShort(c.Y);
            ch.WriteLine();
            ch.WriteLine(Formatted(c.AxialForceMidLong / 1000.0f) +
                         Formatted(c.AxialForceShort / 1000.0f) + Formatted(c.AxialRatioMidLong) +
                         Formatted(c.AxialRatioShort) + Formatted(c.MaxBendingRatio) +
                         Formatted(c.EndRatioMidLong) + Formatted(c.EndRatioShort));
        }
    }
}

// Lines of a report work file, copied unchanged; nothing when the file does not exist. Any
// other file that cannot be read (not a regular file, beyond the bound of a work file) stops
// the output with the reason rather than leave its part out.
void CopyWorkFile(FileChannel& ch, const std::string& path) {
    if (path.empty()) return;
    const platform::WholeFile file = core::ReadWholeFile(path, platform::kMaxWorkFileBytes);
    if (file.fault == platform::FileReadFault::Missing) return;
    if (file.fault != platform::FileReadFault::None)
        throw core::RunError(core::errors::kPathFileAccess,
                             core::FileRefusalText(file.fault, path));
    const std::string text = core::Cp932ToUtf8(file.bytes);
    std::size_t pos = 0;
    // Line by line as the file's line ends have them: a CR or LF alone in a line of the work
    // file stays a character of that line.
    const core::LineEndForm form = core::LineEndFormOf(text);
    while (pos < text.size()) {
        const core::LineSpan line = core::LineFrom(text, pos, form);
        ch.WriteLine(text.substr(pos, line.end - pos));
        pos = line.next;
    }
}

void WriteJointSection(FileChannel& ch) {
    const OutputResults& r = outputResults();
    const bool route = core::general().Routes.AllowableStressRoute != 0;
    const std::size_t n = route ? std::min(r.Joints.size(), kJointResultLimit) : 0;
    ch.WriteLine(":TSUGITE");
    ch.WriteShort(static_cast<int32_t>(n));
    ch.WriteLine();
    for (std::size_t k = 0; k < n; ++k) {
        const JointResult& j = r.Joints[k];
        ch.WriteShort(j.Storey);
        ch.WriteShort(j.Direction);
        ch.WriteShort(j.FirstLine);
        ch.WriteShort(j.SecondLine);
        ch.WriteShort(j.Hardware);
        ch.WriteSingle(j.Force);
        ch.WriteLine();
    }
}

void WriteZoneSection(FileChannel& ch, const ZoneRatioRows& zone) {
    ch.WriteLine(":ZONE");
    for (const auto& storey : zone) {
        for (float v : storey) ch.WriteSingle(v);
        ch.WriteLine();
    }
}

}  // namespace

std::string ResultDataText(const ZoneRatioRows& zone, const SnowLoadValues& snow,
                           const MemberResultRows& members) {
    core::UpdateUsedStoreys(false);
    // The results first: the summary sheet's writer changes the data (the storeys it does not
    // list), and the data part is to hold the data as the calculation leaves them, which a save
    // after it writes. The results are written as in the data's own pass: current version, the
    // whole grid.
    state().DataVersionText = kCurrentVersion;
    state().WriteGridCount = kMaxGrid;
    const std::string results = WrittenText([&](FileChannel& ch) {
        WriteHardwareSection(ch);
        WriteBeamSpanSection(ch, members);
        WriteSnowLoadSection(ch, snow);
        if (auto& f = outputFileHooks().writeSummarySheet) f(ch);
        WriteDesignBeamSection(ch, members);
        WriteColumnResultSection(ch, members.LowestLevel);
        CopyWorkFile(ch, outputResults().ReportFileT);
        CopyWorkFile(ch, outputResults().ReportFileU);
        WriteJointSection(ch);
        WriteZoneSection(ch, zone);
        if (!sections().TmlrunLines.empty()) WriteTmlrunSection(ch);
    });
    const std::string data = WrittenText(WriteOutputDataPart);
    return data + results;
}

namespace {

// The data part an UnsavedRunDataPart keeps.
std::optional<std::string>& keptDataPart() {
    static std::optional<std::string> kept;
    return kept;
}

void WriteCurrentDataPart(FileChannel& ch) {
    WriteDataSections(ch, kDataKind, kCurrentVersion, 0);
    ch.WriteLine("::");
}

}  // namespace

void WriteOutputDataPart(FileChannel& ch) {
    if (keptDataPart()) {
        ch.Write(*keptDataPart());
        return;
    }
    WriteCurrentDataPart(ch);
}

UnsavedRunDataPart::UnsavedRunDataPart(bool unsaved) {
    if (!unsaved) return;
    auto& st = state();
    const std::string version = st.DataVersionText;
    const int16_t gridCount = st.WriteGridCount;
    try {
        keptDataPart() = WrittenText(WriteCurrentDataPart);
        kept_ = true;
    } catch (const core::RunError&) {
        // Data a writer fails on now fail the output's writing too, which says why.
    }
    st.DataVersionText = version;
    st.WriteGridCount = gridCount;
}

UnsavedRunDataPart::~UnsavedRunDataPart() {
    if (kept_) keptDataPart().reset();
}

bool WriteResultData(const std::string& path, const ZoneRatioRows& zone, const SnowLoadValues& snow,
                     const MemberResultRows& members) {
    std::string bytes;
    try {
        bytes = core::Utf8ToCp932(ResultDataText(zone, snow, members));
    } catch (const core::RunError& e) {
        // The file is not written either way; a run nobody watches fails with the reason.
        if (platform::Unattended()) throw;
        platform::ui().MessageBox(e.text, BoxTitle(), platform::BoxButtons::Ok,
                                  platform::BoxIcon::Warning);
        return false;
    }
    const std::string target = platform::ResolvePath(path).string();
    for (;;) {
        std::string error;
        if (WriteFileReplacing(target, bytes, error)) return true;
        // Nobody can answer in a run without a window: the run fails and its log says why.
        if (platform::Unattended())
            throw core::RunError(core::errors::kPathFileAccess,
                                 "計算結果ファイルに書き込めません（" + error + "）: " + path);
        const auto answer = platform::ui().MessageBox(NamedReason(error, path), BoxTitle(),
                                                      platform::BoxButtons::RetryCancel,
                                                      platform::BoxIcon::Warning);
        if (answer != platform::BoxAnswer::Retry) return false;
    }
}

}  // namespace datafile
