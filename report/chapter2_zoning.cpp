// Section 2.4.3, the zoning study: the seismic check ratios of two zone projects, read from
// their calculation outputs (":ZONE"), and the smaller over the larger against 3/4.
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "calc/driver/general_check.h"
#include "core/choice_lists.h"
#include "core/cp932.h"
#include "core/fields.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/text.h"
#include "datafile/text_block.h"
#include "print/sub_files.h"
#include "report/chapter2.h"
#include "report/chapter2_rows.h"
#include "report/chapter_text.h"
#include "report_engine/line_engine.h"

namespace report {

namespace {

namespace eng = report::engine;
using chapter2::Cells;

constexpr float kZoningLimit = 0.75f;

const char* const kZoningRow = "│  │    │          │          │~Z~Z                          │";
const char* const kZoningStoreyRule = "├─┼──┼─────┼─────┼─────────────┤";
const char* const kZoningInnerRule = "│  ├──┼─────┼─────┼─────────────┤";

void LogZoneFileMessage(const std::string& name, const std::string& text) {
    core::AddCalcMessage("    ゾーニング検討ファイルで [" + name + "] " + text, -1, -1, -1, -1, -1,
                         -1);
}

// A ratio field of ":ZONE": a plain non-negative number that the ratio's float can hold,
// nothing else.
std::optional<float> ZoneRatioOf(const std::string& field) {
    const std::string text = core::Trim(field);
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, v);
    if (text.empty() || error != std::errc() || at != end || !std::isfinite(v) || v < 0 ||
        v > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(v);
}

// What reading one zone output found.
struct ZoneRead {
    bool usable = false;   // every ratio section whole and read
    std::string badRatio;  // a ratio field that is no number or negative (usable false)
};

// Reads the ratio sections of one zone output into its block, which is cleared first so that
// nothing of an earlier study stays. The file is read line by line. Not usable when the file
// cannot be read, a section ends before its four storey lines, or a ratio is no number or
// negative.
ZoneRead ReadZoneRatios(const std::string& outputPath, int block) {
    auto& ratios = zoneRatios();
    for (int j = 1; j <= 4; ++j)
        for (int d = 0; d <= 1; ++d)
            for (int f = 0; f <= 1; ++f)
                ratios[static_cast<size_t>(ZoneRatioIndex(j, d, f, block))] = 0;
    ZoneRead read;
    print::LinkedFileReader file(outputPath);
    std::string line;
    int storey = 0;  // the storey line a section waits for; 0 outside one
    // The project's counted texts at the head of the file may hold a line ":ZONE".
    datafile::SectionLineScanner scanner;
    while (file.Next(line)) {
        if (storey == 0) {
            if (scanner.IsHeader(line) && line.compare(0, 5, ":ZONE") == 0) storey = 1;
            continue;
        }
        std::vector<std::string> fields;
        std::string rest;
        const int16_t count = core::SplitFields(line, fields, 4, rest);
        for (int n = 0; n < 4; ++n) {
            const std::string field = n < count && static_cast<size_t>(n) < fields.size()
                                          ? fields[static_cast<size_t>(n)]
                                          : std::string();
            const auto v = ZoneRatioOf(field);
            if (!v) {
                read.badRatio = field.empty() ? std::string("（空欄）") : field;
                return read;
            }
            ratios[static_cast<size_t>(ZoneRatioIndex(storey, n / 2, n % 2, block))] = *v;
        }
        storey = storey == 4 ? 0 : storey + 1;
    }
    // A file that could not be read to its end, or a section cut short, is no usable output.
    read.usable = file.Opened() && file.Error().empty() && storey == 0;
    return read;
}

}  // namespace

std::array<float, kZoneRatioCount>& zoneRatios() {
    static std::array<float, kZoneRatioCount> ratios{};
    return ratios;
}

std::string ZoningFileHelper(const std::string& path) {
    return print::OutputFileVersion(path);
}

int16_t ZoningFileStatus(const std::string& name) {
    return print::SubFileStatus(4, name);
}

std::string ZoningStatusText(int16_t status) {
    switch (status) {
        case 1:
            return "が見つかりません。";
        case 2:
            return "は未計算です。";
        case 3:
            return "に有効な計算データは在りません。";
        case 4:
            return "は以前のバージョンで計算されています。現在のバージョンで再計算して下さい。";
        case 5:
            return "は新しいバージョンで計算されています。使用出来ません。";
        case 6:
            return "は通常のファイルではありません（フォルダ、FIFO、デバイスなど）。";
        case 7:
            return "の計算結果ファイルは通常のファイルではありません（フォルダ、FIFO、デバイスなど"
                   "）。";
        default:
            return {};
    }
}

int16_t ReadZoningFiles() {
    std::array<std::string, 2> names;
    for (int z = 0; z <= 1; ++z) {
        names[static_cast<size_t>(z)] =
            core::Trim(core::general().ZoneFiles[static_cast<size_t>(z)]);
        if (names[static_cast<size_t>(z)].empty()) return -1;
    }
    bool failed = false;
    for (const std::string& name : names) {
        const int16_t status = ZoningFileStatus(name);  // a relative name lies below the project
        if (status == 0) continue;
        LogZoneFileMessage(name, ZoningStatusText(status));
        failed = true;
    }
    if (failed) return -1;
    for (int z = 0; z <= 1; ++z) {
        const std::string& name = names[static_cast<size_t>(z)];
        const ZoneRead read =
            ReadZoneRatios(core::StripFileExtension(print::LinkedFilePath(name)) + ".JDO", z);
        if (!read.badRatio.empty()) {
            // A ratio that is no number or negative passes no check: the study is left out.
            core::AddCalcMessage(std::string(calc::kWarningPrefix) + "ゾーニング検討ファイルで [" +
                                     name + "] の検定比 " + read.badRatio +
                                     " は数値でないか負の値です。",
                                 -1, -1, -1, -1, -1, -1);
            failed = true;
        } else if (!read.usable) {
            LogZoneFileMessage(name, ZoningStatusText(3));
            failed = true;
        }
    }
    if (failed) return -1;
    auto& ratios = zoneRatios();
    for (int j = 1; j <= 4; ++j)
        for (int d = 0; d <= 1; ++d)
            for (int f = 0; f <= 1; ++f) {
                const float a = ratios[static_cast<size_t>(ZoneRatioIndex(j, d, f, 0))];
                const float b = ratios[static_cast<size_t>(ZoneRatioIndex(j, d, f, 1))];
                ratios[static_cast<size_t>(ZoneRatioIndex(j, d, f, 2))] =
                    core::SafeDivide(core::MinSingle(a, b), core::MaxSingle(a, b));
            }
    return 0;
}

void PrintZoningRatios() {
    const core::GeneralItems& g = core::general();
    const core::Plan& plan = core::plan();
    const core::ChoiceLists& lists = core::choiceLists();
    const std::string zoneA = core::Trim(g.ZoneFiles[0]);
    const std::string zoneB = core::Trim(g.ZoneFiles[1]);
    if (zoneA.empty() || zoneB.empty()) return;

    eng::FlushReportBlock();
    eng::EndReportLine("2.4.3. ゾーニング検定比（地震力）の検討");
    eng::EndReportLine("    ゾーンＡ：" + eng::EscapeMarkup(core::StripFileExtension(zoneA)));
    eng::EndReportLine("    ゾーンＢ：" + eng::EscapeMarkup(core::StripFileExtension(zoneB)));
    eng::EndReportLine("┌─┬──┬─────┬─────┬─────────────┐");
    eng::EndReportLine("│階│方向│ ゾーンＡ │ ゾーンＢ │小さい方の値／            │");
    eng::EndReportLine("│  │    │ eQi/ΣPi │ eQi/ΣPi │              大きい方の値│");

    const auto& ratios = zoneRatios();
    auto ratioOf = [&ratios](int storey, int d, int f, int block) {
        return storey >= 1 && storey <= 4
                   ? ratios[static_cast<size_t>(ZoneRatioIndex(storey, d, f, block))]
                   : 0.0f;
    };
    bool failed = false;
    for (int s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        eng::EndReportLine(kZoningStoreyRule);
        int r = 0;
        for (int d = 0; d <= 1; ++d) {
            for (int f = 0; f <= 1; ++f, ++r) {
                Cells row(kZoningRow);
                if (r == 0) row.At(3, plan.StoreyMarks[s]);
                const float quotient = ratioOf(s, d, f, 2);
                const bool ok = quotient >= kZoningLimit;
                failed = failed || !ok;
                row.At(7, text::EntryOf(lists.DirectionMarks, d) +
                              text::EntryOf(lists.LoadDirectionMarks, d + 2 * f))
                    .At(13, core::FormatRight3(ratioOf(s, d, f, 0), 10))
                    .At(25, core::FormatRight3(ratioOf(s, d, f, 1), 10))
                    .At(37, core::FormatRight3(quotient, 6) +
                                (ok ? std::string(" ≧ 3/4   OK~Z~Z")
                                    : std::string(" ＜ 3/4   ") + eng::kNgMark));
                eng::EndReportLine(row.Text());
                if (r < 3) eng::EndReportLine(kZoningInnerRule);
            }
        }
    }
    eng::EndReportLine("└─┴──┴─────┴─────┴─────────────┘");
    eng::FlushReportBlock();
    if (failed)
        core::AddCalcMessage("    Error!    ゾーニング検定比（地震力）を満足していません。", -1, -1,
                             -1, -1, -1, -1);
}

}  // namespace report
