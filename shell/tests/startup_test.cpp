/*
 * Checks the decisions a program start takes: what the command line asks for, which folders serve
 * for work files and data dialogs, whether the required files and a usable decimal symbol are
 * there, and where the main window goes. Rules that depend on the machine can take it as an
 * argument (a path lookup, a writability check, a record of screen numbers), so tables of cases
 * run against an invented disk or screen. Tests that need real files, links or permissions use the
 * TempFolder fixture, which builds a fresh folder tree and removes it afterwards. Boxes shown by a
 * failed check are read back from a headless user interface.
 */
#include "shell/startup.h"
#include "shell/file_commands.h"
#include "shell/message_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <clocale>
#include <set>
#include <vector>

#include "core/cp932.h"
#include "core/run_error.h"
#include "platform/ui.h"

namespace fs = std::filesystem;

namespace {

// Files the fake file system holds; the long form of an existing path is "/long/" + path for
// relative names, the path itself for absolute ones.
std::string FakeLongPath(const std::string& path) {
    // Names are matched byte for byte, with no folding of case. "gone.jdt" and
    // "/home/u/plans/b.jdt" are not in the set, so the cases that use them see a missing file.
    static const std::set<std::string> existing{
        "house.jdt",          "my house.jdt", "/home/u/plans/a.jdt", "a\"b.jdt",
        "my \"house\" 1.jdt", "-x.jdt",       "line\nend.jdt"};
    // An empty result means "no such file"; the empty path is not in the set either and leaves
    // here.
    if (!existing.count(path)) return {};
    // The added "/long/" lets a case tell the lookup's answer from the raw argument: a parser that
    // kept "house.jdt" as typed would fail against "/long/house.jdt".
    return path[0] == '/' ? path : "/long/" + path;
}

// One command line and what it must parse to. The expected path is the long form, or "" when no
// data file is usable. The expected autoCalc is 1 for "/R+", -1 for "/R-" and 0 otherwise; it is
// also 0 when an R switch comes without a usable file, and then finishWithNoData is true instead.
struct ParseCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* path;
    int16_t autoCalc;
    bool finishWithNoData;
    std::array<int16_t, 6> alta;
};

// The flags expected when no "/ALTA" switch is given. The first is 1, so a missing switch differs
// from "/ALTA0", which sets all six to 0.
constexpr std::array<int16_t, 6> kNoAlta{1, 0, 0, 0, 0, 0};

class CommandLineGrammar : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineGrammar, Parses) {
    const auto& c = GetParam();
    // The fake lookup stands in for the disk, so the result depends on the arguments alone.
    const auto r = app::ParseArguments(c.arguments, FakeLongPath);
    EXPECT_EQ(r.path, c.path);
    EXPECT_EQ(r.autoCalcOption, c.autoCalc);
    EXPECT_EQ(r.finishBatchWithNoData, c.finishWithNoData);
    EXPECT_EQ(r.altaOptionFlags, c.alta);
}

// Digits after "/ALTA" fill the six flags by character position: "1234567" gives 1 to 6 and the
// seventh is dropped; "０x2" gives 0, 0, 2, so the full-width zero takes one place despite its
// several bytes, a letter counts as 0, and places past the text are 0. Switches count only before
// the data file, alone or joined as in "/ALTA0/R-". Among several files the last wins. The lambda
// makes each case's name part of the test name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineGrammar,
    ::testing::Values(
        ParseCase{"Empty", {}, "", 0, false, kNoAlta},
        ParseCase{"EmptyArgument", {""}, "", 0, false, kNoAlta},
        ParseCase{"PlainPath", {"house.jdt"}, "/long/house.jdt", 0, false, kNoAlta},
        ParseCase{"CalcShown", {"/R+", "house.jdt"}, "/long/house.jdt", 1, false, kNoAlta},
        ParseCase{"CalcHidden", {"/R-", "house.jdt"}, "/long/house.jdt", -1, false, kNoAlta},
        ParseCase{
            "OtherRValueOpensOnly", {"/Rx", "house.jdt"}, "/long/house.jdt", 0, false, kNoAlta},
        ParseCase{
            "SwitchesAreCaseSensitive", {"/r+", "house.jdt"}, "/long/house.jdt", 0, false, kNoAlta},
        ParseCase{"RAloneEndsWithOne", {"/R-"}, "", 0, true, kNoAlta},
        ParseCase{"RWithMissingFileEndsWithOne", {"/R+", "gone.jdt"}, "", 0, true, kNoAlta},
        ParseCase{"MissingFileStartsNewProject", {"gone.jdt"}, "", 0, false, kNoAlta},
        ParseCase{"BlanksStayInTheName",
                  {"/R+", "my house.jdt"},
                  "/long/my house.jdt",
                  1,
                  false,
                  kNoAlta},
        ParseCase{"SwitchAfterThePathIgnored",
                  {"my house.jdt", "/R+"},
                  "/long/my house.jdt",
                  0,
                  false,
                  kNoAlta},
        ParseCase{"LastFileWins",
                  {"/R-", "house.jdt", "my house.jdt"},
                  "/long/my house.jdt",
                  -1,
                  false,
                  kNoAlta},
        ParseCase{"QuotesAreName", {"/R-", "a\"b.jdt"}, "/long/a\"b.jdt", -1, false, kNoAlta},
        ParseCase{"TwoQuotesAreName",
                  {"/R-", "my \"house\" 1.jdt"},
                  "/long/my \"house\" 1.jdt",
                  -1,
                  false,
                  kNoAlta},
        ParseCase{"LeadingDashIsName", {"/R-", "-x.jdt"}, "/long/-x.jdt", -1, false, kNoAlta},
        ParseCase{
            "NewlineIsName", {"/R-", "line\nend.jdt"}, "/long/line\nend.jdt", -1, false, kNoAlta},
        ParseCase{"WordsBeforeThePathAreNoSwitches",
                  {"x/R+", "house.jdt"},
                  "/long/house.jdt",
                  0,
                  false,
                  kNoAlta},
        ParseCase{"AltaSevenDigits",
                  {"/ALTA1234567", "house.jdt"},
                  "/long/house.jdt",
                  0,
                  false,
                  {1, 2, 3, 4, 5, 6}},
        ParseCase{
            "AltaZero", {"/ALTA0", "house.jdt"}, "/long/house.jdt", 0, false, {0, 0, 0, 0, 0, 0}},
        ParseCase{"AltaFullWidthAndLetters",
                  {"/ALTA０x2", "house.jdt"},
                  "/long/house.jdt",
                  0,
                  false,
                  {0, 0, 2, 0, 0, 0}},
        ParseCase{"AltaAndCalc",
                  {"/ALTA0", "/R-", "house.jdt"},
                  "/long/house.jdt",
                  -1,
                  false,
                  {0, 0, 0, 0, 0, 0}},
        ParseCase{"SwitchesInOneArgument",
                  {"/ALTA0/R-", "house.jdt"},
                  "/long/house.jdt",
                  -1,
                  false,
                  {0, 0, 0, 0, 0, 0}},
        ParseCase{"LinuxPathIsNotASwitch",
                  {"/R+", "/home/u/plans/a.jdt"},
                  "/home/u/plans/a.jdt",
                  1,
                  false,
                  kNoAlta},
        ParseCase{
            "MissingLinuxPathEndsWithOne", {"/R+", "/home/u/plans/b.jdt"}, "", 0, true, kNoAlta}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, KeepsTheDataFileArgumentAsGiven) {
    // The argument is kept even though the lookup found no file and the parsed path is empty, so a
    // message can still name what was asked for.
    EXPECT_EQ(app::ParseArguments({"/R-", "gone.jdt"}, FakeLongPath).given, "gone.jdt");
    // A switch is not mistaken for the data file.
    EXPECT_EQ(app::ParseArguments({"/R-"}, FakeLongPath).given, "");
    const char* argv[] = {"tml", "/R-", "a \"b\".jdt", ""};
    // The program name in argv[0] is dropped. Quotes and the empty last argument come through
    // untouched, since the shell has already split the words and nothing may be split or unquoted
    // again.
    EXPECT_EQ(app::ArgumentList(4, argv), (std::vector<std::string>{"/R-", "a \"b\".jdt", ""}));
    EXPECT_TRUE(app::IsSwitchArgument("/R+"));
    EXPECT_TRUE(app::IsSwitchArgument("/ALTA0"));
    // A leading "/" is not enough to make a switch, because absolute Linux paths start with it
    // too.
    EXPECT_FALSE(app::IsSwitchArgument("/home/a.jdt"));
    EXPECT_FALSE(app::IsSwitchArgument("-R+"));
}

// Gives each test its own tree with an "app" folder for the program and a "docs" folder for the
// user's documents. The process id and the test name are both in the root's name, so tests running
// at the same time in separate processes do not share files.
class TempFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("tml_app_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short can leave a folder behind, and process ids come round again.
        // create_directories accepts an existing folder with its contents, so the old tree has to
        // go first.
        fs::remove_all(root);
        fs::create_directories(root / "app");
        fs::create_directories(root / "docs");
    }
    void TearDown() override { fs::remove_all(root); }
    // Binary mode keeps "\r\n" and CP932 bytes as given. The stream is a temporary that closes at
    // the end of the statement, so the content is in the file before the code under test reads it.
    // The parent folder must exist already.
    void Write(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // Ends with "/", so tests append a file name directly; Docs() has no final slash and needs one
    // added.
    std::string App() const { return (root / "app").string() + "/"; }
    std::string Docs() const { return (root / "docs").string(); }
    fs::path root;
};

TEST_F(TempFolder, WorkFolderFromPointerFile) {
    const fs::path named = root / "作業";
    fs::create_directories(named);
    // The folder's name is not ASCII, so the path matches only if the file's CP932 bytes are
    // converted to UTF-8. The "\r" and the second line must not become part of the name.
    Write(root / "app" / "$wp$.tdf", core::Utf8ToCp932(named.string()) + "\r\nsecond line\r\n");
    std::string passedOver;
    EXPECT_EQ(app::GetWorkFolder(App(), Docs(), app::FolderWritable, &passedOver),
              named.string() + "/");
    // The out parameter stays empty when the named folder is used, which is how a caller knows
    // there is nothing to report.
    EXPECT_EQ(passedOver, "");
}

// A work folder the pointer file names that is not there, is a file, or cannot be written is
// passed over for the default one, and the caller learns which it was, to say so.
TEST_F(TempFolder, AWorkFolderThatCannotBeUsedIsPassedOver) {
    const fs::path readOnly = root / "read_only";
    fs::create_directories(readOnly);
    // Read and search permission without write: the folder can be entered and listed, but an
    // ordinary user can create nothing in it.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    Write(root / "a_file", "x");
    const bool asRoot = ::geteuid() == 0;  // root writes everywhere
    struct Case {
        const char* what;
        std::string named;
        bool usable;
    };
    // The last case depends on who runs the test: root passes the write check in spite of the
    // permissions, so for root the folder counts as usable.
    const Case cases[] = {
        {"missing", "/no/such/folder/here", false},
        {"a file", (root / "a_file").string(), false},
        {"read only", readOnly.string(), asRoot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(root / "app" / "$wp$.tdf", c.named + "\n");
        std::string passedOver;
        const std::string folder =
            app::GetWorkFolder(App(), Docs(), app::FolderWritable, &passedOver);
        if (c.usable) {
            EXPECT_EQ(folder, c.named + "/");
            continue;
        }
        // The default here is the program folder, because it is writable and carries no installed
        // marker. The second result is the name just as the pointer file gave it, without a final
        // "/".
        EXPECT_EQ(folder, App());
        EXPECT_EQ(passedOver, c.named);
        const std::string line = app::WorkFolderPassedOverText("tml", App(), passedOver, folder);
        // The notice must stay on one line and name both the folder passed over and the one used
        // in its place.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_NE(line.find(c.named), std::string::npos) << line;
        EXPECT_NE(line.find(App()), std::string::npos) << line;
    }
    // Write permission comes back before TearDown, since an ordinary user cannot delete anything
    // inside a folder that is not writable.
    fs::permissions(readOnly, fs::perms::owner_all);
}

// The small files the start and the open dialog read (the pointer to the working folder, the
// remembered data folder, the message file) are read only when they are regular files: a FIFO
// or /dev/zero in their place names nothing, at once.
TEST_F(TempFolder, SmallFilesThatAreNoFilesNameNothing) {
    const fs::path pointer = root / "app" / "$wp$.tdf";
    const fs::path lastDir = root / "app" / "LASTDIR.TDF";
    const fs::path messages = root / "app" / "MESSAGE.TMP";
    // The two kinds hang a careless reader differently: opening a FIFO for reading blocks until a
    // writer appears, while /dev/zero opens at once but never delivers a line end or an end of
    // file.
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "fifo" : "link to /dev/zero");
        for (const fs::path& p : {pointer, lastDir, messages}) {
            // The second round finds the FIFOs of the first, and a link cannot be created over an
            // existing name. Removing a link takes away the link itself, not /dev/zero.
            fs::remove(p);
            if (fifo) {
                // Stops the test at once on failure; otherwise the checks below would pass on
                // files that are merely missing.
                ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
            } else {
                fs::create_symlink("/dev/zero", p);
            }
        }
        // A marker value: a refused read must leave the caller's string as it was, besides
        // returning false.
        std::string line = "unchanged";
        EXPECT_FALSE(app::ReadFirstLine(lastDir.string(), line));
        EXPECT_EQ(line, "unchanged");
        EXPECT_EQ(app::LastDataFolder(App()), App());
        EXPECT_EQ(app::GetWorkFolder(App(), Docs(), [](const std::string&) { return true; }),
                  App());
        EXPECT_EQ(app::ReadMessageText(messages.string()), "");
    }
}

TEST_F(TempFolder, WorkFolderIsProgramFolderWhenWritable) {
    EXPECT_EQ(app::GetWorkFolder(App(), Docs(), [](const std::string&) { return true; }), App());
    // An empty pointer file names nothing.
    Write(root / "app" / "$wp$.tdf", "\r\n");
    // The file is not of length zero: its first line is just a line break, so the name is empty
    // only once the "\r" is dropped as well.
    EXPECT_EQ(app::GetWorkFolder(App(), Docs(), [](const std::string&) { return true; }), App());
}

// The data dialogs start where the last file was, else in the working folder, else, when that
// is the program's own folder, among the designer's documents.
TEST_F(TempFolder, DataDialogsStartWhereTheDesignersFilesAre) {
    const std::string plans = (root / "plans").string(), work = (root / "work").string() + "/";
    fs::create_directories(root / "work");
    fs::create_directories(plans);
    const std::string gone = (root / "gone").string();
    // The remembered folder wins as long as it exists, and comes back as given, without a final
    // "/".
    EXPECT_EQ(app::DataDialogFolder(plans, App(), App(), Docs()), plans);
    EXPECT_EQ(app::DataDialogFolder(gone, work, App(), Docs()), work);
    EXPECT_EQ(app::DataDialogFolder("", work, App(), Docs()), work);
    // The working folder is the program's own here, so the documents folder takes its place. With
    // no documents folder known, as in the next check, the program folder is all that remains.
    EXPECT_EQ(app::DataDialogFolder(gone, App(), App(), Docs()), Docs() + "/");
    EXPECT_EQ(app::DataDialogFolder("", App(), App(), ""), App());
    // Once this subfolder exists it is preferred to the documents folder itself; the check before
    // it, made while it was absent, gave plain Docs().
    fs::create_directories(root / "docs" / "TARMELIN");
    EXPECT_EQ(app::DataDialogFolder("", App(), App(), Docs()), Docs() + "/TARMELIN/");
    // The same folder named another way is still the program's.
    EXPECT_EQ(app::DataDialogFolder("", (root / "app" / "." / "").string(), App(), Docs()),
              Docs() + "/TARMELIN/");
}

TEST_F(TempFolder, WorkFolderInDocumentsWhenProgramFolderIsReadOnly) {
    const auto never = [](const std::string&) { return false; };
    EXPECT_EQ(app::GetWorkFolder(App(), Docs(), never), Docs() + "/TARMELIN/");
    // The call above created the folder, not just named it.
    EXPECT_TRUE(fs::is_directory(root / "docs" / "TARMELIN"));
    // A second start finds it there.
    EXPECT_EQ(app::GetWorkFolder(App(), Docs(), never), Docs() + "/TARMELIN/");
    // With the program folder refused and no documents folder, no candidate is left, and the start
    // fails with an error instead of returning an empty path.
    EXPECT_THROW(app::GetWorkFolder(App(), "", never), core::RunError);
}

// An installed program folder is never the working folder, even for a user who may write
// there (root); a folder the pointer file names still is.
TEST_F(TempFolder, InstalledProgramFolderIsNeverTheWorkFolder) {
    const auto always = [](const std::string&) { return true; };
    Write(root / "app" / app::kInstalledMarkerName, "installed\n");
    EXPECT_TRUE(app::InstalledFolder(App()));
    EXPECT_EQ(app::GetWorkFolder(App(), Docs(), always), Docs() + "/TARMELIN/");
    // The same holds with the default writability check, which for root would accept the program
    // folder; the marker alone decides.
    EXPECT_EQ(app::GetWorkFolder(App(), Docs()), Docs() + "/TARMELIN/");
    EXPECT_TRUE(fs::is_directory(root / "docs" / "TARMELIN"));
    const fs::path named = root / "named";
    fs::create_directories(named);
    Write(root / "app" / "$wp$.tdf", named.string() + "\n");
    EXPECT_EQ(app::GetWorkFolder(App(), Docs(), always), named.string() + "/");
    // Both files have to go to get back to the program folder: with the pointer file left in
    // place, the folder it names would still win.
    fs::remove(root / "app" / app::kInstalledMarkerName);
    fs::remove(root / "app" / "$wp$.tdf");
    EXPECT_FALSE(app::InstalledFolder(App()));
    EXPECT_EQ(app::GetWorkFolder(App(), Docs(), always), App());
}

TEST_F(TempFolder, FolderWritableOnRealFolders) {
    EXPECT_TRUE(app::FolderWritable(App()));
    EXPECT_FALSE(app::FolderWritable((root / "nothing").string()));
}

TEST_F(TempFolder, DataPathTakesTheStoredName) {
    Write(root / "app" / "House.JDT", "x");
    const std::string asked = App() + "house.jdt";
    // Asked for as "house.jdt", found as "House.JDT": the result carries the spelling on the disk.
    // The path has its own folder part, so "/work/" plays no role.
    EXPECT_EQ(app::ResolveDataPath(asked, "/work/", app::StoredFileName), App() + "House.JDT");
    // No folder part: the working folder is the folder.
    EXPECT_EQ(app::ResolveDataPath("house.jdt", "/work",
                                   [](const std::string&) { return std::string("House.JDT"); }),
              "/work/House.JDT");
    // Without "." a new project starts.
    EXPECT_EQ(app::ResolveDataPath(App() + "House", "/work/", app::StoredFileName), "");
    // This name does have a point, but no stored file matches it, which also gives the empty path.
    EXPECT_EQ(app::ResolveDataPath(App() + "gone.jdt", "/work/", app::StoredFileName), "");
    // A point in a folder's name is not the file's.
    EXPECT_EQ(app::ResolveDataPath("/home/u/my.projects/House", "/work/",
                                   [](const std::string&) { return std::string("House"); }),
              "");
}

TEST_F(TempFolder, LongPathIsAbsoluteAndEmptyWhenMissing) {
    Write(root / "app" / "a.jdt", "x");
    // The "./" is resolved away. The empty results below for a missing file and for an empty name
    // follow the same convention as FakeLongPath.
    EXPECT_EQ(app::LongPathName(App() + "./a.jdt"), App() + "a.jdt");
    EXPECT_EQ(app::LongPathName(App() + "b.jdt"), "");
    EXPECT_EQ(app::LongPathName(""), "");
}

TEST(WorkFiles, AllInTheWorkingFolder) {
    // The folder is passed without a final "/", so the separator has to be supplied when the paths
    // are built.
    const auto p = app::MakeWorkFilePaths("/w");
    EXPECT_EQ(p.reportFilePath, "/w/PRINT.TMP");
    EXPECT_EQ(p.reportFilePathT, "/w/PRINTT.TMP");
    EXPECT_EQ(p.beamResultFilePath, "/w/PRINTU.TMP");
    EXPECT_EQ(p.messageFilePath, "/w/MESSAGE.TMP");
    EXPECT_EQ(p.largeRatioFilePath, "/w/PRINTK.TMP");
}

TEST(RequiredFiles, FirstMissingIsReportedWithItsPath) {
    std::set<std::string> present{"/p/hashiraA.WMF"};
    // Holds the set by reference, so the file inserted later is seen by the second call without a
    // new lookup.
    const auto exists = [&](const std::string& f) { return present.count(f) > 0; };
    const std::string missing = app::FirstMissingRequiredFile("/p", exists);
    EXPECT_EQ(missing, "/p/hashiraB.WMF");
    EXPECT_EQ(
        app::MissingFileMessage(missing),
        "ファイルが見つかりません。（/p/hashiraB.WMF）\r\nインストールをやり直してください。");
    present.insert("/p/hashiraB.WMF");
    // An empty result means nothing is missing. The folder has a final "/" this time; the lookup
    // compares whole strings, so a doubled slash would make both files look absent.
    EXPECT_EQ(app::FirstMissingRequiredFile("/p/", exists), "");
}

TEST(DragThreshold, PixelsPlusTwoInTwips) {
    // Two pixels are added before scaling: (4 + 2) * 15 = 90, and in the last check (4 + 2) * 7.5
    // = 45.
    EXPECT_EQ(app::DragThreshold(4, 15.0), 90);
    EXPECT_EQ(app::DragThreshold(0, 1.25), 2);  // 2.5 rounds to even
    EXPECT_EQ(app::DragThreshold(1, 1.25), 4);  // 3.75
    EXPECT_EQ(app::DragThreshold(4, 7.5), 45);
}

TEST(DecimalSymbol, OnlyAPeriodIsUsable) {
    EXPECT_TRUE(app::DecimalSymbolUsable("."));
    EXPECT_FALSE(app::DecimalSymbolUsable(","));
    EXPECT_FALSE(app::DecimalSymbolUsable(" "));
    EXPECT_FALSE(app::DecimalSymbolUsable(""));
}

// Rectangles are written left, top, width, height, in the same units as the screen, where one
// pixel is 15.
struct PlacementCase {
    const char* name;
    bool shift, remember, virtualScreen;
    app::WindowRect saved, expected;
};

class MainPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(MainPlacement, ClampsToThePrimaryScreen) {
    const auto& c = GetParam();
    app::PlacementInputs in;
    in.saved = c.saved;
    // The window as it stands before placement. Its left and top are the fallback when the saved
    // record is not restored; its 3000 by 2000 size appears in no expected result, because the
    // default size replaces it.
    in.current = {500, 600, 3000, 2000};
    in.shiftHeld = c.shift;
    in.rememberWindowSizes = c.remember;
    // Gives a screen of 28800 by 16200, the limits the saved positions are measured against.
    in.screenWidth = 1920 * 15;
    in.screenHeight = 1080 * 15;
    in.hasVirtualScreen = c.virtualScreen;
    const auto r = app::MainWindowPlacement(in);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
}

// A saved left of 30000 lies beyond 28800 and becomes 0 while the top of 200 stays, so each axis
// is judged alone; with a virtual screen 30000 is kept. In the last case Shift is held, so the
// size is the default, yet the position is 0, 0 and not the current 500, 600: the off-screen test
// looks at the saved record even when it is not restored. Where that record is on the screen,
// Shift leaves 500, 600.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainPlacement,
    ::testing::Values(
        PlacementCase{
            "Remembered", false, true, false, {100, 200, 9000, 800}, {100, 200, 9000, 800}},
        PlacementCase{"ShiftGivesDefaultSize",
                      true,
                      true,
                      false,
                      {100, 200, 9000, 800},
                      {500, 600, 10000, 14580}},
        PlacementCase{
            "NotRemembered", false, false, false, {100, 200, 9000, 800}, {500, 600, 10000, 14580}},
        PlacementCase{
            "OffScreenLeft", false, true, false, {30000, 200, 9000, 800}, {0, 200, 9000, 800}},
        PlacementCase{
            "NegativeTop", false, true, false, {100, -50, 9000, 800}, {100, 0, 9000, 800}},
        PlacementCase{"OffScreenKeptOnVirtualDesktop",
                      false,
                      true,
                      true,
                      {30000, 200, 9000, 800},
                      {30000, 200, 9000, 800}},
        PlacementCase{"SavedRecordDecidesEvenWhenNotRestored",
                      true,
                      true,
                      false,
                      {30000, 20000, 9000, 800},
                      {0, 0, 10000, 14580}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST_F(TempFolder, StartChecksShowTheirBoxes) {
    // Replaces the user interface with one that records boxes instead of waiting for an answer. It
    // must be in place before the first check that can show a box.
    platform::SetUi(std::make_unique<platform::HeadlessUi>());
    Write(root / "app" / "hashiraA.WMF", "x");
    EXPECT_FALSE(app::CheckRequiredFiles(App()));
    // Stops the test when the count is wrong, since the next lines index the first entry.
    ASSERT_EQ(platform::headless()->Shown().size(), 1u);
    EXPECT_EQ(platform::headless()->Shown()[0].text,
              app::MissingFileMessage(App() + "hashiraB.WMF"));
    EXPECT_EQ(platform::headless()->Shown()[0].icon, platform::BoxIcon::Critical);
    Write(root / "app" / "hashiraB.WMF", "x");
    EXPECT_TRUE(app::CheckRequiredFiles(App()));

    EXPECT_TRUE(app::CheckDecimalSymbol("."));
    EXPECT_FALSE(app::CheckDecimalSymbol(","));
    // The box from the missing file is still in the record, so the newest entry is the one to look
    // at.
    EXPECT_EQ(platform::headless()->Shown().back().text, app::kDecimalSymbolMessage);
}

TEST_F(TempFolder, FoldersAreNeverDataFiles) {
    Write(root / "app" / "a.jdt", "x");
    EXPECT_EQ(app::DataFileLongPath(App() + "a.jdt"), App() + "a.jdt");
    // The folder exists, yet the answer is the same empty path as for a missing file.
    EXPECT_EQ(app::DataFileLongPath(App()), "");
    // "/R+" with a folder: no usable data file, so the run ends with 1.
    const auto r = app::ParseArguments({"/R+", (root / "app").string()});
    EXPECT_TRUE(r.finishBatchWithNoData);
    EXPECT_EQ(r.path, "");
    // With a real file the option stays -1, whereas the folder above turned the same kind of
    // request into a run with no data.
    EXPECT_EQ(app::ParseArguments({"/R-", App() + "a.jdt"}).autoCalcOption, -1);
}

TEST_F(TempFolder, AnUnusableDataFileIsToldInOneLineNamingIt) {
    Write(root / "app" / "a.jdt", "x");
    const std::string folder = (root / "app").string();
    const std::string file = App() + "a.jdt";
    // Never created, and its name contains a line break, which the message must show as a
    // backslash and an "n" to remain one line.
    const std::string gone = App() + "new\nline.jdt";
    EXPECT_EQ(app::UnusableDataFileText(folder), "tml: " + folder + ": a folder, not a data file");
    EXPECT_EQ(app::UnusableDataFileText(gone), "tml: " + App() + "new\\nline.jdt: no such file");
    // A line break inside the reason is treated differently from one in a name: "\r\n" becomes a
    // single space, not an escape.
    EXPECT_EQ(app::UnusableDataFileText(file, "ファイルの書式が不正です。\r\n(" + file + ")"),
              "tml: " + file + ": ファイルの書式が不正です。 (" + file + ")");
    EXPECT_EQ(app::UnusableDataFileText(""), "tml: no data file named on the command line");
    EXPECT_EQ(app::UnusableDataFileText("/dev/null"), "tml: /dev/null: not a regular file");
    // A link that leads back to itself is there, but leads to no file.
    fs::create_symlink("loop.jdt", root / "app" / "loop.jdt");
    EXPECT_EQ(app::UnusableDataFileText(App() + "loop.jdt"),
              "tml: " + App() + "loop.jdt: a loop of symbolic links");
}

TEST(DecimalSymbol, ReadsTheUserLocaleWithoutChangingOurs) {
    const std::string symbol = app::UserDecimalSymbol();
    // The symbol depends on the environment of whoever runs the test, so only its presence can be
    // checked.
    EXPECT_FALSE(symbol.empty());
    // The C library's number functions take their decimal point from this process-wide locale.
    // Reading the user's symbol must leave it at the "." a program starts with, or numbers read
    // and written later would change form.
    EXPECT_EQ(std::string(localeconv()->decimal_point), ".");
}

}  // namespace
