/*
 * Builds the starting state of one member's design from its stored record. LoadMemberDesignState
 * takes over the raw values, then walks the field list of the member's kind, and SetTargets puts
 * each value into the inputs that the field's target bits name. Snow loads and deflection limits
 * come from the shared SubData instead, as it stands at the time of the call.
 */
#include "sub/design/member_state.h"

#include <utility>

#include "core/numbers.h"
#include "core/text.h"

namespace sub {

std::string MemberHeading(int16_t kind, int16_t number, const std::string& name, int32_t width) {
    const std::string kindName(memberKind(kind).name);
    return core::LeftAlignBytes(kindName + "-" + core::FormatInteger(number), width) + name;
}

void SetTargets(MemberDesignState& s, uint32_t targets, float value) {
    using namespace target;
    // SnowLoads stands here twice, so one value with that bit fills both the long-term and the
    // short-term snow load. Inputs whose bit is clear keep what they held, and bits without a row
    // here have no effect.
    const std::pair<uint32_t, float*> values[] = {{Width, &s.Width},
                                                  {Depth, &s.Depth},
                                                  {Span, &s.Span},
                                                  {EaveLength, &s.EaveLength},
                                                  {TributaryWidth, &s.TributaryWidth},
                                                  {DeadLoad, &s.DeadLoad},
                                                  {LiveLoad, &s.LiveLoad},
                                                  {WindCoefficient, &s.WindCoefficient},
                                                  {PointLoadLong, &s.PointLoadLong},
                                                  {PointLoadShort, &s.PointLoadShort},
                                                  {LoadDistanceA, &s.LoadDistanceA},
                                                  {LoadDistanceB, &s.LoadDistanceB},
                                                  {Slope, &s.Slope},
                                                  {BendingIncreaseFactor, &s.BendingIncreaseFactor},
                                                  {AddedLoad, &s.AddedLoad},
                                                  {VerticalLineLoad, &s.VerticalLineLoad},
                                                  {SnowLoads, &s.DesignSnowLoadLong},
                                                  {SnowLoads, &s.DesignSnowLoadShort}};
    for (const auto& [bit, to] : values)
        if ((targets & bit) != 0) *to = value;
}

MemberDesignState LoadMemberDesignState(const MemberRecord& m, int16_t number) {
    MemberDesignState s;
    const SubData& d = subData();
    s.Name = m.Name;
    s.Heading = MemberHeading(m.Kind, number, m.Name);
    s.Kind = m.Kind;
    s.Species = m.Species;
    s.Values = m.Values;
    const auto& v = m.Values;
    // Every kind's first two fields are read as its section, whatever else it takes.
    s.Width = v[0];
    s.Depth = v[1];
    const MemberKind& k = memberKind(m.Kind);
    // Field f of the kind reads value f of the record, so the table's field order must match the
    // stored order. This runs after the section is set, so a field that targets Width or Depth
    // overrides it.
    for (size_t f = 0; f < k.fields.size(); ++f) SetTargets(s, k.fields[f].targets, v[f]);
    // Must follow the field loop: for a kind with snow, these loads replace whatever a SnowLoads
    // field stored. Outside a heavy snow area the long-term load is 0, while the short-term load
    // is taken regardless.
    if (k.snow) {
        s.DesignSnowLoadLong = d.HeavySnowArea != 0 ? d.SnowLoadLong : 0.0f;
        s.DesignSnowLoadShort = d.SnowLoadShort;
    }
    if (k.deflectionGroup >= 0) {
        const auto g = static_cast<size_t>(k.deflectionGroup);
        // Load cases 0 and 2 are long-term, 1 and 3 short-term, so the two limits of the row
        // repeat. A negative group skips this and leaves the limits at 0.
        s.DeflectionLimits = {d.DeflectionLimitLong[g], d.DeflectionLimitShort[g],
                              d.DeflectionLimitLong[g], d.DeflectionLimitShort[g]};
        s.DeflectionRatioLimits = {d.DeflectionRatioLong[g], d.DeflectionRatioShort[g],
                                   d.DeflectionRatioLong[g], d.DeflectionRatioShort[g]};
    }
    return s;
}

}  // namespace sub
