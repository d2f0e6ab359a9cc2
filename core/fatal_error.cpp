#include "core/fatal_error.h"

#include <string>

#include "core/app_state.h"
#include "core/message_log.h"
#include "platform/ui.h"

namespace core {

namespace {
bool calculationRunning = false;

CalculationFaults& faults() {
    static CalculationFaults f;
    return f;
}

// One line of the log: the line breaks of a box's text as blanks.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        line += c == '\n' ? ' ' : c;
    }
    return line;
}
}  // namespace

const CalculationFaults& calculationFaults() {
    return faults();
}

CalculationFaultScope::CalculationFaultScope() : outer_(!calculationRunning) {
    if (!outer_) return;
    calculationRunning = true;
    faults() = CalculationFaults{};
}

CalculationFaultScope::~CalculationFaultScope() {
    if (outer_) calculationRunning = false;
}

bool CalculationRunning() {
    return calculationRunning;
}

void NoteInternalError(int16_t code) {
    faults().internalErrors.push_back("F" + std::to_string(code));
}

void NoteRemovedMember(const std::string& member) {
    faults().removedMembers.push_back(member);
}

void LogInternalError(int16_t code, const std::string& about) {
    std::string text = "    Error!    致命的エラー F" + std::to_string(code);
    if (!about.empty()) text += " " + OneLine(about);
    AddMessageLine(text);
    NoteInternalError(code);
}

std::string CalculationFaultsLine() {
    const CalculationFaults& f = faults();
    if (!f.Any()) return std::string();
    std::string line = "    Error!    建物の全体を計算していません。";
    if (!f.removedMembers.empty()) {
        line += "削除した部材：";
        for (size_t i = 0; i < f.removedMembers.size(); ++i)
            line += (i == 0 ? "" : "、") + f.removedMembers[i];
        line += "。";
    }
    if (!f.internalErrors.empty()) {
        // Each code once, in the order first met, with its count when it came more than once.
        std::vector<std::pair<std::string, int>> codes;
        for (const std::string& code : f.internalErrors) {
            bool found = false;
            for (auto& [known, count] : codes)
                if (known == code) {
                    ++count;
                    found = true;
                }
            if (!found) codes.emplace_back(code, 1);
        }
        line += "致命的エラー：";
        for (size_t i = 0; i < codes.size(); ++i) {
            line += (i == 0 ? "" : "、") + codes[i].first;
            if (codes[i].second > 1) line += "（" + std::to_string(codes[i].second) + " 回）";
        }
        line += "。";
    }
    return line;
}

void ShowFatalError(int16_t code) {
    ShowFatalError(code, std::string());
}

void ShowFatalError(int16_t code, const std::string& about) {
    // A calculation never waits for a box: its internal errors are lines of its log.
    if (calculationRunning) {
        LogInternalError(code, about);
        return;
    }
    // Titled by the program that shows it (the sub program shares this box).
    const std::string& product = app().ProductName;
    std::string text = "致命的エラー F" + std::to_string(code);
    if (!about.empty()) text += "\r\n" + about;
    platform::ui().MessageBox(text, product.empty() ? "TARMELIN" : product,
                              platform::BoxButtons::Ok, platform::BoxIcon::None);
}

}  // namespace core
