/*
 * Turns a checked column into a fixed thirteen-line text record, and later turns such records back
 * into a CSV of one row per column. The two halves share no data in memory: the writer takes the
 * block returned by the column check, while the CSV is read from the result data file, which must
 * therefore already hold its records. What binds them is position alone, since the reader asks for
 * values by line and field number. An item added, dropped or moved in the writer must be matched
 * in the reader's numbers. Only the outline class in the last CSV cell comes from the current
 * plan.
 */
#include "calc/members/column_result_record.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/members/column_design.h"
#include "calc/members/tie_down_hardware.h"
#include "core/fields.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "core/summary_data.h"
#include "core/csv_field.h"
#include "core/text.h"
#include "datafile/file_channel.h"
#include "datafile/section_layouts.h"
#include "datafile/section_order.h"
#include "datafile/text_block.h"
#include "geometry/outlines.h"
#include "platform/files.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace {

// The lines of a column's record, as the output file's layout table has them.
constexpr int kColumnRecordLines =
    static_cast<int>(std::char_traits<char>::length(datafile::kColumnResultRecord));
// The writer makes 13 lines: grid point, name, inputs, section values, hardware, three wind senses
// and five case lines (5 + 3 + 5). The assertion stops the build when the layout table changes
// without the writer and the line numbers used by the CSV row.
static_assert(kColumnRecordLines == 13);

// Writes the items of one record line and ends it.
class ColumnRecordLine {
  public:
    // Holds a reference to the channel, which must outlive it. Items return the object itself so
    // that a whole line can be chained on a temporary; without End the next item would run on in
    // the same line.
    explicit ColumnRecordLine(datafile::FileChannel& out) : out_(out) {}
    ColumnRecordLine& Int(int32_t v) {
        out_.WriteShort(v);
        return *this;
    }
    ColumnRecordLine& Real(float v) {
        out_.Write(geometry::FormatSingleSpaced(v));
        return *this;
    }
    void End() { out_.WriteLine(); }

  private:
    datafile::FileChannel& out_;
};

// Allowable tension of hardware code k: kinds 0..10 name entries 1..11 of the kind list.
float ColumnHardwareTension(int16_t k) {
    // The caller lets codes up to 998 through, so a code above the last kind does arrive here; it
    // gets a tension of 0, which later makes its ratio 0 as well.
    if (k < 0 || k > kLastTieDownKind) return 0;
    return core::general().TieDownHardwareKinds[static_cast<std::size_t>(k) + 1].Tension;
}

}  // namespace

// Replaces each carriage return and line feed by a blank, so the name fills exactly one record
// line. A break left in would push the following lines down and the reader would take wrong
// fields. "A\r\nB" becomes "A", two blanks and "B"; the length does not change.
std::string ColumnRecordLoadName(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

void WriteColumnResultRecord(const CurrentColumnBlock& b, int16_t storey, int16_t entry,
                             int16_t judgement) {
    // Without an open result records file there is nothing to do, and the caller need not test for
    // it.
    datafile::FileChannel* file = report::engine::ResultRecordsFile();
    if (file == nullptr) return;
    datafile::FileChannel& out = *file;
    const auto& g = core::general();
    const core::ColumnRecord& col = core::plan().ColumnTable[storey][entry];
    const auto& pairs = driver().CaseStressFactors;
    const bool bearingOn = b.BearingExamined == -1;

    ColumnRecordLine(out).Int(col.X).Int(col.Y).End();
    out.WriteLine(ColumnRecordLoadName(col.LoadName));
    ColumnRecordLine(out)
        .Int(col.OutputResult != 0 ? 1 : 0)
        .Int(col.Through)
        .Int(b.WindWidths[0] > 0.0001f ? 1 : 0)
        .Int(bearingOn ? 1 : 0)
        .Int(g.StrictLowestStoreyEmbedment)
        .Int(col.Size)
        .Int(col.Size)
        .Int(b.TimberKind)
        .Int(b.SillKind)
        .Real(b.TenonWidthCm * 10.0f)
        .Real(b.TenonDepthCm * 10.0f)
        .Real(b.EffectiveLength)
        .Real(col.AddLoadG)
        .End();
    ColumnRecordLine(out)
        .Real(b.Area)
        .Real(b.SectionModulus)
        .Real(-1.0f)
        .Real(b.RadiusOfGyration)
        .Real(b.Slenderness)
        .Real(b.BucklingFactor)
        .Real(b.BaseFc * 3.0f / 100.0f)
        .Real(b.BaseFb * 3.0f / 100.0f)
        .Real(b.BaseFcv * 3.0f / 100.0f)
        .Int(b.BearingKindUsed)
        .Real(b.EffectiveBearingArea)
        .Real(b.SeismicAxialForce)
        .Real(b.WindAxialForceX)
        .Real(b.WindAxialForceY)
        .Real(b.WindPressure)
        .Int(judgement)
        .Real(0.0f)
        .Real(0.0f)
        .End();

    // Tie-down hardware at the head (0) and base (1) for the case in force.
    const int16_t c = TieDownHardwareCase();
    std::array<float, 2> force{}, allowable{};
    std::array<int16_t, 2> shown{};
    for (int16_t e = 0; e <= 1; ++e) {
        const auto i = static_cast<std::size_t>(e);
        // The sign is turned: a table value of -5000 is written as 5000.
        force[i] = -core::ValueOrZero(tieDown().HardwareForceTable, e, c, storey, col.X, col.Y);
        const int16_t k = GetHardwareCode(storey, col.X, col.Y, c, e);
        allowable[i] = k >= 0 && k <= 998 ? ColumnHardwareTension(k) : 0.0f;
        // Overload is tested first and so wins over the user's "none". Only the shown code is
        // replaced; the allowable tension above still belongs to the original code.
        if (IsHardwareOverloaded(storey, col.X, col.Y, c, e) != 0)
            shown[i] = tie_down_code::kTooStrong;
        else if (k == tie_down_code::kUserNone)
            shown[i] = tie_down_code::kNone;
        else
            shown[i] = k;
    }
    ColumnRecordLine hardware(out);
    hardware.Real(force[0]).Real(force[1]).Real(allowable[0]).Real(allowable[1]);
    // The test keeps columns without hardware, or with a code of no tension, at ratio 0 and avoids
    // a division by zero.
    for (std::size_t i = 0; i < 2; ++i)
        hardware.Real(allowable[i] > 0 ? core::SafeDivide(force[i], allowable[i]) : 0.0f);
    hardware.Int(shown[0]).Int(shown[1]).End();

    for (std::size_t w = 0; w < 3; ++w)
        ColumnRecordLine(out)
            .Real(b.WindWidths[w])
            .Real(b.WindCoefficients[w])
            .Real(b.WindLoads[w])
            .Real(b.WindMoments[w])
            .Real(b.CombinedRatios[w])
            .Real(0.0f)
            .Real(0.0f)
            .End();

    for (const std::size_t n : {0, 1, 1, 2, 3})
        ColumnRecordLine(out)
            .Real(b.NodeLoads[n])
            .Real(b.AxialForces[n + 1])
            .Real(pairs[2 * n])
            .Real(pairs[2 * n + 1])
            .Real(driver().EmbedmentCaseFactors[n])
            .Real(b.Fc[n])
            .Real(b.Fb[n])
            .Real(b.Fcv[n])
            .Real(b.Fk[n])
            .Real(b.AxialRatios[n])
            .Real(b.BearingRatios[n])
            .Real(0.0f)
            .Real(0.0f)
            .End();
}

// ---- the column CSV

namespace {

// The order must match the field list of the CSV row one for one, 35 in each; nothing checks this
// when compiling.
const char* const kColumnCsvHeadings[] = {"階",
                                          "x",
                                          "y",
                                          "名称x",
                                          "名称y",
                                          "材寸(cm)",
                                          "材寸(cm)",
                                          "ほぞ(cm)",
                                          "ほぞ(cm)",
                                          "材種",
                                          "土台材種",
                                          "材種名称",
                                          "土台材種名称",
                                          "中長期鉛直(N)",
                                          "長期鉛直(N)",
                                          "短期軸力(N)",
                                          "積雪時軸力(N)",
                                          "λ",
                                          "長期fk(N/mm2)",
                                          "短期fk(N/mm2)",
                                          "長期検定比",
                                          "中長期検定比",
                                          "短期検定比",
                                          "積雪時検定比",
                                          "風上Ms(N・m)",
                                          "風下xMs(N・m)",
                                          "風下yMs(N・m)",
                                          "軸力＋曲げ検定比風上",
                                          "軸力＋曲げ検定比風下x",
                                          "軸力＋曲げ検定比風下y",
                                          "めり込み検定比",
                                          "柱頭引き抜き力(N)",
                                          "柱脚引き抜き力(N)",
                                          "判定(0=OK)",
                                          "外周(0=内内/1=内外/2=外外)"};

// One record's lines split into numbers; a missing field reads 0.
class ColumnRecordFields {
  public:
    explicit ColumnRecordFields(const std::vector<std::string>& lines) {
        for (std::size_t l = 0; l < lines.size(); ++l) {
            std::vector<std::string> fields;
            std::string rest;
            const int16_t count = core::SplitFields(lines[l], fields, 99, rest);
            for (int16_t f = 0; f < count; ++f)
                values_[l].push_back(core::ParseResultItem(fields[static_cast<std::size_t>(f)]));
        }
    }
    // Field f of line l (from 1, as the record counts its lines).
    float operator()(int l, int f) const {
        const auto& line = values_[static_cast<std::size_t>(l - 1)];
        return static_cast<std::size_t>(f) < line.size() ? line[static_cast<std::size_t>(f)] : 0.0f;
    }

  private:
    std::array<std::vector<float>, kColumnRecordLines> values_;
};

// The range is tested before the conversion, and in negated form so that a NaN is refused too. On
// false, `out` is left as it was.
bool CsvWholeNumber(float v, int16_t& out) {
    if (!(v >= -32768.0f && v <= 32767.0f)) return false;
    out = core::ToShort(v);
    return true;
}

std::string CsvInteger(float v) {
    int16_t k = 0;
    return CsvWholeNumber(v, k) ? std::to_string(k) : std::string();
}

std::string CsvReal(float v) {
    return core::FormatRealTrimmed(v);
}

// Direction 0 is x and 1 is y. An index outside the name table gives an empty cell, which keeps
// the later cells in their columns.
std::string CsvGridName(int16_t direction, float v) {
    const auto& names = core::plan().GridNames;
    int16_t k = 0;
    if (!CsvWholeNumber(v, k) || k < 0 || static_cast<std::size_t>(k) >= names.Extent(1)) return {};
    return core::CsvQuoted(core::Trim(names(direction, k)));
}

std::string CsvTimberName(float v) {
    int16_t k = 0;
    // Kind 0 is let through here and shows the name of table entry 0, although the column check
    // takes only 1 to 12 as timber kinds.
    if (!CsvWholeNumber(v, k) || k < 0 || k > 12) return {};
    return core::CsvQuoted(
        core::Trim(core::general().TimberStrengthTable[static_cast<std::size_t>(k)].Name));
}

// The outline class of the live column now standing at grid point (x, y) of the storey.
std::string CsvOutlinePosition(int32_t storey, float xv, float yv) {
    // The record holds no outline class, so it is looked up in the plan as it stands now. Any step
    // that fails, from an empty node map to a deleted column, gives an empty cell.
    const auto& plan = core::plan();
    const auto& map = plan.ColumnNodeMap;
    int16_t x = 0, y = 0;
    if (map.Empty() || storey < 0 || storey > 8 || !CsvWholeNumber(xv, x) || !CsvWholeNumber(yv, y))
        return {};
    if (x < 0 || y < 0 || 4 * static_cast<int32_t>(x) >= static_cast<int32_t>(map.Extent(1)) ||
        4 * static_cast<int32_t>(y) >= static_cast<int32_t>(map.Extent(2)))
        return {};
    const int16_t entry = map(storey, GridToQuarter(x), GridToQuarter(y));
    if (entry < 0 || entry >= plan.ColumnCount[storey] ||
        static_cast<long>(entry) > plan.ColumnTable[storey].UpperBound())
        return {};
    const core::ColumnRecord& c = plan.ColumnTable[storey][entry];
    if (c.Deleted != 0) return {};
    return std::to_string(c.OutlinePosition);
}

std::string ColumnCsvRow(int32_t storey, const ColumnRecordFields& r) {
    // The record keeps fk in N/cm2 as the check used it; the CSV heads these columns N/mm2.
    const float longFk = core::MaxSingle(r(9, 8), r(12, 8)) / 100.0f;
    const float shortFk = core::MaxSingle(core::MaxSingle(r(10, 8), r(11, 8)), r(13, 8)) / 100.0f;
    float bearing = 0;
    // Field 10 is the bearing ratio. A column whose bearing is not examined has 0 in all cases,
    // while a sill of no timber kind brings 1e30 into this cell.
    for (int l = 9; l <= 13; ++l) bearing = core::MaxSingle(bearing, r(l, 10));
    const std::vector<std::string> fields = {
        std::to_string(storey),
        CsvInteger(r(1, 0)),
        CsvInteger(r(1, 1)),
        CsvGridName(0, r(1, 0)),
        CsvGridName(1, r(1, 1)),
        CsvReal(r(3, 5) / 10.0f),
        CsvReal(r(3, 6) / 10.0f),
        CsvReal(r(3, 9) / 10.0f),
        CsvReal(r(3, 10) / 10.0f),
        CsvInteger(r(3, 7)),
        CsvInteger(r(3, 8)),
        CsvTimberName(r(3, 7)),
        CsvTimberName(r(3, 8)),
        CsvReal(r(9, 0)),
        CsvReal(r(12, 0)),
        CsvReal(core::MaxSingle(r(10, 1), r(11, 1))),
        CsvReal(r(13, 1)),
        CsvReal(r(4, 4)),
        CsvReal(longFk),
        CsvReal(shortFk),
        CsvReal(r(9, 9)),
        CsvReal(r(12, 9)),
        CsvReal(core::MaxSingle(r(10, 9), r(11, 9))),
        CsvReal(r(13, 9)),
        CsvReal(r(6, 3)),
        CsvReal(r(7, 3)),
        CsvReal(r(8, 3)),
        CsvReal(r(6, 4)),
        CsvReal(r(7, 4)),
        CsvReal(r(8, 4)),
        CsvReal(bearing),
        CsvReal(r(5, 0)),
        CsvReal(r(5, 1)),
        CsvInteger(r(4, 15)),
        CsvOutlinePosition(storey, r(1, 0), r(1, 1)),
    };
    std::string line;
    // The comma goes before each cell, so a row starts with an empty cell. The header is built the
    // same way, which keeps both aligned.
    for (const std::string& f : fields) line += "," + core::Trim(f);
    return line;
}

std::string ColumnCsvHeader() {
    std::string line;
    for (const char* h : kColumnCsvHeadings) line += "," + core::CsvQuoted(h);
    return line;
}

}  // namespace

// Works in two passes. The first stores all lines and asks the scanner about each in file order;
// the second walks the sections, reads storey and count, and cuts out blocks of 13 lines. The
// heading row is held back until the first whole record, so a text without columns writes nothing.
void WriteColumnCsvFromText(const std::string& text, datafile::FileChannel& csv) {
    std::unique_ptr<datafile::FileChannel> in = datafile::FileChannel::ForReadingText(text);
    std::vector<std::string> lines;
    // Which lines are section headers: the project's counted texts, at the head of the file,
    // may hold a line ":WHASHIRA1".
    std::vector<bool> header;
    datafile::SectionLineScanner scanner;
    while (!in->AtEnd()) {
        lines.push_back(in->ReadLine());
        header.push_back(scanner.IsHeader(lines.back()));
    }

    bool headerPending = true;
    std::size_t at = 0;
    while (at < lines.size()) {
        const bool isHeader = header[at];
        const std::string& line = lines[at++];
        if (!isHeader || line.compare(0, 9, ":WHASHIRA") != 0) continue;
        std::string name;
        int32_t storey = 0;
        datafile::SplitTrailingNumber(line, name, storey);
        // The count is the next item: empty lines before it are passed over.
        while (at < lines.size() && core::Trim(core::TabsToBlanks(lines[at])).empty()) ++at;
        if (at >= lines.size()) return;
        std::vector<std::string> countField;
        std::string rest;
        const int16_t got = core::SplitFields(lines[at++], countField, 1, rest);
        // A missing count field means no records. The count stays a double, so an absurdly large
        // one cannot overflow an integer; the length test in the loop ends it.
        const double n = got > 0 ? core::ParseNumberOf(countField[0]) : 0.0;
        for (double k = 0; k < n; ++k) {
            // `at` never passes the number of lines, so the unsigned difference cannot wrap. The
            // return drops later sections too, not just this one.
            if (lines.size() - at < kColumnRecordLines) return;  // a cut record ends the list
            const std::vector<std::string> record(
                lines.begin() + static_cast<std::ptrdiff_t>(at),
                lines.begin() + static_cast<std::ptrdiff_t>(at) + kColumnRecordLines);
            at += kColumnRecordLines;
            if (headerPending) {
                csv.WriteLine(ColumnCsvHeader());
                headerPending = false;
            }
            csv.WriteLine(ColumnCsvRow(storey, ColumnRecordFields(record)));
        }
    }
}

void WriteColumnCsv(datafile::FileChannel& csv) {
    const std::string& path = driver().ResultDataPath;
    if (path.empty()) return;
    std::unique_ptr<datafile::FileChannel> in;
    try {
        in = datafile::FileChannel::ForReading(platform::ResolvePath(path).string());
    } catch (const core::RunError&) {
        // A result file that cannot be opened leaves the CSV without rows and raises no error.
        // Only the opening is covered: errors while reading or writing below go on to the caller.
        return;
    }
    WriteColumnCsvFromText(in->Text(), csv);
}

}  // namespace calc
