#pragma once
// The state of one calculation run of the sub program: the counters and report-part flags the
// check pass sets and the report pass, the print dialog and the result viewer read; the load
// cases; the species in use; the section factors; the wind results; the figure table (a part of
// each DesignRun, which starts empty); the print items, which the print dialog keeps.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sub/program/sub_data.h"

namespace sub {

struct DesignRun;

constexpr int kLoadCases = 4;
constexpr int kMemberGroups = 7;

struct SubRunState {
    int16_t InputErrorCount = 0;
    int16_t FoundationWarningCount = 0;
    // The members the check pass leaves out of the design: one of no known kind (its name) or
    // one whose input check failed (its heading, trimmed), in the order met.
    std::vector<std::string> LeftOutMembers;
    // Why each of them was left out, as the report's notice says it (the words before
    // "、次の部材はこの計算書に含まれていません。"); LeaveOutMember keeps the two together.
    std::vector<std::string> LeftOutReasons;
    // The internal errors the run met ("致命的エラー F<n>" in its messages), in the order met: a
    // run that met one did not design the house whole.
    std::vector<int16_t> InternalErrors;
    // The report pass: the ground side's first section has yet to name them.
    bool GroundLeftOutNoticeDue = false;
    // Something of the ground side is not designed: a footing, slab, ground beam or sill left
    // out, or the whole foundation and ground-beam design stopped by the general items.
    bool GroundLeftOut = false;
    // Report-part flags, 0 or -1.
    int16_t SecondaryMembersDesigned = 0;
    int16_t FoundationDesigned = 0;
    int16_t GroundBeamsDesigned = 0;
    int16_t SillsDesigned = 0;
    int16_t SecondaryMembersPresent = 0;
    // Rafters, purlins, ridge beams, joists, studs, posts, beams.
    std::array<int16_t, kMemberGroups> MemberGroupPresent{};
    // The groups with a member that passed its check, and so has a part in the report: a group
    // whose members were all left out has nothing to print.
    std::array<int16_t, kMemberGroups> MemberGroupDesigned{};

    // Load cases 0 long-term, 1 short-term, 2 long-term without snow, 3 short-term with snow:
    // the allowable stress of case j is F/3 × a × b.
    std::array<std::array<float, 2>, kLoadCases> LoadCaseFactors{};
    std::array<std::string, kLoadCases> LoadCaseSuffixes;
    std::array<std::string, kLoadCases> LoadCaseTitles;

    std::array<int16_t, kSpeciesCount> SpeciesUsed{};  // index species - 1; -1 in use
    float SectionFactorZ = 1, SectionFactorI = 1, SectionFactorA = 1;

    // Wind pressure of the last run.
    float WindMeanHeight = 0, WindZb = 0, WindZG = 0, WindAlpha = 0, GustFactor = 0;
    float WindDesignHeight = 0, WindEr = 0, WindE = 0, VelocityPressure = 0;

    // Figures of the last report written to file, each with the report line it is drawn at.
    std::vector<std::string> FigureNames;
    std::vector<int32_t> FigureLines;
    int16_t MetafileCount = 0;
};

// The notice's reason for a member left out for its input, its unknown kind or a kind the
// program does not design.
constexpr const char* kLeftOutReason = "入力値が不正か、種類が分からないか設計しない種類のため";
// Records a member the check pass leaves out and why (run.state.LeftOutMembers, LeftOutReasons).
void LeaveOutMember(DesignRun& run, const std::string& member,
                    const std::string& reason = kLeftOutReason);
// Forgets the members left out.
void ClearLeftOutMembers(DesignRun& run);

// The print dialog's section boxes (0 members, 1 foundation, 2 ground beams, 3 sills) and
// member boxes (0 wind pressure, 1..7 the member groups), as the report pass reads them. The
// print dialog binds its check boxes to these.
struct SubPrintItems {
    std::array<int16_t, 4> CheckEnabled{};
    std::array<int16_t, 4> CheckValue{};
    std::array<int16_t, 8> MemberEnabled{};
    std::array<int16_t, 8> MemberValue{};
};

SubPrintItems& subPrintItems();

// True when section box k is enabled and ticked (member box with `member`).
bool PrintItemChosen(int k);
bool PrintMemberItemChosen(int k);

// What the run asks of the sub program's main window. Each defaults to doing nothing; the
// message window's closing (the batch) defaults to saving the messages into MessageTempFile.
struct SubRunHooks {
    std::function<void()> enableMessageCommand;
    std::function<void(bool enable)> setResultCommandEnabled;
    std::function<void()> closeMessageWindow;
    std::function<void()> scrollMessagesToEnd;
};

// The sub program's message window text: `text` and a line break, unless printing (PrintMode
// non-zero), where nothing is written; then the window repaints (SubWindowHooks).
void AppendMessage(const std::string& text);
void ClearMessages();
// Whether a line of the message window is an error line ("Error!" after its indent).
bool MessagesHoldError();
// The floating-point check at a design step of the report pass. A print run repeats the design
// of the report it prints, whose steps were checked when it was written; the flags that the
// printer's drawing and the event loop raise between the steps belong to no step, so a print
// run clears them instead of stopping on them.
void CheckDesignFloatState();
// An internal inconsistency met in a calculation or report loop: a message line
// "致命的エラー F<code>" while writing the report file, the box while printing.
void DesignInternalError(DesignRun& run, int16_t code);

}  // namespace sub
