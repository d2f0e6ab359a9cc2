// The import of exchange documents written here: its checks before anything changes, the
// grid lines it collects, and how each member kind lands on the plan, with the log it writes.
#include "exchange/cedxm_import.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>
#include <utility>
#include <filesystem>
#include <sys/stat.h>
#include <sstream>

#include "calc/driver/driver_state.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "core/text.h"
#include "datafile/datafile_state.h"
#include "datafile/new_project.h"
#include "datafile/open_save.h"
#include "datafile/read_file.h"
#include "datafile/write_file.h"
#include "exchange/cedxm_settings.h"
#include "exchange/tests/cedxm_fixture.h"
#include "platform/tests/file_size_limit.h"
#include "platform/tests/heap_peak.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Pieces of a document.
std::string Grid(const std::vector<std::string>& x, const std::vector<std::string>& y) {
    std::string s = "<入力点情報><通り芯><座標 点=\"0.00,0.00\"/><X番付>";
    for (size_t i = 0; i < x.size(); ++i)
        s += "<座標 符号=\"X" + std::to_string(i + 1) + "\">" + x[i] + "</座標>";
    s += "</X番付><Y番付>";
    for (size_t i = 0; i < y.size(); ++i)
        s += "<座標 符号=\"Y" + std::to_string(i + 1) + "\">" + y[i] + "</座標>";
    return s + "</Y番付></通り芯></入力点情報>";
}
std::string Property(int storeys = 2, const std::string& level3 = "6100.00") {
    return "<物件情報><工事名称> 山田邸 </工事名称><建物階数><地上>" + std::to_string(storeys) +
           "</地上></建物階数><基本モジュール>910.00</基本モジュール><構造基準レベル 階数=\"3\">"
           "<レベル 階=\"1\">500.00</レベル><レベル 階=\"2\">3300.00</レベル><レベル 階=\"3\">" +
           level3 +
           "</レベル>"
           "</構造基準レベル></物件情報>";
}
std::string Column(const std::string& id, int layer, int code, const std::string& point,
                   const std::string& species = "杉", const std::string& bottom = "") {
    return "<柱材><層>" + std::to_string(layer) + "</層><ID>" + id + "</ID><種類><コード>" +
           std::to_string(code) +
           "</コード></種類><寸法><寸法1>105</寸法1><寸法2>120</寸法2></寸法><樹種>" + species +
           "</樹種><配置点 点=\"" + point + "\"/><下端><Z>" + bottom + "</Z></下端></柱材>";
}
std::string Beam(const std::string& id, int layer, int code, const std::string& start,
                 const std::string& end, const std::string& species = "杉") {
    return "<横架材><層>" + std::to_string(layer) + "</層><ID>" + id + "</ID><種類><コード>" +
           std::to_string(code) +
           "</コード></種類><寸法><寸法1>105</寸法1><寸法2>240</寸法2></寸法><樹種>" + species +
           "</樹種><始端3D 点=\"" + start + "\"/><終端3D 点=\"" + end + "\"/></横架材>";
}
std::string Brace(const std::string& id, int layer, int thickness, const std::string& start,
                  const std::string& end, int top = -1) {
    return "<補助部材><層>" + std::to_string(layer) + "</層><ID>" + id +
           "</ID><種類><コード>2</コード></種類><寸法><寸法1>90</寸法1><寸法2>" +
           std::to_string(thickness) + "</寸法2></寸法><始点3D 点=\"" + start +
           "\"/><終点3D 点=\"" + end + "\"/><筋かい><筋かい上端点>" + std::to_string(top) +
           "</筋かい上端点></筋かい></補助部材>";
}
std::string Document(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CADIF Version=\"1.0\">" + body + "</CADIF>";
}
const std::vector<std::string> kLines = {"0.00", "910.00", "1820.00", "2730.00", "3640.00"};

class CedxmImport : public cedxmtest::ExchangeFixture {
  protected:
    void SetUp() override {
        ExchangeFixture::SetUp();
        core::FillChoiceLists();
        datafile::ResetToDefaults();
        datafile::ClearTimberStrengthTable();
        core::app().WorkFolder = dir_.string() + "/";
        core::SetStoreyNames(false);
        // Only what the tests ask for adds grid lines.
        auto& s = exchange::cedxmSettings();
        s.BraceMode = s.ColumnMode = s.WallMode = s.BeamMode = 1;
    }
    void Import(const std::string& body) { exchange::ImportCedxmBytes("in.XML", Document(body)); }
    std::string Log() const { return core::Cp932ToUtf8(ReadAll(exchange::ImportLogPath())); }
    static const std::string& Messages() { return core::app().MessageText; }
    static int Columns(int level) { return core::plan().ColumnCount[level]; }
};

TEST_F(CedxmImport, TooManyGridLinesAbortBeforeAnythingChanges) {
    auto& plan = core::plan();
    plan.ColumnTable[1][0].X = 3;
    plan.ColumnCount[1] = 1;
    const int32_t spacing = plan.GridSpacingTable(0, 1);
    std::vector<std::string> x;
    for (int i = 0; i < 181; ++i) x.push_back(std::to_string(i * 10) + ".00");
    Import(Grid(x, {"0"}) + Property());
    EXPECT_NE(Log().find("50:グリッド数が181必要ですが、本プログラムは180しか扱えません。\r\n50:"
                         "読み込みを中止しました。\r\n"),
              std::string::npos)
        << Log();
    EXPECT_NE(Messages().find("読み込みを中止しました。"), std::string::npos);
    EXPECT_EQ(Columns(1), 1);
    EXPECT_EQ(plan.GridSpacingTable(0, 1), spacing);
    EXPECT_EQ(core::general().ProjectTexts[0], "");
}

TEST_F(CedxmImport, TooFewFreeTimberKindsAbort) {
    auto& g = core::general();
    for (int k = 1; k <= 12; ++k)
        g.TimberStrengthTable[static_cast<size_t>(k)].Name = "既存" + std::to_string(k);
    std::string columns;
    for (int i = 0; i < 13; ++i)
        columns += Column("C" + std::to_string(i), 1, 1, "0.00,0.00", "新" + std::to_string(i));
    Import(Grid(kLines, kLines) + Property() + "<構造材情報>" + columns + "</構造材情報>");
    EXPECT_NE(
        Log().find("50:空きの材種が13必要ですが0しかありません。\r\n50:読み込みを中止しました。"),
        std::string::npos)
        << Log();
    EXPECT_EQ(Columns(1), 0);
    EXPECT_EQ(g.TimberStrengthTable[12].Name, "既存12");
}

// XML that is not a CEDXM document, or one without anything the import reads, is refused with
// the import's refusal line before the project changes, the timber kinds included.
TEST_F(CedxmImport, ADocumentWithoutCedxmContentIsRefusedBeforeAnythingChanges) {
    auto& plan = core::plan();
    auto& g = core::general();
    plan.ColumnCount[1] = 1;
    plan.ColumnTable[1][0].X = 2;
    g.ProjectTexts = {"物件", "場所", "施主"};
    g.TimberStrengthTable[1].Name = "スギ";
    g.TimberStrengthTable[1].Strengths.fill(20);
    core::app().DataModified = 0;
    const std::string saved =
        datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0);
    const auto general = g;
    const std::string cases[] = {
        "<root/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><入力点情報/><構造材情報/></root>",
        Document(
            Property() +
            "<ファイル情報><連携ファイルバージョン>4.0</連携ファイルバージョン></ファイル情報>"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><other>" + Grid(kLines, kLines) + "</other>",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        exchange::ImportCedxmBytes("odd.XML", bytes, true);
        const std::string log = Log();
        EXPECT_NE(log.find("50:odd.XML は CEDXM ファイルではありません（CADIF "
                           "の通り芯・部材の情報がありません）。\r\n"
                           "50:読み込みを中止しました。\r\n"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("読み込みが終了しました"), std::string::npos);
        EXPECT_NE(Messages().find("odd.XML は CEDXM ファイルではありません"), std::string::npos);
        EXPECT_EQ(Columns(1), 1);
        EXPECT_TRUE(g == general);
        EXPECT_EQ(datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0), saved);
        EXPECT_EQ(core::app().DataModified, 0);
    }
    // An empty but complete document is one: the plan is emptied.
    Import(Grid(kLines, kLines));
    EXPECT_NE(Log().find("50:in.XML の読み込みが終了しました。"), std::string::npos) << Log();
    EXPECT_EQ(Columns(1), 0);
}

// The timber kinds the user asked to empty are emptied only for a file that was accepted.
TEST_F(CedxmImport, TimberKindsAreEmptiedOnlyOnceTheFileIsAccepted) {
    auto& g = core::general();
    for (int k = 1; k <= 12; ++k) {
        g.TimberStrengthTable[static_cast<size_t>(k)].Name = "既存" + std::to_string(k);
        g.TimberStrengthTable[static_cast<size_t>(k)].Strengths.fill(10);
    }
    const auto general = g;
    const std::string body = Grid(kLines, kLines) + Property() + "<構造材情報>" +
                             Column("A", 1, 1, "0.00,0.00", "ヒバ") + "</構造材情報>";
    // Refused for its grid lines: the kinds stay.
    std::vector<std::string> x;
    for (int i = 0; i < 181; ++i) x.push_back(std::to_string(i * 10) + ".00");
    exchange::ImportCedxmBytes("in.XML", Document(Grid(x, {"0"}) + Property()), true);
    EXPECT_NE(Log().find("50:読み込みを中止しました。"), std::string::npos);
    EXPECT_TRUE(g == general);
    exchange::ImportCedxmBytes("in.XML", "<CADIF><壁情報></CADIF>", true);
    EXPECT_TRUE(g == general);
    // Kept: no kind is free for the file's species.
    exchange::ImportCedxmBytes("in.XML", Document(body), false);
    EXPECT_NE(Log().find("50:空きの材種が1必要ですが0しかありません。"), std::string::npos)
        << Log();
    EXPECT_TRUE(g == general);
    // Emptied: every kind is free, the species takes the last.
    exchange::ImportCedxmBytes("in.XML", Document(body), true);
    EXPECT_NE(Log().find("00:樹種の割り当てに成功。（必要個数 = 1,空き個数 = 12）"),
              std::string::npos)
        << Log();
    EXPECT_EQ(g.TimberStrengthTable[12].Name, "ヒバ");
    EXPECT_EQ(g.TimberStrengthTable[1].Name, "");
    EXPECT_EQ(g.TimberStrengthTable[1].Strengths[0], 0.0f);
    ASSERT_EQ(Columns(1), 1);
    EXPECT_EQ(core::plan().ColumnTable[1][0].Grade, 12);
}

// Ten thousand walls off the grid write four window lines each, past the window's 16-bit
// count: the import still ends with its summary, and its log is written whole and closed.
TEST_F(CedxmImport, TenThousandOffGridWallsEndWithTheSummary) {
    std::string walls;
    for (int i = 0; i < exchange::kMaxMemberElements; ++i)
        walls +=
            "<壁><層>1</層><ID>W" + std::to_string(i) +
            "</ID><種類><コード>0</コード></種類><線分2D 始点終点=\"5.00,0.00 5.00,910.00\"/></壁>";
    core::app().DataModified = 0;
    Import(Grid(kLines, kLines) + Property() + "<壁情報>" + walls + "</壁情報>");
    const std::string log = Log();
    const std::string summary = "50:in.XML の読み込みが終了しました。\r\n";
    ASSERT_GE(log.size(), summary.size());
    EXPECT_EQ(log.compare(log.size() - summary.size(), summary.size(), summary), 0)
        << log.substr(log.size() - 300);
    EXPECT_NE(log.find("30:\tID = W9999\r\n"), std::string::npos);
    // The window took what its log holds and ends in the line that tells more came.
    EXPECT_EQ(core::app().MessageCount, 32767);
    EXPECT_EQ(Messages().compare(Messages().size() - 8, 8, "  |…\r\n"), 0);
    EXPECT_EQ(core::app().DataModified, -1);
}

// A file of far more walls than a kind may have is refused, and reading it costs less than ten
// times its size: the records past the bound are counted, not kept, and the text is held once.
TEST_F(CedxmImport, AFileOfTooManyElementsIsRefusedWithinTenTimesItsSize) {
    std::string walls;
    for (int i = 0; i < 100000; ++i)
        walls +=
            "<壁><層>1</層><ID>W" + std::to_string(i) +
            "</ID><種類><コード>0</コード></種類><線分2D 始点終点=\"5.00,0.00 5.00,910.00\"/></壁>";
    const std::string bytes = Document(Grid(kLines, kLines) + "<壁情報>" + walls + "</壁情報>");
    walls = std::string();
    const std::string path = Path("walls.XML");
    std::ofstream(path, std::ios::binary) << bytes;
    exchange::ImportCedxmBytes("warm.XML", Document(Grid(kLines, kLines)));  // what is set up once
    const auto rise = heaptest::PeakRise([&] { exchange::ImportCedxm(path); });
    EXPECT_NE(Log().find("50:壁の数が10000を超えます。\r\n50:読み込みを中止しました。"),
              std::string::npos)
        << Log();
    if (rise) {
        EXPECT_LT(*rise, 10 * bytes.size()) << "of a file of " << bytes.size() << " bytes";
    }
}

TEST_F(CedxmImport, LongSpeciesNamesAreCutOnceAndShareAKind) {
    Import(Grid(kLines, kLines) + Property() + "<構造材情報>" +
           Column("A", 1, 1, "0.00,0.00", "あいうえおかきくけこさし") +
           Column("B", 1, 1, "910.00,0.00", "あいうえおかきくけこすせ") +
           Column("C", 1, 1, "1820.00,0.00", "") + "</構造材情報>");
    const std::string log = Log();
    const std::string warning = "30:10文字を超える樹種名の、超過部分を削除しました。";
    ASSERT_NE(log.find(warning), std::string::npos) << log;
    EXPECT_EQ(log.find(warning), log.rfind(warning));
    const auto& g = core::general();
    EXPECT_EQ(g.TimberStrengthTable[12].Name, "あいうえおかきくけこ");
    EXPECT_EQ(g.TimberStrengthTable[11].Name, "樹種の設定なし");
    ASSERT_EQ(Columns(1), 3);
    EXPECT_EQ(core::plan().ColumnTable[1][0].Grade, 12);
    EXPECT_EQ(core::plan().ColumnTable[1][1].Grade, 12);
    EXPECT_EQ(core::plan().ColumnTable[1][2].Grade, 11);
    EXPECT_EQ(core::general().ProjectTexts[0], "山田邸");
}

TEST_F(CedxmImport, CollectorMergesWithinOneMillimetreKeepingTheFirst) {
    exchange::cGrid grid;
    grid.add(91000, "B");
    grid.add(50, "A");
    grid.add(0, "lost");
    grid.add(91099, "");
    grid.add(90900, "C");
    grid.finish();
    std::vector<std::pair<int32_t, std::string>> out;
    int32_t p;
    std::string n;
    while (grid.GetGrid(p, n) == 0) out.emplace_back(p, n);
    EXPECT_EQ(
        out, (std::vector<std::pair<int32_t, std::string>>{{50, "A"}, {90900, "C"}, {91000, "B"}}));
}

TEST_F(CedxmImport, MemberEndsMeetGridLinesOnlyExactly) {
    // 3640.4 merges with the 3640 line while collecting, but is not on it; 910.005 written
    // alike for the line and the column is on it.
    auto& s = exchange::cedxmSettings();
    s.ColumnMode = 2;
    Import(Grid({"0.00", "910.005", "3640.00"}, {"0.00"}) + Property() + "<構造材情報>" +
           Column("A", 1, 1, "3640.4,0") + Column("B", 1, 1, "910.005,0") + "</構造材情報>");
    const std::string log = Log();
    ASSERT_EQ(Columns(1), 1) << log;
    EXPECT_EQ(core::plan().ColumnTable[1][0].X, 2);
    EXPECT_NE(log.find("\tID = "
                       "A\r\n30:\t\tグリッドに載らないので変換しません。\r\n30:\t\t１階(3640.40,0."
                       "00)変換前座標"),
              std::string::npos)
        << log;
    EXPECT_EQ(core::plan().GridNamesTyped(0, 3), "X3");
}

TEST_F(CedxmImport, ColumnKindsLandOnTheirLevels) {
    Import(Grid(kLines, kLines) + Property(2, "2900") + "<構造材情報>" +
           Column("T", 3, 3, "910.00,910.00") + Column("S1", 3, 16, "0.00,0.00", "杉", "2915") +
           Column("S2", 3, 16, "910.00,0.00", "杉", "2905") + Column("S3", 1, 16, "1820.00,0.00") +
           Column("F", 0, 14, "0.00,910.00") + Column("G", 1, 14, "0.00,1820.00") +
           Column("Q", 1, 17, "0.00,0.00") + "</構造材情報>");
    const std::string log = Log();
    // The through column: storeys 3 and 4 added, the third part refused on the roof level.
    EXPECT_EQ(Columns(3), 1);
    EXPECT_EQ(Columns(4), 1);
    EXPECT_NE(core::plan().ColumnTable[4][0].Through, 0);
    EXPECT_NE(log.find("\t\t3[通し柱3F]"), std::string::npos) << log;
    EXPECT_NE(log.find("１階小屋(X2,Y2) 他部材と干渉し、変換出来ません。"), std::string::npos)
        << log;
    // Roof struts: 2915 stands more than 10 above the 2900 of 階 3; 2905 does not.
    EXPECT_NE(log.find("30:\t\t16[小屋束]床レベルが合わないので変換しません。"), std::string::npos)
        << log;
    ASSERT_EQ(Columns(6), 1);
    EXPECT_EQ(core::plan().ColumnTable[6][0].X, 2);
    // A roof strut on 層 1 has no roof level below storey 1: not a target, not on level 4.
    EXPECT_NE(log.find("\tID = S3\r\n00:\t\t16[小屋束]読み込み対象部材ではありません。"),
              std::string::npos)
        << log;
    // Floor struts only on 層 0.
    EXPECT_EQ(Columns(0), 1);
    EXPECT_NE(log.find("\tID = G\r\n00:\t\t14[床束]読み込み対象部材ではありません。"),
              std::string::npos)
        << log;
    // Code 17 is in no row of the table: not read, and the log and the window say so.
    const std::string unknown =
        "\t\t種類コード 17 は柱材の種類（0 から 16）にないので読み込みません。";
    EXPECT_NE(log.find("30:\tID = Q\r\n30:" + unknown + "\r\n"), std::string::npos) << log;
    EXPECT_NE(Messages().find(unknown), std::string::npos);
}

TEST_F(CedxmImport, ObliqueMembersOnlyAboveTheStoreys) {
    Import(Grid(kLines, kLines) + Property(2) + "<構造材情報>" +
           Beam("R", 3, 12, "0.00,0.00,6100", "910.00,910.00,6100") +
           Beam("B", 2, 4, "0.00,0.00,3300", "910.00,910.00,3300") +
           Beam("S", 2, 1, "0.00,0.00,500", "910.00,0.00,500") + "</構造材情報>");
    const std::string log = Log();
    ASSERT_EQ(core::plan().BeamCount[6], 1) << log;
    EXPECT_EQ(core::plan().BeamTable[6][0].Kind, core::beam_kind::kSecondary);
    EXPECT_NE(log.find("30:\t\t4[梁]対応出来ない斜め材です。"), std::string::npos) << log;
    EXPECT_NE(log.find("00:\t\t1[土台]層１以外は読み込み対象部材ではありません。"),
              std::string::npos)
        << log;
    EXPECT_EQ(core::plan().BeamCount[1], 0);
}

// The file's storey count judges oblique members in both passes: a project of three storeys
// taking a file of two gets the oblique member of 層 4 with a timber kind of its own.
TEST_F(CedxmImport, ObliqueMembersAreJudgedByTheFilesStoreys) {
    core::plan().StoreyCount = 3;
    core::SetStoreyNames(false);
    Import(Grid(kLines, kLines) + Property(2) + "<構造材情報>" +
           Beam("D", 4, 4, "0.00,0.00,8900", "910.00,910.00,8900", "米松") + "</構造材情報>");
    ASSERT_EQ(core::plan().BeamCount[3], 1) << Log();
    EXPECT_EQ(core::plan().BeamTable[3][0].Kind, core::beam_kind::kSecondary);
    EXPECT_EQ(core::general()
                  .TimberStrengthTable[static_cast<size_t>(core::plan().BeamTable[3][0].Grade)]
                  .Name,
              "米松");
    EXPECT_TRUE(ui_->Shown().empty());
}

TEST_F(CedxmImport, BracesBecomeBracingCodesOfTheirWall) {
    Import(Grid(kLines, kLines) + Property(2) + "<補助部材情報>" +
           // An X brace of 45 on X1-X2 of Y1.
           Brace("N1", 1, 45, "910.00,0.00,500", "0.00,0.00,3300") +
           Brace("Z1", 1, 45, "0.00,0.00,500", "910.00,0.00,3300") +
           // Crossed 45 and 30 on X2-X3.
           Brace("N2", 1, 45, "1820.00,0.00,500", "910.00,0.00,3300") +
           Brace("Z2", 1, 30, "910.00,0.00,500", "1820.00,0.00,3300") +
           // A single 15 rising towards larger X: Z; the same described from its other end.
           Brace("Z3", 1, 15, "1820.00,0.00,500", "2730.00,0.00,3300") +
           Brace("Z4", 2, 15, "2730.00,0.00,3300", "1820.00,0.00,500") +
           // 60 thick: no class.
           Brace("X5", 1, 60, "2730.00,0.00,500", "3640.00,0.00,3300") + "</補助部材情報>");
    const std::string log = Log();
    const auto& plan = core::plan();
    auto wall = [&](int storey, int16_t x1) -> const core::BearingWallRecord* {
        for (int16_t k = 0; k < plan.BearingWallCount[storey - 1]; ++k)
            if (plan.BearingWallTable[storey][k].X1 == x1 &&
                plan.BearingWallTable[storey][k].Y1 == 1)
                return &plan.BearingWallTable[storey][k];
        return nullptr;
    };
    ASSERT_NE(wall(1, 1), nullptr) << log;
    EXPECT_EQ(wall(1, 1)->BracingCode, 3 + 3 * 256);
    EXPECT_EQ(wall(1, 1)->Note, "\\\\[筋かいID=N1] [筋かいID=Z1] ");
    ASSERT_NE(wall(1, 2), nullptr);
    EXPECT_EQ(wall(1, 2)->BracingCode, 2 + 2 * 256);
    EXPECT_NE(log.find("30:\tID = N2 , Z2\r\n30:\t\t１階(X2,Y1 "
                       "X3,Y1)Ｘ筋かい種別が異なるので小さい方[30]としました。"),
              std::string::npos)
        << log;
    ASSERT_NE(wall(1, 3), nullptr);
    EXPECT_EQ(wall(1, 3)->BracingCode, 256);
    ASSERT_NE(wall(2, 3), nullptr);
    EXPECT_EQ(wall(2, 3)->BracingCode, 256);
    ASSERT_NE(wall(1, 4), nullptr);
    EXPECT_EQ(wall(1, 4)->BracingCode, 0);
    EXPECT_EQ(wall(1, 4)->Note, "");
}

TEST_F(CedxmImport, BraceLeanFollowsTheTopEndCode) {
    using P = std::array<int32_t, 3>;
    struct Case {
        P start, end;
        int16_t code;
        const char* lean;
    };
    const Case cases[] = {
        {{0, 0, 0}, {100, 0, 10}, -1, "Z"},
        {{100, 0, 10}, {0, 0, 0}, -1, "Z"},  // reversed: same lean
        {{0, 0, 10}, {100, 0, 0}, -1, "N"},
        {{0, 0, 0}, {100, 0, 10}, 0, "N"},
        {{100, 0, 10}, {0, 0, 0}, 0, "Z"},  // the code fixes the end: reversing mirrors
        {{0, 0, 0}, {100, 0, 10}, 1, "Z"},
        {{0, 0, 0}, {100, 0, 10}, 7, "Z"},  // unknown code: by height
        {{0, 100, 0}, {0, 0, 10}, -1, "N"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exchange::BraceLean(c.start, c.end, c.code), c.lean)
            << c.code << " " << c.start[0] << "," << c.start[1];
    EXPECT_EQ(exchange::BraceClass(90, 45), 3);
    EXPECT_EQ(exchange::BraceClass(105, 45), 0);
    EXPECT_EQ(exchange::BraceClass(90, 60), 0);
}

TEST_F(CedxmImport, BearingElementsAddTheirMultiplierAndConvertWalls) {
    Import(Grid(kLines, kLines) + Property(2) +
           "<壁情報><壁><層>1</層><ID>W</ID><種類><コード>1</コード></種類>"
           "<線分2D 始点終点=\"1820.00,0.00 2730.00,0.00\"/></壁></壁情報>"
           "<補助部材情報>" +
           Brace("B", 1, 45, "0.00,0.00,500", "910.00,0.00,3300") +
           "</補助部材情報>"
           "<耐力要素情報><耐力壁><層>1</層><ID>E</ID><種別>1</種別><壁倍率>2.5</壁倍率>"
           "<線分2D 始点終点=\"0.00,0.00 2730.00,0.00\"/></耐力壁>"
           "<耐力壁><層>1</層><ID>K2</ID><種別>2</種別><壁倍率>1</壁倍率><線分2D "
           "始点終点=\"0.00,0.00 910.00,0.00\"/></耐力壁>"
           "</耐力要素情報>");
    const auto& plan = core::plan();
    const std::string log = Log();
    ASSERT_EQ(plan.BearingWallCount[0], 2) << log;
    EXPECT_EQ(plan.WallCount[0], 0);
    for (int16_t k = 0; k < 2; ++k) {
        EXPECT_FLOAT_EQ(plan.BearingWallTable[1][k].SheathingMultiplier, 2.5f);
        EXPECT_NE(plan.BearingWallTable[1][k].Note.find("[面材ID=E]"), std::string::npos);
    }
    // Bearing-element lines stay in the log.
    EXPECT_NE(log.find("00:\tID = K2\r\n"), std::string::npos);
    EXPECT_EQ(Messages().find("面材倍率"), std::string::npos);
}

TEST_F(CedxmImport, LogLinesCarryTheirLevelAndTheWindowGetsTheClosingLines) {
    Import(Grid(kLines, kLines) + Property(2) + "<構造材情報>" + Column("A", 1, 1, "0.00,0.00") +
           Column("B", 1, 1, "5.00,0.00") + "</構造材情報>");
    const std::string log = Log();
    EXPECT_EQ(
        log.rfind("50:in.XML の読み込みを開始します。\r\n00:</ファイル情報/連携ファイルバージョン> "
                  "= 0.0\r\n",
                  0),
        0u)
        << log;
    EXPECT_NE(log.find("00:\t\t1[管柱]１階(X1,Y1)に柱を追加\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("50:in.XML の読み込みが終了しました。\r\n"), std::string::npos);
    // Level 30 and up reach the window; level 0 does not.
    EXPECT_NE(Messages().find("グリッドに載らないので変換しません。"), std::string::npos);
    EXPECT_EQ(Messages().find("に柱を追加"), std::string::npos);
    const std::string closing = "詳細は \"" + exchange::ImportLogPath() + "\" を参照。";
    EXPECT_NE(Messages().find(closing), std::string::npos) << Messages();
}

TEST_F(CedxmImport, MissingOrMalformedFileLeavesTheProjectAsItWas) {
    auto& plan = core::plan();
    plan.ColumnCount[1] = 1;
    plan.ColumnTable[1][0].X = 2;
    const std::string saved =
        datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0);
    const auto general = core::general();
    for (const std::string& bytes : {std::string("<CADIF><壁情報></CADIF>"), std::string("")}) {
        exchange::ImportCedxmBytes("bad.XML", bytes);
        // The log and the message window say why, and that the import stopped.
        EXPECT_NE(
            Log().find(
                "50:bad.XMLを読み込みに失敗しました。\r\n50:XML の文書として読み込めません（"),
            std::string::npos)
            << Log();
        EXPECT_NE(Log().find("50:読み込みを中止しました。"), std::string::npos) << Log();
        EXPECT_NE(Messages().find("XML の文書として読み込めません（"), std::string::npos);
        EXPECT_NE(Messages().find("読み込みを中止しました。"), std::string::npos);
        EXPECT_EQ(Columns(1), 1);
        EXPECT_TRUE(core::general() == general);
        EXPECT_EQ(datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0), saved);
        EXPECT_TRUE(core::general() == general);
        EXPECT_NE(Messages().find("を参照。"), std::string::npos);
    }
    exchange::ImportCedxm(Path("none.XML"));
    EXPECT_EQ(Columns(1), 1);
    EXPECT_FALSE(ui_->Shown().empty());  // the reader told the user
}

// A file the reader refuses before parsing (a FIFO, one far too large, binary bytes) is named
// with its reason in the box, in "CEDXMr.log" and in the message window; the project stays.
TEST_F(CedxmImport, ARefusedFileIsToldWithItsReasonEverywhere) {
    const std::string fifo = Path("pipe.XML"), large = Path("large.XML"), binary = Path("bin.XML");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(large, std::ios::binary) << "<CADIF/>";
    std::filesystem::resize_file(large, 3ull << 30);  // 3 GB, sparse
    std::ofstream(binary, std::ios::binary) << std::string(
        "\x7f"
        "ELF\x02\x01\x01\0\0\xff\xfe",
        12);
    core::plan().ColumnCount[1] = 1;
    for (const auto& [path, why] : std::vector<std::pair<std::string, std::string>>{
             {fifo, "通常のファイルではありません（フォルダ、FIFO、デバイスなど）。"},
             {large, "ファイルが大きすぎます。"},
             {binary, "XML の文書として読み込めません（1 行 "}}) {
        SCOPED_TRACE(path);
        ui_->Clear();
        exchange::ImportCedxm(path);
        ASSERT_FALSE(ui_->Shown().empty());
        EXPECT_NE(ui_->Shown()[0].text.find(path + "\r\n" + why), std::string::npos)
            << ui_->Shown()[0].text;
        EXPECT_NE(Log().find("50:" + path + "を読み込みに失敗しました。\r\n50:" + why),
                  std::string::npos)
            << Log();
        EXPECT_NE(Log().find("50:読み込みを中止しました。"), std::string::npos) << Log();
        EXPECT_NE(Messages().find(why), std::string::npos) << Messages();
        EXPECT_EQ(Columns(1), 1);
    }
    std::filesystem::remove(large);
}

// The log replaces the one of the last import whole or not at all: a disk that fills while it
// is written, or a log file no one may write, leaves the old log as it was, no temporary file
// beside it, and the log's name with the reason in a box and in the message window. Once the
// fault is gone, the next import's log takes the old one's place.
TEST_F(CedxmImport, ALogThatCannotBeWrittenKeepsTheOldOneAndSaysWhy) {
    const std::string path = exchange::ImportLogPath();
    const std::string old = "old log\r\n";
    const std::string body = Grid(kLines, kLines) + Property();
    struct Case {
        const char* what;
        rlim_t sizeLimit;  // 0: none
        bool writeProtected;
        std::string reason;
    };
    for (const Case& c : {Case{"a disk that fills", 40, false, std::strerror(EFBIG)},
                          Case{"a write-protected log", 0, true, "書き込み用に開けません"}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        std::ofstream(path, std::ios::binary) << old;
        if (c.writeProtected)
            std::filesystem::permissions(path, std::filesystem::perms::owner_read);
        const std::vector<std::string> before = cedxmtest::FolderNames(dir_);
        ui_->Clear();
        bool limited = true;
        {
            std::optional<platformtest::FileSizeLimit> limit;
            if (c.sizeLimit != 0) {
                limit.emplace(c.sizeLimit);
                limited = limit->Set();
            }
            Import(body);
        }
        ASSERT_TRUE(limited);
        EXPECT_EQ(ReadAll(path), old);
        EXPECT_EQ(cedxmtest::FolderNames(dir_), before);
        ASSERT_FALSE(ui_->Shown().empty());
        EXPECT_EQ(ui_->Shown().back().text, c.reason + "(" + path + ")");
        EXPECT_NE(Messages().find("\"" + path + "\" を書き込めません（" + c.reason + "）。"),
                  std::string::npos)
            << Messages();
        EXPECT_EQ(Messages().find("詳細は"), std::string::npos) << Messages();
        std::filesystem::permissions(
            path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    ui_->Clear();
    Import(body);
    EXPECT_NE(Log().find("の読み込みを開始します。"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("old log"), std::string::npos);
    EXPECT_NE(Messages().find("詳細は \"" + path + "\" を参照。"), std::string::npos);
}

// The facts a file is judged by when the import will be made over a reference project: read
// from the reference's file, without a box and without replacing the open project, they decide
// as the open project's own would: its free timber kinds, and its storeys for an oblique
// member. A refusal reported over them leaves the open project as it was.
TEST_F(CedxmImport, AFileIsJudgedByTheFactsOfTheProjectItWillMeet) {
    auto& g = core::general();
    auto& plan = core::plan();
    for (int k = 1; k <= 11; ++k)
        g.TimberStrengthTable[static_cast<size_t>(k)].Name = "既存" + std::to_string(k);
    plan.StoreyCount = 3;
    core::SetStoreyNames(false);
    std::string reference = Path("reference.Jdt");
    datafile::SaveDataToPath(reference, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    const std::string newer = Path("newer.Jdt");
    std::ofstream(newer, std::ios::binary) << "Z02I100SD3\r\nVersion 9.00\r\n:GENERAL1\r\n";

    // The open project: every kind named, two storeys, a column, edited, with a log.
    g.TimberStrengthTable[12].Name = "既存12";
    plan.StoreyCount = 2;
    core::SetStoreyNames(false);
    plan.ColumnTable[1][0].X = 2;
    plan.ColumnCount[1] = 1;
    core::app().CurrentDataPath = Path("open.Jdt");
    core::app().DataModified = -1;
    core::AddMessageLine("開いているプロジェクトの行");
    const auto general = g;
    const std::string saved =
        datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0);
    const std::string messages = Messages();
    const auto unchanged = [&] {
        EXPECT_TRUE(core::general() == general);
        EXPECT_EQ(datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0), saved);
        EXPECT_EQ(core::app().CurrentDataPath, Path("open.Jdt"));
        EXPECT_EQ(core::app().DataModified, -1);
    };

    const auto facts = exchange::ProjectFileFacts(reference);
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->TimberKinds[11].Name, "既存11");
    EXPECT_EQ(facts->TimberKinds[12].Name, "");
    EXPECT_EQ(facts->StoreyCount, 3);
    EXPECT_FALSE(exchange::ProjectFileFacts(newer).has_value());
    EXPECT_FALSE(exchange::ProjectFileFacts(Path("none.Jdt")).has_value());
    EXPECT_TRUE(ui_->Shown().empty()) << ui_->Shown().front().text;
    unchanged();
    EXPECT_EQ(Messages(), messages);

    const std::string column = Path("column.XML"), oblique = Path("oblique.XML");
    std::ofstream(column, std::ios::binary)
        << Document(Grid(kLines, kLines) + "<構造材情報>" + Column("C", 1, 1, "0.00,0.00", "ヒバ") +
                    "</構造材情報>");
    // Oblique on 層 4: read (as a secondary beam of the third floor) only over two storeys.
    std::ofstream(oblique, std::ios::binary) << Document(
        Grid(kLines, kLines) + "<構造材情報>" +
        Beam("D", 4, 4, "0.00,0.00,8900", "910.00,910.00,8900", "米松") + "</構造材情報>");
    exchange::CedxmProjectFacts full = *facts;
    full.TimberKinds[12].Name = "既存12";
    exchange::CedxmProjectFacts twoStoreys = *facts;
    twoStoreys.StoreyCount = 2;
    exchange::CedxmProjectFacts fullOfTwo = full;
    fullOfTwo.StoreyCount = 2;
    const struct {
        const char* what;
        const exchange::CedxmProjectFacts* over;  // nothing: the open project
        bool column, oblique;
    } cases[] = {
        {"the open project", nullptr, false, false},
        {"the reference", &*facts, true, true},
        {"every kind named, three storeys", &full, false, true},
        {"one kind free, two storeys", &twoStoreys, true, true},
        {"every kind named, two storeys", &fullOfTwo, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(exchange::CedxmFileAccepted(column, false, c.over), c.column);
        EXPECT_EQ(exchange::CedxmFileAccepted(oblique, false, c.over), c.oblique);
        // With the kinds to be emptied, every file here is taken.
        EXPECT_TRUE(exchange::CedxmFileAccepted(column, true, c.over));
    }
    unchanged();
    EXPECT_EQ(Messages(), messages);

    exchange::ReportCedxmRefusal(column, false, full);
    EXPECT_NE(
        Log().find("50:空きの材種が1必要ですが0しかありません。\r\n50:読み込みを中止しました。"),
        std::string::npos)
        << Log();
    EXPECT_NE(Messages().find("読み込みを中止しました。"), std::string::npos) << Messages();
    unchanged();
    EXPECT_TRUE(ui_->Shown().empty());
}

// The import makes a new project of whatever was open: once a file is accepted the project is
// untitled, so that its first save asks for a name; a refused file leaves the name too.
TEST_F(CedxmImport, AnAcceptedFileMakesTheProjectUntitled) {
    const std::string opened = Path("house.Jdt");
    struct Case {
        const char* what;
        std::string bytes;
        std::string path;  // the project's afterwards
    };
    const Case cases[] = {
        {"refused", Document(Property()), opened},
        {"unreadable", "<CADIF>", opened},
        {"accepted", Document(Grid(kLines, kLines) + Property()), "無題"},
    };
    for (const Case& c : cases) {
        core::app().CurrentDataPath = opened;
        core::app().MainCaption.clear();
        exchange::ImportCedxmBytes("in.XML", c.bytes);
        EXPECT_EQ(core::app().CurrentDataPath, c.path) << c.what;
        if (c.path != opened) {
            EXPECT_NE(core::app().MainCaption.find("(無題)"), std::string::npos) << c.what;
        }
    }
}

// Texts of the file longer than the project's fields hold are taken to what the fields hold,
// each kind with one line in the log and the message window, and the project saved then reads
// back with them.
TEST_F(CedxmImport, LongTextsAreTakenToWhatTheProjectsFieldsHold) {
    exchange::cedxmSettings().BearingWallMode = 1;
    const auto repeat = [](int32_t n, const std::string& c) {
        std::string s;
        for (int32_t i = 0; i < n; ++i) s += c;
        return s;
    };
    const int32_t textChars = exchange::kCedxmProjectTextChars;
    std::string grid = Grid(kLines, kLines);
    const std::string first = "符号=\"X1\"";
    grid.replace(grid.find(first), first.size(),
                 "符号=\"" + repeat(exchange::kCedxmGridNameChars, "通") + "り芯\"");
    const std::string columnId = repeat(exchange::kCedxmIdChars, "I") + "-REST";
    // Ten sheathing elements over one wall: their tags pass what the wall's note keeps.
    std::string sheathing;
    for (int i = 0; i < 10; ++i)
        sheathing += "<耐力壁><層>1</層><ID>" + repeat(40, "E") + std::to_string(i) +
                     "</ID><種別>1</種別><壁倍率>0.5</壁倍率><線分2D "
                     "始点終点=\"0.00,0.00 910.00,0.00\"/></耐力壁>";
    Import(grid + "<物件情報><工事名称>" + repeat(textChars, "物") + "件名の続き</工事名称>" +
           "<施主氏名>山田太郎</施主氏名><建築場所><住居表示>" + repeat(textChars + 10, "場") +
           "</住居表示></建築場所><建物階数><地上>2</地上></建物階数></物件情報><構造材情報>" +
           Column(columnId, 1, 1, "0.00,0.00") + "</構造材情報><補助部材情報>" +
           Brace("B", 1, 45, "0.00,0.00,500", "910.00,0.00,3300") +
           "</補助部材情報><耐力要素情報>" + sheathing + "</耐力要素情報>");

    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const auto& g = core::general();
        const auto& plan = core::plan();
        EXPECT_EQ(g.ProjectTexts[0], repeat(textChars, "物"));
        EXPECT_EQ(g.ProjectTexts[2], "山田太郎");
        EXPECT_EQ(g.ProjectTexts[1], repeat(textChars, "場"));
        EXPECT_EQ(plan.GridNamesTyped(0, 1), repeat(exchange::kCedxmGridNameChars, "通"));
        ASSERT_EQ(Columns(1), 1);
        EXPECT_EQ(plan.ColumnTable[1][0].ExchangeRef,
                  "\\\\コード=1[管柱]  ID=" + repeat(exchange::kCedxmIdChars, "I"));
        ASSERT_EQ(plan.BearingWallCount[0], 1);
        const std::string& note = plan.BearingWallTable[1][0].Note;
        EXPECT_EQ(core::CharCount(note), exchange::kCedxmNoteChars) << note;
        EXPECT_EQ(note.rfind("\\\\[筋かいID=B] [面材ID=" + repeat(40, "E") + "0]", 0), 0u) << note;
        EXPECT_FLOAT_EQ(plan.BearingWallTable[1][0].SheathingMultiplier, 5.0f);
    };
    check("imported");
    const std::string messages = Messages();
    for (const std::string line :
         {"物件名</工事名称>が長すぎるので、初めの 32767 文字を読み込みました。",
          "建設場所</建築場所/住居表示>が長すぎるので、初めの 32767 文字を読み込みました。",
          "30文字を超える通り芯の符号の、超過部分を削除しました。",
          "64文字を超える ID の、超過部分を削除しました。",
          "255文字を超える耐力壁の備考の、超過部分を削除しました。"}) {
        EXPECT_NE(messages.find(line), std::string::npos) << line;
        EXPECT_EQ(messages.find(line), messages.rfind(line)) << line;
        EXPECT_NE(Log().find("30:" + line + "\r\n"), std::string::npos) << line;
    }
    EXPECT_EQ(messages.find("建設主"), std::string::npos);

    const std::string path = Path("imported.Jdt");
    std::ofstream(path, std::ios::binary) << core::Utf8ToCp932(
        datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0));
    ASSERT_EQ(datafile::ResetAndReadDataFile(path), 0);
    check("saved and read again");
}

}  // namespace

namespace {

// The text with the first `from` replaced by `to`.
std::string Swapped(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// A number text that is no number (or no finite one), a point the plan cannot hold and a size or
// multiplier no member has refuse the file before anything changes, naming the element, the
// field, the text and what the field takes; an empty text is 0 as the format leaves it out.
TEST_F(CedxmImport, ANumberThatIsNoNumberOrOutOfRangeRefusesTheFile) {
    exchange::cedxmSettings().BearingWallMode = 1;
    const auto withSize = [](const std::string& width) {
        std::string beam = Beam("B1", 2, 4, "0.00,0.00,3300", "910.00,0.00,3300");
        beam = Swapped(beam, "<寸法1>105</寸法1>", "<寸法1>" + width + "</寸法1>");
        return "<構造材情報>" + Beam("B0", 2, 4, "0.00,910.00,3300", "910.00,910.00,3300") + beam +
               "</構造材情報>";
    };
    const std::string column = Column("C1", 1, 1, "0.00,0.00");
    const std::string sheathing =
        "<耐力要素情報><耐力壁><層>1</層><ID>E1</ID><種別>1</種別><壁倍率>"
        "-1</壁倍率><線分2D 始点終点=\"0.00,0.00 910.00,0.00\"/>"
        "</耐力壁></耐力要素情報>";
    std::vector<std::string> nanGrid = kLines;
    nanGrid[1] = "nan";
    const struct {
        std::string body;
        std::string said;
    } cases[] = {
        {withSize("nan"),
         "横架材 2 番目（ID = B1）の 寸法1「nan」は数値ではありません（寸法1 は "
         "0 から 9999 までの数 (mm)）。"},
        {withSize("inf"), "横架材 2 番目（ID = B1）の 寸法1「inf」は数値ではありません"},
        {withSize("1e309"), "横架材 2 番目（ID = B1）の 寸法1「1e309」は数値ではありません"},
        {withSize("-10.5"),
         "横架材 2 番目（ID = B1）の 寸法1「-10.5」は範囲外です（寸法1 は "
         "0 から 9999 までの数 (mm)）。"},
        {withSize("1e-320"), "横架材 2 番目（ID = B1）の 寸法1「1e-320」は範囲外です"},
        {"<構造材情報>" + Swapped(column, "<寸法2>120", "<寸法2>1e-320") + "</構造材情報>",
         "柱材 1 番目（ID = C1）の 寸法2「1e-320」は範囲外です"},
        // A column takes what its box takes: no size of 0 (a beam's 0 is the size the design
        // decides), none above 9999 mm, as whole millimetres.
        {"<構造材情報>" + Swapped(column, "<寸法1>105", "<寸法1>0") + "</構造材情報>",
         "柱材 1 番目（ID = C1）の 寸法1「0」は範囲外です（寸法1 は 1 から 9999 までの数 (mm)）。"},
        {"<構造材情報>" + Swapped(column, "<寸法1>105", "<寸法1>0.4") + "</構造材情報>",
         "柱材 1 番目（ID = C1）の 寸法1「0.4」は範囲外です"},
        {"<構造材情報>" + Swapped(column, "<寸法2>120", "<寸法2>9999.6") + "</構造材情報>",
         "柱材 1 番目（ID = C1）の 寸法2「9999.6」は範囲外です"},
        {withSize("10000"), "横架材 2 番目（ID = B1）の 寸法1「10000」は範囲外です"},
        // A column's size not given (an empty text) is 0, as the import reads it: the checks
        // go on past it to the beam's size that is none.
        {Swapped(withSize("-1"), "</構造材情報>",
                 Swapped(column, "<寸法1>105", "<寸法1>") + "</構造材情報>"),
         "横架材 2 番目（ID = B1）の 寸法1「-1」は範囲外です"},
        {"<構造材情報>" + Column("C2", 1, 1, "nan,0.00") + "</構造材情報>",
         "柱材 1 番目（ID = C2）の 配置点「nan」は数値ではありません（配置点 は ±10000000 mm "
         "以内の数値の x,y,z）。"},
        {"<構造材情報>" + Column("C3", 1, 1, "1e12,0.00") + "</構造材情報>",
         "柱材 1 番目（ID = C3）の 配置点「1e12,0.00」は本プログラムで扱える座標ではありません"},
        {"<構造材情報>" + Swapped(column, "<層>1", "<層>abc") + "</構造材情報>",
         "柱材 1 番目（ID = C1）の 層「abc」は数値ではありません（層 は 整数）。"},
        {sheathing,
         "耐力壁 1 番目（ID = E1）の 壁倍率「-1」は範囲外です（壁倍率 は 0 から 30 までの数）。"},
        {Swapped(sheathing, ">-1<", ">30.04<"),
         "耐力壁 1 番目（ID = E1）の 壁倍率「30.04」は範囲外です"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        auto& plan = core::plan();
        datafile::ClearMemberCounts();
        plan.ColumnTable[1][0].X = 2;
        plan.ColumnCount[1] = 1;
        core::general().ProjectTexts[0] = "元の物件";
        Import(Grid(kLines, kLines) + Property() + c.body);
        const std::string log = Log();
        EXPECT_NE(log.find("50:" + c.said), std::string::npos) << log;
        EXPECT_NE(log.find("50:読み込みを中止しました。"), std::string::npos);
        EXPECT_NE(Messages().find(c.said), std::string::npos);
        EXPECT_EQ(Columns(1), 1);
        EXPECT_EQ(plan.BeamCount[1], 0);
        EXPECT_EQ(core::general().ProjectTexts[0], "元の物件");
    }
    // The property's numbers the import takes: the storeys above ground, the structure levels.
    Import(Grid(kLines, kLines) + Property(2, "nan"));
    EXPECT_NE(Log().find("50:物件情報の 構造基準レベル 階 3 の「nan」は数値ではありません（構造基準"
                         "レベル は mm の数値）。\r\n50:読み込みを中止しました。"),
              std::string::npos)
        << Log();
    Import(Grid(kLines, kLines) + Swapped(Property(), "<地上>2", "<地上>二"));
    EXPECT_NE(Log().find("50:物件情報の 建物階数/地上「二」は数値ではありません"),
              std::string::npos)
        << Log();
    Import(Swapped(Grid(kLines, kLines), "点=\"0.00,0.00\"", "点=\"0.00,nan\"") + Property());
    EXPECT_NE(Log().find("50:入力点情報の 通り芯 座標「0.00,nan」は数値ではありません（点 は "
                         "±10000000 mm 以内の数値の x,y,z）。"),
              std::string::npos)
        << Log();
    // A 番付 coordinate that is no number would move the names of the lines after it.
    Import(Grid(nanGrid, kLines) + Property());
    EXPECT_NE(Log().find("50:X番付 2 番目（符号 X2）の座標「nan」は数値ではありません（座標は "
                         "±10000000 mm 以内の数値）。\r\n50:読み込みを中止しました。"),
              std::string::npos)
        << Log();
    // Empty sizes and a width of 0 are the format's "not given": the design decides them.
    std::string beam = Beam("B", 2, 4, "0.00,0.00,3300", "910.00,0.00,3300");
    beam = Swapped(beam, "<寸法1>105</寸法1><寸法2>240", "<寸法1>0</寸法1><寸法2>");
    Import(Grid(kLines, kLines) + Property() + "<構造材情報>" + beam + "</構造材情報>");
    ASSERT_EQ(core::plan().BeamCount[1], 1) << Log();
    EXPECT_EQ(core::plan().BeamTable[1][0].Width, 0);
    EXPECT_EQ(core::plan().BeamTable[1][0].Depth, 0);
}

// A storey count the program has no house of (0, or 4 and more) is not taken: the log names it
// and the count the project keeps; an empty one is passed over without a word.
TEST_F(CedxmImport, AStoreyCountOutsideOneToThreeIsNamedAndNotTaken) {
    for (const int storeys : {0, 4}) {
        SCOPED_TRACE(storeys);
        core::plan().StoreyCount = 2;
        Import(Grid(kLines, kLines) + Property(storeys));
        EXPECT_NE(Log().find("30:\t</建物階数/地上> = " + std::to_string(storeys) +
                             " は本プログラムの階数（1 から 3）にないので読み込みません（階数は 2 "
                             "のままです）。\r\n"),
                  std::string::npos)
            << Log();
        EXPECT_EQ(core::plan().StoreyCount, 2);
    }
    core::plan().StoreyCount = 2;
    Import(Grid(kLines, kLines) + Swapped(Property(), "<地上>2</地上>", "<地上></地上>"));
    EXPECT_EQ(Log().find("建物階数/地上> ="), std::string::npos) << Log();
    EXPECT_EQ(core::plan().StoreyCount, 2);
}

// Every element the import does not read, or reads otherwise than the file gives it, is named
// in the log with the reason: a kind code in no row of its table, a 層 the program has none
// of (or one above the house's storeys, which is read), a wall along no grid line, a brace the
// brace classes do not hold, a bearing element that lands nowhere or adds up past 30. Those of
// the bearing elements stay in the log; the others reach the window.
TEST_F(CedxmImport, ElementsNotReadAreNamedWithTheirReason) {
    exchange::cedxmSettings().BearingWallMode = 1;
    const auto bearing = [](const std::string& id, const std::string& layer,
                            const std::string& kind, const std::string& segment) {
        return "<耐力壁><層>" + layer + "</層><ID>" + id + "</ID><種別>" + kind +
               "</種別><壁倍率>2</壁倍率><線分2D 始点終点=\"" + segment + "\"/></耐力壁>";
    };
    const auto wall = [](const std::string& id, int layer, const std::string& segment) {
        return "<壁><層>" + std::to_string(layer) + "</層><ID>" + id +
               "</ID><種類><コード>1</コード></種類><線分2D 始点終点=\"" + segment + "\"/></壁>";
    };
    Import(Grid(kLines, kLines) + Property() + "<構造材情報>" +
           Beam("B99", 2, 99, "0.00,0.00,3300", "910.00,0.00,3300") +
           Beam("BL", 9, 4, "0.00,0.00,3300", "910.00,0.00,3300") +
           Beam("BF", 2, 4, "0.00,0.00,3300", "2000000.00,0.00,3300") +
           Column("C99", 99, 1, "0.00,0.00") + Column("C3", 3, 1, "910.00,910.00") +
           "</構造材情報><壁情報>" + wall("W9", 9, "0.00,0.00 910.00,0.00") +
           wall("WD", 1, "0.00,0.00 910.00,910.00") + "</壁情報><補助部材情報>" +
           Brace("R60", 1, 60, "0.00,910.00,500", "910.00,910.00,3300") +
           Brace("R7", 1, 45, "0.00,1820.00,500", "910.00,1820.00,3300", 7) +
           "</補助部材情報><耐力要素情報>" + bearing("E99", "99", "1", "0.00,0.00 910.00,0.00") +
           bearing("EK", "1", "5", "0.00,0.00 910.00,0.00") +
           bearing("EO", "1", "1", "99.00,0.00 910.00,0.00") +
           bearing("EN", "1", "1", "2730.00,2730.00 3640.00,2730.00") +
           Swapped(bearing("E29", "1", "1", "0.00,910.00 910.00,910.00"), ">2<", ">29.5<") +
           bearing("E+2", "1", "1", "0.00,910.00 910.00,910.00") + "</耐力要素情報>");
    const std::string log = Log();
    const struct {
        const char* id;
        std::string line;
        bool window;
    } cases[] = {
        {"B99", "30:\t\t種類コード 99 は横架材の種類（0 から 14）にないので読み込みません。", true},
        {"BL", "30:\t\t層 9 は本プログラムにない層なので読み込みません（横架材の層は 1 から 5）。",
         true},
        {"BF",
         "30:\t\t始点 0.00,0.00,3300 と終点 2000000.00,0.00,3300 が 1000000 mm を超えて離れている"
         "ので読み込みません。",
         true},
        {"C99", "30:\t\t層 99 は本プログラムにない層なので読み込みません（柱材の層は 0 から 4）。",
         true},
        {"C3", "30:\t\t柱 ３階(X2,Y2)は建物の階数（地上 2 階）を超える階にあります。", true},
        {"W9", "30:\t\t層 9 は本プログラムにない層なので読み込みません（壁の層は 1 から 4）。",
         true},
        {"WD", "30:\t\t１階(0.00,0.00 910.00,910.00)通り芯に沿わない斜めの壁なので変換しません。",
         true},
        {"R60",
         "30:\t\t筋かい 60x90 の寸法は筋かいの種類（厚さ 15, 30, 45, 90、幅 90）にないので、筋かい"
         "の種別なしとしました。",
         true},
        {"R7",
         "30:\t\t筋かい上端点 7 は -1, 0, 1 のいずれでもないので、両端の高さで向きを決めました。",
         true},
        {"E99",
         "00:\t\t層 99 は本プログラムにない層なので読み込みません（耐力壁の層は 1 から 4）。",
         false},
        {"EK", "00:\t\t種別 5 の耐力壁は面材の耐力壁（0, 1）ではないので読み込みません。", false},
        {"EO", "00:\t\tグリッドに載らないので変換しません。", false},
        {"E+2",
         "00:\t\t耐力壁１階(X1,Y2 X2,Y2)の面材倍率の合計[31.5]は面材倍率の範囲（0 から 30 までの"
         "数）を超えます。",
         false},
        {"EN",
         "00:\t\t耐力壁１階(X4,Y4 X5,Y4)に壁がないので、面材倍率[2]を適応する壁がありません。",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const size_t at = log.find(std::string("\tID = ") + c.id + "\r\n");
        ASSERT_NE(at, std::string::npos) << log;
        const size_t next = log.find("\tID = ", at + 1);
        EXPECT_NE(log.substr(at, next - at).find(c.line + "\r\n"), std::string::npos) << log;
        EXPECT_EQ(Messages().find(c.line.substr(5)) != std::string::npos, c.window) << Messages();
    }
    EXPECT_NE(log.find("50:in.XML の読み込みが終了しました。"), std::string::npos);
}

}  // namespace
