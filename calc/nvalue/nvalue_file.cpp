/*
 * Saves the N-value results of a run as sections of a text file, and reads such a file of a linked
 * project back to print its report. WriteNValueFile builds the whole text in memory, with the data
 * part first and then the settings, column end records, table frames and report text.
 * PrintNValueReportFromFile goes the other way, loading the sections into the shared nvalue()
 * state in file order and printing along the way. That order matters: the column end section needs
 * the grid and storey ranges of the settings, and the text section needs the table frames. Fields
 * have no names in the file, so each writer and its reader must agree on position.
 */
#include "calc/nvalue/nvalue_file.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/nvalue/nvalue_output.h"
#include "calc/nvalue/nvalue_report.h"
#include "calc/nvalue/nvalue_run.h"
#include "calc/nvalue/nvalue_tables.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/fields.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/text.h"
#include "datafile/datafile_state.h"
#include "datafile/file_channel.h"
#include "datafile/open_save.h"
#include "datafile/output_file.h"
#include "datafile/outside_sections.h"
#include "datafile/section_order.h"
#include "datafile/section_state.h"
#include "datafile/text_block.h"
#include "datafile/write_file.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "report_engine/diagram_pages.h"
#include "report_engine/line_engine.h"
#include "report_engine/run_services.h"

namespace calc {

namespace {

namespace eng = report::engine;

constexpr const char* kNValueKeyStem = ":nSection";
// Must equal the length of the stem above, since IsNValueKey cuts this many bytes from a line
// before comparing.
constexpr int kNValueKeyStemLength = 9;
constexpr int kNValueFrameLineLimit = 21;  // frame lines 0..20 per table
constexpr int kNValueFileTopStorey = 4;
constexpr int kNValueTablePrintItem = 37;
constexpr int kNValueTableCount = 3;
// The sub-program file that names the linked N-value project.
constexpr std::size_t kNValueProjectEntry = 2;

// Numbers that NValueKey appends to the stem, so the settings section is headed ":nSection10". The
// table sections take one number per table from 20, giving 20 to 22 for three tables, which leaves
// 30 free for the text.
enum NValueSection : int32_t {
    kSettingsSection = 10,
    kColumnEndSection = 11,
    kFirstTableSection = 20,
    kTextSection = 30,
};

// A fault of the file met while reading it: the index of the line (in the reader's line list)
// and what was wrong there.
struct NValueFileFault : core::RunError {
    // Counts from 0. The section readers count from the line after "::", and ReadNValueSections
    // adds that offset before the fault reaches the message box, which shows index + 1.
    int32_t index;
    NValueFileFault(int32_t index, const std::string& what)
        : core::RunError(core::errors::kSubscriptOutOfRange, what), index(index) {}
};

std::string NValueKey(int32_t number) {
    return kNValueKeyStem + std::to_string(number);
}

// ---- writing

void WriteNValueSingles(datafile::FileChannel& ch, const std::array<float, 10>& values) {
    for (float v : values) ch.WriteSingle(v);
    ch.WriteLine();
}

// Writes one record as three lines: 32 fields, then the two hardware names. ReadColumnEndSection
// picks the fields by number, 1 for d up to 32 for NValueFlag, so a field added, dropped or moved
// here has to change there as well.
void WriteColumnEndRecord(datafile::FileChannel& ch, int d, int line, int s, int k,
                          const ColumnEndRecord& r) {
    // Flags go out as -1 or 0 whatever nonzero value they hold in memory; the reader turns them
    // into the same two values.
    auto flag = [](int16_t v) { return v != 0 ? -1 : 0; };
    for (int v : {d, line, s, k}) ch.WriteShort(v);
    ch.WriteShort(flag(r.ListFlag));
    ch.WriteShort(r.ColumnIndex);
    ch.WriteShort(r.EndingWall);
    ch.WriteShort(r.StartingWall);
    ch.WriteShort(flag(r.CornerFlag));
    ch.WriteSingle(r.MultiplierDifference[0]);
    ch.WriteSingle(r.MultiplierDifference[1]);
    ch.WriteShort(r.CoefficientB);
    ch.WriteSingle(r.CoefficientL);
    ch.WriteSingle(r.NValue[0]);
    ch.WriteSingle(r.NValue[1]);
    ch.WriteSingle(r.MaxNValue);
    ch.WriteSingle(r.MaxTotalTension);
    ch.WriteShort(r.StoreysCarried);
    ch.WriteShort(r.WallOtherEnd);
    ch.WriteSingle(r.WallMultiplier[0]);
    ch.WriteSingle(r.WallMultiplier[1]);
    ch.WriteSingle(r.WallSheathing);
    for (int16_t v : {r.WallBracingSystem, r.WallHighMultiplier, r.WallLowMultiplier,
                      r.WallOrientation, r.WallBracingCode, r.HardwareCode[0], r.HardwareCode[1],
                      r.HardwareStatus[0], r.HardwareStatus[1]})
        ch.WriteShort(v);
    ch.WriteShort(flag(r.NValueFlag));
    ch.WriteLine();
    // A name is one whole line; a line break inside it would shift every later record.
    ch.WriteLine(core::StripLineBreaks(r.HardwareName[0]));
    ch.WriteLine(core::StripLineBreaks(r.HardwareName[1]));
}

// Calls visit(d, line, s, k, record) for every record the file holds, in file order: the
// records the run gathered (lines and positions 1..UsedGridExtentMax, the run's storeys) on
// which a column stands. Records outside that range were never filled and are not written.
template <class Visit>
void ForEachWrittenRecord(Visit visit) {
    const auto& t = nvalue();
    const auto& s = t.Settings;
    const auto& table = t.ColumnEndTable;
    // An unfilled table gives no visits, so the section is written with a count of 0.
    if (table.Empty()) return;
    const int extent = s.UsedGridExtentMax;
    for (int d = 0; d <= 1; ++d)
        for (int line = 1; line <= extent && static_cast<std::size_t>(line) < table.Extent(1);
             ++line)
            for (int storey = s.LowestStorey; storey <= s.TopStorey; ++storey)
                for (int k = 1; k <= extent && static_cast<std::size_t>(k) < table.Extent(3); ++k) {
                    const ColumnEndRecord& r = table(d, line, storey, k);
                    // A negative ColumnIndex means that no column stands here.
                    // ReadColumnEndSection presets -1 for the same reason, so skipped positions
                    // come back as empty.
                    if (r.ColumnIndex >= 0) visit(d, line, storey, k, r);
                }
}

// The lines of the report work file after its first, trimmed, empty ones left out.
std::vector<std::string> ReportTextLines() {
    auto file = datafile::FileChannel::ForReading(eng::lineEngine().ReportFilePath);
    std::vector<std::string> lines;
    bool first = true;
    while (!file->AtEnd()) {
        std::string line = core::Trim(file->ReadLine());
        // Tested before the check for empty lines, so the first line is dropped even when it is
        // blank, and the second line is never dropped in its place.
        if (first) {
            first = false;
            continue;
        }
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

void LogNValueFileFailure(const std::string& path, const std::string& why) {
    core::AddCalcMessage(
        "    Error!    Ｎ値計算結果ファイルを書き込めません。" + path + " : " + why, -1, -1, -1, -1,
        -1, -1);
}

// ---- reading

std::vector<double> NValueFields(const std::string& line) {
    // Splits on runs of blanks, with tabs counted as blanks: "  1   2.5" gives {1, 2.5}. A blank
    // line gives no values, and FieldAt then reads 0 for each field of it.
    std::vector<double> values;
    const std::string text = core::TabsToBlanks(line);
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (at >= text.size()) break;
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        values.push_back(core::ParseNumberOf(text.substr(at, end - at)));
        at = end;
    }
    return values;
}

// Field n (from 1) of the values; a field the line does not have reads 0.
double FieldAt(const std::vector<double>& values, std::size_t n) {
    // The test of n against 1 comes first because n is unsigned, and n - 1 would wrap round for 0.
    return n >= 1 && n <= values.size() ? values[n - 1] : 0.0;
}

// Field n rounded to an integer, refused outside low..high.
int16_t FieldInRange(const std::vector<double>& values, std::size_t n, int32_t low, int32_t high,
                     int32_t index, const char* what) {
    const double v = FieldAt(values, n);
    // Checked as a double before the conversion, so a huge number never reaches ToLong, and
    // written as a negation so that a NaN is refused too. The margin of 1 lets through values that
    // may still round into the range.
    if (!(v > low - 1.0 && v < high + 1.0)) throw NValueFileFault(index, what);
    const int32_t i = core::ToLong(v);
    // Catches what rounding pushes out. With a range of 1..4, 4.3 becomes 4 and is accepted, while
    // 4.8 passes the first test, becomes 5 and is refused here.
    if (i < low || i > high) throw NValueFileFault(index, what);
    return static_cast<int16_t>(i);
}

int16_t ShortField(const std::vector<double>& values, std::size_t n, int32_t index) {
    return FieldInRange(values, n, -32768, 32767, index, "数値が範囲外です");
}

// The line `index` of the list, which must lie within the section ending at `last`.
const std::string& SectionLine(const std::vector<std::string>& lines, int32_t index, int32_t last) {
    // The bound on `last` keeps a short section from borrowing lines of the next one; the bound on
    // the list size guards the access itself.
    if (index < 0 || index > last || static_cast<std::size_t>(index) >= lines.size())
        throw NValueFileFault(index, "セクションが途中で終わっています");
    return lines[static_cast<std::size_t>(index)];
}

// Compares only the stem, without regard to case. The number behind it is left to KeyNumber.
bool IsNValueKey(const std::string& line) {
    return core::UpperCase(core::LeftBytes(line, kNValueKeyStemLength)) ==
           core::UpperCase(kNValueKeyStem);
}

// Name and trailing number of a key line.
int32_t KeyNumber(const std::string& line, std::string& name) {
    // Starts at -1, which matches none of the section numbers, for a key line from which no number
    // is taken.
    int32_t number = -1;
    datafile::SplitTrailingNumber(line, name, number);
    return number;
}

// Reads one line per grid name, gridCount - 1 for direction 0 and then as many for direction 1. A
// grid count of 5 takes 8 lines. `at` enters on the first name and leaves on the line after the
// last, which the caller relies on to resume its scan.
void ReadGridNameItems(const std::vector<std::string>& fileLines, std::size_t& at,
                       int16_t gridCount) {
    auto& s = nvalue().Settings;
    const int32_t module = core::plan().GridModule;
    for (int16_t d = 0; d <= 1; ++d)
        for (int16_t k = 1; k <= gridCount - 1; ++k) {
            // A name line holds the name and a comma, whatever the name: "::" alone is the end
            // of the data part.
            if (at >= fileLines.size() || fileLines[at] == "::")
                throw NValueFileFault(static_cast<int32_t>(at), "通りの名前がありません");
            auto item = datafile::FileChannel::ForReadingLine(fileLines[at]);
            s.NValueGridNames(d, k) = item->ReadField();
            // The file holds the spacing in units 100000 times larger than those kept here: 0.0091
            // becomes 910. A missing spacing reads 0.
            const double spacing = item->AtEnd() ? 0.0 : item->ReadNumber() * 100000.0;
            // Anything below 1 or above 2.0e9 is replaced by the plan's grid module. The upper
            // limit also keeps the value within the 32-bit range before ToLong.
            const int32_t value = spacing < 1.0 || spacing > 2.0e9 ? module : core::ToLong(spacing);
            s.GridSpacing(d, k) = value < 1 ? module : value;
            ++at;
        }
}

// One N-value table occurrence inside the stored report text.
struct NValueTableOccurrence {
    // Index of the table, 0 to 2, as in NValueTableLines. `start` and `end` are indexes into the
    // line list handed to PrintNValueTextSection, and both border lines belong to the table.
    int16_t table = 0;
    int32_t start = 0;
    int32_t end = -1;
};

std::vector<std::string> StoredFrame(int16_t table) {
    const auto& t = nvalue();
    const auto& lines = t.NValueTableLines[static_cast<std::size_t>(table)];
    const int16_t last = t.NValueTableInfo[static_cast<std::size_t>(table)][3];
    // Entry 3 of the table's info is the index of its last line, not a count, hence the + 1: a
    // last line of 5 gives six lines.
    return {lines.begin(), lines.begin() + last + 1};
}

// Reads the file into lines; a read failure is a fault at the line that was reached.
std::vector<std::string> NValueFileLines(const std::string& path) {
    // Nothing is caught here. A core::RunError passes to the caller, and the lines gathered so far
    // are dropped with it.
    std::vector<std::string> lines;
    auto file = datafile::FileChannel::ForReading(platform::ResolvePath(path).string());
    while (!file->AtEnd()) lines.push_back(file->ReadLine());
    return lines;
}

void ShowNValueReadStop(const std::string& path, int32_t fileLine, const std::string& why) {
    std::string text = path + " の読み込みを中止しました。";
    // fileLine counts from 1. A 0 means that no line can be named, as when the file could not be
    // read at all, and the general sentence stays.
    if (fileLine > 0)
        text = path + " の " + std::to_string(fileLine) + " 行目で読み込みを中止しました。";
    platform::ui().MessageBox(text + "\n" + why, core::app().ProductName, platform::BoxButtons::Ok,
                              platform::BoxIcon::Warning);
}

// Resets the reader's flag however the reading ends.
struct NValueFromFileScope {
    NValueFromFileScope() = default;
    // Copying is barred because the destructor of a copy would clear the flag while the reading
    // still goes on.
    NValueFromFileScope(const NValueFromFileScope&) = delete;
    NValueFromFileScope& operator=(const NValueFromFileScope&) = delete;
    ~NValueFromFileScope() { nvalue().NValueFromFile = 0; }
};

// Works in two stages. The data part up to "::" is scanned for grid names and spacings only; what
// follows is cut into sections by its key lines, and each is passed to its reader in file order.
// Output starts during the second stage, so a fault in a late section comes after earlier ones
// have been printed.
void ReadNValueSections(const std::vector<std::string>& fileLines, int16_t chapter,
                        std::size_t& at) {
    auto& t = nvalue();
    auto& s = t.Settings;
    const int16_t capacity = core::plan().GridCapacity;
    s.GridSpacing.Dimension(1, capacity);
    s.NValueGridNames.Dimension(1, capacity);
    s.NValueLineNames.Dimension(1, capacity);
    s.NValueLineLabels.Dimension(1, capacity);
    if (fileLines.empty()) throw NValueFileFault(0, "ファイルが空です");
    const int16_t gridCount = core::DecodeGridCount(core::MidBytes(fileLines[0], 4, 2));
    // ReadGridNameItems stores names at 1..gridCount - 1, and the arrays above are sized to the
    // plan's capacity, so this test keeps its writes in bounds.
    if (gridCount < 1 || gridCount - 1 > capacity) throw NValueFileFault(0, "グリッド数が不正です");
    // The data part: only the grid names and spacings are taken from it. Its counted texts
    // may hold lines "::" or ":GENERAL2" of their own.
    datafile::SectionLineScanner scanner;
    scanner.IsHeader(fileLines[0]);  // the head line: the scanner takes the version after it
    at = 1;
    for (; at < fileLines.size(); ++at) {
        const std::string& line = fileLines[at];
        // Each line is shown to the scanner in turn, because it has to follow the counted texts to
        // tell a real header from a text line that looks like one.
        if (!scanner.IsHeader(line)) continue;
        if (line.rfind("::", 0) == 0) break;
        std::string name;
        if (KeyNumber(line, name) == 2 && core::UpperCase(name) == ":GENERAL") {
            const std::size_t header = at;
            at += 5;
            ReadGridNameItems(fileLines, at, gridCount);
            // ReadGridNameItems stops one line past the names, and the loop adds one of its own,
            // so one is taken back here. In the example above, `at` goes from 33 to 32 and the
            // scanner is told of 12 lines.
            --at;
            // The grid names are texts: the scan goes on after the lines read here.
            scanner.LinesReadByCaller(static_cast<int64_t>(at - header));
        }
    }
    if (at >= fileLines.size())
        throw NValueFileFault(static_cast<int32_t>(at), "\"::\" の行がありません");
    const std::size_t offset = at + 1;  // file index of list entry 0
    const std::vector<std::string> lines(fileLines.begin() + static_cast<long>(offset),
                                         fileLines.end());
    // Any line that starts with a colon counts as a key, whatever its name. Sections of other
    // kinds therefore still mark where an N-value section ends, though they are skipped below.
    std::vector<int32_t> keys;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty() && lines[i][0] == ':') keys.push_back(static_cast<int32_t>(i));
    // Set before the labels are derived and before anything is printed. Only the caller's
    // NValueFromFileScope clears it, so this function must run inside such a scope.
    t.NValueFromFile = 1;
    DeriveNValueLineLabels();
    at = offset;
    for (std::size_t n = 0; n < keys.size(); ++n) {
        const int32_t key = keys[n];
        // A section ends on the line before the next key, and the last one runs to the end of the
        // file.
        const int32_t last =
            n + 1 < keys.size() ? keys[n + 1] - 1 : static_cast<int32_t>(lines.size()) - 1;
        at = offset + static_cast<std::size_t>(key);
        std::string name;
        const int32_t number = KeyNumber(lines[static_cast<std::size_t>(key)], name);
        if (core::UpperCase(name) != core::UpperCase(kNValueKeyStem)) continue;
        try {
            if (number == kSettingsSection) {
                ReadNValueSettingsSection(lines, key, last);
            } else if (number == kColumnEndSection) {
                ReadColumnEndSection(lines, key, last);
                PrintNValueChapterHead(chapter);
            } else if (number >= kFirstTableSection &&
                       number < kFirstTableSection + kNValueTableCount) {
                ReadNValueTableSection(lines, key, last,
                                       static_cast<int16_t>(number - kFirstTableSection));
            } else if (number == kTextSection) {
                PrintNValueTextSection(lines, key, last);
            }
        } catch (const NValueFileFault& fault) {
            throw NValueFileFault(static_cast<int32_t>(offset) + fault.index, fault.text);
        }
    }
    // Comes after the loop, so the plans see all the sections; a fault in any of them skips this
    // step.
    PrintPullOutPlans();
}

}  // namespace

// Returns true only when the file has been written. The text is complete before the disk is
// touched, so a core::RunError while building it leaves an earlier result file as it was and is
// only logged. A failed write is both logged and shown in a message box.
bool WriteNValueFile() {
    core::UpdateUsedStoreys(false);
    const std::string path = driver().NValueResultPath;
    std::string text;
    try {
        text = datafile::WrittenText([](datafile::FileChannel& ch) {
            datafile::WriteOutputDataPart(ch);
            if (!datafile::sections().TmlrunLines.empty()) datafile::WriteTmlrunSection(ch);
            WriteNValueRecordSections(ch);
            WriteNValueTableSections(ch);
        });
    } catch (const core::RunError& err) {
        LogNValueFileFailure(path, err.text);
        return false;
    }
    std::string error;
    // The text is built in UTF-8 and converted to CP932 in one go at the end.
    if (datafile::WriteFileReplacing(platform::ResolvePath(path).string(), core::Utf8ToCp932(text),
                                     error))
        return true;
    platform::ui().MessageBox(error + " \"" + path + "\" ", core::app().ProductName,
                              platform::BoxButtons::Ok, platform::BoxIcon::Warning);
    LogNValueFileFailure(path, error);
    return false;
}

void WriteNValueRecordSections(datafile::FileChannel& ch) {
    const auto& t = nvalue();
    // With no directions there are no N-value sections at all, and CheckNValueFile answers -1 for
    // such a file.
    if (t.NValueDirections == 0) return;
    const auto& plan = core::plan();
    const auto& d = driver();
    const auto& g = core::general();
    // Three lines of ten numbers, which ReadNValueSettingsSection reads as row1 to row3. Starting
    // from zeros means that places not filled below are written as 0.
    std::array<std::array<float, 10>, 3> rows{};
    rows[0] = {static_cast<float>(plan.GridCount[0]),
               static_cast<float>(plan.GridCount[1]),
               static_cast<float>(plan.UsedGridExtent[0]),
               static_cast<float>(plan.UsedGridExtent[1]),
               static_cast<float>(d.UsedGridExtentMax),
               loads().DirectionalMultipliersUsed != 0 ? -1.0f : 0.0f,
               static_cast<float>(plan.LowestStorey),
               static_cast<float>(d.LowestPlaneStorey),
               static_cast<float>(plan.StoreyCount),
               static_cast<float>(plan.TopStorey)};
    // The third value is the format number. The reader takes a 0 there as a file without one and
    // then uses the current project's options instead of the three values that follow it.
    rows[1] = {static_cast<float>(t.NValueDirections),
               t.NValueFrameExtent,
               static_cast<float>(kNValueFileFormat),
               static_cast<float>(g.ShowHardwareOnPlan),
               static_cast<float>(g.ShowHardwareInUpliftTable),
               static_cast<float>(d.CalcMode),
               0,
               0,
               0,
               0};
    // Heights are placed by storey index, so a top storey of 3 fills the first four values. The
    // limit of 5 leaves the seventh height, which the reader also takes, at 0.
    for (int s = 0; s <= plan.TopStorey && s <= 5; ++s)
        rows[2][static_cast<std::size_t>(s)] = d.StoreyHeights[s];
    ch.WriteLine(NValueKey(kSettingsSection));
    for (const auto& row : rows) WriteNValueSingles(ch, row);
    ch.WriteLine();
    ch.WriteLine();

    // The count has to stand before the records, so they are walked twice. Both walks use
    // ForEachWrittenRecord, which keeps the number equal to the records that follow.
    int32_t count = 0;
    ForEachWrittenRecord([&](int, int, int, int, const ColumnEndRecord&) { ++count; });
    ch.WriteLine(NValueKey(kColumnEndSection));
    ch.WriteShort(count);
    ch.WriteLine();
    ForEachWrittenRecord([&](int dir, int line, int s, int k, const ColumnEndRecord& r) {
        WriteColumnEndRecord(ch, dir, line, s, k, r);
    });
}

void WriteNValueTableSections(datafile::FileChannel& ch) {
    if (nvalue().NValueDirections == 0) return;
    // Read first: a work file that cannot be read fails the whole file, never half of it.
    const std::vector<std::string> report = ReportTextLines();
    // The print routines are called with kTableFrameOnly to fetch each table's frame and the line
    // numbers that divide it. PrintNValueTextSection later uses the frames to recognise the tables
    // within the stored report text.
    for (int16_t table = 0; table < kNValueTableCount; ++table) {
        std::vector<std::string> lines;
        int16_t count = 0, first = 0, headerEnd = 0, separator = 0, last = 0;
        if (table == 0)
            PrintNValueTable(kTableFrameOnly, lines, count, first, headerEnd, separator, last);
        else if (table == 1)
            PrintCarriedPullOutTable(0, kTableFrameOnly, lines, count, first, headerEnd, separator,
                                     last);
        else
            PrintTotalPullOutTable(kTableFrameOnly, lines, count, first, headerEnd, separator,
                                   last);
        ch.WriteLine(NValueKey(kFirstTableSection + table));
        for (int16_t v : {first, headerEnd, separator, last}) ch.WriteShort(v);
        ch.WriteLine();
        for (int16_t i = first; i <= last && i < kNValueFrameLineLimit; ++i)
            ch.WriteLine(lines[static_cast<std::size_t>(i)]);
    }
    // Follows the table sections because the reader prints this text as soon as it meets it, and
    // needs the frames by then.
    ch.WriteLine(NValueKey(kTextSection));
    for (const std::string& line : report) ch.WriteLine(line);
}

// Does nothing unless the print mode is 1, the N-value table item is both enabled and ticked, and
// the sub-program entry is still marked for printing and not blank. A read failure is shown to the
// user and ends this part of the report without passing an error on.
void PrintNValueReportFromFile(int16_t chapter) {
    if (core::app().PrintMode != 1) return;
    const eng::PrintItem& item = eng::printChoices().PrintItems[kNValueTablePrintItem];
    if (!item.Enabled || !item.Ticked) return;
    // A file that failed its check before the print (and was passed over there) is not read
    // again halfway through it.
    if (eng::printChoices().SubReportParts[kNValueProjectEntry] == 0) return;
    eng::CloseDiagramPage();
    const std::string entry = datafile::sections().SubProgramFiles[kNValueProjectEntry];
    if (core::Trim(entry).empty()) return;
    // The entry may carry any extension; the result file is looked for under the same name with
    // .JDN.
    const std::string path = core::StripFileExtension(entry) + ".JDN";
    std::vector<std::string> fileLines;
    try {
        fileLines = NValueFileLines(path);
    } catch (const core::RunError& err) {
        ShowNValueReadStop(path, 0, err.text);
        return;
    }
    NValueFromFileScope scope;
    std::size_t at = 0;
    try {
        ReadNValueSections(fileLines, chapter, at);
    } catch (const NValueFileFault& fault) {
        ShowNValueReadStop(path, fault.index + 1, fault.text);
    }
}

void ReadNValueSettingsSection(const std::vector<std::string>& lines, int32_t key, int32_t last) {
    auto& t = nvalue();
    auto& s = t.Settings;
    const int16_t maxGrid = core::plan().MaxGrid;
    // All three rows are fetched before any setting is changed, so a section that is too short is
    // refused with the settings untouched.
    const auto row1 = NValueFields(SectionLine(lines, key + 1, last));
    const auto row2 = NValueFields(SectionLine(lines, key + 2, last));
    const auto row3 = NValueFields(SectionLine(lines, key + 3, last));
    const int32_t at1 = key + 1, at2 = key + 2;
    const char* grid = "グリッドの範囲が不正です";
    s.GridCount = {FieldInRange(row1, 1, 0, maxGrid, at1, grid),
                   FieldInRange(row1, 2, 0, maxGrid, at1, grid)};
    s.UsedGridExtent = {FieldInRange(row1, 3, 0, maxGrid, at1, grid),
                        FieldInRange(row1, 4, 0, maxGrid, at1, grid)};
    s.UsedGridExtentMax = FieldInRange(row1, 5, 0, maxGrid, at1, grid);
    // Takes the sixth value of the first row, where the writer puts DirectionalMultipliersUsed.
    // Values 8 and 9 of that row, the lowest plane storey and the storey count, are not read back.
    s.ProprietaryBraceUsed = FieldAt(row1, 6) != 0 ? int16_t{-1} : int16_t{0};
    const char* storeys = "階の範囲が不正です";
    // A missing value reads 0 and is refused, as storeys start at 1. The lowest storey then serves
    // as the lower limit for the top one, so the range cannot be reversed.
    s.LowestStorey = FieldInRange(row1, 7, 1, kNValueFileTopStorey, at1, storeys);
    s.TopStorey = FieldInRange(row1, 10, s.LowestStorey, kNValueFileTopStorey, at1, storeys);
    t.NValueDirections = FieldInRange(row2, 1, 0, 3, at2, "数値が範囲外です");
    t.NValueFrameExtent = static_cast<float>(FieldAt(row2, 2));
    t.NValueFormatNumber = ShortField(row2, 3, at2);
    if (t.NValueFormatNumber == 0) {
        // Files without a format number: the options of the current project, and the mode
        // told by the directions of the walls.
        const auto& g = core::general();
        s.ShowHardwareOnPlan = g.ShowHardwareOnPlan;
        s.ShowHardwareInPullOutTable = g.ShowHardwareInUpliftTable;
        s.CalcMode = t.NValueDirections == 3 ? int16_t{4096} : int16_t{12288};
    } else {
        s.ShowHardwareOnPlan = ShortField(row2, 4, at2);
        s.ShowHardwareInPullOutTable = ShortField(row2, 5, at2);
        s.CalcMode = ShortField(row2, 6, at2);
    }
    for (int i = 0; i <= 6; ++i)
        s.StoreyHeights[i] = static_cast<float>(FieldAt(row3, static_cast<std::size_t>(i + 1)));
    CheckStoreyHeightsGiven();
}

void ReadColumnEndSection(const std::vector<std::string>& lines, int32_t key, int32_t last) {
    auto& t = nvalue();
    const auto& s = t.Settings;
    const int16_t maxGrid = core::plan().MaxGrid;
    // The loops below run over these ranges, so they are tested again here in case no settings
    // section came first in this file.
    if (s.UsedGridExtentMax < 0 || s.UsedGridExtentMax > maxGrid || s.LowestStorey < 1 ||
        s.TopStorey > kNValueFileTopStorey || s.LowestStorey > s.TopStorey)
        throw NValueFileFault(key, "実行条件のセクションがありません");
    // Sized to the largest grid and storey allowed, the same limits that each record's address is
    // checked against, so an accepted address always fits the table.
    t.ColumnEndTable.Dimension(1, maxGrid, kNValueFileTopStorey, maxGrid);
    t.BearingWallLines.Dimension(1, maxGrid);
    for (int d = 0; d <= 1; ++d)
        for (int line = 1; line <= s.UsedGridExtentMax; ++line)
            for (int storey = s.LowestStorey; storey <= s.TopStorey; ++storey)
                for (int k = 1; k <= s.UsedGridExtentMax; ++k) {
                    ColumnEndRecord& r = t.ColumnEndTable(d, line, storey, k);
                    // -1 stands for no column and no wall. Positions that the file does not
                    // mention keep it, and later users can pass over them.
                    r.ColumnIndex = r.EndingWall = r.StartingWall = -1;
                }
    const int32_t count = FieldInRange(NValueFields(SectionLine(lines, key + 1, last)), 1, 0, 32767,
                                       key + 1, "記録の数が不正です");
    // Every record must lie inside the section before anything is taken from it.
    SectionLine(lines, key + 1 + 3 * count, last);
    for (int32_t n = 0; n < count; ++n) {
        const int32_t at = key + 2 + 3 * n;
        const auto v = NValueFields(SectionLine(lines, at, last));
        const char* address = "記録の位置が不正です";
        const int16_t d = FieldInRange(v, 1, 0, 1, at, address);
        const int16_t line = FieldInRange(v, 2, 0, maxGrid, at, address);
        const int16_t storey = FieldInRange(v, 3, 1, kNValueFileTopStorey, at, address);
        const int16_t k = FieldInRange(v, 4, 0, maxGrid, at, address);
        // If the file gives the same position twice, the later record overwrites the earlier one.
        ColumnEndRecord& r = t.ColumnEndTable(d, line, storey, k);
        auto flag = [&](std::size_t i) { return FieldAt(v, i) != 0 ? int16_t{-1} : int16_t{0}; };
        auto single = [&](std::size_t i) { return static_cast<float>(FieldAt(v, i)); };
        auto integer = [&](std::size_t i) { return ShortField(v, i, at); };
        r.ListFlag = flag(5);
        r.ColumnIndex = integer(6);
        r.EndingWall = integer(7);
        r.StartingWall = integer(8);
        r.CornerFlag = flag(9);
        r.MultiplierDifference = {single(10), single(11)};
        r.CoefficientB = integer(12);
        r.CoefficientL = single(13);
        r.NValue = {single(14), single(15)};
        r.MaxNValue = single(16);
        r.MaxTotalTension = single(17);
        r.StoreysCarried = integer(18);
        // The figures draw the wall to this position.
        r.WallOtherEnd = FieldInRange(v, 19, 0, maxGrid, at, address);
        r.WallMultiplier = {single(20), single(21)};
        r.WallSheathing = single(22);
        r.WallBracingSystem = integer(23);
        r.WallHighMultiplier = integer(24);
        r.WallLowMultiplier = integer(25);
        r.WallOrientation = integer(26);
        r.WallBracingCode = integer(27);
        r.HardwareCode = {integer(28), integer(29)};
        r.HardwareStatus = {integer(30), integer(31)};
        r.NValueFlag = flag(32);
        // The file does not carry these tensions, only the largest total in MaxTotalTension, so
        // they are zeroed instead of keeping values from before.
        r.Tension = r.CarriedTension = r.TotalTension = {0, 0};
        // Read without a range check, since the test of the last record's end above already covers
        // both name lines.
        r.HardwareName = {lines[static_cast<std::size_t>(at + 1)],
                          lines[static_cast<std::size_t>(at + 2)]};
        // Marks a line as soon as one flagged record lies in the storeys of the run. Records
        // outside those storeys are stored but do not mark it.
        if (r.NValueFlag != 0 && storey >= s.LowestStorey && storey <= s.TopStorey)
            t.BearingWallLines(d, line) = -1;
    }
}

void ReadNValueTableSection(const std::vector<std::string>& lines, int32_t key, int32_t last,
                            int16_t table) {
    auto& t = nvalue();
    if (table < 0 || table >= kNValueTableCount) throw NValueFileFault(key, "表の番号が不正です");
    const auto v = NValueFields(SectionLine(lines, key + 1, last));
    const char* bad = "表の行番号が不正です";
    // The last line is read first, although it is the fourth value, because it is the upper limit
    // for the other three.
    const int16_t lastLine = FieldInRange(v, 4, 0, kNValueFrameLineLimit - 1, key + 1, bad);
    std::array<int16_t, 4> info = {FieldInRange(v, 1, 0, lastLine, key + 1, bad),
                                   FieldInRange(v, 2, 0, lastLine, key + 1, bad),
                                   FieldInRange(v, 3, 0, lastLine, key + 1, bad), lastLine};
    // The frame fills lines key + 2 to key + 2 + lastLine: a last line of 12 means 13 lines, up to
    // key + 14. Testing the final one covers them all.
    SectionLine(lines, key + 2 + lastLine, last);
    auto& stored = t.NValueTableLines[static_cast<std::size_t>(table)];
    // Clears the whole array, so a shorter frame leaves no lines of a longer one read before it.
    stored.fill({});
    for (int16_t i = 0; i <= lastLine; ++i)
        stored[static_cast<std::size_t>(i)] = lines[static_cast<std::size_t>(key + 2 + i)];
    // The frame is handed to the table output from its first line.
    info[0] = 0;
    t.NValueTableInfo[static_cast<std::size_t>(table)] = info;
}

// Prints the stored text in two passes. The first finds the tables by comparing lines with the top
// and bottom lines of the stored frames; the second sends the text ahead of each table out line by
// line, then the table through its frame, so that page breaks are worked out anew.
void PrintNValueTextSection(const std::vector<std::string>& lines, int32_t key, int32_t last) {
    const auto& t = nvalue();
    if (last >= static_cast<int32_t>(lines.size())) last = static_cast<int32_t>(lines.size()) - 1;
    std::array<std::string, kNValueTableCount> tops, bottoms;
    for (std::size_t table = 0; table < tops.size(); ++table) {
        const auto& info = t.NValueTableInfo[table];
        // Trimmed because ReportTextLines trimmed the report lines when the file was written;
        // untrimmed borders might never match.
        tops[table] = core::Trim(t.NValueTableLines[table][static_cast<std::size_t>(info[0])]);
        bottoms[table] = core::Trim(t.NValueTableLines[table][static_cast<std::size_t>(info[3])]);
    }
    std::vector<NValueTableOccurrence> found;
    NValueTableOccurrence current;
    bool open = false;
    for (int32_t i = key + 1; i <= last; ++i) {
        const std::string line = core::Trim(lines[static_cast<std::size_t>(i)]);
        if (line.empty()) continue;
        for (int16_t table = 0; table < kNValueTableCount; ++table) {
            // An empty top line means that no frame was stored for this table, so there is nothing
            // to search for.
            if (tops[static_cast<std::size_t>(table)].empty()) continue;
            if (line == tops[static_cast<std::size_t>(table)]) {
                // A further top line before any bottom line restarts the occurrence from there. An
                // occurrence is kept only once its bottom line is met.
                current = {table, i, -1};
                open = true;
            }
            if (open && line == bottoms[static_cast<std::size_t>(table)]) {
                current.end = i;
                found.push_back(current);
                open = false;
            }
        }
    }
    int32_t at = key + 1;
    for (const NValueTableOccurrence& o : found) {
        const auto& info = t.NValueTableInfo[static_cast<std::size_t>(o.table)];
        eng::FlushReportBlock();
        for (; at < o.start; ++at) eng::EndReportLine(lines[static_cast<std::size_t>(at)]);
        eng::FlushReportBlock();
        eng::OutputTextRange(StoredFrame(o.table), 0, info[1], info[2], info[3]);
        at = o.start + info[1];
        for (; at <= o.end; ++at) eng::OutputHeading(lines[static_cast<std::size_t>(at)]);
        eng::CheckReportPageBreak();
    }
}

// Returns the format number of the file, which is 0 for files that carry none. The answer is -1
// when the file cannot be read, has no settings section, or breaks off before that section's
// second row. Nothing in nvalue() is changed.
int16_t CheckNValueFile(const std::string& path) {
    std::vector<std::string> lines;
    try {
        lines = NValueFileLines(path);
    } catch (const core::RunError&) {
        return -1;
    }
    std::size_t i = 0;
    datafile::SectionLineScanner scanner;
    while (i < lines.size() && !scanner.EndsDataPart(lines[i])) ++i;
    // Starts on the line after the one that ends the data part. If no such line was found, i is
    // already past the end and the answer is -1.
    for (++i; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!scanner.IsHeader(line) || !IsNValueKey(line)) continue;
        std::string name;
        if (KeyNumber(line, name) != kSettingsSection) continue;
        if (i + 2 >= lines.size()) return -1;
        const double format = FieldAt(NValueFields(lines[i + 2]), 3);
        // Tested before the conversion to keep far too large numbers out of it; the negated form
        // refuses a NaN as well.
        if (!(format > -32769.0 && format < 32768.0)) return -1;
        return static_cast<int16_t>(core::ToLong(format));
    }
    return -1;
}

}  // namespace calc
