// The exchange document: its skeleton and text forms, the member writers and readers, and the
// refusal of documents that are not well-formed.
#include "exchange/cedxm_document.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "calc/driver/driver_state.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "exchange/tests/cedxm_fixture.h"

namespace fs = std::filesystem;

namespace {

using cedxmtest::TextOf;
using exchange::CEDXM;

// The tests below lean on the base fixture for Path() and dir_, the place where test files go, and
// for ui_, whose Shown() lists the message boxes raised so far and Clear() empties.
class CedxmDocument : public cedxmtest::ExchangeFixture {
  protected:
    // A document read from UTF-8 text (declared so).
    static void Load(CEDXM& doc, const std::string& body) {
        // The caller writes the body from the root element on, without a declaration of its own,
        // since one is put in front here. ASSERT_TRUE returns from a void function, so a failed
        // read ends Load but not the calling test, which goes on with the document as it is.
        exchange::CedxmReadError error;
        ASSERT_TRUE(doc.ReadBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body, error))
            << error.reason;
    }
};

// The whole text is compared, so the order of the sections, the Version attribute and the absence
// of white space between elements are all fixed here. The declaration names Shift_JIS although
// TextOf gives text that compares equal to the UTF-8 literals of this source.
TEST_F(CedxmDocument, SkeletonHoldsTheDeclarationTheRootAndSevenEmptySections) {
    CEDXM doc;
    doc.WriteInit();
    EXPECT_EQ(TextOf(doc),
              "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><CADIF "
              "Version=\"1.0\"><入力点情報/><ファイル情報/>"
              "<物件情報/><壁情報/><構造材情報/><補助部材情報/><耐力要素情報/></CADIF>");
}

// Without WriteInit there is no root and no section to hang members on. The writers have to return
// quietly then, leaving the document empty instead of failing or building a root themselves.
TEST_F(CedxmDocument, WritersBeforeWriteInitWriteNothing) {
    CEDXM doc;
    doc.writeXMLWalls({exchange::CedxmWallRecord{}}, 1);
    doc.writeXMLProperty(910);
    EXPECT_EQ(TextOf(doc), "");
}

TEST_F(CedxmDocument, GridSectionWritesSpacingYBeforeXAndNamedLines) {
    CEDXM doc;
    doc.WriteInit();
    // The spacing arguments are X first (455), then Y (910), while the attributes are expected as
    // Y then X. Using two different values makes a swap show. The numbers after the name and
    // position lists are their entry counts, 2 and 1, and the negative position must keep its sign
    // and be filled up to two decimals: -455.50.
    doc.writeXMLGridLines(1, 500, 700, 455, 910, {"X1", "X2"}, {0, 910}, 2, {"Y1"}, {-455.5f}, 1);
    const std::string text = TextOf(doc);
    EXPECT_NE(
        text.find("<通り芯><番付象限>1</番付象限><座標 点=\"500.00,700.00\"/>"
                  "<番付間距離 Y=\"910.00\" X=\"455.00\"/>"
                  "<X番付><座標 符号=\"X1\">0.00</座標><座標 符号=\"X2\">910.00</座標></X番付>"
                  "<Y番付><座標 符号=\"Y1\">-455.50</座標></Y番付></通り芯>"),
        std::string::npos)
        << text;
}

TEST_F(CedxmDocument, FileInformationInCheckModeHasEmptyDateFields) {
    CEDXM doc;
    doc.WriteInit();
    // A record with no fields set still yields all six date elements, empty, plus the empty user
    // name and remarks. An element is not dropped because its value is missing.
    doc.writeXMLFileInfo({});
    const std::string text = TextOf(doc);
    EXPECT_NE(text.find("<連携ファイルバージョン>4.0</連携ファイルバージョン>"), std::string::npos);
    EXPECT_NE(text.find("<ファイル出力日><年/><月/><日/><時/><分/><秒/></ファイル出力日>"
                        "<ファイルユーザー名称/><特記事項/>"),
              std::string::npos)
        << text;
    CEDXM dated;
    dated.WriteInit();
    // The date parts are strings and are written as given: "9" gets no leading zero and "08" keeps
    // its own.
    dated.writeXMLFileInfo({"2026", "12", "05", "9", "08", "51"});
    EXPECT_NE(
        TextOf(dated).find("<年>2026</年><月>12</月><日>05</日><時>9</時><分>08</分><秒>51</秒>"),
        std::string::npos);
}

TEST_F(CedxmDocument, PropertyOfOneStoreyHasOneAreaAndTwoLevels) {
    // writeXMLProperty takes just the module as an argument. Storey count, floor areas and levels
    // come from the shared plan, general items and driver state, so these have to be set before
    // the call.
    auto& plan = core::plan();
    plan.StoreyCount = 1;
    core::general().FloorAreas[1] = 52.17f;
    // Levels are held in metres and written in millimetres: 0.5 becomes 500.00 and 3.3 becomes
    // 3300.00. One storey needs two levels, its own and the one above it, so entries 1 and 2 are
    // set and 階数 of the levels is 2 while that of the areas is 1.
    calc::driver().StoreyLevelsLessFloor[1] = 0.5f;
    calc::driver().StoreyLevelsLessFloor[2] = 3.3f;
    CEDXM doc;
    doc.WriteInit();
    doc.writeXMLProperty(910);
    const std::string text = TextOf(doc);
    EXPECT_NE(text.find("<床面積 階数=\"1\"><面積 "
                        "階=\"1\">52.17</面積></床面積><基本モジュール>910.00</基本モジュール>"
                        "<構造基準レベル 階数=\"2\"><レベル 階=\"1\">500.00</レベル><レベル "
                        "階=\"2\">3300.00</レベル>"
                        "</構造基準レベル>"),
              std::string::npos)
        << text;
    // Read back: the count is the attribute, the levels go by their 階.
    CEDXM back;
    exchange::CedxmReadError error;
    ASSERT_TRUE(back.ReadBytes(doc.SavedBytes(), error));
    // The table is sized before the call and filled with -1, a value the document does not
    // contain, so a level that was not read cannot pass for a real one. Storey 1 goes to index 1,
    // not to index 0.
    std::vector<float> levels(11, -1.0f);
    EXPECT_EQ(back.getStructureLevels("/CADIF/物件情報", levels), 2);
    EXPECT_FLOAT_EQ(levels[1], 500.0f);
    EXPECT_FLOAT_EQ(levels[2], 3300.0f);
    EXPECT_EQ(back.GetSingleName("/CADIF/物件情報/基本モジュール"), "910.00");
    EXPECT_EQ(back.GetSingleName("/CADIF/物件情報/建物階数/地上"), "1");
}

TEST_F(CedxmDocument, RealTextIsTheShortestTextThatReadsBack) {
    // The float nearest to 0.1 is not exactly 0.1, yet "0.1" is enough to read the same float
    // back, so no further digits may appear. The large and small entries, 12000000 and 0.0001,
    // make sure that no exponent form is chosen.
    const std::pair<float, const char*> cases[] = {
        {120.5f, "120.5"}, {0.1f, "0.1"},           {52.17f, "52.17"},
        {0, "0"},          {1234567.0f, "1234567"}, {-3.25f, "-3.25"},
        {500, "500"},      {12000000, "12000000"},  {0.0001f, "0.0001"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(exchange::RealText(v), text) << v;
    // Lengths use another form than RealText: two decimals in every case here, so 910 gives
    // "910.00" where RealText would give "910".
    EXPECT_EQ(exchange::LengthText(910), "910.00");
    EXPECT_EQ(exchange::LengthText(-455.5f), "-455.50");
}

TEST_F(CedxmDocument, ColumnWritesEmptyEccentricityAndRotationButReadsThem) {
    exchange::CedxmColumnRecord r;
    r.Layer = "1";
    r.Id = "ID1";
    r.KindCode = "1";
    r.ShapeCode = "1";
    r.Size1 = r.Size2 = "105";
    r.Species = "杉";
    r.Position = "0.00,910.00";
    // Eccentricity and rotation are filled in on purpose. The expected text below has 偏心 and 回転角度
    // empty all the same, so a column loses these three values when it is written and read back.
    r.EccentricityX = "10";
    r.EccentricityY = "20";
    r.RotationAngle = "45";
    r.TopZ = "3000.00";
    r.BottomZ = "500.00";
    CEDXM doc;
    doc.WriteInit();
    doc.writeXMLColumns({r}, 1);
    EXPECT_NE(
        TextOf(doc).find("<配置点 点=\"0.00,910.00\"/><偏心/><回転角度/><上端><Z>3000.00</Z></上端>"
                         "<下端><Z>500.00</Z></下端></柱材>"),
        std::string::npos);
    // The writer cannot produce a column with these values, so the reading side gets a document
    // written by hand. 層 stands last in it, after the eccentricity, which shows that the children
    // are found by name and not by position.
    CEDXM in;
    Load(
        in,
        "<CADIF><構造材情報><柱材><偏心 X=\"10\" Y=\"20\"/><回転角度>45</回転角度><層>2</層></柱材>"
        "</構造材情報></CADIF>");
    std::vector<exchange::CedxmColumnRecord> read;
    ASSERT_EQ(in.getColumns("/CADIF/構造材情報", read), 1);
    EXPECT_EQ(read[0].EccentricityX, "10");
    EXPECT_EQ(read[0].EccentricityY, "20");
    EXPECT_EQ(read[0].RotationAngle, "45");
    EXPECT_EQ(read[0].Layer, "2");
}

TEST_F(CedxmDocument, RecordsWrittenReadBackField) {
    exchange::CedxmBeamRecord beam;
    beam.Layer = "2", beam.Id = "B", beam.KindCode = "4", beam.ShapeCode = "2", beam.Size1 = "150",
    beam.Size2 = "150", beam.Species = "松", beam.Grade = "", beam.StartPoint = "0.00,0.00,3000.00",
    beam.EndPoint = "1820.00,0.00,3000.00";
    exchange::CedxmWallRecord wall;
    wall.Layer = "1", wall.Id = "W", wall.KindCode = "1", wall.WallClassCode = "3",
    wall.Segment = "0.00,0.00 0.00,910.00", wall.TopHeight = "3000.00",
    wall.BottomHeight = "500.00";
    exchange::CedxmBraceRecord brace;
    brace.Layer = "1", brace.Id = "C", brace.KindCode = "2", brace.Size1 = "90", brace.Size2 = "45",
    brace.StartPoint = "910.00,0.00,500.00", brace.EndPoint = "0.00,0.00,3000.00",
    brace.BraceSide = "0", brace.BraceTopPoint = "-1";
    exchange::CedxmBearingWallRecord bearing;
    bearing.Layer = "1", bearing.Id = "E", bearing.Kind = "1", bearing.WallMultiplier = "2.50",
    bearing.Segment = "0.00,0.00 910.00,0.00", bearing.Side = "0";
    CEDXM doc;
    doc.WriteInit();
    doc.writeXMLBeams({beam}, 1);
    doc.writeXMLWalls({wall}, 1);
    doc.writeXMLBraces({brace}, 1);
    doc.writeXMLBearingWalls({bearing}, 1);
    CEDXM in;
    exchange::CedxmReadError error;
    // The records travel through the saved bytes, not the tree in memory, so the species name 松
    // also passes through the Shift_JIS encoding and back.
    ASSERT_TRUE(in.ReadBytes(doc.SavedBytes(), error));
    std::vector<exchange::CedxmBeamRecord> beams;
    std::vector<exchange::CedxmWallRecord> walls;
    std::vector<exchange::CedxmBraceRecord> braces;
    std::vector<exchange::CedxmBearingWallRecord> bearings;
    ASSERT_EQ(in.getBeams("/CADIF/構造材情報", beams), 1);
    ASSERT_EQ(in.getWalls("/CADIF/壁情報", walls), 1);
    ASSERT_EQ(in.getBraces("/CADIF/補助部材情報", braces), 1);
    ASSERT_EQ(in.getBearingWalls("/CADIF/耐力要素情報", bearings), 1);
    const auto& b = beams[0];
    // std::tie builds tuples of references, so all the fields are compared in one step without
    // copying the strings. When it fails, the message does not name the field.
    EXPECT_EQ(std::tie(b.Layer, b.Id, b.KindCode, b.ShapeCode, b.Size1, b.Size2, b.Species,
                       b.StartPoint, b.EndPoint),
              std::tie(beam.Layer, beam.Id, beam.KindCode, beam.ShapeCode, beam.Size1, beam.Size2,
                       beam.Species, beam.StartPoint, beam.EndPoint));
    // Heights, sides and brace sides are written only.
    const auto& w = walls[0];
    EXPECT_EQ(std::tie(w.Layer, w.Id, w.KindCode, w.WallClassCode, w.Segment),
              std::tie(wall.Layer, wall.Id, wall.KindCode, wall.WallClassCode, wall.Segment));
    // The joined text is empty only if both heights are, although the wall was written with
    // 3000.00 and 500.00.
    EXPECT_EQ(w.TopHeight + w.BottomHeight, "");
    const auto& c = braces[0];
    EXPECT_EQ(
        std::tie(c.Size1, c.Size2, c.StartPoint, c.EndPoint, c.BraceTopPoint),
        std::tie(brace.Size1, brace.Size2, brace.StartPoint, brace.EndPoint, brace.BraceTopPoint));
    // The brace was written with side "0", so an empty string here means the reader left the field
    // alone, not that the value was missing from the record.
    EXPECT_EQ(c.BraceSide, "");
    const auto& e = bearings[0];
    EXPECT_EQ(std::tie(e.Layer, e.Kind, e.WallMultiplier, e.Segment),
              std::tie(bearing.Layer, bearing.Kind, bearing.WallMultiplier, bearing.Segment));
    EXPECT_EQ(e.Side, "");
}

TEST_F(CedxmDocument, ReadersCountTheirOwnElementsInAnyInterleaving) {
    // The section holds beams at places 1, 3, 4, 7 and 9, columns at 2, 6 and 8, and a foreign
    // element at 5. That gives 5 beams and 3 columns. Elements without any content still count as
    // records.
    CEDXM in;
    Load(
        in,
        "<CADIF><構造材情報><横架材/><柱材/><横架材/><横架材/><他/><柱材/><横架材/><柱材/><横架材/>"
        "</構造材情報></CADIF>");
    std::vector<exchange::CedxmColumnRecord> columns;
    std::vector<exchange::CedxmBeamRecord> beams;
    EXPECT_EQ(in.getColumns("/CADIF/構造材情報", columns), 3);
    EXPECT_EQ(in.getBeams("/CADIF/構造材情報", beams), 5);
    // A section that is not there reads nothing.
    std::vector<exchange::CedxmWallRecord> walls;
    EXPECT_EQ(in.getWalls("/CADIF/壁情報", walls), 0);
}

// Repeated children overwrite one another in document order, so 桧 replaces 杉. The kind of a brace
// lies one level deeper: 種類 holds both the code and the name, and the reader takes the two into
// separate fields.
TEST_F(CedxmDocument, LaterChildOfTheSameNameWinsAndBraceKindNameIsRead) {
    CEDXM in;
    Load(in,
         "<CADIF><構造材情報><横架材><樹種>杉</樹種><樹種>桧</樹種></横架材></構造材情報>"
         "<補助部材情報><補助部材><種類><コード>2</コード><名称>筋かい</名称></種類></補助部材></"
         "補助部材情報>"
         "</CADIF>");
    std::vector<exchange::CedxmBeamRecord> beams;
    ASSERT_EQ(in.getBeams("/CADIF/構造材情報", beams), 1);
    EXPECT_EQ(beams[0].Species, "桧");
    std::vector<exchange::CedxmBraceRecord> braces;
    ASSERT_EQ(in.getBraces("/CADIF/補助部材情報", braces), 1);
    EXPECT_EQ(braces[0].KindName, "筋かい");
    EXPECT_EQ(braces[0].KindCode, "2");
}

TEST_F(CedxmDocument, GridReadersTakeOriginAndNamedEntries) {
    CEDXM in;
    Load(in,
         "<CADIF><入力点情報><通り芯><番付間距離 X=\"910.00\" Y=\"910.00\"/><座標 "
         "点=\"1000.00,-500.00\"/>"
         "<X番付><座標 符号=\"X1\">0.00</座標><座標 "
         "他=\"a\">910.00</座標><座標>1820.00</座標><他>1</他></X番付>"
         "</通り芯></入力点情報></CADIF>");
    std::array<exchange::CedxmOriginEntry, 2> origin{};
    // The spacing element comes before the point here, the reverse of what the writer produces, so
    // the point must be found by its name. "1000.00,-500.00" is split at the comma: X goes to
    // entry 0, Y to entry 1.
    in.getTorishin("/CADIF/入力点情報/通り芯", origin);
    EXPECT_FLOAT_EQ(origin[0].Coordinate, 1000.0f);
    EXPECT_FLOAT_EQ(origin[1].Coordinate, -500.0f);
    // The caller provides the table and the reader fills it from entry 0, returning how many it
    // used. Of the four children of X番付, "X1" at 0.00 and the one with a foreign attribute at
    // 910.00 are taken, which makes 2.
    std::vector<exchange::CedxmGridEntry> entries(1001);
    // The entry without any attribute is passed over; one without 符号 keeps the table's name.
    ASSERT_EQ(in.getGridCoordinate("/CADIF/入力点情報/通り芯/X番付", entries), 2);
    EXPECT_EQ(entries[0].Name, "X1");
    EXPECT_EQ(entries[1].Name, "");
    EXPECT_FLOAT_EQ(entries[1].Position, 910.0f);
    // A path that leads nowhere gives an empty string and not an error.
    EXPECT_EQ(in.GetSingleName("/CADIF/物件情報/建物階数/地上"), "");
    // No 座標 child: the origin stays.
    CEDXM bare;
    Load(bare, "<CADIF><入力点情報><通り芯/></入力点情報></CADIF>");
    // The same array is passed again with the values of the first document still in it. The reader
    // must leave them untouched when it finds no point, so a caller has to set its own defaults
    // beforehand.
    bare.getTorishin("/CADIF/入力点情報/通り芯", origin);
    EXPECT_FLOAT_EQ(origin[0].Coordinate, 1000.0f);
}

// The limit applies to the distance between start and end along an axis, not to the coordinates
// themselves, and its sign does not matter: from -2000000 to 0 in Y is a span of 2000000. Points
// with two parts or none are no reason to drop a beam.
TEST_F(CedxmDocument, ParseBeamPointsDropsMembersSpanningMoreThanOneMillionMillimetres) {
    auto beam = [](const std::string& id, const std::string& start, const std::string& end) {
        exchange::CedxmBeamRecord r;
        r.Id = id;
        r.StartPoint = start;
        r.EndPoint = end;
        return r;
    };
    // Case b needs more than float precision. Near one million neighbouring floats are 0.0625
    // apart, so 1000000.01 would round to 1000000 and pass as exactly the limit.
    std::vector<exchange::CedxmBeamRecord> records = {
        beam("a", "0,0,0", "1000000,0,0"),     // exactly the limit: kept
        beam("b", "0,0,0", "1000000.01,0,0"),  // beyond: dropped
        beam("c", "0,-2000000,0", "0,0,0"),    // in Y: dropped
        beam("d", "5,5", "6,6"),
        beam("e", "", ""),
    };
    // Kept records move to the front in their old order and the result is their count: a, d and e
    // end up at 0, 1 and 2. A caller goes by this count when walking the records afterwards.
    ASSERT_EQ(exchange::parseBeamPoints(records, 5), 3);
    EXPECT_EQ(records[0].Id, "a");
    EXPECT_EQ(records[1].Id, "d");
    EXPECT_EQ(records[2].Id, "e");
}

TEST_F(CedxmDocument, ShiftJisFilesAreReadDeclaredOrNot) {
    const std::string body = "<CADIF><物件情報><工事名称>木造住宅</工事名称></物件情報></CADIF>";
    for (const std::string& head :
         {std::string("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>"), std::string()}) {
        CEDXM in;
        exchange::CedxmReadError error;
        // Head and body are converted together, so the bytes are Shift_JIS in both rounds. With no
        // declaration XML assumes UTF-8, which these bytes are not, so the reader has to recognise
        // the encoding by itself in the second round.
        ASSERT_TRUE(in.ReadBytes(core::Utf8ToCp932(head + body), error)) << error.reason;
        EXPECT_EQ(in.GetSingleName("/CADIF/物件情報/工事名称"), "木造住宅");
    }
}

TEST_F(CedxmDocument, MalformedDocumentsAreRefusedWithTheirPlace) {
    struct Case {
        const char* what;
        std::string bytes;
        int64_t line;
    };
    const Case cases[] = {
        {"empty", "", 1},
        {"unclosed", "<CADIF>\n<壁情報>\n</CADIF>", 3},
        {"text only", "not xml at all", 1},
        {"bad attribute", "<CADIF a=b></CADIF>", 1},
        {"two roots", "<CADIF/><CADIF/>", 1},
        {"stray end", "<?xml version=\"1.0\"?>\n\n</壁>", 3},
        // More markup than any exchange file holds is refused before the document grows.
        {"two million tags",
         "<CADIF>" +
             [] {
                 std::string many;
                 // The result is well-formed XML, so nothing but the markup bound can refuse it.
                 // The enclosing CADIF tags come on top of the kMaxCedxmMarkup small ones. The
                 // case below does the same with equals signs in plain text, which are well-formed
                 // as well but count towards the bound.
                 for (long i = 0; i < exchange::kMaxCedxmMarkup; ++i) many += "<a/>";
                 return many;
             }() +
             "</CADIF>",
         1},
        {"two million equals signs",
         "<CADIF>" + std::string(exchange::kMaxCedxmMarkup + 1, '=') + "</CADIF>", 1},
    };
    for (const Case& c : cases) {
        CEDXM in;
        exchange::CedxmReadError error;
        // The conversion matters for the cases with Japanese names; the ASCII ones come out
        // unchanged.
        EXPECT_FALSE(in.ReadBytes(core::Utf8ToCp932(c.bytes), error)) << c.what;
        EXPECT_NE(error.code, 0) << c.what;
        EXPECT_FALSE(error.reason.empty()) << c.what;
        EXPECT_EQ(error.line, c.line) << c.what;
        // Nothing of a refused document stays to be read.
        EXPECT_EQ(in.GetSingleName("/CADIF"), "") << c.what;
    }
}

TEST_F(CedxmDocument, ReadOfABrokenFileTellsTheUserAndReturnsMinusOne) {
    const std::string path = Path("broken.XML");
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // disk before read() opens the file.
    std::ofstream(path, std::ios::binary) << "<CADIF>\n  <壁情報>\n</CADIF>";
    CEDXM doc;
    doc.fileName = path;
    EXPECT_EQ(doc.read(), -1);
    // This has to be an ASSERT, because the lines below index into the list and must not run when
    // a box is missing.
    ASSERT_EQ(ui_->Shown().size(), 2u);
    // The first box names the file and why, the second gives the parser's details.
    EXPECT_EQ(ui_->Shown()[0].text, "ドキュメントに読み込みに失敗しました。\r\n" + path + "\r\n" +
                                        exchange::CedxmReadFaultText(doc.LastReadError()));
    // The line is spelled out as 3, but column and reason are taken from the error itself, since
    // their exact values are the parser's affair.
    EXPECT_EQ(exchange::CedxmReadFaultText(doc.LastReadError()),
              "XML の文書として読み込めません（3 行 " + std::to_string(doc.LastReadError().column) +
                  " 文字目: " + doc.LastReadError().reason + "）。");
    EXPECT_FALSE(doc.LastReadError().reason.empty());
    const std::string& detail = ui_->Shown()[1].text;
    EXPECT_EQ(ui_->Shown()[1].icon, platform::BoxIcon::Warning);
    EXPECT_NE(detail.find("次の XML ドキュメントの読み込みに失敗しました :次のエラーが原因です "
                          ":\r\nエラー番号 # : "),
              std::string::npos);
    EXPECT_NE(detail.find("\r\n行 # : 3\r\n"), std::string::npos) << detail;
    EXPECT_NE(detail.find("ソーステキスト : </CADIF>"), std::string::npos) << detail;
    EXPECT_NE(detail.find("ドキュメントurl : " + path), std::string::npos);

    CEDXM missing;
    missing.fileName = Path("none.XML");
    EXPECT_EQ(missing.read(), -1);
    // The list was not cleared, so the boxes of the missing file follow the first two and stand at
    // 2 and 3.
    ASSERT_EQ(ui_->Shown().size(), 4u);
    EXPECT_EQ(ui_->Shown()[2].text, "ドキュメントに読み込みに失敗しました。\r\n" +
                                        Path("none.XML") + "\r\nファイルが見つかりません。");
    // Why, and the file it concerns.
    EXPECT_NE(ui_->Shown()[3].text.find("\r\nエラー原因 # : ファイルが見つかりません。\r\n"),
              std::string::npos)
        << ui_->Shown()[3].text;
    EXPECT_NE(ui_->Shown()[3].text.find("ドキュメントurl : " + Path("none.XML")),
              std::string::npos);

    // A FIFO or a folder given to the reader itself (not through the dialog) is refused at once,
    // never waited on, with the reason and the file.
    const std::string fifo = Path("pipe.XML");
    // Opening a FIFO for reading normally blocks until somebody opens it for writing. Nobody does
    // here, so a reader that simply opened it would hang the test run.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& special : {fifo, Path("")}) {
        // Clearing in each round keeps the indices at 0 and 1 for both the FIFO and the folder.
        ui_->Clear();
        CEDXM doc2;
        doc2.fileName = special;
        EXPECT_EQ(doc2.read(), -1) << special;
        ASSERT_EQ(ui_->Shown().size(), 2u) << special;
        const std::string why = "通常のファイルではありません（フォルダ、FIFO、デバイスなど）。";
        EXPECT_EQ(ui_->Shown()[0].text,
                  "ドキュメントに読み込みに失敗しました。\r\n" + special + "\r\n" + why);
        EXPECT_NE(ui_->Shown()[1].text.find("\r\nエラー原因 # : " + why + "\r\n"),
                  std::string::npos)
            << ui_->Shown()[1].text;
        EXPECT_NE(ui_->Shown()[1].text.find("ドキュメントurl : " + special), std::string::npos);
    }
}

TEST_F(CedxmDocument, SavedFileIsShiftJisAndAFailedSaveSaysSo) {
    CEDXM doc;
    doc.WriteInit();
    const std::string path = Path("out.XML");
    std::string error;
    ASSERT_TRUE(doc.WriteEnd(path, error));
    // Binary mode keeps line ends and Shift_JIS bytes as they are, so the file can be compared
    // byte for byte with SavedBytes().
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, doc.SavedBytes());
    EXPECT_NE(bytes.find(core::Utf8ToCp932("<入力点情報/>")), std::string::npos);
    EXPECT_FALSE(doc.WriteEnd(Path("no/such/folder/out.XML"), error));
    EXPECT_FALSE(error.empty());
}

// A save that cannot be completed leaves whatever stood under the target's name as it was and
// tells why; no half-written or temporary file stays behind.
TEST_F(CedxmDocument, FailedSaveKeepsWhatWasThereAndSaysWhy) {
    CEDXM doc;
    doc.WriteInit();
    // 300 walls make the document far larger than the 8192 bytes allowed in the first case. The
    // check for more than 16384 bytes below keeps it so: if records ever became shorter, that save
    // might fit within the limit and prove nothing.
    std::vector<exchange::CedxmWallRecord> walls(300);
    for (auto& w : walls) {
        w.Layer = "1";
        w.Id = "0A1B2C3D-0000-0000-0000-000000000000";
        w.Segment = "0.00,0.00 910.00,0.00";
    }
    doc.writeXMLWalls(walls, static_cast<int>(walls.size()));
    const std::string bytes = doc.SavedBytes();
    ASSERT_GT(bytes.size(), 16384u);
    const std::string old = "<?xml version=\"1.0\"?><CADIF Version=\"1.0\"/>";

    enum class Before { OldFile, WriteProtected, Folder, Nothing };
    struct Case {
        const char* what;
        std::string target;
        Before before;
        rlim_t sizeLimit;  // 0: none
        std::string reason;
    };
    // The first three reasons are the system's own texts, fetched through strerror so that they
    // match the running system. EFBIG is what a write past the file size limit reports, and it
    // stands in for a full disk. The write-protected file has a text of the program's own.
    const Case cases[] = {
        {"a disk that fills", "full/plan.XML", Before::OldFile, 8192, std::strerror(EFBIG)},
        {"a folder under the name", "folder/plan.XML", Before::Folder, 0, std::strerror(EISDIR)},
        {"a folder that is not there", "none/plan.XML", Before::Nothing, 0, std::strerror(ENOENT)},
        {"a write-protected file", "locked/plan.XML", Before::WriteProtected, 0,
         "書き込み用に開けません"},
    };
    for (const Case& c : cases) {
        const fs::path target = dir_ / c.target;
        const fs::path folder = target.parent_path();
        if (c.before == Before::OldFile || c.before == Before::WriteProtected) {
            fs::create_directories(folder);
            std::ofstream(target, std::ios::binary) << old;
            // This leaves the owner's read permission and removes all others. Renaming a new file
            // over this one would still succeed, because that depends on the folder's permissions,
            // so the save has to look at the target itself to refuse.
            if (c.before == Before::WriteProtected) fs::permissions(target, fs::perms::owner_read);
        } else if (c.before == Before::Folder) {
            fs::create_directories(target);
            // With a file inside, the folder is not empty, so neither a removal nor a replacement
            // by rename could pass unnoticed.
            std::ofstream(target / "inside.txt") << "kept";
        }
        // The names are taken after the setup and before the save, so any temporary file left in
        // the folder shows up as a difference later. A folder that does not exist gives an empty
        // list.
        const auto before =
            fs::exists(folder) ? cedxmtest::FolderNames(folder) : std::vector<std::string>{};
        std::string error;
        // Both start as true for opposite reasons: cases without a limit must pass the check of
        // limited, while written has to be turned to false by WriteEnd itself.
        bool limited = true, written = true;
        {
            // Nothing is checked while a limit holds: a report written to a file would fail too.
            std::optional<platformtest::FileSizeLimit> limit;
            if (c.sizeLimit != 0) {
                // The optional is declared outside this branch so that the limit still holds
                // during WriteEnd and ends with the enclosing block, before the checks.
                limit.emplace(c.sizeLimit);
                limited = limit->Set();
            }
            written = doc.WriteEnd(target.string(), error);
        }
        ASSERT_TRUE(limited) << c.what;
        EXPECT_FALSE(written) << c.what;
        EXPECT_EQ(error, c.reason) << c.what;
        if (fs::exists(folder)) {
            EXPECT_EQ(cedxmtest::FolderNames(folder), before) << c.what;
        }
        if (c.before == Before::OldFile || c.before == Before::WriteProtected) {
            EXPECT_EQ(cedxmtest::FileBytes(target), old) << c.what;
        }
        if (c.before == Before::Folder) {
            EXPECT_TRUE(fs::is_directory(target));
            EXPECT_EQ(cedxmtest::FileBytes(target / "inside.txt"), "kept") << c.what;
        }
        // Checked after every case: the save reports the missing folder and does not create it.
        EXPECT_FALSE(fs::exists(dir_ / "none")) << c.what;
    }
    // Once the disk has room, the same save replaces the old file whole.
    const fs::path full = dir_ / "full" / "plan.XML";
    std::string error;
    ASSERT_TRUE(doc.WriteEnd(full.string(), error)) << error;
    EXPECT_EQ(cedxmtest::FileBytes(full), bytes);
    // One name in the folder means that the file used on the way, if there was one, is gone after
    // a successful save too.
    EXPECT_EQ(cedxmtest::FolderNames(full.parent_path()), std::vector<std::string>{"plan.XML"});
}

}  // namespace
