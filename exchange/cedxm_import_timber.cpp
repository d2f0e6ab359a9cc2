/*
 * Maps the species texts of members to timber kinds 1-12. CollectSpeciesName gathers distinct keys
 * in importState(), SpeciesNeeds weighs them against the free kinds of a table, and
 * AssignSpeciesSlots names the new ones in core::general(), after which FindSpeciesSlot can
 * resolve them. Member texts pass through SpeciesKey, so two that agree in their first 10
 * characters share a kind.
 */
#include "exchange/cedxm_import_timber.h"

#include <algorithm>
#include <vector>

#include "core/text.h"
#include "exchange/cedxm_import.h"
#include "exchange/cedxm_import_state.h"
#include "exchange/cedxm_import_texts.h"

namespace exchange::cedxmimport {

namespace {

// The trimmed text cut to its first 10 characters; "樹種の設定なし" for an empty text.
std::string SpeciesKey(const std::string& text, bool& cut) {
    const std::string t = FirstChars(core::Trim(text), 10, cut);
    return t.empty() ? "樹種の設定なし" : t;
}

// A kind is free while it holds no name (or "-") and no strength.
bool KindIsFree(const TimberKinds& table, int k) {
    const auto& kind = table[static_cast<size_t>(k)];
    const std::string name = core::Trim(kind.Name);
    if (!name.empty() && name != "-") return false;
    // A kind without a name but with a strength counts as taken, so its values are not handed to a
    // new species.
    for (float v : kind.Strengths)
        if (v != 0) return false;
    return true;
}

}  // namespace

void CollectSpeciesName(const std::string& text) {
    auto& st = importState();
    bool cut = false;
    const std::string key = SpeciesKey(text, cut);
    if (cut) st.SpeciesNameCut = true;
    // Known species return before the limit is tested; only a new one can cause a refusal.
    if (std::find(st.SpeciesNames.begin(), st.SpeciesNames.end(), key) != st.SpeciesNames.end())
        return;
    if (static_cast<int>(st.SpeciesNames.size()) >= kMaxSpecies) {
        // An earlier refusal is kept, so the first reason found is the one reported.
        if (st.Refusal.empty())
            st.Refusal = "樹種の数が" + std::to_string(kMaxSpecies) + "を超えます。";
        return;
    }
    st.SpeciesNames.push_back(key);
}

int16_t FindSpeciesSlot(const std::string& text) {
    bool cut = false;
    const std::string key = SpeciesKey(text, cut);
    const auto& table = core::general().TimberStrengthTable;
    for (int k = 1; k <= 12; ++k)
        if (core::Trim(table[static_cast<size_t>(k)].Name) == key) return static_cast<int16_t>(k);
    return -1;
}

void SpeciesNeeds(const TimberKinds& table, bool emptied, int& needed, int& free) {
    needed = 0;
    free = 0;
    // The table is not looked at here, since its present names and strengths will be gone.
    if (emptied) {
        needed = static_cast<int>(importState().SpeciesNames.size());
        free = 12;
        return;
    }
    for (const std::string& name : importState().SpeciesNames) {
        bool present = false;
        for (int k = 1; k <= 12; ++k)
            if (core::Trim(table[static_cast<size_t>(k)].Name) == name) present = true;
        if (!present) ++needed;
    }
    for (int k = 1; k <= 12; ++k)
        if (KindIsFree(table, k)) ++free;
}

void AssignSpeciesSlots() {
    auto& g = core::general();
    std::array<bool, 13> used{};
    for (int k = 1; k <= 12; ++k)
        used[static_cast<size_t>(k)] = !KindIsFree(g.TimberStrengthTable, k);
    for (const std::string& name : importState().SpeciesNames) {
        if (FindSpeciesSlot(name) > 0) continue;
        // With kinds 10 and 11 free, the first new species takes 11 and the next 10. When none is
        // free the loop ends without a change and the species stays without a kind.
        for (int k = 12; k >= 1; --k) {
            if (used[static_cast<size_t>(k)]) continue;
            g.TimberStrengthTable[static_cast<size_t>(k)].Name = name;
            // Clears a class that the free kind may still carry from earlier use.
            g.TimberMaterialClass[static_cast<size_t>(k)] = 0;
            used[static_cast<size_t>(k)] = true;
            break;
        }
    }
}

}  // namespace exchange::cedxmimport
