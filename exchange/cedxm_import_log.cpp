#include "exchange/cedxm_import_log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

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
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02d:", std::clamp(level, 0, 99));
    for (const std::string& line : st.Queue) {
        if (st.LogOpen) st.Log << core::Utf8ToCp932(prefix + line) << "\r\n";
        if (level >= 30) core::AddMessageLine(line);
    }
    st.Queue.clear();
}

void LogBatch(const std::string& text, int level) {
    QueueLogLine(text, true);
    FlushLogLines(level);
}

void Abort(const std::vector<std::string>& lines) {
    QueueLogLine(lines[0], true);
    for (size_t i = 1; i < lines.size(); ++i) QueueLogLine(lines[i], false);
    QueueLogLine("読み込みを中止しました。", false);
    FlushLogLines(50);
}

bool OpenImportLog() {
    core::ClearCalcMessages();
    auto& st = importState();
    const std::string path = ImportLogPath();
    st.Log.open(path, std::ios::binary | std::ios::trunc);
    st.LogOpen = static_cast<bool>(st.Log);
    if (!st.LogOpen) {
        platform::ui().MessageBox(std::string(std::strerror(errno)) + "(" + path + ")",
                                  core::app().ProgramTitle, platform::BoxButtons::Ok,
                                  platform::BoxIcon::Critical);
    }
    return st.LogOpen;
}

void FinishImport() {
    auto& st = importState();
    core::ScrollMessagesToEnd();
    if (core::mainWindowHooks().CalculationEnded) core::mainWindowHooks().CalculationEnded();
    if (st.LogOpen) st.Log.close();
    st = ImportState{};
    core::AddMessageLine("");
    core::AddMessageLine("詳細は \"" + ImportLogPath() + "\" を参照。");
}

}  // namespace cedxmimport

}  // namespace exchange
