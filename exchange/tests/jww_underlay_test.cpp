// The underlay: lines in metres by their layer group's scale, extents, origin, options and
// the snap geometry.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "exchange/exchange_state.h"
#include "exchange/jww_underlay.h"
#include "exchange/tests/cedxm_fixture.h"
#include "exchange/tests/jww_builder.h"
#include "platform/tests/heap_peak.h"

namespace {

class JwwUnderlayTest : public cedxmtest::ExchangeFixture {
  protected:
    void Load(const jwwtest::JwwBuilder& f) {
        const std::string path = Path("u.jww");
        std::ofstream(path, std::ios::binary) << f.bytes;
        exchange::LoadJwwUnderlay(path);
    }
    // A drawing at 1:100 with a line, a dimension and a reference to block 1 (a line).
    static jwwtest::JwwBuilder WithDimensionAndBlock() {
        jwwtest::JwwBuilder f;
        f.header(600);
        f.count(3);
        f.newClass("CDataSen");  // 1, record 2
        f.line(0, 0, 10, 0);
        f.newClass("CDataSunpou");  // 3, record 4
        f.dimension(600, 0, 5, 10, 5);
        f.newClass("CDataBlock");  // 5, record 6
        f.blockRef(20, 0, 1, 1, 0, 1);
        f.count(1);
        f.listClass();  // 7, the definition 8
        f.definition(1, "b");
        f.count(1);
        f.tag(0x8001);
        f.line(0, 0, 0, 10);
        f.l(0);  // no images
        return f;
    }
};

TEST_F(JwwUnderlayTest, OptionsChooseDimensionAndBlockLines) {
    struct Case {
        int16_t dims, blocks;
        size_t lines;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{-1, 0, 2}, Case{0, -1, 2}, Case{-1, -1, 3}}) {
        exchange::underlay().ReadDimensions = c.dims;
        exchange::underlay().ReadBlocks = c.blocks;
        Load(WithDimensionAndBlock());
        ASSERT_EQ(exchange::underlay().Lines.size(), c.lines) << c.dims << c.blocks;
    }
    // Scaled 1:100: drawing length 10 is one metre; the block's line stands at x = 2 m.
    const auto& lines = exchange::underlay().Lines;
    EXPECT_FLOAT_EQ(lines[0].X2, 1.0f);
    EXPECT_FLOAT_EQ(lines[1].Y1, 0.5f);
    EXPECT_FLOAT_EQ(lines[2].X1, 2.0f);
    EXPECT_FLOAT_EQ(lines[2].Y2, 1.0f);
    EXPECT_FLOAT_EQ(exchange::underlay().MaxX, 2.0f);
    EXPECT_EQ(exchange::underlay().DataLoaded, -1);
}

TEST_F(JwwUnderlayTest, OriginFromMarkerCirclesOrTheExtents) {
    jwwtest::JwwBuilder f;
    f.header(600);
    f.count(4);
    f.newClass("CDataSen");
    f.line(-30, -40, 70, 80);
    f.newClass("CDataEnko");
    f.arc(50, 10, 1.20123);  // 0.120123 m
    f.tag(0x8003);
    f.arc(20, 80, 1.50123);
    f.tag(0x8003);
    f.arc(-90, -90, 1.3);  // no marker
    f.count(0);
    Load(f);
    EXPECT_NEAR(exchange::underlay().OriginX, 2.0, 1e-6);
    EXPECT_NEAR(exchange::underlay().OriginY, 1.0, 1e-6);

    jwwtest::JwwBuilder plain;
    plain.header(600);
    plain.count(1);
    plain.newClass("CDataSen");
    plain.line(-30, -40, 70, 80);
    plain.count(0);
    Load(plain);
    EXPECT_FLOAT_EQ(exchange::underlay().OriginX, -3.0f);
    EXPECT_FLOAT_EQ(exchange::underlay().OriginY, -4.0f);

    // A failed read: no lines, not loaded, the origin kept.
    Load(jwwtest::JwwBuilder{});
    EXPECT_TRUE(exchange::underlay().Lines.empty());
    EXPECT_EQ(exchange::underlay().DataLoaded, 0);
    EXPECT_FLOAT_EQ(exchange::underlay().OriginX, -3.0f);

    jwwtest::JwwBuilder empty;
    empty.header(600);
    empty.count(0);
    empty.count(0);
    Load(empty);
    EXPECT_EQ(exchange::underlay().DataLoaded, -1);
    EXPECT_EQ(exchange::underlay().OriginX, 3e38);
}

TEST_F(JwwUnderlayTest, SnapPointsAndTheirCount) {
    struct Case {
        std::vector<exchange::UnderlayLine> lines;
        size_t points;
    };
    const Case cases[] = {
        {{{0, 0, 2, 2}, {0, 2, 2, 0}}, 5},   // crossing
        {{{0, 0, 1, 0}, {1, 0, 1, 1}}, 5},   // meeting at an end
        {{{0, 0, 1, 0}, {0, 1, 1, 1}}, 4},   // parallel
        {{{0, 0, 2, 0}, {1, 0, 3, 0}}, 4},   // collinear, overlapping
        {{{0, 0, 1, 0}, {2, -1, 2, 1}}, 4},  // apart
    };
    for (const Case& c : cases) {
        exchange::ClearUnderlay();
        for (const auto& l : c.lines) exchange::AddUnderlayLine(l.X1, l.Y1, l.X2, l.Y2);
        exchange::InitSnapPointList();
        exchange::BuildSnapPoints();
        EXPECT_EQ(exchange::underlay().Points.size(), c.points);
        if (c.points == 5) {
            EXPECT_FLOAT_EQ(exchange::underlay().Points[4].X, 1.0f);
        }
        exchange::FreeSnapPointList();
    }
}

TEST_F(JwwUnderlayTest, DistancesAndTheEditorsSnaps) {
    EXPECT_FLOAT_EQ(exchange::PointSegmentDistance2(1, 2, 0, 0, 2, 0), 4.0f);   // beside the middle
    EXPECT_FLOAT_EQ(exchange::PointSegmentDistance2(5, 0, 0, 0, 2, 0), 9.0f);   // beyond an end
    EXPECT_FLOAT_EQ(exchange::PointSegmentDistance2(-1, 1, 0, 0, 2, 0), 2.0f);  // before the start
    EXPECT_FLOAT_EQ(exchange::PointSegmentDistance2(3, 4, 0, 0, 0, 0), 25.0f);  // no length
    EXPECT_FLOAT_EQ(exchange::PointDistance2(1, 1, 4, 5), 25.0f);

    exchange::ClearUnderlay();
    exchange::AddUnderlayLine(10, 10, 12, 10);
    exchange::AddUnderlayLine(11, 9, 11, 11);
    exchange::AddUnderlayLine(10, 10, 12, 12);  // diagonal: no line snap
    auto& u = exchange::underlay();
    u.OriginX = 10;
    u.OriginY = 10;
    // The crossing (11, 10) lies at plan (1, 0).
    const auto p = exchange::FindSnapPoint(1.05f, 0.05f, 0.01f);
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->X, 11.0f);
    EXPECT_FLOAT_EQ(p->Y, 10.0f);
    EXPECT_FALSE(exchange::FindSnapPoint(1.5f, 0.5f, 0.01f));
    EXPECT_TRUE(u.Points.empty());
    const auto l = exchange::FindSnapLine(1.02f, 0.6f, 0.01f);
    ASSERT_TRUE(l);
    EXPECT_FLOAT_EQ(l->X1, 11.0f);
    EXPECT_FALSE(exchange::FindSnapLine(1.5f, 1.5f, 0.01f));
}

// A drawing of many references to a block that holds many references of its own: each
// reference alone stays within the expansion's bound, all of them together do not. The bound
// holds for the whole drawing: it is refused after one message and leaves no underlay; fewer
// references load.
TEST_F(JwwUnderlayTest, BlockReferencesAreBoundedForTheWholeDrawing) {
    // Block 1: ten lines. Block 2: a hundred references to block 1 (1,100 records placed).
    auto drawing = [](int references) {
        jwwtest::JwwBuilder f;
        f.header(600);
        f.count(static_cast<uint16_t>(references));
        f.newClass("CDataBlock");  // class 1
        f.blockRef(0, 0, 1, 1, 0, 2);
        for (int k = 1; k < references; ++k) {
            f.tag(0x8001);
            f.blockRef(k, 0, 1, 1, 0, 2);
        }
        // Objects took the map indices 2 .. references + 1; the list class takes the next one.
        const auto listClass = static_cast<uint16_t>(references + 2);
        f.count(2);
        f.listClass();
        f.definition(1, "ten lines");  // index listClass + 1
        f.count(10);
        f.newClass("CDataSen");  // listClass + 2
        const auto lineClass = static_cast<uint16_t>(0x8000 + listClass + 2);
        f.line(0, 0, 1, 0);
        for (int k = 1; k < 10; ++k) {
            f.tag(lineClass);
            f.line(0, k, 1, k);
        }
        f.tag(static_cast<uint16_t>(0x8000 + listClass));
        f.definition(2, "hundred references");
        f.count(100);
        for (int k = 0; k < 100; ++k) {
            f.tag(0x8001);
            f.blockRef(0, k * 10, 1, 1, 0, 1);
        }
        return f;
    };
    exchange::underlay().ReadBlocks = -1;
    Load(drawing(150));
    EXPECT_TRUE(ui_->Shown().empty());
    EXPECT_EQ(exchange::underlay().Lines.size(), 150u * 100u * 10u);
    EXPECT_EQ(exchange::underlay().DataLoaded, -1);

    Load(drawing(300));
    ASSERT_EQ(ui_->Shown().size(), 1u);
    EXPECT_EQ(ui_->Shown()[0].text,
              "読み込みエラーです\r\nブロックが配置するデータが 200000 "
              "個を超えるので、図面を読み込みません。\r\n(" +
                  Path("u.jww") + ")");
    EXPECT_TRUE(exchange::underlay().Lines.empty());
    EXPECT_EQ(exchange::underlay().DataLoaded, 0);
}

// References that place nothing (to a block the drawing does not define, to a definition that
// holds such a reference, to a block that holds itself) are passed over: the drawing loads with
// the rest, after one box that names the reason, how many references were passed over and the
// file.
TEST_F(JwwUnderlayTest, PassedOverBlockReferencesGiveOneBoxPerDrawing) {
    constexpr int kReferences = 40;
    // A line (class 1), then the references (class 3) to block `target`; definition 1 holds a
    // line and a reference to block `nested`.
    auto drawing = [](int32_t target, int32_t nested) {
        jwwtest::JwwBuilder f;
        f.header(600);
        f.count(1 + kReferences);
        f.newClass("CDataSen");
        f.line(0, 0, 10, 0);
        f.newClass("CDataBlock");
        f.blockRef(0, 10, 1, 1, 0, target);
        for (int k = 1; k < kReferences; ++k) {
            f.tag(0x8003);
            f.blockRef(k, 10, 1, 1, 0, target);
        }
        f.count(1);
        f.listClass();
        f.definition(1, "b");
        f.count(2);
        f.tag(0x8001);
        f.line(0, 0, 0, 10);
        f.tag(0x8003);
        f.blockRef(0, 0, 1, 1, 0, nested);
        f.l(0);
        return f;
    };
    const std::string undefined =
        "ブロックデータが不正です\r\n定義のないブロックへの参照 40 個を読み飛ばしました。";
    struct Case {
        const char* what;
        int32_t target, nested;
        size_t lines;
        std::string box;
    };
    const Case cases[] = {
        {"references to an undefined block", 7, 8, 1, undefined},
        {"a definition that refers to an undefined block", 1, 8, 1 + kReferences, undefined},
        {"a definition that holds itself", 1, 1, 1,
         "ブロックデータが不正です\r\n自身を含むか、入れ子が 32 "
         "段を超えるブロックへの参照 40 個を読み飛ばしました。"},
    };
    exchange::underlay().ReadBlocks = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_->Clear();
        Load(drawing(c.target, c.nested));
        ASSERT_EQ(ui_->Shown().size(), 1u);
        EXPECT_EQ(ui_->Shown()[0].text, c.box + "\r\n(" + Path("u.jww") + ")");
        EXPECT_EQ(exchange::underlay().Lines.size(), c.lines);
        EXPECT_EQ(exchange::underlay().DataLoaded, -1);
    }
}

// Every end and every crossing, as the snap's list holds them.
std::vector<exchange::SnapPoint> TheWholeList() {
    exchange::InitSnapPointList();
    exchange::BuildSnapPoints();
    std::vector<exchange::SnapPoint> points = exchange::underlay().Points;
    exchange::FreeSnapPointList();
    return points;
}

// The point snap gives what a walk over the whole list gives: the nearest point below the
// tolerance, of equal ones the first in the list.
void ExpectTheSnapOfTheList(const std::vector<exchange::SnapPoint>& points, float px, float py,
                            float tolerance2) {
    const auto& u = exchange::underlay();
    std::optional<exchange::SnapPoint> expected;
    float bestDistance = tolerance2;
    for (const auto& p : points) {
        const float d = exchange::PointDistance2(px, py, static_cast<float>(p.X - u.OriginX),
                                                 static_cast<float>(p.Y - u.OriginY));
        if (d < bestDistance) {
            bestDistance = d;
            expected = p;
        }
    }
    const auto found = exchange::FindSnapPoint(px, py, tolerance2);
    const std::string where =
        std::to_string(px) + "," + std::to_string(py) + " " + std::to_string(tolerance2);
    ASSERT_EQ(found.has_value(), expected.has_value()) << where;
    if (!found) return;
    EXPECT_EQ(found->X, expected->X) << where;
    EXPECT_EQ(found->Y, expected->Y) << where;
}

// The point snap finds what the whole list of ends and crossings would give, on drawings
// with crossings, shared ends, repeated lines and several points at one distance, wherever
// the pointer is and however far the snap reaches.
TEST_F(JwwUnderlayTest, PointSnapGivesThePointTheWholeListGives) {
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
    };
    for (int drawing = 0; drawing < 4; ++drawing) {
        exchange::ClearUnderlay();
        auto& u = exchange::underlay();
        u.OriginX = drawing * 3.5;
        u.OriginY = -drawing * 1.25;
        // Lines on a coarse lattice, so that ends meet and crossings coincide.
        for (int k = 0; k < 120; ++k) {
            const float x1 = next(20) * 0.5f, y1 = next(20) * 0.5f;
            const float x2 = k % 3 == 0 ? x1 : next(20) * 0.5f,
                        y2 = k % 3 == 1 ? y1 : next(20) * 0.5f;
            exchange::AddUnderlayLine(x1, y1, x2, y2);
            if (k % 17 == 0) exchange::AddUnderlayLine(x1, y1, x2, y2);
        }
        const auto all = TheWholeList();
        for (int probe = 0; probe < 80; ++probe) {
            const float px = next(220) * 0.05f - 0.5f - static_cast<float>(u.OriginX);
            const float py = next(220) * 0.05f - 0.5f - static_cast<float>(u.OriginY);
            for (float tolerance2 : {0.0004f, 0.04f, 1.0f, 400.0f})
                ExpectTheSnapOfTheList(all, px, py, tolerance2);
        }
    }
}

// The point snap finds what the whole list of ends and crossings gives, on random drawings made
// of what the snap's lookup keeps apart: copies of one line (some reversed), lines moved
// parallel, lines of no length, lines with a coordinate that is no finite number, crossings
// off any lattice, and coordinates far from the origin; the pointer near ends, crossings,
// lines or nothing, reaches from a hair to the whole drawing.
TEST_F(JwwUnderlayTest, PointSnapOverCopiesAndParallelLinesGivesWhatTheWholeListGives) {
    std::mt19937 random(20240611);
    auto uniform = [&random](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    auto pick = [&random](size_t n) {
        return std::uniform_int_distribution<size_t>(0, n - 1)(random);
    };
    const float notFinite[] = {std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN()};
    const double far[] = {0.0, -37.25, 4096.0, 123456.75};
    for (int drawing = 0; drawing < 12; ++drawing) {
        SCOPED_TRACE(drawing);
        exchange::ClearUnderlay();
        auto& u = exchange::underlay();
        const double base = far[static_cast<size_t>(drawing) % 4];
        u.OriginX = base + uniform(-2, 2);
        u.OriginY = base + uniform(-2, 2);
        std::vector<exchange::UnderlayLine> lines;
        for (int k = 0; k < 140; ++k) {
            exchange::UnderlayLine l;
            const size_t kind = lines.empty() ? 0 : pick(8);
            if (kind <= 1) {  // anywhere, or on a half-metre lattice
                auto at = [&](void) {
                    return static_cast<float>(kind == 0
                                                  ? base + uniform(0, 8)
                                                  : base + 0.5 * static_cast<int>(uniform(0, 16)));
                };
                l = {at(), at(), at(), at()};
            } else if (kind <= 3) {  // a copy, or the reverse of one
                l = lines[pick(lines.size())];
                if (kind == 3) l = {l.X2, l.Y2, l.X1, l.Y1};
            } else if (kind == 4) {  // moved parallel
                l = lines[pick(lines.size())];
                const auto dx = static_cast<float>(uniform(-1, 1)),
                           dy = static_cast<float>(uniform(-1, 1));
                l = {l.X1 + dx, l.Y1 + dy, l.X2 + dx, l.Y2 + dy};
            } else if (kind == 5) {  // no length
                const auto x = static_cast<float>(base + uniform(0, 8)),
                           y = static_cast<float>(base + uniform(0, 8));
                l = {x, y, x, y};
            } else if (kind == 6) {  // one coordinate not a finite number
                l = lines[pick(lines.size())];
                float* c[] = {&l.X1, &l.Y1, &l.X2, &l.Y2};
                *c[pick(4)] = notFinite[pick(3)];
            } else {  // through an end of another
                const auto& o = lines[pick(lines.size())];
                l = {o.X1, o.Y1, static_cast<float>(base + uniform(0, 8)),
                     static_cast<float>(base + uniform(0, 8))};
            }
            lines.push_back(l);
            exchange::AddUnderlayLine(l.X1, l.Y1, l.X2, l.Y2);
        }
        const auto all = TheWholeList();
        for (int probe = 0; probe < 60; ++probe) {
            // Near a listed point (an end or a crossing), or anywhere over the drawing.
            double x = base + uniform(-1, 9), y = base + uniform(-1, 9);
            if (probe % 2 == 0) {
                const auto& p = all[pick(all.size())];
                x = p.X + uniform(-0.05, 0.05);
                y = p.Y + uniform(-0.05, 0.05);
            }
            const auto px = static_cast<float>(x - u.OriginX),
                       py = static_cast<float>(y - u.OriginY);
            for (float tolerance2 : {0.0f, 1e-8f, 0.0004f, 0.04f, 1.0f, 400.0f,
                                     std::numeric_limits<float>::infinity()})
                ExpectTheSnapOfTheList(all, px, py, tolerance2);
        }
    }
}

// A point snap on a drawing of 30,000 lines answers at once, and does not build the list of
// every crossing. The drawing is loaded as the user loads it: the lookup of its lines is made
// then, not at the first click. So the snap looks only at the few lines near the pointer and
// takes next to no memory, where making the lookup, or a list of every line or crossing,
// takes hundreds of kilobytes.
TEST_F(JwwUnderlayTest, PointSnapOnALargeDrawingAnswersQuickly) {
    // 150 by 100 cells of 1 m, each with a short cross: 30,000 lines (drawing units of 0.1 m).
    jwwtest::JwwBuilder f;
    f.header(600);
    f.count(30000);
    f.newClass("CDataSen");
    bool first = true;
    for (int i = 0; i < 150; ++i) {
        for (int j = 0; j < 100; ++j) {
            if (!first) f.tag(0x8001);
            first = false;
            f.line(i * 10 + 1, j * 10 + 5, i * 10 + 9, j * 10 + 5);
            f.tag(0x8001);
            f.line(i * 10 + 5, j * 10 + 1, i * 10 + 5, j * 10 + 9);
        }
    }
    f.count(0);
    Load(f);
    auto& u = exchange::underlay();
    ASSERT_EQ(u.Lines.size(), 30000u);
    u.OriginX = u.OriginY = 0;
    std::optional<exchange::SnapPoint> p;
    const std::optional<size_t> rise =
        heaptest::PeakRise([&] { p = exchange::FindSnapPoint(70.45f, 40.55f, 0.04f); });
    if (rise) {
        EXPECT_LT(*rise, 16u * 1024) << "the snap made the lookup or a list of the drawing";
    }
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->X, 70.5f);
    EXPECT_FLOAT_EQ(p->Y, 40.5f);
    EXPECT_TRUE(u.Points.empty());
}

TEST_F(JwwUnderlayTest, ResetsDropTheUnderlay) {
    exchange::AddUnderlayLine(0, 0, 1, 1);
    exchange::underlay().DataLoaded = -1;
    exchange::underlay().ReadBlocks = -1;
    exchange::ClearUnderlay();
    EXPECT_TRUE(exchange::underlay().Lines.empty());
    EXPECT_EQ(exchange::underlay().DataLoaded, 0);
    EXPECT_EQ(exchange::underlay().MinX, exchange::kUnderlayEmptyMin);
    EXPECT_EQ(exchange::underlay().ReadBlocks, -1);
    exchange::ResetExchangeState();
    EXPECT_EQ(exchange::underlay().ReadBlocks, 0);
}

}  // namespace
