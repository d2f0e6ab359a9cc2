/*
 * Checks the calculation message log: prefixed text lines, a 16-bit count and a parallel table of
 * beam links, all held in core::app(). Tests add messages and then compare the text, the count and
 * MessageLinkOfLine, because record n of the table has to belong to line n of the text. Hooks set
 * in SetUp answer the beam search and the beam record, so a plan is filled only where the plan's
 * own table is the subject. Further tests cover the print cancel raised while events are pumped
 * and the replacing write of the log to disk.
 */
#include "core/message_log.h"
#include "core/tests/appsvc_test_env.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/replacing_write.h"

namespace {

using core::beamLookupHooks;
using core::CalcMessageLink;

class MessageLog : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Two beams at level 2: index 0 an ordinary beam (3,4)-(7,4), index 1 a sill.
        beamLookupHooks().FindBeamForMessage = [](int16_t level, int16_t x1, int16_t y1, int16_t x2,
                                                  int16_t y2) -> int16_t {
            if (level != 2) return -1;
            // The search is asked with 30,40-70,40 while the record of the same beam says 3,4-7,4.
            // The tenfold difference lets a test tell which of the two ended up in the link.
            if (x1 == 30 && y1 == 40 && x2 == 70 && y2 == 40) return 0;
            if (x1 == 1 && y1 == 1 && x2 == 1 && y2 == 9) return 1;
            return -1;
        };
        // The first value is the beam kind. Index 1 has kind 32, the sill, and such a beam gets no
        // link although the search finds it.
        beamLookupHooks().BeamRecord = [](int16_t, int16_t index) {
            return index == 0 ? core::BeamEnds{1, 3, 4, 7, 4} : core::BeamEnds{32, 1, 1, 1, 9};
        };
        core::ClearCalcMessages();
    }
    // A line without a beam still takes a record, equal to this value-initialised one, which keeps
    // record numbers and line numbers equal.
    static constexpr CalcMessageLink kNowhere{};
};

TEST_F(MessageLog, LinesCarryPrefixesAndOneLinkEach) {
    core::AddCalcMessage("伏図のチェックを行います。", -1, 0, 0, 0, 0, 0);
    core::AddCalcMessage("    Error! 梁", 1, 2, 30, 40, 70, 40);
    core::AddCalcMessage("    Warning! 未登録", 1, 2, 9, 9, 9, 8);  // no such beam
    core::AddCalcMessage("    Warning! 土台", 1, 2, 1, 1, 1, 9);    // a sill
    EXPECT_EQ(core::app().MessageText,
              "  |伏図のチェックを行います。\r\n P|    Error! 梁\r\n"
              "  |    Warning! 未登録\r\n  |    Warning! 土台\r\n");
    EXPECT_EQ(core::app().MessageCount, 4);
    // Record 0 belongs to no line, so the bound is the size less one. The fourth message no longer
    // fits and makes the table grow.
    EXPECT_EQ(core::app().CalcMessageLinks.size() - 1, 6u);  // the bound grew from 3 to 6
    EXPECT_EQ(core::app().CalcMessageLinks[1], kNowhere);
    // The ends are the beam record's, not the caller's.
    EXPECT_EQ(core::app().CalcMessageLinks[2], (CalcMessageLink{1, 2, 3, 4, 7, 4}));
    EXPECT_EQ(core::app().CalcMessageLinks[3], kNowhere);
    EXPECT_EQ(core::app().CalcMessageLinks[4], kNowhere);
    ASSERT_NE(core::MessageLinkOfLine(2), nullptr);
    EXPECT_EQ(core::MessageLinkOfLine(1), nullptr);
    EXPECT_EQ(core::MessageLinkOfLine(5), nullptr);
}

TEST_F(MessageLog, MessageOfSeveralLinesKeepsLinesAndLinksInStep) {
    // The closing CR LF ends the third line and does not open a fourth, so this message takes
    // records 1 to 3.
    core::AddCalcMessage("旧データを変換しました。\r\n  1行目\r\n  2行目\r\n", -1, 0, 0, 0, 0, 0);
    // A bare LF splits the message too and comes out as CR LF. Both lines, 4 and 5, get the link
    // of the one beam.
    core::AddCalcMessage("梁A\nつづき", 1, 2, 30, 40, 70, 40);
    core::AddCalcMessage("梁B", 1, 2, 30, 40, 70, 40);
    EXPECT_EQ(core::app().MessageText,
              "  |旧データを変換しました。\r\n  |  1行目\r\n  |  2行目\r\n"
              " P|梁A\r\n P|つづき\r\n P|梁B\r\n");
    EXPECT_EQ(core::app().MessageCount, 6);
    // Counting the CRs before a line gives its record.
    for (int line = 1; line <= 3; ++line) EXPECT_EQ(core::MessageLinkOfLine(line), nullptr);
    for (int line = 4; line <= 6; ++line) {
        ASSERT_NE(core::MessageLinkOfLine(line), nullptr) << line;
        EXPECT_EQ(core::MessageLinkOfLine(line)->X2, 7);
    }
}

TEST_F(MessageLog, EmptyMessageIsOneEmptyLine) {
    core::AddCalcMessage("", -1, 0, 0, 0, 0, 0);
    EXPECT_EQ(core::app().MessageText, "  |\r\n");
    EXPECT_EQ(core::app().MessageCount, 1);
}

TEST_F(MessageLog, PrinterRunLogsNothingAndClearEmptiesTheLog) {
    core::AddCalcMessage("a", -1, 0, 0, 0, 0, 0);
    core::app().PrintMode = 1;
    core::AddCalcMessage("b", 1, 2, 30, 40, 70, 40);
    EXPECT_EQ(core::app().MessageText, "  |a\r\n");
    EXPECT_EQ(core::app().MessageCount, 1);
    core::app().PrintMode = 0;
    core::ClearCalcMessages();
    EXPECT_EQ(core::app().MessageText, "");
    EXPECT_EQ(core::app().MessageCount, 0);
    EXPECT_EQ(core::app().CalcMessageLinks.size(), 4u);
}

TEST_F(MessageLog, ManyMessagesGrowTheTable) {
    for (int i = 0; i < 100; ++i) core::AddCalcMessage("x", 1, 2, 30, 40, 70, 40);
    EXPECT_EQ(core::app().MessageCount, 100);
    // 100 lines need records 1 to 100 plus the unused record 0. The growth step is left open,
    // hence only a lower bound.
    EXPECT_GE(core::app().CalcMessageLinks.size(), 101u);
    EXPECT_EQ(core::app().CalcMessageLinks[100].Kind, 1);
}

// A log past its 16-bit count (a CEDXM import of thousands of off-grid members) never throws:
// it keeps its count, and its last line tells that more came.
TEST_F(MessageLog, AFullLogKeepsItsCountAndEndsInOneEllipsisLine) {
    constexpr int kFull = 32767;
    for (int i = 0; i < 30000; ++i) core::AddMessageLine("line " + std::to_string(i));
    EXPECT_NO_THROW(core::AddCalcMessage("beam", 1, 2, 30, 40, 70, 40));
    // 30000 lines and the beam make 30001, so 5000 line ends would lead to 35001 and cross the
    // limit inside one message. The part that fits is kept.
    EXPECT_NO_THROW(core::AddCalcMessage(std::string(5000, '\n'), -1, 0, 0, 0, 0, 0));
    EXPECT_NO_THROW(core::AddMessageLine("after the log was full"));
    const auto& a = core::app();
    EXPECT_EQ(a.MessageCount, kFull);
    const std::string tail = "  |line 29999\r\n P|beam\r\n";
    EXPECT_NE(a.MessageText.find(tail), std::string::npos);
    const std::string end = "  |\r\n  |…\r\n";
    ASSERT_GE(a.MessageText.size(), end.size());
    EXPECT_EQ(a.MessageText.compare(a.MessageText.size() - end.size(), end.size(), end), 0);
    // The ellipsis takes 3 bytes in UTF-8 and CR LF 2 more. As find returns the first hit, this
    // also proves that the later message added no second ellipsis.
    EXPECT_EQ(a.MessageText.find("…"), a.MessageText.size() - 5);
    EXPECT_EQ(a.MessageText.find("after the log was full"), std::string::npos);
    EXPECT_EQ(core::MessageLinkOfLine(kFull), nullptr);
    ASSERT_NE(core::MessageLinkOfLine(30001), nullptr);
    core::ClearCalcMessages();
    core::AddMessageLine("again");
    EXPECT_EQ(a.MessageText, "  |again\r\n");
}

struct CountingUi : platform::HeadlessUi {
    void ProcessEvents() override {
        ++pumped;
        if (stopOnPump) core::app().PrintRunActive = 0;  // the stop button was pressed
    }
    int pumped = 0;
    bool stopOnPump = false;
};

TEST_F(MessageLog, YieldAndCheckAbortRaisesThePrintCancelAfterTheStopButton) {
    auto owned = std::make_unique<CountingUi>();
    // Ownership moves to the platform on the next line; the raw pointer stays usable until SetUi
    // is called again at the end.
    CountingUi* ui = owned.get();
    platform::SetUi(std::move(owned));
    core::app().PrintRunActive = -1;
    EXPECT_NO_THROW(core::YieldAndCheckAbort());
    EXPECT_EQ(ui->pumped, 1);
    ui->stopOnPump = true;
    try {
        // The flag is still -1 on entry and turns 0 during the pump, so it has to be checked after
        // ProcessEvents for this same call to throw.
        core::YieldAndCheckAbort();
        FAIL() << "no cancel";
    } catch (const core::RunError& e) {
        EXPECT_EQ(e.number, 32766);
        EXPECT_TRUE(core::IsPrintCancel(e));
    }
    platform::SetUi(nullptr);
}

// Without a stand-in, the link's ends come from the plan's own beam table.
TEST_F(MessageLog, BeamEndsComeFromThePlanBeamTable) {
    // This drops the beam hooks of SetUp, so the record lookup falls back to the plan. Only the
    // search is replaced again below, with one that answers index 0.
    core::ResetHooks();
    core::AllocateDataModel();
    auto& plan = core::plan();
    core::BeamRecord beam;
    beam.StartX = 3;
    beam.StartY = 4;
    beam.EndX = 7;
    beam.EndY = 4;
    beam.Kind = core::beam_kind::kGeneral;
    plan.BeamTable[2][0] = beam;
    plan.BeamCount[2] = 1;
    beamLookupHooks().FindBeamForMessage = [](int16_t, int16_t, int16_t, int16_t,
                                              int16_t) -> int16_t { return 0; };
    core::AddCalcMessage("梁", 1, 2, 30, 40, 70, 40);
    EXPECT_EQ(core::app().CalcMessageLinks[1], (CalcMessageLink{1, 2, 3, 4, 7, 4}));
}

// The message file that cannot be written keeps its previous text whole (never a cut or empty
// file) and a box names the file and the reason.
TEST_F(MessageLog, AMessageFileThatCannotBeWrittenKeepsItsTextAndSaysWhy) {
    const std::string path = (dir_ / "house.mes").string();
    std::ofstream(path, std::ios::binary) << "previous log\r\n";
    core::app().ProductName = "tml";
    // The hook returns the errno value a step should fail with, or 0 to let the step go ahead.
    platform::replaceFaultHook() = [&](platform::ReplaceStep step, const std::string& target) {
        return target == path && step == platform::ReplaceStep::Write ? ENOSPC : 0;
    };
    EXPECT_FALSE(core::WriteMessageLogFile(path, "  |    Error!    new\r\n"));
    // The hook refers to the local path, so it has to go before the test ends; the second write
    // below also needs it gone to succeed.
    platform::replaceFaultHook() = nullptr;
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "previous log\r\n");
    ASSERT_EQ(platform::headless()->Shown().size(), 1u);
    EXPECT_EQ(platform::headless()->Shown()[0].text, "メッセージファイルに書き込めません。\r\n" +
                                                         std::string(std::strerror(ENOSPC)) + ": " +
                                                         path);
    // A text without a closing line end gets CR LF appended.
    EXPECT_TRUE(core::WriteMessageLogFile(path, "  |ok"));
    std::ifstream again(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), "  |ok\r\n");
}

}  // namespace
