#include "core/message_log.h"

#include <limits>
#include <vector>

#include "core/cp932.h"
#include "core/fatal_error.h"

#include "core/numbers.h"
#include "platform/replacing_write.h"
#include "platform/ui.h"

namespace core {

namespace {

// The most lines the log holds: its count is a 16-bit number. Once it is full its last line
// is kMessagesDropped, and further messages are dropped.
constexpr int16_t kMaxMessageLines = std::numeric_limits<int16_t>::max();
constexpr const char* kMessagesDropped = "…";
constexpr const char* kErrorLineStart = "    Error!";
constexpr const char* kOkLine = "    ＯＫ！";

// Beam kinds whose messages lead nowhere: a sill and a dummy roof beam.
constexpr int16_t kSillBeam = 32;
constexpr int16_t kDummyRoofBeam = 16;

// The lines of a message: split at CR LF, and at a lone CR or LF too, since the window
// shows each of them as a line break. A break at the very end closes the last line and
// does not start an empty one.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    return lines;
}

CalcMessageLink LinkFor(int16_t kind, int16_t level, int16_t x1, int16_t y1, int16_t x2,
                        int16_t y2) {
    if (kind != 1) return {};
    int16_t index = beamLookupHooks().FindBeamForMessage(level, x1, y1, x2, y2);
    if (index < 0) return {};
    BeamEnds beam = beamLookupHooks().BeamRecord(level, index);
    if (beam.Kind == kSillBeam || beam.Kind == kDummyRoofBeam) return {};
    // The ends come from the beam record, which is where the editor looks for the beam.
    return {1, level, beam.StartX, beam.StartY, beam.EndX, beam.EndY};
}

}  // namespace

void ClearCalcMessages() {
    auto& a = app();
    a.CalcMessageLinks.assign(4, CalcMessageLink{});
    a.MessageCount = 0;
    a.MessageText.clear();
    a.ErrorLineCount = 0;
    messageWindowHooks().RepaintMessages();
}

void AddCalcMessage(const std::string& text, int16_t kind, int16_t level, int16_t x1, int16_t y1,
                    int16_t x2, int16_t y2, int16_t /*reserved*/) {
    auto& a = app();
    if (a.PrintMode == 1) return;  // a report straight to the printer logs nothing
    CalcMessageLink link = LinkFor(kind, level, x1, y1, x2, y2);
    const char* prefix = link.Kind == 1 ? " P|" : "  |";
    for (const std::string& line : SplitLines(text)) {
        if (line.rfind(kErrorLineStart, 0) == 0) ++a.ErrorLineCount;
        // A full log keeps what it holds: its last line tells that more came.
        if (a.MessageCount >= kMaxMessageLines) break;
        const bool last = a.MessageCount == kMaxMessageLines - 1;
        const auto count = static_cast<int16_t>(a.MessageCount + 1);
        // The table grows in steps of three entries, keeping what it holds.
        while (static_cast<size_t>(count) >= a.CalcMessageLinks.size())
            a.CalcMessageLinks.resize(a.CalcMessageLinks.size() + 3);
        a.MessageCount = count;
        a.CalcMessageLinks[static_cast<size_t>(count)] = last ? CalcMessageLink{} : link;
        a.MessageText += last ? "  |" : prefix;
        a.MessageText += last ? kMessagesDropped : line;
        a.MessageText += "\r\n";
    }
    messageWindowHooks().RepaintMessages();
}

void AddMessageLine(const std::string& text) {
    AddCalcMessage(text, -1, -1, -1, -1, -1, -1);
}

void AddOkLineUnlessErrorLogged() {
    // An internal error of the run (whatever its line says) keeps it from ending "ＯＫ！" too.
    const bool faults = CalculationRunning() && calculationFaults().Any();
    if (app().ErrorLineCount == 0 && !faults) AddMessageLine(kOkLine);
}

void RestartErrorLineCount() {
    app().ErrorLineCount = 0;
}

void ScrollMessagesToEnd() {
    messageWindowHooks().ScrollMessagesToEnd();
}

const CalcMessageLink* MessageLinkOfLine(int line) {
    auto& a = app();
    if (line < 1 || line > a.MessageCount) return nullptr;
    const CalcMessageLink& link = a.CalcMessageLinks[static_cast<size_t>(line)];
    return link.Kind == 1 ? &link : nullptr;
}

void YieldAndCheckAbort() {
    platform::ui().ProcessEvents();
    if (app().PrintRunActive == 0)
        throw RunError(errors::kPrintCancelled, "印刷が中止されました。");
}

bool WriteMessageLogFile(const std::string& path, const std::string& text) {
    std::string bytes = Utf8ToCp932(text);
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) bytes += "\r\n";
    std::string error;
    if (platform::WriteFileReplacing(path, bytes, error)) return true;
    platform::ui().MessageBox("メッセージファイルに書き込めません。\r\n" + error + ": " + path,
                              app().ProductName, platform::BoxButtons::Ok,
                              platform::BoxIcon::Warning);
    return false;
}

}  // namespace core
