/*
 * Turns the general items as entered into the working data of a calculation. Dead-load texts are
 * split into a name, parts and a total, and the hardware tables get index lists that put the
 * usable entries first, weakest first or by beam depth. Input comes from general() and plan(),
 * results go to generalPrep(), and the parsed loads are also written back into the records. The
 * two public steps fill separate fields, so neither depends on the other, but each has to run
 * again after its input changes.
 */
#include "core/general_prep.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/numbers.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "core/text.h"

namespace core {

// One object serves the whole program and keeps its contents between calculations, which is why
// the steps below reset what they fill before filling it.
GeneralPrep& generalPrep() {
    static GeneralPrep prep;
    return prep;
}

namespace {

float ParseSingle(std::string text) {
    return ToSingle(ParseNumber(text));
}

bool IsAsciiDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// "鋼板      70" -> name "鋼板      ", value 70: the name runs up to and including the last
// character that is not an ASCII digit, the value is the digits after it.
void SplitPart(const std::string& part, std::string& name, float& value) {
    // Walks back from the end over the digits. For "board 12" k goes from 8 to 6, so the name is
    // "board " with its blank and the value is 12.
    std::size_t k = part.size();
    while (k > 0 && IsAsciiDigit(part[k - 1])) --k;
    // In UTF-8 a multi-byte character never ends in an ASCII byte, so k falls after a whole
    // character.
    name = part.substr(0, k);
    value = ParseSingle(part.substr(k));
}

}  // namespace

// "Roof : tile 45 + board 10 = 55" gives the name "Roof", the parts "tile " 45 and "board " 10,
// and the total 55. The load is the total as written; the parts are not added up or compared with
// it. A blank text leaves the load at 0 and the parts as reset.
void ParseDeadLoadText(DeadLoadRecord& record, DeadLoadParts& parts, int32_t nameLimit) {
    parts = DeadLoadParts{};
    record.Load = 0;
    if (Trim(record.Text).empty()) return;
    // Has to come before the searches: the positions found below index this very text and would
    // not fit it if its length changed afterwards.
    NormaliseDigits(record.Text);
    const std::string& text = record.Text;

    // The last equals sign and the first colon count, so an equals sign inside the part list stays
    // in the list.
    const std::size_t equals = text.rfind('=');
    const std::size_t colon = text.find(':');
    const bool hasEquals = equals != std::string::npos;
    const bool hasColon = colon != std::string::npos;
    std::string name;
    std::string list;
    std::string total;
    if (!hasEquals && !hasColon) {
        total = text;
    } else if (!hasEquals) {
        name = text.substr(0, colon);
        total = text.substr(colon + 1);
    } else {
        if (hasColon) {
            name = text.substr(0, colon);
            // With a colon behind the equals sign the length would wrap below zero, so the list is
            // left empty then.
            if (colon < equals) list = text.substr(colon + 1, equals - colon - 1);
        } else {
            list = text.substr(0, equals);
        }
        total = text.substr(equals + 1);
    }

    // The inner trim keeps leading blanks from using up the byte limit; the outer one removes a
    // blank that the cut may leave at the end.
    parts.Name = Trim(TruncateToBytes(Trim(name), nameLimit));
    parts.Total = ParseSingle(Trim(total));
    record.Load = parts.Total;

    // A part list that is empty counts as none.
    std::string rest = Trim(list);
    if (rest.empty()) {
        // The count is 3 here, not 0, and the names and values stay as the reset at the top left
        // them.
        parts.PartCount = 3;
        return;
    }
    int16_t count = 0;
    // Parts beyond kMaxDeadLoadParts are dropped. An empty piece between two plus signs still
    // counts as a part, while a plus sign at the very end adds none, because the rest is then
    // empty.
    while (!rest.empty() && count < kMaxDeadLoadParts) {
        const std::size_t plus = rest.find('+');
        std::string part;
        if (plus == std::string::npos) {
            part = Trim(rest);
            rest.clear();
        } else {
            part = Trim(rest.substr(0, plus));
            rest = Trim(rest.substr(plus + 1));
        }
        // Raised before the store, so parts are kept from index 1.
        ++count;
        SplitPart(part, parts.PartNames[static_cast<std::size_t>(count)],
                  parts.PartValues[static_cast<std::size_t>(count)]);
    }
    parts.PartCount = count;
}

// Needs the plan's PenthouseOn, StoreyCount and TopStorey to be set. All three storeys are parsed
// whatever the storey count is, and the penthouse entries are laid over them last.
void ParseFixedLoadTexts() {
    GeneralItems& g = general();
    GeneralPrep& w = generalPrep();
    const Plan& p = plan();

    ParseDeadLoadText(g.RoofDeadLoad, w.RoofDeadLoad, kDeadLoadNameLimit);
    ParseDeadLoadText(g.CeilingDeadLoad, w.CeilingDeadLoad, kDeadLoadNameLimit);
    if (p.PenthouseOn)
        ParseDeadLoadText(g.PenthouseFloorDeadLoad, w.PenthouseFloorDeadLoad, kDeadLoadNameLimit);
    else
        w.PenthouseFloorDeadLoad = DeadLoadParts{};
    for (std::size_t s = 1; s <= 3; ++s) {
        ParseDeadLoadText(g.FloorDeadLoads[s], w.FloorDeadLoads[s], kDeadLoadNameLimit);
        ParseDeadLoadText(g.OuterWallDeadLoads[s], w.OuterWallDeadLoads[s], kDeadLoadNameLimit);
        ParseDeadLoadText(g.InnerWallDeadLoads[s], w.InnerWallDeadLoads[s], kDeadLoadNameLimit);
    }
    // No text is parsed for entry 4, so without this reset a penthouse from an earlier calculation
    // would remain there.
    w.FloorDeadLoads[4] = w.OuterWallDeadLoads[4] = w.InnerWallDeadLoads[4] = DeadLoadParts{};
    for (std::size_t k = 1; k <= 14; ++k)
        ParseDeadLoadText(g.OtherDeadLoads[k], w.OtherDeadLoads[k], kOtherLoadNameLimit);

    // The penthouse storey: its own floor, and the walls of the storey it stands on.
    const int top = p.TopStorey;
    const int below = p.StoreyCount;
    // The limits on below keep both indexes within 1..4. With two storeys and a penthouse on top,
    // entry 3 takes the penthouse floor and the walls of entry 2, replacing what the loop above
    // parsed for storey 3.
    if (p.PenthouseOn && below >= 1 && below <= 3 && top == below + 1) {
        const auto t = static_cast<std::size_t>(top);
        const auto b = static_cast<std::size_t>(below);
        w.FloorDeadLoads[t] = w.PenthouseFloorDeadLoad;
        w.OuterWallDeadLoads[t] = w.OuterWallDeadLoads[b];
        w.InnerWallDeadLoads[t] = w.InnerWallDeadLoads[b];
    }
}

namespace {

// Exchange sort of positions first..last of order: exchanges p and a later q whenever
// before(q, p), i.e. when the later entry should come first. The order of equal entries is the
// one the exchanges leave.
template <std::size_t N, class Before>
void ExchangeSort(std::array<int16_t, N>& order, int first, int last, Before before) {
    // Compares the entries stored in order, not their positions. A range with last below first
    // does nothing, which the callers rely on when no entry is usable. Equal entries can change
    // places: sorting 5, 5, 9 downwards swaps the 9 with the first 5, which then ends up behind
    // the second.
    for (int p = first; p <= last; ++p)
        for (int q = p + 1; q <= last; ++q)
            if (before(order[static_cast<std::size_t>(q)], order[static_cast<std::size_t>(p)]))
                std::swap(order[static_cast<std::size_t>(p)], order[static_cast<std::size_t>(q)]);
}

// Number of leading positions first..last of order whose entry is usable.
template <std::size_t N, class Usable>
int16_t LeadingUsable(const std::array<int16_t, N>& order, int first, int last, Usable usable) {
    // Stops at the first entry that fails, so the order must already have its usable entries in
    // front.
    int16_t count = 0;
    for (int p = first; p <= last && usable(order[static_cast<std::size_t>(p)]); ++p) ++count;
    return count;
}

template <std::size_t N>
void Identity(std::array<int16_t, N>& order) {
    for (std::size_t i = 0; i < N; ++i) order[i] = static_cast<int16_t>(i);
}

}  // namespace

// Each table goes through the same steps: sort strongest first, count the usable entries in front,
// then sort only those again for use. The user's tables keep their order; only the index lists
// move.
void SortHardwareTables() {
    GeneralItems& g = general();
    GeneralPrep& w = generalPrep();

    // Tie-down hardware; order values 0..10 stand for entries 1..11.
    g.TieDownHardwareKinds[0].Name = "通し柱";
    // Both ends start from the same tension.
    for (std::size_t j = 1; j <= 11; ++j)
        w.TieDownCapacities[j] = {g.TieDownHardwareKinds[j].Tension,
                                  g.TieDownHardwareKinds[j].Tension};
    for (std::size_t end = 0; end < 2; ++end) {
        auto& order = w.TieDownOrder[end];
        Identity(order);
        auto capacity = [&](int16_t k) {
            return w.TieDownCapacities[static_cast<std::size_t>(k) + 1][end];
        };
        // If entries 1, 2 and 3 have tensions 10000, 0 and 5000, the others 0, and only the first
        // and third exceed kUsableCapacity, the list starts 0, 2 here, the count is 2, and the
        // second sort makes it 2, 0.
        ExchangeSort(order, 0, 10, [&](int16_t a, int16_t b) { return capacity(a) > capacity(b); });
        const int16_t usable =
            LeadingUsable(order, 0, 10, [&](int16_t k) { return capacity(k) > kUsableCapacity; });
        w.TieDownUsableCount[end] = usable;
        ExchangeSort(order, 0, usable - 1,
                     [&](int16_t a, int16_t b) { return capacity(a) < capacity(b); });
    }

    // Splice hardware. The user's table has entries 0..9; entry 10 of the copy stays empty.
    w.HardwareList.fill(SpliceHardware{});
    for (std::size_t k = 0; k < g.SpliceHardwareTable.size() && k < w.HardwareList.size(); ++k)
        w.HardwareList[k] = g.SpliceHardwareTable[k];
    static const char* const kLetters[10] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ",
                                             "Ｆ", "Ｇ", "Ｈ", "Ｉ", "Ｊ"};
    // The first three marks are full-width blanks, so the letters run from index 3 to 12.
    for (std::size_t k = 0; k < 3; ++k) w.HardwareMarks[k] = "　";
    for (std::size_t k = 0; k < 10; ++k) w.HardwareMarks[k + 3] = kLetters[k];

    auto tension = [&](int16_t k) { return w.HardwareList[static_cast<std::size_t>(k)].Tension; };
    Identity(w.HardwareListOrder);
    // Only entries 0..5 take part; the later positions keep their own index and are not counted.
    ExchangeSort(w.HardwareListOrder, 0, 5,
                 [&](int16_t a, int16_t b) { return tension(a) > tension(b); });
    w.HardwareListUsableCount = LeadingUsable(
        w.HardwareListOrder, 0, 5, [&](int16_t k) { return tension(k) > kUsableCapacity; });
    ExchangeSort(w.HardwareListOrder, 0, w.HardwareListUsableCount - 1,
                 [&](int16_t a, int16_t b) { return tension(a) < tension(b); });
    w.HardwareListUsableRange = {-1, -1};
    // Goes by entry number, not by the sorted order. If only entries 1 and 4 are usable the range
    // is 1 to 4, so entries inside it still need their own check. Both ends stay -1 when none is
    // usable.
    for (int16_t k = 0; k <= 5; ++k) {
        if (tension(k) <= kUsableCapacity) continue;
        if (w.HardwareListUsableRange[0] < 0) w.HardwareListUsableRange[0] = k;
        w.HardwareListUsableRange[1] = k;
    }

    // Joint hardware, rows 1..6 of each half.
    for (std::size_t half = 0; half < 2; ++half) {
        auto row = [&](int16_t r) -> const JointHardware& {
            return g.JointHardwareTable[static_cast<std::size_t>(r)][half];
        };
        auto& order = w.JointHardwareOrder[half];
        Identity(order);
        ExchangeSort(order, 1, 6, [&](int16_t a, int16_t b) {
            if (row(a).Tension != row(b).Tension) return row(a).Tension > row(b).Tension;
            return row(a).Shear > row(b).Shear;
        });
        const int16_t usable = LeadingUsable(order, 1, 6, [&](int16_t r) {
            return row(r).Tension + row(r).Shear > kUsableCapacity;
        });
        w.JointHardwareUsableCount[half] = usable;
        // Positions start at 1 here, so the last one is usable itself, not usable - 1. The rows
        // for the shallowest beams come first, and among equal depth ranges the one with the
        // lowest shear.
        ExchangeSort(order, 1, usable, [&](int16_t a, int16_t b) {
            const JointHardware& x = row(a);
            const JointHardware& y = row(b);
            if (x.MinDepth != y.MinDepth) return x.MinDepth < y.MinDepth;
            if (x.MaxDepth != y.MaxDepth) return x.MaxDepth < y.MaxDepth;
            if (x.Shear != y.Shear) return x.Shear < y.Shear;
            return x.Tension < y.Tension;
        });
        w.JointHardwareFirst[half] = w.JointHardwareLast[half] = -1;
        for (int16_t r = 1; r <= 6; ++r) {
            // Looks at tension alone, unlike the count above, which adds shear; a row with shear
            // only does not move First or Last.
            if (row(r).Tension <= kUsableCapacity) continue;
            if (w.JointHardwareFirst[half] < 0) w.JointHardwareFirst[half] = r;
            w.JointHardwareLast[half] = r;
        }
    }
}

}  // namespace core
