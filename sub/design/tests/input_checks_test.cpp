/*
 * Runs the input checks of the design program on hand-made data and compares their results,
 * counters and message log with tables of expected values. General items live in the global
 * sub::subData(), while a member travels as a record or as a design state loaded from it. A check
 * returns -1 for a pass and 0 for a refusal, and may write into what it is given. Mode 0 logs the
 * faults and mode 1 gives the same verdict silently. Data, log and run state outlive a single
 * call, so tests that loop over cases reset what the previous case could have changed before they
 * check again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/text.h"
#include "sub/design/input_checks.h"
#include "sub/design/report_driver.h"
#include "sub/design/member_state.h"
#include "sub/design/tests/design_test_util.h"

namespace {

using designtest::DesignFixture;
using Lines = std::vector<std::string>;

// Starts every test from general items that pass their check, so that a fault a test sees comes
// from a value the test itself set.
class SubInputChecks : public DesignFixture {
  protected:
    // The base set-up runs first, so the valid items are written over whatever it leaves in the
    // shared data.
    void SetUp() override {
        DesignFixture::SetUp();
        ValidGeneralItems();
    }
    // `faults` holds the text of each expected line after its "Error!" prefix, in logging order;
    // an empty list means the member must pass.
    void ExpectMemberCheck(const char* what, int16_t kind,
                           std::array<float, sub::kFieldCount> values, const Lines& faults);
};

// An error raises InputErrorCount and keeps the closing ＯＫ！ back. A warning raises
// FoundationWarningCount and adds one line saying that foundations and ground beams cannot be
// calculated, but ＯＫ！ still follows it.
TEST_F(SubInputChecks, GeneralItemsAtTheirBoundsPassAndBeyondThemStopOrWarn) {
    struct Case {
        const char* what;
        // Changes the shared data after it has been made valid, so each case states just its
        // difference from a passing set.
        std::function<void(sub::SubData&)> set;
        int16_t errors, warnings;
        Lines tail;  // the messages after the first line
    };
    // The limits show in pairs of cases: a wind speed of 25 passes and 24 is an error; a safety
    // factor of 0.9999 passes although it is just below 1, and 0.5 warns.
    const Case cases[] = {
        {"valid", [](sub::SubData&) {}, 0, 0, {"    ＯＫ！"}},
        {"V0 25", [](sub::SubData& d) { d.BaseWindSpeed = 25; }, 0, 0, {"    ＯＫ！"}},
        {"V0 50", [](sub::SubData& d) { d.BaseWindSpeed = 50; }, 0, 0, {"    ＯＫ！"}},
        {"safety 0.9999",
         [](sub::SubData& d) { d.FootingSafetyFactor = 0.9999f; },
         0,
         0,
         {"    ＯＫ！"}},
        {"V0 24",
         [](sub::SubData& d) { d.BaseWindSpeed = 24; },
         1,
         0,
         {"    Error!    基準風速の値が不正です。"}},
        // A snow load below 0 is refused as the main program refuses a negative snow depth; the
        // long-term one only where it is used, in a heavy-snow area.
        {"snow 0", [](sub::SubData& d) { d.SnowLoadShort = 0; }, 0, 0, {"    ＯＫ！"}},
        {"snow -30",
         [](sub::SubData& d) { d.SnowLoadShort = -30; },
         1,
         0,
         {"    Error!    短期積雪荷重の値が不正です。"}},
        {"long snow -30, no heavy snow",
         [](sub::SubData& d) { d.SnowLoadLong = -30; },
         0,
         0,
         {"    ＯＫ！"}},
        {"long snow -30, heavy snow",
         [](sub::SubData& d) {
             // Flags in this data are -1 for yes and 0 for no. With the flag set, the same -30
             // that passed in the case before becomes an error.
             d.HeavySnowArea = -1;
             d.SnowLoadLong = -30;
         },
         1,
         0,
         {"    Error!    長期積雪荷重の値が不正です。"}},
        {"snow beyond a single",
         [](sub::SubData& d) { d.SnowLoadShort = HUGE_VALF; },
         1,
         0,
         {"    Error!    短期積雪荷重の値が不正です。"}},
        {"creep 0",
         [](sub::SubData& d) { d.CreepFactor = 0; },
         1,
         0,
         {"    Error!    変形増大係数の値が不正です。"}},
        {"reduction 91",
         [](sub::SubData& d) { d.SectionReductionI = 91; },
         1,
         0,
         {"    Error!    基本設定：Ｉの低減率の値が不正です。"}},
        {"safety 0.5",
         [](sub::SubData& d) { d.FootingSafetyFactor = 0.5f; },
         0,
         1,
         {"    Warning!  基礎の安全率ｎの値が不正です。", "    基礎、地中梁の計算は行えません。",
          "    ＯＫ！"}},
        // The strip rows only for a strip footing, the mat rows only for a mat.
        {"strip width 1",
         [](sub::SubData& d) { d.StripRiserWidth = 1; },
         0,
         1,
         {"    Warning!  布基礎立上り部幅 ｂの値が不正です。",
          "    基礎、地中梁の計算は行えません。", "    ＯＫ！"}},
        {"mat without its items",
         [](sub::SubData& d) {
             // A riser width of 0 would be a fault under a strip footing; with kind 2 it must go
             // unmentioned while both mat rows warn. Two warnings still give a single closing line
             // about the foundations.
             d.FoundationKind = 2;
             d.StripRiserWidth = 0;
         },
         0,
         2,
         {"    Warning!  べた基礎版面積 Ａの値が不正です。",
          "    Warning!  べた基礎重量 ＷFの値が不正です。", "    基礎、地中梁の計算は行えません。",
          "    ＯＫ！"}},
        // The bars and the concrete of the ground side are sized by the chosen grades' stresses:
        // none of them may be 0 or below.
        {"Lft 0 of the chosen grade",
         [](sub::SubData& d) {
             // The grade is the index into the stress table, so grade 1 reads element 1 and the 0
             // put there is found.
             d.RebarGrade = 1;
             d.RebarTensionLong[1] = 0;
         },
         0,
         1,
         {"    Warning!  鉄筋の許容引張応力度 Lftの値が不正です。",
          "    基礎、地中梁の計算は行えません。", "    ＯＫ！"}},
        {"Lft 0 of another grade",
         [](sub::SubData& d) {
             // Grade 1 is chosen but element 0 is spoiled, so the check must not look at it.
             d.RebarGrade = 1;
             d.RebarTensionLong[0] = 0;
         },
         0,
         0,
         {"    ＯＫ！"}},
        {"Sft and Sfs below 0",
         [](sub::SubData& d) {
             // Indexing by the grade in the data hits the row in use, whichever grade the valid
             // items choose. Both stresses are reported, each with its own warning.
             d.RebarTensionShort[static_cast<size_t>(d.RebarGrade)] = -295;
             d.ConcreteShearShort[static_cast<size_t>(d.ConcreteGrade)] = -1;
         },
         0,
         2,
         {"    Warning!  鉄筋の許容引張応力度 Sftの値が不正です。",
          "    Warning!  コンクリートの許容せん断応力度 Sfsの値が不正です。",
          "    基礎、地中梁の計算は行えません。", "    ＯＫ！"}},
        {"Lfs 0",
         [](sub::SubData& d) { d.ConcreteShearLong[static_cast<size_t>(d.ConcreteGrade)] = 0; },
         0,
         1,
         {"    Warning!  コンクリートの許容せん断応力度 Lfsの値が不正です。",
          "    基礎、地中梁の計算は行えません。", "    ＯＫ！"}},
        {"error and warning",
         [](sub::SubData& d) {
             // The messages come in the order the check visits the items, not by severity: the
             // weight's warning stands before the height's error. The error keeps ＯＫ！ back
             // although a warning alone would not.
             d.MaxHeight = 0.5f;
             d.BuildingWeight = 0;
         },
         1,
         1,
         {"    Warning!  建物総重量の値が不正です。", "    Error!    最高高さの値が不正です。",
          "    基礎、地中梁の計算は行えません。"}},
    };
    for (const Case& c : cases) {
        // The reset must come before the valid items and the case's change after them; otherwise a
        // value spoiled by one case would reach the next, or the change would be overwritten.
        sub::ResetSubData();
        ValidGeneralItems();
        c.set(sub::subData());
        sub::ClearMessages();
        // A new run state puts both counters back to 0, so the numbers compared below belong to
        // this case alone.
        run_->state = sub::SubRunState{};
        sub::CheckGeneralItems(*run_);
        EXPECT_EQ(run_->state.InputErrorCount, c.errors) << c.what;
        EXPECT_EQ(run_->state.FoundationWarningCount, c.warnings) << c.what;
        // The heading is written for every case, passing or not, so the table lists just what
        // follows it.
        Lines expected{"一般事項入力のチェックを行います。"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(MessageLines(), expected) << c.what;
    }
}

// The check's "ＯＫ！" follows every error line the run has written, not only its own count;
// warnings do not keep it back.
TEST_F(SubInputChecks, OkOnlyWhenTheRunHasLoggedNoError) {
    // One line is put into the log before the check, while the general items themselves are valid;
    // the two rounds differ only in whether that line is an error.
    for (const bool error : {false, true}) {
        sub::ClearMessages();
        run_->state = sub::SubRunState{};
        sub::AppendMessage(error ? "      Error!  先の行" : "    Warning!  先の行");
        sub::CheckGeneralItems(*run_);
        // After an earlier error the check adds nothing behind its heading, which is therefore the
        // last line.
        EXPECT_EQ(MessageLines().back(),
                  error ? "一般事項入力のチェックを行います。" : "    ＯＫ！")
            << error;
    }
}

// A member's design as its check leaves it, and the check's result.
struct CheckedMember {
    // -1 when the member may be designed, 0 when it is refused.
    int16_t result;
    // Kept beside the result because the check fills in spans, loads and cleared inputs that tests
    // read afterwards, and because the heading of the expected messages is taken from it.
    sub::MemberDesignState s;
};

// Loads the member and runs its check in calculation mode.
CheckedMember Checked(sub::DesignRun& run, int16_t kind, std::array<float, sub::kFieldCount> values,
                      int16_t mode = 0) {
    sub::MemberRecord m;
    m.Kind = kind;
    m.Name = "M";
    // Species 1 makes the checks read row 1 of the species table, which is why the strength cases
    // change SpeciesValues[1].
    m.Species = 1;
    m.Values = values;
    // The 1 is the member's running number within its kind, which becomes part of its heading.
    CheckedMember c{0, sub::LoadMemberDesignState(m, 1)};
    // The check works on the state inside `c`, so the caller gets the state as changed by the
    // check and not as loaded.
    c.result = sub::CheckSecondaryMember(run, c.s, mode);
    return c;
}

// For tests that need the verdict alone; the checked state is dropped, though marks the check
// leaves in the run remain.
int16_t CheckMember(sub::DesignRun& run, int16_t kind, std::array<float, sub::kFieldCount> values,
                    int16_t mode = 0) {
    return Checked(run, kind, values, mode).result;
}

// The member's check in calculation mode writes its heading and one line per fault (none when
// it passes); in report mode it writes nothing; both give the same result.
void SubInputChecks::ExpectMemberCheck(const char* what, int16_t kind,
                                       std::array<float, sub::kFieldCount> values,
                                       const Lines& faults) {
    sub::ClearMessages();
    // The expected verdict follows from the fault list, so a case cannot ask for faults and a pass
    // at once.
    const int16_t result = faults.empty() ? -1 : 0;
    const CheckedMember checked = Checked(*run_, kind, values);
    EXPECT_EQ(checked.result, result) << what;
    Lines expected;
    // The heading is read from the checked state rather than spelled out, and it is expected only
    // when a fault line follows it.
    if (!faults.empty()) expected.push_back(checked.s.Heading);
    for (const std::string& f : faults) expected.push_back("      Error!  " + f);
    EXPECT_EQ(MessageLines(), expected) << what;
    // The second check is judged by an empty log, so the lines of the first must go before it
    // runs.
    sub::ClearMessages();
    EXPECT_EQ(CheckMember(*run_, kind, values, 1), result) << what;
    EXPECT_TRUE(MessageLines().empty()) << what;
}

TEST_F(SubInputChecks, MemberFieldsFailWithTheirCaptionCutToTwentyEightBytes) {
    struct Case {
        const char* what;
        int16_t kind;
        std::array<float, sub::kFieldCount> values;
        int16_t result;
        // Indices into both Values and the kind's captions, in the order the messages are
        // expected.
        std::vector<int> failedFields;
    };
    // The same index can follow different rules in different kinds: a 0 at index 3 refuses a
    // rafter but passes for a beam. For posts and beams the distance at index 8 counts only with a
    // point load: a post of 270 with a load passes at 1 and fails at 270, and without a load even
    // 500 passes.
    const Case cases[] = {
        {"rafter", 1, {10.5f, 4.5f, 360, 45, 600, 0, -1, 1, 0, 4}, -1, {}},
        {"rafter C -2", 1, {10.5f, 4.5f, 360, 45, 600, 0, -2, 1, 0, 4}, -1, {}},
        {"rafter width 0", 1, {10.5f, 4.5f, 360, 0, 600, 0, -1, 1, 0, 4}, 0, {3}},
        {"rafter thin, slope 91", 1, {1.5f, 4.5f, 360, 45, 600, 0, 0, 1, 0, 91}, 0, {0, 9}},
        {"beam width 0", 10, {12, 24, 360, 0, 600, 0, 0, 0, 0, 0}, -1, {}},
        {"post without load, any height", 9, {12, 12, 270, 91, 0, 0, 1, 0, 500, 0}, -1, {}},
        {"post with load at 1", 9, {12, 12, 270, 91, 0, 0, 1, 100, 1, 0}, -1, {}},
        {"post with load at Lk", 9, {12, 12, 270, 91, 0, 0, 1, 100, 270, 0}, 0, {8}},
        {"beam with a point load beyond L", 10, {12, 24, 360, 0, 600, 0, 1000, 0, 400, 0}, 0, {8}},
        {"eaves rafter", 2, {10.5f, 4.5f, 50, 45, 600, 0, -1, 1, 0, 4}, -1, {}},
        {"overhang, width 201", 12, {12, 24, 90, 270, 201, 600, 0, 0, 0, 0}, 0, {4}},
        {"wind beam C 3", 13, {12, 24, 360, 100, 0, 3, 0, 0, 0, 0}, 0, {5}},
    };
    for (const Case& c : cases) {
        Lines faults;
        // Rebuilds each message from the caption table, brought to 28 bytes before the fixed
        // ending, so a changed caption needs no change here.
        for (int j : c.failedFields)
            faults.push_back(
                core::LeftAlignBytes(
                    std::string(sub::memberKind(c.kind).captions[static_cast<size_t>(j)]), 28) +
                "の値が不正です。");
        // Guards the table itself: the result column must agree with the list of failed fields,
        // since ExpectMemberCheck works from the list alone.
        EXPECT_EQ(c.result, faults.empty() ? -1 : 0) << c.what;
        ExpectMemberCheck(c.what, c.kind, c.values, faults);
    }
}

// A member is designed only from strengths it can divide by: every strength of its species the
// design of its kind uses (Fc of studs and posts, Fb, Fs and E of all) and the Fb increase
// factor of rafters and joists must be above 0. A width-direction value of 0 takes the depth
// direction's and is no fault.
TEST_F(SubInputChecks, MembersOfStrengthsOfZeroOrBelowAreNotDesigned) {
    struct Case {
        const char* what;
        int16_t kind;
        std::array<float, sub::kFieldCount> values;
        std::function<void(sub::SubData&)> set;
        // Expected in the order Fc, Fb, Fs, E, as the case with an empty row shows.
        Lines faults;
    };
    // For cases whose fault lies in the member's own values and not in the species table.
    const auto none = [](sub::SubData&) {};
    // Index 7 is the Fb increase factor here and for the joist; the beam below has 0 there and
    // must still pass.
    const std::array<float, sub::kFieldCount> rafter{10.5f, 4.5f, 360, 45, 600, 0, -1, 1.15f, 0, 4};
    const std::array<float, sub::kFieldCount> joist{4.5f, 10.5f, 180,   45, 600,
                                                    1800, 0,     1.15f, 0,  0};
    const std::array<float, sub::kFieldCount> post{12, 12, 270, 91, 1000, 2000, 1, 0, 0, 0};
    const std::array<float, sub::kFieldCount> beam{12, 24, 360, 0, 600, 0, 0, 0, 0, 0};
    // The second index of SpeciesValues picks the strength: 0 is Fc, 2 is Fb, 3 is Fs, 5 is E, and
    // 6 and 7 are values of the width direction.
    const Case cases[] = {
        {"rafter", 1, rafter, none, {}},
        {"rafter, factor 0",
         1,
         {10.5f, 4.5f, 360, 45, 600, 0, -1, 0, 0, 4},
         none,
         {"Fb 割増係数の値が不正です。"}},
        {"joist, factor -1.15",
         6,
         {4.5f, 10.5f, 180, 45, 600, 1800, 0, -1.15f, 0, 0},
         none,
         {"Fb 割増係数の値が不正です。"}},
        {"beam, no factor", 10, beam, none, {}},
        {"beam, Fb 0",
         10,
         beam,
         [](sub::SubData& d) { d.SpeciesValues[1][2] = 0; },
         {"樹種1「米松(無等級)」の Fb の値が不正です。"}},
        {"rafter, Fs below 0",
         1,
         rafter,
         [](sub::SubData& d) { d.SpeciesValues[1][3] = -2.4f; },
         {"樹種1「米松(無等級)」の Fs の値が不正です。"}},
        {"joist, E 0",
         6,
         joist,
         [](sub::SubData& d) { d.SpeciesValues[1][5] = 0; },
         {"樹種1「米松(無等級)」の E の値が不正です。"}},
        {"beam, Fc 0 (not used)", 10, beam, [](sub::SubData& d) { d.SpeciesValues[1][0] = 0; }, {}},
        {"post, Fc 0",
         9,
         post,
         [](sub::SubData& d) { d.SpeciesValues[1][0] = 0; },
         {"樹種1「米松(無等級)」の Fc の値が不正です。"}},
        {"stud, Fc 0",
         7,
         {4.5f, 10.5f, 270, 45, 500, 0, 1, 0, 0, 0},
         [](sub::SubData& d) { d.SpeciesValues[1][0] = 0; },
         {"樹種1「米松(無等級)」の Fc の値が不正です。"}},
        {"wind beam, width values 0",
         13,
         {12, 24, 360, 100, 0, 1, 0, 0, 0, 0},
         [](sub::SubData& d) { d.SpeciesValues[1][6] = d.SpeciesValues[1][7] = 0; },
         {}},
        {"post, an empty row",
         9,
         post,
         [](sub::SubData& d) {
             // An empty name still gives a message, with nothing between the brackets. Each
             // missing strength gets its own line, and the width-direction values, also 0, get
             // none.
             d.SpeciesNames[1].clear();
             d.SpeciesValues[1] = {};
         },
         {"樹種1「」の Fc の値が不正です。", "樹種1「」の Fb の値が不正です。",
          "樹種1「」の Fs の値が不正です。", "樹種1「」の E の値が不正です。"}},
    };
    for (const Case& c : cases) {
        // Restores the species table too, so a strength set to 0 by one case is not still 0 in the
        // next.
        sub::ResetSubData();
        ValidGeneralItems();
        c.set(sub::subData());
        ExpectMemberCheck(c.what, c.kind, c.values, c.faults);
    }
}

// The ground side's lever arms are 7/8 of a depth less its cover dt: a cover that leaves no
// depth is refused, each under the member's heading.
TEST_F(SubInputChecks, ACoverThatLeavesNoDepthIsRefused) {
    // Index 6 of the values is the cover dt, and dt must stay strictly below its bound: a ground
    // beam with D = 80 is refused at dt = 80. For the mat slab the bound also depends on the bar
    // at index 2. With t = 15, D13 gives 15 - 1.4 = 13.6, so 13.7 is refused; D10 gives 15 - 1.1 =
    // 13.9, so 14 is refused.
    struct Case {
        const char* what;
        int16_t kind;
        std::array<float, sub::kFieldCount> values;
        const char* bound;  // what dt must be below; nullptr: passes
    };
    // t = 15 cm, H1 + H2 = 64 cm (ValidGeneralItems).
    const Case cases[] = {
        {"ground beam, dt 7 of D 80", 22, {1.5f, 80, 30, 3.6f, 0, 0, 7, 316, 316, 0}, nullptr},
        {"ground beam, dt = D", 22, {1.5f, 80, 30, 3.6f, 0, 0, 80, 316, 316, 0}, "Ｄ"},
        {"ground beam, dt beyond D", 23, {1.5f, 30, 30, 3.6f, 3, 20, 40, 316, 316, 0}, "Ｄ"},
        {"strip footing, dt 5", 15, {0, 0, 0, 30, 4, 0, 5}, nullptr},
        {"strip footing, dt = t", 15, {0, 0, 0, 30, 4, 0, 15}, "ｔ"},
        {"mat slab, dt 4 (D13)", 17, {4, 6, 1, 0, 0, 0, 4, 0, 0, 0}, nullptr},
        {"mat slab, dt 13.7 (D13)", 17, {4, 6, 1, 0, 0, 0, 13.7f, 0, 0, 0}, "ｔ - 1.4"},
        {"mat slab, dt 14 (D10)", 17, {4, 6, 0, 0, 0, 0, 14, 0, 0, 0}, "ｔ - 1.1"},
    };
    for (const Case& c : cases) {
        for (const int16_t mode : {0, 1}) {
            sub::ClearMessages();
            // Built anew for each mode, because these checks can write into the record and the
            // second mode must see the original values.
            sub::MemberRecord m;
            m.Kind = c.kind;
            m.Values = c.values;
            // Kinds 22 and 23 both fall through to the ground beam check.
            const int16_t result = c.kind == 17   ? sub::CheckMatSlab(*run_, mode, m, "H")
                                   : c.kind == 15 ? sub::CheckStripFooting(*run_, mode, m, "H")
                                                  : sub::CheckGroundBeam(*run_, mode, m, "H");
            EXPECT_EQ(result, c.bound == nullptr ? -1 : 0) << c.what << " " << mode;
            const Lines expected = c.bound == nullptr || mode == 1
                                       ? Lines{}
                                       : Lines{"H", std::string("      Error!        dt < ") +
                                                        c.bound + " で入力して下さい。"};
            EXPECT_EQ(MessageLines(), expected) << c.what << " " << mode;
        }
    }
    // A riser and embedment of 64 cm leave no depth under a cover of 64 cm, whatever the base.
    sub::subData().SlabThickness = 80;
    // With a base of 80 the bound dt < t holds for 64, so the refusal can come only from H1 + H2 =
    // 64, which dt reaches but does not stay below.
    sub::MemberRecord strip;
    strip.Kind = 16;
    strip.Values = {0, 0, 0, 30, 4, 2, 64};
    sub::ClearMessages();
    EXPECT_EQ(sub::CheckStripFooting(*run_, 0, strip, "E"), 0);
    EXPECT_EQ(MessageLines(),
              (Lines{"E", "      Error!        dt < Ｈ１ + Ｈ２ で入力して下さい。"}));
}

// Later steps and the report read what a check leaves in the state and the run, so those side
// effects are fixed here beside the verdict.
TEST_F(SubInputChecks, TheCheckSetsSpansClearsUnusedInputsAndMarksTheGroup) {
    CheckedMember c = Checked(*run_, 2, {10.5f, 4.5f, 50, 45, 600, 0, -1, 1, 0, 4});
    ASSERT_EQ(c.result, -1);
    // Refers to the state inside `c`, so after each new assignment to `c` the lines below read the
    // new member's values through the same name.
    const sub::MemberDesignState& s = c.s;
    EXPECT_EQ(s.Span, 50);
    EXPECT_EQ(s.EaveLength, 0);
    // A slope of 4 in 10 lengthens the span by √(4² + 10²) / 10: 50 becomes about 53.85.
    EXPECT_FLOAT_EQ(s.SlopedSpan, 50 * std::sqrt(116.0f) / 10);
    EXPECT_EQ(run_->state.MemberGroupPresent[0], -1);

    c = Checked(*run_, 12, {12, 24, 90, 270, 100, 600, 0, 500, 0, 0});
    ASSERT_EQ(c.result, -1);
    // The overhang and the back span are added, 90 + 270 = 360, and without a slope the sloped
    // span is the same.
    EXPECT_EQ(s.Span, 360);
    EXPECT_EQ(s.SlopedSpan, 360);
    EXPECT_EQ(s.PointLoadLong, 500);

    // A joist carries neither snow nor wind; the group flag is set also when the check fails.
    sub::subData().HeavySnowArea = -1;
    // Long-term snow is switched on, so the zeros below come from the member's kind and not from
    // missing snow. The 1 at index 6, the place of a rafter's wind coefficient, must likewise not
    // reach WindCoefficient.
    sub::subData().SnowLoadLong = 1000;
    c = Checked(*run_, 6, {1, 4.5f, 91, 30, 600, 1800, 1, 1, 0, 0});
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(s.DesignSnowLoadLong, 0);
    EXPECT_EQ(s.DesignSnowLoadShort, 0);
    EXPECT_EQ(s.WindCoefficient, 0);
    EXPECT_EQ(run_->state.MemberGroupPresent[3], -1);
}

// A group whose members were all left out by their checks has nothing in the report: the print
// dialog offers its box only when one of its members passed.
TEST_F(SubInputChecks, AGroupWhoseMembersWereAllLeftOutIsNotOfferedForPrinting) {
    // Present means that a check has seen a member of the group, Designed that one of its members
    // passed; each flag is -1 when set.
    auto& r = run_->state;
    r.MemberGroupPresent.fill(0);
    r.MemberGroupDesigned.fill(0);
    // Group 0 gets a member that passes and group 3 one that is refused, so the two groups differ
    // in the Designed flag alone.
    ASSERT_EQ(CheckMember(*run_, 2, {10.5f, 4.5f, 50, 45, 600, 0, -1, 1, 0, 4}), -1);
    ASSERT_EQ(CheckMember(*run_, 6, {1, 4.5f, 91, 30, 600, 1800, 1, 1, 0, 0}), 0);
    EXPECT_EQ(r.MemberGroupDesigned[0], -1);
    EXPECT_EQ(r.MemberGroupPresent[3], -1);
    EXPECT_EQ(r.MemberGroupDesigned[3], 0);
    r.SecondaryMembersPresent = -1;
    sub::EnablePrintItems(*run_);
    const auto& p = sub::subPrintItems();
    // The dialog's boxes are numbered one above the groups: box 1 belongs to group 0 and box 4 to
    // group 3.
    EXPECT_EQ(p.MemberEnabled[1], -1) << "the group with a member designed";
    EXPECT_EQ(p.MemberEnabled[4], 0) << "the group whose only member was left out";
}

// Such a kind is an internal error, not a wrong input. It is refused and logged between two
// fatal-error lines, with the heading right after the first, and no message box may open.
TEST_F(SubInputChecks, AKindWithoutANameIsNeverDesigned) {
    const CheckedMember c = Checked(*run_, 8, {10, 10, 1, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(c.result, 0);
    const Lines lines = MessageLines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines.front(), "致命的エラー F730");
    EXPECT_EQ(lines[1], c.s.Heading);
    EXPECT_EQ(lines.back(), "致命的エラー F731");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SubInputChecks, FoundationFamiliesCheckTheirOwnFields) {
    // Values not listed are 0. With both sides given, Lx = 8 against Ly = 6 breaks the rule
    // between them; with Lx = 0 the field itself is at fault.
    sub::MemberRecord slab;
    slab.Kind = 17;
    slab.Values = {8, 6};
    EXPECT_EQ(sub::CheckMatSlab(*run_, 0, slab, "H"), 0);
    EXPECT_EQ(MessageLines(), (Lines{"H", "      Error!        Lx < Ly で入力して下さい。"}));
    sub::ClearMessages();
    slab.Values = {0, 6};
    EXPECT_EQ(sub::CheckMatSlab(*run_, 0, slab, "H"), 0);
    ASSERT_EQ(MessageLines().size(), 2u);
    // Looks for the first six bytes of the caption only, so the padding and the rest of the
    // message do not matter.
    EXPECT_NE(MessageLines()[1].find(std::string(sub::memberKind(17).captions[0].substr(0, 6))),
              std::string::npos);

    // A ground beam of type 2 needs no second span; kind 22 takes L2 and Vt as 0.
    sub::MemberRecord beam;
    // One record serves all the beam checks below, each changing just what it tests. Mode 1 keeps
    // them out of the log.
    beam.Kind = 23;
    beam.GroundBeamType = 2;
    beam.Values = {0, 80, 30, 3.6f, 0, 20, 7, 316, 316, 0};
    EXPECT_EQ(sub::CheckGroundBeam(*run_, 1, beam, "G"), -1);
    beam.Values[7] = 0.4f;  // rounds to no bars
    EXPECT_EQ(sub::CheckGroundBeam(*run_, 1, beam, "G"), 0);
    beam.Kind = 22;
    beam.Values = {1.5f, 80, 30, 3.6f, 9, 9, 7, 316, 316, 0};
    EXPECT_EQ(sub::CheckGroundBeam(*run_, 1, beam, "G"), -1);
    // The check clears the inputs this kind does not use in the caller's record, so the 9s entered
    // are gone and cannot reach the design.
    EXPECT_EQ(beam.Values[4], 0);
    EXPECT_EQ(beam.Values[5], 0);

    sub::MemberRecord sill;
    sill.Kind = 24;
    sill.Values = {10, 12, 0, 90, 50};
    EXPECT_EQ(sub::CheckSill(*run_, 1, sill, "S"), -1);
    EXPECT_EQ(sill.Values[4], 0);
    // Kind 24 ignores index 4 and sets it to 0, while kind 25 needs it and refuses a 0.
    sill.Kind = 25;
    sill.Values[4] = 0;
    EXPECT_EQ(sub::CheckSill(*run_, 1, sill, "S"), 0);

    sub::MemberRecord strip;
    strip.Kind = 15;
    strip.Values = {0, 0, 0, 30, 4, 7};
    EXPECT_EQ(sub::CheckStripFooting(*run_, 1, strip, "F"), -1);
    EXPECT_EQ(strip.Values[5], 0);
    // Kind 15 has just cleared index 5 in this same record. Kind 16 needs that value, so the 0
    // left behind is what makes it fail; the order of the two calls matters.
    strip.Kind = 16;
    EXPECT_EQ(sub::CheckStripFooting(*run_, 1, strip, "F"), 0);
}

}  // namespace
