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

// Empties the message window and opens the log afresh; false, after a box naming the system's
// reason, when it could not be opened.
bool OpenImportLog();
// The message window's end of an import (the log's name) with the log closed and the state
// dropped.
void FinishImport();

}  // namespace exchange::cedxmimport
