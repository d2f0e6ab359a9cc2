#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <thread>

#include "core/text.h"
#include "datafile/section_state.h"
#include "print/metafile.h"
#include "print/sub_files.h"
#include "print/sub_results.h"
#include "report_engine/line_engine.h"
#include "sub/design/calc_run.h"
#include "sub/design/design_steps.h"
#include "sub/design/input_checks.h"
#include "sub/design/member_design.h"
#include "sub/design/member_figures.h"
#include "sub/design/member_state.h"
#include "sub/design/report_driver.h"
#include "sub/design/run_state.h"
#include "sub/design/tests/design_test_util.h"
#include "sub/design/wind_pressure.h"

namespace {

using designtest::DesignFixture;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

class SubMemberDesign : public DesignFixture {
  protected:
    void SetUp() override {
        DesignFixture::SetUp();
        ValidGeneralItems();
    }
    // The member pass of a report written to file: its lines (markers included).
    Lines DesignToFile() {
        sub::PrepareCalculation(*run_);
        sub::ComputeVelocityPressure(*run_);
        return WriteToFile([this] { sub::DesignMembersByKind(*run_, 1); });
    }
    // Member `i` (the last by default) designed again as the member pass designs it.
    sub::MemberDesignState Designed(int32_t i = -1) {
        const sub::SubData& d = sub::subData();
        if (i < 0) i = d.MemberCount[0] - 1;
        const sub::MemberRecord& m = d.Members[i];
        int16_t number = 0;
        for (int32_t j = 0; j <= i; ++j)
            if (d.Members[j].Kind == m.Kind) ++number;
        sub::MemberDesignState s = sub::LoadMemberDesignState(m, number);
        EXPECT_EQ(sub::CheckSecondaryMember(*run_, s, 1), -1);
        sub::DesignMember(run_->state, s);
        return s;
    }
    static bool Has(const Lines& lines, const std::string& text) {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    static std::string Find(const Lines& lines, const std::string& text) {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return l;
        return "";
    }
    // The lines of one block (between its page marker and its figure marker), the block's count.
    static int BlockLines(const Lines& lines, const std::string& figureMarker) {
        int n = 0;
        for (const std::string& l : lines) {
            if (l == sub::kPageMarker)
                n = 0;
            else if (l.rfind(figureMarker, 0) == 0)
                return n;
            else
                ++n;
        }
        return -1;
    }
};

TEST_F(SubMemberDesign, BucklingFactorByItsSlenderness) {
    const std::pair<float, float> cases[] = {
        {30, 1},
        {30.5f, 1 / (1.3f - 0.305f)},
        {100, 1 / 0.3f},
        {100.5f, 100.5f * 100.5f / 3000},
        {32766, 32766.0f * 32766 / 3000},
        {32767, 1e30f},
    };
    for (const auto& [lambda, omega] : cases)
        EXPECT_NEAR(sub::BucklingFactorOf(lambda), omega, omega * 1e-5) << lambda;
}

TEST_F(SubMemberDesign, LineLoadsAndFactorsOfTheFourCases) {
    struct Case {
        int16_t heavy;
        float snowLong;
        std::array<float, 4> loads;
        float longFactor;
    };
    // ωg = 600 N/m² × 1 m / 100 = 6; lωs = 10 and sωs = 15 N/cm on a heavy-snow site.
    const Case cases[] = {
        {-1, 1000, {16, 6 + 0.35f * 15, 6, 21}, 1.3f},
        {-1, 0, {6, 6, 6, 21}, 1.3f},  // no long-term snow: no share of it in the short-term case
        {0, 1000, {6, 6, 6, 21}, 1.0f},
    };
    for (const Case& c : cases) {
        sub::SubData& d = sub::subData();
        d.HeavySnowArea = c.heavy;
        d.SnowLoadLong = c.snowLong;
        d.SnowLoadShort = 1500;
        d.MemberCount[0] = 0;
        AddMember(1, "R", 1, {10.5f, 4.5f, 360, 100, 600, 0, 0, 1, 0, 0});
        DesignToFile();
        const sub::MemberDesignState s = Designed();
        for (size_t j = 0; j < 4; ++j)
            EXPECT_NEAR(s.LineLoads[j], c.loads[j], 1e-4) << c.heavy << " " << j;
        EXPECT_FLOAT_EQ(run_->state.LoadCaseFactors[0][0], c.longFactor);
        EXPECT_FLOAT_EQ(s.AllowableBending[0][0], c.longFactor * (28.2f / 3) * 1.1f);
    }
}

TEST_F(SubMemberDesign, PurlinRowsAndVerdicts) {
    AddMember(3, "P1", 1, {10.5f, 10.5f, 182, 91, 600, 0, 0, 0, 0, 0});
    const Lines lines = DesignToFile();
    EXPECT_TRUE(Has(lines, "  長期     fb=1.10×Fb／3=10.34    fs=1.10×Fs／3=0.88 (N/mm~A2~B)"));
    EXPECT_TRUE(Has(lines, "  短期     fb=2.00×Fb／3=18.80    fs=2.00×Fs／3=1.60 (N/mm~A2~B)"));
    EXPECT_TRUE(Has(lines, "  積雪時   fb=0.80×2.00×Fb／3=15.04"));
    EXPECT_FALSE(Has(lines, "無積雪時"));
    const int n = BlockLines(lines, ";F-Moya");
    EXPECT_EQ(Find(lines, ";F-Moya"), ";F-Moya 0 182 0 0 " + std::to_string(n) + " ");
    EXPECT_EQ(MessageLines().back(), "    " + Designed().Heading + "  OK");
    ASSERT_EQ(run_->state.FigureNames, Lines{"OKA0"});
    EXPECT_EQ(run_->state.FigureLines[0], 1);  // the block's first line
}

TEST_F(SubMemberDesign, VerdictsAndRunningNumbers) {
    // The first rafter fails its check and is left out, yet counts in the running numbers.
    AddMember(1, "bad", 1, {1, 4.5f, 360, 45, 600, 0, 0, 1, 0, 0});
    AddMember(1, "ok", 1, {4.5f, 10.5f, 200, 45, 600, 0, 0, 1, 0, 0});
    AddMember(1, "weak", 1, {4.5f, 10.5f, 200, 45, 600, 0, 0, 0.1f, 0, 0});  // fb a tenth
    AddMember(1, "sags", 1, {4.5f, 2, 150, 45, 600, 0, 0, 9, 0, 0});  // strong enough, bends much
    DesignToFile();
    const Lines messages = MessageLines();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "    " + sub::MemberHeading(1, 2, "ok") + "  OK");
    EXPECT_EQ(messages[1], "    " + sub::MemberHeading(1, 3, "weak") + "  NG!!!!");
    EXPECT_EQ(messages[2],
              "    " + sub::MemberHeading(1, 4, "sags") + "  Warning!  たわみ量が大きすぎます");
    EXPECT_NE(messages[0].find("たる木一般-2"), std::string::npos);
}

// A member's design holds nothing of another's: an overhanging beam and a post (kinds that
// compute different results) designed one after the other, either way round, and in two
// threads at once for ten rounds, each get what each gets designed alone.
TEST_F(SubMemberDesign, TwoMembersDesignedInTurnOrAtOnceGetWhatEachGetsAlone) {
    AddMember(12, "H", 1, {12, 24, 90, 270, 100, 600, 0, 500, 0, 0});
    AddMember(9, "C", 2, {10.5f, 10.5f, 270, 91, 10000, 12000, 1, 500, 100, 0});
    sub::PrepareCalculation(*run_);
    sub::ComputeVelocityPressure(*run_);
    const sub::SubRunState& run = run_->state;
    const sub::MemberRecord beam = sub::subData().Members[0];
    const sub::MemberRecord post = sub::subData().Members[1];
    auto design = [this, &run](const sub::MemberRecord& m) {
        sub::MemberDesignState s = sub::LoadMemberDesignState(m, 1);
        EXPECT_EQ(sub::CheckSecondaryMember(*run_, s, 1), -1) << m.Name;
        sub::DesignMember(run, s);
        return s;
    };
    const sub::MemberDesignState beamAlone = design(beam);
    const sub::MemberDesignState postAlone = design(post);
    // Each computes what the other leaves at 0, so that a state shared between them would show.
    ASSERT_NE(beamAlone.OverhangShears[1][0], 0);
    EXPECT_EQ(postAlone.OverhangShears[1][0], 0);
    ASSERT_NE(postAlone.BucklingStress[0][1], 0);
    EXPECT_EQ(beamAlone.BucklingStress[0][1], 0);

    EXPECT_EQ(design(beam), beamAlone);
    EXPECT_EQ(design(post), postAlone);
    EXPECT_EQ(design(beam), beamAlone);
    for (int round = 0; round < 10; ++round) {
        sub::MemberDesignState beamGot, postGot;
        std::thread a([&] { beamGot = design(beam); });
        std::thread b([&] { postGot = design(post); });
        a.join();
        b.join();
        EXPECT_EQ(beamGot, beamAlone) << "round " << round;
        EXPECT_EQ(postGot, postAlone) << "round " << round;
    }
}

TEST_F(SubMemberDesign, RafterMarkerCarriesSlopeAndTheLinesAboveIt) {
    AddMember(1, "R1", 1, {10.5f, 4.5f, 360, 45, 600, 0, -1, 1, 0, 4});
    AddMember(2, "R2", 1, {10.5f, 4.5f, 50, 45, 600, 0, -1, 1, 0, 0});
    const Lines lines = DesignToFile();
    const int n = BlockLines(lines, ";F-Taruki 0");
    EXPECT_EQ(Find(lines, ";F-Taruki 0"), ";F-Taruki 0 360 0 4 " + std::to_string(n - 2) + " ");
    EXPECT_EQ(Find(lines, ";F-Taruki 1").rfind(";F-Taruki 1 50 0 0 ", 0), 0u);
    EXPECT_TRUE(Has(lines, "勾配実長 L1 = L × ~U  4.0~A2~B + 10~A2~B~V  / 10 = 387.7 (cm)"));
    EXPECT_TRUE(Has(lines, "δ = (5×ω×L1~A4~B) / (384×Eb×I)"));
    EXPECT_TRUE(Has(lines, "δ = (ω×l~A4~B) / (8×Eb×I)"));
    EXPECT_EQ(run_->state.FigureNames, (Lines{"hs0", "hs1"}));
    EXPECT_TRUE(fs::exists(Work() + "hs0.WMF"));
    EXPECT_FALSE(fs::exists(Work() + "$hs0.WMF"));
}

TEST_F(SubMemberDesign, BeamWithoutPointLoadIgnoresAStaleDistance) {
    // a = 400 lies beyond the span, but without a point load no distance counts.
    AddMember(10, "B", 1, {12, 24, 360, 91, 600, 1800, 0, 0, 400, 0});
    const Lines lines = DesignToFile();
    EXPECT_EQ(MessageLines().back(), "    " + Designed().Heading + "  OK");
    EXPECT_TRUE(Has(lines, "×I)" + std::string(27, ' ') + "= "));
    EXPECT_EQ(Find(lines, ";F-Moya").rfind(";F-Moya 0 360 0 1 ", 0), 0u);
    EXPECT_FALSE(Has(lines, "           Ｐ = "));
    EXPECT_TRUE(Has(lines, "δ×2.0"));
    for (float m2 : Designed().Section2Moments) EXPECT_EQ(m2, 0);
}

TEST_F(SubMemberDesign, BeamWithPointLoadContinuesItsDeflectionFormula) {
    AddMember(10, "B", 1, {12, 24, 360, 91, 600, 1800, 1000, 2000, 120, 0});
    const Lines lines = DesignToFile();
    EXPECT_EQ(Find(lines, ";F-Moya").rfind(";F-Moya 5 360 120 1 ", 0), 0u);
    EXPECT_TRUE(Has(lines, "×I)" + std::string(" +")));
    EXPECT_TRUE(Has(lines, "           Ｐ = 1000.00 (N)"));
    EXPECT_TRUE(Has(lines, "           Ｐ = 2000.00 (N)"));
}

TEST_F(SubMemberDesign, OverhangShearColumnsShowSectionsTwoOneZero) {
    AddMember(12, "H", 1, {12, 24, 90, 270, 100, 600, 0, 500, 0, 0});
    const Lines lines = DesignToFile();
    const sub::MemberDesignState s = Designed();
    const std::string total = Find(lines, "            total  ");
    ASSERT_FALSE(total.empty());
    std::string expected =
        core::LeftAlignBytes("            total  ", 30) +
        core::RightAlignBytes(core::FormatFixedDecimals(s.Section1Moments[0], 0), 14) +
        core::RightAlignBytes(core::FormatFixedDecimals(s.Section2Moments[0], 0), 14);
    for (int sec : {2, 1, 0})
        expected +=
            core::RightAlignBytes(core::FormatFixedDecimals(s.OverhangShears[sec][0], 1), 14);
    EXPECT_EQ(total, " " + expected);
    EXPECT_TRUE(Has(lines, "        Q1 (N)        Q2 (N)        Q3 (N)"));

    // With b no longer than a there is no back-span moment.
    sub::subData().Members[0].Values[3] = 90;
    DesignToFile();
    for (float m2 : Designed().Section2Moments) EXPECT_EQ(m2, 0);
}

TEST_F(SubMemberDesign, WidthDirectionValuesOfZeroFallBackToTheDepthDirection) {
    AddMember(13, "W", 1, {12, 24, 360, 100, 0, 1, 0, 0, 0, 0});
    const Lines lines = DesignToFile();
    const sub::MemberDesignState s = Designed();
    for (size_t j = 0; j < 4; ++j) {
        EXPECT_EQ(s.AllowableBending[j][1], s.AllowableBending[j][0]);
        EXPECT_EQ(s.AllowableShear[j][1], s.AllowableShear[j][0]);
    }
    EXPECT_EQ(s.YoungsModulus[1], s.YoungsModulus[0]);
    EXPECT_TRUE(Has(lines, "Mmax / (fb×Zx) + Ms / (fb×Zy)"));
    EXPECT_TRUE(Has(lines, "Fb = 28.20"));
    EXPECT_EQ(Find(lines, ";F-Moya").rfind(";F-Moya 0 360 0 0 ", 0), 0u);
}

TEST_F(SubMemberDesign, PostFigureCodesAndChecks) {
    struct Case {
        float c, p;
        int16_t code;
        bool windLines, pointLines;
    };
    const Case cases[] = {
        {0, 0, 48, false, false}, {1, 0, 49, true, false},  {0, 500, 50, false, true},
        {1, 500, 51, true, true}, {-1, 0, 49, true, false},  // suction bends the post too
    };
    for (const Case& c : cases) {
        sub::subData().MemberCount[0] = 0;
        sub::ClearMessages();
        AddMember(9, "C", 1, {10.5f, 10.5f, 270, 91, 10000, 12000, c.c, c.p, 100, 0});
        const Lines lines = DesignToFile();
        const int n = BlockLines(lines, ";F-Hashira");
        EXPECT_EQ(Find(lines, ";F-Hashira"), ";F-Hashira " + std::to_string(c.code) +
                                                 " 270 100 1 " + std::to_string(n - 4) + " ")
            << c.code;
        EXPECT_EQ(Has(lines, "Mw = "), c.windLines) << c.c;
        EXPECT_EQ(Has(lines, "Ns / (A×sfky) + Mw / (Zy×fb)"), c.windLines) << c.c;
        EXPECT_EQ(Has(lines, "Mp = "), c.pointLines) << c.p;
        EXPECT_TRUE(Has(lines, "Nl / (A×lfkx)"));
        EXPECT_TRUE(Has(lines, "sfky = fc / ωy = "));
        EXPECT_TRUE(Has(lines, "  長期     fc=1.10×Fc／3="));
    }
    // A suction as strong as the pressure gives the same ratio.
    const sub::MemberDesignState post = Designed();
    EXPECT_FLOAT_EQ(post.WindCombinedRatios[1],
                    (post.AxialRatiosY[1] * 100 +
                     std::fabs(post.LineLoadMoments[1]) /
                         (post.AllowableBending[1][0] * post.EffectiveModulus[0])) /
                        100);
}

TEST_F(SubMemberDesign, StudHasTheShortTermCaseAlone) {
    AddMember(7, "S", 1, {3, 10.5f, 270, 45, 500, 0, 1, 0, 0, 0});
    const Lines lines = DesignToFile();
    EXPECT_TRUE(Has(lines, "  短期     fc=2.00×Fc／3="));
    EXPECT_FALSE(Has(lines, "長期"));
    const int n = BlockLines(lines, ";F-Hashira");
    EXPECT_EQ(Find(lines, ";F-Hashira"), ";F-Hashira 1 270 0 0 " + std::to_string(n - 2) + " ");
    EXPECT_EQ(run_->state.FigureNames, Lines{"HASHIRA1"});
}

// Hand computation: joist 4.5 × 10.5 cm, span 182 cm, width 45 cm, wg 600 and wl 1800 N/m²:
// ω = (600 + 1800) × 0.45 / 100 = 10.8 N/cm; M = ωL²/8, Q = ωL/2, δ = 5ωL⁴/(384 E I) with
// ω/100, E = 10000 N/mm² and I reduced by 10 %.
TEST_F(SubMemberDesign, JoistUnderItsLineLoadMatchesTheHandComputation) {
    sub::subData().SectionReductionI = 10;
    AddMember(6, "J", 1, {4.5f, 10.5f, 182, 45, 600, 1800, 0, 1, 0, 0});
    const Lines lines = DesignToFile();
    const double w = 2400.0 * 0.45 / 100, l = 182;
    const double m = w * l * l / 8, q = w * l / 2;
    const double i = 4.5 * 10.5 * 10.5 * 10.5 / 12 * 0.9;
    const double delta = 5 * (w / 100) * l * l * l * l / (384 * 10000 * i);
    // The number after the first " = " that follows `label` in its line.
    auto number = [&lines](const std::string& label) {
        const std::string line = Find(lines, label);
        const size_t at = line.find(" = ", line.find(label));
        if (at == std::string::npos) return -1.0;
        std::istringstream in(line.substr(at + 3));
        double v = 0;
        in >> v;
        return v;
    };
    EXPECT_NEAR(number("M "), m, 0.5);
    EXPECT_NEAR(number("Q "), q, 0.05);
    EXPECT_NEAR(number("(384×Eb×I)"), delta, 0.005);
    EXPECT_TRUE(Has(lines, "設計荷重ω = ωg + ωp = 10.80 (N/cm)"));
}

TEST_F(SubMemberDesign, PrinterRunDrawsEachFigureOnceWithTheArgumentsOfItsMarker) {
    AddMember(1, "R1", 1, {10.5f, 4.5f, 360, 45, 600, 0, -1, 1, 0, 4});
    AddMember(9, "C", 1, {10.5f, 10.5f, 270, 91, 10000, 12000, 1, 500, 100, 0});
    AddMember(10, "B", 1, {12, 24, 360, 91, 600, 1800, 1000, 2000, 120, 0});
    const Lines file = DesignToFile();
    Lines markers;
    for (const std::string& l : file)
        if (l.rfind(";F-", 0) == 0) markers.push_back(l);
    Lines text;
    for (const std::string& l : file)
        if (l[0] != ';') text.push_back(core::TrimRight(l.substr(1)));

    Lines drawn;
    auto& figures = services_.printerFigures;
    auto f0 = [](float v) { return core::FormatFixedDecimals(v, 0); };
    figures.Rafter = [&](platform::PrinterSurface&, const print::ReportMeasures&, int16_t v,
                         float span, float a, float slope, int16_t n) {
        drawn.push_back(";F-Taruki " + std::to_string(v) + " " + f0(span) + " " + f0(a) + " " +
                        core::FormatUpToDecimalsTrim(slope, 3) + " " + std::to_string(n) + " ");
    };
    figures.Purlin = [&](platform::PrinterSurface&, const print::ReportMeasures&, int16_t code,
                         float span, float a, int16_t show, int16_t n) {
        drawn.push_back(";F-Moya " + std::to_string(code) + " " + f0(span) + " " + f0(a) + " " +
                        std::to_string(show) + " " + std::to_string(n) + " ");
    };
    figures.Post = [&](platform::PrinterSurface&, const print::ReportMeasures&, int16_t code,
                       float span, float a, int16_t show, int16_t n) {
        drawn.push_back(";F-Hashira " + std::to_string(code) + " " + f0(span) + " " + f0(a) + " " +
                        std::to_string(show) + " " + std::to_string(n) + " ");
    };
    sub::subPrintItems().CheckEnabled.fill(-1);
    sub::subPrintItems().CheckValue.fill(-1);
    sub::subPrintItems().MemberEnabled.fill(-1);
    sub::subPrintItems().MemberValue.fill(-1);
    platform::RecordingSurface& p = StartPrinter();
    p.ClearCommands();
    sub::DesignMembersByKind(*run_, 1);
    EXPECT_EQ(drawn, markers);
    Lines printed;
    for (const auto& t : designtest::Texts(p)) printed.push_back(t.second);
    // Every line of text reaches the paper (blank lines print nothing).
    size_t at = 0;
    for (const std::string& l : text) {
        if (l.find_first_not_of(' ') == std::string::npos) continue;
        const std::string head = l.substr(0, std::min<size_t>(l.find('~'), l.size()));
        while (at < printed.size() && printed[at].rfind(head.substr(0, 10), 0) != 0) ++at;
        EXPECT_LT(at, printed.size()) << l;
    }
    EXPECT_TRUE(run_->state.FigureNames.size() == 3u);  // the file run's, untouched by printing
}

// ---- figure metafiles

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SubMemberFigures : public DesignFixture {
  protected:
    // The figure written to file and played back in its own coordinates.
    platform::RecordingSurface Play(const std::string& name) {
        platform::RecordingSurface s;
        print::PlayMetafile(FileBytes(Work() + name + ".WMF"), s);
        return s;
    }
    static std::vector<float> Numbers(const std::string& command) {
        std::istringstream in(command.substr(command.find(' ') + 1));
        std::vector<float> v;
        float x;
        while (in >> x) v.push_back(x);
        return v;
    }
    static void ExpectInsideTheWindow(const platform::RecordingSurface& s) {
        for (const char* kind : {"line", "arc"})
            for (const std::string& c : s.Commands(kind)) {
                const auto v = Numbers(c);
                for (size_t i = 0; i + 1 < v.size(); i += 2) {
                    EXPECT_GE(v[i], -20) << c;
                    EXPECT_LE(v[i], 220) << c;
                    EXPECT_GE(v[i + 1], -120) << c;
                    EXPECT_LE(v[i + 1], 120) << c;
                }
            }
    }
};

TEST_F(SubMemberFigures, PlaceableHeaderAndNumbering) {
    EXPECT_EQ(sub::DrawBeamFigureMetafile(*run_, 0, 360, 0), "hs0");
    EXPECT_EQ(sub::DrawPostFigureMetafile(*run_, 48, 270, 0), "hs1");
    const std::string bytes = FileBytes(Work() + "hs0.WMF");
    ASSERT_GT(bytes.size(), 22u);
    auto word = [&bytes](size_t k) {
        return static_cast<uint16_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                     static_cast<unsigned char>(bytes[2 * k + 1]) << 8);
    };
    EXPECT_EQ(word(0), 0xCDD7);
    EXPECT_EQ(word(1), 0x9AC6);
    EXPECT_EQ(word(5), 3000);
    EXPECT_EQ(word(7), 1000);
    EXPECT_EQ(word(10), 0x54F9);
    EXPECT_EQ(run_->state.MetafileCount, 2);
}

TEST_F(SubMemberFigures, RafterEndsAndArcsBySlope) {
    struct Case {
        float slope;
        std::string rafter;  // the line from the lower to the upper end
        size_t arcs;
    };
    const Case cases[] = {
        {0, "line 0 40 200 40", 14},    {4, "line 0 40 200 -40", 14},
        {7, "line 0 40 200 -100", 14},  {7.5f, "line 8 40 192 -98", 14},
        {10, "line 31 40 169 -98", 13}, {15, "line 54 40 146 -98", 11},
        {40, "line 54 40 146 -98", 11},
    };
    for (const Case& c : cases) {
        const std::string name = sub::DrawRafterFigureMetafile(*run_, 0, c.slope);
        const platform::RecordingSurface s = Play(name);
        const auto lines = s.Commands("line");
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.rafter), lines.end()) << c.slope;
        EXPECT_EQ(s.Commands("arc").size(), c.arcs) << c.slope;
        ExpectInsideTheWindow(s);
    }
    // The eaves variant has no lower support and is labelled "l".
    const platform::RecordingSurface eaves = Play(sub::DrawRafterFigureMetafile(*run_, 1, 4));
    EXPECT_EQ(eaves.Commands("line").front(), "line 0 40 200 -40");
}

TEST_F(SubMemberFigures, BeamLabelsAndPostArrow) {
    const platform::RecordingSurface beam = Play(sub::DrawBeamFigureMetafile(*run_, 3, 400, 100));
    ExpectInsideTheWindow(beam);
    Lines texts;
    for (const std::string& c : beam.Commands("text")) texts.push_back(c);
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::string& c) {
                               return c.rfind("text 25 ", 0) == 0 &&
                                      c.find(" 100") != std::string::npos;
                           }),
              texts.end());
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::string& c) {
                               return c.rfind("text 125 ", 0) == 0 &&
                                      c.find(" 300") != std::string::npos;
                           }),
              texts.end());
    const auto middle = beam.Commands("line");
    EXPECT_NE(std::find(middle.begin(), middle.end(), "line 50 0 42 20"), middle.end());

    for (const auto& [a, y] : {std::pair<float, int>{0, 100}, {270, -20}}) {
        const platform::RecordingSurface post =
            Play(sub::DrawPostFigureMetafile(*run_, 51, 270, a));
        ExpectInsideTheWindow(post);
        const auto lines = post.Commands("line");
        const std::string shaft = "line 80 " + std::to_string(y) + " 2 " + std::to_string(y);
        EXPECT_NE(std::find(lines.begin(), lines.end(), shaft), lines.end()) << a;
        EXPECT_EQ(post.Commands("arc").size(), 10u);
    }
}

TEST_F(SubMemberFigures, AnUnwritableWorkFolderLeavesNoFileAndAWarning) {
    core::app().WorkFolder = Work() + "missing/";
    EXPECT_EQ(sub::DrawBeamFigureMetafile(*run_, 0, 360, 0), "");
    EXPECT_FALSE(fs::exists(Work() + "missing/$hs0.WMF"));
    ASSERT_EQ(MessageLines().size(), 1u);
    EXPECT_EQ(MessageLines()[0].rfind("    Warning!  部材の図のファイル hs0.WMF", 0), 0u);
}

}  // namespace

namespace {

TEST_F(SubMemberDesign, TheMainProgramPrintsTheMemberSectionAndItsFigures) {
    // The ground-side families are not part of this report.
    auto& steps = services_.steps;
    steps.StripFootingStep = steps.MatSlabStep = steps.GroundBeamStep =
        steps.SillStep = [](sub::DesignRun&, int16_t) {};
    AddMember(1, "R1", 1, {10.5f, 4.5f, 360, 45, 600, 0, -1, 1, 0, 4});
    AddMember(3, "P1", 1, {10.5f, 10.5f, 182, 91, 600, 0, 0, 0, 0, 0});
    AddMember(9, "C", 1, {10.5f, 10.5f, 270, 91, 10000, 12000, 1, 500, 100, 0});
    std::string data = Work() + "house.J2d";
    ASSERT_TRUE(sub::SaveSubDataFile(data));
    run_ = sub::CalculateCurrentData(services_);
    const Lines report = FileLines(Work() + "house.J2O");
    size_t figureLines = 0;
    const Lines expectedText = designtest::PrintedSectionLines(report, {"部材"}, figureLines);
    ASSERT_EQ(figureLines, 3u);
    ASSERT_GT(expectedText.size(), 30u);

    size_t figures = 0;
    auto& f = print::subResultFigures();
    f.Rafter = [&figures](int16_t, float, float, float, int16_t) { ++figures; };
    f.Purlin = f.Post = [&figures](int16_t, float, float, int16_t, int16_t) { ++figures; };
    datafile::sections().SubProgramFiles[0] = data;
    const Lines printed = designtest::MainProgramPrint(1);
    for (const std::string& line : expectedText)
        EXPECT_NE(std::find(printed.begin(), printed.end(), line), printed.end()) << line;
    EXPECT_EQ(figures, figureLines);
    print::ResetSubResultFigures();
}

}  // namespace

namespace {

// The lines of `report` between ";Tstart-<section>" and the next ";Tend".
Lines SectionOf(const Lines& report, const std::string& section) {
    Lines inside;
    bool in = false;
    for (const std::string& l : report) {
        if (l == ";Tstart-" + section)
            in = true;
        else if (l.rfind(";Tend", 0) == 0)
            in = false;
        else if (in)
            inside.push_back(l);
    }
    return inside;
}

bool AnyHolds(const Lines& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Members left out of a run (a rafter of span 0, a sill without width, a member of a kind
// code the reader did not know): the run's last line names them, and the report says which
// members it lacks inside both of its parts, so that the viewer, tmlsub's print and the main
// program's print of either part show it. A run whose every member was left out holds the
// notice alone.
TEST_F(SubMemberDesign, MembersLeftOutAreNamedAtTheRunsEndAndInEveryPartOfTheReport) {
    AddMember(1, "R1", 1, {10.5f, 4.5f, 360, 45, 600, 0, -1, 1, 0, 4});
    AddMember(1, "R0", 1, {10.5f, 4.5f, 0, 45, 600, 0, -1, 1, 0, 4});
    AddMember(24, "S1", 3, {10, 12, 0, 90, 0});
    AddMember(24, "S0", 3, {10, 0, 0, 90, 0});
    AddMember(0, "X9", 1, {10, 10, 100, 0, 0, 0, 0, 0, 0, 0});
    std::string data = Work() + "house.J2d";
    ASSERT_TRUE(sub::SaveSubDataFile(data));
    run_ = sub::CalculateCurrentData(services_);

    const Lines messages = MessageLines();
    const auto unknown = std::find(messages.begin(), messages.end(), "X9");
    ASSERT_NE(unknown, messages.end());
    EXPECT_EQ(*(unknown + 1), "      Error!  部材の種類が分かりません。この部材は計算しません。");
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], "終了しました。");
    EXPECT_EQ(messages.back(),
              "計算から除いた部材があります： X9、たる木一般-2 R0、土台隅角部-2 S0");

    const std::string notice =
        "入力値が不正か、種類が分からないか設計しない種類のため、次の部材はこの計算書に含まれて"
        "いません。";
    const Lines report = FileLines(Work() + "house.J2O");
    for (const char* section : {"部材", "土台"}) {
        const Lines part = SectionOf(report, section);
        EXPECT_TRUE(AnyHolds(part, "~R" + notice + "~S")) << section;
        for (const char* name : {"X9", "R0", "S0"})
            EXPECT_TRUE(AnyHolds(part, name)) << section << " " << name;
    }
    EXPECT_TRUE(AnyHolds(FileLines(Work() + "prints.tmp"), notice));

    // The main program's print of either part.
    datafile::sections().SubProgramFiles[0] = data;
    datafile::sections().SubProgramFiles[1] = data;
    for (const int16_t kind : {1, 2}) {
        const Lines printed = designtest::MainProgramPrint(kind);
        EXPECT_TRUE(AnyHolds(printed, notice)) << kind;
        for (const char* name : {"X9", "R0", "S0"})
            EXPECT_TRUE(AnyHolds(printed, name)) << kind << " " << name;
    }

    // Nothing designed: the notice stands alone after "::".
    sub::subData().MemberCount[0] = 0;
    AddMember(1, "R0", 1, {10.5f, 4.5f, 0, 45, 600, 0, -1, 1, 0, 4});
    run_ = sub::CalculateCurrentData(services_);
    const Lines alone = FileLines(Work() + "house.J2O");
    const auto body = std::find(alone.begin(), alone.end(), "::");
    ASSERT_NE(body, alone.end());
    EXPECT_TRUE(AnyHolds(Lines(body, alone.end()), notice));
    EXPECT_EQ(MessageLines().back(), "計算から除いた部材があります： たる木一般-1 R0");
}

// An internal error a design step meets (its "致命的エラー" in the messages, no box in a
// calculation) makes the run one that did not design the house whole, whatever else it did.
TEST_F(SubMemberDesign, AnInternalErrorOfADesignStepLeavesTheRunNotWhole) {
    AddMember(1, "R1", 1, {10.5f, 4.5f, 360, 45, 600, 0, -1, 1, 0, 4});
    std::string data = Work() + "house.J2d";
    ASSERT_TRUE(sub::SaveSubDataFile(data));
    run_ = sub::CalculateCurrentData(services_);
    EXPECT_EQ(sub::LastRunOutcome(*run_), sub::RunOutcome::Calculated);
    // The member design of the report pass meets one.
    const auto design = services_.steps.DesignMembersByKind;
    services_.steps.DesignMembersByKind = [design](sub::DesignRun& run, int16_t mode) {
        design(run, mode);
        if (mode == 1) sub::DesignInternalError(run, 915);
    };
    run_ = sub::CalculateCurrentData(services_);
    services_.steps = sub::ProgramDesignSteps();
    EXPECT_TRUE(AnyHolds(MessageLines(), "致命的エラー F915"));
    EXPECT_EQ(run_->state.InternalErrors, std::vector<int16_t>{915});
    EXPECT_EQ(sub::LastRunOutcome(*run_), sub::RunOutcome::MembersLeftOut);
    // The next run starts without it.
    run_ = sub::CalculateCurrentData(services_);
    EXPECT_EQ(sub::LastRunOutcome(*run_), sub::RunOutcome::Calculated);
}

// Footings, slabs and ground beams the run does not design are members left out as any other:
// the general items stopping the foundation and ground-beam design (a footing safety factor out
// of range, or an import that left the riser and the base slab at 0), a strip footing under a
// mat foundation, and the kinds no step designs. The run's last line names them, the report
// says so where the ground side's part of it is shown and printed (inside its first section,
// or alone after every part when the ground side has no section), and the main program's print
// of the foundation part shows it.
TEST_F(SubMemberDesign, FoundationsNotDesignedAreNamedInTheLogTheReportAndThePrints) {
    const std::string stopped = "一般事項の基礎の値が不正なため、基礎と地中梁は計算していません。";
    struct Case {
        const char* name;
        std::function<void()> items;
        bool sill;                  // a sill is among the members
        bool otherKinds;            // the kinds no step designs, beside a strip footing
        const char* groundSection;  // the section holding the ground side's notice
        std::vector<std::string> leftOut;
        bool groundStopped;
        const char* reason;  // the notice's reason, as the message log gives it
    };
    const Case cases[] = {
        {"footing safety factor out of range",
         [] { sub::subData().FootingSafetyFactor = 0.5f; },
         true,
         false,
         "土台",
         {"布基礎-1     F1", "地中梁(長期)-1 G1"},
         true,
         "一般事項の基礎の値が不正なため"},
        {"riser and base slab left at 0 by an import",
         [] {
             sub::SubData& d = sub::subData();
             d.StripRiserHeight = d.StripRiserWidth = d.SlabThickness = 0;
         },
         false,
         false,
         "除外",
         {"布基礎-1     F1", "地中梁(長期)-1 G1"},
         true,
         "一般事項の基礎の値が不正なため"},
        {"kinds no step designs",
         [] {},
         false,
         true,
         "基礎",
         {"べた基礎３-1 M3", "独立基礎-1   I1", "杭基礎-1     P1"},
         false,
         "入力値が不正か、種類が分からないか設計しない種類のため"},
        {"a strip footing under a mat foundation",
         [] {
             sub::SubData& d = sub::subData();
             d.FoundationKind = 2;
             d.MatSlabArea = 60;
             d.MatSlabWeight = 100;
         },
         true,
         false,
         "基礎",
         {"布基礎-1     F1"},
         false,
         "べた基礎の建物では布基礎の部材は計算しないため"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sub::subData().MemberCount[0] = 0;
        ValidGeneralItems();
        c.items();
        AddMember(1, "R1", 1, {10.5f, 4.5f, 360, 45, 600, 0, -1, 1, 0, 4});
        if (c.otherKinds) {
            AddMember(15, "F1", 0, {0, 0, 0, 30, 10, 0, 6, 0, 0, 0});
            AddMember(18, "M3", 0, {3, 4, 0, 0, 0, 0, 6, 0, 0, 0});
            AddMember(19, "I1", 0, {});
            AddMember(20, "P1", 0, {});
        } else {
            AddMember(15, "F1", 0, {0, 0, 0, 30, 10, 0, 6, 0, 0, 0});
            AddMember(22, "G1", 0, {0.5f, 60, 15, 2, 0, 0, 6, 313, 213, 10200});
        }
        if (c.sill) AddMember(24, "S1", 3, {10, 12, 0, 90, 0});
        std::string data = Work() + "house.J2d";
        ASSERT_TRUE(sub::SaveSubDataFile(data));
        run_ = sub::CalculateCurrentData(services_);

        std::string line = "計算から除いた部材があります：";
        for (size_t i = 0; i < c.leftOut.size(); ++i) line += (i == 0 ? " " : "、") + c.leftOut[i];
        EXPECT_EQ(MessageLines().back(), line);
        EXPECT_EQ(run_->state.FoundationWarningCount != 0, c.groundStopped);

        // The ground side's notice: inside its first section, or in a table of its own after
        // every part.
        // The members follow the notice's line of their reason, and no other reason is given.
        const std::string notice =
            "~R" + std::string(c.reason) + "、次の部材はこの計算書に含まれていません。~S";
        const Lines report = FileLines(Work() + "house.J2O");
        for (const Lines& part : {SectionOf(report, "部材"), SectionOf(report, c.groundSection)}) {
            EXPECT_EQ(AnyHolds(part, "~R" + stopped + "~S"), c.groundStopped);
            const auto reasonLine = std::find_if(part.begin(), part.end(), [&](const auto& l) {
                return l.find(notice) != std::string::npos;
            });
            ASSERT_NE(reasonLine, part.end()) << notice;
            for (size_t i = 0; i < c.leftOut.size(); ++i)
                EXPECT_NE((reasonLine + 1 + static_cast<long>(i))->find(c.leftOut[i]),
                          std::string::npos)
                    << c.leftOut[i];
            EXPECT_EQ(
                std::count_if(part.begin(), part.end(),
                              [](const auto& l) {
                                  return l.find("、次の部材はこの計算書に含まれていません。") !=
                                         std::string::npos;
                              }),
                1);
        }
        EXPECT_TRUE(AnyHolds(FileLines(Work() + "prints.tmp"), c.leftOut.back()));

        // The main program: the file passes the print dialog's check of either part, and each
        // part's print names the members.
        datafile::sections().SubProgramFiles[0] = data;
        datafile::sections().SubProgramFiles[1] = data;
        for (const int16_t kind : {1, 2}) {
            EXPECT_EQ(print::SubFileStatus(kind, data), 0) << kind;
            const Lines printed = designtest::MainProgramPrint(kind);
            EXPECT_EQ(AnyHolds(printed, stopped), c.groundStopped) << kind;
            EXPECT_TRUE(AnyHolds(printed, std::string(c.reason) + "、次の部材")) << kind;
            for (const std::string& member : c.leftOut)
                EXPECT_TRUE(AnyHolds(printed, member)) << kind << " " << member;
        }
    }
}

}  // namespace
