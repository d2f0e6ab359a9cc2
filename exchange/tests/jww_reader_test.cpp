// The drawing reader on real drawings made by JW_CAD and on small files built here.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "exchange/jww_blocks.h"
#include "exchange/jww_reader.h"
#include "exchange/jww_underlay.h"
#include "exchange/tests/cedxm_fixture.h"
#include "exchange/tests/fifo_writer.h"
#include "exchange/tests/jww_builder.h"

namespace {

// The drawings of testdata/jww/ (see its README.md for where they come from).
const std::string kJwwData = std::string(TML_SOURCE_DIR) + "/testdata/jww/";

// Holds the two helpers the tests share: one runs the reader on bytes built in memory, the other
// looks at the boxes recorded by ui_. Tests that read several inputs call ui_->Clear() between
// them when they count boxes.
class JwwReaderTest : public cedxmtest::ExchangeFixture {
  protected:
    // The path is only a label here, since the bytes come from the builder. It is also why the
    // expected messages end in (t.jww).
    int32_t Read(const jwwtest::JwwBuilder& f, exchange::JwwDocument& doc) {
        return exchange::ReadJwwBytes("t.jww", f.bytes, doc);
    }
    // Gives an empty string when no box was shown, so a missing message fails the comparison
    // instead of calling back() on an empty list.
    std::string LastMessage() const { return ui_->Shown().empty() ? "" : ui_->Shown().back().text; }
};

// One row of expected values. The lines, arcs and texts are compared for version 600 only, the
// definitions and underlayLines for the other rows, so the zeros in the columns that do not apply
// are not checked.
struct RealDrawing {
    const char* name;
    int32_t version;
    size_t lines, arcs, texts, definitions, underlayLines;
};

TEST_F(JwwReaderTest, RealDrawingsReadToTheirLastByte) {
    const RealDrawing drawings[] = {
        {"Test1", 600, 1642, 4, 36, 0, 0},
        {"Test2", 600, 38, 4, 23, 0, 0},
        {"Test3", 600, 104, 6, 56, 0, 0},
        {"Test4", 600, 72, 1, 21, 0, 0},
        {"Test5", 600, 46, 0, 43, 0, 0},
        {"Test6", 600, 1641, 67, 235, 0, 0},
        {"Test7", 600, 4083, 5, 93, 0, 0},
        {"wooden-house-plan", 600, 751, 20, 9, 0, 0},
        {"block-2-circles-blocks", 700, 0, 0, 0, 1, 4},
        {"block-2blocks", 700, 0, 0, 0, 2, 2},
        {"block-3blocks", 700, 0, 0, 0, 1, 4},
        {"block-copy-block", 700, 0, 0, 0, 1, 8},
        {"block-non_block", 700, 0, 0, 0, 0, 4},
        {"block-out1_in2", 700, 0, 0, 0, 1, 3},
        {"block-sqr-circle-blocks", 700, 0, 0, 0, 1, 4},
    };
    for (const RealDrawing& d : drawings) {
        SCOPED_TRACE(d.name);
        const std::string path = kJwwData + d.name + ".jww";
        exchange::JwwDocument doc;
        // A fatal check: the counts below mean nothing after a failed read, and a failure here
        // ends the whole test, not just this drawing.
        ASSERT_EQ(exchange::ReadJwwFile(path, doc), 0);
        EXPECT_TRUE(ui_->Shown().empty());
        EXPECT_EQ(doc.Header.Version, d.version);
        // The count of bytes read must match the size on disk, so a record taken as too short or
        // too long shows up even when the record counts happen to agree.
        EXPECT_EQ(doc.BytesRead, std::filesystem::file_size(path));
        if (d.version == 600) {
            EXPECT_EQ(doc.Main.Lines.size(), d.lines);
            EXPECT_EQ(doc.Main.Arcs.size(), d.arcs);
            EXPECT_EQ(doc.Main.Texts.size(), d.texts);
        } else {
            EXPECT_EQ(doc.Definitions.size(), d.definitions);
            // Must be set before the load, which takes place on this same shared underlay object.
            // The lines expected afterwards come from placed blocks as well, as in
            // block-copy-block, where one definition goes with 8 lines.
            exchange::underlay().ReadBlocks = -1;
            exchange::LoadJwwUnderlay(path);
            EXPECT_EQ(exchange::underlay().DataLoaded, -1);
            EXPECT_EQ(exchange::underlay().Lines.size(), d.underlayLines);
            EXPECT_TRUE(ui_->Shown().empty());
        }
    }
}

TEST_F(JwwReaderTest, WoodenHousePlanUnderlayInMetres) {
    exchange::JwwDocument doc;
    ASSERT_EQ(exchange::ReadJwwFile(kJwwData + "wooden-house-plan.jww", doc), 0);
    bool living = false;
    // Compares with a UTF-8 literal, so the text must have been converted from the file's encoding
    // as well as found.
    for (const auto& t : doc.Main.Texts) living = living || t.Text == "リビングルーム";
    EXPECT_TRUE(living);

    exchange::LoadJwwUnderlay(kJwwData + "wooden-house-plan.jww");
    const auto& u = exchange::underlay();
    // The bounds are in metres: the plan spans 4.15 + 5.00 = 9.15 across and 0.40 + 6.10 = 6.50
    // up. The tolerance of 1e-4 is a tenth of a millimetre.
    EXPECT_NEAR(u.MinX, -5.00, 1e-4);
    EXPECT_NEAR(u.MaxX, 4.15, 1e-4);
    EXPECT_NEAR(u.MinY, -6.10, 1e-4);
    EXPECT_NEAR(u.MaxY, 0.40, 1e-4);
    // Compared exactly, without a tolerance: the origin has to be the very same double as the
    // lower left bound.
    EXPECT_EQ(u.OriginX, u.MinX);
    EXPECT_EQ(u.OriginY, u.MinY);
}

TEST_F(JwwReaderTest, VersionsOutsideTheFourAreRefused) {
    for (int32_t version : {230, 601}) {
        jwwtest::JwwBuilder f;
        // Starts from a valid header and changes only the version, so nothing else in the bytes
        // can be the cause of the refusal.
        f.header(600);
        // The version is the four bytes after the 8-byte signature. The explicit length 4 matters,
        // because a string made from the literal alone would end at its first zero byte and the
        // replace would shorten the header.
        f.bytes.replace(8, 4, std::string("\0\0\0\0", 4));
        // Low byte first: 601 is 0x0259, so byte 8 becomes 0x59 and byte 9 becomes 0x02. Two bytes
        // are enough for both versions tried.
        f.bytes[8] = static_cast<char>(version & 0xFF);
        f.bytes[9] = static_cast<char>(version >> 8);
        exchange::JwwDocument doc;
        EXPECT_EQ(Read(f, doc), exchange::jww_status::kVersion);
        EXPECT_EQ(LastMessage(), "読み込みエラーです(対応していないVersion)\r\n(t.jww)");
    }
    exchange::JwwDocument doc;
    // Eight bytes with one wrong letter and nothing after them: the signature is judged before a
    // version is asked for, so the status is kNotJww and not kTruncated.
    EXPECT_EQ(exchange::ReadJwwBytes("t.jww", "JwwDatX.", doc), exchange::jww_status::kNotJww);
}

// A dimension and a line after it: with the wrong version's rules the line would be misplaced.
TEST_F(JwwReaderTest, DimensionRecordsFollowTheirVersion) {
    exchange::JwwDocument docs[3];
    const int32_t versions[3] = {351, 420, 600};
    for (int k = 0; k < 3; ++k) {
        jwwtest::JwwBuilder f;
        f.header(versions[k]);
        f.count(2);
        f.newClass("CDataSunpou");  // index 1, the record 2
        f.dimension(versions[k], 0, 0, 10, 0);
        f.newClass("CDataSen");  // index 3
        f.line(1, 2, 3, 4);
        // The count of block definitions, which follows the drawing's own records. Without it the
        // file would end too early.
        f.count(0);
        ASSERT_EQ(Read(f, docs[k]), 0) << versions[k];
        ASSERT_EQ(docs[k].Main.Lines.size(), 1u);
        // The last coordinate of the line is right only if the dimension before it was read at
        // exactly its length for this version.
        EXPECT_EQ(docs[k].Main.Lines[0].Y2, 4);
        EXPECT_EQ(docs[k].Main.Dimensions[0].Line.X2, 10);
        EXPECT_EQ(docs[k].Main.Dimensions[0].Text.Text, "100");
    }
    EXPECT_EQ(docs[1].Main.Order.size(), docs[2].Main.Order.size());
}

TEST_F(JwwReaderTest, TagsPointsSolidsAndTexts) {
    jwwtest::JwwBuilder f;
    f.header(600);
    // Two lines, two points, one solid and two texts. The count is of records; the class entries
    // that take indices of their own are not in it.
    f.count(7);
    f.newClass("CDataSen");  // index 1, record 2
    f.line(0, 0, 1, 1);
    // The high bit marks a class already met and the low bits give its index, here 1. Classes and
    // records share one numbering, so each new class moves the later indices by two and each
    // repeated one by one.
    f.tag(0x8001);  // record 3
    f.line(2, 2, 3, 3);
    f.newClass("CDataTen");  // index 4, record 5
    f.point(100, 5, 6);
    f.tag(0x8004);
    f.point(0, 7, 8);
    f.newClass("CDataSolid");  // index 7
    f.solid(10);
    f.newClass("CDataMoji");  // index 9
    // UTF-16 font name "あ", then a text ending in a lone lead byte.
    f.textRecord(std::string("\xFF\xFE\xFF\x01\x42\x30", 6), std::string("\x04"
                                                                         "A\x82\xA0"
                                                                         "\x82",
                                                                         5));
    f.tag(0x8009);
    // The font is a lone zero length byte, an empty string. The text has length 3, and its literal
    // is split before the A because A is a hex digit and would otherwise be taken into the escape.
    f.textRecord(std::string(1, '\0'),
                 "\x03\x82\xA0"
                 "A");
    f.count(0);
    exchange::JwwDocument doc;
    ASSERT_EQ(Read(f, doc), 0) << LastMessage();
    ASSERT_EQ(doc.Main.Lines.size(), 2u);
    EXPECT_EQ(doc.Main.Lines[1].X2, 3);
    ASSERT_EQ(doc.Main.Points.size(), 2u);
    EXPECT_EQ(doc.Main.Points[0].Code, 7);
    EXPECT_EQ(doc.Main.Points[1].Y, 8);
    EXPECT_EQ(doc.Main.Solids[0].Colour, 0x00FF00);
    ASSERT_EQ(doc.Main.Texts.size(), 2u);
    EXPECT_EQ(doc.Main.Texts[0].Font, "あ");
    // The length byte 4 covers A, the pair 82 A0 and a lone 82. The pair becomes one character and
    // the lead byte without a partner is dropped.
    EXPECT_EQ(doc.Main.Texts[0].Text, "Aあ");
    EXPECT_EQ(doc.Main.Texts[1].Text, "あA");
    // Order has one entry for each record of whatever kind, so it adds up to the count written at
    // the start.
    EXPECT_EQ(doc.Main.Order.size(), 7u);
}

TEST_F(JwwReaderTest, LongFormTagsBeyond32766Indices) {
    jwwtest::JwwBuilder f;
    f.header(600);
    // The line class takes index 1 and 32765 lines 2..32766; the arc class then takes 0x7FFF.
    f.count(32767);
    f.newClass("CDataSen");
    f.line(0, 0, 1, 0);
    // Starts at 1 because the first line was written along with its class, which makes 32765
    // lines. With the two arcs that gives the 32767 records announced.
    for (int i = 1; i < 32765; ++i) {
        f.tag(0x8001);
        f.line(0, 0, 1, 0);
    }
    f.newClass("CDataEnko");  // index 32767 = 0x7FFF: the long form from here on
    f.arc(0, 0, 1);
    // The short form would be 0x8000 | 0x7FFF = 0xFFFF, which already announces a new class. So
    // the word 0x7FFF is written as an escape, and the 32-bit tag after it carries the class mark
    // in its top bit.
    f.tag(0x7FFF);
    f.l(0x80007FFFu);
    f.arc(0, 0, 2);
    f.count(0);
    exchange::JwwDocument doc;
    ASSERT_EQ(Read(f, doc), 0) << LastMessage();
    ASSERT_EQ(doc.Main.Arcs.size(), 2u);
    EXPECT_EQ(doc.Main.Arcs[1].Radius, 2);
}

TEST_F(JwwReaderTest, DamagedFilesEndWithAStatusAndOneMessage) {
    // The body adds its bytes after a complete header, so the damage lies in the records or in
    // what follows them.
    struct Case {
        const char* what;
        std::function<void(jwwtest::JwwBuilder&)> body;
        int32_t status;
        const char* message;
    };
    const Case cases[] = {
        {"unknown class",
         [](auto& f) {
             f.count(1);
             f.newClass("CDataXYZ");
         },
         exchange::jww_status::kBadData, "データ形式が不正です\r\n(t.jww)"},
        {"reference to an object",
         [](auto& f) {
             f.count(2);
             f.newClass("CDataSen");
             f.line(0, 0, 1, 1);
             // Index 1 is the class and index 2 the line record just written, so this tag names an
             // object where a class is required.
             f.tag(0x8002);
         },
         exchange::jww_status::kBadData, "データ形式が不正です\r\n(t.jww)"},
        {"block list of another class",
         [](auto& f) {
             f.count(0);
             f.count(1);
             f.newClass("CDataLisX");
         },
         exchange::jww_status::kBadData, "ブロックデータが不正です\r\n(t.jww)"},
        {"huge count, no records",
         [](auto& f) {
             // The word 0xFFFF says that a 32-bit count follows. With 2147483647 records announced
             // and no bytes left, the reader has to stop at the end of the data.
             f.w(0xFFFF);
             f.l(0x7FFFFFFF);
         },
         exchange::jww_status::kTruncated, "読み込みエラーです\r\n(t.jww)"},
        {"record cut short",
         [](auto& f) {
             f.count(1);
             f.newClass("CDataSen");
             f.zeros(20);
         },
         exchange::jww_status::kTruncated, "読み込みエラーです\r\n(t.jww)"},
        {"32-bit text beyond the end",
         [](auto& f) {
             f.count(1);
             f.newClass("CDataMoji");
             f.entityHeader();
             f.zeros(68);
             // The length grows in steps: 255 passes on to a 16-bit length and 0xFFFF to a 32-bit
             // one, here 4294967280. Adding that to a position in 32 bits would wrap round, so the
             // bound has to hold for such values too.
             f.b(255);
             f.w(0xFFFF);
             f.l(0xFFFFFFF0u);
         },
         exchange::jww_status::kTruncated, "読み込みエラーです\r\n(t.jww)"},
        {"image larger than the file",
         [](auto& f) {
             // No records and no definitions, then one image with a name and a size of 2147483647
             // bytes, none of which follow.
             f.count(0);
             f.count(0);
             f.l(1);
             f.text("a");
             f.l(0x7FFFFFFF);
         },
         exchange::jww_status::kOk, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes from the case before would break the check for exactly one.
        ui_->Clear();
        jwwtest::JwwBuilder f;
        // The image case is picked out by the start of its name, so that wording has to stay. It
        // needs a version 700 header, where the other cases use 600.
        const bool images = std::string(c.what).starts_with("image");
        f.header(images ? 700 : 600);
        c.body(f);
        exchange::JwwDocument doc;
        if (images) {
            EXPECT_EQ(Read(f, doc), exchange::jww_status::kTruncated);
            continue;
        }
        EXPECT_EQ(Read(f, doc), c.status);
        ASSERT_EQ(ui_->Shown().size(), 1u);
        EXPECT_EQ(LastMessage(), c.message);
    }
    // Every shorter piece of a real drawing ends in a failure status, never past the bytes.
    jwwtest::JwwBuilder f;
    f.header(351);
    f.count(0);
    // The cuts fall before the signature, inside it, right after the version, further on, and one
    // byte short of the end. The size_t braces give all five values one type, which the loop over
    // a braced list requires.
    for (size_t n : {size_t{0}, size_t{7}, size_t{12}, size_t{500}, f.bytes.size() - 1}) {
        exchange::JwwDocument doc;
        EXPECT_NE(exchange::ReadJwwBytes("t.jww", std::string_view(f.bytes).substr(0, n), doc), 0)
            << n;
    }
}

// A folder, a FIFO, a device, a file beyond the readers' bound or a missing file chosen as the
// drawing is refused at once (a FIFO is never waited on, a device or a long file never read), in
// one box that names the file and the reason.
TEST_F(JwwReaderTest, SpecialFilesAreRefusedNamingTheFileAndTheReason) {
    // The last argument is the readers' bound, 200 * 2^20 = 209715200 bytes, from which the
    // too-long file is made.
    const exchangetest::SpecialFiles files(dir_, ".jww", 200u << 20);
    const std::string notRegular = "通常のファイルではありません（フォルダ、FIFO、デバイスなど）。";
    struct Case {
        std::string path, number, reason;
    };
    // Anything that exists but cannot be taken as a drawing is reported under 75; only the missing
    // file has 76.
    const Case cases[] = {{files.folder, "75", notRegular},
                          {files.pipe, "75", notRegular},
                          {files.zero, "75", notRegular},
                          {files.longFile, "75", "ファイルが大きすぎます。"},
                          {Path("none.jww"), "76", "ファイルが見つかりません。"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ui_->Clear();
        exchange::JwwDocument doc;
        // The counter runs on over the whole test, so the cost of one refusal is the difference of
        // two readings.
        const std::uint64_t before = exchangetest::BytesReadSoFar();
        EXPECT_EQ(exchange::ReadJwwFile(c.path, doc), exchange::jww_status::kFileError);
        EXPECT_LT(exchangetest::BytesReadSoFar() - before, exchangetest::kRefusalReadBytes);
        EXPECT_EQ(files.PipeReadersLetGo(), 0) << "the FIFO was opened to be read";
        ASSERT_EQ(ui_->Shown().size(), 1u);
        // The whole box is compared: the general message, the number after a full-width space, the
        // reason, and the path in brackets.
        EXPECT_EQ(LastMessage(), "読み込みエラーです\r\n　" + c.number + "\r\n" + c.reason +
                                     "\r\n(" + c.path + ")");
    }
}

TEST_F(JwwReaderTest, LayerGroupScalesRoundHalvesToEven) {
    jwwtest::JwwBuilder f;
    std::array<double, 16> scales{};
    // Every group gets a plain scale first, so that only groups 1 and 2 have a half to round.
    scales.fill(100);
    scales[1] = 100.5;
    scales[2] = 101.5;
    f.header(600, scales);
    f.count(0);
    f.count(0);
    exchange::JwwDocument doc;
    ASSERT_EQ(Read(f, doc), 0);
    exchange::JwwEntityHeader h;
    h.LayerGroup = 1;
    // 100.5 lies midway between 100 and 101 and goes to the even 100, while 101.5 goes to 102.
    // Rounding halves up would give 101 for the first.
    EXPECT_EQ(exchange::LayerGroupScaleOf(doc, h), 100);
    h.LayerGroup = 2;
    EXPECT_EQ(exchange::LayerGroupScaleOf(doc, h), 102);
    // The groups are numbered 0 to 15, so 16 is the first one out of range and has no scale.
    h.LayerGroup = 16;
    EXPECT_FALSE(exchange::LayerGroupScaleOf(doc, h));
}

// ---- block expansion

class JwwBlockTest : public JwwReaderTest {
  protected:
    // A document with definition 1 (one line (0, 0)-(1, 0), group 3) and definition 2 (a line
    // (1, 1)-(2, 2), group 4, and a reference to 1 at (5, 0) of the given line type, group 5).
    exchange::JwwDocument TwoDefinitions(uint8_t innerType) {
        exchange::JwwDocument doc;
        doc.Path = "b.jww";
        exchange::JwwBlockDefinition a;
        a.Number = 1;
        // The sixth value of the inner braces is the layer group. Definition 1 uses 3, definition
        // 2 uses 4, the reference inside it 5 and Ref() 7, so a resulting group tells where it
        // came from.
        a.Data.Lines.push_back({{0, 0, 0, 0, 0, 3, 0}, 0, 0, 1, 0});
        a.Data.Order.push_back({exchange::jww_kind::kLine, 0});
        exchange::JwwBlockDefinition b;
        b.Number = 2;
        b.Data.Lines.push_back({{0, 0, 0, 0, 0, 4, 0}, 1, 1, 2, 2});
        // An Order entry is a kind and a position in that kind's own list. Each record pushed
        // needs its entry, as the expansion is expected to keep this order.
        b.Data.Order.push_back({exchange::jww_kind::kLine, 0});
        exchange::JwwBlockRef inner;
        inner.Head.LineType = innerType;
        inner.Head.LayerGroup = 5;
        inner.X = 5;
        inner.ScaleX = inner.ScaleY = 1;
        inner.Number = 1;
        b.Data.Blocks.push_back(inner);
        b.Data.Order.push_back({exchange::jww_kind::kBlock, 0});
        doc.Definitions = {a, b};
        // Maps a block number to its position in Definitions: number 1 is at 0, number 2 at 1. The
        // two have to be kept in step.
        doc.BlockIndex = {{1, 0}, {2, 1}};
        return doc;
    }
    static exchange::JwwBlockRef Ref(int32_t number, double x, double sx, double sy,
                                     double rotation, uint8_t lineType = 0, int16_t group = 7) {
        exchange::JwwBlockRef r;
        r.Head.LineType = lineType;
        r.Head.LayerGroup = group;
        r.X = x;
        r.ScaleX = sx;
        r.ScaleY = sy;
        r.Rotation = rotation;
        r.Number = number;
        return r;
    }
};

TEST_F(JwwBlockTest, PlacementScaleRotationAndNesting) {
    auto doc = TwoDefinitions(0);
    auto rotated = exchange::ExpandBlockReference(doc, Ref(1, 10, 1, 1, std::numbers::pi / 2));
    ASSERT_EQ(rotated.Lines.size(), 1u);
    // A quarter turn takes (1, 0) to (0, 1), and the placement at x = 10 then gives (10, 1). The
    // tolerance is needed because the cosine of the double nearest to pi / 2 is not exactly zero.
    EXPECT_NEAR(rotated.Lines[0].X1, 10, 1e-12);
    EXPECT_NEAR(rotated.Lines[0].Y1, 0, 1e-12);
    EXPECT_NEAR(rotated.Lines[0].X2, 10, 1e-12);
    EXPECT_NEAR(rotated.Lines[0].Y2, 1, 1e-12);

    auto nested = exchange::ExpandBlockReference(doc, Ref(2, 0, 2, 3, 0));
    ASSERT_EQ(nested.Lines.size(), 2u);
    // Nested references are replaced by what they place, so none is left in the result.
    EXPECT_TRUE(nested.Blocks.empty());
    // The definition's own line first: (1, 1)-(2, 2) scaled (2, 3).
    EXPECT_EQ(nested.Lines[0].X1, 2);
    EXPECT_EQ(nested.Lines[0].Y1, 3);
    EXPECT_EQ(nested.Lines[0].X2, 4);
    EXPECT_EQ(nested.Lines[0].Y2, 6);
    // B's line moved by (5, 0) inside A, then scaled with A.
    EXPECT_EQ(nested.Lines[1].X1, 10);
    // The end of the inner line: (1 + 5) * 2 = 12. Scaling before the inner move would give 1 * 2
    // + 5 = 7.
    EXPECT_EQ(nested.Lines[1].X2, 12);
    EXPECT_EQ(nested.Order.size(), 2u);
    // The line was at position 0 in its own definition and is second in the combined list, so
    // positions have to be renumbered when sets are joined.
    EXPECT_EQ(nested.Order[1].Position, 1);

    auto moved = exchange::ExpandBlockReference(doc, Ref(2, 100, 1, 1, 0));
    EXPECT_EQ(moved.Lines[1].X1, 105);
    // The definitions stay as they were.
    EXPECT_EQ(doc.Definitions[1].Data.Lines[0].X1, 1);
    EXPECT_EQ(doc.Definitions[0].Data.Lines[0].X2, 1);
    EXPECT_TRUE(ui_->Shown().empty());
}

TEST_F(JwwBlockTest, KeepLayersBit) {
    struct Case {
        uint8_t outer, inner;
        int16_t ownGroup, nestedGroup;
    };
    // The bit 0x40 in a reference's line type keeps the groups of what it places; without it
    // everything takes the reference's own group. With outer 0 all becomes 7, whatever the inner
    // says. With outer 0x40 the nested line has 5 from the inner reference, or its own 3 if that
    // has the bit too.
    const Case cases[] = {{0, 0, 7, 7}, {0, 0x40, 7, 7}, {0x40, 0, 4, 5}, {0x40, 0x40, 4, 3}};
    for (const Case& c : cases) {
        auto doc = TwoDefinitions(c.inner);
        auto set = exchange::ExpandBlockReference(doc, Ref(2, 0, 1, 1, 0, c.outer));
        ASSERT_EQ(set.Lines.size(), 2u);
        EXPECT_EQ(set.Lines[0].Head.LayerGroup, c.ownGroup) << int(c.outer) << "/" << int(c.inner);
        EXPECT_EQ(set.Lines[1].Head.LayerGroup, c.nestedGroup)
            << int(c.outer) << "/" << int(c.inner);
    }
}

// A reference alone passes over undefined and damaged blocks with one box naming the reason,
// how many references it passed over and the file.
TEST_F(JwwBlockTest, UndefinedAndSelfReferringBlocks) {
    auto doc = TwoDefinitions(0);
    EXPECT_TRUE(exchange::ExpandBlockReference(doc, Ref(9, 0, 1, 1, 0)).Order.empty());
    EXPECT_EQ(ui_->Shown().size(), 1u);
    EXPECT_EQ(LastMessage(),
              "ブロックデータが不正です\r\n定義のないブロックへの参照 1 個を読み飛ばしました。"
              "\r\n(b.jww)");
    // Definition 1 refers to 2, which refers to 1.
    doc.Definitions[0].Data.Blocks.push_back(Ref(2, 0, 1, 1, 0));
    doc.Definitions[0].Data.Order.push_back({exchange::jww_kind::kBlock, 0});
    ui_->Clear();
    // The loop discards the whole placement, even the line that definition 2 has of its own, and
    // counts as one reference passed over.
    EXPECT_TRUE(exchange::ExpandBlockReference(doc, Ref(2, 0, 1, 1, 0)).Order.empty());
    EXPECT_EQ(ui_->Shown().size(), 1u);
    EXPECT_EQ(LastMessage(),
              "ブロックデータが不正です\r\n自身を含むか、入れ子が 32 "
              "段を超えるブロックへの参照 1 個を読み飛ばしました。\r\n(b.jww)");
    // A nested reference to an undefined block places nothing; the rest stays.
    doc = TwoDefinitions(0);
    // Only the inner reference is broken now, so the line of definition 2 is still placed and one
    // box is shown.
    doc.Definitions[1].Data.Blocks[0].Number = 9;
    ui_->Clear();
    EXPECT_EQ(exchange::ExpandBlockReference(doc, Ref(2, 0, 1, 1, 0)).Lines.size(), 1u);
    EXPECT_EQ(ui_->Shown().size(), 1u);
    // An empty definition: nothing, without a message.
    doc.Definitions[0].Data = exchange::JwwDataSet{};
    doc.Definitions[1].Data.Blocks[0].Number = 1;
    ui_->Clear();
    EXPECT_EQ(exchange::ExpandBlockReference(doc, Ref(1, 0, 1, 1, 0)).Order.size(), 0u);
    EXPECT_TRUE(ui_->Shown().empty());
}

// A fan of references that doubles at every level ends at the record bound, not in memory.
TEST_F(JwwBlockTest, ExponentialNestingStopsAtTheBound) {
    exchange::JwwDocument doc;
    // Definition n holds one line and two references to n - 1, so it places 2^n - 1 lines: 131071
    // at level 17, 262143 at level 18, and over a thousand million at level 30. The document
    // itself stays small.
    for (int n = 1; n <= 30; ++n) {
        exchange::JwwBlockDefinition d;
        d.Number = n;
        d.Data.Lines.push_back({});
        d.Data.Order.push_back({exchange::jww_kind::kLine, 0});
        if (n > 1) {
            for (int k = 0; k < 2; ++k) {
                d.Data.Blocks.push_back(Ref(n - 1, 0, 1, 1, 0));
                d.Data.Order.push_back({exchange::jww_kind::kBlock, k});
            }
        }
        // Taken before the push, when the size is still the position the new definition will have.
        doc.BlockIndex[n] = doc.Definitions.size();
        doc.Definitions.push_back(d);
    }
    // Nothing of the part already expanded is handed back once the bound is passed. The brackets
    // in the message are empty because this document has no Path.
    EXPECT_TRUE(exchange::ExpandBlockReference(doc, Ref(30, 0, 1, 1, 0)).Order.empty());
    EXPECT_EQ(ui_->Shown().size(), 1u);
    EXPECT_EQ(LastMessage(),
              "読み込みエラーです\r\nブロックが配置するデータが 200000 "
              "個を超えるので、図面を読み込みません。\r\n()");
    // The same document still expands after the refusal, and a level under the bound is complete:
    // 2^10 - 1 = 1023 lines.
    EXPECT_EQ(exchange::ExpandBlockReference(doc, Ref(10, 0, 1, 1, 0)).Lines.size(), 1023u);
}

}  // namespace
