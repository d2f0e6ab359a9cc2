// Tab 10 " 金物 ": the user's tie-down, splice and joint hardware with their short-term
// capacities (typed in kN, held in N) and the beam depths of the joint hardware (typed in cm,
// held in mm), and the two display switches.
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/typed_numbers.h"
#include "core/text.h"
#include "ui/general/general_form.h"
#include "ui/general/page_support.h"

#include <functional>

namespace uigeneral {

namespace hardwarepage {

using G = core::GeneralItems;

// The item comes as a function that is called anew at each show and store, so the row keeps no
// address into the project data. The other row builders here work the same way.
ItemRow Name(int code, int index, std::string control, std::string label,
             std::function<std::string&()> item) {
    ItemRow row = TextRow(code, index, 9, std::move(control), std::move(label));
    row.text = true;
    row.show = [item](ControlState& s) { s.text = item(); };
    row.store = [item](const ControlState& s) { item() = core::StripLineBreaks(s.text); };
    return row;
}

// Shows the stored value divided by 1000 with up to four decimals and passes the same factor when
// storing: 5300 N appears as 5.3. Both factors must stay equal, or showing and storing a value
// would change it.
ItemRow Force(int code, int index, std::string control, std::string label,
              std::function<float&()> item) {
    ItemRow row = TextRow(code, index, 9, std::move(control), std::move(label));
    row.maxLength = 10;
    row.show = [item](ControlState& s) { s.text = core::FormatUpToDecimalsTrim(item() / 1000, 4); };
    row.store = [item](const ControlState& s) { item() = core::SingleOfBox(s.text, 1000); };
    return row;
}

ItemRow Depth(int code, int index, std::string control, std::string label,
              std::function<int16_t&()> item) {
    ItemRow row = TextRow(code, index, 9, std::move(control), std::move(label));
    row.maxLength = 10;
    row.show = [item](ControlState& s) {
        // The cast comes before the division so that the half centimetres survive: 105 mm shows as
        // 10.5, where an integer division would give 10.
        s.text = core::FormatFixedDecimals(static_cast<float>(item()) / 10, 1);
    };
    row.store = [item](const ControlState& s) { item() = core::ShortOfBox(s.text, 10); };
    return row;
}

// Joint hardware k: rows 1..6 of the beam-to-beam half for k = 0..5, of the column-to-beam
// half for k = 6..11.
core::JointHardware& Joint(int k) {
    // k must be 0..11. The remainder picks the row, counted from 1, and the quotient picks the
    // half: k = 8 gives row 3 of half 1, the column-to-beam one.
    return core::general()
        .JointHardwareTable[static_cast<std::size_t>(k % 6 + 1)][static_cast<std::size_t>(k / 6)];
}

// The two halves take their names from different lists with different bases: k = 2 reads
// GradeNames[3], while k = 8 reads KanaLabels[2].
std::string JointLabel(int k) {
    const auto& lists = core::choiceLists();
    return k < 6 ? "梁梁 " + lists.GradeNames[static_cast<std::size_t>(k + 1)]
                 : "柱梁 " + lists.KanaLabels[static_cast<std::size_t>(k - 6)];
}

}  // namespace hardwarepage

void AddHardwareRows(std::vector<ItemRow>& rows) {
    // Taken before the first row is added, since the caller's list may already hold rows of other
    // pages; NumberIndexErrors gets it as this page's starting point.
    const std::size_t first = rows.size();
    using namespace hardwarepage;
    const auto& lists = core::choiceLists();
    // The switches are given as pointers to members of GeneralItems, unlike the rows below, whose
    // items sit inside tables and need a function to reach them.
    rows.push_back(
        CheckValueRow(10010, 0, 9, "Check90(0)", "伏図に金物を表示", &G::ShowHardwareOnPlan));
    rows.push_back(CheckValueRow(10010, 1, 9, "Check90(1)", "引抜き表に金物を表示",
                                 &G::ShowHardwareInUpliftTable));
    for (int i = 0; i <= 9; ++i) {
        // The control index counts from 0 but the record from 1, so Knn_Text(0) edits record 1 and
        // Knn_Text(9) record 10.
        const auto record = static_cast<std::size_t>(i + 1);
        // The first nine labels get a full-width space in front; the tenth goes without.
        const std::string label =
            i < 9 ? "　" + lists.GradeNames[record] : lists.GradeNames[record];
        // The record number is captured by value because the row's functions run long after this
        // loop has ended.
        rows.push_back(Name(10020, i, "Knn_Text(" + std::to_string(i) + ")", label,
                            [record]() -> std::string& {
                                return core::general().TieDownHardwareKinds[record].Name;
                            }));
        // Set on the row just added, so it must stay between the two push_back calls. Only the
        // tie-down names get this limit here; splice and joint names keep what TextRow gives them.
        rows.back().maxLength = 20;
        rows.push_back(Force(
            10030, i, "KnT_Text(" + std::to_string(i) + ")", label,
            [record]() -> float& { return core::general().TieDownHardwareKinds[record].Tension; }));
    }
    static const char* const kSpliceLabels[] = {" Ａ", " Ｂ", " Ｃ", " Ｄ", " Ｅ"};
    for (int i = 0; i <= 4; ++i) {
        // Splice records count from 0, the same as their control index, unlike the tie-down
        // records above.
        const auto record = static_cast<std::size_t>(i);
        rows.push_back(Name(10050, i, "Ktn_Text(" + std::to_string(i) + ")", kSpliceLabels[i],
                            [record]() -> std::string& {
                                return core::general().SpliceHardwareTable[record].Name;
                            }));
        rows.push_back(Force(
            10060, i, "KtT_Text(" + std::to_string(i) + ")", kSpliceLabels[i],
            [record]() -> float& { return core::general().SpliceHardwareTable[record].Tension; }));
    }
    // The joint rows in the order they are shown: each beam-to-beam row, then its
    // column-to-beam row.
    for (int r = 0; r <= 5; ++r) {
        // Gives k the order 0, 6, 1, 7 up to 5, 11. Within one code the indexes therefore do not
        // rise from row to row, so a row's position must not be taken for its index.
        for (int k : {r, r + 6}) {
            const std::string n = std::to_string(k);
            const std::string label = JointLabel(k);
            rows.push_back(Name(10070, k, "Kun_Text(" + n + ")", label,
                                [k]() -> std::string& { return Joint(k).Name; }));
            rows.push_back(Force(10080, k, "KutH_Text(" + n + ")", label,
                                 [k]() -> float& { return Joint(k).Tension; }));
            rows.push_back(Force(10090, k, "KutS_Text(" + n + ")", label,
                                 [k]() -> float& { return Joint(k).Shear; }));
            rows.push_back(Depth(10095, k, "HariMin_Text(" + n + ")", label,
                                 [k]() -> int16_t& { return Joint(k).MinDepth; }));
            rows.push_back(Depth(10096, k, "HariMax_Text(" + n + ")", label,
                                 [k]() -> int16_t& { return Joint(k).MaxDepth; }));
        }
    }
    // Pairs each code used above with a number; a new group of rows needs its own pair here. The
    // shear and both depth codes share 1131.
    NumberIndexErrors(rows, first,
                      {{10010, 1123},
                       {10020, 1124},
                       {10030, 1125},
                       {10050, 1127},
                       {10060, 1128},
                       {10070, 1129},
                       {10080, 1130},
                       {10090, 1131},
                       {10095, 1131},
                       {10096, 1131}});
}

}  // namespace uigeneral
