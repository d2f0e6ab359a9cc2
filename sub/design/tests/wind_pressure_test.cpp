#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "calc/driver/loads_state.h"
#include "calc/driver/wind_forces.h"
#include "core/general_items.h"
#include "core/text.h"
#include "sub/design/tests/design_test_util.h"
#include "sub/design/wind_pressure.h"

namespace {

using designtest::DesignFixture;

class SubWindPressure : public DesignFixture {
  protected:
    static void Set(int16_t terrain, int16_t v0, float maxHeight, float eaves, int16_t grade,
                    int16_t show) {
        sub::SubData& d = sub::subData();
        d.TerrainCategory = terrain;
        d.BaseWindSpeed = v0;
        d.MaxHeight = maxHeight;
        d.EavesHeight = eaves;
        d.WindGrade = grade;
        d.ShowWindGrade = show;
    }
    // The report lines of the section, trailing blanks removed.
    std::vector<std::string> SectionLines() {
        std::vector<std::string> lines;
        for (const std::string& l : run_->report.PageBuffer) lines.push_back(core::TrimRight(l));
        return lines;
    }
};

TEST_F(SubWindPressure, VelocityPressureOfTheWorkedCases) {
    // Hand computations: H = (eaves + max) / 2; Gf from the terrain row (linear between 10 and
    // 40 m); H' = max(H, Zb); Er = 1.7 (H'/ZG)^α; E = Er² Gf; q = 0.6 E V0² × grade factor.
    struct Case {
        int16_t terrain, v0;
        float maxHeight, eaves;
        int16_t grade;
        float h, gf, hd, er, e, q;
    };
    const Case cases[] = {
        {3, 34, 8.5f, 6.2f, 1, 7.35f, 2.5f, 7.35f, 0.7466f, 1.3934f, 966.44f},
        {1, 30, 4.0f, 3.0f, 1, 3.5f, 2.0f, 5, 1.1496f, 2.6432f, 1427.34f},
        {3, 34, 12.0f, 9.0f, 2, 10.5f, 2.4933f, 10.5f, 0.8018f, 1.6028f, 1334.01f},
        // Gf: H exactly 10 and 40 take the end values, 25 their mean.
        {2, 34, 12, 8, 1, 10, 2.2f, 10, 1.7f * std::pow(10.0f / 350, 0.15f), 0, 0},
        {2, 34, 45, 35, 1, 40, 2.0f, 40, 1.7f * std::pow(40.0f / 350, 0.15f), 0, 0},
        {2, 34, 30, 20, 1, 25, 2.1f, 25, 1.7f * std::pow(25.0f / 350, 0.15f), 0, 0},
        // Terrain IV: Zb = 10 above H = 8.
        {4, 34, 9, 7, 1, 8, 3.1f, 10, 1.7f * std::pow(10.0f / 550, 0.27f), 0, 0},
    };
    for (const Case& c : cases) {
        Set(c.terrain, c.v0, c.maxHeight, c.eaves, c.grade, 0);
        sub::ComputeVelocityPressure(*run_);
        const sub::SubRunState& r = run_->state;
        EXPECT_FLOAT_EQ(r.WindMeanHeight, c.h) << c.q;
        EXPECT_NEAR(r.GustFactor, c.gf, 1e-4) << c.h;
        EXPECT_FLOAT_EQ(r.WindDesignHeight, c.hd) << c.h;
        EXPECT_NEAR(r.WindEr, c.er, 1e-4) << c.h;
        if (c.q == 0) continue;
        EXPECT_NEAR(r.WindE, c.e, 1e-4) << c.h;
        EXPECT_NEAR(r.VelocityPressure, c.q, 0.01) << c.h;
    }
}

TEST_F(SubWindPressure, AnUnknownTerrainGivesNoPressureAndAMessage) {
    Set(5, 34, 8.5f, 6.2f, 1, 0);
    run_->state.VelocityPressure = 500;
    sub::ComputeVelocityPressure(*run_);
    EXPECT_EQ(run_->state.VelocityPressure, 0);
    EXPECT_EQ(MessageLines(), std::vector<std::string>{"致命的エラー F771"});
}

TEST_F(SubWindPressure, ShortFormLinesUpItsEqualSignsAfterFortyEightBytes) {
    Set(3, 34, 8.5f, 6.2f, 1, 0);
    sub::ComputeVelocityPressure(*run_);
    StartFile();
    sub::WriteWindPressureSection(*run_);
    // The section ends with its page output.
    EXPECT_TRUE(run_->report.PageBuffer.empty());
    const std::string text = channel_->Text();
    for (const char* shown :
         {"   7.350 (m)", "     2.500", "     0.747", "     1.393", "       966 (N/m~A2~B)",
          "地表面粗度区分：     Ⅲ", "基準風速  Ｖ0 ：     34 (m/s)"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    EXPECT_EQ(text.find("耐風等級"), std::string::npos);
    EXPECT_EQ(text.find("× 1.0"), std::string::npos);
    EXPECT_EQ(run_->report.HeadingTexts[0], "3.4.1. 速度圧の計算");
}

TEST_F(SubWindPressure, EqualSignsShareOneColumnInBothForms) {
    for (int16_t show : {0, 1}) {
        Set(3, 34, 12.0f, 9.0f, 1, show);
        sub::ComputeVelocityPressure(*run_);
        StartFile();
        sub::ClearReportLines(*run_);
        sub::WriteWindPressureSection(*run_);
        std::vector<int> columns;
        bool gradeLine = false;
        size_t start = 0;
        const std::string& t = channel_->Text();
        while (start < t.size()) {
            const size_t end = t.find("\r\n", start);
            std::string line = t.substr(start, end - start);
            start = end + 2;
            if (line.find("耐風等級      ： 等級１") != std::string::npos) gradeLine = true;
            // The aligned sign is the last one of its line.
            const size_t eq = line.rfind(" = ");
            if (eq == std::string::npos) continue;
            std::string label = line.substr(1, eq + 3 - 1);  // less the leading blank of the file
            for (const char* code : {"~A", "~B"})
                for (size_t at = label.find(code); at != std::string::npos; at = label.find(code))
                    label.erase(at, 2);
            columns.push_back(core::ByteLength(label));
        }
        ASSERT_EQ(columns.size(), 6u) << show;
        for (int c : columns) EXPECT_EQ(c, show == 1 ? 54 : 48) << show;
        EXPECT_EQ(gradeLine, show == 1);
        EXPECT_EQ(channel_->Text().find("× 1.0    ") != std::string::npos, show == 1);
    }
}

// The main program's wind step and the sub program's on the same site: one rule serves both,
// also for a wind-resistance grade the law does not have, which both calculate as grade 1.
class WindBothPrograms : public SubWindPressure {
  protected:
    void SetUp() override {
        SubWindPressure::SetUp();
        savedGeneral_ = core::general();
        calc::ResetLoadsState();
    }
    void TearDown() override {
        core::general() = savedGeneral_;
        calc::ResetLoadsState();
        SubWindPressure::TearDown();
    }
    // The same site in both programs' general items, and each program's wind step on it.
    void CalculateBoth(int16_t terrain, int16_t v0, float maxHeight, float eaves, int16_t grade) {
        auto& g = core::general();
        g.TerrainRoughness = terrain;
        g.BaseWindSpeed = v0;
        g.MaxHeight = maxHeight;
        g.EaveHeight = eaves;
        g.WindGrade = grade;
        Set(terrain, v0, maxHeight, eaves, grade, 0);
        calc::ComputeVelocityPressure();
        sub::ComputeVelocityPressure(*run_);
    }

  private:
    core::GeneralItems savedGeneral_;
};

TEST_F(WindBothPrograms, EverySiteGivesBothProgramsTheSameTermsAndPressure) {
    // Mean heights below Zb, at 10 m, between 10 and 40 m (where Gf is interpolated), at 40 m
    // and above it.
    const float heights[][2] = {{4, 3}, {12, 8}, {12, 9}, {27.4f, 19.9f}, {45, 35}, {60, 50}};
    for (int16_t terrain = 1; terrain <= 4; ++terrain)
        for (int16_t grade = 1; grade <= 2; ++grade)
            for (const auto& h : heights) {
                SCOPED_TRACE("terrain " + std::to_string(terrain) + ", grade " +
                             std::to_string(grade) + ", heights " + std::to_string(h[0]) + " / " +
                             std::to_string(h[1]));
                CalculateBoth(terrain, 34, h[0], h[1], grade);
                const auto& l = calc::loads();
                const auto& r = run_->state;
                EXPECT_EQ(r.WindMeanHeight, l.WindReferenceHeight);
                EXPECT_EQ(r.GustFactor, l.GustFactor);
                EXPECT_EQ(r.WindDesignHeight, l.WindHeightUsed);
                EXPECT_EQ(r.WindEr, l.WindEr);
                EXPECT_EQ(r.WindE, l.WindE);
                EXPECT_EQ(r.VelocityPressure, l.VelocityPressure);
                EXPECT_GT(l.VelocityPressure, 0);
            }
    // One site by hand: terrain III, V0 = 34 m/s, H = 10.5 m, grade 2:
    // Gf = 2.1 + 0.4 x 29.5 / 30, Er = 1.7 (10.5 / 450)^0.2, q = 0.6 Er^2 Gf V0^2 x 1.2.
    CalculateBoth(3, 34, 12, 9, 2);
    EXPECT_NEAR(calc::loads().VelocityPressure, 1334.01, 0.01);
}

TEST_F(WindBothPrograms, AGradeOutsideOneAndTwoIsCalculatedAsGradeOne) {
    for (const int16_t grade : {int16_t{0}, int16_t{3}, int16_t{-1}, int16_t{10}}) {
        SCOPED_TRACE("grade " + std::to_string(grade));
        CalculateBoth(3, 34, 8.5f, 6.2f, 1);
        const float gradeOne = calc::loads().VelocityPressure;
        ASSERT_NEAR(gradeOne, 966.44, 0.01);
        CalculateBoth(3, 34, 8.5f, 6.2f, grade);
        EXPECT_EQ(calc::loads().VelocityPressure, gradeOne);
        EXPECT_EQ(run_->state.VelocityPressure, gradeOne);
        // The sub program's report prints the factor it used.
        StartFile();
        sub::ClearReportLines(*run_);
        sub::WriteWindPressureSection(*run_);
        EXPECT_NE(channel_->Text().find("Ｖ0~A2~B × 1.0    "), std::string::npos);
    }
}

TEST_F(WindBothPrograms, AnUnknownTerrainGivesBothNoPressureEachWithItsOwnBox) {
    CalculateBoth(3, 34, 8.5f, 6.2f, 1);
    CalculateBoth(5, 34, 8.5f, 6.2f, 1);
    EXPECT_EQ(calc::loads().VelocityPressure, 0);
    EXPECT_EQ(run_->state.VelocityPressure, 0);
    std::vector<std::string> texts = Boxes();
    const std::vector<std::string> messages = MessageLines();
    texts.insert(texts.end(), messages.begin(), messages.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "致命的エラー F770"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "致命的エラー F771"), texts.end());
}

}  // namespace
