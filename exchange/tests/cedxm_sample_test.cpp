// The shipped samples through the exchange: the batch conversion of the test menu, and the
// two-storey sample exported and imported again into a new project.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

#include "calc/driver/batch_runs.h"
#include "calc/driver/run_sequence.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "datafile/new_project.h"
#include "datafile/read_file.h"
#include "exchange/cedxm_export.h"
#include "exchange/cedxm_import.h"
#include "exchange/cedxm_settings.h"
#include "exchange/tests/cedxm_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string SampleBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class CedxmSamples : public cedxmtest::ExchangeFixture {
  protected:
    void SetUp() override {
        ExchangeFixture::SetUp();
        core::FillChoiceLists();
        core::app().WorkFolder = dir_.string() + "/";
        calc::cedxmExportHooks().exportCedxm = exchange::ExportCedxmLogged;
    }
    void TearDown() override {
        calc::ResetCalcDriverHooks();
        ExchangeFixture::TearDown();
    }
    static fs::path Sample(const std::string& name) {
        return fs::path(TML_SOURCE_DIR) / "samples" / name;
    }
    void Copy(const std::string& sample, const std::string& as) {
        fs::copy_file(Sample(sample), dir_ / as);
    }

    // Counts of the elements of a written document.
    static std::array<int, 3> Counts(const std::string& bytes) {
        exchange::CEDXM doc;
        exchange::CedxmReadError error;
        EXPECT_TRUE(doc.ReadBytes(bytes, error)) << error.reason;
        std::vector<exchange::CedxmColumnRecord> columns;
        std::vector<exchange::CedxmWallRecord> walls;
        std::vector<exchange::CedxmBearingWallRecord> bearing;
        return {doc.getColumns("/CADIF/構造材情報", columns), doc.getWalls("/CADIF/壁情報", walls),
                doc.getBearingWalls("/CADIF/耐力要素情報", bearing)};
    }
    // The members the export selects from the plan as it stands (no sills or struts).
    static std::array<int, 3> LiveCounts() {
        const auto& p = core::plan();
        const auto levels = exchange::ExportedLevels();
        int columns = 0, walls = 0, bearing = 0;
        for (int L = p.LowestStorey; L <= p.TopStorey; ++L) {
            if (!levels[static_cast<size_t>(L)]) continue;
            for (int16_t k = 0; k < p.ColumnCount[L]; ++k)
                if (p.ColumnTable[L][k].Deleted == 0 && p.ColumnTable[L][k].Through == 0) ++columns;
        }
        for (int s = 1; s <= 4; ++s) {
            if (!levels[static_cast<size_t>(s)]) continue;
            for (int16_t k = 0; k < p.WallCount[s - 1]; ++k)
                if (p.WallTable[s][k].Deleted == 0 && p.WallTable[s][k].PartitionFlag == 0) ++walls;
            for (int16_t k = 0; k < p.BearingWallCount[s - 1]; ++k) {
                if (p.BearingWallTable[s][k].Deleted != 0) continue;
                ++walls;
                if (s >= p.LowestStorey && s <= p.TopStorey) ++bearing;
            }
        }
        return {columns, walls, bearing};
    }

    static std::string NameOf(const std::array<core::TimberKind, 13>& table, int16_t grade) {
        return grade >= 1 && grade <= 12 ? table[static_cast<size_t>(grade)].Name
                                         : std::string("樹種の設定なし");
    }
    // The members below are those of the levels given (every level unless told).
    using Levels = std::array<bool, 9>;
    static constexpr Levels kAllLevels = {true, true, true, true, true, true, true, true, true};

    // Columns of the storeys, through parts included: level, place, size, timber, through.
    using ColumnKey = std::tuple<int, int16_t, int16_t, int16_t, std::string, bool>;
    static std::set<ColumnKey> Columns(const core::Plan& p,
                                       const std::array<core::TimberKind, 13>& timber,
                                       const Levels& levels = kAllLevels) {
        std::set<ColumnKey> set;
        for (int L = p.LowestStorey; L <= p.TopStorey; ++L)
            if (levels[static_cast<size_t>(L)])
                for (int16_t k = 0; k < p.ColumnCount[L]; ++k) {
                    const auto& c = p.ColumnTable[L][k];
                    if (c.Deleted == 0)
                        set.insert({L, c.X, c.Y, c.Size, NameOf(timber, c.Grade), c.Through != 0});
                }
        return set;
    }
    // Beams other than sills and dummy roof beams: level, ends, section, timber.
    using BeamKey =
        std::tuple<int, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, std::string>;
    static std::set<BeamKey> Beams(const core::Plan& p,
                                   const std::array<core::TimberKind, 13>& timber,
                                   const Levels& levels = kAllLevels) {
        std::set<BeamKey> set;
        for (int L = 0; L <= 8; ++L)
            if (levels[static_cast<size_t>(L)])
                for (int16_t k = 0; k < p.BeamCount[L]; ++k) {
                    const auto& b = p.BeamTable[L][k];
                    if (b.Deleted != 0 || b.Kind == core::beam_kind::kSill ||
                        b.Kind == core::beam_kind::kDummyRoof)
                        continue;
                    set.insert({L, std::min(b.StartX, b.EndX), std::min(b.StartY, b.EndY),
                                std::max(b.StartX, b.EndX), std::max(b.StartY, b.EndY), b.Width,
                                b.Depth, NameOf(timber, b.Grade)});
                }
        return set;
    }
    // Bearing walls of the timber storeys with their bracing and sheathing.
    using WallKey = std::tuple<int, int16_t, int16_t, int16_t, int16_t, int16_t, float>;
    static std::set<WallKey> BearingWalls(const core::Plan& p, const Levels& levels = kAllLevels) {
        std::set<WallKey> set;
        for (int s = p.LowestStorey; s <= p.TopStorey; ++s)
            if (levels[static_cast<size_t>(s)])
                for (int16_t k = 0; k < p.BearingWallCount[s - 1]; ++k) {
                    const auto& w = p.BearingWallTable[s][k];
                    if (w.Deleted == 0 && w.BracingSystem == 0)
                        set.insert(
                            {s, w.X1, w.Y1, w.X2, w.Y2, w.BracingCode, w.SheathingMultiplier});
                }
        return set;
    }
    // Per storey 1-4, the length in 1/100 mm of the walls that are not partitions and of the
    // bearing walls.
    static std::array<int64_t, 4> WallLengths(const core::Plan& p) {
        std::array<int64_t, 4> lengths{};
        auto length = [&](int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
            return std::llabs(static_cast<int64_t>(p.GridPositions(0, x2)) -
                              p.GridPositions(0, x1)) +
                   std::llabs(static_cast<int64_t>(p.GridPositions(1, y2)) -
                              p.GridPositions(1, y1));
        };
        for (int s = 1; s <= 4; ++s) {
            int64_t& sum = lengths[static_cast<size_t>(s - 1)];
            for (int16_t k = 0; k < p.WallCount[s - 1]; ++k) {
                const auto& w = p.WallTable[s][k];
                if (w.Deleted == 0 && w.PartitionFlag == 0) sum += length(w.X1, w.Y1, w.X2, w.Y2);
            }
            for (int16_t k = 0; k < p.BearingWallCount[s - 1]; ++k) {
                const auto& w = p.BearingWallTable[s][k];
                if (w.Deleted == 0) sum += length(w.X1, w.Y1, w.X2, w.Y2);
            }
        }
        return lengths;
    }
};

TEST_F(CedxmSamples, BatchWritesOneDocumentPerSampleTheSameEachTime) {
    Copy("two_storey_house.Jdt", "two.Jdt");
    Copy("three_storey_penthouse.Jdt", "three.Jdt");
    calc::BatchExportCedxm();
    const fs::path out = dir_ / "outdata";
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(out)) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"three.XML", "two.XML"}));
    EXPECT_EQ(core::app().MessageText.find("not implemented"), std::string::npos)
        << core::app().MessageText;
    const std::string first = SampleBytes(out / "two.XML");
    const std::string firstThree = SampleBytes(out / "three.XML");
    calc::BatchExportCedxm();
    EXPECT_EQ(SampleBytes(out / "two.XML"), first);
    EXPECT_EQ(SampleBytes(out / "three.XML"), firstThree);
    EXPECT_NE(core::Cp932ToUtf8(first).find("<ID>GUID</ID>"), std::string::npos);
    // TML_KEEP_CEDXM_XML names a folder that keeps the two documents (the fuzzer's seeds).
    if (const char* keep = std::getenv("TML_KEEP_CEDXM_XML"))
        for (const char* name : {"two.XML", "three.XML"})
            fs::copy_file(out / name, fs::path(keep) / name, fs::copy_options::overwrite_existing);

    // Read back, the elements are the members the export selects.
    for (const char* sample : {"two.Jdt", "three.Jdt"}) {
        ASSERT_EQ(datafile::ResetAndReadDataFile((dir_ / sample).string()), 0);
        std::string error;
        const std::string path = Path("again.XML");
        ASSERT_TRUE(exchange::ExportCedxm(path, error)) << error;
        EXPECT_EQ(Counts(SampleBytes(path)), LiveCounts()) << sample;
    }
}

TEST_F(CedxmSamples, TwoStoreySampleComesBackFromItsExport) {
    ASSERT_EQ(datafile::ResetAndReadDataFile(Sample("two_storey_house.Jdt").string()), 0);
    std::string error;
    const std::string path = Path("house.XML");
    ASSERT_TRUE(exchange::ExportCedxm(path, error)) << error;
    const core::Plan sample = core::plan();
    const auto timber = core::general().TimberStrengthTable;

    datafile::ResetToDefaults();
    core::SetStoreyNames(false);
    exchange::ReadCedxmSettingsFrom(Path("none.TDF"));
    exchange::ImportCedxm(path);
    const core::Plan& got = core::plan();
    const auto& names = core::general().TimberStrengthTable;

    // Grid: spacings and names of the lines the sample uses.
    for (int d = 0; d <= 1; ++d) {
        for (int k = 1; k < sample.UsedGridExtent[static_cast<size_t>(d)]; ++k) {
            EXPECT_EQ(got.GridSpacingTable(d, k), sample.GridSpacingTable(d, k)) << d << " " << k;
            EXPECT_EQ(got.GridLabels(d, k), sample.GridLabels(d, k)) << d << " " << k;
        }
    }
    // Columns, through parts included.
    ASSERT_GT(Columns(sample, timber).size(), 10u);
    EXPECT_EQ(Columns(got, names), Columns(sample, timber));
    // Every beam of the sample at the same grid indices, with its section and timber.
    const auto sampleBeams = Beams(sample, timber);
    const auto gotBeams = Beams(got, names);
    ASSERT_GT(sampleBeams.size(), 10u);
    for (const BeamKey& b : sampleBeams)
        EXPECT_TRUE(gotBeams.count(b)) << "beam on level " << std::get<0>(b);
    // Bearing walls with their bracing and sheathing.
    ASSERT_GT(BearingWalls(sample).size(), 5u);
    EXPECT_EQ(BearingWalls(got), BearingWalls(sample));
}

// Each sample written and read back over itself, as the import dialog offers by default (the
// sample opened as the reference, then the import). A braced wall leaves as a wall, its braces
// and its sheathing element; the braces bring the wall back first, so its wall element finds its
// place taken, which only the log notes. Every wall and member the exchange carries comes back:
// the walls of each storey at their full length, bearing walls with their bracing and
// sheathing, columns and beams. Partition walls and the penthouse storey are not written.
TEST_F(CedxmSamples, SampleReadBackOverItselfKeepsItsWallsAndMembers) {
    for (const char* name : {"two_storey_house.Jdt", "three_storey_penthouse.Jdt"}) {
        SCOPED_TRACE(name);
        const std::string sample = Sample(name).string();
        ASSERT_EQ(datafile::ResetAndReadDataFile(sample), 0);
        const std::string path = Path("house.XML");
        std::string error;
        ASSERT_TRUE(exchange::ExportCedxm(path, error)) << error;
        const core::Plan before = core::plan();
        const auto timber = core::general().TimberStrengthTable;
        const Levels levels = exchange::ExportedLevels();

        ASSERT_EQ(datafile::ResetAndReadDataFile(sample), 0);
        exchange::ReadCedxmSettingsFrom(Path("none.TDF"));
        exchange::ImportCedxm(path);
        const core::Plan& after = core::plan();
        const auto& names = core::general().TimberStrengthTable;

        const auto lengths = WallLengths(before);
        EXPECT_GT(lengths[0], 0);
        for (int s = 1; s <= 4; ++s) {
            if (!levels[static_cast<size_t>(s)]) continue;
            EXPECT_EQ(WallLengths(after)[static_cast<size_t>(s - 1)],
                      lengths[static_cast<size_t>(s - 1)])
                << "storey " << s;
        }
        EXPECT_EQ(BearingWalls(after), BearingWalls(before, levels));
        EXPECT_EQ(Columns(after, names), Columns(before, timber, levels));
        const auto beams = Beams(after, names);
        for (const BeamKey& b : Beams(before, timber, levels))
            EXPECT_TRUE(beams.count(b)) << "beam on level " << std::get<0>(b);
        // Nothing of the sample was refused where the user would see it.
        const std::string& messages = core::app().MessageText;
        EXPECT_EQ(messages.find("変換出来ません"), std::string::npos) << messages;
        EXPECT_EQ(messages.find("変換しません"), std::string::npos) << messages;
    }
}

// The exports of the samples and the test houses are sound files: each is taken whole by the
// import, with none of the lines that name a value no house has.
TEST_F(CedxmSamples, ExportsOfTheSamplesAndTestHousesAreTakenWithoutAWord) {
    std::vector<fs::path> houses = {Sample("two_storey_house.Jdt"),
                                    Sample("three_storey_penthouse.Jdt")};
    for (const auto& e : fs::directory_iterator(fs::path(TML_SOURCE_DIR) / "testdata" / "houses"))
        if (e.path().extension() == ".Jdt") houses.push_back(e.path());
    std::sort(houses.begin(), houses.end());
    for (const fs::path& house : houses) {
        SCOPED_TRACE(house.filename().string());
        ASSERT_EQ(datafile::ResetAndReadDataFile(house.string()), 0);
        const std::string path = Path("house.XML");
        std::string error;
        ASSERT_TRUE(exchange::ExportCedxm(path, error)) << error;
        datafile::ResetToDefaults();
        core::SetStoreyNames(false);
        exchange::ReadCedxmSettingsFrom(Path("none.TDF"));
        exchange::ImportCedxm(path);
        const std::string log = core::Cp932ToUtf8(SampleBytes(exchange::ImportLogPath()));
        EXPECT_NE(log.find("の読み込みが終了しました。"), std::string::npos) << log;
        for (const char* said :
             {"読み込みを中止しました。", "種類コード", "本プログラムにない層", "斜めの",
              "を超える階", "筋かいの種類", "筋かい上端点", "適応する壁がありません"})
            EXPECT_EQ(log.find(said), std::string::npos) << said << "\n" << log;
    }
}

// An export over an earlier one that cannot be written whole (the disk fills) keeps the earlier
// file and names the file and the reason: in the batch conversion as an error line.
TEST_F(CedxmSamples, FailedExportKeepsTheEarlierFile) {
    ASSERT_EQ(datafile::ResetAndReadDataFile(Sample("two_storey_house.Jdt").string()), 0);
    const std::string path = Path("house.XML");
    std::string error;
    ASSERT_TRUE(exchange::ExportCedxm(path, error)) << error;
    const std::string earlier = SampleBytes(path);
    ASSERT_GT(earlier.size(), 8192u);
    core::general().ProjectTexts[0] = "書き直した物件名";
    bool limited = false, written = true;
    {
        // Nothing is checked while the limit holds: a report written to a file would fail too.
        platformtest::FileSizeLimit limit(8192);
        limited = limit.Set();
        written = exchange::ExportCedxm(path, error);
        core::ClearCalcMessages();
        exchange::ExportCedxmLogged(path);
    }
    ASSERT_TRUE(limited);
    EXPECT_FALSE(written);
    const std::string reason = std::strerror(EFBIG);
    EXPECT_EQ(error, path + " : " + reason);
    EXPECT_EQ(SampleBytes(path), earlier);
    EXPECT_EQ(cedxmtest::FolderNames(dir_), std::vector<std::string>{"house.XML"});
    EXPECT_NE(core::app().MessageText.find("    Error!    CEDXM ファイルを書き込めませんでした。" +
                                           path + " : " + reason),
              std::string::npos)
        << core::app().MessageText;
}

}  // namespace
