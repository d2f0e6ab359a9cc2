/*
 * Runs the print dialog from its opening to the finished document: it decides which report items
 * are offered and where they stand, takes over the user's settings, and prints the report or the
 * N-value output. Ticks and enabled flags are kept in the report engine's shared print choices,
 * while captions, places, file boxes and options belong to the single form. Load sets the ticks
 * once, Activate rebuilds the view at each showing, and ClickOk checks the input, stores it, tests
 * the files to be merged, opens the document and starts the run. The printer surface is owned here
 * and lent to the engine as a plain pointer, so every change of surface has to update both.
 */
#include "print/print_form.h"

#include <array>
#include <cfenv>
#include <cmath>
#include <optional>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/run.h"
#include "calc/nvalue/nvalue_output.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/run_error.h"
#include "core/text.h"
#include "core/typed_numbers.h"
#include "datafile/section_state.h"
#include "datafile/sub_file_path.h"
#include "platform/printer_device.h"
#include "platform/ui.h"
#include "print/printer_setup.h"
#include "print/sub_files.h"
#include "report_engine/diagram_link.h"
#include "report_engine/figure_services.h"
#include "report_engine/line_engine.h"
#include "report_engine/print_section_flags.h"

namespace print {

namespace eng = report::engine;

namespace {

// Captions of the items that do not depend on the snow area.
const char* const kFixedCaptions[kPrintFormItems] = {
    "表紙・目次", "一般事項", "略伏せ図", "耐力壁の設計(46条)", "耐力壁の設計(87,88条)",
    "鉛直構面の検定", "水平構面の検定", "風圧時応力図", "地震時応力図", "許容耐力時応力図",
    "風圧時応力図β", "地震時応力図β", "許容耐力時応力図β",
    // 13..28 from the snow-area tables
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "柱の設計(一覧表)",
    "柱の設計(個別)", "梁の設計(一覧表)", "梁の設計(個別)", "梁伏図",
    "たる木・母屋・根太の設計 (TML-sub)", "浮上がりの検討", "軸力図(引き抜き)",
    "",  // 37 names the program
    "地盤と基礎の設計", "スラブの設計", "地盤と基礎の設計 (TML-sub)", "その他", "２次設計",
    "土台アンカーボルトの設計", "鉛直荷重時応力", "水平荷重時応力", "断面検定表（柱）",
    "断面検定表（梁）", "長期荷重時断面検定比図", "短期荷重時断面検定比図", "梁の応力表",
    "梁の検定比表"};

// Entry 0 belongs to item 13 and entry 15 to item 28, here and in the ordinary table. The same
// item means different things in the two: the list of vertical column forces is item 19 here but
// item 16 there, which Activate relies on for polygon floor division.
const char* const kHeavySnowCaptions[16] = {
    "柱の軸力(中長期)",   "柱の軸力(短期)",       "柱の軸力(長期)",       "柱の軸力(積雪時)",
    "柱の軸力(たわみ用)", "柱の軸力(引き抜き用)", "柱の鉛直軸力一覧",     "軸力図(中長期)",
    "軸力図(短期)",       "軸力図(長期)",         "軸力図(積雪時)",       "軸力図(たわみ用)",
    "軸力図(引き抜き用)", "軸力図(風圧時水平力)", "軸力図(地震時水平力)", "軸力図(許容耐力時)"};
// Empty: the item is hidden.
const char* const kOrdinaryCaptions[16] = {"柱の軸力(長期)",
                                           "柱の軸力(積雪時)",
                                           "柱の軸力(たわみ用)",
                                           "柱の鉛直軸力一覧",
                                           "",
                                           "",
                                           "",
                                           "軸力図(長期)",
                                           "軸力図(積雪時)",
                                           "軸力図(たわみ用)",
                                           "軸力図(風圧時水平力)",
                                           "軸力図(地震時水平力)",
                                           "軸力図(許容耐力時)",
                                           "",
                                           "",
                                           ""};

// The engine reads these same flags when it prints, so a change made through this reference takes
// effect there without any copying.
eng::PrintItem& Choice(int item) {
    return eng::printChoices().PrintItems[static_cast<size_t>(item)];
}

// The folder a bare file name is completed with and the browse starts in: the project's, or
// the working folder while the project is untitled.
std::string FileBoxFolder() {
    if (core::app().CurrentDataPath == "無題") return core::app().WorkFolder;
    return datafile::ProjectFolder();
}

// Both slash directions count. ApplySubFileBoxes uses this to tell a path from a bare name that
// still needs a folder.
bool HasSeparator(const std::string& path) {
    return path.find_first_of("\\/") != std::string::npos;
}

// What is wrong with a merged file, as the check found it; `parts` names the report parts
// it concerns ("（二次部材）" and the like, said for the troubles that depend on the part).
std::string StatusMessage(int16_t status, const std::string& parts, const std::string& path) {
    switch (status) {
        case 1:
            return path + "\r\n" + "が見つかりません。";
        case 2:
            return path + "\r\n" + "は未計算です。";
        case 3:
            return path + "\r\n" + "に有効な計算データは在りません。" + parts;
        case 4:
            return path + "\r\n" + "は以前のバージョンで計算されています。" + "\r\n" +
                   "現在のバージョンで再計算して下さい。" + parts;
        case 5:
            return path + "\r\n" + "は新しいバージョンで計算されています。" + "\r\n" +
                   "使用出来ません。" + parts;
        case 6:
            return path + "\r\n" +
                   "は通常のファイルではありません（フォルダ、FIFO、デバイスなど）。";
        case 7:
            return path + "\r\n" +
                   "の計算結果ファイルは通常のファイルではありません（フォルダ、FIFO、デバイスなど"
                   "）。" +
                   parts;
        case 16:
            return path + "\r\n" + "は地業が異なります。";
        // With an empty text CheckSubProgramParts shows no block for the file, and the part stays
        // out of the report.
        default:
            return {};
    }
}

// The three parts of the report merged from other files: the sub program's secondary members
// and foundation, and the N-value results of another project.
struct MergedPart {
    // Index of the item in the dialog, used both for its tick and for its caption in the messages.
    int item;
    // Index into the project's SubProgramFiles, which is also the number of the file box on the
    // form.
    size_t file;
    // Extension of the data file. The project stores the name of the result file, so the check
    // swaps the extension for this one.
    const char* dataExtension;
    const char* name;  // as the messages name the part; empty for the N-value results
};
// The order carries meaning: a part's position is its index in SubReportParts and, plus one, the
// number passed to SubFileStatus. The first two must stay the sub program's parts, as the check of
// results against data stops after them.
constexpr MergedPart kMergedParts[3] = {
    {34, 0, ".J2D", "二次部材"}, {40, 1, ".J2D", "基礎"}, {37, 2, ".Jdt", ""}};

// The surface of the program's printer the report engine holds between prints.
std::unique_ptr<platform::PrinterSurface>& ProgramSurface() {
    // Sole owner of the surface. The engine's pointer is valid only as long as this one is not
    // replaced or reset.
    static std::unique_ptr<platform::PrinterSurface> surface;
    return surface;
}

void PutSurface(std::unique_ptr<platform::PrinterSurface> surface) {
    // The engine is pointed at the new surface before the assignment below destroys the old one,
    // so it is never left holding a dead pointer. get() also has to come before the move, which
    // empties the parameter.
    eng::lineEngine().Printer = surface.get();
    ProgramSurface() = std::move(surface);
}

}  // namespace

void InstallProgramPrinter() {
    PutSurface(platform::printerDevice().OpenDocument(""));
}

// Opens the document to print into and makes it the engine's surface. False means that the user
// gave no PDF file name; the surface installed before then stays in place.
bool BeginProgramDocument(
    const std::function<std::string(const std::string& offered)>& choosePdfFile) {
    const core::AppState& a = core::app();
    platform::PrinterDevice& device = platform::printerDevice();
    std::string pdfPath;
    if (device.CurrentIsPdf()) {
        // The offered name is the project's path with its extension replaced, so a project
        // house.Jdt is offered as house.pdf beside it. An untitled project is offered under that
        // title in the working folder.
        const std::string project = a.CurrentDataPath == "無題"
                                        ? a.WorkFolder + "無題"
                                        : core::StripExtension(a.CurrentDataPath);
        if (!choosePdfFile) core::NotImplemented("the PDF file dialog");
        pdfPath = choosePdfFile(project + ".pdf");
        if (pdfPath.empty()) return false;
    }
    PutSurface(device.OpenDocument(pdfPath));
    return true;
}

void EndProgramDocument() {
    // Messages go to the log again, and the engine keeps an idle surface for the next print.
    core::app().PrintMode = 0;
    core::app().PrintRunActive = 0;
    // Replacing the surface destroys the one just printed on, so no pointer to it may be kept
    // beyond this call.
    PutSurface(platform::printerDevice().OpenDocument(""));
}

// The functions read the form when the engine calls them, not when they are installed, so one
// installation is enough and later changes of the options are followed.
void InstallTableFormServices() {
    auto& forms = eng::tableFormHooks();
    forms.ColumnTableForm = [] { return static_cast<int16_t>(printForm().OptionAA1 ? 1 : 0); };
    forms.BeamTableForm = [] { return static_cast<int16_t>(printForm().OptionBB1 ? 1 : 0); };
}

// The one form of the program, built at first use. Ticks and options therefore outlive the closing
// of the dialog, until ResetPrintForm.
PrintForm& printForm() {
    static PrintForm form;
    return form;
}

void ResetPrintForm() {
    printForm() = PrintForm{};
    // The engine may be drawing on a surface that is not ours, which must stay. Only a pointer to
    // our own surface is cleared, and before that surface is destroyed.
    if (ProgramSurface() && eng::lineEngine().Printer == ProgramSurface().get())
        eng::lineEngine().Printer = nullptr;
    ProgramSurface().reset();
}

// A disabled item counts as off even when ticked. Its tick is kept, so it comes back on when the
// item is enabled again.
bool PrintForm::ItemOn(int item) const {
    const eng::PrintItem& c = eng::printChoices().PrintItems[static_cast<size_t>(item)];
    return c.Enabled && c.Ticked;
}

// Boxes 0 and 2 are always open; box 1, the foundation file, follows the engine's flag.
bool PrintForm::FileBoxEnabled(int box) const {
    return box != 1 || eng::printChoices().FoundationFileEnabled;
}

// Loading ticks everything, so it must happen once only; repeating it at a later opening would
// wipe the user's choices.
void LoadPrintForm() {
    if (!printForm().Loaded) printForm().Load();
}

// Sets the starting state: all items ticked, but with the enable level at 0. Since ItemOn wants
// both flags, the ticks alone select nothing.
void PrintForm::Load() {
    Loaded = true;
    for (int i = 0; i < kPrintFormItems; ++i) Choice(i).Ticked = true;
    eng::EnablePrintItems(0);
    SubFilesEdited = 0;
}

namespace {
// The page-settings frame, the three buttons and the dialog's size for the view shown.
void PlaceFrameAndButtons(PrintForm& f) {
    if (!f.NValuePanelVisible) {
        f.PageFramePlace = {120, 6190};
        f.CommandPlaces = {{{7800, 8110}, {9000, 8110}, {10200, 8110}}};
        f.Width = 11400;
        f.Height = 9050;
        return;
    }
    // After an N-value run only the page settings and the three buttons show: the frame at
    // the top left, the buttons under its right end, the dialog around them.
    constexpr int32_t kMargin = 120, kGap = 100, kCaption = 450, kBorder = 120;
    f.PageFramePlace = {kMargin, kMargin};
    const int32_t right = kMargin + PrintForm::kPageFrameWidth;
    const int32_t top = kMargin + PrintForm::kPageFrameHeight + kMargin;
    // The buttons are set from the right so that the last one ends flush with the frame. With the
    // frame's right edge at 5000 and buttons 1000 wide, their left edges are 1800, 2900 and 4000.
    for (int k = 0; k < 3; ++k)
        f.CommandPlaces[static_cast<size_t>(k)] = {
            right - (3 - k) * PrintForm::kButtonWidth - (2 - k) * kGap, top};
    f.Width = right + kMargin + kBorder;
    f.Height = top + PrintForm::kButtonHeight + kMargin + kCaption;
}
}  // namespace

// Rebuilds places, captions and availability from the run mode and the project's data. The order
// matters: the regular grid comes first and the later steps move or hide single items, so a
// general assignment placed after them would undo their work.
void PrintForm::Activate() {
    const int16_t runMode = calc::driver().RunMode;
    const core::GeneralItems& g = core::general();
    // Run mode 2 is the N-value run, which offers only the page settings and the buttons.
    NValuePanelVisible = runMode == 2;
    ContentsBoxVisible = runMode != 2;
    // Layout: three columns of items.
    for (int i = 0; i < kPrintFormItems; ++i) {
        PrintFormItem& it = Items[static_cast<size_t>(i)];
        it.Visible = true;
        if (i <= 19) {
            it.Left = 120, it.Top = 120 + 300 * i, it.Width = 3000;
        } else if (i <= 33) {
            it.Left = 3120, it.Top = 120 + 300 * (i - 20), it.Width = 3000;
        } else {
            it.Left = 6120, it.Width = 5000;
            // Extra space opens after items 34, 37 and 40, the three with a file box beneath them.
            // Item 35 stands at 120 + 300 + 600 = 1020, item 38 at 120 + 1200 + 1200 = 2520 and
            // item 41 at 120 + 2100 + 1800 = 4020.
            it.Top = 120 + 300 * (i - 34) + (i >= 41 ? 1800 : i >= 38 ? 1200 : i >= 35 ? 600 : 0);
        }
    }
    Items[39].Left += 300;
    // Item for each file box, in the order of SubProgramFiles; it has to agree with the item and
    // file pairs in kMergedParts.
    const std::array<int, 3> boxItem{34, 40, 37};
    for (int b = 0; b < 3; ++b) {
        const PrintFormItem& it = Items[static_cast<size_t>(boxItem[static_cast<size_t>(b)])];
        FileBoxPlaces[static_cast<size_t>(b)] = {it.Left, it.Top + 340};
        BrowsePlaces[static_cast<size_t>(b)] = {it.Left, it.Top + 300};
    }
    OptionFramesVisible = runMode == 1;
    // Captions.
    const bool heavy = g.HeavySnowArea != 0;
    for (int i = 0; i < kPrintFormItems; ++i)
        Items[static_cast<size_t>(i)].Caption = kFixedCaptions[i];
    // Replaces the blanks the fixed table leaves for these items. An empty caption hides the item,
    // which in the ordinary table concerns items 17 to 19 and 26 to 28.
    for (int i = 13; i <= 28; ++i) {
        const char* c = heavy ? kHeavySnowCaptions[i - 13] : kOrdinaryCaptions[i - 13];
        Items[static_cast<size_t>(i)].Caption = c;
        Items[static_cast<size_t>(i)].Visible = c[0] != '\0';
    }
    Items[37].Caption = "Ｎ値計算(" + core::app().ProgramTitle + " 別データ)";
    const bool shortTerm = g.ShortTermEmbedmentCheck != 0;
    Choice(10).Enabled = shortTerm;
    Choice(11).Enabled = shortTerm;
    // These start unticked at every showing, even if they were ticked at the last one. The other
    // ticks are kept.
    for (int i : {39, 50, 51}) Choice(i).Ticked = false;
    Items[50].Visible = true;
    Items[51].Visible = false;
    // This can only switch the item off. For the other foundation kinds the state set by the
    // engine's enable level stands.
    if (g.FoundationKind != 2) Choice(39).Enabled = false;
    // Without the outside diagram program its pages cannot be had: items 44-49 are off, and
    // so are the section-check forms of the column and beam tables (items 46 and 47).
    // Items 44-49 otherwise follow the enable level: on from level 2, like the option frames.
    DiagramProgram = eng::DiagramProgramPresent();
    for (int i = 44; i <= 49; ++i)
        Choice(i).Enabled = DiagramProgram && eng::printChoices().OptionFramesEnabled;
    // The options are cleared as well as the items, because ClickOk turns them into diagram
    // sections of their own.
    if (!DiagramProgram) OptionAA1 = OptionBB1 = false;
    // With polygon floor division a single item stands for the column axial forces. The variants
    // after it are hidden, and the list of vertical forces, item 19 or 16 depending on the snow
    // area, moves up into the row freed by item 14.
    if (g.Routes.PolygonFloorDivision != 0) {
        Items[13].Caption = "柱の軸力";
        Items[14].Visible = false;
        Items[15].Visible = false;
        const int list = heavy ? 19 : 16;
        if (heavy)
            for (int i : {16, 17, 18}) Items[static_cast<size_t>(i)].Visible = false;
        Items[static_cast<size_t>(list)].Top = Items[14].Top;
    }
    // File boxes as the project names them.
    const auto& files = datafile::sections().SubProgramFiles;
    for (int b = 0; b < 3; ++b) {
        ShowSubFileBox(b, files[static_cast<size_t>(b)]);
        // Remembers what was shown, so that ApplySubFileBoxes can tell an edit by the user from a
        // name that merely looks different from the stored one.
        ShownSubFileTexts[static_cast<size_t>(b)] =
            core::StripLineBreaks(FileBoxes[static_cast<size_t>(b)]);
    }
    // Page settings.
    ClickPageNumbering(core::app().PageNumbering);
    FirstPageText = std::to_string(core::app().FirstPageNumber[1]);
    PrintingView = false;
    // Option frames and the columns' remaining places.
    const int32_t top29 = Items[29].Top;
    FrameHH0 = {Items[29].Left + 200, top29 + 300};
    Items[30].Top = top29 + 1200;
    Items[31].Top = top29 + 1500;
    FrameHH1 = {Items[29].Left + 200, top29 + 1800};
    Items[32].Top = top29 + 2700;
    Items[33].Top = top29 + 3000;
    // Items 46 and 47 are not offered as items of their own: ClickOk derives their sections from
    // the options of the column and beam tables. Items 48 to 50 then close up under item 45.
    Items[46].Visible = false;
    Items[47].Visible = false;
    for (int k = 0; k < 3; ++k)
        Items[static_cast<size_t>(48 + k)].Top = Items[45].Top + 300 * (k + 1);
    PlaceFrameAndButtons(*this);
}

void PrintForm::Show() {
    Visible = true;
    Activate();
}

void PrintForm::ClickSelect(int index) {
    // Ticks are set on disabled items too; ItemOn leaves those out as long as they are disabled.
    for (int i = 0; i < kPrintFormItems; ++i) Choice(i).Ticked = index == 0;
}

void PrintForm::ClickPageNumbering(int index) {
    // A stored setting outside 0 to 2 falls back to 0. Only choice 2 opens the page-number fields.
    if (index < 0 || index > 2) index = 0;
    PageNumberingOption = static_cast<int16_t>(index);
    PageNumberFieldsEnabled = index == 2;
}

// The project stores result files, but the user picks data files, so the extension is turned back
// for display: house.J2O appears as house.J2D. ApplySubFileBoxes does the reverse.
void PrintForm::ShowSubFileBox(int box, const std::string& path) {
    std::string shown = datafile::SubFilePath(2, path, FileBoxFolder());
    const std::string ext = core::UpperCase(core::FileExtension(shown));
    if (ext == ".J2O") shown = core::StripExtension(shown) + ".J2D";
    if (ext == ".JDN") shown = core::StripExtension(shown) + ".Jdt";
    FileBoxes[static_cast<size_t>(box)] = NameAsOnDisk(shown, FileBoxFolder());
}

// Turns the texts of the boxes into the result-file names kept by the project. In the first two
// boxes both house and house.J2D become house.J2O; a name with another extension keeps it. An
// empty box stores an empty name, which leaves the part out of the report.
void PrintForm::ApplySubFileBoxes() {
    static const char* const kData[3] = {".J2D", ".J2D", ".JDT"};
    static const char* const kResult[3] = {".J2O", ".J2O", ".JDN"};
    auto& files = datafile::sections().SubProgramFiles;
    for (size_t b = 0; b < 3; ++b) {
        std::string text = core::StripLineBreaks(FileBoxes[b]);
        std::string result;
        if (!text.empty()) {
            if (text.find('.') != std::string::npos) {
                if (core::UpperCase(core::FileExtension(text)) == kData[b])
                    text = core::StripExtension(text) + kResult[b];
            } else {
                text += kResult[b];
            }
            // A path with a separator is taken as it stands.
            result = HasSeparator(text) ? text : datafile::SubFilePath(1, text, FileBoxFolder());
        }
        files[b] = result;
        // The mark is set for any box that differs from what was shown and is not cleared here, so
        // the project counts as modified from then on.
        if (FileBoxes[b] != ShownSubFileTexts[b]) SubFilesEdited = -1;
    }
    if (SubFilesEdited != 0) core::app().DataModified = -1;
}

// Lets the user choose a data file for one box. A cancelled choice or a refused backup file leaves
// the boxes as they were; the project's file names change only when ClickOk applies the boxes.
void PrintForm::Browse(int index) {
    if (index < 0 || index > 2) return;
    BrowseRequest r;
    r.DefaultExtension = index == 2 ? "Jdt" : "J2D";
    r.Filter = index == 2 ? "Data File(*.Jdt)|*.Jdt|All Files(*.*)|*.*|"
                          : "Data File(*.J2d)|*.J2d|All Files(*.*)|*.*|";
    r.Title = "ファイルの選択";
    r.StartFolder = FileBoxFolder();
    if (!Services.ChooseFile) core::NotImplemented("the file dialog of the print dialog");
    const std::string chosen = Services.ChooseFile(r);
    if (chosen.empty()) return;
    if (core::UpperCase(core::FileExtension(chosen)) == ".BAK") {
        platform::ui().MessageBox("拡張子 .BAK は使用できません", core::app().ProductName,
                                  platform::BoxButtons::Ok, platform::BoxIcon::Warning);
        return;
    }
    ShowSubFileBox(index, chosen);
    // The two sub program parts usually share one file, so a choice for one also fills the other
    // if that is still empty. The N-value file belongs to another project and is kept apart.
    if (index == 2) return;
    for (int b = 0; b < 2; ++b)
        if (core::StripLineBreaks(FileBoxes[static_cast<size_t>(b)]).empty())
            ShowSubFileBox(b, chosen);
}

// Only lowers the flag. Closing the document is left to the end of the run in ClickOk.
void PrintForm::ClickStop() {
    core::app().PrintRunActive = 0;
}

// Decides which merged parts are printed and marks them with -1 in SubReportParts. False sends the
// user back to the dialog. It reads the stored file names, so ApplySubFileBoxes has to run first.
bool PrintForm::CheckSubProgramParts() {
    eng::PrintChoices& pc = eng::printChoices();
    const auto& files = datafile::sections().SubProgramFiles;
    // The file each ticked part names, with its data extension, and what its check found.
    std::array<std::string, 3> tested;
    std::array<int16_t, 3> status{};
    for (size_t part = 0; part < 3; ++part) {
        const MergedPart& p = kMergedParts[part];
        pc.SubReportParts[part] = 0;
        // A part that is off or names no file keeps an empty entry in tested, which the loops
        // below take as nothing to check.
        if (!ItemOn(p.item) || files[p.file].empty()) continue;
        tested[part] = core::StripExtension(files[p.file]) + p.dataExtension;
    }
    // The sub program's results about to be printed that were calculated from other data than
    // their data file holds now: one box names each result file, its data file and what to do;
    // Yes prints them as they are, No goes back to the dialog.
    auto resultsMatchTheirData = [&] {
        std::string blocks;
        std::vector<bool> told(2, false);
        for (size_t part = 0; part < 2; ++part) {
            if (pc.SubReportParts[part] == 0 || told[part]) continue;
            const std::string data = LinkedFilePath(tested[part]);
            const std::string result = core::StripFileExtension(data) + ".J2O";
            std::string items;
            // Gathers the parts that use the same data file, so one file is compared and reported
            // once. The parts are marked as told before the comparison, so a file that matches is
            // not examined again either.
            for (size_t other = part; other < 2; ++other) {
                if (pc.SubReportParts[other] == 0 || tested[other] != tested[part]) continue;
                told[other] = true;
                items += (items.empty() ? "「" : "」「") +
                         Items[static_cast<size_t>(kMergedParts[other].item)].Caption;
            }
            if (ResultsMatchData(result, data)) continue;
            blocks += (blocks.empty() ? "" : "\r\n\r\n") +
                      StaleResultsText(NameAsOnDisk(result, FileBoxFolder()),
                                       NameAsOnDisk(data, FileBoxFolder()), "副プログラム") +
                      "\r\n" + "印刷項目: " + items + "」";
        }
        if (blocks.empty()) return true;
        const std::string text = blocks + "\r\n\r\n" + "このまま印刷しますか?" + "\r\n" +
                                 "はい: この計算結果のまま印刷します。" + "\r\n" +
                                 "いいえ: 印刷せずに戻ります。";
        return platform::ui().MessageBox(text, core::app().ProductName, platform::BoxButtons::YesNo,
                                         platform::BoxIcon::Warning) == platform::BoxAnswer::Yes;
    };
    // Repeats as long as the user answers Retry, so files can be recalculated while the box is
    // open.
    for (;;) {
        for (size_t part = 0; part < 3; ++part) {
            if (tested[part].empty()) continue;
            status[part] = SubFileStatus(static_cast<int16_t>(part + 1), tested[part]);
            if (status[part] == 0) pc.SubReportParts[part] = -1;
        }
        // One block for each file and trouble, however many parts share it (the secondary
        // members and the foundation usually come from one file), with the items it concerns.
        std::string blocks;
        std::vector<bool> told(3, false);
        for (size_t part = 0; part < 3; ++part) {
            if (tested[part].empty() || status[part] == 0 || told[part]) continue;
            std::string names, items;
            // Parts are joined only if both file and status agree. If the secondary members and
            // the foundation come from one file with status 4, one block names both parts and
            // lists both items; with different statuses each gets its own block.
            for (size_t other = part; other < 3; ++other) {
                if (tested[other] != tested[part] || status[other] != status[part]) continue;
                told[other] = true;
                if (kMergedParts[other].name[0] != '\0')
                    names += (names.empty() ? "" : "・") + std::string(kMergedParts[other].name);
                items += (items.empty() ? "「" : "」「") +
                         Items[static_cast<size_t>(kMergedParts[other].item)].Caption;
            }
            const std::string text =
                StatusMessage(status[part], names.empty() ? "" : "（" + names + "）",
                              NameAsOnDisk(tested[part], FileBoxFolder()));
            if (text.empty()) continue;
            blocks +=
                (blocks.empty() ? "" : "\r\n\r\n") + text + "\r\n" + "印刷項目: " + items + "」";
        }
        if (blocks.empty()) return resultsMatchTheirData();
        const std::string text =
            blocks + "\r\n\r\n" +
            "中止: 印刷せずに戻ります（ファイルを選び直すか、項目のチェックを外せます）。" +
            "\r\n" + "再試行: ファイルを計算し直すなどしてから、もう一度調べます。" + "\r\n" +
            "無視: これらの項目を除いて印刷します。";
        const platform::BoxAnswer answer = platform::ui().MessageBox(
            text, core::app().ProductName, platform::BoxButtons::AbortRetryIgnore,
            platform::BoxIcon::Warning);
        if (answer == platform::BoxAnswer::Abort) return false;
        // Here the answer is Ignore. Failed parts still have 0 in SubReportParts and drop out,
        // while the remaining ones go through the comparison of results and data.
        if (answer != platform::BoxAnswer::Retry) return resultsMatchTheirData();
        // Retry looks at the files that failed again.
        for (size_t part = 0; part < 3; ++part)
            if (status[part] == 0) tested[part].clear();
    }
}

// Checks the page number, stores the settings, derives the diagram sections, tests the merged
// files, opens the document and runs the report. Settings and file names already stored stay
// changed if a later step aborts.
PrintOutcome PrintForm::ClickOk() {
    core::AppState& a = core::app();
    eng::PrintChoices& pc = eng::printChoices();
    eng::LineEngine& e = eng::lineEngine();
    // A first page number the report cannot count from is refused before anything changes.
    // A text that is no whole number is refused as every number box refuses it.
    const std::optional<double> typed = core::TypedNumber(FirstPageText);
    // Text that is no number and fractions such as 2.5 stop here. A whole number beyond 16 bits,
    // such as 40000, passes and is refused below with a message that names the range.
    if (!typed || *typed != std::floor(*typed)) {
        core::ShowInvalidValue(a.ProductName);
        return PrintOutcome::Aborted;
    }
    const std::optional<int32_t> first = core::TypedInteger(FirstPageText, 1, core::kShortRange);
    if (!first) {
        platform::ui().MessageBox("先頭ページ番号は -32768 から 32767 の範囲で指定して下さい。",
                                  a.ProductName, platform::BoxButtons::Ok,
                                  platform::BoxIcon::Warning);
        return PrintOutcome::Aborted;
    }
    e.PrintOptions[2] = PageNumberFieldsEnabled && ContentsPageNumbers ? 1 : 0;
    e.PrintOptions[1] = PrintTime ? 1 : 0;
    a.PageNumbering = PageNumberingOption;
    a.FirstPageNumber[1] = static_cast<int16_t>(*first);

    const bool nValue = calc::driver().RunMode == 2;
    const bool program = eng::DiagramProgramPresent();
    if (!nValue) {
        // The program is looked for again instead of relying on what Activate found, as it may
        // have come or gone while the dialog was open.
        if (!program) OptionAA1 = OptionBB1 = false;
        pc.DiagramSectionsChosen.fill(0);
        pc.DiagramSections.fill(0);
        // Items 44 to 49 fill slots 0 to 5 of the chosen sections. Slot 0 of DiagramSections
        // records whether there is any at all.
        for (int i = 44; i <= 49; ++i) {
            if (ItemOn(i)) {
                pc.DiagramSections[0] = -1;
                pc.DiagramSectionsChosen[static_cast<size_t>(i - 44)] = 1;
            }
        }
        // Marks a print of diagrams alone, with none of items 0 to 43 on. It is settled before the
        // table options are added below, because those depend on items 29 and 31, which are report
        // items themselves.
        if (pc.DiagramSections[0] != 0) {
            pc.DiagramsOnly = -1;
            for (int i = 0; i <= 43; ++i)
                if (ItemOn(i)) pc.DiagramsOnly = 0;
        }
        // Slots 2 and 3 come from the column and beam table options in place of the hidden items
        // 46 and 47. The summary flag is therefore worked out again: item 29 with its option on
        // sets it although none of items 44 to 49 is chosen.
        pc.DiagramSectionsChosen[2] = ItemOn(29) && OptionAA1 ? 1 : 0;
        pc.DiagramSectionsChosen[3] = ItemOn(31) && OptionBB1 ? 1 : 0;
        pc.DiagramSections[0] = 0;
        for (int k = 0; k <= 5; ++k)
            if (pc.DiagramSectionsChosen[static_cast<size_t>(k)] != 0) pc.DiagramSections[0] = -1;
        if (!program) {
            pc.DiagramSectionsChosen.fill(0);
            pc.DiagramSections[0] = 0;
        }
        pc.DiagramSections[1] = ItemOn(1) ? -1 : 0;
        pc.DiagramSections[2] = ItemOn(38) || ItemOn(39) || ItemOn(40) ? -1 : 0;
        // Has to come before the check of the merged parts, which reads the stored names and not
        // the boxes.
        ApplySubFileBoxes();
        bool any = false;
        // Item 39 does not count as a choice by itself. If nothing else is on, the dialog just
        // closes without opening a document.
        for (int i = 0; i < kPrintFormItems; ++i)
            if (i != 39 && ItemOn(i)) any = true;
        if (!any) {
            Visible = false;
            return PrintOutcome::Hidden;
        }
        if (!CheckSubProgramParts()) return PrintOutcome::Aborted;
    }
    WritePrinterSettings();
    // A cancelled PDF name leaves before the print mode is set and before RunEnd exists, so there
    // is nothing to undo.
    if (!BeginProgramDocument(Services.ChoosePdfFile)) return PrintOutcome::Aborted;
    if (!nValue) {
        pc.DiagramsRequested = 0;
        if (pc.DiagramSections[0] != 0 || pc.DiagramSections[1] != 0 ||
            pc.DiagramSections[2] != 0) {
            if (program) {
                pc.DiagramsRequested = -1;
                eng::StartTmlrun();
            } else if (pc.DiagramSections[1] != 0 &&
                       calc::driver().AdditionalLoadsPresent[0] != 0) {
                // Chapter 1 prints without the figures of the additional loads.
                core::AddMessageLine(std::string("付加荷重の図は ") + eng::kDiagramProgramName +
                                     " が無いため印刷されません。");
            }
        }
    }
    PrintingView = true;
    if (Services.Repaint) Services.Repaint();
    // Set after the message about the missing figures, since messages go to the log only while
    // this is 0.
    a.PrintMode = 1;
    // Ends the document on every way out, exceptions included. It is declared outside the try
    // block so that the handler runs first and KillDoc still reaches the document being printed;
    // inside, the idle surface would already have taken its place.
    struct RunEnd {
        ~RunEnd() { EndProgramDocument(); }
    } runEnd;
    try {
        // Has to follow the choices made above and precede either kind of output, which are both
        // started from this point.
        eng::SetPrintSectionFlags();
        if (nValue) {
            calc::RunNValueOutput();
        } else {
            const calc::DriverState& d = calc::driver();
            // The report prints the results of the calculation that stands; with none (the
            // report items are then off), those of a run that calculated nothing.
            const std::shared_ptr<const calc::Run> last =
                Services.LastRun ? Services.LastRun() : nullptr;
            const calc::Run none;
            eng::reportRunService().RunReport(
                last ? *last : none, {d.MemberDesignDone, d.SecondaryDesignDone, d.RunMode});
        }
    } catch (...) {
        // A failed run leaves no half document.
        if (eng::lineEngine().Printer) eng::lineEngine().Printer->KillDoc();
        Visible = false;
        PrintingView = false;
        // The error goes on to the caller once the dialog is hidden; RunEnd puts the idle surface
        // back on the way.
        throw;
    }
    Visible = false;
    PrintingView = false;
    return PrintOutcome::Printed;
}

}  // namespace print
