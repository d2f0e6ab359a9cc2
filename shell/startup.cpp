/*
 * Makes the decisions of program start: what the command line asks for, which data file and work
 * folder to use, whether the required files and the decimal symbol are acceptable, and where the
 * main window goes. ParseArguments turns the arguments into a CommandLine, whose `given` and
 * `path` later serve NamedDataPath and UnusableDataFileText. GetWorkFolder picks the folder from
 * which MakeWorkFilePaths derives the work files. Several functions take their file system lookups
 * as parameters, so the rules can be run without real files. Most lookups use error codes, so a
 * failed one counts as "not there" instead of throwing.
 */
#include "shell/startup.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "shell/version.h"
#include "core/cp932.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/run_error.h"
#include "core/text.h"
#include "platform/data_folder.h"
#include "platform/printable_name.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace fs = std::filesystem;

namespace app {

namespace {

// The text behind `name` in `switches` up to the next blank; false when `name` is absent.
// `switches` always ends in a blank.
bool SwitchValue(const std::string& switches, const std::string& name, std::string& value) {
    // The first match counts. In "/R+ /ALTA12 " the name "/R" is found at 0, the value starts at
    // 2, the blank is at 3, and the value is "+". A bare "/R " gives an empty value and still
    // returns true.
    const auto at = switches.find(name);
    if (at == std::string::npos) return false;
    const auto from = at + name.size();
    const auto blank = switches.find(' ', from);
    value = switches.substr(from, blank - from);
    return true;
}

// Value of one character of the "/ALTA" digits: ASCII or full-width digit, else 0.
// Returns the number of bytes the character takes.
size_t DigitAt(const std::string& s, size_t i, int16_t& digit) {
    const auto c = static_cast<unsigned char>(s[i]);
    digit = 0;
    if (c < 0x80) {
        if (c >= '0' && c <= '9') digit = static_cast<int16_t>(c - '0');
        return 1;
    }
    // The lead byte tells the length of a UTF-8 character. A stray continuation byte counts as one
    // byte, so the caller moves on in any case.
    size_t len = 1;
    if ((c & 0xE0) == 0xC0)
        len = 2;
    else if ((c & 0xF0) == 0xE0)
        len = 3;
    else if ((c & 0xF8) == 0xF0)
        len = 4;
    // A character cut off at the end of the text is shortened to what is there; the test for
    // length 3 below then keeps s[i + 1] and s[i + 2] inside the string.
    len = std::min(len, s.size() - i);
    // Full-width digits U+FF10..U+FF19 are EF BC 90..99.
    if (len == 3 && c == 0xEF && static_cast<unsigned char>(s[i + 1]) == 0xBC) {
        // The full-width ７ is EF BC 97, and 0x97 - 0x90 gives 7.
        const auto t = static_cast<unsigned char>(s[i + 2]);
        if (t >= 0x90 && t <= 0x99) digit = static_cast<int16_t>(t - 0x90);
    }
    return len;
}

}  // namespace

std::string FileMessageLine(const std::string& program, const std::string& path,
                            const std::string& text) {
    return program + ": " + platform::PrintableName(path) + ": " + platform::PrintableLine(text);
}

std::string LongPathName(const std::string& path) {
    if (path.empty()) return {};
    std::error_code ec;
    if (!fs::exists(path, ec)) return {};
    const auto full = fs::absolute(path, ec);
    if (ec) return {};
    return full.lexically_normal().string();
}

// Unlike LongPathName this also works for a file that does not exist: with /work as the current
// folder, "a/../b.tml" becomes "/work/b.tml". If the absolute path cannot be formed, the name is
// tidied as it stands.
std::string NamedPath(const std::string& name) {
    if (name.empty()) return {};
    std::error_code ec;
    const auto full = fs::absolute(name, ec);
    return (ec ? fs::path(name) : full).lexically_normal().string();
}

std::string NamedDataPath(const CommandLine& commandLine) {
    // `path` is empty when the lookup found no usable file; the name as typed then still yields a
    // path to show.
    return commandLine.path.empty() ? NamedPath(commandLine.given) : commandLine.path;
}

std::string DataFileLongPath(const std::string& path) {
    std::error_code ec;
    // Links are followed, so a link to a regular file is accepted, while a folder, a pipe or a
    // device gives an empty result.
    if (path.empty() || !fs::is_regular_file(path, ec)) return {};
    return LongPathName(path);
}

std::vector<std::string> ArgumentList(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // The program name at index 0 is left out. A null pointer becomes an empty argument, since a
    // std::string must not be built from null.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
    return arguments;
}

bool IsSwitchArgument(const std::string& argument) {
    if (!argument.starts_with("/R") && !argument.starts_with("/ALTA")) return false;
    std::error_code ec;
    // An argument that names an existing entry is a path even if it starts like a switch.
    // symlink_status does not follow links, so a link whose target is gone also counts as
    // existing.
    return !fs::exists(fs::symlink_status(argument, ec));
}

CommandLine ParseArguments(const std::vector<std::string>& arguments,
                           const std::function<std::string(const std::string&)>& longPath) {
    CommandLine out;
    auto pathAt = arguments.size();
    // Searching from the end makes the last argument that is not a switch the data file. For
    // {"/R+", "a.tml"} pathAt is 1 and `switches` becomes "/R+ "; only switches in front of the
    // file are collected.
    for (auto i = arguments.size(); i-- > 0;) {
        if (!IsSwitchArgument(arguments[i])) {
            pathAt = i;
            break;
        }
    }
    std::string switches;
    for (size_t i = 0; i < std::min(pathAt, arguments.size()); ++i) {
        if (IsSwitchArgument(arguments[i])) switches += arguments[i] + ' ';
    }
    if (pathAt == arguments.size()) {
        // No data file: every argument is a switch.
        for (const std::string& a : arguments) switches += a + ' ';
    } else {
        out.given = arguments[pathAt];
        // `given` is kept even when longPath finds nothing, so that UnusableDataFileText can name
        // what was typed.
        out.path = out.given.empty() ? std::string() : longPath(out.given);
    }

    std::string value;
    if (SwitchValue(switches, "/R", value)) {
        // Set for "/R-" whether or not a data file was found.
        out.unattended = value == "-";
        // A run switch without a usable file asks for the batch to be finished at once, and
        // autoCalcOption keeps its initial value. With a file, only "+" and "-" change it; a bare
        // "/R" does not.
        if (out.path.empty()) {
            out.finishBatchWithNoData = true;
        } else if (value == "+") {
            out.autoCalcOption = 1;
        } else if (value == "-") {
            out.autoCalcOption = -1;
        }
    }
    if (SwitchValue(switches, "/ALTA", value)) {
        size_t i = 0;
        // Each character fills one flag. For "1２" the first takes 1 byte and the second 3, giving
        // 1 and 2. A character that is no digit still uses up its flag with 0, flags beyond the
        // text keep their initial value, and surplus characters are ignored.
        for (size_t k = 0; k < out.altaOptionFlags.size() && i < value.size(); ++k) {
            i += DigitAt(value, i, out.altaOptionFlags[k]);
        }
    }
    return out;
}

std::string UnusableDataFileText(const std::string& given, const std::string& why) {
    if (given.empty()) return "tml: no data file named on the command line";
    std::string reason;
    std::error_code ec;
    const auto status = fs::status(given, ec);
    // A reason supplied by the caller wins over whatever the file system says now.
    if (!why.empty()) {
        reason = why;
    } else if (ec == std::errc::too_many_symbolic_link_levels) {
        // Asked before the existence test, which also fails for such a loop and would report it as
        // a missing file.
        reason = "a loop of symbolic links";
    } else if (!fs::exists(status)) {
        reason = "no such file";
    } else if (fs::is_directory(status)) {
        reason = "a folder, not a data file";
    } else if (!fs::is_regular_file(status)) {
        reason = "not a regular file";
    } else {
        reason = "the file could not be read";
    }
    return FileMessageLine("tml", given, reason);
}

// Finds a name regardless of upper and lower case and returns it as the folder spells it: asked
// for "DATA.TML", it returns "data.tml" if that is what is stored. An exact match is taken first;
// otherwise the first match in directory order, which is not sorted.
std::string StoredFileName(const std::string& path) {
    std::error_code ec;
    const fs::path p(path);
    if (fs::exists(p, ec)) return p.filename().string();
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    const std::string wanted = core::UpperCase(p.filename().string());
    // An error while opening or advancing ends the loop, so an unreadable folder gives an empty
    // name just like one without a match.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (core::UpperCase(name) == wanted) return name;
    }
    return {};
}

std::string ResolveDataPath(const std::string& path, const std::string& workFolder,
                            const std::function<std::string(const std::string&)>& storedName) {
    // A name without a dot is refused before any lookup. The test covers the file name alone, so a
    // dot in a folder name does not help.
    if (core::FileNamePart(path).find('.') == std::string::npos) return {};
    const auto slash = path.rfind('/');
    // "/d/a.tml" gives "/d/" with its slash kept; a bare "a.tml" is placed in the work folder.
    const std::string folder =
        slash == std::string::npos ? WithTrailingSlash(workFolder) : path.substr(0, slash + 1);
    const std::string name = storedName(path);
    if (name.empty()) return {};
    return folder + name;
}

bool FolderWritable(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
    // Creating a file in a folder needs search permission as well as write permission, hence both
    // flags.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string WithTrailingSlash(std::string folder) {
    // An empty text becomes "/", the root, so a caller that may hold no folder tests for that
    // first, as GetWorkFolder does with documentsFolder.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

bool ReadFirstLine(const std::string& path, std::string& line) {
    // A small file of the program's: only a regular file of reasonable size is read, so a FIFO
    // or device in its place is passed over at once.
    const platform::WholeFile file = platform::ReadRegularFile(path, platform::kMaxSmallFileBytes);
    if (file.fault != platform::FileReadFault::None) return false;
    // Without a line feed the whole content is the line. Cutting before the conversion is sound
    // because a line feed byte cannot be the second half of a CP932 character. An empty file
    // succeeds with an empty line; on failure `line` is left untouched.
    std::string raw = file.bytes.substr(0, file.bytes.find('\n'));
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    line = core::Cp932ToUtf8(raw);
    return true;
}

bool InstalledFolder(const std::string& appFolder) {
    std::error_code ec;
    return fs::exists(WithTrailingSlash(appFolder) + kInstalledMarkerName, ec);
}

// The working folder the program makes among the user's documents.
static std::string DocumentsWorkFolder(const std::string& documentsFolder) {
    return WithTrailingSlash(documentsFolder) + "TARMELIN";
}

std::string DataDialogFolder(const std::string& lastFolder, const std::string& workFolder,
                             const std::string& appFolder, const std::string& documentsFolder) {
    std::error_code ec;
    // The last folder is offered only while it still exists, for instance not after its drive was
    // removed.
    if (!lastFolder.empty() && fs::is_directory(platform::ResolvePath(lastFolder), ec))
        return lastFolder;
    // Compares the folders themselves and not their spelling, so a link or a different notation is
    // recognised. If the comparison fails, the work folder is used as it is.
    const bool programsOwn =
        !appFolder.empty() &&
        fs::equivalent(platform::ResolvePath(workFolder), platform::ResolvePath(appFolder), ec);
    if (!programsOwn || documentsFolder.empty()) return workFolder;
    const std::string own = DocumentsWorkFolder(documentsFolder);
    // The program's documents folder is used only if it is already there; creating it is left to
    // GetWorkFolder.
    if (fs::is_directory(platform::ResolvePath(own), ec)) return own + "/";
    return WithTrailingSlash(documentsFolder);
}

// Tries three places in order: the folder named in the pointer file, the program's own folder if
// it is not an installed one and is writable, and last a folder among the documents, created on
// demand. The result ends in a slash. When none can be had, a RunError is thrown.
std::string GetWorkFolder(const std::string& appFolder, const std::string& documentsFolder,
                          const std::function<bool(const std::string&)>& writable,
                          std::string* passedOver) {
    const std::string app = WithTrailingSlash(appFolder);
    std::error_code ec;
    const std::string pointer = app + "$wp$.tdf";
    if (fs::exists(pointer, ec)) {
        std::string line;
        // An unreadable or empty pointer file names nothing; the rules below then decide. A
        // folder it names that is not there or cannot be written is passed over the same way:
        // no work file could be made in it.
        if (ReadFirstLine(pointer, line)) {
            line = core::Trim(line);
            if (!line.empty()) {
                if (writable(line)) return WithTrailingSlash(line);
                // Reported only for a folder that was named but refused, so the caller can tell
                // the user with WorkFolderPassedOverText; a null pointer means nobody asks.
                if (passedOver) *passedOver = line;
            }
        }
    }
    if (!InstalledFolder(app) && writable(app)) return app;
    if (documentsFolder.empty()) {
        throw core::RunError(core::errors::kPathNotFound,
                             "作業フォルダを決められません（ドキュメントフォルダがありません）");
    }
    const std::string own = DocumentsWorkFolder(documentsFolder);
    fs::create_directories(own, ec);
    // The folder's presence decides, not the result of creating it, so one that already existed is
    // accepted too.
    if (!fs::is_directory(own, ec)) {
        throw core::RunError(core::errors::kPathNotFound,
                             "作業フォルダを作成できません（" + own + "）");
    }
    return own + "/";
}

std::string WorkFolderPassedOverText(const std::string& program, const std::string& appFolder,
                                     const std::string& named, const std::string& used) {
    return FileMessageLine(program, WithTrailingSlash(appFolder) + "$wp$.tdf",
                           "names the work folder \"" + named +
                               "\", which does not exist or cannot be written; the work folder "
                               "is " +
                               used);
}

WorkFilePaths MakeWorkFilePaths(const std::string& workFolder) {
    const std::string w = WithTrailingSlash(workFolder);
    // The names are assigned to the members of WorkFilePaths by position, so this order must match
    // their declaration.
    return {w + "PRINT.TMP", w + "PRINTT.TMP", w + "PRINTU.TMP", w + "MESSAGE.TMP",
            w + "PRINTK.TMP"};
}

const std::array<const char*, 2>& RequiredFileNames() {
    // The string and geometry libraries of the original installation are built in here;
    // only the two column figures must lie beside the program.
    static const std::array<const char*, 2> names{"hashiraA.WMF", "hashiraB.WMF"};
    return names;
}

std::string FirstMissingRequiredFile(const std::string& appFolder,
                                     const std::function<bool(const std::string&)>& exists) {
    const std::string app = WithTrailingSlash(appFolder);
    for (const char* name : RequiredFileNames()) {
        const std::string full = app + name;
        // Returns the full path, since MissingFileMessage shows it to the user; an empty result
        // means that everything is present.
        if (!exists(full)) return full;
    }
    return {};
}

std::string MissingFileMessage(const std::string& fullPath) {
    return "ファイルが見つかりません。（" + fullPath + "）\r\nインストールをやり直してください。";
}

bool DecimalSymbolUsable(const std::string& decimalSymbol) {
    // Only the first byte is compared; an empty symbol is refused.
    return !decimalSymbol.empty() && decimalSymbol[0] == '.';
}

const char* const kDecimalSymbolMessage = "小数点の記号として . (ピリオド)以外は使用出来ません。";

bool CheckRequiredFiles(const std::string& appFolder) {
    const std::string missing = FirstMissingRequiredFile(appFolder, [](const std::string& f) {
        std::error_code ec;
        return fs::exists(f, ec);
    });
    if (missing.empty()) return true;
    platform::ui().MessageBox(MissingFileMessage(missing), kProgramName, platform::BoxButtons::Ok,
                              platform::BoxIcon::Critical);
    return false;
}

bool CheckDecimalSymbol(const std::string& decimalSymbol) {
    if (DecimalSymbolUsable(decimalSymbol)) return true;
    platform::ui().MessageBox(kDecimalSymbolMessage, kProgramName, platform::BoxButtons::Ok,
                              platform::BoxIcon::Critical);
    return false;
}

std::string UserDecimalSymbol() {
    // The empty name selects the locale of the user's environment. It is loaded as a separate
    // object, so the number format of the running process does not change.
    locale_t user = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) return ".";  // unknown locale: the C one applies
    const char* radix = ::nl_langinfo_l(RADIXCHAR, user);
    // Copied into a string because the pointer belongs to the locale, which is freed next.
    std::string symbol = radix ? radix : "";
    ::freelocale(user);
    return symbol;
}

int32_t DragThreshold(int32_t systemDragPixels, double twipsPerPixel) {
    // Two pixels are added to the system's distance before the conversion: 10 pixels at 15 twips
    // each give (10 + 2) * 15 = 180.
    return core::ToLong((static_cast<double>(systemDragPixels) + 2.0) * twipsPerPixel);
}

WindowRect MainWindowPlacement(const PlacementInputs& in) {
    WindowRect r = in.current;
    // Holding Shift sets the remembered placement aside. The window then keeps its current
    // position and gets a width of 10000 and nine tenths of the screen height, so a height of
    // 12000 gives 10800.
    if (!in.shiftHeld && in.rememberWindowSizes) {
        r = in.saved;
    } else {
        r.width = 10000;
        r.height = core::ToLong(0.9 * static_cast<double>(in.screenHeight));
    }
    // At least 100 units must remain between the saved corner and the far screen edge: with a
    // width of 15360 a saved left of 15300 exceeds 15260 and becomes 0, as does a negative one.
    // With a virtual screen such positions are kept, since they may lie on another monitor.
    if (!in.hasVirtualScreen) {
        // The saved record decides, not the window: it may lie on a monitor now gone.
        if (in.saved.left > in.screenWidth - 100 || in.saved.left < 0) r.left = 0;
        if (in.saved.top > in.screenHeight - 100 || in.saved.top < 0) r.top = 0;
    }
    return r;
}

}  // namespace app
