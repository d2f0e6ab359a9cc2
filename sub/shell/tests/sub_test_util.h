#pragma once
// The sub program's state as at start, a headless box recorder, and the hand-written data files
// of the tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "datafile/tests/file_test_util.h"
#include "platform/ui.h"
#include "sub/shell/sub_data.h"
#include "sub/shell/sub_file.h"

namespace subtest {

class SubFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        sub::ResetSubState();
        platform::SetUi(std::make_unique<platform::HeadlessUi>());
        sub::InitSubTables();
        sub::ResetSubData();
    }
    void TearDown() override { sub::ResetSubState(); }

    static std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& b : platform::headless()->Shown()) texts.push_back(b.text);
        return texts;
    }
    static void ClearBoxes() { platform::headless()->Clear(); }
};

// Every value of the data in memory, floats to the bit, one line per item; for comparing two
// states without going through the file writer.
inline std::string Dump(const sub::SubData& d) {
    std::ostringstream o;
    o << std::hexfloat;
    auto f = [&](const char* name, float v) { o << name << ' ' << v << '\n'; };
    auto i = [&](const char* name, int v) { o << name << ' ' << v << '\n'; };
    i("terrain", d.TerrainCategory);
    i("v0", d.BaseWindSpeed);
    i("snowarea", d.HeavySnowArea);
    f("snowL", d.SnowLoadLong);
    f("snowS", d.SnowLoadShort);
    f("weight", d.BuildingWeight);
    f("maxh", d.MaxHeight);
    f("eaves", d.EavesHeight);
    i("showgrade", d.ShowWindGrade);
    i("grade", d.WindGrade);
    for (int k = 0; k < 12; ++k) i("survey", d.GroundSurveyChecks[k]);
    f("soil", d.SoilBearingCapacity);
    i("fkind", d.FoundationKind);
    for (float v : {d.MatSlabArea, d.MatSlabWeight, d.StripTotalLength, d.StripEmbedment, d.StripRiserHeight,
                    d.StripRiserWidth, d.SlabThickness, d.SlabCoverDepth, d.FootingSafetyFactor, d.MatRiserWeight,
                    d.MatLiveLoad, d.MatFirstFloorWeight})
        f("g3", v);
    i("rebar", d.RebarGrade);
    for (int k = 0; k < 3; ++k) f("ftL", d.RebarTensionLong[k]), f("ftS", d.RebarTensionShort[k]);
    i("concrete", d.ConcreteGrade);
    for (int k = 0; k < 5; ++k) f("fsL", d.ConcreteShearLong[k]), f("fsS", d.ConcreteShearShort[k]);
    f("reserved", d.DesignReservedFactor);
    for (int k = 0; k < 3; ++k)
        f("drl", d.DeflectionRatioLong[k]), f("dll", d.DeflectionLimitLong[k]), f("drs", d.DeflectionRatioShort[k]),
            f("dls", d.DeflectionLimitShort[k]);
    f("creep", d.CreepFactor);
    i("rz", d.SectionReductionZ);
    i("ra", d.SectionReductionA);
    i("ri", d.SectionReductionI);
    o << "imported " << d.ImportedMainFile << '\n';
    for (int s = 1; s <= sub::kSpeciesCount; ++s) {
        o << "species " << s << ' ' << d.SpeciesNames[s] << '\n';
        for (float v : d.SpeciesValues[s]) f(" ", v);
    }
    i("count", d.MemberCount[0]);
    for (int m = 0; m < d.MemberCount[0]; ++m) {
        const auto& r = d.Members[m];
        o << "member " << m << ' ' << r.Name << '\n';
        i(" kind", r.Kind);
        i(" species", r.Species);
        for (float v : r.Values) f(" ", v);
        i(" gb", r.GroundBeamType);
    }
    return o.str();
}

// The lines of a text joined with CR LF, each line ended.
inline std::string Lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// A folder of the test's own under the temporary folder, and a file's whole content.
using TempDir = filetest::TempFolder;
using filetest::ReadAll;

inline void PutFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace subtest
