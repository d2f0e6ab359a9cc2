/*
 * Turns the command line into a data path, prepares the program's shared state and works out where
 * its main window goes. The set-up writes into core::app() and subShell(), leaves at the first
 * check that fails, and opens the data only after the tables are filled. Its questions about disk
 * space and locale go through SubStartChecks, so a caller can supply other answers.
 */
#include "sub/program/sub_startup.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "core/app_state.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "sub/design/ground_design.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_file.h"
#include "sub/program/sub_main_form.h"

namespace sub {

namespace {

// The result is false in every case, so a failed check can show its box and end the set-up in one
// return statement.
bool StartBox(const std::string& text) {
    platform::ui().MessageBox(text, kProgramTitle, platform::BoxButtons::Ok,
                              platform::BoxIcon::Critical);
    return false;
}

// Drops every double quote, inner ones too, not just a surrounding pair.
std::string WithoutQuotes(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    return text;
}

}  // namespace

std::string SubCommandLinePath(const std::vector<std::string>& arguments,
                               const std::string& workFolder) {
    std::string joined;
    for (const std::string& a : arguments) joined += (joined.empty() ? "" : " ") + a;
    // Trimming comes before the quotes go, so blanks just inside a quoted path stay in it.
    const std::string given = WithoutQuotes(core::Trim(joined));
    if (given.empty()) return {};
    const std::string longPath = app::DataFileLongPath(given);
    if (longPath.empty()) return {};
    // A bare name is taken in the work folder, under the name the file system stores.
    return app::ResolveDataPath(longPath, workFolder, app::StoredFileName);
}

SubStartChecks DefaultSubStartChecks() {
    SubStartChecks c;
    c.freeSpace = [](const std::string& folder) { return platform::FreeSpace(folder); };
    c.decimalSymbol = [] { return app::UserDecimalSymbol(); };
    return c;
}

bool InitSubApplication(const std::string& path, const SubStartChecks& checks) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    auto& a = core::app();
    a.ProgramTitle = kProgramTitle;
    a.ProductName = kProgramTitle;
    a.ReportFontGothic = "ＭＳ ゴシック";
    a.ReportFontMincho = "ＭＳ 明朝";
    auto& shell = subShell();
    shell.PrintTempFile = core::WorkFilesFolder() + "prints.tmp";
    shell.MessageTempFile = core::WorkFilesFolder() + "messages.tmp";
    shell.TempDrive = platform::TempFolder();

    const std::string missing = FirstMissingTemplate(a.AppFolder);
    if (!missing.empty()) return StartBox(app::MissingFileMessage(missing));
    // An empty freeSpace function counts as an unknown amount, and an unknown amount passes;
    // exactly 4000000 bytes pass too.
    const std::optional<uint64_t> free =
        checks.freeSpace ? checks.freeSpace(a.WorkFolder) : std::nullopt;
    if (free && *free < kSubMinimumFreeBytes)
        return StartBox("ディスクの空き容量が足りません。（ドライブ" + a.WorkFolder + ":）");
    if (!app::CheckDecimalSymbol(checks.decimalSymbol ? checks.decimalSymbol() : std::string(".")))
        return false;

    a.MessageWindowOpen = 0;
    a.GeneralItemsWindowOpen = 0;
    shell.OutTextOpen = 0;
    shell.MemberWindowOpen = 0;
    // The arrays and tables must be ready before the data file is opened below. A failed check
    // above returns before they are touched.
    InitMemberArray();
    InitSubTables();
    OpenSubDataFile(path, !path.empty());
    return true;
}

app::WindowRect SubMainWindowPlacement(const app::WindowRect& saved, const app::WindowRect& current,
                                       bool shiftHeld, bool rememberSizes, int32_t screenWidth,
                                       int32_t screenHeight, bool hasVirtualScreen) {
    app::WindowRect r = current;
    if (!shiftHeld && rememberSizes) {
        r = saved;
    } else {
        // Only the size is replaced here; left and top stay those of `current`. A screen height of
        // 12000 gives a window height of 7200.
        r.width = 10000;
        r.height = static_cast<int32_t>(0.6 * static_cast<double>(screenHeight));
    }
    // With a screen width of 15000, a left of 14900 is kept and 14901 becomes 0. Width and height
    // are not limited.
    if (!hasVirtualScreen) {
        if (r.left < 0 || r.left > screenWidth - 100) r.left = 0;
        if (r.top < 0 || r.top > screenHeight - 100) r.top = 0;
    }
    return r;
}

void MakeSlabTemplates() {
    for (int16_t fixity : {0, 1, 2, 4}) DrawSlabFigureMetafile(fixity);
}

}  // namespace sub
