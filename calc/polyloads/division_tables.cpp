#include "calc/polyloads/division_tables.h"

#include "calc/polyloads/partition_sets.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/member_kinds.h"
#include "geometry/boolean.h"

namespace calc {

void ClearLoadAreaEdges() {
    auto& t = polyLoads();
    if (t.LoadAreaEdgeCapacity == 0) {
        t.LoadAreaEdgeCapacity = kLoadAreaEdgeStep;
        t.LoadAreaEdges.Dimension(t.LoadAreaEdgeCapacity);
    }
    t.LoadAreaEdgeCount = 0;
}

void AddLoadAreaEdge(int16_t level, const geometry::Point& start, const geometry::Point& end) {
    auto& t = polyLoads();
    if (t.LoadAreaEdgeCapacity == 0) ClearLoadAreaEdges();
    t.LoadAreaEdges[t.LoadAreaEdgeCount] = {level, start.x, start.y, end.x, end.y};
    ++t.LoadAreaEdgeCount;
    if (t.LoadAreaEdgeCount > t.LoadAreaEdgeCapacity) {
        t.LoadAreaEdgeCapacity += kLoadAreaEdgeStep;
        t.LoadAreaEdges.Redimension(t.LoadAreaEdgeCapacity);
    }
}

bool IsFloorKind(int16_t kind) {
    return core::MemberClassIs(core::floor_kind::kFloor, kind) != 0 ||
           core::MemberKindIs(core::kind_question::kSpecialFloorNumber, kind) != 0;
}

void AddToLevelFloorArea(int16_t level, const geometry::PolygonHead& outline) {
    if (outline.First == -1) return;
    geometry::PolygonHead& area = polyLoads().LevelFloorAreas[static_cast<std::size_t>(level)];
    if (area.First == -1) {
        geometry::CopyPolygonSet(area, outline);
        return;
    }
    geometry::PolygonHead united;
    geometry::PolygonSetBoolean(area, outline, united, geometry::kBooleanUnion);
    ReleasePolygonSet(area);
    area = united;
}

}  // namespace calc
