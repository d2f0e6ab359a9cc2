#include "sub/design/input_checks.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "core/numbers.h"
#include "core/text.h"
#include "sub/design/design_run.h"
#include "sub/design/ground_design.h"
#include "sub/design/member_state.h"
#include "sub/design/run_state.h"

namespace sub {

namespace {

constexpr const char* kInvalid = "の値が不正です。";
constexpr const char* kFieldError = "      Error!  ";
constexpr float kNoUpperBound = std::numeric_limits<float>::max();

// The least value a strength, a section or a span is taken to have: what is not above it cannot
// be divided by or designed with.
constexpr float kLeastPositive = 0.000001f;

// One field of a member check. A check of a value the field does not hold alone (a species'
// strength, a depth less its cover) names its fault in `message` instead of the caption.
struct FieldCheck {
    int field;
    std::string caption;
    float value;
    float min, max;
    std::string message = {};
};

// Runs the checks in field order. Mode 0: the heading before the first failure, then one line
// per failed field; mode 1: no message, 0 at the first failure.
int16_t RunFieldChecks(DesignRun& run, int16_t mode, const std::string& heading,
                       const std::vector<FieldCheck>& checks) {
    bool headingShown = false;
    int16_t result = -1;
    for (const FieldCheck& c : checks) {
        if (InRange(c.value, c.min, c.max) != 0) continue;
        if (mode != 0) return 0;
        if (!headingShown) {
            AppendMessage(heading);
            LeaveOutMember(run, core::Trim(heading));
            headingShown = true;
        }
        AppendMessage(kFieldError + (c.message.empty()
                                         ? core::LeftAlignBytes(c.caption, 28) + kInvalid
                                         : c.message));
        result = 0;
    }
    return result;
}

// A ground-side member's check: one that fails in the check pass leaves the ground side with
// something not designed.
int16_t GroundCheck(DesignRun& run, int16_t mode, int16_t result) {
    if (mode == 0 && result == 0) run.state.GroundLeftOut = true;
    return result;
}

std::string Caption(int16_t kind, int field) {
    return std::string(memberKind(kind).captions[static_cast<size_t>(field)]);
}

// A value that must be above 0 (a quantity the design divides by or takes a root of), failed
// with `message`.
FieldCheck PositiveCheck(int field, float value, const std::string& message) {
    return FieldCheck{field, std::string(), value, kLeastPositive, kNoUpperBound, message};
}

// The strengths of the species row `row` a design divides by: each must be above 0, else the
// member is not designed (a row without strengths, as the sill timbers of the built-in table
// and the rows an import leaves empty, would size it from nothing).
void AddStrengthChecks(std::vector<FieldCheck>& checks, int16_t row,
                       std::initializer_list<int> columns) {
    static const char* const kStrengthNames[kSpeciesColumns] = {"Fc", "Ft", "Fb", "Fs", "Fm",
                                                                "E",  "Fb", "Fs", "E"};
    const SubData& d = subData();
    const auto r = static_cast<size_t>(row);
    for (int c : columns)
        checks.push_back(PositiveCheck(-1, d.SpeciesValues[r][static_cast<size_t>(c)],
                                       "樹種" + core::FormatInteger(row) + "「" +
                                           d.SpeciesNames[r] + "」の " + kStrengthNames[c] + " " +
                                           kInvalid));
}

}  // namespace

int16_t InRange(float value, float min, float max) {
    return min <= value && value <= max ? -1 : 0;
}

void CheckGeneralValue(DesignRun& run, const std::string& name, float value, float min, float max) {
    if (InRange(value, min, max) != 0) return;
    AppendMessage("    Error!    " + name + kInvalid);
    ++run.state.InputErrorCount;
}

void CheckFoundationValue(DesignRun& run, const std::string& name, float value, float min,
                          float max) {
    if (InRange(value, min, max) != 0) return;
    AppendMessage("    Warning!  " + name + kInvalid);
    ++run.state.FoundationWarningCount;
}

void CheckGeneralItems(DesignRun& run) {
    const SubData& d = subData();
    AppendMessage("一般事項入力のチェックを行います。");
    CheckGeneralValue(run, "基準風速", d.BaseWindSpeed, 25, 50);
    // A snow load below 0 (or none a single holds) is no load; the long-term one counts only in
    // a heavy-snow area.
    if (d.HeavySnowArea != 0)
        CheckGeneralValue(run, "長期積雪荷重", d.SnowLoadLong, 0, kNoUpperBound);
    CheckGeneralValue(run, "短期積雪荷重", d.SnowLoadShort, 0, kNoUpperBound);
    CheckFoundationValue(run, "建物総重量", d.BuildingWeight, 0.1f, 90000);
    CheckGeneralValue(run, "最高高さ", d.MaxHeight, 1, 50);
    CheckGeneralValue(run, "軒高", d.EavesHeight, 1, 50);
    CheckFoundationValue(run, "地盤支持力", d.SoilBearingCapacity, 0.1f, 10000);
    if (d.FoundationKind == 1) {
        CheckFoundationValue(run, "布基礎全長 ΣＬ", d.StripTotalLength, 0.1f, 1000);
        CheckFoundationValue(run, "布基礎根入れ深さ Ｈ１", d.StripEmbedment, 0.1f, 200);
        CheckFoundationValue(run, "布基礎立上り高さ Ｈ２", d.StripRiserHeight, 0.1f, 100);
        CheckFoundationValue(run, "布基礎立上り部幅 ｂ", d.StripRiserWidth, 2, 100);
    } else {
        CheckFoundationValue(run, "べた基礎版面積 Ａ", d.MatSlabArea, 0.1f, 10000);
        CheckFoundationValue(run, "べた基礎重量 ＷF", d.MatSlabWeight, 0.1f, 10000);
    }
    CheckFoundationValue(run, "基礎底版厚 ｔ", d.SlabThickness, 0.1f, 100);
    CheckFoundationValue(run, "基礎の安全率ｎ", d.FootingSafetyFactor, 0.9999f, 3);
    // The bars and the shear of every footing, slab and ground beam are sized by the chosen
    // grades' allowable stresses.
    const auto rebar = static_cast<size_t>(std::clamp<int16_t>(d.RebarGrade, 0, 2));
    const auto concrete = static_cast<size_t>(std::clamp<int16_t>(d.ConcreteGrade, 0, 4));
    CheckFoundationValue(run, "鉄筋の許容引張応力度 Lft", d.RebarTensionLong[rebar], kLeastPositive,
                         kNoUpperBound);
    CheckFoundationValue(run, "鉄筋の許容引張応力度 Sft", d.RebarTensionShort[rebar],
                         kLeastPositive, kNoUpperBound);
    CheckFoundationValue(run, "コンクリートの許容せん断応力度 Lfs", d.ConcreteShearLong[concrete],
                         kLeastPositive, kNoUpperBound);
    CheckFoundationValue(run, "コンクリートの許容せん断応力度 Sfs", d.ConcreteShearShort[concrete],
                         kLeastPositive, kNoUpperBound);
    CheckGeneralValue(run, "基本設定：Ｚの低減率", d.SectionReductionZ, 0, 90);
    CheckGeneralValue(run, "基本設定：Ａの低減率", d.SectionReductionA, 0, 90);
    CheckGeneralValue(run, "基本設定：Ｉの低減率", d.SectionReductionI, 0, 90);
    CheckGeneralValue(run, "変形増大係数", d.CreepFactor, 0.000001f, 9);
    if (run.state.FoundationWarningCount != 0)
        AppendMessage("    基礎、地中梁の計算は行えません。");
    // The check's "ＯＫ！" only when no line of this run so far is an error.
    if (run.state.InputErrorCount == 0 && !MessagesHoldError()) AppendMessage("    ＯＫ！");
}

int16_t CheckSecondaryMember(DesignRun& run, MemberDesignState& s, int16_t mode) {
    const int16_t kind = s.Kind;
    const MemberKind& k = memberKind(kind);
    if (k.span == SpanRule::EaveLength) s.Span = s.EaveLength;
    if (k.span == SpanRule::LoadDistances) s.Span = s.LoadDistanceA + s.LoadDistanceB;
    s.SlopedSpan =
        s.Slope > 0.000001f ? s.Span * std::sqrt(10.0f * 10.0f + s.Slope * s.Slope) / 10 : s.Span;

    const auto& v = s.Values;
    auto field = [&](int j, float min, float max) {
        return FieldCheck{j, Caption(kind, j), v[static_cast<size_t>(j)], min, max};
    };
    std::vector<FieldCheck> checks;
    if (k.step == DesignStep::None) {
        // A number without a kind: its section is checked as any kind's, fields 2-9 cannot be
        // right, and the record is never designed.
        DesignInternalError(run, 730);
        const KindField& width = kindtable::kWidth;
        const KindField& depth = kindtable::kDepth;
        checks.push_back(field(0, width.min, width.max));
        checks.push_back(field(1, depth.min, depth.max));
        const float never = 0;
        for (int j = 2; j < kFieldCount; ++j)
            checks.push_back(FieldCheck{j, Caption(kind, j), never, 1, 0});
        if (mode == 0) RunFieldChecks(run, mode, s.Heading, checks);
        DesignInternalError(run, 731);
        return 0;
    }
    for (int j = 0; j < kFieldCount; ++j) {
        const KindField& f = k.fields[static_cast<size_t>(j)];
        if (!f.checked) continue;
        if (f.checkedWhenAnyOf != 0) {
            bool given = false;
            for (int p = 0; p < kFieldCount; ++p)
                if ((f.checkedWhenAnyOf & (1u << p)) != 0 &&
                    std::fabs(v[static_cast<size_t>(p)]) > 0.000001f)
                    given = true;
            if (!given) continue;
        }
        checks.push_back(field(j, f.min, f.maxIsSpanLessOne ? s.Span - 1 : f.max));
    }
    SetTargets(s, k.cleared, 0);
    // Every kind bends and shears its section and deflects by E; studs and posts also buckle.
    // Rafters and joists take their bending strength times the increase factor.
    if (k.usesFactor)
        checks.push_back(
            PositiveCheck(7, s.BendingIncreaseFactor, "Fb 割増係数" + std::string(kInvalid)));
    const auto row = static_cast<int16_t>(std::clamp<int>(s.Species, 1, kSpeciesCount));
    if (Buckles(k))
        AddStrengthChecks(checks, row, {0, 2, 3, 5});
    else
        AddStrengthChecks(checks, row, {2, 3, 5});
    const int16_t result = RunFieldChecks(run, mode, s.Heading, checks);
    const auto group = static_cast<size_t>(k.checkGroup);
    run.state.MemberGroupPresent[group] = -1;
    if (result != 0) run.state.MemberGroupDesigned[group] = -1;
    return result;
}

int16_t CheckMatSlab(DesignRun& run, int16_t mode, MemberRecord& m, const std::string& heading) {
    const float lx = m.Values[0], ly = m.Values[1];
    int16_t result =
        RunFieldChecks(run, mode, heading,
                       {{0, Caption(17, 0), lx, 0.1f, 100}, {1, Caption(17, 1), ly, 0.1f, 100}});
    if (result == 0) return GroundCheck(run, mode, 0);
    if (lx > ly) {
        if (mode == 0) {
            AppendMessage(heading);
            LeaveOutMember(run, core::Trim(heading));
            AppendMessage(std::string(kFieldError) + "      Lx < Ly で入力して下さい。");
        }
        return GroundCheck(run, mode, 0);
    }
    // The y bars lie the cover and a bar below the slab's face: the slab's depth must be left
    // above them, or the bars it needs come out of no lever arm.
    const float offset = MatSlabBarOffset(m.Values[2]);
    const float depthY = subData().SlabThickness - m.Values[6] - offset;
    return GroundCheck(
        run, mode,
        RunFieldChecks(run, mode, heading,
                       {PositiveCheck(6, depthY,
                                      "      dt < ｔ - " + core::FormatFixedDecimals(offset, 1) +
                                          " で入力して下さい。")}));
}

int16_t CheckGroundBeam(DesignRun& run, int16_t mode, MemberRecord& m, const std::string& heading) {
    const int16_t kind = m.Kind;
    auto& v = m.Values;
    // Box 1 is stored in Values[2] and box 2 in Values[1].
    auto box = [&v](int k) -> float& {
        return v[static_cast<size_t>(k == 1 ? 2 : k == 2 ? 1 : k)];
    };
    auto roundBars = [](float x) { return static_cast<float>(std::nearbyint(x)); };
    std::vector<FieldCheck> checks;
    if (!(kind == 23 && m.GroundBeamType != 0))
        checks.push_back({0, Caption(kind, 0), box(0), 0.001f, 100});
    checks.push_back({1, Caption(kind, 1), box(1), 1, 100});
    checks.push_back({2, Caption(kind, 2), box(2), 1, 300});
    checks.push_back({3, Caption(kind, 3), box(3), 0.01f, 100});
    if (kind == 23) {
        if (m.GroundBeamType != 2) checks.push_back({4, Caption(kind, 4), box(4), 0.01f, 100});
        checks.push_back({5, Caption(kind, 5), box(5), 0.0001f, 10000});
    } else {
        box(4) = 0;
        box(5) = 0;
    }
    checks.push_back({6, Caption(kind, 6), box(6), 0.1f, 100});
    // A main-bar code names its bars by count × 100 + diameter; a diameter without a bar size
    // (10 to 19 mm) fails as an out-of-range code would.
    auto barCode = [&](int k) {
        const float code = roundBars(box(k));
        if (code < 0.1f || code > 32767) return code;
        const int32_t diameter = static_cast<int32_t>(code) % 100;
        return diameter >= 10 && diameter <= 19 ? code : 0.0f;
    };
    checks.push_back({7, "上部主筋", barCode(7), 0.1f, 32767});
    checks.push_back({8, "下部主筋", barCode(8), 0.1f, 32767});
    checks.push_back({9, "ＳＴ", roundBars(box(9)), -32768, 32767});
    // The lever arm is 7/8 of the depth less the cover.
    checks.push_back(PositiveCheck(6, box(2) - box(6), "      dt < Ｄ で入力して下さい。"));
    return GroundCheck(run, mode, RunFieldChecks(run, mode, heading, checks));
}

int16_t CheckSill(DesignRun& run, int16_t mode, MemberRecord& m, const std::string& heading) {
    const int16_t kind = m.Kind;
    auto& v = m.Values;
    std::vector<FieldCheck> checks{{0, Caption(kind, 0), v[0], 0.0001f, 10000},
                                   {1, Caption(kind, 1), v[1], 1, 100},
                                   {3, Caption(kind, 3), v[3], 1, 1000}};
    if (kind == 25)
        checks.push_back({4, Caption(kind, 4), v[4], 1, 1000});
    else
        v[4] = 0;
    // The depth for shear and for bending divides by Fs and Fb (a species outside the table
    // reads as species 1, as the design reads it).
    const int16_t species = m.Species >= 1 && m.Species <= kSpeciesCount ? m.Species : int16_t{1};
    AddStrengthChecks(checks, species, {3, 2});
    return GroundCheck(run, mode, RunFieldChecks(run, mode, heading, checks));
}

int16_t CheckStripFooting(DesignRun& run, int16_t mode, MemberRecord& m,
                          const std::string& heading) {
    const int16_t kind = m.Kind;
    auto& v = m.Values;
    std::vector<FieldCheck> checks{{3, Caption(kind, 3), v[3], 0.0001f, 10000},
                                   {4, Caption(kind, 4), v[4], 0.1f, 1000}};
    if (kind == 16)
        checks.push_back({5, Caption(kind, 5), v[5], 0.1f, 1000});
    else
        v[5] = 0;
    // The base and the riser take their lever arms from their depths less the cover.
    const SubData& d = subData();
    checks.push_back(PositiveCheck(6, d.SlabThickness - v[6], "      dt < ｔ で入力して下さい。"));
    checks.push_back(PositiveCheck(6, d.StripEmbedment + d.StripRiserHeight - v[6],
                                   "      dt < Ｈ１ + Ｈ２ で入力して下さい。"));
    return GroundCheck(run, mode, RunFieldChecks(run, mode, heading, checks));
}

}  // namespace sub
