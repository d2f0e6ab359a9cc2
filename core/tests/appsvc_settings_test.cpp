/*
 * Checks how settings, window places and the wheel direction travel between core::app() and files
 * on disk. LoadSettings and SaveSettings work on one section per call, 1 for "View" and 0 for
 * "StartUp", and tests look at the stored keys through a separate platform::Settings object. One
 * long test puts unusable files in the settings file's place and follows a whole session from
 * start to exit. The window tests pass a saved record through RestoreWindowPlacement under
 * different flags and screens.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "core/settings_store.h"
#include "core/tests/appsvc_test_env.h"
#include "platform/settings.h"

namespace {

class SettingsStore : public AppFixture {};

TEST_F(SettingsStore, EmptyStoreGivesTheDefaults) {
    auto& a = core::app();
    // Odd values go in first, so that a default found afterwards must have come from the load and
    // not from the initial state.
    a.GridDisplayPitch = {1, 2, 3, 4, 5};
    a.GrayScale = 0;
    a.PrinterFigureLine = {0, 0};
    a.RecentFiles[2] = "old";
    a.WindowPlacements[5].Width = 99;
    a.FirstPageNumber = {7, 7};
    core::LoadSettings(1);
    core::LoadSettings(0);
    EXPECT_EQ(core::plan().GridMode, 2);
    EXPECT_EQ(a.GridDisplayPitch, (std::array<int32_t, 5>{500, 500, 500, 500, 500}));
    EXPECT_EQ(a.GrayScale, 50);
    EXPECT_EQ(a.PrinterFigureFontAuto, (std::array<int16_t, 3>{1, 1, 1}));
    EXPECT_EQ(a.PrinterFigureFontSize, (std::array<int16_t, 3>{6, 6, 6}));
    EXPECT_EQ(a.PrinterFigureLine, (std::array<int16_t, 2>{2, 1}));
    EXPECT_EQ(a.PrinterDrawJoists, 0);
    EXPECT_EQ(a.PageNumberPosition, 0);
    EXPECT_EQ(a.DefaultPageNumbering, 1);
    // PageNumbering has no value of its own in the store; loading sets it from
    // DefaultPageNumbering, as the round trip below shows with 0.
    EXPECT_EQ(a.PageNumbering, 1);
    EXPECT_EQ(a.FirstPageNumber, (std::array<int16_t, 2>{1, 1}));
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(a.RecentFiles[n], "");
    for (auto& p : a.WindowPlacements) {
        EXPECT_EQ(p.Left, 0);
        EXPECT_EQ(p.Width, 0);
        EXPECT_EQ(p.State, 0);
    }
    EXPECT_EQ(a.SiUnitsFlag, -1);
}

TEST_F(SettingsStore, BothSectionsRoundTripWithTheirKeyNames) {
    auto& a = core::app();
    core::plan().GridMode = 3;
    // The fifth pitch, 999, is not stored. After loading it equals the third one, here 300.
    a.GridDisplayPitch = {100, 200, 300, 400, 999};
    a.GrayScale = 70;
    a.PrinterFigureFontAuto = {0, 1, 0};
    a.PrinterFigureFontSize = {8, 9, 10};
    a.PrinterFigureLine = {0, 2};
    a.PrinterDrawJoists = 1;
    a.PageNumberPosition = 2;
    a.DefaultPageNumbering = 0;
    a.RecentFiles = {"", "C:\\a b\\x.Jdt", "y", "", "z"};
    // A stored placement starts with Top and then Left, unlike WindowGeometry, which starts with
    // Left. Here Top is 10 and Left is -20.
    a.WindowPlacements[3] = {10, -20, 3000, 4000, 2};
    a.AutoOpenFlags = {0, -1, 1};
    a.RememberWindowSizes = 1;
    a.MouseRightMode = 1;
    a.BearingWallSystem = 2;
    // In memory the flag is -1, while the file holds "1" for it.
    a.SiUnitsFlag = -1;
    core::SaveSettings(1);
    core::SaveSettings(0);

    // Reading the raw keys pins their names; a renamed key would lose the settings that users
    // already have on disk.
    platform::Settings raw(core::kSettingsApplication);
    EXPECT_EQ(raw.Get("View", "GridPitch3", ""), "400");
    EXPECT_FALSE(raw.Contains("View", "GridPitch4"));
    EXPECT_EQ(raw.Get("View", "PrinterFigLine1", ""), "2");
    EXPECT_EQ(raw.Get("StartUp", "Left3", ""), "-20");
    EXPECT_EQ(raw.Get("StartUp", "State3", ""), "2");
    EXPECT_EQ(raw.Get("StartUp", "SI", ""), "1");
    // The key number is one less than the index: AutoOpenI0 holds AutoOpenFlags[1].
    EXPECT_EQ(raw.Get("StartUp", "AutoOpenI0", ""), "-1");

    // Without this reset the values checked below could be left over from before the save.
    core::ResetAppState();
    core::LoadSettings(1);
    core::LoadSettings(0);
    EXPECT_EQ(core::plan().GridMode, 3);
    EXPECT_EQ(a.GridDisplayPitch, (std::array<int32_t, 5>{100, 200, 300, 400, 300}));
    EXPECT_EQ(a.GrayScale, 70);
    EXPECT_EQ(a.PrinterFigureFontAuto, (std::array<int16_t, 3>{0, 1, 0}));
    EXPECT_EQ(a.PrinterFigureFontSize, (std::array<int16_t, 3>{8, 9, 10}));
    EXPECT_EQ(a.PrinterFigureLine, (std::array<int16_t, 2>{0, 2}));
    EXPECT_EQ(a.PrinterDrawJoists, 1);
    EXPECT_EQ(a.PageNumberPosition, 2);
    EXPECT_EQ(a.DefaultPageNumbering, 0);
    EXPECT_EQ(a.PageNumbering, 0);
    EXPECT_EQ(a.RecentFiles[1], "C:\\a b\\x.Jdt");
    EXPECT_EQ(a.RecentFiles[3], "");
    EXPECT_EQ(a.RecentFiles[4], "z");
    EXPECT_EQ(a.WindowPlacements[3].Top, 10);
    EXPECT_EQ(a.WindowPlacements[3].Left, -20);
    EXPECT_EQ(a.WindowPlacements[3].Height, 4000);
    EXPECT_EQ(a.WindowPlacements[3].State, 2);
    EXPECT_EQ(a.AutoOpenFlags[1], -1);
    EXPECT_EQ(a.AutoOpenFlags[2], 1);
    EXPECT_EQ(a.RememberWindowSizes, 1);
    EXPECT_EQ(a.MouseRightMode, 1);
    EXPECT_EQ(a.BearingWallSystem, 2);
}

TEST_F(SettingsStore, MinimisedMainWindowLoadsAsNormalOthersKeepTheirState) {
    platform::Settings raw(core::kSettingsApplication);
    raw.Set("StartUp", "State0", "1");
    raw.Set("StartUp", "State3", "1");
    raw.Set("StartUp", "Width1", "abc");           // not a number: the default
    // The number does not fit 32 bits, whose largest signed value is 2147483647.
    raw.Set("StartUp", "Height1", "99999999999");  // out of range: the default
    // The values have to be on disk before LoadSettings reads the store for itself.
    ASSERT_TRUE(raw.Flush());
    core::LoadSettings(0);
    // State 1 is minimised. Only the main window, index 0, is turned back to normal.
    EXPECT_EQ(core::app().WindowPlacements[0].State, 0);
    EXPECT_EQ(core::app().WindowPlacements[3].State, 1);
    EXPECT_EQ(core::app().WindowPlacements[1].Width, 0);
    EXPECT_EQ(core::app().WindowPlacements[1].Height, 0);
}

TEST_F(SettingsStore, SiIsWrittenAsOneAfterStartUpWasLoaded) {
    platform::Settings raw(core::kSettingsApplication);
    raw.Set("StartUp", "SI", "0");
    ASSERT_TRUE(raw.Flush());
    core::LoadSettings(0);
    // The stored "0" does not survive a load and a save: the flag is -1 after loading, and that is
    // written as "1".
    core::SaveSettings(0);
    EXPECT_EQ(platform::Settings(core::kSettingsApplication).Get("StartUp", "SI", ""), "1");
}

// A FIFO or a link to /dev/zero in the settings file's place, or a file that cannot be read
// whole and clean: the start takes the defaults at once and says so in one box naming the file; the
// session's own changes (recent files, window places) do not replace it on exit, a setting the user
// changes does.
TEST_F(SettingsStore, APassedOverFileStartsWithDefaultsAndStaysUntilASettingChanges) {
    namespace fs = std::filesystem;
    const fs::path file = dir_ / "TARMELIN_V7.ini";
    struct Case {
        const char* what;
        std::function<void()> make;
        // The type expected at the path itself while the session leaves the file alone; for a link
        // that is the link, not its target.
        fs::file_type type;
        std::string reason;
        std::string bytes;  // of a file that was read but is not read whole and clean
    };
    const std::string special = "通常のファイルではありません（フォルダ、FIFO、デバイスなど）。";
    const std::string damaged = "ファイルの書式が不正です。";
    auto write = [&](const std::string& bytes) {
        // The bytes are captured by copy because the function runs long after the parameter is
        // gone; the path outlives the cases, so a reference is enough.
        return [&file, bytes] { std::ofstream(file, std::ios::binary) << bytes; };
    };
    const std::string cutSection = "[View]\r\nGrayScale=70\r\n[StartUp\r\nRecentFile1=/a.Jdt\r\n";
    // The length of 8 is passed because the second byte is zero and would otherwise end the string
    // there.
    const std::string binary =
        "[View]\nGrayScale=70\n" + std::string("\x7f\x00\x01\xfe\x03=\x10\n", 8);
    const std::string keyOfNoSection = "GrayScale=70\n[StartUp]\nRecentFile1=/a.Jdt\n";
    // A plain read of a FIFO waits for a writer and one of /dev/zero does not end, so a load that
    // did not notice the file type would hang here.
    const Case cases[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, fs::file_type::fifo, special,
         ""},
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); },
         fs::file_type::symlink, special, ""},
        {"a section without its ]", write(cutSection), fs::file_type::regular, damaged, cutSection},
        {"binary bytes", write(binary), fs::file_type::regular, damaged, binary},
        {"a key of no section", write(keyOfNoSection), fs::file_type::regular, damaged,
         keyOfNoSection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For a link this removes the link and leaves /dev/zero alone.
        fs::remove_all(file);
        c.make();
        // Forgets the box of the previous case, so the count of one below belongs to this case.
        Ui().Clear();
        auto& a = core::app();
        // Neither value is a default (50 and 0), so the checks after the load can tell that
        // defaults were really set.
        a.GrayScale = 0;
        a.MouseRightMode = 1;
        core::LoadSettings(1);
        core::LoadSettings(0);
        EXPECT_EQ(a.GrayScale, 50);
        EXPECT_EQ(a.MouseRightMode, 0);
        // Both sections were loaded from the same bad file, yet the user sees one box only.
        ASSERT_EQ(Ui().Shown().size(), 1u);
        EXPECT_EQ(Ui().Shown()[0].text, "設定ファイルを読み込めません。" + c.reason + ": " +
                                            file.string() + "\r\n既定の設定で起動します。");
        // A new project loads "View" again, without a word.
        core::LoadSettings(1);
        EXPECT_EQ(Ui().Shown().size(), 1u);

        // The session opens a file and moves a window, then ends.
        a.RecentFiles[1] = "/data/house.Jdt";
        a.WindowPlacements[0] = {100, 200, 9000, 800, 0};
        core::SaveSettings(1);
        core::SaveSettings(0);
        // symlink_status does not follow a link, so a link that had been replaced by a regular
        // file would show up here.
        EXPECT_EQ(fs::symlink_status(file).type(), c.type);
        if (!c.bytes.empty()) {
            std::ifstream in(file, std::ios::binary);
            // The damaged file must still hold the same bytes, so the user can repair it by hand.
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes);
        }

        // The user chooses a setting: that is kept, in a settings file of its own.
        a.GrayScale = 70;
        core::SaveSettings(1);
        // A changed setting ends the restraint: the FIFO or link gives way to a regular file, and
        // a damaged file is written anew.
        EXPECT_EQ(fs::symlink_status(file).type(), fs::file_type::regular);
        EXPECT_EQ(platform::Settings(core::kSettingsApplication).Get("View", "GrayScale", ""),
                  "70");
    }
}

// --- window placement

struct PlacementCase {
    const char* name;
    int32_t savedLeft, savedTop, savedWidth, savedHeight;
    // The flags use 0 for no; remember is 1 when set, and shift is -1 while the key is held.
    int16_t remember, shift, keepSize;
    bool virtualScreen;
    core::WindowGeometry expected;
};

class Placement : public AppFixture, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, Restore) {
    const auto& c = GetParam();
    auto& a = core::app();
    // The record wants Top before Left, hence the swapped order of the case's fields.
    a.WindowPlacements[4] = {c.savedTop, c.savedLeft, c.savedWidth, c.savedHeight, 0};
    a.RememberWindowSizes = c.remember;
    a.StartShiftHeld = c.shift;
    core::screenHooks().HasVirtualScreen = [&] { return c.virtualScreen; };
    // The current geometry differs from the saved and the default values in every case, so the
    // result shows which source each number came from.
    core::WindowGeometry w{500, 600, 1111, 2222, 0};  // where the window is now
    // The last two arguments are the start size. The 7 and 8 before them turn up in none of the
    // expected positions.
    core::RestoreWindowPlacement(w, 4, c.keepSize, 7, 8, 10000, 7000);
    EXPECT_EQ(w.Left, c.expected.Left);
    EXPECT_EQ(w.Top, c.expected.Top);
    EXPECT_EQ(w.Width, c.expected.Width);
    EXPECT_EQ(w.Height, c.expected.Height);
}

// A saved width of 0 or a cleared remember flag leaves the position at 500,600, and the size
// becomes the start size unless keepSize is set. A saved Left of 15260 stays while 15300 goes to
// 0, so the limit lies between them. With several monitors no such correction is made. Shift
// replaces only the size: the saved position is still taken and then corrected, which gives 0,0
// and not 500,600.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(
        PlacementCase{"SavedPlacementApplied",
                      1000,
                      2000,
                      5000,
                      4000,
                      1,
                      0,
                      0,
                      false,
                      {1000, 2000, 5000, 4000, 0}},
        PlacementCase{"ZeroWidthGivesDefaultSizeKeepsPosition",
                      1000,
                      2000,
                      0,
                      4000,
                      1,
                      0,
                      0,
                      false,
                      {500, 600, 10000, 7000, 0}},
        PlacementCase{"ZeroWidthWithKeepSizeKeepsCurrentSize",
                      1000,
                      2000,
                      0,
                      4000,
                      1,
                      0,
                      1,
                      false,
                      {500, 600, 1111, 2222, 0}},
        PlacementCase{"NotRememberedTakesStartSizeOnly",
                      1000,
                      2000,
                      5000,
                      4000,
                      0,
                      0,
                      0,
                      false,
                      {500, 600, 10000, 7000, 0}},
        PlacementCase{"LeftPastScreenEdgeGoesToZero",
                      15300,
                      2000,
                      5000,
                      4000,
                      1,
                      0,
                      0,
                      false,
                      {0, 2000, 5000, 4000, 0}},
        PlacementCase{"LeftJustInsideStays",
                      15260,
                      2000,
                      5000,
                      4000,
                      1,
                      0,
                      0,
                      false,
                      {15260, 2000, 5000, 4000, 0}},
        PlacementCase{
            "NegativeTopGoesToZero", 100, -10, 5000, 4000, 1, 0, 0, false, {100, 0, 5000, 4000, 0}},
        PlacementCase{"SeveralMonitorsKeepOffScreenPosition",
                      15300,
                      -10,
                      5000,
                      4000,
                      1,
                      0,
                      0,
                      true,
                      {15300, -10, 5000, 4000, 0}},
        PlacementCase{"ShiftHeldTakesStartSizeButStillResetsOffScreen",
                      15300,
                      11500,
                      5000,
                      4000,
                      1,
                      -1,
                      0,
                      false,
                      {0, 0, 10000, 7000, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStore, SaveKeepsNormalPlacementOfMinimisedOrMaximisedWindow) {
    // The geometry holds fractions while the record holds whole numbers: 3000.6 becomes 3001, and
    // both 200.5 and 4000.5 go down to the even neighbour.
    core::SaveWindowPlacement({100.4f, 200.5f, 3000.6f, 4000.5f, 0}, 6);
    auto p = core::app().WindowPlacements[6];
    EXPECT_EQ(p.Left, 100);
    EXPECT_EQ(p.Top, 200);  // whole twips, ties to even
    EXPECT_EQ(p.Width, 3001);
    EXPECT_EQ(p.Height, 4000);
    // State 2 stores nothing but the state. The 50 by 50 is dropped and the width stays 3001, so
    // the normal size can be restored later.
    core::SaveWindowPlacement({0, 0, 50, 50, 2}, 6);
    EXPECT_EQ(core::app().WindowPlacements[6].State, 2);
    EXPECT_EQ(core::app().WindowPlacements[6].Width, 3001);
}

// --- wheel zoom sign

TEST_F(SettingsStore, WheelZoomSignFromModeFile) {
    // The folder is given with its closing slash, in the form in which a file name can be appended
    // directly.
    core::app().WorkFolder = dir_.string() + "/";
    // Only the first field counts, and it has to be the number 1 as a whole: "+1" and a quoted 1
    // are accepted, while "12" and the second field of "2,1" are not. Anything else gives -1.
    const std::pair<const char*, int16_t> cases[] = {
        {"-1,abc\r\n", -1}, {"+1,x\r\n", 1},  {"1\r\n", 1},       {"2,1\r\n", -1},
        {"0\r\n", -1},      {"text\r\n", -1}, {"\"1\",2\r\n", 1}, {"12\r\n", -1},
    };
    for (auto& [content, expected] : cases) {
        std::ofstream(dir_ / "tmlrun.ata", std::ios::binary) << content;
        // 5 is not a possible result, so a read that left the sign untouched would fail the check.
        core::app().WheelZoomSign = 5;
        core::ReadWheelZoomSign();
        EXPECT_EQ(core::app().WheelZoomSign, expected) << content;
    }
    std::filesystem::remove(dir_ / "tmlrun.ata");
    // A missing file gives the same -1 as an unreadable value. The sign is 1 or -1 from the last
    // case, so here the check only pins the result.
    core::ReadWheelZoomSign();
    EXPECT_EQ(core::app().WheelZoomSign, -1);
}

}  // namespace
