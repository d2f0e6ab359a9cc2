#pragma once
// What each member kind of the sub program is, in one table: its name, the code a data file
// stores it by, its figure and its fields' captions in the member window, its groups, how the
// design of a secondary member (kinds 1-13) takes each of its fields (the working values a field
// fills, its limits, what the check clears), its design step and its report block. Every place that
// treats kinds differently reads it here.
#include <array>
#include <cstdint>
#include <string_view>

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

// What a kind of the ground side keeps in its values and beside them, apart from its boxes.
struct ValueLayout {
    bool coverInValue6 = false;      // value 6 is the concrete cover dt
    bool barChoiceInValue2 = false;  // value 2 is a bar choice 0-3; a file's other number reads 0
    // The mat slab's bars (value 2) and edge fixity (value 9) are chosen in the member window,
    // not typed; the fixity picks the figure.
    bool slabChoices = false;
    // The ground beam's support (0 continuous, 1 simple, 2 cantilever) is stored after the
    // values; it picks the figure and the boxes the member window offers.
    bool supportChoice = false;
};

// The captions of a kind's fields in the member window; a field without one has no box.
using FieldCaptions = std::array<std::string_view, 10>;

struct MemberKind {
    std::string_view name;        // as the member window and the report name it, "" no kind
    int16_t code = 0;             // what a data file stores the kind as, 0 for no kind
    const char* figure = "";      // the member window's figure file, "" for none
    int8_t deflectionGroup = -1;  // the general items' deflection limits' row, -1 none
    int8_t checkGroup = -1;       // the group the run marks present and designed, -1 none
    bool usesFactor = false;      // takes the bending increase factor (field 7)
    bool hasSpecies = false;      // names a species
    bool snow = false;            // takes the design snow loads of the general items
    ValueLayout layout{};
    Family family = Family::None;
    SpanRule span = SpanRule::Field;
    DesignStep step = DesignStep::None;
    ReportBlock report = ReportBlock::None;
    ReportFigure reportFigure = ReportFigure::None;
    // The working values the check clears after the sloped span is found (target bits).
    uint32_t cleared = 0;
    std::array<KindField, 10> fields{};
    FieldCaptions captions{};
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
constexpr MemberKind Roof(std::string_view name, int16_t code, const FieldCaptions& captions,
                          const char* figure, int8_t deflection, int8_t group, bool factor,
                          SpanRule span, DesignStep step, uint32_t cleared, bool windChecked,
                          bool slopeChecked, ReportFigure beside) {
    return MemberKind{.name = name,
                      .code = code,
                      .figure = figure,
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
                                 F(LoadDistanceA), slopeChecked ? C(Slope, 0, 90) : F(Slope)},
                      .captions = captions};
}

// The beam and the cantilevered beam take the roof kinds' fields too.
constexpr MemberKind Beam(std::string_view name, int16_t code, const FieldCaptions& captions,
                          const char* figure, int8_t deflection, DesignStep step, uint32_t cleared,
                          KindField distance) {
    return MemberKind{
        .name = name,
        .code = code,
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
                   F(WindCoefficient | PointLoadLong), F(PointLoadShort), distance, F(Slope)},
        .captions = captions};
}

// A kind with no secondary design: its family and what the member window shows of it.
constexpr MemberKind Other(std::string_view name = "", int16_t code = 0,
                           const FieldCaptions& captions = {}, Family family = Family::None,
                           const char* figure = "", bool species = false, ValueLayout layout = {}) {
    return MemberKind{.name = name,
                      .code = code,
                      .figure = figure,
                      .hasSpecies = species,
                      .layout = layout,
                      .family = family,
                      .captions = captions};
}

constexpr uint16_t Bit(int field) {
    return static_cast<uint16_t>(1u << field);
}

// The captions several kinds share, spaced as the member window lines them up.
namespace caption {
constexpr std::string_view RoofWidth = "材幅               ｂ(cm)";
constexpr std::string_view RoofDepth = "材せい             Ｄ(cm)";
constexpr std::string_view RoofSpan = "スパン             Ｌ(cm)";
constexpr std::string_view RoofEave = "軒出               ｌ(cm)";
constexpr std::string_view RoofTributary = "負担幅             Ｗ(cm)";
constexpr std::string_view RoofDeadLoad = "固定荷重           wg(N/m2)";
constexpr std::string_view RoofLiveLoad = "積載荷重           wl(N/m2)";
constexpr std::string_view RoofWind = "風力係数 Ｃ  -:吹上,+:吹下";
constexpr std::string_view Slope = "勾配";
constexpr std::string_view PostWind = "風力係数           Ｃ";
constexpr std::string_view BeamWidth = "材幅              ｂ(cm)";
constexpr std::string_view BeamDepth = "材せい            Ｄ(cm)";
constexpr std::string_view BeamSpan = "スパン            Ｌ(cm)";
constexpr std::string_view BeamTributary = "負担幅            Ｗ(cm)";
constexpr std::string_view BeamDeadLoad = "固定荷重          wg(N/m2)";
constexpr std::string_view BeamLiveLoad = "積載荷重          wl(N/m2)";
constexpr std::string_view BeamPointLoadLong = "長期集中荷重      Pl(N)";
constexpr std::string_view FootingLoad = "合計軸力       Ｗ(kN)";
constexpr std::string_view FootingLength = "基礎長さ       Ｌ(m)";
constexpr std::string_view FootingCover = "               dt(cm)";
constexpr std::string_view GroundBeamTributary = "接地圧負担幅    (m)";
constexpr std::string_view GroundBeamWidth = "梁幅         ｂ (cm)";
constexpr std::string_view GroundBeamDepth = "梁せい       Ｄ (cm)";
constexpr std::string_view GroundBeamSpan1 = "スパン       Ｌ1(m)";
constexpr std::string_view GroundBeamCover = "             dt (cm)";
constexpr std::string_view SillUplift = "引き抜き力     Ｖt(kN)";
constexpr std::string_view SillWidth = "土台有効幅     ｂ (cm)";
constexpr std::string_view SillBolts1 = "ｱﾝｶｰﾎﾞﾙﾄ間距離 ｌ1(cm)";
}  // namespace caption

namespace cap = caption;

constexpr ValueLayout kCovered{.coverInValue6 = true};

inline constexpr std::array<MemberKind, 26> kKinds = {
    Other(),  // 0: no kind
    // 1 rafter, 2 rafter at the eaves
    Roof("たる木一般", 101,
         {cap::RoofWidth, cap::RoofDepth, cap::RoofSpan, cap::RoofTributary, cap::RoofDeadLoad,
          cap::RoofLiveLoad, cap::RoofWind, "", "", cap::Slope},
         "TARUKI0.WMF", 0, 0, true, SpanRule::Field, DesignStep::SimpleSpan, EaveLength, true, true,
         ReportFigure::Rafter),
    Roof("たる木軒先", 102,
         {cap::RoofWidth, cap::RoofDepth, cap::RoofEave, cap::RoofTributary, cap::RoofDeadLoad,
          cap::RoofLiveLoad, cap::RoofWind, "", "", cap::Slope},
         "TARUKI1.WMF", 2, 0, true, SpanRule::EaveLength, DesignStep::Cantilever, EaveLength, true,
         true, ReportFigure::Rafter),
    // 3 purlin, 4 purlin at the eaves, 5 ridge beam, 6 joist
    Roof("母屋一般", 103,
         {cap::RoofWidth, cap::RoofDepth, cap::RoofSpan, cap::RoofTributary, cap::RoofDeadLoad,
          cap::RoofLiveLoad, cap::RoofWind},
         "OKA0.WMF", 0, 1, false, SpanRule::Field, DesignStep::SimpleSpan, EaveLength | Slope, true,
         false, ReportFigure::Purlin),
    Roof("母屋軒先", 104,
         {cap::RoofWidth, cap::RoofDepth, cap::RoofEave, cap::RoofTributary, cap::RoofDeadLoad,
          cap::RoofLiveLoad, cap::RoofWind},
         "OKA1.WMF", 2, 1, false, SpanRule::EaveLength, DesignStep::Cantilever, Slope, true, false,
         ReportFigure::Purlin),
    Roof("棟木", 105,
         {cap::RoofWidth, cap::RoofDepth, cap::RoofSpan, cap::RoofTributary, cap::RoofDeadLoad,
          cap::RoofLiveLoad},
         "OKA0.WMF", 0, 2, false, SpanRule::Field, DesignStep::SimpleSpan,
         EaveLength | Slope | WindCoefficient, false, false, ReportFigure::Purlin),
    Roof("根太", 106,
         {cap::RoofWidth, cap::RoofDepth, cap::RoofSpan, cap::RoofTributary, cap::RoofDeadLoad,
          cap::RoofLiveLoad},
         "OKA0.WMF", 1, 3, true, SpanRule::Field, DesignStep::SimpleSpan,
         EaveLength | Slope | WindCoefficient | SnowLoads, false, false, ReportFigure::Purlin),
    // 7 stud
    MemberKind{.name = "間柱",
               .code = 107,
               .figure = "HASHIRA1.WMF",
               .checkGroup = 4,
               .hasSpecies = true,
               .family = Family::Secondary,
               .step = DesignStep::Stud,
               .report = ReportBlock::Post,
               .cleared = PointLoadShort | AddedLoad | LoadDistanceA | EaveLength | Slope |
                          LiveLoad | DeadLoad | SnowLoads,
               .fields = {kWidth, kDepth, C(Span, 2, 999), kTributary, F(PointLoadLong), F(0),
                          C(WindCoefficient, -2, 2), F(0), F(0), F(0)},
               .captions = {cap::RoofWidth, cap::RoofDepth, "スパン             Lk(cm)",
                            cap::RoofTributary, "鉛直荷重           Ｎ(N)", "", cap::PostWind}},
    // 8: no kind, though the member window gives it a species
    Other("", 0, {}, Family::None, "", true),
    // 9 post
    MemberKind{.name = "柱",
               .code = 201,
               .figure = "HASHIRA3.WMF",
               .checkGroup = 5,
               .hasSpecies = true,
               .family = Family::Secondary,
               .step = DesignStep::Post,
               .report = ReportBlock::Post,
               .cleared = Slope | SnowLoads | DeadLoad | LiveLoad,
               .fields = {kWidth, kDepth, C(Span, 2, 999), F(TributaryWidth), F(PointLoadLong),
                          F(PointLoadShort), C(WindCoefficient, -2, 2), F(AddedLoad),
                          Distance(LoadDistanceA, Bit(7)), F(0)},
               .captions = {"材寸               ｂ(cm)", "材寸               Ｄ(cm)",
                            "材長               Lk(cm)", "風圧力負担幅       Ｗ(cm)",
                            "長期鉛直荷重       Nl(N)", "短期鉛直荷重       Ns(N)", cap::PostWind,
                            "追加荷重           Ｐ(N)", "追加荷重作用点     ａ(cm)"}},
    // 10 beam, 11 cantilevered beam
    Beam("梁", 202,
         {cap::BeamWidth, cap::BeamDepth, cap::BeamSpan, cap::BeamTributary, cap::BeamDeadLoad,
          cap::BeamLiveLoad, cap::BeamPointLoadLong, "短期集中荷重      Ps(N)",
          "集中荷重作用点    ａ(cm)"},
         "OKA4.WMF", 1, DesignStep::Beam, EaveLength | Slope | SnowLoads | WindCoefficient,
         Distance(LoadDistanceA, Bit(6) | Bit(7))),
    Beam("片持ち梁", 203,
         {cap::BeamWidth, cap::BeamDepth, cap::BeamSpan, cap::BeamTributary, cap::BeamDeadLoad,
          cap::BeamLiveLoad, cap::BeamPointLoadLong},
         "OKA2.WMF", 2, DesignStep::CantileverBeam,
         Slope | SnowLoads | WindCoefficient | PointLoadShort, F(LoadDistanceA)),
    // 12 overhanging beam
    MemberKind{.name = "はね出し梁",
               .code = 204,
               .figure = "OKA3.WMF",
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
                          F(PointLoadLong), F(0), F(0)},
               .captions = {cap::BeamWidth, cap::BeamDepth, "スパン１          ａ(cm)",
                            "スパン２          ｂ(cm)", cap::BeamTributary, cap::BeamDeadLoad,
                            cap::BeamLiveLoad, cap::BeamPointLoadLong}},
    // 13 wind beam
    MemberKind{.name = "耐風梁",
               .code = 205,
               .figure = "OKA0.WMF",
               .deflectionGroup = 1,
               .checkGroup = 6,
               .hasSpecies = true,
               .family = Family::Secondary,
               .step = DesignStep::WindBeam,
               .report = ReportBlock::Bending,
               .reportFigure = ReportFigure::Purlin,
               .cleared = Slope | SnowLoads | PointLoadLong | PointLoadShort | DeadLoad | LiveLoad,
               .fields = {kWidth, kDepth, C(Span, 2, 999), kTributary, F(VerticalLineLoad),
                          C(WindCoefficient, -2, 2), F(0), F(0), F(0), F(0)},
               .captions = {"材幅             ｂ(cm)", "材せい           Ｄ(cm)",
                            "スパン           Ｌ(cm)", "風圧力負担幅     Ｗ(cm)",
                            "鉛直等分布荷重   ω(N/cm)", "風力係数         Ｃ"}},
    Other(),  // 14: no kind
    // 15 strip footing, 16 eccentric strip footing, 17 mat slab
    Other("布基礎", 301, {"", "", "", cap::FootingLoad, cap::FootingLength, "", cap::FootingCover},
          Family::StripFooting, "", false, kCovered),
    Other("偏心布基礎", 302,
          {"", "", "", cap::FootingLoad, cap::FootingLength, "ねじり基礎長さ LT(m)",
           cap::FootingCover},
          Family::StripFooting, "", false, kCovered),
    Other("べた基礎", 303,
          {"短辺         Lx(m)", "長辺         Ly(m)", "", "", "", "", "             dt(cm)"},
          Family::MatSlab, "", false,
          {.coverInValue6 = true, .barChoiceInValue2 = true, .slabChoices = true}),
    // 18 mat slab 3, 19 isolated footing, 20 pile footing: no boxes
    Other("べた基礎３", 304, {}, Family::Undesigned, "", false,
          {.coverInValue6 = true, .barChoiceInValue2 = true}),
    Other("独立基礎", 305, {}, Family::Undesigned),
    Other("杭基礎", 306, {}, Family::Undesigned),
    Other(),  // 21: no kind
    // 22 ground beam, long term; 23 short term (its figure by its support)
    Other("地中梁(長期)", 307,
          {cap::GroundBeamTributary, cap::GroundBeamWidth, cap::GroundBeamDepth,
           cap::GroundBeamSpan1, "", "", cap::GroundBeamCover},
          Family::GroundBeam, "CHICYU0.WMF", false, kCovered),
    Other(
        "地中梁(短期)", 308,
        {cap::GroundBeamTributary, cap::GroundBeamWidth, cap::GroundBeamDepth, cap::GroundBeamSpan1,
         "スパン       Ｌ2(m)", "引き抜き力   Ｖt(kN)", cap::GroundBeamCover},
        Family::GroundBeam, "", false, {.coverInValue6 = true, .supportChoice = true}),
    // 24 sill at a corner, 25 sill
    Other("土台隅角部", 309, {cap::SillUplift, cap::SillWidth, "", cap::SillBolts1}, Family::Sill,
          "DODAI0.WMF", true),
    Other("土台一般部", 310,
          {cap::SillUplift, cap::SillWidth, "", cap::SillBolts1, "ｱﾝｶｰﾎﾞﾙﾄ間距離 ｌ2(cm)"},
          Family::Sill, "DODAI1.WMF", true),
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

// A kind a member can have: one a data file can store.
constexpr bool IsMemberKind(int kind) {
    return memberKind(kind).code != 0;
}

}  // namespace sub
