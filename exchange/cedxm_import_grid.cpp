#include "exchange/cedxm_import_grid.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/plan.h"
#include "exchange/cedxm_import.h"
#include "exchange/cedxm_import_checks.h"
#include "exchange/cedxm_import_log.h"
#include "exchange/cedxm_import_members.h"
#include "exchange/cedxm_import_numbers.h"
#include "exchange/cedxm_import_state.h"
#include "exchange/cedxm_import_texts.h"
#include "exchange/cedxm_settings.h"

namespace exchange {

bool cGrid::add(int32_t position, const std::string& name) {
    for (const auto& e : entries_) {
        if (std::llabs(static_cast<long long>(e.first) - position) < 100) return true;
    }
    if (static_cast<int>(entries_.size()) >= kMaxCollectorEntries) return false;
    entries_.emplace_back(position, name);
    return true;
}

void cGrid::finish() {
    // Positions are at least 1 mm apart, so the order is the same for any sort.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

int16_t cGrid::GetGrid(int32_t& position, std::string& name) {
    if (read_ >= entries_.size()) return -1;
    position = entries_[read_].first;
    name = entries_[read_].second;
    ++read_;
    return 0;
}

namespace cedxmimport {

namespace {

// The refusal of a collector that is full.
void RefuseFullCollector(int d) {
    auto& st = importState();
    if (st.Refusal.empty())
        st.Refusal = std::string(d == 0 ? "X" : "Y") + "方向のグリッド位置の数が" +
                     std::to_string(kMaxCollectorEntries) + "を超えます。";
}

// The 番付 entries of both directions into the collectors, with their names; false, with the
// refusal set, when a direction holds more than kMaxGridEntries or a coordinate is no number.
bool CollectNamedGridLines(const CEDXM& doc) {
    auto& st = importState();
    for (int d = 0; d <= 1; ++d) {
        std::vector<CedxmGridEntry> entries(kMaxGridEntries + 1);
        const int n = doc.getGridCoordinate(
            d == 0 ? "/CADIF/入力点情報/通り芯/X番付" : "/CADIF/入力点情報/通り芯/Y番付", entries);
        if (n > kMaxGridEntries) {
            if (st.Refusal.empty())
                st.Refusal = std::string(d == 0 ? "X" : "Y") + "番付の数が" +
                             std::to_string(kMaxGridEntries) + "を超えます。";
            return false;
        }
        for (int k = 0; k < n; ++k) {
            // A coordinate that is no number would leave the line out and move the names of
            // every line after it: the file is refused.
            const std::string refusal = GridEntryRefusal(d, k, entries[static_cast<size_t>(k)]);
            if (!refusal.empty()) {
                if (st.Refusal.empty()) st.Refusal = refusal;
                return false;
            }
            // The entry's text converted as member ends are, so that equal texts meet.
            const auto h = ToHundredths(core::ParseNumberOf(entries[static_cast<size_t>(k)].Text));
            bool cut = false;
            const std::string name =
                FirstChars(entries[static_cast<size_t>(k)].Name, kCedxmGridNameChars, cut);
            if (cut) st.GridNameCut = true;
            if (h && !st.Collectors[static_cast<size_t>(d)].add(*h, name)) RefuseFullCollector(d);
        }
    }
    return true;
}

// The member ends the settings add to the grid lines, kind by kind.
void CollectMemberEnds(const CEDXM& doc) {
    const auto& s = cedxmSettings();
    if (s.BraceMode == 2) {
        LogBatch("\t[通り芯追加用]</補助部材情報/補助部材：筋かい>を読み込み", 0);
        ImportBraces(doc, Mode::Collect);
    }
    if (s.ColumnMode == 2) LogBatch("\t[通り芯追加用]</構造材情報/柱材>を読み込み", 0);
    if (s.ColumnMode >= 1) ImportColumns(doc, Mode::Collect, s.ColumnMode >= 2);
    if (s.WallMode >= 2) {
        LogBatch("\t[通り芯追加用]</壁情報/壁>を読み込み", 0);
        ImportWalls(doc, Mode::Collect);
    }
    if (s.BeamMode == 2) LogBatch("\t[通り芯追加用]</構造材情報/横架材>を読み込み", 0);
    if (s.BeamMode >= 1) ImportHorizontalMembers(doc, Mode::Collect, s.BeamMode >= 2);
}

// Each direction's collected positions, sorted, into the state, and the origin's line named.
void FinishGridLines() {
    auto& st = importState();
    for (int d = 0; d <= 1; ++d) {
        cGrid& c = st.Collectors[static_cast<size_t>(d)];
        c.finish();
        int32_t position = 0;
        std::string name;
        while (c.GetGrid(position, name) == 0) {
            st.GridPositions[static_cast<size_t>(d)].push_back(position);
            st.GridNames[static_cast<size_t>(d)].push_back(name);
        }
        auto& o = st.Origin[static_cast<size_t>(d)];
        o.GridName.clear();
        for (size_t k = 0; k < st.GridPositions[static_cast<size_t>(d)].size(); ++k) {
            if (static_cast<float>(st.GridPositions[static_cast<size_t>(d)][k]) / 100.0f ==
                o.Coordinate)
                o.GridName = st.GridNames[static_cast<size_t>(d)][k];
        }
    }
}

}  // namespace

int16_t GridIndex(int d, int32_t position) {
    const auto& list = importState().GridPositions[static_cast<size_t>(d)];
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k] == position) return static_cast<int16_t>(k + 1);
    return 0;
}

void Offer(const std::array<int32_t, 3>& p) {
    auto& st = importState();
    for (int d = 0; d <= 1; ++d) {
        if (!st.Collectors[static_cast<size_t>(d)].add(p[static_cast<size_t>(d)], ""))
            RefuseFullCollector(d);
    }
}

void ImportGridLines(const CEDXM& doc) {
    auto& st = importState();
    LogBatch("</入力点情報/通り芯>を読み込み", 0);
    doc.getTorishin("/CADIF/入力点情報/通り芯", st.Origin);
    if (!CollectNamedGridLines(doc)) return;
    CollectMemberEnds(doc);
    FinishGridLines();
}

void DefaultGridLines() {
    auto& plan = core::plan();
    plan.GridModule = std::clamp<int32_t>(plan.GridModule, 100, 500000);
    for (int k = 1; k <= plan.MaxGrid - 1; ++k) {
        plan.GridNamesTyped(0, k) = "X" + std::to_string(k);
        plan.GridNamesTyped(1, k) = "Y" + std::to_string(k);
    }
    for (int k = 1; k <= plan.MaxGrid - 2; ++k) {
        plan.GridSpacingTable(0, k) = plan.GridModule;
        plan.GridSpacingTable(1, k) = plan.GridModule;
    }
}

void ApplyGridLines() {
    auto& plan = core::plan();
    const auto& st = importState();
    for (int d = 0; d <= 1; ++d) {
        const auto& pos = st.GridPositions[static_cast<size_t>(d)];
        const int n = static_cast<int>(pos.size());
        for (int k = 1; k <= n - 1; ++k)
            plan.GridSpacingTable(d, k) =
                pos[static_cast<size_t>(k)] - pos[static_cast<size_t>(k - 1)];
        for (int k = 1; k <= n; ++k)
            plan.GridNamesTyped(d, k) =
                st.GridNames[static_cast<size_t>(d)][static_cast<size_t>(k - 1)];
        if (n >= 1) plan.GridSpacingTable(d, n) = plan.GridModule;
    }
}

}  // namespace cedxmimport

}  // namespace exchange
