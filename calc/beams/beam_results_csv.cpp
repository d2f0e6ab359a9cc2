/*
 * Reads the ":WHARI" blocks of a calculation output file and turns each complete 13-line beam
 * group into one CSV row. Control runs from the export functions to the block reader, which fills
 * a table of numbers per beam and hands it to the row builder. The line and field positions used
 * there are those in which BeamWorkFileLines lays out a beam, so a change on one side needs the
 * same change on the other. Grid and timber names are looked up in memory, while the numbers come
 * from the file. Rows are collected before the first write, so an empty result leaves the CSV
 * untouched.
 */
#include "calc/beams/beam_results_csv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "calc/driver/driver_state.h"
#include "core/app_state.h"
#include "core/fields.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "core/summary_data.h"
#include "core/csv_field.h"
#include "core/text.h"
#include "datafile/number_form.h"
#include "datafile/output_file.h"
#include "datafile/section_order.h"
#include "datafile/text_block.h"
#include "platform/files.h"

namespace calc {

namespace {

constexpr int kBeamCsvLines = 13;
constexpr int kBeamCsvFields = 101;
// Limit handed to SplitFields. It stays below kBeamCsvFields because tokens are stored by their
// index in a table row without a further bounds check.
constexpr int32_t kBeamCsvMaxTokens = 99;

// These 36 titles pair one for one with the fields BeamCsvRow pushes; a column added or moved here
// must be added or moved there too.
const char* const kBeamCsvHeaders[] = {"階",
                                       "x0",
                                       "y0",
                                       "x1",
                                       "y1",
                                       "名称x0",
                                       "名称y0",
                                       "名称x1",
                                       "名称y1",
                                       "材種",
                                       "材種名称",
                                       "梁幅(cm)",
                                       "梁せい(cm)",
                                       "スパン(cm)",
                                       "Ae(cm2)",
                                       "Z(cm3)",
                                       "I(cm4)",
                                       "中長期Ｑmax(kN)",
                                       "短期Ｑmax(kN)",
                                       "長期Ｑmax(kN)",
                                       "積雪時Ｑmax(kN)",
                                       "中長期せん断検定比",
                                       "短期せん断検定比",
                                       "長期せん断検定比",
                                       "積雪時せん断検定比",
                                       "中長期Mmax(kN・m)",
                                       "短期Mmax(kN・m)",
                                       "長期Mmax(kN・m)",
                                       "積雪時Mmax(kN・m)",
                                       "中長期曲げ検定比",
                                       "短期曲げ検定比",
                                       "長期曲げ検定比",
                                       "積雪時曲げ検定比",
                                       "クリープたわみ(cm)",
                                       "クリープたわみ検定比（対スパン比）",
                                       "判定(0=OK)"};

// Lines 1..13 of one beam's group by fields 0..100; row 0 is not used.
using BeamCsvTable = std::array<std::array<float, kBeamCsvFields>, kBeamCsvLines + 1>;

std::string BeamCsvText(const std::string& text) {
    return core::CsvQuoted(core::Trim(text));
}

// The entry a number read from the file names in a table of `size` entries from `first`; -1
// when it is no whole number in that range.
long BeamCsvIndex(float v, long first, std::size_t size) {
    // Written as negated comparisons so that a NaN fails them and gives -1 before the cast to
    // long. With first 1 and size 5 the values 1 to 5 pass and 6 does not.
    if (!(v >= static_cast<float>(first)) ||
        !(v < static_cast<float>(first) + static_cast<float>(size)))
        return -1;
    const long index = static_cast<long>(v);
    // The cast drops a fraction, so 2.5 becomes 2, differs from v and is rejected.
    return static_cast<float>(index) == v ? index : -1;
}

std::string BeamCsvGridName(int direction, float index) {
    const auto& names = core::plan().GridNames;
    if (names.Extent(0) <= static_cast<std::size_t>(direction)) return {};
    // Index 0 is accepted here, unlike for timber kinds; an index outside the name table gives an
    // empty cell, which keeps the later columns in place.
    const long k = BeamCsvIndex(index, 0, names.Extent(1));
    return k < 0 ? std::string() : BeamCsvText(names(direction, k));
}

std::string BeamCsvTimberName(float kind) {
    const auto& kinds = core::general().TimberStrengthTable;
    // Entry 0 is left out: in a table of 5 entries the kinds 1 to 4 have names and kind 0 gives an
    // empty cell.
    const long k = BeamCsvIndex(kind, 1, kinds.size() - 1);
    return k < 0 ? std::string() : BeamCsvText(kinds[static_cast<std::size_t>(k)].Name);
}

bool BeamCsvFloorBeam(float flags) {
    // The size limit keeps the cast in range and also turns away NaN. Bit 1 then marks a floor
    // beam: flags 3 count as one, flags 2 do not.
    if (!(std::fabs(flags) < 32768.0f)) return false;
    return (static_cast<long>(flags) & 1) != 0;
}

std::string BeamCsvHeaderRow() {
    std::string row;
    for (const char* h : kBeamCsvHeaders) row += "," + BeamCsvText(h);
    return row;
}

std::string BeamCsvRow(int32_t levelCode, const BeamCsvTable& t) {
    auto v = [&t](int line, int field) {
        return t[static_cast<std::size_t>(line)][static_cast<std::size_t>(field)];
    };
    auto larger = [&v](int line, int a, int b) { return core::MaxSingle(v(line, a), v(line, b)); };
    auto shortTerm = [&larger](int a, int b) {
        return core::MaxSingle(larger(6, a, b), larger(7, a, b));
    };
    auto number = [](float x) { return datafile::FormatDataSingle(x); };
    auto real = [](float x) { return core::FormatRealTrimmed(x); };
    const bool floorBeam = BeamCsvFloorBeam(v(2, 3));

    std::vector<std::string> f;
    f.push_back(std::to_string(levelCode));
    for (int k = 0; k < 4; ++k) f.push_back(number(v(1, k)));
    // k % 2 is the grid direction, 0 for x and 1 for y, because the ends are stored as x0, y0, x1,
    // y1.
    for (int k = 0; k < 4; ++k) f.push_back(BeamCsvGridName(k % 2, v(1, k)));
    f.push_back(number(v(2, 0)));
    f.push_back(BeamCsvTimberName(v(2, 0)));
    // Section sizes and span are stored in mm and shown in cm: 105 becomes 10.5.
    f.push_back(real(v(2, 11) / 10.0f));
    f.push_back(real(v(2, 12) / 10.0f));
    f.push_back(real(v(2, 10) / 10.0f));
    for (int k = 8; k <= 10; ++k) f.push_back(real(v(3, k)));
    // Shears, shear ratios: the larger end; moments and bending ratios as they stand.
    for (int k : {6, 13}) {
        // Fields 6 and 7 are the end shears, 13 and 14 their ratios. The four pushes follow the
        // title order: case 0, short term, case 4, case 5.
        f.push_back(real(larger(5, k, k + 1)));
        f.push_back(real(shortTerm(k, k + 1)));
        f.push_back(real(larger(8, k, k + 1)));
        f.push_back(real(larger(9, k, k + 1)));
    }
    for (int k : {5, 12}) {
        f.push_back(real(v(5, k)));
        f.push_back(real(core::MaxSingle(v(6, k), v(7, k))));
        f.push_back(real(v(8, k)));
        f.push_back(real(v(9, k)));
    }
    f.push_back(floorBeam ? real(v(10, 10) / 2.0f) : std::string());
    f.push_back(floorBeam ? real(v(10, 16)) : std::string());
    f.push_back(number(v(3, 13)));

    std::string row;
    for (const std::string& field : f) row += "," + core::Trim(field);
    return row;
}

bool BeamCsvBlockHead(const std::string& line) {
    return line.compare(0, 6, ":WHARI") == 0;
}

// The rows of every ":WHARI" block of the text. A block stops early, without a row for the
// beam being read, at the end of the text or at the next section's ":" line.
std::vector<std::string> BeamCsvRows(datafile::FileChannel& in) {
    std::vector<std::string> rows;
    std::vector<std::string> tokens;
    std::string line;
    // The project's counted texts come first and may hold a line ":WHARI1": headers are told
    // from text lines by the scanner, which sees every line.
    datafile::SectionLineScanner scanner;
    bool header = false;  // `line` is a section header
    auto next = [&] {
        line = in.ReadLine();
        header = scanner.IsHeader(line);
    };
    bool held = false;  // `line` was read by a block that stopped and is looked at next
    for (;;) {
        if (!held) {
            if (in.AtEnd()) break;
            next();
        }
        held = false;
        if (!header || !BeamCsvBlockHead(line)) continue;
        std::string name;
        int32_t levelCode = 0;
        // The number after ":WHARI" goes into the first column as it stands in the file, still in
        // its encoded form.
        datafile::SplitTrailingNumber(line, name, levelCode);
        if (in.AtEnd()) break;
        next();
        // A header where the count should be ends this block at once. It is held for the outer
        // loop, so a ":WHARI2" directly after ":WHARI1" is still read as a block.
        if (header) {
            held = true;
            continue;
        }
        // A count of zero, below zero or NaN makes the loop condition false at once, so the block
        // gives no rows.
        const double count = std::nearbyint(core::ParseNumberOf(line));
        bool stopped = false;
        for (double n = 0; n < count && !stopped; ++n) {
            // A fresh zeroed table per beam: fields missing from a short line read as 0 and not as
            // the values of the beam before.
            BeamCsvTable table{};
            for (int k = 1; k <= kBeamCsvLines; ++k) {
                // The two blank lines that close a group count among its 13, so a text ending
                // before them drops that beam; the rows already built are still returned.
                if (in.AtEnd()) return rows;
                next();
                if (header) {
                    held = true;
                    stopped = true;
                    break;
                }
                std::string rest;
                const int16_t found = core::SplitFields(line, tokens, kBeamCsvMaxTokens, rest);
                for (int16_t j = 0; j < found; ++j)
                    table[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] =
                        core::ParseResultItem(tokens[static_cast<std::size_t>(j)]);
            }
            if (!stopped) rows.push_back(BeamCsvRow(levelCode, table));
        }
    }
    return rows;
}

}  // namespace

void ExportBeamResultsCsvFrom(const std::string& resultPath, datafile::FileChannel& csv) {
    if (resultPath.empty()) return;
    const std::filesystem::path path = platform::ResolvePath(resultPath);
    std::error_code ec;
    // The overload with an error code answers false on a failure instead of throwing, so a path
    // that can't be examined counts as no file.
    if (!std::filesystem::is_regular_file(path, ec)) return;
    std::unique_ptr<datafile::FileChannel> in;
    try {
        in = datafile::FileChannel::ForReading(path.string());
    } catch (const core::RunError&) {
        return;
    }
    const std::vector<std::string> rows = BeamCsvRows(*in);
    if (rows.empty()) return;
    csv.WriteLine(BeamCsvHeaderRow());
    for (const std::string& row : rows) csv.WriteLine(row);
}

void ExportBeamResultsCsv(datafile::FileChannel& csv) {
    // The file the last calculation wrote, which a later save under a new name does not move.
    ExportBeamResultsCsvFrom(driver().ResultDataPath, csv);
}

}  // namespace calc
