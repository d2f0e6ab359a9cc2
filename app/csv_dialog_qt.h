#pragma once
// The CSV output dialog's window over app::CsvDialog: made at each opening and gone when it
// closes, as the dialog keeps nothing between openings.
class QWidget;

namespace app {

class FileCommandHost;

// Shows the dialog modally over `owner`; OK with a box ticked exports through `host`'s save
// dialog (app::ExportReportCsv).
void ShowCsvDialog(QWidget* owner, FileCommandHost& host);

}  // namespace app
