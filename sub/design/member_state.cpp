#include "sub/design/member_state.h"

#include "core/numbers.h"
#include "core/text.h"

namespace sub {

MemberDesignState& memberState() {
    static MemberDesignState state;
    return state;
}

std::string MemberHeading(int16_t kind, int16_t number, const std::string& name, int32_t width) {
    const std::string& kindName = kind >= 0 && kind < kKindCount
                                      ? subTables().MemberKindNames[static_cast<size_t>(kind)]
                                      : std::string();
    return core::LeftAlignBytes(kindName + "-" + core::FormatInteger(number), width) + name;
}

void LoadMemberDesignState(const MemberRecord& m, int16_t number) {
    MemberDesignState& s = memberState();
    const SubData& d = subData();
    s.Name = m.Name;
    s.Heading = MemberHeading(m.Kind, number, m.Name);
    s.Kind = m.Kind;
    s.Species = m.Species;
    s.Values = m.Values;
    const auto& v = m.Values;
    s.Width = v[0];
    s.Depth = v[1];
    s.Span = s.SlopedSpan = s.EaveLength = s.TributaryWidth = s.Slope = 0;
    s.DeadLoad = s.LiveLoad = s.DesignSnowLoadLong = s.DesignSnowLoadShort = 0;
    s.WindCoefficient = s.BendingIncreaseFactor = 0;
    s.LoadDistanceA = s.LoadDistanceB = s.PointLoadLong = s.PointLoadShort = 0;
    s.AddedLoad = s.VerticalLineLoad = 0;
    switch (m.Kind) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 10:
        case 11:
            s.Span = v[2];
            s.EaveLength = v[2];
            s.TributaryWidth = v[3];
            s.DeadLoad = v[4];
            s.LiveLoad = v[5];
            s.WindCoefficient = v[6];
            s.PointLoadLong = v[6];
            s.PointLoadShort = v[7];
            s.LoadDistanceA = v[8];
            s.Slope = v[9];
            s.DesignSnowLoadLong = d.HeavySnowArea != 0 ? d.SnowLoadLong : 0.0f;
            s.DesignSnowLoadShort = d.SnowLoadShort;
            if (m.Kind == 1 || m.Kind == 2 || m.Kind == 6) s.BendingIncreaseFactor = v[7];
            break;
        case 7:
            s.Span = v[2];
            s.TributaryWidth = v[3];
            s.WindCoefficient = v[6];
            s.PointLoadLong = v[4];
            break;
        case 9:
            s.Span = v[2];
            s.TributaryWidth = v[3];
            s.WindCoefficient = v[6];
            s.PointLoadLong = v[4];
            s.PointLoadShort = v[5];
            s.LoadDistanceA = v[8];
            s.AddedLoad = v[7];
            break;
        case 12:
            s.TributaryWidth = v[4];
            s.DeadLoad = v[5];
            s.LiveLoad = v[6];
            s.PointLoadLong = v[7];
            s.LoadDistanceA = v[2];
            s.LoadDistanceB = v[3];
            break;
        case 13:
            s.Span = v[2];
            s.TributaryWidth = v[3];
            s.WindCoefficient = v[5];
            s.VerticalLineLoad = v[4];
            break;
        default:
            break;
    }
}

}  // namespace sub
