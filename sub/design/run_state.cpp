/*
 * Records the members a run leaves out and its internal errors, keeps the message text and tells
 * which print boxes are chosen. The first two belong to the DesignRun; the boxes and the messages
 * lie outside it and outlast it. PrintMode decides whether an internal error becomes a message
 * line or a box.
 */
#include "sub/design/run_state.h"

#include "sub/design/design_run.h"

#include "core/app_state.h"
#include "core/numbers.h"
#include "core/fatal_error.h"
#include "core/message_log.h"

namespace sub {

void LeaveOutMember(DesignRun& run, const std::string& member, const std::string& reason) {
    SubRunState& r = run.state;
    r.LeftOutMembers.push_back(member);
    // Keeps each reason at its member's index even if the lists had come apart: with three earlier
    // members and one reason, two default reasons are filled in first.
    r.LeftOutReasons.resize(r.LeftOutMembers.size() - 1, kLeftOutReason);
    r.LeftOutReasons.push_back(reason);
}

void ClearLeftOutMembers(DesignRun& run) {
    run.state.LeftOutMembers.clear();
    run.state.LeftOutReasons.clear();
}

SubPrintItems& subPrintItems() {
    static SubPrintItems items;
    return items;
}

bool PrintItemChosen(int k) {
    const SubPrintItems& p = subPrintItems();
    return p.CheckEnabled.at(static_cast<size_t>(k)) != 0 &&
           p.CheckValue.at(static_cast<size_t>(k)) != 0;
}

bool PrintMemberItemChosen(int k) {
    const SubPrintItems& p = subPrintItems();
    return p.MemberEnabled.at(static_cast<size_t>(k)) != 0 &&
           p.MemberValue.at(static_cast<size_t>(k)) != 0;
}

void AppendMessage(const std::string& text) {
    if (core::app().PrintMode != 0) return;
    subShell().MessageText += text + "\r\n";
    if (auto& repaint = subWindowHooks().messagesChanged) repaint();
}

bool MessagesHoldError() {
    const std::string& text = subShell().MessageText;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const size_t first = text.find_first_not_of(' ', start);
        // On a blank line the search stops at the line break, so first equals end and the line is
        // skipped.
        if (first < end && text.compare(first, 6, "Error!") == 0) return true;
        start = end + 2;
    }
    return false;
}

void ClearMessages() {
    subShell().MessageText.clear();
    if (auto& repaint = subWindowHooks().messagesChanged) repaint();
}

void CheckDesignFloatState() {
    if (core::app().PrintMode != 0)
        core::ClearFloatState();
    else
        core::CheckFloatState();
}

void DesignInternalError(DesignRun& run, int16_t code) {
    // Recorded in both modes, before anything is shown.
    run.state.InternalErrors.push_back(code);
    if (core::app().PrintMode != 0) {
        core::ShowFatalError(code);
        return;
    }
    AppendMessage("致命的エラー F" + std::to_string(code));
}

}  // namespace sub
