/*
 * Builds the table of load area outlines and keeps the floor area of each level, both in the
 * shared polyLoads() record. ListMemberAreaEdges groups the listed load areas by level and member,
 * unites the side areas of each group and passes the ring edges of the result to AddLoadAreaEdge.
 * It appends to what the table holds, so ClearLoadAreaEdges has to come first when a fresh list is
 * wanted. Two small tests on member kinds stand beside this.
 */
#include "calc/polyloads/division_tables.h"

#include <unordered_map>
#include <vector>

#include "calc/polyloads/partition_sets.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/member_kinds.h"
#include "core/plan.h"
#include "geometry/boolean.h"
#include "geometry/region.h"

namespace calc {

void ClearLoadAreaEdges() {
    auto& t = polyLoads();
    if (t.LoadAreaEdgeCapacity == 0) {
        t.LoadAreaEdgeCapacity = kLoadAreaEdgeStep;
        t.LoadAreaEdges.Dimension(t.LoadAreaEdgeCapacity);
    }
    // Resetting the count is enough: the array stays allocated and its old entries are overwritten
    // by the next edges.
    t.LoadAreaEdgeCount = 0;
}

void AddLoadAreaEdge(int16_t level, const geometry::Point& start, const geometry::Point& end) {
    auto& t = polyLoads();
    // Zero capacity means there is no array yet, so edges can be added without an earlier clear.
    if (t.LoadAreaEdgeCapacity == 0) ClearLoadAreaEdges();
    t.LoadAreaEdges[t.LoadAreaEdgeCount] = {level, start.x, start.y, end.x, end.y};
    ++t.LoadAreaEdgeCount;
    if (t.LoadAreaEdgeCount > t.LoadAreaEdgeCapacity) {
        t.LoadAreaEdgeCapacity += kLoadAreaEdgeStep;
        t.LoadAreaEdges.Redimension(t.LoadAreaEdgeCapacity);
    }
}

void ListMemberAreaEdges() {
    const auto& t = polyLoads();
    if (t.LoadAreaCount == 0) return;
    const auto count = static_cast<std::size_t>(t.LoadAreaCount);
    // The areas of each level and member, in list order, the groups in the order of their
    // first areas: each group's areas chained by the next area of the same level and member.
    constexpr std::size_t kNoNext = static_cast<std::size_t>(-1);
    std::vector<std::size_t> heads, nextOfGroup(count, kNoNext);
    std::unordered_map<uint32_t, std::size_t> lastOfGroup;
    lastOfGroup.reserve(count);
    for (std::size_t c = 0; c < count; ++c) {
        const LoadAreaRecord& r = t.LoadAreaList[static_cast<int32_t>(c)];
        // Packs level and member into one key: level 2 with reference 20 gives 0x00020014. Going
        // through uint16_t first keeps a negative reference from spreading sign bits into the
        // level: -1 gives 0x0002FFFF.
        const uint32_t key = (uint32_t(uint16_t(r.Level)) << 16) | uint16_t(r.MemberRef);
        const auto [at, added] = lastOfGroup.try_emplace(key, c);
        if (added) {
            heads.push_back(c);
        } else {
            // The map holds the last area of each group, so linking takes one step. If areas 0, 2
            // and 5 belong together, 0 is the head, 0 leads to 2, 2 leads to 5, and 5 keeps
            // kNoNext.
            nextOfGroup[at->second] = c;
            at->second = c;
        }
    }
    std::vector<geometry::Region> areas;
    std::vector<int16_t> levels;
    for (const std::size_t a : heads) {
        geometry::Region merged;
        for (std::size_t c = a; c != kNoNext; c = nextOfGroup[c])
            for (const geometry::Region& side : t.LoadAreaList[static_cast<int32_t>(c)].SideAreas)
                UniteInto(merged, side);
        // Skipped before either push, so areas and levels stay matched index by index.
        if (merged.empty()) continue;
        areas.push_back(std::move(merged));
        levels.push_back(t.LoadAreaList[static_cast<int32_t>(a)].Level);
    }
    for (std::size_t i = 0; i < areas.size(); ++i) {
        // Each ring edge once, the closing one included, so a ring that touches itself at a
        // vertex keeps all its edges.
        for (const geometry::Ring& r : areas[i].rings) {
            if (r.empty()) break;
            const std::vector<geometry::Point>& points = r.points;
            for (std::size_t k = 0; k < points.size(); ++k)
                AddLoadAreaEdge(levels[i], points[k], points[(k + 1) % points.size()]);
        }
    }
}

bool IsRoofKind(int16_t kind) {
    return core::MemberKindIs(core::kind_question::kRoof, kind) != 0;
}

bool IsFloorKind(int16_t kind) {
    // Either answer is enough: a kind outside the floor class still counts when it is a special
    // floor number.
    return core::MemberClassIs(core::floor_kind::kFloor, kind) != 0 ||
           core::MemberKindIs(core::kind_question::kSpecialFloorNumber, kind) != 0;
}

void AddToLevelFloorArea(int16_t level, const geometry::Region& outline) {
    // The outline joins what the level already has, and nothing is reset here. The level must be a
    // valid index, since the cast turns a negative one into a huge number.
    UniteInto(polyLoads().LevelFloorAreas[static_cast<std::size_t>(level)], outline);
}

}  // namespace calc
