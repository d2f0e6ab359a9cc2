#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <regex>
#include <type_traits>

#include "core/general_items.h"
#include "core/plan.h"
#include "core/numbers.h"
#include "core/text.h"
#include "datafile/section_state.h"
#include "print/sub_files.h"
#include "print/sub_results.h"
#include "report_engine/line_engine.h"
#include "print/metafile.h"
#include "sub/design/calc_run.h"
#include "sub/design/design_steps.h"
#include "sub/design/ground_design.h"
#include "sub/design/member_state.h"
#include "sub/design/report_driver.h"
#include "sub/design/tests/design_test_util.h"
#include "sub/program/member_kinds.h"
#include "sub/program/sub_file.h"

namespace {

using designtest::DesignFixture;
using Lines = std::vector<std::string>;

class SubGroundDesign : public DesignFixture {
  protected:
    void SetUp() override {
        DesignFixture::SetUp();
        ValidGeneralItems();
        services_.steps = sub::ProgramDesignSteps();
        services_.groundFigures = sub::ProgramGroundFigures();
    }
    void TearDown() override {
        services_.groundFigures = sub::ProgramGroundFigures();
        DesignFixture::TearDown();
    }
    // The check pass of the steps, then `write` in file mode: the lines written (markers too).
    Lines ToFile(const std::function<void(sub::DesignRun&)>& write) {
        sub::PrepareCalculation(*run_);
        services_.steps.GroundBeamStep(*run_, 0);
        services_.steps.SillStep(*run_, 0);
        if (sub::subData().FoundationKind == 1)
            sub::StripFootingStep(*run_, 0);
        else
            sub::MatSlabStep(*run_, 0);
        sub::ClearMessages();
        return WriteToFile([this, &write] {
            write(*run_);
            sub::OutputReportPage(*run_);
        });
    }
    // The last member of T's family designed again as its step designs it in report mode (its
    // working record, without its block).
    template <class T>
    T Designed() {
        const sub::SubData& d = sub::subData();
        for (int32_t i = d.MemberCount[0] - 1; i >= 0; --i) {
            const sub::MemberRecord& m = d.Members[i];
            const sub::Family family = sub::memberKind(m.Kind).family;
            int16_t number = 0;
            for (int32_t j = 0; j <= i; ++j)
                if (d.Members[j].Kind == m.Kind) ++number;
            std::optional<T> s;
            if constexpr (std::is_same_v<T, sub::GroundBeamState>) {
                if (family == sub::Family::GroundBeam)
                    s = sub::GroundBeamMember(*run_, 1, m, number);
            } else if constexpr (std::is_same_v<T, sub::SillState>) {
                if (family == sub::Family::Sill) s = sub::SillMember(*run_, 1, m, number);
            } else if constexpr (std::is_same_v<T, sub::StripFootingState>) {
                if (family == sub::Family::StripFooting)
                    s = sub::StripFootingMember(*run_, 1, sub::StripFootingGeneralOf(d), m, number);
            } else {
                if (family == sub::Family::MatSlab)
                    s = sub::MatSlabMember(*run_, 1, sub::MatLoadsOf(d), m, number);
            }
            if (!s) continue;
            return *s;
        }
        ADD_FAILURE() << "no designed member of the family";
        return T{};
    }
    static std::string Find(const Lines& lines, const std::string& text, size_t from = 0) {
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return lines[i];
        return "";
    }
    static int Count(const Lines& lines, const std::string& text) {
        int n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    static void MatItems(float weight, float area) {
        sub::SubData& d = sub::subData();
        d.FoundationKind = 2;
        d.BuildingWeight = weight;
        d.MatSlabArea = area;
        d.MatRiserWeight = 0;
        d.MatFirstFloorWeight = 0;
        d.MatSlabWeight = 0;
        d.MatLiveLoad = 0;
        d.FootingSafetyFactor = 1;
        d.SlabThickness = 20;
    }
};

// ---- ground beams

TEST_F(SubGroundDesign, GroundBeamKindsInOrderTypesAndBars) {
    // Values: width, depth, b, L1, L2, VT, dt, top bars, bottom bars, stirrups.
    AddMember(23, "S1", 0, {0.5f, 60, 15, 2, 2, 20, 6, 313, 313, 0});
    sub::subData().Members[0].GroundBeamType = 1;
    AddMember(22, "L1", 0, {0.5f, 60, 15, 2, 0, 0, 6, 313, 213, 10200});
    sub::subData().Members[1].GroundBeamType = 2;
    AddMember(23, "S2", 0, {0.5f, 60, 15, 2, 3, 20, 6, 313, 313, 10200});
    const Lines lines = ToFile(sub::WriteGroundBeamSection);

    // The long-term beam first, then the short-term ones in list order, numbered in their kind.
    const Lines messages = MessageLines();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[1].rfind("    " + sub::MemberHeading(22, 1, "L1", 15), 0), 0u)
        << messages[1];
    EXPECT_EQ(messages[2].rfind("    " + sub::MemberHeading(23, 1, "S1", 15), 0), 0u)
        << messages[2];
    EXPECT_EQ(messages[3].rfind("    " + sub::MemberHeading(23, 2, "S2", 15), 0), 0u)
        << messages[3];
    EXPECT_EQ(sub::subData().Members[1].GroundBeamType, 0);  // a long-term beam has no load type
    EXPECT_EQ(sub::subData().Members[0].Values[0], 0.0f);    // type 1 carries no ground reaction
    EXPECT_EQ(lines.front(), ";Tstart-地中梁");
    EXPECT_EQ(lines.back(), ";Tend-地中梁");
    EXPECT_EQ(Count(lines, ";F-ChiCyuu 0 16 "), 1);
    EXPECT_EQ(Count(lines, ";F-ChiCyuu 2 21 "), 1);  // type 1
    EXPECT_EQ(Count(lines, ";F-ChiCyuu 1 21 "), 1);  // type 0

    // Type 1 with L1 = L2: the shear names L1, the moment L2, and M = Q × L2.
    EXPECT_NE(Find(lines, "Q   = VT×L1 / (L1 + L2) = 10.00 (kN)"), "");
    EXPECT_NE(Find(lines, "M   = Q×L2              = 20.00 (kN･m)"), "");
    EXPECT_NE(Find(lines, "ＳＴ：使わない"), "");
    // 3-D13 gives 3.81 cm².
    EXPECT_NE(Find(lines, "≦ 3.81 [3-D13] OK"), "");
}

TEST_F(SubGroundDesign, GroundBeamMomentsMatchTheHandComputation) {
    // ω = fe × width = 50 × 0.5 = 25 kN/m over 2 m: ML = ωL²/8 = 12.5, QL = ωL/2 = 25;
    // j = 7/8 × (60 − 6) = 47.25 cm.
    AddMember(22, "L1", 0, {0.5f, 60, 15, 2, 0, 0, 6, 313, 213, 10200});
    ToFile(sub::WriteGroundBeamSection);
    const sub::GroundBeamState s = Designed<sub::GroundBeamState>();
    const double omega = 50 * 0.5, ml = omega * 4 / 8, ql = omega * 2 / 2, j = 54 * 7.0 / 8;
    EXPECT_NEAR(s.Omega, omega, 1e-5);
    EXPECT_NEAR(s.ML, ml, 1e-4);
    EXPECT_NEAR(s.QL, ql, 1e-4);
    EXPECT_NEAR(s.AtLong, ml * 1000 / (195 * j), 1e-4);
    EXPECT_NEAR(s.ShearRatioLong, ql * 10 / (0.7 * 15 * j), 1e-5);
    EXPECT_EQ(MessageLines().back().substr(MessageLines().back().size() - 4), "  OK");
}

TEST_F(SubGroundDesign, ShortTermBeamOfTypeZeroAddsThePullOut) {
    // Type 0: Q = QL + VT, Ms = ML + VT × L1; L2 > L1 gives M = ML2.
    AddMember(23, "S1", 0, {0.5f, 60, 15, 2, 3, 20, 6, 313, 316, 10200});
    const Lines lines = ToFile(sub::WriteGroundBeamSection);
    const sub::GroundBeamState s = Designed<sub::GroundBeamState>();
    const float omega = 25, ml2 = 9 * omega / 12;
    EXPECT_NEAR(s.M, ml2, 1e-4);
    EXPECT_NEAR(s.Q, omega + 20, 1e-4);
    EXPECT_NEAR(s.Ms, 20 * 2 + ml2, 1e-4);
    EXPECT_NEAR(s.BottomArea, 3 * 1.99f, 1e-5);
    EXPECT_NE(Find(lines, "atS = Ms / (Sft×j)     = "), "");
    EXPECT_NE(Find(lines, "ω = 地盤支持力 × 負担幅 = 25.000 (kN/m)"), "");
}

TEST_F(SubGroundDesign, GroundBeamChecksRejectBarsWithoutASize) {
    AddMember(22, "L1", 0, {0.5f, 60, 15, 2, 0, 0, 6, 309, 213, 10200});  // D9 has no bar size
    AddMember(22, "L2", 0, {0.5f, 60, 15, 2, 0, 0, 6, 320, 213, 10200});  // nor D20
    AddMember(22, "L3", 0, {0.5f, 60, 15, 2, 0, 0, 6, 319, 210, 10200});
    sub::PrepareCalculation(*run_);
    sub::GroundBeamStep(*run_, 0);
    const Lines messages = MessageLines();
    EXPECT_EQ(
        std::count(messages.begin(), messages.end(),
                   "      Error!  " + core::LeftAlignBytes("上部主筋", 28) + "の値が不正です。"),
        2);
    EXPECT_EQ(run_->state.GroundBeamsDesigned, -1);  // the third passed
}

TEST_F(SubGroundDesign, MatGroundBeamsTakeTheMatLoad) {
    MatItems(100, 10);  // ω2 = 10 kN/m²
    AddMember(22, "L1", 0, {0.5f, 60, 15, 2, 0, 0, 6, 313, 213, 10200});
    const Lines lines = ToFile(sub::WriteGroundBeamSection);
    EXPECT_NE(Find(lines, "ω = ω2 × 負担幅 = 5.000 (kN/m)"), "");
    EXPECT_EQ(Find(lines, "地盤支持力："), "");
}

TEST_F(SubGroundDesign, NoValidGroundBeamNoSection) {
    AddMember(22, "L1", 0, {0.5f, 0, 15, 2, 0, 0, 6, 313, 213, 10200});
    const Lines lines = ToFile(sub::WriteGroundBeamSection);
    EXPECT_TRUE(lines.empty());
}

// ---- sills

TEST_F(SubGroundDesign, SillForcesStrengthsAndDepths) {
    AddMember(24, "C", 1, {10, 10.5f, 0, 20, 0});
    AddMember(25, "G", 1, {10, 10.5f, 0, 40, 40});
    AddMember(25, "H", 1, {12, 10.5f, 0, 30, 60});  // the longer distance second
    const Lines lines = ToFile(sub::WriteSillSection);
    // Sills only: start marker, a page marker, the heading and a blank line, each block with its
    // marker, the end marker.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], ";Tstart-土台");
    EXPECT_EQ(lines[1], sub::kPageMarker);
    EXPECT_EQ(lines[2], " 3.6.4. 土台の設計");
    EXPECT_EQ(lines[3], " ");
    EXPECT_EQ(lines.back(), ";Tend-土台");
    EXPECT_EQ(Count(lines, ";F-Dodai 0 14 "), 1);
    EXPECT_EQ(Count(lines, ";F-Dodai 1 14 "), 2);
    EXPECT_NE(Find(lines, "Fs = 2.40 (N/mm~A2~B)"), "");
    EXPECT_NE(Find(lines, "Fb = 28.20 (N/mm~A2~B)"), "");
    EXPECT_NE(
        Find(lines, "Sfs = 2.00×Fs／3 = 1.60 (N/mm~A2~B)     Sfb = 2.00×Fb／3 = 18.80 (N/mm~A2~B)"),
        "");
    EXPECT_NE(Find(lines, "M   = Q×L1   = 200.00 (kN･cm)"), "");
    EXPECT_NE(Find(lines, "Q   = VT×L1 / (L1 + L2)    = 5.00 (kN)"), "");
    EXPECT_NE(Find(lines, "M   = Q×L2                 = 200.00 (kN･cm)"), "");
    // l2 > l1: the larger reaction 12 × 60 / 90 = 8 kN over the shorter distance 30 cm.
    EXPECT_NE(Find(lines, "Q   = VT×L2 / (L1 + L2)    = 8.00 (kN)"), "");
    EXPECT_NE(Find(lines, "M   = Q×L1                 = 240.00 (kN･cm)"), "");
    const sub::SillState s = Designed<sub::SillState>();
    // hmin is the larger depth rounded up to a millimetre.
    const float larger = std::max(s.MinDepthShear, s.MinDepthBending);
    EXPECT_GE(s.MinDepth, larger - 1e-4f);
    EXPECT_LT(s.MinDepth, larger + 0.1f);
    EXPECT_NEAR(s.MinDepthBending, std::sqrt(6 * 240 / (10.5 * 18.8) * 10), 1e-4);
    EXPECT_TRUE(MessageLines().size() == 1u);  // the section line; no verdicts for sills
}

// A sill sized from a species without a shear or bending strength (the built-in sill timber
// 桧土台 holds only Fc; an import leaves species 10 to 12 empty; a strength typed below 0) has no
// depth: the check pass refuses it under its heading, naming the species and the strength, the
// run's end names it as left out, and the report holds no depth for it, only the notice.
TEST_F(SubGroundDesign, SillsOfASpeciesWithoutStrengthsAreLeftOutAndNamed) {
    sub::SubData& d = sub::subData();
    d.SpeciesValues[3][2] = -28.2f;  // 栂: Fb below 0
    d.SpeciesNames[10].clear();
    d.SpeciesValues[10] = {};  // as an import leaves it
    struct Case {
        int16_t kind, species;
        const char* name;
        Lines faults;  // the check pass's lines under the heading
    };
    const Case cases[] = {
        {24,
         8,
         "C8",
         {"樹種8「桧土台」の Fs の値が不正です。", "樹種8「桧土台」の Fb の値が不正です。"}},
        {25,
         9,
         "G9",
         {"樹種9「ヒバ土台」の Fs の値が不正です。", "樹種9「ヒバ土台」の Fb の値が不正です。"}},
        {25, 3, "G3", {"樹種3「栂(無等級)」の Fb の値が不正です。"}},
        {24, 10, "C10", {"樹種10「」の Fs の値が不正です。", "樹種10「」の Fb の値が不正です。"}},
        {24, 1, "C1", {}},
    };
    for (const Case& c : cases) AddMember(c.kind, c.name, c.species, {10, 10.5f, 0, 20, 30});
    std::string data = Work() + "sills.J2d";
    ASSERT_TRUE(sub::SaveSubDataFile(data));
    run_ = sub::CalculateCurrentData(services_);

    const Lines messages = MessageLines();
    std::vector<std::string> leftOut;
    int16_t numbers[2] = {0, 0};
    for (const Case& c : cases) {
        const int16_t number = ++numbers[c.kind - 24];
        const std::string heading = sub::MemberHeading(c.kind, number, c.name, 13);
        const auto at = std::find(messages.begin(), messages.end(), heading);
        if (c.faults.empty()) {
            EXPECT_EQ(at, messages.end()) << c.name;
            continue;
        }
        leftOut.push_back(core::Trim(heading));
        ASSERT_NE(at, messages.end()) << c.name;
        ASSERT_LE(static_cast<size_t>(messages.end() - at), messages.size());
        for (size_t k = 0; k < c.faults.size(); ++k)
            EXPECT_EQ(*(at + 1 + static_cast<std::ptrdiff_t>(k)), "      Error!  " + c.faults[k])
                << c.name;
    }
    std::sort(leftOut.begin(), leftOut.end());
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], "終了しました。");
    const std::string last = messages.back();
    EXPECT_EQ(last.rfind("計算から除いた部材があります：", 0), 0u) << last;
    for (const std::string& member : leftOut) EXPECT_NE(last.find(member), std::string::npos);

    // The report: the one sill with strengths is sized; none is sized from nothing.
    const Lines report = FileLines(Work() + "sills.J2O");
    EXPECT_EQ(Count(report, "最小梁せい             hmin = "), 1);
    EXPECT_EQ(Count(report, "3276.7"), 0);
    EXPECT_EQ(Count(report, "*****"), 0);
    EXPECT_EQ(Count(report, "次の部材はこの計算書に含まれていません。"), 1);
    for (const std::string& member : leftOut) EXPECT_EQ(Count(report, member), 1) << member;
}

TEST_F(SubGroundDesign, SillsAreDesignedWhateverTheFoundationWarnings) {
    AddMember(24, "C", 1, {10, 10.5f, 0, 20, 0});
    AddMember(22, "L1", 0, {0.5f, 60, 15, 2, 0, 0, 6, 313, 213, 10200});
    sub::PrepareCalculation(*run_);
    run_->state.FoundationWarningCount = 1;
    sub::GroundBeamStep(*run_, 0);
    sub::SillStep(*run_, 0);
    EXPECT_EQ(run_->state.GroundBeamsDesigned, 0);
    EXPECT_EQ(run_->state.SillsDesigned, -1);
}

// ---- strip footings

TEST_F(SubGroundDesign, WidthGrid) {
    const std::vector<std::pair<float, float>> cases = {{0.30f, 45}, {0.45f, 45}, {0.50f, 60},
                                                        {0.62f, 75}, {-1.0f, 45}, {327.66f, 32775}};
    for (const auto& [b, width] : cases) EXPECT_EQ(sub::FootingWidthOf(b), width) << b;
    EXPECT_FALSE(sub::IsFootingWidth(sub::FootingWidthOf(327.67f)));
}

TEST_F(SubGroundDesign, StripFootingsHoldTheirLoadsOnTheirWidth) {
    sub::SubData& d = sub::subData();
    d.StripRiserWidth = 15;
    // fe' = 50 − 24 × 20 / 100 = 45.2; riser weight per metre 15 × 40 × 24 / 10000 = 1.44 kN.
    AddMember(15, "F1", 0, {0, 0, 0, 21.16f, 1, 0, 5});
    AddMember(16, "E1", 0, {0, 0, 0, 21.16f, 1, 6, 5});
    AddMember(15, "F2", 0, {0, 0, 0, 30, 3, 0, 5});
    AddMember(16, "E2", 0, {0, 0, 0, 30, 3, 1, 5});
    AddMember(16, "E3", 0, {0, 0, 0, 30, 3, 12, 5});
    AddMember(15, "F3", 0, {0, 0, 0, 500, 2, 0, 5});
    const Lines lines = ToFile(sub::WriteFoundationSection);
    EXPECT_EQ(lines.front(), ";Tstart-基礎");
    EXPECT_EQ(lines.back(), ";Tend-基礎");
    EXPECT_EQ(Count(lines, ";F-Nuno 0 10 "), 1);
    EXPECT_EQ(Count(lines, ";F-Nuno 1 13 "), 3);
    EXPECT_EQ(Count(lines, ";F-Nuno 2 23 "), 3);
    EXPECT_EQ(Count(lines, "  個別基礎幅、基礎配筋の検討"), 1);
    // Width 60 with b = 15: l = 22.5 on both sides, 45 on one side.
    EXPECT_NE(Find(lines, "l  = 22.5 (cm)"), "");
    EXPECT_NE(Find(lines, "l  = 45.0 (cm)"), "");
    // α: 3.12 → 2.0 (LT 1 m), 1.48 as it is (LT 6 m), 0.91 → 1.0 (LT 12 m).
    EXPECT_NE(Find(lines, "α = 4 / [{M/(Q×d)} + 1]     = 3.12 → 2.0"), "");
    EXPECT_NE(Find(lines, "α = 4 / [{M/(Q×d)} + 1]     = 1.48"), "");
    EXPECT_EQ(Find(lines, "α = 4 / [{M/(Q×d)} + 1]     = 1.48 →"), "");
    EXPECT_NE(Find(lines, "α = 4 / [{M/(Q×d)} + 1]     = 0.91 → 1.0"), "");
    EXPECT_NE(Find(lines, " D10＠300"), "");

    // Each footing that reads OK holds n × (W + W2) on fe' × L × B, from its printed values.
    const std::regex width(
        R"(   = ([0-9.]+)×\(([0-9.]+)\+([0-9.]+)\)/\(([0-9.-]+)×([0-9.]+)\) = [0-9.]+ → ([0-9]+) \(cm\))");
    const Lines messages = MessageLines();
    int ok = 0, checked = 0;
    for (const std::string& m : messages)
        ok += m.size() > 4 && m.substr(m.size() - 4) == "  OK" ? 1 : 0;
    for (const std::string& l : lines) {
        std::smatch g;
        if (!std::regex_search(l, g, width) || l.find("    B = ") != std::string::npos) continue;
        const double n = std::stod(g[1]), w = std::stod(g[2]), w2 = std::stod(g[3]),
                     fe = std::stod(g[4]), len = std::stod(g[5]), b = std::stod(g[6]);
        EXPECT_LE(n * (w + w2), fe * len * b / 100 + 0.01) << l;
        ++checked;
    }
    EXPECT_EQ(checked, 6);
    EXPECT_GE(ok, 1);
}

// A footing's design holds nothing of another's: a strip footing designed after an eccentric
// one (whose torsion values it does not compute) gets what it gets alone, and the eccentric one
// designed again gets what it got.
TEST_F(SubGroundDesign, AFootingDesignedAfterAnotherGetsWhatItGetsAlone) {
    sub::SubData& d = sub::subData();
    d.StripRiserWidth = 15;
    AddMember(16, "E1", 0, {0, 0, 0, 21.16f, 1, 6, 5});
    AddMember(15, "F1", 0, {0, 0, 0, 30, 2, 0, 5});
    const sub::StripFootingGeneral g = sub::StripFootingGeneralOf(d);
    auto design = [&](int32_t i) {
        const std::optional<sub::StripFootingState> s =
            sub::StripFootingMember(*run_, 1, g, d.Members[i], 1);
        EXPECT_TRUE(s.has_value()) << d.Members[i].Name;
        return s.value_or(sub::StripFootingState{});
    };
    const sub::StripFootingState stripAlone = design(1);
    const sub::StripFootingState eccentric = design(0);
    ASSERT_NE(eccentric.GroundReaction, 0);
    ASSERT_NE(eccentric.TorsionMoment, 0);
    EXPECT_EQ(stripAlone.GroundReaction, 0);
    EXPECT_EQ(stripAlone.TorsionMoment, 0);
    EXPECT_EQ(design(1), stripAlone);
    EXPECT_EQ(design(0), eccentric);
}

TEST_F(SubGroundDesign, EccentricFootingTorsionAgainstTheHandComputation) {
    sub::SubData& d = sub::subData();
    d.StripRiserWidth = 15;
    AddMember(16, "E1", 0, {0, 0, 0, 21.16f, 1, 6, 5});
    ToFile(sub::WriteFoundationSection);
    const sub::StripFootingState s = Designed<sub::StripFootingState>();
    ASSERT_EQ(s.Width, 60.0f);
    const double w0 = 100 * (21.16 + 1.44) / (60 * 1.0);  // kN/m²
    const double t = w0 * (0.45 * 0.45 / 2) * (6.0 / 2), m = w0 * 0.6 * 36 / 12,
                 q = w0 * 0.6 * 6 / 2;
    EXPECT_NEAR(s.GroundReaction, w0, 1e-3);
    EXPECT_NEAR(s.TorsionMoment, t, 1e-3);
    EXPECT_NEAR(s.TorsionBending, m, 1e-3);
    EXPECT_NEAR(s.TorsionShear, q, 1e-3);
    const double d0 = 64 - 5, j0 = d0 * 7 / 8;
    EXPECT_NEAR(s.ShearCapacity, 15 * j0 * s.AlphaUsed * 0.7 / 10, 1e-3);
    // T/M = 0.03 (B − b)² / (LT × B) in cm and m: far below 0.4 here.
    EXPECT_NEAR(s.TorsionRatio, t / m, 1e-5);
}

TEST_F(SubGroundDesign, TorsionRatioAtItsLimitFails) {
    sub::SubData& d = sub::subData();
    d.StripRiserWidth = 15;
    // A wide footing on a short torsion length: T/M well above 0.4.
    AddMember(16, "E1", 0, {0, 0, 0, 200, 1, 0.5f, 5});
    const Lines lines = ToFile(sub::WriteFoundationSection);
    EXPECT_GE(Designed<sub::StripFootingState>().TorsionRatio, 0.4f);
    EXPECT_NE(Find(lines, "T/M ≧ 0.4/(1+0)                           ~RNG !!!!!~S"), "");
    EXPECT_EQ(MessageLines().back(), "    " + sub::MemberHeading(16, 1, "E1") + "  NG!!!!");
}

TEST_F(SubGroundDesign, SoilThatBearsNothingAfterEmbedmentFailsEveryFooting) {
    sub::subData().SoilBearingCapacity = 4;  // fe' = 4 − 4.8 < 0
    AddMember(15, "F1", 0, {0, 0, 0, 30, 3, 0, 5});
    const Lines lines = ToFile(sub::WriteFoundationSection);
    const Lines messages = MessageLines();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "    Error!    地耐力が不足しています。"),
              messages.end());
    EXPECT_EQ(messages.back(), "    " + sub::MemberHeading(15, 1, "F1") + "  NG!!!!");
    EXPECT_EQ(Count(lines, "(cm)  ~RNG !!!!!~S"), 2);
}

// A member whose width fails (more than the width table holds, or soil that bears nothing after
// the embedment) has no slab and no riser check: each line that depends on the width shows the
// overflow and fails, none says OK, and the riser's values that do not depend on the width (M,
// Q, α, T0, Q0) keep their own.
TEST_F(SubGroundDesign, AFailedWidthPassesNoCheckBelowIt) {
    struct Case {
        const char* name;
        int16_t kind;
        float bearing, w, length;
        // The riser's M = LT² (W + W2) / (12 L) and Q = LT (W + W2) / (2 L), LT = 1 m, by hand.
        const char *m, *q;
    };
    // W2 = 12 × 40 × L × 24 / 10000: 0.2304 kN for L = 0.2 m, 3.456 kN for L = 3 m.
    const Case cases[] = {
        {"strip, width beyond the table", 15, 50, 8000, 0.2f, "", ""},
        {"strip, fe' below 0", 15, 4, 30, 3, "", ""},
        {"eccentric, width beyond the table", 16, 50, 8000, 0.2f, "3333.43", "20000.58"},
        {"eccentric, fe' below 0", 16, 4, 30, 3, "0.93", "5.58"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        sub::SubData& d = sub::subData();
        d.SoilBearingCapacity = c.bearing;
        d.ConcreteGrade = 1;
        d.ConcreteShearLong[1] = 0.7f;
        AddMember(c.kind, "F1", 0, {0, 0, 0, c.w, c.length, 1, 5});
        const Lines lines = ToFile(sub::WriteFoundationSection);
        EXPECT_EQ(Count(lines, "OK"), 0) << ::testing::PrintToString(lines);
        EXPECT_NE(Find(lines, "l  = ***** (cm)"), "");
        EXPECT_NE(Find(lines, "Ｍ = ωl~A2~B / 2 = ***** (kN･m)"), "");
        EXPECT_NE(Find(lines, "at = ***** (cm~A2~B/m)"), "");
        EXPECT_EQ(Find(lines, "D10＠300"), "");
        EXPECT_NE(Find(lines, "τ / Lfs = ***** ＞ 1.0 ~RNG !!!!!~S"), "");
        EXPECT_EQ(MessageLines().back(), "    " + sub::MemberHeading(c.kind, 1, "F1") + "  NG!!!!");
        if (c.kind == 15) continue;
        EXPECT_NE(Find(lines, "地盤反力 ω0 = (Ｗ + W2) / (L×B) = ***** (kN/m~A2~B)"), "");
        EXPECT_NE(Find(lines, "T  = ω0×{(B-b)~A2~B/2}×(LT/2)  = ***** (kN･m)"), "");
        EXPECT_NE(Find(lines, std::string("M  = ω0×B×(LT~A2~B/12)         = ") + c.m + " (kN･m)"),
                  "");
        EXPECT_NE(Find(lines, std::string("Q  = ω0×B×(LT/2)           = ") + c.q + " (kN)"), "");
        // T0 = 12² × 64 × 1.15 × 0.7 / 3 / 1000; α = 4 / (100 × LT / (6 d) + 1) with d = 59 cm,
        // limited to 2; Q0 = 12 × (7/8 × 59) × 2 × 0.7 / 10.
        EXPECT_NE(Find(lines, "T0 = {(b~A2~B×D) / 3}×1.15×Lfs = 2.47 (kN･m)"), "");
        EXPECT_NE(Find(lines, "α = 4 / [{M/(Q×d)} + 1]     = 3.12 → 2.0"), "");
        EXPECT_NE(Find(lines, "Q0 = b×j0×α×Lfs           = 86.73 (kN)"), "");
        EXPECT_NE(Find(lines, "(T/T0)~A2~B + (Q/Q0)~A2~B             = ***** ＞ 1.0 ~RNG !!!!!~S"),
                  "");
        EXPECT_NE(Find(lines, "T/M ≧ 0.4/(1+0)                           ~RNG !!!!!~S"), "");
    }
}

TEST_F(SubGroundDesign, OnlyEccentricFootingsHaveNoSingleFootingHeading) {
    AddMember(16, "E1", 0, {0, 0, 0, 30, 3, 1, 5});
    AddMember(19, "X", 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    const Lines lines = ToFile(sub::WriteFoundationSection);
    EXPECT_EQ(Count(lines, "個別基礎幅"), 0);
    EXPECT_EQ(MessageLines().size(),
              2u);  // the section line and E1's verdict; kind 19 is passed over
}

// ---- mat foundation

TEST_F(SubGroundDesign, MatSlabPanelAgainstTheHandComputation) {
    MatItems(100, 10);  // ω1 = 10 kN/m²
    AddMember(17, "P1", 0, {3.6f, 4.5f, 0, 0, 0, 0, 5, 0, 0, 0});
    const Lines lines = ToFile(sub::WriteFoundationSection);
    const sub::MatSlabState s = Designed<sub::MatSlabState>();
    const double wx = 10 * std::pow(4.5, 4) / (std::pow(3.6, 4) + std::pow(4.5, 4));
    EXPECT_NEAR(s.OmegaX, wx, 1e-4);
    EXPECT_NEAR(s.SlabMoments[0], wx * 3.6 * 3.6 / 12, 1e-4);
    EXPECT_NEAR(s.SlabMoments[3], 3.6, 1e-4);
    EXPECT_NE(Find(lines, "  ωx = (Ly~A4~B×ω1)/(Lx~A4~B + Ly~A4~B) = 7.09"), "");
    EXPECT_NE(Find(lines, "  Mx1 = 1 × ωx × Lx~A2~B / 12 = 7.66 (kN･m)"), "");
    EXPECT_NE(Find(lines, "  My2 = 1 × ω1 × Lx~A2~B / 36 = 3.60 (kN･m)"), "");
    // The bar pitch holds the largest required area: one D10 over the pitch.
    EXPECT_GE(71 / (s.BarPitch / 10), s.MaxRequiredArea);
    EXPECT_NE(Find(lines, "  t > Lx / 30 OK"), "");
    EXPECT_EQ(Count(lines, ";F-Beta 13 0 "), 1);
    EXPECT_NE(Find(lines, "3.6.2.スラブの配筋"), "");
}

// The y depth of a slab 10 cm or more deep keeps its unit whole: dy = t - dt - 1.1 for the
// first bar choice, with dt = 5 cm.
TEST_F(SubGroundDesign, MatSlabDepthLinesKeepTheirUnit) {
    const struct {
        float thickness;
        const char* line;
    } cases[] = {
        {20.0f, "   dy = t - dt - 1.1 = 13.90 (cm)"},
        {40.0f, "   dy = t - dt - 1.1 = 33.90 (cm)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.thickness);
        MatItems(100, 10);
        sub::subData().SlabThickness = c.thickness;
        AddMember(17, "P1", 0, {3.6f, 4.5f, 0, 0, 0, 0, 5, 0, 0, 0});
        const Lines lines = ToFile(sub::WriteFoundationSection);
        const std::string dy = Find(lines, "dy = t - dt - ");
        ASSERT_NE(dy.find("   dy"), std::string::npos) << dy;
        EXPECT_EQ(core::TrimRight(dy.substr(dy.find("   dy"))), c.line) << dy;
        sub::subData().MemberCount[0] = 0;
    }
}

TEST_F(SubGroundDesign, MatSlabFixityBarsAndThickness) {
    MatItems(100, 10);
    sub::subData().SlabThickness = 12;
    AddMember(17, "P4", 0, {4.5f, 5.0f, 2, 0, 0, 0, 5, 0, 0, 4});
    AddMember(17, "P2", 0, {3.6f, 4.5f, 1, 0, 0, 0, 5, 0, 0, 2});
    AddMember(17, "P3", 0, {3.6f, 4.5f, 0, 0, 0, 0, 5, 0, 0, 3});
    const Lines lines = ToFile(sub::WriteFoundationSection);
    // Fixity 4 has Mx2 and My2 alone.
    EXPECT_EQ(Count(lines, "  Mx1 = "), 1);
    EXPECT_EQ(Count(lines, "  Mx2 = "), 2);
    EXPECT_NE(Find(lines, "((71＋127)/2) / atMax = "), "");
    EXPECT_NE(Find(lines, "dy = t - dt - 1.4 = "), "");
    EXPECT_EQ(Count(lines, ";F-Beta 13 4 "), 1);
    EXPECT_EQ(Count(lines, ";F-Beta 13 2 "), 1);
    EXPECT_EQ(Count(lines, ";F-Beta 13 3 "), 0);
    const Lines messages = MessageLines();
    // t = 12 cm under Lx = 4.5 m is only warned about.
    EXPECT_NE(std::find(messages.begin(), messages.end(), "        Warning!  t ≦ Lx / 30 です。"),
              messages.end());
    // Fixity 3: the internal error, the panel's NG and nothing of the panel before it.
    EXPECT_NE(std::find(messages.begin(), messages.end(), "致命的エラー F720"), messages.end());
    EXPECT_EQ(messages.back(), "    " + sub::MemberHeading(17, 3, "P3") + "  NG!!!!");
    const std::string p3 = Find(lines, "P3");
    ASSERT_NE(p3, "");
    bool afterP3 = false;
    for (const std::string& l : lines) {
        if (l.find("P3") != std::string::npos) afterP3 = true;
        if (afterP3) {
            EXPECT_EQ(l.find("Lx ="), std::string::npos) << l;
        }
    }
}

TEST_F(SubGroundDesign, MatBearingAtItsLimitPassesAndWithoutPanelsEndsAfterTheLoads) {
    MatItems(500, 10);
    sub::subData().SoilBearingCapacity = 50;  // ω0 = 50
    const Lines lines = ToFile(sub::WriteFoundationSection);
    EXPECT_NE(Find(lines, "       = 50.00 (kN/m~A2~B) ≦ 50.0  OK"), "");
    EXPECT_EQ(Find(lines, "スラブの配筋"), "");
    EXPECT_EQ(run_->state.FoundationDesigned, -1);
    EXPECT_EQ(lines.back(), ";Tend-基礎");
    EXPECT_NE(Find(lines, "地業                :  べた基礎"), "");
}

TEST_F(SubGroundDesign, SlabTemplatesDrawDottedEdgesByFixity) {
    core::app().AppFolder = Work();
    const std::vector<std::pair<int16_t, int>> cases = {{0, 0}, {1, 1}, {2, 2}, {4, 4}};
    for (const auto& [fixity, dotted] : cases) {
        sub::DrawSlabFigureMetafile(fixity);
        const std::string path = Work() + "BETA" + std::to_string(fixity) + ".WMF";
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << path;
        EXPECT_FALSE(std::filesystem::exists(Work() + "BETA" + std::to_string(fixity)));
        platform::RecordingSurface played;
        print::PlayMetafile(bytes, played);
        int style = 0, dottedLines = 0, lines = 0, labels = 0;
        for (const std::string& c : played.Commands()) {
            if (c.rfind("pen ", 0) == 0) style = std::stoi(c.substr(c.rfind(' ') + 1));
            if (c.rfind("line ", 0) == 0) {
                ++lines;
                dottedLines += style != 0 ? 1 : 0;
            }
            if (c.find("text ") == 0 &&
                (c.find(" Lx") != std::string::npos || c.find(" Ly") != std::string::npos))
                ++labels;
        }
        EXPECT_EQ(dottedLines, dotted) << fixity;
        EXPECT_EQ(lines, 10) << fixity;
        EXPECT_EQ(labels, 2) << fixity;
    }
}

// ---- printer and the whole run

TEST_F(SubGroundDesign, PrinterRunDrawsEachGroundFigureWithTheArgumentsOfItsMarker) {
    AddMember(15, "F1", 0, {0, 0, 0, 30, 3, 0, 5});
    AddMember(16, "E1", 0, {0, 0, 0, 30, 3, 1, 5});
    AddMember(23, "S1", 0, {0.5f, 60, 15, 2, 3, 20, 6, 313, 316, 10200});
    AddMember(25, "G", 1, {10, 10.5f, 0, 40, 40});
    auto all = [](sub::DesignRun& run) {
        sub::WriteFoundationSection(run);
        sub::WriteGroundBeamSection(run);
        sub::WriteSillSection(run);
    };
    const Lines file = ToFile(all);
    Lines markers;
    for (const std::string& l : file)
        if (l.rfind(";F-", 0) == 0) markers.push_back(l);
    Lines drawn;
    auto record = [&drawn](const std::string& name) {
        return [&drawn, name](platform::PrinterSurface&, const print::ReportMeasures&, int16_t a,
                              int16_t b) {
            drawn.push_back(";F-" + name + " " + std::to_string(a) + " " + std::to_string(b) + " ");
        };
    };
    sub::SubGroundFigures& f = services_.groundFigures;
    f.StripFooting = record("Nuno");
    f.GroundBeam = record("ChiCyuu");
    f.Sill = record("Dodai");
    sub::subPrintItems().CheckEnabled.fill(-1);
    sub::subPrintItems().CheckValue.fill(-1);
    StartPrinter();
    all(*run_);
    EXPECT_EQ(drawn, markers);
    EXPECT_EQ(markers.size(), 5u);
}

TEST_F(SubGroundDesign, TheWholeRunWritesTheGroundSectionsInOrder) {
    AddMember(1, "R1", 1, {10.5f, 4.5f, 360, 45, 600, 0, -1, 1, 0, 4});
    AddMember(25, "G", 1, {10, 10.5f, 0, 40, 40});
    AddMember(22, "L1", 0, {0.5f, 60, 15, 2, 0, 0, 6, 313, 213, 10200});
    AddMember(15, "F1", 0, {0, 0, 0, 30, 3, 0, 5});
    core::app().CurrentDataPath = Work() + "house.J2d";
    run_ = sub::CalculateCurrentData(services_);
    EXPECT_EQ(MessageLines().back(), "終了しました。");
    const Lines report = FileLines(Work() + "house.J2O");
    std::vector<std::string> starts;
    for (const std::string& l : report)
        if (l.rfind(";Tstart-", 0) == 0) starts.push_back(l);
    EXPECT_EQ(starts, (Lines{";Tstart-部材", ";Tstart-基礎", ";Tstart-地中梁", ";Tstart-土台"}));
}

TEST_F(SubGroundDesign, TheMainProgramPrintsTheGroundSectionsAndTheirFigures) {
    AddMember(15, "F1", 0, {0, 0, 0, 30, 3, 0, 5});
    AddMember(22, "L1", 0, {0.5f, 60, 15, 2, 0, 0, 6, 313, 213, 10200});
    AddMember(24, "C", 1, {10, 10.5f, 0, 20, 0});
    std::string data = Work() + "house.J2d";
    ASSERT_TRUE(sub::SaveSubDataFile(data));
    run_ = sub::CalculateCurrentData(services_);
    const Lines report = FileLines(Work() + "house.J2O");
    size_t figureLines = 0;
    const Lines expectedText =
        designtest::PrintedSectionLines(report, {"基礎", "地中梁", "土台"}, figureLines);
    ASSERT_EQ(figureLines, 4u);  // the strip footing's data and member, the ground beam, the sill
    ASSERT_GT(expectedText.size(), 40u);

    // The main program links the file as the foundation's and prints it with its figures.
    core::plan().StructureKind = 1;
    core::general().FoundationKind = 1;
    EXPECT_EQ(print::SubFileStatus(2, data), 0);
    size_t figures = 0;
    auto& f = print::subResultFigures();
    f.StripFooting = f.Sill = f.GroundBeam = [&figures](int16_t, int16_t) { ++figures; };
    datafile::sections().SubProgramFiles[1] = data;
    const Lines printed = designtest::MainProgramPrint(2);
    for (const std::string& line : expectedText)
        EXPECT_NE(std::find(printed.begin(), printed.end(), line), printed.end()) << line;
    EXPECT_EQ(figures, figureLines);
    print::ResetSubResultFigures();

    // A mat foundation's report against a strip-footing project: the other foundation kind.
    sub::subData().FoundationKind = 2;
    sub::subData().MatSlabArea = 60;
    sub::subData().MatSlabWeight = 50;
    run_ = sub::CalculateCurrentData(services_);
    EXPECT_EQ(print::SubFileStatus(2, data), 16);
}

}  // namespace

namespace {

TEST_F(SubGroundDesign, MatSlabWithoutAFittingPitchFails) {
    MatItems(5000, 10);  // ω1 = 500 kN/m²: D10 bars would need a pitch below 10 cm
    AddMember(17, "P1", 0, {3.6f, 4.5f, 0, 0, 0, 0, 5, 0, 0, 0});
    const Lines lines = ToFile(sub::WriteFoundationSection);
    const sub::MatSlabState s = Designed<sub::MatSlabState>();
    EXPECT_LT(s.BarSpacing, 10.0f);
    EXPECT_EQ(s.BarPitch, 0.0f);
    const std::string pitch = Find(lines, "  l   = 71 / atMax = ");
    EXPECT_EQ(pitch.substr(pitch.size() - std::string(" ~RNG !!!!!~S").size()), " ~RNG !!!!!~S");
    EXPECT_EQ(MessageLines().back(), "    " + sub::MemberHeading(17, 1, "P1") + "  NG!!!!");
    // The bearing check of ω0 = 500 over fe = 50 fails with its message.
    EXPECT_NE(Find(lines, "＞ 50.0  ~RNG !!!!!~S"), "");
}

}  // namespace
