#include "calc/polyloads/division_tables.h"

#include "calc/polyloads/polygon_loads.h"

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

}  // namespace calc
