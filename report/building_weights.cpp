// The table of storey weights (建物荷重の算定) of the horizontal-force check.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "report/chapter1.h"
#include "report_engine/line_engine.h"

namespace report {

namespace {

namespace eng = report::engine;
namespace item = calc::load_item;

// 106 bytes: W0 top, W1 head, W2 storey separator, W3 empty row, W4 bottom. Cells of a row:
// storey 3-4, item 7-36, unit load 39-46, area or length 49-68, W0 71-80, Wi 83-92, sum 95-104.
const char* const kWeightLines[] = {
    "┌─┬───────────────┬────┬──────────┬─────┬─────┬─────┐",
    "│階│            項 目             │単位荷重│   面積または長さ   │ Ｗ0(kN)  │ Ｗi(kN)  │ "
    "ΣＷi(kN)│",
    "├─┼───────────────┼────┼──────────┼─────┼─────┼─────┤",
    "│  │                              │        │                    │          │          │       "
    "   │",
    "└─┴───────────────┴────┴──────────┴─────┴─────┴─────┘",
};
constexpr int32_t kNameBytes = 30;

float Kilo(double newtons) {
    return core::DivideBy1000(static_cast<float>(newtons));
}

// A parenthesized twin: "(" + the trimmed text + ")", right-aligned.
std::string Paren(const std::string& t, int32_t n) {
    return core::RightAlignBytes("(" + core::Trim(t) + ")", n);
}

// The rows of one storey block; grows as items need rows.
class WeightRows {
  public:
    std::string& Row(size_t r) {
        while (rows_.size() <= r) rows_.emplace_back(kWeightLines[3]);
        return rows_[r];
    }
    void Put(size_t r, int32_t pos, const std::string& t) { core::ReplaceBytesAt(Row(r), pos, t); }
    void Name(size_t r, const std::string& t) { Put(r, 7, core::TruncateToBytes(t, kNameBytes)); }
    void Seismic(size_t r, double w) { Put(r, 71, core::FormatRight2(Kilo(w), 9)); }
    void Frame(size_t r, double w) {
        Put(r, 71, Paren(core::FormatKiloRight2(static_cast<float>(w), 8), 10));
    }

  private:
    std::vector<std::string> rows_;
};

const calc::LoadItemRecord* FirstItem(int storey, int kind) {
    const calc::LoadsState& l = calc::loads();
    for (int i = 0; i < l.LoadItemCount; ++i) {
        const calc::LoadItemRecord& r = l.LoadItemList[i];
        if (r.Storey == storey && r.Kind == kind) return &r;
    }
    return nullptr;
}

std::vector<const calc::LoadItemRecord*> EveryItem(int storey, int kind) {
    const calc::LoadsState& l = calc::loads();
    std::vector<const calc::LoadItemRecord*> items;
    for (int i = 0; i < l.LoadItemCount; ++i) {
        const calc::LoadItemRecord& r = l.LoadItemList[i];
        if (r.Storey == storey && r.Kind == kind) items.push_back(&r);
    }
    return items;
}

float StoreyHeight(int storey) {
    return storey >= 0 && storey <= 5 ? calc::driver().StoreyHeights[storey] : 0.0f;
}

float WallTotal(bool outer, int storey) {
    const core::GeneralPrep& prep = core::generalPrep();
    if (storey < 0 || storey > 4) return 0;
    return (outer ? prep.OuterWallDeadLoads : prep.InnerWallDeadLoads)[static_cast<size_t>(storey)]
        .Total;
}

}  // namespace

void WriteBuildingWeightTable(int16_t lowStorey, int16_t topStorey, bool lowerStoreyRow,
                              int16_t weightCase) {
    const core::Plan& plan = core::plan();
    const core::GeneralItems& g = core::general();
    const core::GeneralPrep& prep = core::generalPrep();
    const calc::LoadsState& l = calc::loads();
    const bool liveAdditional = calc::driver().AdditionalLoadsPresent[1] != 0;
    const int roof = plan.TopStorey + 1;
    auto design = [&l](int part, int use) {
        return l.DesignUnitLoads[calc::DesignLoadIndex(part, use, 2)];
    };
    auto otherDesign = [&l](int kind, int use) {
        return l.OtherDesignUnitLoads[calc::OtherDesignLoadIndex(kind - 1, use, 2)];
    };
    auto weight = [&l, weightCase](int storey, int variant) {
        return l.StoreyWeights[calc::WeightIndex(storey, variant, weightCase)];
    };
    auto weightSum = [&l, weightCase](int storey, int variant) {
        return l.StoreyWeightSums[calc::WeightIndex(storey, variant, weightCase)];
    };

    eng::EndReportLine(kWeightLines[0]);
    eng::EndReportLine(kWeightLines[1]);
    for (int s = topStorey; s >= lowStorey; --s) {
        WeightRows rows;
        size_t r = 0;
        eng::EndReportLine(kWeightLines[2]);
        rows.Put(0, 3, plan.StoreyMarks[s]);

        // One row: name, unit load, area or wall cell, W0.
        auto oneRow = [&](const calc::LoadItemRecord& it, const std::string& name, float unit,
                          const std::string& quantity) {
            rows.Name(r, name);
            rows.Put(r, 39, core::FormatIntRight(unit, 7));
            rows.Put(r, 49, quantity);
            rows.Seismic(r, it.SeismicWeight);
            ++r;
        };
        // Two rows: the second holds the twins for columns and beams.
        auto twoRows = [&](const calc::LoadItemRecord& it, const std::string& name, float unit,
                           float unitFrame) {
            rows.Name(r, name);
            rows.Put(r, 39, core::FormatIntRight(unit, 7));
            rows.Put(r + 1, 39, Paren(core::FormatIntRight(unitFrame, 6), 8));
            rows.Put(r, 49, core::FormatRight2(static_cast<float>(it.Quantity), 8));
            rows.Seismic(r, it.SeismicWeight);
            rows.Frame(r + 1, it.FrameWeight);
            r += 2;
        };
        auto wallCell = [](const calc::LoadItemRecord& it, int storey) {
            return core::FormatRight2(static_cast<float>(it.Quantity), 8) + " × " +
                   core::FormatFit2(StoreyHeight(storey) / 2, 8);
        };
        auto otherName = [&prep](int k) {
            return eng::EscapeMarkup(prep.OtherDeadLoads[static_cast<size_t>(k)].Name);
        };

        if (s < plan.TopStorey) {
            if (const auto* it = FirstItem(s, item::kOuterWallsBelow))
                oneRow(*it, plan.StoreyNames[s + 1] + "外壁", WallTotal(true, s + 1),
                       wallCell(*it, s + 1));
            if (const auto* it = FirstItem(s, item::kInnerWallsBelow))
                oneRow(*it, plan.StoreyNames[s + 1] + "内壁", WallTotal(false, s + 1),
                       wallCell(*it, s + 1));
            if (const auto* it = FirstItem(s, item::kFloor))
                twoRows(*it, "床", design(s + 1, 2), design(s + 1, 1));
        }
        for (int kind = item::kOtherIndoorFirst; kind < item::kOtherIndoorFirst + 14; ++kind) {
            const int k = kind - 2;
            if (const auto* it = FirstItem(s, kind))
                twoRows(*it, otherName(k), otherDesign(k, 2), otherDesign(k, 1));
        }
        if (const auto* it = FirstItem(s, item::kRoofWithCeiling))
            twoRows(*it, "屋根", design(roof, 2), design(roof, 1));
        if (const auto* it = FirstItem(s, item::kRoofWithoutCeiling)) {
            const float ceiling = prep.CeilingDeadLoad.Total;
            twoRows(*it, "屋根", design(roof, 2) - ceiling, design(roof, 1) - ceiling);
        }
        if (const auto* it = FirstItem(s, item::kCeiling))
            oneRow(*it, "天井", prep.CeilingDeadLoad.Total,
                   core::FormatRight2(static_cast<float>(it->Quantity), 8));
        for (int kind = item::kOtherOutdoorFirst; kind < item::kOtherOutdoorFirst + 14; ++kind) {
            const int k = kind - 17;
            if (const auto* it = FirstItem(s, kind))
                twoRows(*it, otherName(k), otherDesign(k, 2), otherDesign(k, 1));
        }
        if (const auto* it = FirstItem(s, item::kOuterWallsAbove))
            oneRow(*it, plan.StoreyNames[s] + "外壁", WallTotal(true, s), wallCell(*it, s));
        if (const auto* it = FirstItem(s, item::kInnerWallsAbove))
            oneRow(*it, plan.StoreyNames[s] + "内壁", WallTotal(false, s), wallCell(*it, s));

        for (const calc::LoadItemRecord* it : EveryItem(s, item::kAdditionalLoad)) {
            std::vector<std::string> parts;
            const int16_t lines = core::SplitByDoubleSlash(eng::EscapeMarkup(it->Name), parts);
            const int used = std::max<int>(lines, liveAdditional ? 2 : 1);
            for (int t = 0; t < lines; ++t)
                rows.Name(r + static_cast<size_t>(t),
                          (t > 0 ? "  " : "") + parts[static_cast<size_t>(t)]);
            rows.Seismic(r, it->SeismicWeight);
            if (liveAdditional) rows.Frame(r + 1, it->FrameWeight);
            r += static_cast<size_t>(used);
        }
        for (const calc::LoadItemRecord* it : EveryItem(s, item::kLineLoad)) {
            std::vector<std::string> parts;
            const int16_t lines = core::SplitByDoubleSlash(eng::EscapeMarkup(it->Name), parts);
            for (int t = 0; t < lines; ++t)
                rows.Name(r + static_cast<size_t>(t),
                          (t > 0 ? "  " : "") + parts[static_cast<size_t>(t)]);
            rows.Put(r, 39, core::FormatIntRight(it->UnitLoad, 7));
            rows.Put(r, 49, core::FormatRight2(static_cast<float>(it->Quantity), 8));
            rows.Seismic(r, it->SeismicWeight);
            r += static_cast<size_t>(std::max<int>(lines, 1));
        }
        if (s >= 1 && s <= 3 && std::fabs(g.AddedWeights[static_cast<size_t>(s)]) > 0.0001f) {
            const std::string name = g.AddedWeightNames[static_cast<size_t>(s)];
            rows.Name(r, name.empty() ? std::string("地震時追加荷重") : eng::EscapeMarkup(name));
            rows.Put(
                r, 71,
                core::FormatRight2(core::DivideBy1000(g.AddedWeights[static_cast<size_t>(s)]), 9));
            rows.Put(r + 1, 71, core::RightAlignBytes("(0.00)", 10));
            r += 2;
        }

        if (r == 0) r = 1;
        rows.Put(r - 1, 83, core::FormatRight2(core::DivideBy1000(weight(s, 0)), 9));
        rows.Put(r - 1, 95, core::FormatRight2(core::DivideBy1000(weightSum(s, 0)), 9));
        rows.Put(r, 83, Paren(core::FormatKiloRight2(weight(s, 1), 8), 10));
        rows.Put(r, 95, Paren(core::FormatKiloRight2(weightSum(s, 1), 8), 10));
        for (size_t i = 0; i <= r; ++i) eng::EndReportLine(rows.Row(i));
    }
    if (lowerStoreyRow) {
        eng::EndReportLine(kWeightLines[2]);
        std::string row = kWeightLines[3];
        core::ReplaceBytesAt(row, 3, plan.StoreyMarks[lowStorey - 1]);
        core::ReplaceBytesAt(row, 7,
                             g.LowerStructureWeight <= 0.0001f
                                 ? std::string("上階木造部分の合計重量")
                                 : core::Blanks(20));
        core::ReplaceBytesAt(
            row, 83,
            core::FormatRight2(core::DivideBy1000(l.StoreyWeights[1 + 10 * weightCase]), 9));
        core::ReplaceBytesAt(
            row, 95,
            core::FormatRight2(core::DivideBy1000(l.StoreyWeightSums[1 + 10 * weightCase]), 9));
        eng::EndReportLine(row);
    }
    eng::EndReportLine(kWeightLines[4]);
}

}  // namespace report
