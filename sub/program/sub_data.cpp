#include "sub/program/sub_data.h"
#include "sub/program/sub_input_support.h"

#include <initializer_list>

#include "core/run_error.h"
#include "platform/printer_device.h"
#include "print/figures_state.h"
#include "print/printer_setup.h"
#include "shell/shell_hooks.h"
#include "sub/program/sub_window_tables.h"

namespace sub {

namespace {

struct LabelRow {
    int field;
    std::initializer_list<int> kinds;
    const char* caption;
};

// The captions of the member values as the member window shows them; every other entry is empty.
const LabelRow kFieldLabelRows[] = {
    {0, {1, 2, 3, 4, 5, 6, 7}, "材幅               ｂ(cm)"},
    {0, {9}, "材寸               ｂ(cm)"},
    {0, {10, 11, 12}, "材幅              ｂ(cm)"},
    {0, {13}, "材幅             ｂ(cm)"},
    {0, {17}, "短辺         Lx(m)"},
    {0, {22, 23}, "接地圧負担幅    (m)"},
    {0, {24, 25}, "引き抜き力     Ｖt(kN)"},
    {1, {1, 2, 3, 4, 5, 6, 7}, "材せい             Ｄ(cm)"},
    {1, {9}, "材寸               Ｄ(cm)"},
    {1, {10, 11, 12}, "材せい            Ｄ(cm)"},
    {1, {13}, "材せい           Ｄ(cm)"},
    {1, {17}, "長辺         Ly(m)"},
    {1, {22, 23}, "梁幅         ｂ (cm)"},
    {1, {24, 25}, "土台有効幅     ｂ (cm)"},
    {2, {1, 3, 5, 6}, "スパン             Ｌ(cm)"},
    {2, {2, 4}, "軒出               ｌ(cm)"},
    {2, {7}, "スパン             Lk(cm)"},
    {2, {9}, "材長               Lk(cm)"},
    {2, {10, 11}, "スパン            Ｌ(cm)"},
    {2, {12}, "スパン１          ａ(cm)"},
    {2, {13}, "スパン           Ｌ(cm)"},
    {2, {22, 23}, "梁せい       Ｄ (cm)"},
    {3, {1, 2, 3, 4, 5, 6, 7}, "負担幅             Ｗ(cm)"},
    {3, {9}, "風圧力負担幅       Ｗ(cm)"},
    {3, {10, 11}, "負担幅            Ｗ(cm)"},
    {3, {12}, "スパン２          ｂ(cm)"},
    {3, {13}, "風圧力負担幅     Ｗ(cm)"},
    {3, {15, 16}, "合計軸力       Ｗ(kN)"},
    {3, {22, 23}, "スパン       Ｌ1(m)"},
    {3, {24, 25}, "ｱﾝｶｰﾎﾞﾙﾄ間距離 ｌ1(cm)"},
    {4, {1, 2, 3, 4, 5, 6}, "固定荷重           wg(N/m2)"},
    {4, {7}, "鉛直荷重           Ｎ(N)"},
    {4, {9}, "長期鉛直荷重       Nl(N)"},
    {4, {10, 11}, "固定荷重          wg(N/m2)"},
    {4, {12}, "負担幅            Ｗ(cm)"},
    {4, {13}, "鉛直等分布荷重   ω(N/cm)"},
    {4, {15, 16}, "基礎長さ       Ｌ(m)"},
    {4, {23}, "スパン       Ｌ2(m)"},
    {4, {25}, "ｱﾝｶｰﾎﾞﾙﾄ間距離 ｌ2(cm)"},
    {5, {1, 2, 3, 4, 5, 6}, "積載荷重           wl(N/m2)"},
    {5, {9}, "短期鉛直荷重       Ns(N)"},
    {5, {10, 11}, "積載荷重          wl(N/m2)"},
    {5, {12}, "固定荷重          wg(N/m2)"},
    {5, {13}, "風力係数         Ｃ"},
    {5, {16}, "ねじり基礎長さ LT(m)"},
    {5, {23}, "引き抜き力   Ｖt(kN)"},
    {6, {1, 2, 3, 4}, "風力係数 Ｃ  -:吹上,+:吹下"},
    {6, {7, 9}, "風力係数           Ｃ"},
    {6, {10, 11}, "長期集中荷重      Pl(N)"},
    {6, {12}, "積載荷重          wl(N/m2)"},
    {6, {15, 16}, "               dt(cm)"},
    {6, {17}, "             dt(cm)"},
    {6, {22, 23}, "             dt (cm)"},
    {7, {9}, "追加荷重           Ｐ(N)"},
    {7, {10}, "短期集中荷重      Ps(N)"},
    {7, {12}, "長期集中荷重      Pl(N)"},
    {8, {9}, "追加荷重作用点     ａ(cm)"},
    {8, {10}, "集中荷重作用点    ａ(cm)"},
    {9, {1, 2}, "勾配"},
};

struct KindRow {
    int kind;
    const char* name;
    int16_t code;
};

const KindRow kKindRows[] = {
    {1, "たる木一般", 101},    {2, "たる木軒先", 102},
    {3, "母屋一般", 103},      {4, "母屋軒先", 104},
    {5, "棟木", 105},          {6, "根太", 106},
    {7, "間柱", 107},          {9, "柱", 201},
    {10, "梁", 202},           {11, "片持ち梁", 203},
    {12, "はね出し梁", 204},   {13, "耐風梁", 205},
    {15, "布基礎", 301},       {16, "偏心布基礎", 302},
    {17, "べた基礎", 303},     {18, "べた基礎３", 304},
    {19, "独立基礎", 305},     {20, "杭基礎", 306},
    {22, "地中梁(長期)", 307}, {23, "地中梁(短期)", 308},
    {24, "土台隅角部", 309},   {25, "土台一般部", 310},
};

// The species defaults in their stored form (N/mm2 x 100), species 1..9; 10..12 are empty.
const char* const kSpeciesNames[] = {"米松(無等級)", "桧(無等級)", "栂(無等級)",
                                     "杉(無等級)",   "E95-F315",   "E120-F330",
                                     "CA栂E120KD",   "桧土台",     "ヒバ土台"};
const int32_t kSpeciesStored[9][kSpeciesColumns] = {
    {2220, 1770, 2820, 240, 900, 1000000, 0, 0, 0},
    {2070, 1620, 2670, 210, 780, 900000, 0, 0, 0},
    {1920, 1470, 2520, 210, 600, 800000, 0, 0, 0},
    {1770, 1350, 2220, 180, 600, 700000, 0, 0, 0},
    {2600, 2270, 3150, 300, 600, 950000, 0, 0, 0},
    {2590, 2240, 3300, 360, 900, 1200000, 2400, 300, 1100000},
    {2640, 1980, 3300, 210, 780, 1200000, 0, 0, 0},
    {2340, 0, 0, 0, 0, 0, 0, 0, 0},
    {2340, 0, 0, 0, 0, 0, 0, 0, 0},
};

SubTables BuildTables() {
    SubTables t;
    for (const auto& row : kKindRows) {
        t.MemberKindNames[row.kind] = row.name;
        t.MemberKindCode[row.kind] = row.code;
    }
    for (const auto& row : kFieldLabelRows)
        for (int kind : row.kinds) t.MemberFieldLabels[kind][row.field] = row.caption;
    for (int s = 1; s <= 9; ++s) {
        t.DefaultSpeciesNames[s] = kSpeciesNames[s - 1];
        for (int c = 0; c < kSpeciesColumns; ++c)
            t.DefaultSpeciesValues[s][c] = static_cast<float>(kSpeciesStored[s - 1][c]);
    }
    // Divided once, in single precision, exactly as reading the stored numbers from a file does.
    for (int s = 1; s <= kSpeciesCount; ++s)
        for (int c = 0; c < kSpeciesColumns; ++c)
            t.DefaultSpeciesValues[s][c] = t.DefaultSpeciesValues[s][c] / 100.0f;
    t.RebarGradeNames = {"SR235", "SD295", "SD345"};
    t.DefaultRebarTensionLong = {155, 195, 215};
    t.DefaultRebarTensionShort = {235, 295, 345};
    t.ConcreteGradeNames = {"Fc = 18", "Fc = 21", "Fc = 24", "Fc = 27", "Fc = 30"};
    t.DefaultConcreteShearLong = {0.6f, 0.7f, 0.73f, 0.76f, 0.79f};
    t.DefaultConcreteShearShort = {0.9f, 1.05f, 1.095f, 1.14f, 1.185f};
    t.RebarSizeTable = {71, 0, 0, 127, 0, 0, 199, 0, 0, 287};
    t.FoundationKindNames = {"", "布基礎", "べた基礎"};
    t.StoreyLabels = {"Ｆ", "１", "２", "３", "４"};
    t.GroundSurveyNames = {"素掘り",
                           "ﾊﾝﾄﾞｵｰｶﾞｰﾎﾞｰﾘﾝｸﾞ",
                           "ﾛｰﾀﾘｰﾎﾞｰﾘﾝｸﾞ",
                           "標準貫入試験",
                           "ｻｳﾝﾃﾞｨﾝｸﾞ",
                           "ｽｸﾘｭｰｳｴｲﾄ貫入試験",
                           "音波探査法",
                           "",
                           "",
                           "",
                           "",
                           ""};
    t.DirectionLettersLower = {"x", "y"};
    return t;
}

}  // namespace

void MemberTable::Create(int32_t capacity) {
    entries_.assign(static_cast<std::size_t>(capacity) + 2, MemberRecord{});
}

void MemberTable::Grow(int32_t capacity) {
    entries_.resize(static_cast<std::size_t>(capacity) + 2);
}

MemberRecord& MemberTable::operator[](int32_t index) {
    if (index < -1 || index > Capacity())
        throw core::RunError(core::errors::kSubscriptOutOfRange,
                             "インデックスが有効範囲にありません。");
    return entries_[static_cast<std::size_t>(index + 1)];
}

const MemberRecord& MemberTable::operator[](int32_t index) const {
    return const_cast<MemberTable&>(*this)[index];
}

SubData& subData() {
    static SubData data;
    return data;
}

const SubTables& subTables() {
    static const SubTables tables = BuildTables();
    return tables;
}

SubShell& subShell() {
    static SubShell shell;
    return shell;
}

SubWindowHooks& subWindowHooks() {
    static SubWindowHooks hooks;
    return hooks;
}

void ResetSubState() {
    // What the sub program uses of the layers below it (the figures and, through their reset,
    // the calculation, data file and core), the printer set-up and the program's printer, and
    // the shell both programs share; the main program's own windows are none of its.
    print::ResetFigureState();
    print::ResetPrinterSetup();
    platform::SetPrinterDevice(nullptr);
    app::ResetSharedShell();
    subData() = SubData{};
    subShell() = SubShell{};
    subWindowHooks() = SubWindowHooks{};
    subInputHooks() = SubInputHooks{};
    subMenus() = SubMenuState{};
    ResetSubInputWindowHooks();
}

void InitSubTables() {
    (void)subTables();
    subShell().ReportRenewed = 0;
    subShell().ViewerResetPending = 0;
}

void InitMemberArray() {
    auto& d = subData();
    d.Members.Create(200);
    d.MemberCount = {0, 200};
}

int16_t AddMember() {
    auto& d = subData();
    const int32_t count = d.MemberCount[0];
    if (count >= d.MemberCount[1]) {
        const int32_t capacity = d.MemberCount[1] + 100;
        if (capacity > 32767)
            throw core::RunError(core::errors::kOverflow, "オーバーフローしました。");
        d.Members.Grow(capacity);
        d.MemberCount[1] = static_cast<int16_t>(capacity);
    }
    d.Members[count] = d.Members[-1];
    d.MemberCount[0] = static_cast<int16_t>(count + 1);
    return static_cast<int16_t>(count);
}

void CopyTimberStrengthTableSub() {
    auto& d = subData();
    const auto& t = subTables();
    d.SpeciesNames = t.DefaultSpeciesNames;
    d.SpeciesValues = t.DefaultSpeciesValues;
}

int16_t KindOfCode(int16_t code) {
    if (code == 0) return 0;
    const auto& codes = subTables().MemberKindCode;
    for (int kind = 1; kind < kKindCount; ++kind)
        if (codes[kind] == code) return static_cast<int16_t>(kind);
    return 0;
}

}  // namespace sub
