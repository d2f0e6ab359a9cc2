#include <gtest/gtest.h>

#include <cmath>

#include "core/text.h"
#include "sub/design/tests/design_test_util.h"
#include "sub/design/wind_pressure.h"

namespace {

using designtest::DesignFixture;

class SubWindPressure : public DesignFixture {
  protected:
    static void Set(int16_t terrain, int16_t v0, float maxHeight, float eaves, int16_t grade, int16_t show) {
        sub::SubData& d = sub::subData();
        d.TerrainCategory = terrain;
        d.BaseWindSpeed = v0;
        d.MaxHeight = maxHeight;
        d.EavesHeight = eaves;
        d.WindGrade = grade;
        d.ShowWindGrade = show;
    }
    // The report lines of the section, trailing blanks removed.
    static std::vector<std::string> SectionLines() {
        std::vector<std::string> lines;
        for (const std::string& l : sub::subReport().PageBuffer) lines.push_back(core::TrimRight(l));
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
        sub::ComputeVelocityPressure();
        const sub::SubRunState& r = sub::subRun();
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
    sub::subRun().VelocityPressure = 500;
    sub::ComputeVelocityPressure();
    EXPECT_EQ(sub::subRun().VelocityPressure, 0);
    EXPECT_EQ(MessageLines(), std::vector<std::string>{"致命的エラー F771"});
}

TEST_F(SubWindPressure, ShortFormLinesUpItsEqualSignsAfterFortyEightBytes) {
    Set(3, 34, 8.5f, 6.2f, 1, 0);
    sub::ComputeVelocityPressure();
    StartFile();
    sub::WriteWindPressureSection();
    // The section ends with its page output.
    EXPECT_TRUE(sub::subReport().PageBuffer.empty());
    const std::string text = channel_->Text();
    for (const char* shown : {"   7.350 (m)", "     2.500", "     0.747", "     1.393", "       966 (N/m~A2~B)",
                              "地表面粗度区分：     Ⅲ", "基準風速  Ｖ0 ：     34 (m/s)"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    EXPECT_EQ(text.find("耐風等級"), std::string::npos);
    EXPECT_EQ(text.find("× 1.0"), std::string::npos);
    EXPECT_EQ(sub::subReport().HeadingTexts[0], "3.4.1. 速度圧の計算");
}

TEST_F(SubWindPressure, EqualSignsShareOneColumnInBothForms) {
    for (int16_t show : {0, 1}) {
        Set(3, 34, 12.0f, 9.0f, 1, show);
        sub::ComputeVelocityPressure();
        StartFile();
        sub::ResetReportLine();
        sub::WriteWindPressureSection();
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
                for (size_t at = label.find(code); at != std::string::npos; at = label.find(code)) label.erase(at, 2);
            columns.push_back(core::ByteLength(label));
        }
        ASSERT_EQ(columns.size(), 6u) << show;
        for (int c : columns) EXPECT_EQ(c, show == 1 ? 54 : 48) << show;
        EXPECT_EQ(gradeLine, show == 1);
        EXPECT_EQ(channel_->Text().find("× 1.0    ") != std::string::npos, show == 1);
    }
}

}  // namespace
