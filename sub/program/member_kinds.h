#pragma once
// What each member kind of the sub program is, in one table: its figure in the member window,
// its groups, how the design of a secondary member (kinds 1-13) takes each of its fields (the
// working values a field fills, its limits, what the check clears), its design step and its
// report block. Every place that treats kinds differently reads it here.
#include <array>
#include <cstdint>

namespace sub {

// The working values of a secondary member a field can fill, as bits.
namespace target {
constexpr uint32_t Width = 1u << 0;
constexpr uint32_t Depth = 1u << 1;
constexpr uint32_t Span = 1u << 2;
constexpr uint32_t EaveLength = 1u << 3;
constexpr uint32_t TributaryWidth = 1u << 4;
constexpr uint32_t DeadLoad = 1u << 5;
constexpr uint32_t LiveLoad = 1u << 6;
constexpr uint32_t WindCoefficient = 1u << 7;
constexpr uint32_t PointLoadLong = 1u << 8;
constexpr uint32_t PointLoadShort = 1u << 9;
constexpr uint32_t LoadDistanceA = 1u << 10;
constexpr uint32_t LoadDistanceB = 1u << 11;
constexpr uint32_t Slope = 1u << 12;
constexpr uint32_t BendingIncreaseFactor = 1u << 13;
constexpr uint32_t AddedLoad = 1u << 14;
constexpr uint32_t VerticalLineLoad = 1u << 15;
// Not from a field: the design snow loads of the general items.
constexpr uint32_t SnowLoads = 1u << 16;
}  // namespace target

// How a secondary member's span is found before its check.
enum class SpanRule : uint8_t {
    Field,         // as entered
    EaveLength,    // the eave length (the cantilevered rafter and purlin)
    LoadDistances  // a + b (the overhanging beam)
};

// The form a secondary member's forces, checks and deflections take.
enum class DesignStep : uint8_t {
    None,             // not a secondary member (or no kind)
    SimpleSpan,       // uniform load on a simple span
    Cantilever,       // uniform load on a cantilever
    Stud,             // axial load and wind on a simple span, buckling about one axis
    Post,             // axial load, wind and an added load, buckling about both axes
    Beam,             // uniform and point load on a simple span
    CantileverBeam,   // uniform and point load on a cantilever
    OverhangingBeam,  // uniform and point load, a span and an overhang
    WindBeam          // vertical and wind load, about both axes
};

// The family of design steps a kind's members go through.
enum class Family : uint8_t {
    None,          // no kind: no step walks it
    Secondary,     // the secondary members' design (kinds 1-13)
    StripFooting,  // strip footings, also eccentric ones
    MatSlab,       // the mat slab
    Undesigned,    // offered in the member window, designed by no step
    GroundBeam,    // ground beams, long and short term (boxes 1 and 2 stored the other way)
    Sill           // sills
};

// The block a designed secondary member writes in the report.
enum class ReportBlock : uint8_t { None, Bending, Post };

// The figure beside a bending member's block: a rafter's (with its slope), a purlin's, a beam's
// (with its point load).
enum class ReportFigure : uint8_t { None, Rafter, Purlin, Beam };

// One field of a secondary member.
struct KindField {
    uint32_t targets = 0;  // the working values it fills (target bits)
    bool checked = false;  // whether the check holds it to [min, max]
    float min = 0, max = 0;
    bool maxIsSpanLessOne = false;  // max is the span less 1 cm (a point load's distance)
    // Checked only when one of these fields (bits by field number) is not 0; 0: always.
    uint16_t checkedWhenAnyOf = 0;
};

struct MemberKind {
    const char* figure = "";      // the member window's figure file, "" for none
    int8_t deflectionGroup = -1;  // the general items' deflection limits' row, -1 none
    int8_t checkGroup = -1;       // the group the run marks present and designed, -1 none
    bool usesFactor = false;      // takes the bending increase factor (field 7)
    bool hasSpecies = false;      // names a species
    bool snow = false;            // takes the design snow loads of the general items
    Family family = Family::None;
    SpanRule span = SpanRule::Field;
    DesignStep step = DesignStep::None;
    ReportBlock report = ReportBlock::None;
    ReportFigure reportFigure = ReportFigure::None;
    // The working values the check clears after the sloped span is found (target bits).
    uint32_t cleared = 0;
    std::array<KindField, 10> fields{};
};

namespace kindtable {

using namespace target;

constexpr KindField F(uint32_t t) {
    return KindField{t};
}
constexpr KindField C(uint32_t t, float min, float max) {
    return KindField{t, true, min, max};
}
// A point load's distance: from 1 to the span less 1, when a point load is given.
constexpr KindField Distance(uint32_t t, uint16_t whenAnyOf) {
    return KindField{t, true, 1, 0, true, whenAnyOf};
}

constexpr KindField kWidth = C(Width, 2, 50);
constexpr KindField kDepth = C(Depth, 2, 90);
constexpr KindField kSpan = C(Span | EaveLength, 2, 999);
constexpr KindField kTributary = C(TributaryWidth, 10, 999);
constexpr KindField kDeadLoad = C(DeadLoad, 0, 50000);
constexpr KindField kLiveLoad = C(LiveLoad, 0, 50000);
constexpr KindField kWind = C(WindCoefficient | PointLoadLong, -2, 2);

// Rafters, purlins, ridge beams and joists share their fields; they differ in which they check
// and clear.
constexpr MemberKind Roof(const char* figure, int8_t deflection, int8_t group, bool factor,
                          SpanRule span, DesignStep step, uint32_t cleared, bool windChecked,
                          bool slopeChecked, ReportFigure beside) {
    return MemberKind{.figure = figure,
                      .deflectionGroup = deflection,
                      .checkGroup = group,
                      .usesFactor = factor,
                      .hasSpecies = true,
                      .snow = true,
                      .family = Family::Secondary,
                      .span = span,
                      .step = step,
                      .report = ReportBlock::Bending,
                      .reportFigure = beside,
                      .cleared = cleared,
                      .fields = {kWidth, kDepth, kSpan, kTributary, kDeadLoad, kLiveLoad,
                                 windChecked ? kWind : F(WindCoefficient | PointLoadLong),
                                 F(PointLoadShort | (factor ? BendingIncreaseFactor : 0u)),
                                 F(LoadDistanceA), slopeChecked ? C(Slope, 0, 90) : F(Slope)}};
}

// The beam and the cantilevered beam take the roof kinds' fields too.
constexpr MemberKind Beam(const char* figure, int8_t deflection, DesignStep step, uint32_t cleared,
                          KindField distance) {
    return MemberKind{
        .figure = figure,
        .deflectionGroup = deflection,
        .checkGroup = 6,
        .hasSpecies = true,
        .snow = true,
        .family = Family::Secondary,
        .step = step,
        .report = ReportBlock::Bending,
        .reportFigure = ReportFigure::Beam,
        .cleared = cleared,
        .fields = {kWidth, kDepth, kSpan, F(TributaryWidth), kDeadLoad, kLiveLoad,
                   F(WindCoefficient | PointLoadLong), F(PointLoadShort), distance, F(Slope)}};
}

// A kind with no secondary design: its family and what the member window shows of it.
constexpr MemberKind Other(Family family = Family::None, const char* figure = "",
                           bool species = false) {
    return MemberKind{.figure = figure, .hasSpecies = species, .family = family};
}

constexpr uint16_t Bit(int field) {
    return static_cast<uint16_t>(1u << field);
}

inline constexpr std::array<MemberKind, 26> kKinds = {
    Other(),  // 0: no kind
    // 1 rafter, 2 rafter at the eaves
    Roof("TARUKI0.WMF", 0, 0, true, SpanRule::Field, DesignStep::SimpleSpan, EaveLength, true, true,
         ReportFigure::Rafter),
    Roof("TARUKI1.WMF", 2, 0, true, SpanRule::EaveLength, DesignStep::Cantilever, EaveLength, true,
         true, ReportFigure::Rafter),
    // 3 purlin, 4 purlin at the eaves, 5 ridge beam, 6 joist
    Roof("OKA0.WMF", 0, 1, false, SpanRule::Field, DesignStep::SimpleSpan, EaveLength | Slope, true,
         false, ReportFigure::Purlin),
    Roof("OKA1.WMF", 2, 1, false, SpanRule::EaveLength, DesignStep::Cantilever, Slope, true, false,
         ReportFigure::Purlin),
    Roof("OKA0.WMF", 0, 2, false, SpanRule::Field, DesignStep::SimpleSpan,
         EaveLength | Slope | WindCoefficient, false, false, ReportFigure::Purlin),
    Roof("OKA0.WMF", 1, 3, true, SpanRule::Field, DesignStep::SimpleSpan,
         EaveLength | Slope | WindCoefficient | SnowLoads, false, false, ReportFigure::Purlin),
    // 7 stud
    MemberKind{.figure = "HASHIRA1.WMF",
               .checkGroup = 4,
               .hasSpecies = true,
               .family = Family::Secondary,
               .step = DesignStep::Stud,
               .report = ReportBlock::Post,
               .cleared = PointLoadShort | AddedLoad | LoadDistanceA | EaveLength | Slope |
                          LiveLoad | DeadLoad | SnowLoads,
               .fields = {kWidth, kDepth, C(Span, 2, 999), kTributary, F(PointLoadLong), F(0),
                          C(WindCoefficient, -2, 2), F(0), F(0), F(0)}},
    // 8: no kind, though the member window gives it a species
    Other(Family::None, "", true),
    // 9 post
    MemberKind{.figure = "HASHIRA3.WMF",
               .checkGroup = 5,
               .hasSpecies = true,
               .family = Family::Secondary,
               .step = DesignStep::Post,
               .report = ReportBlock::Post,
               .cleared = Slope | SnowLoads | DeadLoad | LiveLoad,
               .fields = {kWidth, kDepth, C(Span, 2, 999), F(TributaryWidth), F(PointLoadLong),
                          F(PointLoadShort), C(WindCoefficient, -2, 2), F(AddedLoad),
                          Distance(LoadDistanceA, Bit(7)), F(0)}},
    // 10 beam, 11 cantilevered beam
    Beam("OKA4.WMF", 1, DesignStep::Beam, EaveLength | Slope | SnowLoads | WindCoefficient,
         Distance(LoadDistanceA, Bit(6) | Bit(7))),
    Beam("OKA2.WMF", 2, DesignStep::CantileverBeam,
         Slope | SnowLoads | WindCoefficient | PointLoadShort, F(LoadDistanceA)),
    // 12 overhanging beam
    MemberKind{.figure = "OKA3.WMF",
               .deflectionGroup = 2,
               .checkGroup = 6,
               .hasSpecies = true,
               .family = Family::Secondary,
               .span = SpanRule::LoadDistances,
               .step = DesignStep::OverhangingBeam,
               .report = ReportBlock::Bending,
               .reportFigure = ReportFigure::Beam,
               .cleared = Slope | SnowLoads | WindCoefficient | PointLoadShort,
               .fields = {kWidth, kDepth, C(LoadDistanceA, 2, 999), C(LoadDistanceB, 2, 999),
                          C(TributaryWidth, 0, 200), kDeadLoad, C(LiveLoad, 0, 50000),
                          F(PointLoadLong), F(0), F(0)}},
    // 13 wind beam
    MemberKind{.figure = "OKA0.WMF",
               .deflectionGroup = 1,
               .checkGroup = 6,
               .hasSpecies = true,
               .family = Family::Secondary,
               .step = DesignStep::WindBeam,
               .report = ReportBlock::Bending,
               .reportFigure = ReportFigure::Purlin,
               .cleared = Slope | SnowLoads | PointLoadLong | PointLoadShort | DeadLoad | LiveLoad,
               .fields = {kWidth, kDepth, C(Span, 2, 999), kTributary, F(VerticalLineLoad),
                          C(WindCoefficient, -2, 2), F(0), F(0), F(0), F(0)}},
    Other(),                                   // 14: no kind
    Other(Family::StripFooting),               // 15 strip footing
    Other(Family::StripFooting),               // 16 eccentric strip footing
    Other(Family::MatSlab),                    // 17 mat slab
    Other(Family::Undesigned),                 // 18 mat slab 3
    Other(Family::Undesigned),                 // 19 isolated footing
    Other(Family::Undesigned),                 // 20 pile footing
    Other(),                                   // 21: no kind
    Other(Family::GroundBeam, "CHICYU0.WMF"),  // 22 ground beam, long term
    Other(Family::GroundBeam),                 // 23 ground beam, short term (figure by support)
    Other(Family::Sill, "DODAI0.WMF", true),   // 24 sill at a corner
    Other(Family::Sill, "DODAI1.WMF", true),   // 25 sill
};

inline constexpr MemberKind kNoKind{};

}  // namespace kindtable

// Studs and posts buckle; their strength checks take Fc.
constexpr bool Buckles(const MemberKind& k) {
    return k.step == DesignStep::Stud || k.step == DesignStep::Post;
}

// The row of `kind`; a number outside the table reads as no kind.
constexpr const MemberKind& memberKind(int kind) {
    return kind >= 0 && kind < static_cast<int>(kindtable::kKinds.size())
               ? kindtable::kKinds[static_cast<size_t>(kind)]
               : kindtable::kNoKind;
}

}  // namespace sub
