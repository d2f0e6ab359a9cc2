// The print dialog without its window: captions and places of the items, the file boxes, the
// browse rules, and what OK does before and around the report run.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "datafile/section_state.h"
#include "platform/printer_device.h"
#include "platform/ui.h"
#include "print/print_form.h"
#include "print/printer_setup.h"
#include "report_engine/figure_services.h"
#include "report_engine/line_engine.h"
#include "report_engine/run_services.h"
#include "report_engine/tests/standin_program.h"

namespace {

namespace fs = std::filesystem;
namespace eng = report::engine;

// Runs the dialog with a headless Ui, a temporary project folder of its own for each test, and a
// report service that only records its flags. A test sets ticks, file boxes and answers, calls
// ClickOk, and reads the outcome from the form, the print choices, the recorded runs and the files
// left in the folder.
class PrintFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The calculation state, the dialog and the printer setup are global, so they are reset
        // here and again in TearDown to keep one test from reaching into the next.
        calc::ResetCalcState();
        print::ResetPrintForm();
        print::ResetPrinterSetup();
        // SetUi hands back the Ui it replaces; it is kept so that TearDown can put it back.
        previousUi_ = platform::SetUi(std::make_unique<platform::HeadlessUi>());
        dir_ = fs::path(::testing::TempDir()) /
               ("print_form_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The folder settings are used as prefixes and so end in a slash.
        core::app().WorkFolder = dir_.string() + "/";
        fs::create_directories(dir_ / "program");
        core::app().AppFolder = (dir_ / "program").string() + "/";
        // The project file itself is not created; its path gives the folder in which bare names
        // from the file boxes are completed.
        core::app().CurrentDataPath = (dir_ / "house.Jdt").string();
        core::app().ProgramTitle = "TML";
        calc::driver().RunMode = 1;
        // Stands in for the report run: a print that gets this far adds one entry to runs_, and an
        // empty runs_ means that nothing was printed.
        eng::reportRunService().RunReport =
            [this](const calc::Run&, const eng::ReportRunFlags& flags) { runs_.push_back(flags); };
        // The items are enabled between Load and Show, so the dialog is first shown with its
        // choices already set.
        form().Load();
        eng::EnablePrintItems(3);
        form().Show();
    }
    void TearDown() override {
        print::ResetPrintForm();
        print::ResetPrinterSetup();
        platform::SetPrinterDevice(nullptr);
        platform::SetUi(std::move(previousUi_));
        calc::ResetCalcState();
        fs::remove_all(dir_);
    }
    static print::PrintForm& form() { return print::printForm(); }
    // The same item number is used in two arrays: this one holds whether an item is enabled and
    // ticked, while form().Items holds its caption, place and visibility.
    static eng::PrintItem& Item(int i) {
        return eng::printChoices().PrintItems[static_cast<size_t>(i)];
    }
    // Valid only while the installed Ui is a headless one, since the pointer is used unchecked.
    static platform::HeadlessUi& Boxes() { return *platform::headless(); }
    // Clears the selection through the dialog, then sets the ticks directly. Enabled is not looked
    // at, so a test can tick an item that the dialog has switched off.
    void TickOnly(std::initializer_list<int> items) {
        form().ClickSelect(1);
        for (int i : items) Item(i).Ticked = true;
    }
    std::string In(const std::string& name) const { return (dir_ / name).string(); }
    // The outside diagram program's stand-in in the program folder (it ends at once), and the
    // dialog shown again so that it offers the program's pages.
    void PlaceDiagramProgram() {
        const fs::path exe = dir_ / "program" / "TMLRUN.EXE";
        // copy_file fails if the target exists, so this can be called once per test; SetUp creates
        // the folder anew.
        fs::copy_file(StandInProgramScript(), exe);
        fs::permissions(exe, fs::perms::owner_all);
        // SetUp showed the dialog while the program folder was still empty.
        form().Show();
    }

    fs::path dir_;
    std::unique_ptr<platform::Ui> previousUi_;
    // Flags of the report runs in the order they were started.
    std::vector<eng::ReportRunFlags> runs_;
};

TEST_F(PrintFormTest, CaptionsFollowTheSnowAreaAndThePolygonDivision) {
    struct Case {
        int16_t heavy, polygon;
        int item;
        const char* caption;  // "" when hidden
    };
    // Heavy snow moves the column list from item 16 to 19 and the axial force figure from 25 to
    // 28. The polygon division takes items 14 and 15 away and shortens the caption of item 13, but
    // keeps the list at 16 or 19.
    const Case cases[] = {
        {0, 0, 13, "柱の軸力(長期)"},
        {0, 0, 16, "柱の鉛直軸力一覧"},
        {0, 0, 17, ""},
        {0, 0, 25, "軸力図(許容耐力時)"},
        {0, 0, 26, ""},
        {1, 0, 13, "柱の軸力(中長期)"},
        {1, 0, 19, "柱の鉛直軸力一覧"},
        {1, 0, 28, "軸力図(許容耐力時)"},
        {0, -1, 13, "柱の軸力"},
        {0, -1, 14, ""},
        {0, -1, 15, ""},
        {0, -1, 16, "柱の鉛直軸力一覧"},
        {1, -1, 16, ""},
        {1, -1, 18, ""},
        {1, -1, 19, "柱の鉛直軸力一覧"},
    };
    // One dialog goes through all cases, so each Activate must undo what the case before it left:
    // the caption of item 13 changes from 長期 to 中長期 and then loses the bracket.
    for (const Case& c : cases) {
        core::general().HeavySnowArea = c.heavy;
        core::general().Routes.PolygonFloorDivision = c.polygon;
        form().Activate();
        const print::PrintFormItem& it = form().Items[static_cast<size_t>(c.item)];
        const std::string where = "heavy " + std::to_string(c.heavy) + " polygon " +
                                  std::to_string(c.polygon) + " item " + std::to_string(c.item);
        EXPECT_EQ(it.Visible, c.caption[0] != '\0') << where;
        if (c.caption[0] != '\0') {
            EXPECT_EQ(it.Caption, c.caption) << where;
        }
    }
    // The list item moves up to item 14's place under the polygon division.
    EXPECT_EQ(form().Items[19].Top, form().Items[14].Top);
    EXPECT_EQ(form().Items[37].Caption, "Ｎ値計算(TML 別データ)");
    EXPECT_FALSE(form().Items[46].Visible);
    EXPECT_FALSE(form().Items[51].Visible);
    EXPECT_EQ(form().Items[48].Top, form().Items[45].Top + 300);
    EXPECT_EQ(form().Items[39].Left, 6420);
}

TEST_F(PrintFormTest, ActivationRefinesItemsAndShowsStoredFilesInTheirDataForm) {
    core::general().ShortTermEmbedmentCheck = 0;
    core::general().FoundationKind = 1;
    // Ticked beforehand, so the checks below prove that Activate takes the ticks away and not just
    // that they were never set.
    Item(39).Ticked = Item(50).Ticked = true;
    auto& files = datafile::sections().SubProgramFiles;
    // Stored paths name result files, while the boxes show the data files they come from: J2O
    // becomes J2D and JDN becomes Jdt, whatever the case of the stored extension. A path below the
    // project folder is shown relative to it, any other in full.
    files[0] = In("sub/roof.J2O");
    files[1] = "/elsewhere/base.j2o";
    files[2] = In("other.JDN");
    form().Activate();
    EXPECT_FALSE(Item(10).Enabled);
    EXPECT_FALSE(Item(39).Enabled);
    EXPECT_FALSE(Item(39).Ticked);
    EXPECT_FALSE(Item(50).Ticked);
    EXPECT_EQ(form().FileBoxes[0], "sub/roof.J2D");
    EXPECT_EQ(form().FileBoxes[1], "/elsewhere/base.J2D");
    EXPECT_EQ(form().FileBoxes[2], "other.Jdt");
    // A data file that is there is named as the folder spells it.
    fs::create_directories(dir_ / "sub");
    // The unnamed stream is closed at the end of its statement, so the file is on disk before
    // Activate looks for it.
    std::ofstream(dir_ / "sub" / "roof.j2d") << "x";
    std::ofstream(dir_ / "Other.jdt") << "x";
    form().Activate();
    EXPECT_EQ(form().FileBoxes[0], "sub/roof.j2d");
    // The match ignores case in the whole name, not only in the extension: the stored "other" is
    // shown as "Other".
    EXPECT_EQ(form().FileBoxes[2], "Other.jdt");
}

TEST_F(PrintFormTest, AppliedFileBoxesBecomeResultPathsBesideTheProject) {
    struct Case {
        int box;
        const char* text;
        std::string expected;
    };
    const std::string folder = dir_.string() + "/";
    // The reverse of what Activate shows. A missing or data extension becomes the result extension
    // of that box, J2O for boxes 0 and 1 and JDN for box 2, while another extension such as .txt
    // is kept. A drive letter or leading slash marks a full path, which gets no folder in front.
    // An empty text stays empty, and line breaks are dropped.
    const Case cases[] = {
        {0, "abc", folder + "abc.J2O"},
        {1, "abc", folder + "abc.J2O"},
        {2, "abc", folder + "abc.JDN"},
        {0, "abc.j2d", folder + "abc.J2O"},
        {2, "abc.jdt", folder + "abc.JDN"},
        {0, "abc.txt", folder + "abc.txt"},
        {0, "c:\\qor\\x.J2D", "c:\\qor\\x.J2O"},
        {1, "/data/x", "/data/x.J2O"},
        {2, "", ""},
        {0, "ab\r\nc", folder + "abc.J2O"},
    };
    for (const Case& c : cases) {
        form().FileBoxes[static_cast<size_t>(c.box)] = c.text;
        form().ApplySubFileBoxes();
        EXPECT_EQ(datafile::sections().SubProgramFiles[static_cast<size_t>(c.box)], c.expected)
            << c.text;
    }
}

TEST_F(PrintFormTest, AnUntitledProjectCompletesBareNamesWithTheWorkingFolder) {
    // An untitled project has no folder of its own, so WorkFolder takes its place, both for
    // completing names and as the start folder for browsing.
    core::app().CurrentDataPath = "無題";
    form().FileBoxes[0] = "roof";
    form().ApplySubFileBoxes();
    EXPECT_EQ(datafile::sections().SubProgramFiles[0], dir_.string() + "/roof.J2O");
    // Optional, so that a Browse that never asks for a file fails at the assertion before the
    // request is read.
    std::optional<print::BrowseRequest> asked;
    form().Services.ChooseFile = [&](const print::BrowseRequest& r) {
        asked = r;
        return std::string();
    };
    form().Browse(2);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->StartFolder, dir_.string() + "/");
    EXPECT_EQ(asked->DefaultExtension, "Jdt");
    EXPECT_EQ(asked->Filter, "Data File(*.Jdt)|*.Jdt|All Files(*.*)|*.*|");
    EXPECT_EQ(asked->Title, "ファイルの選択");
}

TEST_F(PrintFormTest, AnEditedBoxMarksTheProjectModifiedFromThenOn) {
    // Applying untouched boxes must not count as a change; this gives the edit below a clean
    // starting point.
    form().ApplySubFileBoxes();
    EXPECT_EQ(core::app().DataModified, 0);
    form().FileBoxes[1] = "other";
    form().ApplySubFileBoxes();
    EXPECT_EQ(core::app().DataModified, -1);
    // Clears only the flag. The dialog remembers that a box was edited, so applying the unchanged
    // boxes again sets the flag once more, even after Activate.
    core::app().DataModified = 0;
    form().Activate();  // shown again as applied
    form().ApplySubFileBoxes();
    EXPECT_EQ(core::app().DataModified, -1);
}

TEST_F(PrintFormTest, BrowseFillsTheOtherSubProgramBoxAndRefusesBackups) {
    std::string answer = In("x.BaK");
    // Holds answer by reference, so each later assignment changes what the next Browse gets.
    form().Services.ChooseFile = [&](const print::BrowseRequest&) { return answer; };
    form().FileBoxes = {"", "", ""};
    // The odd spelling .BaK shows that backups are refused regardless of case, and the box keeps
    // its old content.
    form().Browse(0);
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Shown()[0].text, "拡張子 .BAK は使用できません");
    EXPECT_EQ(Boxes().Shown()[0].icon, platform::BoxIcon::Warning);
    EXPECT_EQ(form().FileBoxes[0], "");

    answer = In("roof.J2D");
    // Boxes 0 and 1 both take sub-program files, so a choice for one also fills the empty other.
    // Box 2 takes another kind of file, and choosing for it leaves box 0 alone.
    form().Browse(1);
    EXPECT_EQ(form().FileBoxes[0], "roof.J2D");
    EXPECT_EQ(form().FileBoxes[1], "roof.J2D");
    answer = In("other.Jdt");
    form().Browse(2);
    EXPECT_EQ(form().FileBoxes[2], "other.Jdt");
    EXPECT_EQ(form().FileBoxes[0], "roof.J2D");
    // Cancelling the file dialog changes nothing.
    answer.clear();
    form().Browse(0);
    EXPECT_EQ(form().FileBoxes[0], "roof.J2D");
}

TEST_F(PrintFormTest, NothingTickedPrintsNothingButTakesTheFilesOver) {
    // Item 39 on its own does not count as something to print: OK closes the dialog without
    // starting a run, but the file boxes are still applied.
    TickOnly({39});
    form().FileBoxes[0] = "roof";
    EXPECT_EQ(form().ClickOk(), print::PrintOutcome::Hidden);
    EXPECT_FALSE(form().Visible);
    EXPECT_TRUE(runs_.empty());
    EXPECT_EQ(datafile::sections().SubProgramFiles[0], dir_.string() + "/roof.J2O");
    EXPECT_FALSE(fs::exists(dir_ / "LASTPRN.TDF"));  // the printer was not remembered
}

TEST_F(PrintFormTest, DiagramItemsAloneMakeADiagramsOnlyPrint) {
    PlaceDiagramProgram();
    TickOnly({44, 49, 46});
    // Accepts the offered name as it is. An empty answer would count as cancelling and end the
    // print.
    form().Services.ChoosePdfFile = [](const std::string& offered) { return offered; };
    form().ClickOk();
    const auto& pc = eng::printChoices();
    EXPECT_EQ(pc.DiagramsOnly, -1);
    // Items 44 to 49 map to sections 0 to 5 by subtracting 44, so 49 sets section 5. Item 46 would
    // be section 2, but its tick is not taken over.
    EXPECT_EQ(pc.DiagramSectionsChosen[0], 1);
    EXPECT_EQ(pc.DiagramSectionsChosen[5], 1);
    EXPECT_EQ(pc.DiagramSectionsChosen[2], 0);  // item 46 stands for the column option
}

// Without the outside program its items and the section-check forms are off, OK starts
// nothing and shows no box, and chapter 1 is still printed (its diagram flag stays for the
// additional-load tables, without the program's pages).
TEST_F(PrintFormTest, WithoutTheDiagramProgramNothingOfItsIsOfferedOrStarted) {
    ASSERT_FALSE(form().DiagramProgram);
    for (int i = 44; i <= 49; ++i) EXPECT_FALSE(Item(i).Enabled) << i;
    EXPECT_TRUE(Item(43).Enabled);
    form().OptionAA1 = true;  // as a print with the program left it
    // Items 44 and 45 are ticked although they are disabled, as leftover ticks would be; OK has to
    // ignore them.
    TickOnly({1, 29, 38, 44, 45});
    form().FileBoxes = {"", "", ""};
    form().Services.ChoosePdfFile = [](const std::string& offered) { return offered; };
    // Additional loads keep the chapter 1 flag, DiagramSections[1], at -1 although no diagram is
    // requested from the program.
    calc::driver().AdditionalLoadsPresent = {-1, 0};
    EXPECT_EQ(form().ClickOk(), print::PrintOutcome::Printed);
    const auto& pc = eng::printChoices();
    EXPECT_EQ(pc.DiagramSections[0], 0);
    EXPECT_EQ(pc.DiagramSections[1], -1);
    EXPECT_EQ(pc.DiagramsRequested, 0);
    for (int k = 0; k <= 5; ++k)
        EXPECT_EQ(pc.DiagramSectionsChosen[static_cast<size_t>(k)], 0) << k;
    // The hook must answer 0 although OptionAA1 is still set, because section 2 was not chosen.
    print::InstallTableFormServices();
    EXPECT_EQ(eng::tableFormHooks().ColumnTableForm(), 0);
    EXPECT_TRUE(Boxes().Shown().empty());
    EXPECT_FALSE(fs::exists(dir_ / "program" / "tmlrun.sin"));
    // The missing program is reported in the message text only, so it does not hold up the print.
    EXPECT_NE(core::app().MessageText.find("TMLRUN.EXE が無いため"), std::string::npos);
}

// A first page the report cannot count from is refused before anything changes: a text that
// is no whole number as every number box refuses it, a number beyond 16 bits with its range.
TEST_F(PrintFormTest, AFirstPageThatIsNoPageNumberIsRefusedBeforeAnythingChanges) {
    // 40000 is a whole number above 32767 and gets the box with the range. 1e400 is too large even
    // for a double and is refused as invalid input, like the texts that are no number.
    const struct {
        const char* text;
        const char* box;
    } cases[] = {{"40000", "先頭ページ番号は -32768 から 32767 の範囲で指定して下さい。"},
                 {"abc", "入力値が不正です。"},
                 {"1e", "入力値が不正です。"},
                 {"12.5", "入力値が不正です。"},
                 {"1e400", "入力値が不正です。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Shown boxes pile up over the cases, and the check below expects exactly one.
        Boxes().Clear();
        form().FirstPageText = c.text;
        // Known values that differ from the choice made below. If OK stored the numbering before
        // checking the page text, PageNumbering would turn from 2 to 0.
        core::app().PageNumbering = 2;
        core::app().FirstPageNumber[1] = 3;
        // Numbering 0 leaves the page number fields disabled, yet their text is still checked.
        form().ClickPageNumbering(0);
        EXPECT_EQ(form().ClickOk(), print::PrintOutcome::Aborted);
        ASSERT_EQ(Boxes().Shown().size(), 1u);
        EXPECT_EQ(Boxes().Shown()[0].text, c.box);
        EXPECT_EQ(core::app().PageNumbering, 2);
        EXPECT_EQ(core::app().FirstPageNumber[1], 3);
        EXPECT_TRUE(runs_.empty());
    }
}

// The column option prints the column tables as the section-check table: the diagram section
// of the column tables is chosen and the table form the report asks for is that one.
TEST_F(PrintFormTest, TheColumnOptionChoosesTheSectionCheckTableForTheColumns) {
    // Needed for the option to have an effect: without the program no diagram section is chosen.
    PlaceDiagramProgram();
    TickOnly({0, 2, 29, 31});
    form().OptionAA1 = true;
    form().FileBoxes = {"", "", ""};
    form().Services.ChoosePdfFile = [](const std::string& offered) { return offered; };
    EXPECT_EQ(form().ClickOk(), print::PrintOutcome::Printed);
    const auto& chosen = eng::printChoices().DiagramSectionsChosen;
    EXPECT_EQ(chosen[2], 1);
    // The option concerns the columns alone; the section after it stays unchosen and the beam
    // tables keep form 0.
    EXPECT_EQ(chosen[3], 0);
    print::InstallTableFormServices();
    EXPECT_EQ(eng::tableFormHooks().ColumnTableForm(), 1);
    EXPECT_EQ(eng::tableFormHooks().BeamTableForm(), 0);
}

// The files of the parts merged into the report are checked before anything is printed, and
// whatever fails is told in one box: each file once, named as it is on disk, with the items it
// concerns and what each button does. Abort goes back to the dialog, Retry looks again (here
// after the sub program has calculated the file), Ignore prints without the failing parts.
// The dialog shown again for an all-timber structure, for which alone it offers the sub
// program's foundation part; the structure is put back at the end of the scope.
struct AllTimberDialog {
    AllTimberDialog() {
        // Set before the items are enabled and the dialog is shown, since both steps follow the
        // structure kind.
        core::plan().StructureKind = 1;
        eng::EnablePrintItems(3);
        print::printForm().Show();
    }
    // Runs even when an assertion leaves the test early. The dialog itself is left as it is for
    // TearDown to reset.
    ~AllTimberDialog() { core::plan().StructureKind = 0; }
};

TEST_F(PrintFormTest, OneBoxBeforePrintingForTheFilesThatCannotBeMerged) {
    // Answers from the script; Retry runs `onRetry` first, as a user would before pressing it.
    struct RetryingUi : platform::HeadlessUi {
        std::function<void()> onRetry;
        platform::BoxAnswer MessageBox(const std::string& text, const std::string& title,
                                       platform::BoxButtons buttons,
                                       platform::BoxIcon icon) override {
            // The box is recorded and the queued answer taken first; onRetry then runs before the
            // answer is returned, so its changes are on disk when the files are looked at again.
            const platform::BoxAnswer answer = HeadlessUi::MessageBox(text, title, buttons, icon);
            if (answer == platform::BoxAnswer::Retry && onRetry) onRetry();
            return answer;
        }
    };
    auto retrying = std::make_unique<RetryingUi>();
    // SetUi takes ownership, so this plain pointer is kept for queueing answers and reading the
    // boxes. It is valid until TearDown installs the previous Ui.
    RetryingUi* ui = retrying.get();
    platform::SetUi(std::move(retrying));
    const AllTimberDialog allTimber;
    std::ofstream(dir_ / "roof.J2d") << "x";  // the sub program's data, never calculated
    // Its results, with the data they were calculated from at their head.
    const std::string calculated =
        core::Utf8ToCp932("x\r\n::\r\n;Tstart-部材\r\n;Tend\r\n;Tstart-基礎\r\n;Tend\r\n");
    form().Services.ChoosePdfFile = [](const std::string& offered) { return offered; };
    const std::string options =
        "中止: 印刷せずに戻ります（ファイルを選び直すか、項目のチェックを外せます）。\r\n"
        "再試行: ファイルを計算し直すなどしてから、もう一度調べます。\r\n"
        "無視: これらの項目を除いて印刷します。";
    auto block = [](const std::string& path, const std::string& trouble, const std::string& items) {
        return path + "\r\n" + trouble + "\r\n印刷項目: " + items;
    };
    const std::string members = "「たる木・母屋・根太の設計 (TML-sub)」",
                      foundation = "「地盤と基礎の設計 (TML-sub)」";
    // Both items use the same file, so the message names it once and lists both items under it.
    const std::string both =
        block(In("roof.J2d"), "は未計算です。", members + foundation) + "\r\n\r\n" + options;
    // The file that exists is named with its spelling on disk, roof.J2d, while the missing one
    // keeps the spelling from the box.
    const std::string two = block(In("roof.J2d"), "は未計算です。", members) + "\r\n\r\n" +
                            block(In("gone.J2D"), "が見つかりません。", foundation) + "\r\n\r\n" +
                            options;
    struct Case {
        const char* what;
        std::array<std::string, 3> boxes;
        std::vector<platform::BoxAnswer> answers;
        bool calculateOnRetry;
        print::PrintOutcome outcome;
        std::vector<std::string> shown;
        // Expected SubReportParts: -1 for a part merged into the report, 0 for one left out.
        std::array<int16_t, 3> parts;
    };
    using A = platform::BoxAnswer;
    const Case cases[] = {
        {"abort",
         {"roof.J2D", "roof.J2D", ""},
         {A::Abort},
         false,
         print::PrintOutcome::Aborted,
         {both},
         {0, 0, 0}},
        {"ignore",
         {"roof", "roof", ""},
         {A::Ignore},
         false,
         print::PrintOutcome::Printed,
         {both},
         {0, 0, 0}},
        {"retry after calculating",
         {"roof.J2D", "roof.J2D", ""},
         {A::Retry},
         true,
         print::PrintOutcome::Printed,
         {both},
         {-1, -1, 0}},
        {"retry without a change",
         {"roof.J2D", "roof.J2D", ""},
         {A::Retry, A::Ignore},
         false,
         print::PrintOutcome::Printed,
         {both, both},
         {0, 0, 0}},
        {"two files, one box",
         {"roof.J2D", "gone.J2D", ""},
         {A::Ignore},
         false,
         print::PrintOutcome::Printed,
         {two},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what an earlier case wrote. Without this the results from "retry after
        // calculating" would still be there for "retry without a change", and no box would appear.
        fs::remove(dir_ / "roof.J2O");
        fs::remove(dir_ / "LASTPRN.TDF");
        runs_.clear();
        ui->Clear();
        for (A a : c.answers) ui->QueueAnswer(a);
        // Replaced in each round because it refers to the current case.
        ui->onRetry = [&] {
            if (c.calculateOnRetry)
                std::ofstream(dir_ / "roof.J2O", std::ios::binary) << calculated;
        };
        TickOnly({0, 34, 40});
        form().FileBoxes = c.boxes;
        // A case that printed has hidden the dialog, so it is made visible again to show whether
        // this one hides it.
        form().Visible = true;
        EXPECT_EQ(form().ClickOk(), c.outcome);
        std::vector<std::string> shown;
        for (const platform::ShownBox& box : ui->Shown()) {
            shown.push_back(box.text);
            EXPECT_EQ(box.buttons, platform::BoxButtons::AbortRetryIgnore);
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(eng::printChoices().SubReportParts, c.parts);
        const bool printed = c.outcome == print::PrintOutcome::Printed;
        // Run, hidden dialog and remembered printer go together: an abort leaves no trace of any
        // of them.
        EXPECT_EQ(runs_.size(), printed ? 1u : 0u);
        EXPECT_EQ(form().Visible, !printed);
        EXPECT_EQ(fs::exists(dir_ / "LASTPRN.TDF"), printed);
    }
}

// The sub program's results calculated before its data file was changed and saved: one box
// before printing names the result file, the data file and what to do; Yes prints them as they
// are, No goes back to the dialog. Results of the data as saved print without a word.
TEST_F(PrintFormTest, SubResultsOlderThanTheirDataAreToldBeforePrinting) {
    const AllTimberDialog allTimber;
    form().Services.ChoosePdfFile = [](const std::string& offered) { return offered; };
    // Ends each line with CR LF and converts the text to code page 932, the form in which both
    // files are written below.
    auto lines = [](const std::vector<std::string>& l) {
        std::string text;
        for (const std::string& line : l) text += line + "\r\n";
        return core::Utf8ToCp932(text);
    };
    const std::vector<std::string> calculatedData = {
        "ZS00000",
        "Version 6.10",
        "ProgVer 6.10 r03",
        ":BUZAIX",
        " 1 ",
        "垂木",
        " 101  1  91  0  0  0  0  0  0  0  0  0  0  0  0  0  0 "};
    // A result file begins with a copy of the data it was calculated from, closed by "::"; this
    // copy is what the saved data is compared with.
    std::vector<std::string> result = calculatedData;
    result.insert(result.end(),
                  {"::", ";Tstart-部材", " スパン L = 91.0", ";Tend", ";Tstart-基礎", ";Tend"});
    std::vector<std::string> changed = calculatedData;
    // A single number differs, 400 in place of 91, which is enough to bring up the question.
    changed[6] = " 101  1  400  0  0  0  0  0  0  0  0  0  0  0  0  0  0 ";
    const std::string told =
        "計算結果 " + In("roof.J2O") + "\r\n" + "は、データファイル " + In("roof.J2d") + "\r\n" +
        "に今保管されているデータとは違うデータから計算されています。\r\n"
        "副プログラムでこのデータファイルを開いて計算し直し、保管してください。\r\n"
        "印刷項目: 「たる木・母屋・根太の設計 (TML-sub)」「地盤と基礎の設計 (TML-sub)」\r\n\r\n"
        "このまま印刷しますか?\r\n"
        "はい: この計算結果のまま印刷します。\r\n"
        "いいえ: 印刷せずに戻ります。";
    using A = platform::BoxAnswer;
    struct Case {
        const char* what;
        const std::vector<std::string>* data;
        std::vector<A> answers;
        print::PrintOutcome outcome;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"the data as calculated", &calculatedData, {}, print::PrintOutcome::Printed, {}},
        {"changed, printed as they are", &changed, {A::Yes}, print::PrintOutcome::Printed, {told}},
        {"changed, back to the dialog", &changed, {A::No}, print::PrintOutcome::Aborted, {told}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The data is written after the results in each case, also in the one that prints without
        // a question, so the content decides and not the file times.
        std::ofstream(dir_ / "roof.J2O", std::ios::binary) << lines(result);
        std::ofstream(dir_ / "roof.J2d", std::ios::binary) << lines(*c.data);
        fs::remove(dir_ / "LASTPRN.TDF");
        runs_.clear();
        Boxes().Clear();
        for (A a : c.answers) Boxes().QueueAnswer(a);
        TickOnly({0, 34, 40});
        form().FileBoxes = {"roof.J2D", "roof.J2D", ""};
        form().Visible = true;
        EXPECT_EQ(form().ClickOk(), c.outcome);
        std::vector<std::string> shown;
        for (const platform::ShownBox& box : Boxes().Shown()) {
            shown.push_back(box.text);
            EXPECT_EQ(box.buttons, platform::BoxButtons::YesNo);
        }
        EXPECT_EQ(shown, c.shown);
        const bool printed = c.outcome == print::PrintOutcome::Printed;
        EXPECT_EQ(runs_.size(), printed ? 1u : 0u);
        EXPECT_EQ(form().Visible, !printed);
        // Yes merges both parts although the data differs. After No the parts are not checked,
        // since nothing was printed.
        if (printed) {
            EXPECT_EQ(eng::printChoices().SubReportParts, (std::array<int16_t, 3>{-1, -1, 0}));
        }
    }
}

TEST_F(PrintFormTest, AnEmptyFileBoxDropsItsPartWithoutAMessage) {
    TickOnly({0, 34, 37, 40});
    // An empty box means that no file is wanted, unlike a name that cannot be found, which brings
    // up the box with Abort, Retry and Ignore. Item 0 is left to print.
    form().FileBoxes = {"", "", ""};
    form().Services.ChoosePdfFile = [](const std::string& offered) { return offered; };
    EXPECT_EQ(form().ClickOk(), print::PrintOutcome::Printed);
    EXPECT_TRUE(Boxes().Shown().empty());
    EXPECT_EQ(eng::printChoices().SubReportParts, (std::array<int16_t, 3>{0, 0, 0}));
}

TEST_F(PrintFormTest, CancellingThePdfFileLeavesTheDialogOpenAndPrintsNothing) {
    TickOnly({0});
    form().Visible = true;
    // An empty name is how the file chooser reports that it was cancelled.
    form().Services.ChoosePdfFile = [](const std::string&) { return std::string(); };
    EXPECT_EQ(form().ClickOk(), print::PrintOutcome::Aborted);
    EXPECT_TRUE(form().Visible);
    EXPECT_TRUE(runs_.empty());
}

TEST_F(PrintFormTest, AFailedRunStillEndsPrinterMode) {
    TickOnly({0});
    form().Services.ChoosePdfFile = [](const std::string& offered) { return offered; };
    // Replaces the recorder from SetUp with a run that fails in the middle of printing.
    eng::reportRunService().RunReport = [](const calc::Run&, const eng::ReportRunFlags&) {
        core::NotImplemented("a chapter");
    };
    // The error must reach the caller, but printer mode has to be switched off on its way out, or
    // the program would stay in it after the failed print.
    EXPECT_THROW(form().ClickOk(), core::RunError);
    EXPECT_EQ(core::app().PrintMode, 0);
    EXPECT_FALSE(form().PrintingView);
}

TEST_F(PrintFormTest, PageNumberFieldsFollowTheNumberingOption) {
    for (int k = 0; k < 3; ++k) {
        // Only numbering 2 uses a first page number of its own, so the fields are open for that
        // choice alone.
        form().ClickPageNumbering(k);
        EXPECT_EQ(form().PageNumberFieldsEnabled, k == 2) << k;
    }
    calc::driver().RunMode = 2;
    // The run mode takes effect when the dialog is activated: mode 2 shows the N value panel and
    // hides the contents box and the option frames.
    form().Activate();
    EXPECT_TRUE(form().NValuePanelVisible);
    EXPECT_FALSE(form().ContentsBoxVisible);
    EXPECT_FALSE(form().OptionFramesVisible);
}

}  // namespace
