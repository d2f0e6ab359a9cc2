/*
 * Classifies a data file's version text by exact lookup in three fixed lists, and supplies the
 * formats a save can choose and the warning for saving in an older one. A text in the short 4.83
 * form has to pass through NormaliseVersionText before ClassOfVersion can find it, since the lists
 * hold only the long form. Order comparisons work on plain text, so the loss thresholds must be
 * spelled like the version texts. Apart from IsOlderDataVersion, which reads the loaded version
 * from the shared state, the functions depend only on their arguments and on constants.
 */
#include "datafile/versions.h"

#include <array>
#include <span>
#include <string_view>

#include "datafile/datafile_state.h"
#include "datafile/field_rules.h"
#include "datafile/read_file.h"

namespace datafile {

namespace {

// ClassOfVersion searches the three lists in this order and the first match wins, so a text
// belongs in one list only.
constexpr std::string_view kOldNoHeaderVersions[] = {"Version 1.0", "Version 2.0", "Version 3.0",
                                                     "Version 3.1", "Version 3.5", "Version 3.6",
                                                     "Version 3.7"};

constexpr std::string_view kOldWithHeaderVersions[] = {
    "Version 3.8",    "Version 3.9",    "Version 4.0",    "Version 4.1",    "Version 4.2",
    "Version 4.3",    "Version 4.6",    "Version 4.69",   "Version 4.7",    "Version 4.8",
    "Version 4.81",   "Version 4.82",   "Version 4.821",  "Version 4.83",   "Version 4.833e",
    "Version 4.833i", "Version 4.831",  "Version 4.84",   "Version 4.85",   "Version 4.851",
    "Version 4.86",   "Version 4.862a", "Version 4.862b", "Version 4.862c", "Version 5.00",
    "Version 5.01",   "Version 5.02",   "Version 5.05",   "Version 5.10",   "Version 5.11",
    "Version 5.1101", "Version 5.111",  "Version 5.112",  "Version 5.113",  "Version 5.114",
    "Version 5.115",  "Version 5.116",  "Version 5.12",   "Version 5.15",   "Version 5.20",
    "Version 5.21",   "Version 5.22",   "Version 5.221",  "Version 5.222",  "Version 5.30",
    "Version 5.31",   "Version 5.311",  "Version 5.312",  "Version 5.32",   "Version 5.321",
    "Version 5.322",  "Version 5.33",   "Version 5.34",   "Version 5.35",   "Version 5.90",
    "Version 5.91",   "Version 5.92",   "Version 5.93",   "Version 5.94",   "Version 5.95",
    "Version 6.00",   "Version 6.50",   "Version 6.501",  "Version 6.502",  "Version 6.503",
    "Version 6.504",  "Version 6.60",   "Version 6.65",   "Version 6.70",   "Version 6.80",
    "Version 7.00",   "Version 7.60",   "Version 7.690",  "Version 7.691",  "Version 7.70",
    "Version 8.00",   "Version 8.005",  "Version 8.10"};

// Membership decides this class, not text order: "Version 4.84a" counts as current although it
// sorts among the old texts.
constexpr std::string_view kCurrentVersions[] = {"Version 8.11", "Version 8.12", "Version 4.84a"};

// Matches the whole text: "Version 4.8" does not stand for "Version 4.81" or "Version 4.80".
bool Contains(std::span<const std::string_view> list, const std::string& text) {
    for (const auto& s : list)
        if (s == text) return true;
    return false;
}

// The threshold serves twice: it is compared with the version to be written, and it is printed as
// the heading of its block.
struct LossBlock {
    const char* threshold;
    std::array<const char*, 4> lines;  // as many as the block has, the rest null
};

// What each older format cannot hold, from the oldest threshold on. Two lines depend on the
// data and are added by OlderFormatLossText.
constexpr LossBlock kLossBlocks[] = {
    {"Version 5.35", {"根太レス床は全て削除されます", "梁受け金物は全て削除されます"}},
    {"Version 6.00",
     {"間仕切り壁は全て削除されます",
      "　（6.20 未満のプログラムでは、追加する地震力も削除されます）",
      "　（6.20 未満のプログラムでは、参考図書(text)も削除されます）"}},
    {"Version 6.50",
     {"梁幅として、外周部梁幅を使用します", "床厚情報は全て削除されます",
      "許容応力度の集成材情報は全て削除されます", "横架材継ぎ手情報は全て削除されます"}},
    {"Version 6.60", {"柱の出隅情報は削除されます"}},
    {"Version 6.65", {"柱の追加荷重のＧ以外は削除されます"}},
    {"Version 6.70", {"梁受け金物に継ぎ手／仕口（ABC…）を指定た場合削除されます。"}},
    {"Version 6.80", {"スラブ情報は削除されます。"}},
    {"Version 7.00",
     {"CEDXMフィル原点情報は削除されます。", "特殊床（その他９～１４）は削除されます。"}},
    {"Version 7.60",
     {"梁受け金物の対応梁せい情報は削除されます。",
      "土台アンカー樹種グループは材種１に変更します。"}},
    {"Version 7.70", {"Ｘ（Ｙ）方向転倒架構始点は削除されます。"}},
    {"Version 8.00",
     {"耐風梁の情報は削除されます。", "梁金物の検定比指定値は削除されます。",
      "柱の検定比指定値は削除されます。", "柱頭柱脚金物が「なし」の場合「Auto」に変換されます。"}},
    {"Version 8.10", {"耐風梁の鉛直等分布荷重情報は削除されます。"}},
};

}  // namespace

std::vector<std::string> AcceptedVersionTexts() {
    std::vector<std::string> all;
    // The arrays differ in length and therefore in type; turning each into a span gives the loop
    // one element type.
    for (std::span<const std::string_view> list :
         {std::span<const std::string_view>(kOldNoHeaderVersions),
          std::span<const std::string_view>(kOldWithHeaderVersions),
          std::span<const std::string_view>(kCurrentVersions)})
        for (std::string_view v : list) all.emplace_back(v);
    return all;
}

VersionClass ClassOfVersion(const std::string& versionText) {
    if (Contains(kOldNoHeaderVersions, versionText)) return VersionClass::OldNoHeader;
    if (Contains(kOldWithHeaderVersions, versionText)) return VersionClass::OldWithHeader;
    if (Contains(kCurrentVersions, versionText)) return VersionClass::Current;
    // Reached only by a text that is in none of the lists. The order test alone would take any
    // text starting with a letter after "V" for a newer version, so the form is tested as well.
    if (versionText > kCurrentVersion && HasVersionForm(versionText)) return VersionClass::Newer;
    return VersionClass::Unknown;
}

std::string NormaliseVersionText(const std::string& v) {
    // Whatever lies between these bounds starts with the 12 characters "Version 4.83", which
    // substr(0, 12) keeps. "Version 4.833e" is also in the range and comes out unchanged, so a
    // second call does no harm. "Version 4.831" is excepted because it would become "Version
    // 4.8331", which no list holds.
    if (v > "Version 4.83" && v <= "Version 4.83i" && v != "Version 4.831" && v.size() >= 13)
        return v.substr(0, 12) + "3" + v.substr(v.size() - 1);
    return v;
}

bool IsOlderDataVersion() {
    return state().LoadedVersionText < kCurrentVersion;
}

const std::array<WriteFormat, 14>& WriteFormats() {
    // A version text alone does not identify an entry, because "Version 7.00" occurs twice; a
    // choice has to carry its index or its grid limit too.
    static const std::array<WriteFormat, 14> formats{{
        {kCurrentVersion, 0},
        {"Version 5.35", 91},
        {"Version 6.00", 91},
        {"Version 6.50", 91},
        {"Version 6.60", 91},
        {"Version 6.65", 91},
        {"Version 6.70", 91},
        {"Version 6.80", 136},
        {"Version 7.00", 136},
        {"Version 7.00", 181},
        {"Version 7.60", 181},
        {"Version 7.70", 181},
        {"Version 8.00", 181},
        {"Version 8.10", 181},
    }};
    return formats;
}

std::string OlderFormatLossText(const std::string& versionText, int32_t gridCount, int32_t maxGrid,
                                int16_t slabReinforcementChoice, int16_t foundationKind) {
    std::string t;
    bool first = true;
    for (const LossBlock& block : kLossBlocks) {
        const std::string threshold = block.threshold;
        // A block applies when its threshold is the version written or a later one: for "Version
        // 7.70" these are the blocks 7.70, 8.00 and 8.10.
        const bool applies = !(threshold < versionText);
        if (applies) {
            // Only the 5.35 block can start the text directly. If a later block is the first to
            // apply, t is still empty and it gets one line break; the blocks after it get two,
            // which leaves a blank line between them.
            if (!first) {
                if (!t.empty()) t += kCrLf;
                t += kCrLf;
            }
            t += threshold + " 以前のため";
            std::vector<std::string> lines;
            for (const char* line : block.lines)
                if (line != nullptr) lines.emplace_back(line);
            // The added lines follow the fixed ones of their block. The second one for 7.60 does
            // not depend on the data.
            if (threshold == "Version 7.60") {
                if (slabReinforcementChoice == 3)
                    lines.push_back("スラブ配筋 D16はD13に置換されます。");
                lines.push_back("ゾーニング検討ファイル名は削除されます。");
            } else if (threshold == "Version 7.70" && foundationKind == 1) {
                lines.push_back("布基礎の基礎版面積は削除されます。");
            }
            for (const auto& line : lines) t += std::string(kCrLf) + "    " + line;
        }
        first = false;
    }
    // The figure shown is the highest line number, one less than the count: 136 grid lines give
    // "135通り". The real count is needed here, since the 0 that WriteFormat uses for the current
    // grid would be printed as -1.
    if (gridCount < maxGrid) {
        t += std::string(kCrLf) + "    " + std::to_string(gridCount - 1) +
             "通りのデータとして保存します。";
    }
    return t;
}

}  // namespace datafile
