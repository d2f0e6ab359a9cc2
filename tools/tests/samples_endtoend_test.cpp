// The runs of the shipped samples end as they should: the exit status and codes of the runs, the
// report files and message logs as written, the verdict of each shipped sample, chapter one
// filled in, and the calculation output file (tools/tests/sample_runs.h makes the runs).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "core/text.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/write_file.h"
#include "tools/tests/sample_runs.h"

namespace sampleruns {
namespace {

TEST_F(SampleRuns, CommandLineRunsEndWithExitStatusAndCodeZero) {
    for (const char* name : kShipped) {
        SCOPED_TRACE(name);
        const CommandLineRun& r = outputs().commandLine[name];
        EXPECT_EQ(r.status, 0) << r.stderrText;
        EXPECT_EQ(r.autoCalEnd, " 0 \r\n");
        EXPECT_EQ(r.stderrText.find("not implemented"), std::string::npos) << r.stderrText;
    }
}

TEST_F(SampleRuns, TheBatchCalculatesEveryFileToItsEnd) {
    EXPECT_EQ(outputs().batch.startStatus, 0);
    EXPECT_EQ(outputs().batch.files.size(), BatchRuns().size());
    for (const app::BatchFile& file : outputs().batch.files)
        EXPECT_EQ(file.outcome, app::BatchOutcome::Calculated) << file.path;
    for (const std::string& name : BatchRuns()) {
        SCOPED_TRACE(name);
        const SampleRun& run = RunOf(name);
        ASSERT_FALSE(run.messages.empty());
        const Lines log = MessageLines(run);
        EXPECT_EQ(log.back(), "終了しました。");
        for (const std::string& l : log)
            EXPECT_EQ(l.find("not implemented"), std::string::npos) << l;
        EXPECT_FALSE(run.report.empty());
        EXPECT_FALSE(run.result.empty());
    }
    // Every registration of the variant met its beam.
    for (const std::string& l : MessageLines(RunOf(kDetailed)))
        EXPECT_EQ(l.find("の算定梁の登録に該当する梁が無いため"), std::string::npos) << l;
}

// ---- the report file

TEST_F(SampleRuns, ReportsAreCp932LinesWithTheirLeadingBlankAndThreeEmptyLinesAtTheEnd) {
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const std::string& bytes = RunOf(name).report;
        ASSERT_GT(bytes.size(), 2u);
        // CP932 through and through: decoding and encoding again gives the same bytes.
        EXPECT_TRUE(core::Utf8ToCp932(core::Cp932ToUtf8(bytes)) == bytes);
        // Every line ends in CR LF, and no CR or LF stands alone.
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        size_t crlf = 0, cr = 0, lf = 0;
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r') ++cr;
            if (bytes[i] == '\n') ++lf;
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++crlf;
        }
        EXPECT_EQ(cr, crlf);
        EXPECT_EQ(lf, crlf);
        const Lines lines = CrLfLines(bytes);
        ASSERT_GT(lines.size(), 3u);
        for (size_t i = lines.size() - 3; i < lines.size(); ++i) EXPECT_EQ(lines[i], "") << i;
        for (size_t i = 0; i + 3 < lines.size(); ++i) {
            ASSERT_FALSE(lines[i].empty()) << "line " << i + 1;
            EXPECT_EQ(lines[i][0], ' ') << "line " << i + 1 << ": " << lines[i];
        }
    }
}

TEST_F(SampleRuns, TheMessageLogEndsWithTheVerdictOfEveryErrorLine) {
    for (const std::string& name : BatchRuns()) {
        SCOPED_TRACE(name);
        const SampleRun& run = RunOf(name);
        const Lines log = MessageLines(run);
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log.back(), "終了しました。");
        int counted = 0;
        for (const auto& [section, c] : run.counted) counted += c.ngAfter - c.ngBefore;
        EXPECT_GE(run.finalNgCount, counted);
        // "ＯＫ！" closes a calculation only when it logged no error line, counted or not, and
        // the report counted no failed check (some are logged as warnings); no "ＯＫ！" of a
        // check follows an error line either.
        const bool errors = !ErrorLines(run).empty();
        EXPECT_EQ(log[log.size() - 2] == "    ＯＫ！", !errors && run.finalNgCount == 0);
        bool errorSeen = false;
        for (const std::string& l : log) {
            errorSeen = errorSeen || l.rfind("    Error!", 0) == 0;
            EXPECT_FALSE(errorSeen && l == "    ＯＫ！");
        }
    }
    // The three-storey house fails the wall checks of 2.4.1 and 2.4.2.
    const Lines log = MessageLines(RunOf("three_storey_penthouse"));
    EXPECT_NE(log[log.size() - 2], "    ＯＫ！");
}

// A footing on ground that bears nothing fails with Error lines that the count of failed checks
// leaves out (it counts walls and columns): the calculation does not end "ＯＫ！", where it did.
TEST_F(SampleRuns, AFailedFootingKeepsTheCalculationFromEndingOk) {
    const SampleRun& run = RunOf(kWeakGround);
    EXPECT_EQ(run.finalNgCount, 0);
    const std::vector<std::string> errors = ErrorLines(run);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "地耐力が不足しています。"), errors.end());
    const Lines log = MessageLines(run);
    ASSERT_GE(log.size(), 2u);
    EXPECT_NE(log[log.size() - 2], "    ＯＫ！");
    EXPECT_EQ(log.back(), "終了しました。");
    // The same house on its own ground passes and ends "ＯＫ！".
    const Lines sound = MessageLines(RunOf("two_storey_house"));
    ASSERT_GE(sound.size(), 2u);
    EXPECT_EQ(sound[sound.size() - 2], "    ＯＫ！");
}

// Every ratio checked against 1.0 is judged by its size: a line reads OK only when the ratio
// before its check text is at most 1.0 in size, and NG only when it is above.
TEST_F(SampleRuns, EveryRatioIsJudgedByItsSize) {
    const std::string ok = " ≦ 1.0 OK", ng = " ＞ 1.0 ";
    for (const std::string& name : BatchRuns()) {
        SCOPED_TRACE(name);
        for (const std::string& line : ReportLines(RunOf(name))) {
            size_t at = line.rfind(ok);
            const bool passes = at != std::string::npos && at + ok.size() == line.size();
            if (!passes) at = line.rfind(ng);
            if (at == std::string::npos) continue;
            const std::string before = core::Trim(line.substr(0, at));
            const size_t cut = before.find_last_of(" =");
            const std::string value = before.substr(cut == std::string::npos ? 0 : cut + 1);
            char* end = nullptr;
            const double ratio = std::strtod(value.c_str(), &end);
            if (value.empty() || end != value.c_str() + value.size()) continue;
            EXPECT_EQ(std::fabs(ratio) <= 1.0, passes) << line;
        }
    }
}

// A beam lifted by its loads is a loaded beam: both are checked, and sized, by the size of
// their moments, shears and deflections, which the blocks print with their sign. Neither is
// passed over as unloaded; the beam under -10 kN/m (sized to carry it) bends upward more than
// its long-term creep limit allows and says so, and the calculation does not end "ＯＫ！".
TEST_F(SampleRuns, BeamsUnderUpwardLoadsAreCheckedByTheSizeOfTheirRatios) {
    const SampleRun& run = RunOf(kUpwardLoads);
    const Lines log = MessageLines(run);
    for (const std::string& l : log)
        EXPECT_EQ(l.find("の横架材の荷重は０です。"), std::string::npos) << l;
    const std::vector<std::string> errors = ErrorLines(run);
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "小屋梁    X3通り    Y1 -    Y3 "
                        "の横架材のたわみが大きすぎます。(個別)（長期）"),
              errors.end());
    for (const std::string& e : errors) EXPECT_EQ(e.find("Y2通り"), std::string::npos) << e;
    ASSERT_GE(log.size(), 2u);
    EXPECT_NE(log[log.size() - 2], "    ＯＫ！");

    const Lines lines = ReportLines(run);
    for (const char* heading :
         {"階、位置： 小屋梁   X3通りY1 - Y3", "階、位置： 小屋梁   Y2通りX1 - X3"}) {
        SCOPED_TRACE(heading);
        const Lines block = Section(lines, heading, {"階、位置：", "3.5."});
        ASSERT_FALSE(block.empty());
        bool bending = false, shear = false;
        for (const std::string& l : block) {
            if (l.find("Mmax/(Z×fb×Cf)    = -") != std::string::npos) {
                bending = true;
                EXPECT_TRUE(l.ends_with(" ≦ 1.0 OK")) << l;
            }
            if (l.find("(α×Qmax)/(Ae×fs) = (") != std::string::npos &&
                l.find("×-") != std::string::npos) {
                shear = true;
                EXPECT_TRUE(l.ends_with(" ≦ 1.0 OK")) << l;
            }
        }
        EXPECT_TRUE(bending);
        EXPECT_TRUE(shear);
    }
}

TEST_F(SampleRuns, HeadingsAppearOnceEachAndInTheirOrder) {
    const Lines headings = {"1. 一般事項",
                            "1.1. 建物概要",
                            "1.2. 設計方針",
                            "1.3. 使用材料・仕様および許容応力度表",
                            "1.4. 仮定荷重",
                            "1.4.5. 地震力",
                            "2. 耐力壁の設計",
                            "2.4.1. 地震力の算定",
                            "2.4.2. 風圧力の算定",
                            "3. 各部の設計",
                            "3.1. 軸力の算出",
                            "3.1.2. 鉛直荷重",
                            "3.2.2. 柱の設計（個別）",
                            "3.3.2. 梁・桁・胴差の設計（個別）",
                            "3.9. 土台アンカーボルトの設計"};
    // Only members registered for their detailed checks have 3.2.2 and 3.3.2.
    const std::set<std::string> registered = {"3.2.2. 柱の設計（個別）",
                                              "3.3.2. 梁・桁・胴差の設計（個別）"};
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const Lines lines = ReportLines(RunOf(name));
        std::optional<size_t> last;
        for (const std::string& h : headings) {
            std::vector<size_t> at;
            for (size_t i = 0; i < lines.size(); ++i)
                if (lines[i].rfind(h, 0) == 0) at.push_back(i);
            if (name != kDetailed && registered.count(h) != 0) {
                EXPECT_TRUE(at.empty()) << h;
                continue;
            }
            ASSERT_EQ(at.size(), 1u) << h;
            if (last) {
                EXPECT_GT(at[0], *last) << h;
            }
            last = at[0];
        }
    }
}

// ---- the verdict of each shipped sample

// The failed checks of a report: per numbered section, the lines marked NG ("~R" ... "NG"),
// as ./run.sh counts them.
std::map<std::string, int> FailedChecksBySection(const Lines& lines) {
    std::map<std::string, int> failed;
    std::string section;
    for (const std::string& l : lines) {
        size_t digits = 0;
        while (digits < l.size() &&
               (std::isdigit(static_cast<unsigned char>(l[digits])) || l[digits] == '.'))
            ++digits;
        if (digits > 1 && l[digits - 1] == '.' && digits < l.size() && l[digits] == ' ')
            section = l.substr(0, digits - 1);
        const size_t red = l.find("~R");
        if (red != std::string::npos && l.find("NG", red) != std::string::npos) ++failed[section];
    }
    return failed;
}

// The two-storey house is a sound design: every check of the allowable-stress route passes.
TEST_F(SampleRuns, TheTwoStoreyHousePassesEveryCheck) {
    const SampleRun& run = RunOf("two_storey_house");
    const Lines log = MessageLines(run);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "    ＯＫ！");
    EXPECT_EQ(log.back(), "終了しました。");
    EXPECT_EQ(ErrorLines(run), std::vector<std::string>{});
    EXPECT_EQ(run.finalNgCount, 0);
    for (const std::string& l : ReportLines(run)) EXPECT_EQ(l.find("~R"), std::string::npos) << l;
}

// The three-storey house fails where its design is weak, and nowhere else: the open ground
// storey has too little bearing wall along X (wall quantities, the walls' lines, the storey
// drift) and nine of its 105 mm columns are overstressed.
TEST_F(SampleRuns, TheThreeStoreyHouseFailsWhereItsDesignIsWeak) {
    const SampleRun& run = RunOf("three_storey_penthouse");
    const std::map<std::string, int> expected = {{"2.2.3", 1}, {"2.4.1", 2}, {"2.4.2", 2},
                                                 {"2.5.5", 8}, {"3.2.1", 9}, {"3.7.1", 4}};
    EXPECT_EQ(FailedChecksBySection(ReportLines(run)), expected);
    std::vector<std::string> errors;
    for (const std::string& e : ErrorLines(run)) {
        std::string joined;  // the log pads its grid labels with blanks
        for (char c : e)
            if (c != ' ') joined += c;
        errors.push_back(joined);
    }
    std::sort(errors.begin(), errors.end());
    std::vector<std::string> want = {
        "１階Ｘ方向の風圧力に対する壁量が不足しています。（４６条）",
        "１階Ｘ方向の地震力に対する壁量が不足しています。（４６条）",
        "１階Ｘ方向の地震力に対する壁量が不足しています。",
        "１階Ｘ方向の地震力に対する壁量が不足しています。",
        "１階Ｘ方向の風圧力に対する壁量が不足しています。",
        "１階Ｘ方向の風圧力に対する壁量が不足しています。",
        "１階Ｘ方向(→)の層間変形角が大きすぎます。",
        "１階Ｘ方向(←)の層間変形角が大きすぎます。",
    };
    for (const char* column :
         {"X1,Y5", "X1,Y7", "X3,Y1", "X5,Y1", "X5,Y11", "X7,Y1", "X7,Y11", "X9,Y1", "X11,Y5"})
        want.push_back(std::string("１階") + column + "の柱の耐力が不足しています。(一覧)");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(errors, want);
    const Lines log = MessageLines(run);
    EXPECT_EQ(log.back(), "終了しました。");
}

// Chapter 1 shows the house as the designer entered it: areas, the species of every member
// class of 1.3, the hardware list and the summary texts.
TEST_F(SampleRuns, ChapterOneIsFilledIn) {
    for (const std::string name : kShipped) {
        SCOPED_TRACE(name);
        const Lines lines = ReportLines(RunOf(name));
        const Lines outline = Section(lines, "1.1. 建物概要", {"1.2. "});
        int areas = 0;
        for (const std::string& l : outline) {
            // A storey without a loft shows a loft area of 0 after its own floor area.
            const std::string area = l.substr(0, l.find(" , ロフト"));
            if (area.find("(m~A2~B)") == std::string::npos) continue;
            ++areas;
            EXPECT_EQ(area.find(" 0.00 (m~A2~B)"), std::string::npos) << l;
        }
        EXPECT_GE(areas, 4);  // the storeys, 延べ床面積 and 建築面積
        for (const std::string label : {"延べ床面積", "建築面積", "支持力", "根入れ"}) {
            const auto at = std::find_if(outline.begin(), outline.end(), [&](const std::string& l) {
                return l.find(label) != std::string::npos;
            });
            ASSERT_NE(at, outline.end()) << label;
        }
        // Every member class of 1.3 names its species and size.
        const Lines materials = Section(lines, "1.3. 使用材料", {"許容応力度表（木材）"});
        int members = 0;
        for (const std::string label :
             {"土台", "大引", "火打土台", "柱  通し柱", "管  柱", "梁", "小屋梁", "タルキ", "母屋",
              "棟木", "根太", "床合板", "野地板"}) {
            const auto at =
                std::find_if(materials.begin(), materials.end(), [&](const std::string& l) {
                    const std::string t = core::Trim(l);
                    return t.rfind(label, 0) == 0;
                });
            ASSERT_NE(at, materials.end()) << label;
            EXPECT_GT(core::Trim(*at).size(), std::string(label).size() + 6) << *at;
            ++members;
        }
        EXPECT_EQ(members, 13);
        EXPECT_EQ(Section(lines, "使用する引き寄せ金物一覧表", {"1.4."}).size() > 10, true);
        EXPECT_GT(Section(lines, "1.2.1. 構造上の特徴", {"1.2.2."}).size(), 3u);
        EXPECT_GT(Section(lines, "1.2.2. 構造設計方針", {"1.2.3."}).size(), 3u);
    }
}

// Every line of 3.6 shows its numbers: no field overflows into stars.
TEST_F(SampleRuns, TheGroundAndFoundationSectionPrintsNumbers) {
    for (const std::string name : kShipped) {
        SCOPED_TRACE(name);
        const Lines ground =
            Section(ReportLines(RunOf(name)), "3.6. 地盤と基礎の設計", {"3.7.", "3.8.", "3.9."});
        ASSERT_GT(ground.size(), 20u);
        for (const std::string& l : ground) EXPECT_EQ(l.find('*'), std::string::npos) << l;
    }
}

// ---- the calculation output file

TEST_F(SampleRuns, TheOutputFileHoldsTheDataPartAndTheResultSectionsAndOpensAgain) {
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const SampleRun& run = RunOf(name);
        const Lines lines = CrLfLines(run.result);
        const auto colons = std::find(lines.begin(), lines.end(), "::");
        ASSERT_NE(colons, lines.end());
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "::"), 1);
        // The data part is the project as the program writes it, its third line telling a
        // check run.
        Lines data(lines.begin(), colons);
        Lines project = CrLfLines(ReadAll(outputs().folder / "batch" / (name + ".Jdt")));
        ASSERT_GT(data.size(), 3u);
        EXPECT_EQ(data[2], "Check Mode");
        project[2] = data[2];
        EXPECT_EQ(FirstDifferentLine(data, project), "");

        // The result sections the run fills, in their order.
        std::vector<std::string> sections;
        for (auto it = colons + 1; it != lines.end(); ++it)
            if (it->rfind(":", 0) == 0) sections.push_back(core::Trim(*it));
        Lines expected;
        for (int s = 1; s <= 4; ++s) expected.push_back(":KANAMONO" + std::to_string(s));
        for (int n : {0, 1, 2, 3, 4, 11, 12, 13}) expected.push_back(":OHARI" + std::to_string(n));
        expected.push_back(":EXT1");
        Lines found;
        size_t at = 0;
        for (const std::string& want : expected) {
            while (at < sections.size() && sections[at] != want) ++at;
            EXPECT_LT(at, sections.size()) << want;
        }
        auto has = [&](const std::string& prefix) {
            return std::any_of(sections.begin(), sections.end(),
                               [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
        };
        for (const std::string prefix :
             {":GAIYOU", ":PAGEREF", ":VHARI", ":VHASHIRA", ":TSUGITE", ":ZONE"})
            EXPECT_TRUE(has(prefix)) << prefix;
        // The column-check records and the beam-design results the report wrote.
        EXPECT_TRUE(has(":WHASHIRA"));
        EXPECT_TRUE(has(":WHARI"));
        EXPECT_EQ(sections.back(), ":ZONE");

        // Opened again it is the same project.
        filetest::ResetModel();
        const fs::path copy = outputs().folder / (name + "_again.JDO");
        std::ofstream(copy, std::ios::binary) << run.result;
        ASSERT_EQ(datafile::ReadDataFile(copy.string()), 0);
        const std::string again =
            datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0);
        filetest::ResetModel();
        ASSERT_EQ(datafile::ReadDataFile((outputs().folder / "batch" / (name + ".Jdt")).string()),
                  0);
        EXPECT_EQ(FirstDifferentLine(CrLfLines(core::Utf8ToCp932(again)),
                                     CrLfLines(core::Utf8ToCp932(datafile::DataFileText(
                                         datafile::kDataKind, datafile::kCurrentVersion, 0)))),
                  "");
    }
}

}  // namespace
}  // namespace sampleruns
