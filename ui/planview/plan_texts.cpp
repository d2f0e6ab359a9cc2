/*
 * Turns the plan's member records into the text rows of the information panel, and codes into the
 * short labels used in them. Each kind of member has a list of row labels; a row function fills a
 * Rows buffer by row number, label and value together, and returns it whole. Rows left unset stay
 * empty strings, so the length of the result does not tell how many rows a kind has;
 * PanelRowCounts does. Several rows depend on the window's current level as well as on the record.
 * In many value rows \"A\" stands for a value not given and \"-\" for one that does not apply.
 */
#include "ui/planview/plan_texts.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "calc/beams/beam_lookups.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/text.h"
#include "edit/pick.h"
#include "ui/planview/plan_window.h"

namespace ui {

std::string NumberText(int n) {
    static const char* const kDigits[] = {"０", "１", "２", "３", "４",
                                          "５", "６", "７", "８", "９"};
    if (n >= 0 && n <= 9) return kDigits[n];
    // Only single digits are full-width; 10 to 20 come in ordinary digits, and numbers outside 0
    // to 20 give an empty text.
    if (n >= 10 && n <= 20) return std::to_string(n);
    return {};
}

std::string SpliceHardwareLetter(int kind) {
    static const char* const kLetters[] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ",
                                           "Ｆ", "Ｇ", "Ｈ", "Ｉ", "Ｊ"};
    if (kind < 1 || kind > 10) return {};
    return kLetters[kind - 1];
}

std::string GradeDigit(int grade) {
    if (grade < 1 || grade > 12) return {};
    // Grades above 9 go on with letters to stay one character wide: 10 gives \"A\", 12 gives
    // \"C\".
    return std::string(1, "123456789ABC"[grade - 1]);
}

std::string FloorKindLabel(int16_t kind) {
    switch (kind) {
        case 0:
            return " ";
        case core::floor_kind::kAuto:
            return "A";
        case core::floor_kind::kFloor:
            return "B";
        case core::floor_kind::kRoofCeiling:
            return "C";
        case core::floor_kind::kRoof:
            return "D";
        case core::floor_kind::kCeiling:
            return "E";
        default:
            break;
    }
    // Special kinds lie 8 apart from kSpecialBase and are numbered from 1: base + 16 gives \"3\"
    // and base + 104 the last, \"14\". Values between the steps give an empty text.
    const int k = kind - core::floor_kind::kSpecialBase;
    if (k >= 0 && k % 8 == 0 && k / 8 <= 13) return std::to_string(k / 8 + 1);
    return {};
}

std::string BraceLetter(int16_t bracingCode) {
    // The code holds two brace kinds, n in the low byte and z in the high one, and z wins when
    // both are set. For 515, which is 2 * 256 + 3, z is 2 and the letter is \"B\"; for 3 alone it
    // is \"C\".
    const int n = bracingCode & 0xFF;
    const int z = bracingCode / 256;
    const int kind = z >= 1 ? z : n;
    if (kind < 1 || kind > 5) return {};
    return std::string(1, static_cast<char>('A' + kind - 1));
}

namespace {

// Labels by kind, row 0 first.
const std::vector<std::vector<std::string>>& LabelRows() {
    static const std::vector<std::vector<std::string>> rows = [] {
        // A kind that gets no list below keeps an empty one and counts 0 rows. The position in a
        // list is the row number the functions below use, so inserting a label shifts the rows
        // after it and their Set calls must follow.
        std::vector<std::vector<std::string>> r(9);
        r[panel_kind::kColumn] = {
            "情報　　: ", "結果出力: ", "出隅　　: ", "継ぎ手　: ", "柱脚金物: ", "柱頭金物: ",
            "接地面積: ", "めり込み: ", "土台材種: ", "座屈長さ: ", "βｙ　　: ",  "βｘ　　: ",
            "荷重名称: ", "",           "追加荷重: ", "通し柱　: ", "ほぞ　　: ", "ほぞ　　: ",
            "寸法　　: ", "材種　　: ", "符号　　: "};
        r[panel_kind::kBearingWall] = {
            "情報　　: ", "長さ　　: ", "壁種類　: ", "高さ　　: ", "剛性　　: ",
            "スジカイ: ", "面材　　: ", "符号　　: ", "通り　　: "};
        r[panel_kind::kBeam] = {
            "情報　　: ", "長さ　　: ", "風力係数: ", "鉛直荷重: ", "負担高さ: ",
            "スパン  : ", "耐風梁  : ", "たわみ別: ", "右端金物: ", "左端金物: ",
            "材種　　: ", "梁せい　: ", "梁幅　　: ", "符号　　: ", "通り　　: "};
        r[panel_kind::kProprietaryWall] = {
            "情報　　: ", "長さ　　: ", "壁種類　: ", "高さ　　: ", "剛性　　: ",
            "低倍率　: ", "高倍率　: ", "面材　　: ", "符号　　: ", "通り　　: "};
        r[panel_kind::kFloorCell] = {
            "情報　　: ", "せん断力: ", "床の種類: ", "根太向　: ", "符号　　: "};
        r[panel_kind::kWall] = {"情報　　: ", "長さ　　: ", "符号　　: ", "通り　　: "};
        r[panel_kind::kLineLoad] = {
            "情報　　: ", "長さ　　: ", "荷重名称: ", "荷重  　: ", "符号　　: ", "通り　　: "};
        return r;
    }();
    return rows;
}

// The length of the longest list, that of columns with rows 0 to 20.
constexpr int kPanelRows = 21;

const std::string& Label(int kind, int row) {
    return LabelRows()[static_cast<size_t>(kind)][static_cast<size_t>(row)];
}

// "ON" for a non-zero flag, "OFF" for 0.
std::string OnOff(int16_t flag) {
    const auto& texts = planWindow().OnOffTexts;
    return flag == 0 ? texts[1] : texts[0];
}

std::string Info(const std::string& note) {
    return core::TextAfterDoubleBackslash(note);
}

std::string Length(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // The distance is multiplied by 1000 before formatting, with up to 2 decimals.
    return core::FormatUpToDecimalsTrim(core::GridPointDistance(x1, y1, x2, y2) * 1000, 2);
}

std::string Padded(int axis, int16_t k) {
    const auto& plan = core::plan();
    return plan.GridNamesLeft(axis, k);
}

std::string TimberLabel(int grade) {
    const auto& labels = core::general().TimberKindLabels;
    // Grades come straight from the records, so one outside the label table is shown as \"-\"
    // instead of being used as an index.
    if (grade < 0 || grade >= static_cast<int>(labels.size())) return "-";
    return labels[static_cast<size_t>(grade)];
}

// The grid rows (符号, 通り) of a member with two ends.
void GridRows(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string& sign,
              std::string& line) {
    const auto n = [](int16_t v) { return std::to_string(v); };
    // For a member along a grid line, `line` names that line and `sign` the two lines it ends on:
    // from (3,2) to (3,5) the numbers shown are (3) and (2,5). A member whose ends coincide takes
    // this first case too.
    if (x1 == x2) {
        line = Padded(0, x1) + "       (" + n(x1) + ")";
        sign = Padded(1, y1) + " " + Padded(1, y2) + " (" + n(y1) + "," + n(y2) + ")";
    } else if (y1 == y2) {
        line = Padded(1, y1) + "       (" + n(y1) + ")";
        sign = Padded(0, x1) + " " + Padded(0, x2) + " (" + n(x1) + "," + n(x2) + ")";
    } else {
        // A skew member lies on no single grid line, so the two rows name its ends instead, the
        // first in `line` and the second in `sign`.
        line = Padded(0, x1) + " " + Padded(1, y1) + " (" + n(x1) + "," + n(y1) + ")";
        sign = Padded(0, x2) + " " + Padded(1, y2) + " (" + n(x2) + "," + n(y2) + ")";
    }
}

// Row text: the label followed by the value.
struct Rows {
    int kind;
    std::vector<std::string> texts = std::vector<std::string>(kPanelRows);
    // The label is written only together with a value, so a row that is never set stays fully
    // empty and shows no bare label.
    void Set(int row, const std::string& value) {
        texts[static_cast<size_t>(row)] = Label(kind, row) + value;
    }
    // For a row whose label differs from the one in the kind's list.
    void SetLabelled(int row, const std::string& label, const std::string& value) {
        texts[static_cast<size_t>(row)] = label + value;
    }
};

std::string TieDownText(int16_t code) {
    if (code == -2) return "なし";
    if (code == -1) return "A";
    if (code < 0 || code > 9) return "-";
    // Codes 0 to 9 stand for table entries 1 to 10: code 0 prints \"1=\" and the name of entry 1.
    // The two negative codes are handled above and never reach the table.
    const int n = code + 1;
    return core::FormatInteger(static_cast<int16_t>(n)) + "=" +
           core::general().TieDownHardwareKinds[static_cast<size_t>(n)].Name;
}

std::string EndHardwareText(int16_t code) {
    // Codes outside -2 to 29 are answered here and are not passed on to JointKindText.
    if (code < -2 || code > 29) return "-";
    return calc::JointKindText(code, false);
}

}  // namespace

std::vector<std::string> PanelLabels() {
    // A flat table with the nine kinds side by side: row 2 of kind 1 is at 2 * 9 + 1 = 19. Row 20
    // starts at 180, so only kinds 0 and 1 fit there; the check below drops what would fall past
    // the end.
    std::vector<std::string> labels(182);
    const auto& rows = LabelRows();
    for (int kind = 0; kind < 9; ++kind)
        for (size_t row = 0; row < rows[static_cast<size_t>(kind)].size(); ++row) {
            const size_t at = row * 9 + static_cast<size_t>(kind);
            if (at < labels.size()) labels[at] = rows[static_cast<size_t>(kind)][row];
        }
    return labels;
}

std::array<int16_t, 9> PanelRowCounts() {
    std::array<int16_t, 9> counts{};
    const auto& rows = LabelRows();
    for (size_t kind = 0; kind < 9; ++kind) counts[kind] = static_cast<int16_t>(rows[kind].size());
    return counts;
}

std::vector<std::string> ColumnPanelRows(const core::ColumnRecord& c) {
    const auto& plan = core::plan();
    const int16_t level = planWindow().CurrentLevel;
    const bool strut = IsStrutLevel(level);
    Rows r{panel_kind::kColumn};
    r.Set(0, Info(c.ExchangeRef));
    // On the level just below LowestStorey the load name, additional load and through rows are not
    // filled here.
    if (level != plan.LowestStorey - 1) {
        r.Set(12, c.LoadName.empty() ? "-" : c.LoadName);
        r.Set(14, std::fabs(c.AddLoadG) <= 0.0001f ? "-" : core::FormatUpToDecimals(c.AddLoadG, 1));
        // Struts keep this label. On a storey level row 15 is set again further down with the
        // label from the list, so this call must stay ahead of that one.
        r.SetLabelled(15, "通し束　: ", OnOff(c.Through));
    }
    // These rows exist for columns only; a strut leaves them empty.
    if (!strut) {
        r.Set(1, OnOff(c.OutputResult));
        switch (c.ExternalCorner) {
            case 0:
                r.Set(2, "A");
                break;
            case 1:
                r.Set(2, "ON");
                break;
            case 2:
                r.Set(2, "OFF");
                break;
            default:
                break;  // the row stays empty
        }
        // The side is a bit value, 1, 2, 4 or 8, used directly as index, hence the gaps in the
        // table. Side 4 with joint kind 2 prints \"左（Ｂ）\". A value with several bits set has no
        // single side and prints asterisks.
        static const char* const kSides[] = {"", "右", "上", "", "左", "", "", "", "下"};
        if (c.JointSide == 0) {
            r.Set(3, "-");
        } else if (c.JointSide == 1 || c.JointSide == 2 || c.JointSide == 4 || c.JointSide == 8) {
            const std::string letter = SpliceHardwareLetter(c.JointKind);
            // A side without a valid joint kind counts as no joint.
            r.Set(3,
                  letter.empty() ? "-" : std::string(kSides[c.JointSide]) + "（" + letter + "）");
        } else {
            r.Set(3, "******");
        }
        r.Set(4, TieDownText(c.BaseHardware));
        r.Set(5, TieDownText(c.HeadHardware));
        r.Set(6, c.BearingKind == 0 ? "-" : core::FormatUpToDecimals(c.BearingArea, 2));
        r.Set(7, c.BearingKind == 0   ? "矩形断面柱"
                 : c.BearingKind == 1 ? "合わせ柱"
                                      : "土台プレート");
        // The sill timber is not shown for a through column.
        r.Set(8, c.Through != 0 ? "-" : TimberLabel(c.SillGrade));
        // The stored number is divided by 1000 for display, so 2730 becomes 2.73; zero or less
        // means not given.
        r.Set(9, c.BucklingLength <= 0 ? "A"
                                       : core::FormatUpToDecimals(c.BucklingLength / 1000.0f, 2));
        r.Set(10, c.BetaY <= 0 ? "A" : core::FormatUpToDecimals(c.BetaY / 100.0f, 2));
        r.Set(11, c.BetaX <= 0 ? "A" : core::FormatUpToDecimals(c.BetaX / 100.0f, 2));
        r.Set(15, OnOff(c.Through));
        // For the tenon, 0 is a real value and is printed; only a negative number means not given,
        // unlike the length and beta rows above.
        r.Set(16, c.TenonDepth < 0 ? "A" : core::FormatUpToDecimals(c.TenonDepth / 10.0f, 2));
        r.Set(17, c.TenonWidth < 0 ? "A" : core::FormatUpToDecimals(c.TenonWidth / 10.0f, 2));
        r.Set(18, core::FormatUpToDecimals(c.Size / 10.0f, 2));
        r.Set(19, TimberLabel(c.Grade));
    }
    r.Set(20, Padded(0, c.X) + " " + Padded(1, c.Y) + " (" + std::to_string(c.X) + "," +
                  std::to_string(c.Y) + ")");
    return r.texts;
}

std::vector<std::string> BearingWallPanelRows(const core::BearingWallRecord& w) {
    const bool proprietary = w.BracingSystem == 1;
    Rows r{proprietary ? panel_kind::kProprietaryWall : panel_kind::kBearingWall};
    r.Set(0, Info(w.Note));
    r.Set(1, Length(w.X1, w.Y1, w.X2, w.Y2));
    r.Set(2, w.ShinkabeFlag != 0 ? "真壁" : "大壁");
    r.Set(3, w.WallHeight <= 0.0001f ? "A" : core::FormatUpToDecimals(w.WallHeight, 3));
    r.Set(4, w.StiffnessFactor <= 0 ? "A" : "Ｐ × " + core::FormatInteger(w.StiffnessFactor));
    // From here on the two lists differ: a proprietary wall has two multiplier rows where the
    // other has one brace row. A running number keeps the shared rows after them right, so the
    // sheathing is row 7 for the former and row 6 for the latter.
    int row = 5;
    if (proprietary) {
        r.Set(row++, core::FormatUpToDecimals(w.ProprietaryLowMultiplier / 10.0f, 4));
        r.Set(row++, core::FormatUpToDecimals(w.ProprietaryHighMultiplier / 10.0f, 4));
    } else {
        const int n = w.BracingCode & 0xFF, z = w.BracingCode / 256;
        const std::string letter = BraceLetter(w.BracingCode);
        if (w.BracingCode == 0 || letter.empty())
            r.Set(row, "-");
        else
            r.Set(row, std::string(n > 0 && z > 0 ? "X" : n > 0 ? "N" : "Z") + " - " + letter);
        ++row;
    }
    r.Set(row++, core::FormatUpToDecimals(w.SheathingMultiplier, 4));
    std::string sign, line;
    GridRows(w.X1, w.Y1, w.X2, w.Y2, sign, line);
    r.Set(row++, sign);
    r.Set(row, line);
    return r.texts;
}

std::vector<std::string> BeamPanelRows(const core::BeamRecord& b) {
    Rows r{panel_kind::kBeam};
    const bool wind = b.WindBeam != 0;
    r.Set(0, Info(b.ExchangeRef));
    r.Set(1, Length(b.StartX, b.StartY, b.EndX, b.EndY));
    // The wind rows 2 to 5 carry values only for a wind beam; otherwise they show \"-\", whatever
    // the record holds.
    r.Set(2, wind ? core::FormatUpToDecimals(b.WindForceCoefficient, 3) : "-");
    r.Set(3, wind ? core::FormatUpToDecimals(b.WindVerticalLoad, 3) : "-");
    r.Set(4, wind ? core::FormatUpToDecimals(b.WindHeight, 3) : "-");
    r.Set(5, !wind ? "-" : b.WindSpan < 0.0001f ? "A" : core::FormatUpToDecimals(b.WindSpan, 3));
    r.Set(6, wind ? "ON" : "OFF");
    r.Set(7, b.DeflectionKind == 0 ? "A" : b.DeflectionKind == 1 ? "床梁" : "屋根梁");
    r.Set(8, EndHardwareText(b.EndHardware));
    // The right end comes from the beam's end and the left from its start, so swapping a beam's
    // ends swaps these rows.
    r.Set(9, EndHardwareText(b.StartHardware));
    // Grade 0 is caught before the label table is asked, so it shows \"A\" and not the table's
    // first label.
    r.Set(10, b.Grade <= 0 ? "A" : TimberLabel(b.Grade));
    // A log has no separate depth, so the kind is tested before the value.
    r.Set(11, b.Kind == core::beam_kind::kLog ? "-"
              : b.Depth <= 0                  ? "A"
                                              : core::FormatUpToDecimals(b.Depth / 10.0f, 2));
    r.Set(12, b.Width <= 0 ? "A" : core::FormatUpToDecimals(b.Width / 10.0f, 2));
    std::string sign, line;
    GridRows(b.StartX, b.StartY, b.EndX, b.EndY, sign, line);
    r.Set(13, sign);
    r.Set(14, line);
    return r.texts;
}

std::vector<std::string> FloorCellPanelRows(int16_t i, int16_t j) {
    const auto& plan = core::plan();
    const int16_t level = planWindow().CurrentLevel;
    const core::JoistPanelCell& cell = plan.JoistPanelGrid(level, i, j);
    Rows r{panel_kind::kFloorCell};
    r.Set(0, Info(cell.Note));
    // The level decides first: above level 4 a stored strength is ignored. Below that, a negative
    // strength means not given, while 0 is printed as a value.
    if (level > 4)
        r.Set(1, "-");
    else if (cell.ShearStrength < 0)
        r.Set(1, "A");
    else
        r.Set(1, core::FormatUpToDecimalsTrim(cell.ShearStrength / 1000, 3));
    const int16_t option = core::FloorKindToOption(core::FloorKindOf(cell.FloorCode));
    static const char* const kNamed[] = {"Auto", "床", "屋根天井", "屋根", "天井"};
    // Options 0 to 4 have names and a negative one is shown as the first of them. Higher ones are
    // numbered from 1: option 5 prints \"その他１\", option 14 \"その他10\".
    r.Set(2, option < 5 ? std::string(kNamed[option < 0 ? 0 : option])
                        : "その他" + NumberText(option - 4));
    const int16_t direction = core::JoistDirectionOf(cell.FloorCode);
    r.Set(3, direction == 0 ? "横" : direction == 1 ? "縦" : "無");
    // The names are trimmed here, unlike the padded ones from GridNamesLeft in the other panels.
    r.Set(4, core::Trim(plan.GridNames(0, i)) + "," + core::Trim(plan.GridNames(1, j)) + " (" +
                 std::to_string(i) + "," + std::to_string(j) + ")");
    return r.texts;
}

std::vector<std::string> WallPanelRows(const core::WallRecord& w) {
    Rows r{panel_kind::kWall};
    r.Set(0, Info(w.Note));
    r.Set(1, Length(w.X1, w.Y1, w.X2, w.Y2));
    std::string sign, line;
    // The same grid rows as for beams and bearing walls, so a skew wall shows its two ends here.
    GridRows(w.X1, w.Y1, w.X2, w.Y2, sign, line);
    r.Set(2, sign);
    r.Set(3, line);
    return r.texts;
}

std::vector<std::string> LineLoadPanelRows(const core::LineLoadRecord& l) {
    Rows r{panel_kind::kLineLoad};
    r.Set(0, Info(l.Note));
    r.Set(1, Length(l.X1, l.Y1, l.X2, l.Y2));
    r.Set(2, l.Name.empty() ? "-" : l.Name);
    // The load is printed with up to 3 decimals as stored, without scaling.
    r.Set(3, core::FormatUpToDecimalsTrim(l.Load, 3));
    std::string sign, line;
    GridRows(l.X1, l.Y1, l.X2, l.Y2, sign, line);
    r.Set(4, sign);
    r.Set(5, line);
    return r.texts;
}

}  // namespace ui
