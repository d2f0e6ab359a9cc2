/*
 * Holds the sub program's data, default tables, run-time state and window hooks as single objects,
 * each created on the first call of its accessor. The default tables are built once;
 * CopyTimberStrengthTableSub copies their species part into the working data, which may then
 * differ from them. Members live in a table indexed from -1, whose entry -1 is the blank that
 * AddMember copies for a new member. MemberCount carries the count and the capacity beside the
 * table, so code that resizes the table must set the capacity too. A reset assigns fresh values to
 * the objects, so references to the objects themselves stay valid.
 */
#include "sub/program/sub_data.h"
#include "sub/program/sub_input_support.h"

#include "core/run_error.h"
#include "platform/printer_device.h"
#include "print/figures_state.h"
#include "print/printer_setup.h"
#include "shell/shell_hooks.h"
#include "sub/program/member_kinds.h"
#include "sub/program/sub_window_tables.h"

namespace sub {

namespace {

// The species defaults in their stored form (N/mm2 x 100), species 1..9; 10..12 are empty.
const char* const kSpeciesNames[] = {"米松(無等級)", "桧(無等級)", "栂(無等級)",
                                     "杉(無等級)",   "E95-F315",   "E120-F330",
                                     "CA栂E120KD",   "桧土台",     "ヒバ土台"};
// Row s - 1 belongs to species s, parallel to kSpeciesNames; the 2220 that opens the first row
// becomes 22.2 in the built table.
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
    for (int s = 1; s <= 9; ++s) {
        t.DefaultSpeciesNames[s] = kSpeciesNames[s - 1];
        for (int c = 0; c < kSpeciesColumns; ++c)
            t.DefaultSpeciesValues[s][c] = static_cast<float>(kSpeciesStored[s - 1][c]);
    }
    // Divided once, in single precision, exactly as reading the stored numbers from a file does.
    for (int s = 1; s <= kSpeciesCount; ++s)
        for (int c = 0; c < kSpeciesColumns; ++c)
            t.DefaultSpeciesValues[s][c] = t.DefaultSpeciesValues[s][c] / 100.0f;
    // Grades are indexed from 0, as RebarGrade and ConcreteGrade store them: RebarGrade 1 is
    // SD295, with 195 long and 295 short.
    t.RebarGradeNames = {"SR235", "SD295", "SD345"};
    t.DefaultRebarTensionLong = {155, 195, 215};
    t.DefaultRebarTensionShort = {235, 295, 345};
    t.ConcreteGradeNames = {"Fc = 18", "Fc = 21", "Fc = 24", "Fc = 27", "Fc = 30"};
    t.DefaultConcreteShearLong = {0.6f, 0.7f, 0.73f, 0.76f, 0.79f};
    // Each short value is 1.5 times the long one at the same index: 0.73 gives 1.095.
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
    // The two extra elements are entry -1 and the entry at capacity itself: 200 gives 202
    // elements, with index 200 at position 201.
    entries_.assign(static_cast<std::size_t>(capacity) + 2, MemberRecord{});
}

void MemberTable::Grow(int32_t capacity) {
    // Growing may move the records, so a reference to a member taken earlier must not be used
    // afterwards.
    entries_.resize(static_cast<std::size_t>(capacity) + 2);
}

MemberRecord& MemberTable::operator[](int32_t index) {
    // A table not yet created has capacity -2, so every index fails here, even -1.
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
        // The capacity is kept in 16 bits: 32700 would grow to 32800 and not fit. Throwing before
        // Grow leaves the table and both counts as they were.
        if (capacity > 32767)
            throw core::RunError(core::errors::kOverflow, "オーバーフローしました。");
        d.Members.Grow(capacity);
        d.MemberCount[1] = static_cast<int16_t>(capacity);
    }
    // The slot can still hold an old record if the count was lowered without clearing entries; the
    // copy overwrites all of it. It comes after Grow, so both references point into the enlarged
    // table.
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
    // The lowest kind with the code wins. A code that matches none gives 0, and the file reader
    // then keeps the member and reports its code as unknown.
    for (int kind = 1; kind < kKindCount; ++kind)
        if (memberKind(kind).code == code) return static_cast<int16_t>(kind);
    return 0;
}

}  // namespace sub
