#pragma once
// Start-up of the main program that needs no window: the command line, the working folder,
// the work-file names, the required files and the placement of the main window.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app {

// Long form of a path; empty when no such file or folder exists. On Linux a path has no
// short form, so this is the path itself when it exists.
std::string LongPathName(const std::string& path);

// The same, but only for an existing regular file: a folder is never a data file.
std::string DataFileLongPath(const std::string& path);

// The path a name stands for, whether or not anything is there: absolute (taken from the
// current folder) and without "." and ".." parts; empty for the empty text. What a second start
// hands over and what a drop names, so that the open can say which file it did not find.
std::string NamedPath(const std::string& name);

// What the command line asks for.
struct CommandLine {
    std::string given;           // the data-file argument as the shell passed it, or empty
    std::string path;            // long path of an existing data file, or empty
    int16_t autoCalcOption = 0;  // 0 none, 1 "/R+", -1 "/R-"
    std::array<int16_t, 6> altaOptionFlags{1, 0, 0, 0, 0, 0};  // digits of "/ALTA"
    // "/R" was given but no usable data file: the caller writes 1 into "AutoCal.end" and
    // ends the program without showing anything.
    bool finishBatchWithNoData = false;
    // "/R-" was given: the run shows no window and opens no box, whatever becomes of the file.
    bool unattended = false;
};

// The file a start names for the window to open: the long path of the data file, else, when
// a name was given that is no usable file (missing, a folder, a FIFO), that name as NamedPath
// gives it, so that the open tells why it cannot read it; empty when nothing was named.
std::string NamedDataPath(const CommandLine& commandLine);

// The arguments after the program name, as the shell passed them (argv[1..]).
std::vector<std::string> ArgumentList(int argc, const char* const* argv);

// True for an argument that is one of the program's switches: it begins with "/R" or
// "/ALTA" and names nothing on disk (a Linux path may begin with "/R" too).
bool IsSwitchArgument(const std::string& argument);

// Reads the arguments as the shell passed them, so that a file name may hold any character:
//   - the data file is the last argument that is not a switch; switches after it are
//     ignored, and so are other words before it;
//   - the switches before the data file count: "/R+" calculate and show, "/R-" calculate
//     without a window, "/ALTA" then digits. A switch name is found anywhere in them (the
//     first occurrence, letter case counting) and its value runs up to the next blank.
// `longPath` gives the long form of a path, empty when the file does not exist.
CommandLine ParseArguments(
    const std::vector<std::string>& arguments,
    const std::function<std::string(const std::string&)>& longPath = DataFileLongPath);

// One line for standard error telling of a file: "<program>: <path>: <text>", the path
// escaped (platform::PrintableName) and the text on one line, escaped the same way
// (platform::PrintableLine): a name inside the text is given as it stands.
std::string FileMessageLine(const std::string& program, const std::string& path,
                            const std::string& text);

// Why a command-line run cannot use the data file `given` (empty when none was named): one
// line for standard error naming the path. `why` is the reason when the caller knows it (what
// the reader said when it refused the file); else the file system tells (missing, a folder).
std::string UnusableDataFileText(const std::string& given, const std::string& why = {});

// The data path given on the command line resolved to the name the file system stores:
// a path without "." starts a new project (empty result); a path without a folder part
// is taken in `workFolder`. `storedName` gives the name of an existing file as stored.
std::string ResolveDataPath(const std::string& path, const std::string& workFolder,
                            const std::function<std::string(const std::string&)>& storedName);
// The file name of an existing path as stored (exact when it exists, else looked up
// without regard to letter case in its folder); empty when none is found.
std::string StoredFileName(const std::string& path);

// True when the process may create files in the folder.
bool FolderWritable(const std::string& folder);

// Appends "/" when the folder does not end in one.
std::string WithTrailingSlash(std::string folder);

// First line of a small text file (CP932 on disk, UTF-8 returned), without its line end.
// False when the file cannot be read: missing, not a regular file (a FIFO or device is passed
// over at once) or beyond platform::kMaxSmallFileBytes.
bool ReadFirstLine(const std::string& path, std::string& line);

// The file an install puts beside the programs: a folder that holds it is shared by every
// user of the machine and is never written into, whoever may write there.
inline constexpr const char* kInstalledMarkerName = "installed.tdf";
// True when `appFolder` holds that file.
bool InstalledFolder(const std::string& appFolder);

// The working folder, always ending in "/":
//   the first line of "$wp$.tdf" in `appFolder` when that file exists and names a folder
//   that is `writable`;
//   else `appFolder` when it is writable and no installed folder;
//   else `documentsFolder` + "/TARMELIN", created when missing.
// A folder the pointer file names that does not exist or cannot be written goes to
// `passedOver` (when given), for the caller to say so. Throws core::RunError when no usable
// folder results.
std::string GetWorkFolder(const std::string& appFolder, const std::string& documentsFolder,
                          const std::function<bool(const std::string&)>& writable = FolderWritable,
                          std::string* passedOver = nullptr);
// Where the dialogs that open and save a data file start: `lastFolder` (the folder of the last
// data file opened or saved) while it is a folder; else the working folder, unless that is the
// program's own folder `appFolder` (a program run where it was built or unpacked), which holds
// the designer's work no more than the installed folder does: then the folder "TARMELIN" of
// `documentsFolder` where it is one, else `documentsFolder` itself.
std::string DataDialogFolder(const std::string& lastFolder, const std::string& workFolder,
                             const std::string& appFolder, const std::string& documentsFolder);
// The one line for standard error telling that "$wp$.tdf" in `appFolder` names a work folder
// `named` that cannot be used, and which folder is used instead.
std::string WorkFolderPassedOverText(const std::string& program, const std::string& appFolder,
                                     const std::string& named, const std::string& used);

// The five work files of a run, all in the working folder.
struct WorkFilePaths {
    std::string reportFilePath;      // "PRINT.TMP"
    std::string reportFilePathT;     // "PRINTT.TMP"
    std::string beamResultFilePath;  // "PRINTU.TMP"
    std::string messageFilePath;     // "MESSAGE.TMP"
    std::string largeRatioFilePath;  // "PRINTK.TMP"
};
WorkFilePaths MakeWorkFilePaths(const std::string& workFolder);

// Files the program needs beside the executable, in the order they are checked.
const std::array<const char*, 2>& RequiredFileNames();
// Full path of the first required file missing from `appFolder`, or empty when all exist.
std::string FirstMissingRequiredFile(const std::string& appFolder,
                                     const std::function<bool(const std::string&)>& exists);
// The text of the box that ends the program when a required file is missing.
std::string MissingFileMessage(const std::string& fullPath);

// The program reads and writes numbers with "." whatever the user's locale; a locale whose
// decimal symbol is something else is refused at start with this text.
bool DecimalSymbolUsable(const std::string& decimalSymbol);
extern const char* const kDecimalSymbolMessage;

// The tests the program ends on at start. Each shows its error box through platform::ui()
// and returns false when the program must end.
bool CheckRequiredFiles(const std::string& appFolder);
bool CheckDecimalSymbol(const std::string& decimalSymbol);
// The decimal symbol of the user's locale (LC_NUMERIC from the environment), read without
// changing the program's own "C" numeric locale.
std::string UserDecimalSymbol();

// Distance in twips the mouse must move before a press counts as a drag: the system's drag
// distance in pixels + 2, times twips per pixel, rounded halves to even.
int32_t DragThreshold(int32_t systemDragPixels, double twipsPerPixel);

// Main-window placement at start, in twips.
struct WindowRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};
struct PlacementInputs {
    WindowRect saved;        // placement record 0
    WindowRect current;      // the window as loaded (left and top kept when not restored)
    bool shiftHeld = false;  // Shift held at start
    bool rememberWindowSizes = false;
    int32_t screenWidth = 0;  // primary screen, twips
    int32_t screenHeight = 0;
    bool hasVirtualScreen = false;  // the desktop spans more than the primary screen
};
WindowRect MainWindowPlacement(const PlacementInputs& in);

}  // namespace app
