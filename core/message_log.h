#pragma once
// The calculation message log (the text of the message window, one link record per line)
// and the cancel check of a printer run.
#include <cstdint>
#include <string>

#include "core/app_state.h"
#include "core/run_error.h"

namespace core {

void ClearCalcMessages();
// Appends a message. kind 1 with a beam's level and ends (start X, start Y, end X, end Y)
// links the line to that beam when the beam exists and is neither a sill nor a dummy roof
// beam. A message holding line breaks becomes several lines, each with its own link, so
// that line n of the window always finds record n.
void AddCalcMessage(const std::string& text, int16_t kind, int16_t level, int16_t x1, int16_t y1,
                    int16_t x2, int16_t y2, int16_t reserved = 0);
// Appends a message that leads nowhere.
void AddMessageLine(const std::string& text);
// The closing line of a calculation, or of a check that may be the last step of one:
// "    ＯＫ！", appended only when no error line ("    Error!" at its start) was logged since
// the calculation began (RestartErrorLineCount) or the log was cleared, and the calculation
// going on met no internal error nor removed a member (core::calculationFaults). A
// calculation that wrote an error line never ends "ＯＫ！"; warnings leave it.
void AddOkLineUnlessErrorLogged();
// Starts the count of error lines afresh: called when a calculation begins.
void RestartErrorLineCount();
void ScrollMessagesToEnd();
// The one writer of the message-log file (a batch run's ".mes", the message window's copy
// of its text): `text` as the log keeps it, in CP932, ending in exactly one added CR LF when
// its last line has none (an empty log gives one CR LF). The file is replaced through a
// temporary file (platform::WriteFileReplacing): a write that fails leaves the previous file
// whole, shows a warning box naming the file and the reason (recorded, never waited for, in a
// run without a window) and gives false.
bool WriteMessageLogFile(const std::string& path, const std::string& text);
// The link of line `line` (from 1) of the message window, or nullptr when the line leads
// nowhere or there is no such line.
const CalcMessageLink* MessageLinkOfLine(int line);

// Lets pending window events run (the print dialog's stop button), then raises
// RunError kPrintCancelled when the printer run was stopped (PrintRunActive 0).
void YieldAndCheckAbort();
inline bool IsPrintCancel(const RunError& e) {
    return e.number == errors::kPrintCancelled;
}

}  // namespace core
