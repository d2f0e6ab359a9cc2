#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace core {

// Reports an internal inconsistency: a box "致命的エラー F<code>" with OK only. The caller
// carries on after it; a headless run records the box and never blocks. While a calculation
// runs (CalculationFaultScope) no box is shown: the same words go into the message log as an
// error line, and the run tallies it (calculationFaults()).
void ShowFatalError(int16_t code);
// The same box with what was wrong, and where, on the lines below the number.
void ShowFatalError(int16_t code, const std::string& about);

// What a calculation met that keeps its results from being those of the whole house: the
// internal errors it wrote into the message log ("F845", once each time) and the members it
// removed, each as the log names it. Kept from the start of one run to the start of the next.
struct CalculationFaults {
    std::vector<std::string> internalErrors;
    std::vector<std::string> removedMembers;
    bool Any() const { return !internalErrors.empty() || !removedMembers.empty(); }
};
const CalculationFaults& calculationFaults();

// Opened for the length of one calculation run: starts its tally afresh and routes the
// internal-error boxes into the message log. Runs do not nest; the outer scope holds.
class CalculationFaultScope {
  public:
    CalculationFaultScope();
    ~CalculationFaultScope();
    CalculationFaultScope(const CalculationFaultScope&) = delete;
    CalculationFaultScope& operator=(const CalculationFaultScope&) = delete;

  private:
    bool outer_ = false;
};
// Whether a calculation run is going on (a scope is open).
bool CalculationRunning();

// Writes "    Error!    致命的エラー F<code>" (then `about`, its line breaks as blanks) into
// the message log and tallies it for the run going on.
void LogInternalError(int16_t code, const std::string& about = std::string());
// Tallies an internal-error line a caller wrote into the log itself.
void NoteInternalError(int16_t code);
// Tallies a member the run removed, as its error line names it.
void NoteRemovedMember(const std::string& member);

// The closing line of a run whose tally is not empty, or "" when it is: the members removed
// and the internal errors (each code once, with how often it came).
std::string CalculationFaultsLine();

}  // namespace core
