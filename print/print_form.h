#pragma once
// The print dialog without its window: the report items with their captions, places and ticks
// (ticks and enabling live in report::engine::printChoices(), which the report run reads), the
// column and beam table options, the page settings, the three boxes of files whose results
// are merged, and what OK does: take the choices over, check the merged files, put the
// remembered printer back, open a document on the program's printer and run the report (or
// the N-value output after an N-value run). The window (print_form_qt.cpp) shows this state
// and forwards clicks; the dialog is loaded once and keeps every choice for the program run.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/printer_surface.h"
#include "report_engine/run_services.h"

namespace print {

constexpr int kPrintFormItems = report::engine::kPrintItemCount;

struct PrintFormItem {
    std::string Caption;
    bool Visible = true;
    int32_t Left = 0, Top = 0, Width = 3000;  // twips
};

// A control's place in twips.
struct FormPlace {
    int32_t Left = 0, Top = 0;
};

// What a browse asks of the file dialog; the answer is the chosen file or empty.
struct BrowseRequest {
    std::string DefaultExtension;
    std::string Filter;
    std::string Title;
    std::string StartFolder;
};

struct PrintFormServices {
    std::function<std::string(const BrowseRequest&)> ChooseFile;
    // The PDF file to print into, offered with the given path; empty when the user cancels.
    std::function<std::string(const std::string& offered)> ChoosePdfFile;
    // The window shows the state again (the printing view before the run).
    std::function<void()> Repaint;
    // The calculation whose results stand (the program keeps the last one until an edit, a
    // new project or the next calculation drops it); null when none does.
    std::function<std::shared_ptr<const calc::Run>()> LastRun;
};

enum class PrintOutcome { Hidden, Aborted, Printed };

class PrintForm {
  public:
    std::array<PrintFormItem, kPrintFormItems> Items;
    bool OptionAA1 = false;  // column table as the section-check table
    bool OptionBB1 = false;  // beam table as the section-check table
    bool OptionFramesVisible = true;
    FormPlace FrameHH0, FrameHH1;
    int16_t PageNumberingOption = 1;
    std::string FirstPageText = "1";
    bool ContentsPageNumbers = false;      // "目次にページ番号を印刷"
    bool PrintTime = false;                // "計算時間の印刷"
    bool PageNumberFieldsEnabled = false;  // the first page box, its label, the contents box
    bool ContentsBoxVisible = true;
    bool NValuePanelVisible = false;
    // The outside diagram program lies in the program folder (at the last activation): else
    // items 44-49 and the second option of each table pair are shown disabled.
    bool DiagramProgram = true;
    bool PrintingView = false;  // only "印 刷 中" and the stop button
    bool Visible = false;
    std::array<std::string, 3> FileBoxes{"c:\\qor\\sub\\all2.j2o", "c:\\qor\\sub\\all2.j2o",
                                         "c:\\qor\\sub\\all2.j2o"};
    std::array<FormPlace, 3> FileBoxPlaces{}, BrowsePlaces{};
    std::array<std::string, 3> ShownSubFileTexts;
    int16_t SubFilesEdited = 0;
    // The page-settings frame and the OK, cancel and apply buttons, and the dialog's outer
    // size (twips): the full dialog's, or after an N-value run one fitted to what it shows.
    FormPlace PageFramePlace{120, 6190};
    std::array<FormPlace, 3> CommandPlaces{{{7800, 8110}, {9000, 8110}, {10200, 8110}}};
    int32_t Width = 11400;
    int32_t Height = 9050;
    static constexpr int32_t kPageFrameWidth = 5700, kPageFrameHeight = 1350;
    static constexpr int32_t kButtonWidth = 1100, kButtonHeight = 400;

    PrintFormServices Services;

    bool Loaded = false;
    // Every item ticked, the enable level 0; once per program run, before the first
    // calculation sets the levels.
    void Load();
    // The dialog shown: the state of the run and of the project laid out again.
    void Activate();
    void Show();  // Activate, visible
    void ClickSelect(int index);
    void ClickPageNumbering(int index);
    void ShowSubFileBox(int box, const std::string& path);
    void ApplySubFileBoxes();
    void Browse(int index);
    PrintOutcome ClickOk();
    void ClickCancel() { Visible = false; }
    void ClickStop();

    // The files of the ticked parts merged from other files checked (step before printing):
    // each part whose file passes is marked for the report. Every file that fails is told in
    // one box, with what the user can do: Abort (false) goes back to the dialog, Retry checks
    // the failing files again, Ignore (true) prints without their parts. Then the sub program's
    // results to be printed that were calculated from other data than their data file holds now
    // (print::ResultsMatchData) are told in one box naming both files and what to do: Yes (true)
    // prints them as they are, No (false) goes back to the dialog.
    bool CheckSubProgramParts();

    // Whether the item prints: enabled and ticked. The window shows an item ticked exactly
    // then; a disabled item keeps its tick for when it is enabled again.
    bool ItemOn(int item) const;
    bool FileBoxEnabled(int box) const;
};

// The one dialog of the program run, loaded on first use.
PrintForm& printForm();
void ResetPrintForm();

// The program's printer behind the report engine: a surface over it from start-up (so that
// the printer check passes), replaced by a fresh document for each print.
void InstallProgramPrinter();
// A fresh document of the program's printer in the report engine, for one print. With the PDF
// entry current the file is asked for first through `choosePdfFile`, offering the project's
// name + ".pdf"; false, and nothing changed, when the user cancels it.
bool BeginProgramDocument(
    const std::function<std::string(const std::string& offered)>& choosePdfFile);
// The end of a print, whatever its outcome: `PrintMode` and `PrintRunActive` back to 0 (the
// message log takes messages again) and an idle document in place for the next printer check.
void EndProgramDocument();
// The dialog loaded at start-up (its items ticked), before any report run sets the levels.
void LoadPrintForm();
// The report engine's choice of the column and beam table forms from the dialog's options.
void InstallTableFormServices();

}  // namespace print
