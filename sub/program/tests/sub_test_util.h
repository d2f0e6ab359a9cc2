#pragma once
// The sub program's state as at start, a headless box recorder, and the hand-written data files
// of the tests.
#include <gtest/gtest.h>
#include <sys/stat.h>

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
#include "sub/program/sub_data.h"
#include "sub/program/sub_file.h"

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
    for (float v : {d.MatSlabArea, d.MatSlabWeight, d.StripTotalLength, d.StripEmbedment,
                    d.StripRiserHeight, d.StripRiserWidth, d.SlabThickness, d.SlabCoverDepth,
                    d.FootingSafetyFactor, d.MatRiserWeight, d.MatLiveLoad, d.MatFirstFloorWeight})
        f("g3", v);
    i("rebar", d.RebarGrade);
    for (int k = 0; k < 3; ++k) f("ftL", d.RebarTensionLong[k]), f("ftS", d.RebarTensionShort[k]);
    i("concrete", d.ConcreteGrade);
    for (int k = 0; k < 5; ++k) f("fsL", d.ConcreteShearLong[k]), f("fsS", d.ConcreteShearShort[k]);
    f("reserved", d.DesignReservedFactor);
    for (int k = 0; k < 3; ++k)
        f("drl", d.DeflectionRatioLong[k]), f("dll", d.DeflectionLimitLong[k]),
            f("drs", d.DeflectionRatioShort[k]), f("dls", d.DeflectionLimitShort[k]);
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

// Paths in `folder` that no reader may wait on or read whole, each under `name` with the
// reason the boxes give: a FIFO (opened plainly it waits for a writer for ever), a folder, a
// link to /dev/zero (endless) and a file one byte beyond 64 MB (sparse); and nothing at all.
// The FIFO comes first; a test puts a platformtest::FifoRelease over it.
struct RefusedFile {
    const char* what;
    std::filesystem::path path;
    std::string reason;
};
inline std::vector<RefusedFile> MakeRefusedFiles(const std::filesystem::path& folder,
                                                 const std::string& name) {
    namespace fs = std::filesystem;
    const std::string notRegular = "通常のファイルではありません（フォルダ、FIFO、デバイスなど）。";
    std::vector<RefusedFile> files = {
        {"fifo", folder / "fifo" / name, notRegular},
        {"folder", folder / "folder" / name, notRegular},
        {"/dev/zero", folder / "zero" / name, notRegular},
        {"beyond 64 MB", folder / "large" / name,
         "ファイルが大きすぎます（64 MB を超えています）。"},
        {"missing", folder / "missing" / name, "ファイルが見つかりません。"},
    };
    for (const RefusedFile& f : files) fs::create_directories(f.path.parent_path());
    EXPECT_EQ(::mkfifo(files[0].path.c_str(), 0600), 0);
    fs::create_directories(files[1].path);
    fs::create_symlink("/dev/zero", files[2].path);
    PutFile(files[3].path, "");
    fs::resize_file(files[3].path, (std::uintmax_t{64} << 20) + 1);
    return files;
}

}  // namespace subtest
