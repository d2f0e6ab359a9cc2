/*
 * Log lines wait in the import state's queue until a flush gives the batch one level, writes it to
 * the log file and, from level 30, repeats it in the message window. OpenImportLog has to come
 * first for lines to reach the file, and FinishImport ends the run by closing the log and
 * resetting the whole import state. The first write error is kept in that state and decides at
 * closing whether the new file is committed or discarded.
 */
#include "exchange/cedxm_import_log.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/app_state.h"
#include "core/cp932.h"
#include "core/message_log.h"
#include "exchange/cedxm_import.h"
#include "exchange/cedxm_import_state.h"
#include "platform/ui.h"

namespace exchange {

std::string ImportLogPath() {
    return core::app().WorkFolder + "CEDXMr.log";
}

namespace cedxmimport {

void QueueLogLine(const std::string& text, bool newBatch) {
    auto& q = importState().Queue;
    if (newBatch) q.clear();
    q.push_back(text);
}

void FlushLogLines(int level) {
    auto& st = importState();
    if (st.Silent) {
        st.Queue.clear();
        return;
    }
    // The clamp keeps the prefix at two digits, so it fits the buffer: 0 gives "00:", 120 gives
    // "99:".
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02d:", std::clamp(level, 0, 99));
    for (const std::string& line : st.Queue) {
        // After the first failed write the file gets no more lines, but the message window still
        // does.
        if (st.Log && st.LogError.empty()) {
            const std::string bytes = core::Utf8ToCp932(prefix + line) + "\r\n";
            std::string error;
            if (!st.Log->Write(bytes.data(), bytes.size(), error)) st.LogError = error;
        }
        if (level >= 30) core::AddMessageLine(line);
    }
    st.Queue.clear();
}

void LogBatch(const std::string& text, int level) {
    QueueLogLine(text, true);
    FlushLogLines(level);
}

void Abort(const std::vector<std::string>& lines) {
    // Reads the first line unconditionally, so the caller must pass at least one.
    QueueLogLine(lines[0], true);
    for (size_t i = 1; i < lines.size(); ++i) QueueLogLine(lines[i], false);
    QueueLogLine("読み込みを中止しました。", false);
    FlushLogLines(50);
}

namespace {

// Tells that the log could not be written: its name and the reason, in a box.
void TellLogNotWritten(const std::string& reason) {
    platform::ui().MessageBox(reason + "(" + ImportLogPath() + ")", core::app().ProgramTitle,
                              platform::BoxButtons::Ok, platform::BoxIcon::Critical);
}

}  // namespace

std::string LogNotWrittenLine(const std::string& reason) {
    return "\"" + ImportLogPath() + "\" を書き込めません（" + reason + "）。";
}

bool OpenImportLog() {
    core::ClearCalcMessages();
    auto& st = importState();
    st.Log = std::make_unique<platform::ReplacingFile>(ImportLogPath());
    st.LogError.clear();
    std::string error;
    if (st.Log->Create(error)) return true;
    // A null Log is how CloseImportLog and FinishImport know that no log was started.
    st.Log.reset();
    core::AddMessageLine(LogNotWrittenLine(error));
    TellLogNotWritten(error);
    return false;
}

std::string CloseImportLog() {
    auto& st = importState();
    if (!st.Log) return {};
    std::string error = st.LogError;
    if (error.empty()) {
        st.Log->Commit(error);
    } else {
        st.Log->Discard();
    }
    st.Log.reset();
    return error;
}

void FinishImport() {
    auto& st = importState();
    core::ScrollMessagesToEnd();
    if (core::mainWindowHooks().CalculationEnded) core::mainWindowHooks().CalculationEnded();
    // Taken before the close, which resets Log whether or not it succeeds.
    const bool hadLog = st.Log != nullptr;
    const std::string error = CloseImportLog();
    st = ImportState{};
    core::AddMessageLine("");
    if (!hadLog) return;
    if (error.empty()) {
        core::AddMessageLine("詳細は \"" + ImportLogPath() + "\" を参照。");
        return;
    }
    core::AddMessageLine(LogNotWrittenLine(error));
    TellLogNotWritten(error);
}

}  // namespace cedxmimport

}  // namespace exchange
