#pragma once
// The import log "CEDXMr.log": lines are queued in batches and written together with their
// level ("NN:" before each line); lines of level 30 and more also go to the calculation
// message window. A silent check writes nothing.
#include <string>
#include <vector>

namespace exchange::cedxmimport {

// Queues a line; `newBatch` drops the lines queued and not yet written.
void QueueLogLine(const std::string& text, bool newBatch);
// Writes the queued lines with `level` and empties the queue.
void FlushLogLines(int level);
// One line alone.
void LogBatch(const std::string& text, int level);
// The lines of a refusal and "読み込みを中止しました。", at level 50.
void Abort(const std::vector<std::string>& lines);

// Empties the message window and starts the log: a temporary file beside "CEDXMr.log". False,
// with the log's name and the reason in the message window and a box, when it cannot be made;
// the old log then stays and nothing is imported.
bool OpenImportLog();
// Puts the log written in place of "CEDXMr.log" in one step. When a write of it or the rename
// failed, the old log stays as it was and the reason is given; empty when all went well (or no
// log was started).
std::string CloseImportLog();
// The message window's line for a log that could not be written, with the reason.
std::string LogNotWrittenLine(const std::string& reason);
// The message window's end of an import with the log closed and the state dropped: the log's
// name, or, when it could not be written, its name and the reason (also in a box), the old log
// kept.
void FinishImport();

}  // namespace exchange::cedxmimport
