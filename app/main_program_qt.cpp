#include "app/jww_link_command.h"
#include "app/main_program_qt.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QPointer>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <QElapsedTimer>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>
#include <clocale>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>

#include "app/box_watch.h"
#include "shell/guarded_application_qt.h"
#include "shell/handed_files_qt.h"
#include "app/env_settings_link_qt.h"
#include "app/calc_link.h"
#include "app/cedxm_link_qt.h"
#include "app/csv_dialog_qt.h"
#include "shell/file_dialogs_qt.h"
#include "app/general_items_link_qt.h"
#include "app/hanger_sheet.h"
#include "app/plan_grid_link_qt.h"
#include "app/main_form_qt.h"
#include "app/drawing_windows_qt.h"
#include "app/result_viewer_qt.h"
#include "shell/menus.h"
#include "shell/message_form_qt.h"
#include "app/program_state.h"
#include "shell/qt_support_qt.h"
#include "shell/shell_hooks.h"
#include "core/message_log.h"
#include "shell/shell_state.h"
#include "platform/link_rule.h"
#include "platform/single_instance.h"
#include "platform/single_instance_qt.h"
#include "shell/startup.h"
#include "app/summary_link_qt.h"
#include "shell/window_frame.h"
#include "platform/run_end.h"
#include "calc/beams/beam_lookups.h"
#include "calc/beams/old_check_beams.h"
#include "core/app_services.h"
#include "calc/driver/run_sequence.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "edit/member_edit.h"
#include "core/general_items.h"
#include "print/force_plan.h"
#include "print/print_form.h"
#include "print/storey_plan.h"
#include "print/sub_files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/run_error.h"
#include "datafile/project_file_state.h"
#include "datafile/read_file.h"
#include "platform/files.h"
#include "platform/printable_name.h"
#include "platform/private_folder.h"
#include "platform/qt_backends.h"
#include "platform/replacing_write.h"
#include "platform/ui.h"
#include "report_engine/line_engine.h"
#include "report/report_run.h"
#include "ui/planedit/plan_editor_qt.h"
#include "ui/common/window_placement_qt.h"

namespace app {

namespace {
// The sub program's version as the start asked it, while the program that asked lives.
SubProgramVersionQuery*& AskedSubVersion() {
    static SubProgramVersionQuery* asked = nullptr;
    return asked;
}
}  // namespace

StartedProgram::StartedProgram() = default;
StartedProgram::~StartedProgram() {
    if (subVersion && AskedSubVersion() == subVersion.get()) AskedSubVersion() = nullptr;
    subVersion.reset();
    // The window goes before the host its commands use.
    server.reset();
    form.reset();
    files.reset();
    // The work folder goes last, with its member (OwnedWorkFolder).
}
StartedProgram::StartedProgram(StartedProgram&&) noexcept = default;
StartedProgram& StartedProgram::operator=(StartedProgram&&) noexcept = default;

namespace {

// Placement of the main window at start (twips), from placement record 0.
void PlaceMainWindow(MainForm& form, bool shiftHeld) {
    const double tpp = TwipsPerPixel(&form);
    PlacementInputs in;
    const std::optional<Placement> saved = settingsHooks().getPlacement(0);
    if (saved) in.saved = saved->rect;
    in.current = ToTwips(ui::FramePlacement(form), tpp);
    in.shiftHeld = shiftHeld;
    in.rememberWindowSizes = saved.has_value() && settingsHooks().rememberWindowSizes();
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect primary = screen->geometry();
        const QRect all = screen->virtualGeometry();
        in.screenWidth = ToTwips(primary, tpp).width;
        in.screenHeight = ToTwips(primary, tpp).height;
        in.hasVirtualScreen = all.width() > primary.width() || all.height() > primary.height();
    }
    const WindowRect r = MainWindowPlacement(in);
    const QRect pixels = ToPixels(r, tpp);
    // A top-level widget's position is its frame's: the title bar stands where the record says.
    form.move(pixels.topLeft());
    form.resize(pixels.width(), form.height());
    form.FitToBars();
}

void InitDragAndWheel() {
    auto& s = shell();
    const double tpp = TwipsPerPixel(nullptr);
    const int drag = QApplication::startDragDistance();
    core::app().DragThresholdX = DragThreshold(drag, tpp);
    core::app().DragThresholdY = DragThreshold(drag, tpp);
    s.WheelLinesPerNotch = static_cast<int16_t>(QApplication::wheelScrollLines());
}

// The real services behind the hooks of core and the data file whose owners sit above them
// (the beam design's lookup of a message's beam and its conversion of old member-check
// registrations, the plan editing's diagonal-wall normalisation, the screen), and the
// new-project reset. The main window installs its own when it exists (InstallWindowHooks).
void InstallServiceHooks() {
    InstallProjectReset();
    core::beamLookupHooks().FindBeamForMessage = calc::FindBeamForMessage;
    datafile::beamDesignHooks().convertOldCheckBeams = calc::ConvertReadCheckBeams;
    core::diagonalWallHooks().NormaliseDiagonalWalls = core::NormaliseDiagonalWalls;
    // The screen as the placement service sees it: the primary screen in twips, and whether
    // the desktop spans more than it.
    auto primary = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? ToTwips(screen->geometry(), TwipsPerPixel(nullptr)) : WindowRect{};
    };
    auto& screen = core::screenHooks();
    screen.ScreenWidthTwips = [primary] { return primary().width; };
    screen.ScreenHeightTwips = [primary] { return primary().height; };
    screen.HasVirtualScreen = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return false;
        const QRect all = screen->virtualGeometry();
        const QRect one = screen->geometry();
        return all.width() > one.width() || all.height() > one.height();
    };
    screen.ScreenTwipsPerPixelX = [] { return static_cast<float>(TwipsPerPixel(nullptr)); };
    screen.ScreenTwipsPerPixelY = [] { return static_cast<float>(TwipsPerPixel(nullptr)); };
    screen.SystemWheelScrollLines = [] {
        return static_cast<int32_t>(QApplication::wheelScrollLines());
    };
    // The report line engine, with the run's work files, and the print items.
    report::InstallReportHooks();
    report::subProgramHooks().SubProgramVersion = [] {
        if (SubProgramVersionQuery* asked = AskedSubVersion()) asked->Result();
        // A report that names no version says why in its message log, once.
        const std::string& missing = shell().SubProgramVersionMissing;
        if (!missing.empty()) {
            const std::string line = SubProgramVersionMissingLine(missing);
            if (core::app().MessageText.find(line) == std::string::npos) core::AddMessageLine(line);
        }
        return shell().SubProgramVersion;
    };
    auto& engine = report::engine::lineEngine();
    engine.ReportFilePath = shell().workFiles.reportFilePath;
    engine.LargeRatioFilePath = shell().workFiles.largeRatioFilePath;
    engine.ReportFilePathT = shell().workFiles.reportFilePathT;
    engine.SpoolFreeSpace = [] { return platform::FreeSpace(shell().SpoolFolder); };
    // The figures the report pages of the calculation draw.
    print::InstallStoreyPlanService();
    print::InstallForcePlanService();
    // The sub program's result files name timber kinds the calculation marks as used.
    print::InstallSubProgramLink();
    // The program's printer (a scripted catalogue without a window system) behind the report
    // engine, and the print dialog's choice of the column and beam table forms.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
        platform::SetPrinterDevice(platform::MakeQtPrinterDevice());
    print::InstallProgramPrinter();
    print::InstallTableFormServices();
    print::LoadPrintForm();
}

// A command-line run ("/R-", "/R+") ends at once on a request to end, whatever it is doing
// and whatever box is open: no one waits at a window for it, and a calculation does not look
// at the event loop. The handler (platform::EndRunOnSignals) is installed before anything else
// the run does, once "AutoCal.end" is named, and stays to its end; it takes away what the run
// made, leaves 1 in "AutoCal.end" (a run that did not reach its end), and says so on the
// error output.

// From now on a signal leaves 1 in "AutoCal.end" of `endMarkerFolder`.
void NameEndMarker(const std::string& endMarkerFolder) {
    const std::string file = AutoCalEndPath(endMarkerFolder);
    platform::NameEndMarker(file, " 1 \r\n", FileMessageLine("tml", file, "cannot be written"));
}

// Where "AutoCal.end" goes, named before the window system starts (which takes the first tens
// of milliseconds of a run): the working folder as the start finds it again later. Nothing
// when it cannot be found yet; the start then names it or tells why not.
void NameEndMarkerAtOnce() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return;
    try {
        NameEndMarker(GetWorkFolder(program.parent_path().string(), platform::DocumentsFolder()));
    } catch (const std::exception&) {
    }
}

// The window a request to end shuts down, once it is made.
QPointer<MainForm>& EndingForm() {
    static QPointer<MainForm> form;
    return form;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Every start keeps its work files (the report's texts, the message file, the beam figures) in
// a folder of its own, made in the temporary folder and removed when the program ends, so that
// no file of the user's, whatever its name, is written over or taken away, and a window or
// another run never shows, overwrites or deletes them. "AutoCal.end" stays in the working
// folder the caller knows. Empty when no folder could be made; `why` then tells why.
// The folder of a command-line run is made and its tidy armed with the signals held: a signal
// from then on takes it away. A window takes its folder away as it shuts down.
OwnedWorkFolder MakeOwnWorkFolder(const std::string& temporaryFolder, bool commandLineRun,
                                  std::string& why) {
    if (!commandLineRun)
        return OwnedWorkFolder(MakeWindowWorkFolder("tml-work-", temporaryFolder, why));
    const platform::SignalsHeld held;
    const std::string folder = platform::MakePrivateFolder("tml-run-", why, temporaryFolder);
    if (folder.empty()) return {};
    platform::RunTidy tidy;
    tidy.folders.push_back(folder);
    platform::ArmRunTidy(std::move(tidy));
    return OwnedWorkFolder(WithTrailingSlash(folder));
}

}  // namespace

// What the data-file layer and the core services tell the window: the caption, the recent
// files of the file menu, the end of the program and whether the window takes input.
void InstallWindowHooks(MainForm& form) {
    MainForm* formPtr = &form;
    // A "P|" message leads to the framing plan, its beam selected in beam mode on its level,
    // and the beam's property dialog.
    messageLogHooks().logReplaced = [formPtr] { formPtr->RefreshMessageWindow(); };
    messageLogHooks().openMessageMember = [formPtr](int32_t line) {
        const core::CalcMessageLink* l = core::MessageLinkOfLine(line);
        if (l == nullptr) return;
        const core::CalcMessageLink link = *l;
        if (ui::planedit::PlanEditorWindow* plan = ShowPlanEditorWindow(*formPtr))
            plan->Editor().PopupHari(link.Level, link.X1, link.Y1, link.X2, link.Y2);
    };
    auto& mainWindow = core::mainWindowHooks();
    // Panel 1 of the status bar (the plan editor's undo hint).
    mainWindow.SetStatusText = [formPtr](const std::string& text) {
        core::app().StatusText = text;
        formPtr->SetStatusText(text);
    };
    mainWindow.SetMainCaption = [formPtr](const std::string& caption) {
        core::app().MainCaption = caption;
        formPtr->SetCaption(caption);
    };
    mainWindow.SetRecentMenuItem = [formPtr](int n, const std::string& caption, bool visible) {
        if (n < 0 || n > 4) return;
        auto& item = shell().menus.Item({"FileArrItem", n});
        item.visible = visible;
        if (n > 0) item.caption = caption;
        formPtr->ApplyMenuState();
    };
    // The result commands follow the results; the window shows each change at once, also
    // when it comes from outside a command (an input window, the calculation driver).
    auto follow = [formPtr](void (*event)(MenuState&)) {
        event(shell().menus);
        formPtr->ApplyMenuState();
    };
    mainWindow.SetResultCommandsEnabled = [follow](bool enabled) {
        core::app().ResultCommandsEnabled = enabled;
        if (enabled) return;
        shell().LastRun.reset();  // the results no longer stand
        follow(OnResultsInvalidated);
    };
    mainWindow.ResetResultCommands = [follow] {
        core::app().ResultCommandsEnabled = false;
        shell().LastRun.reset();
        follow(OnProjectReset);
    };
    mainWindow.CalculationStarted = [follow] { follow(OnCalculationStart); };
    mainWindow.CalculationEnded = [follow] { follow(OnCalculationEnd); };
    report::resultCommandHooks().EnableResultCommands =
        [formPtr](const report::ReportRunFlags& flags) {
            core::app().ResultCommandsEnabled = true;
            OnReportRunEnd(shell().menus, flags.RunMode,
                           core::general().Routes.AllowableStressRoute, flags.MemberDesignDone);
            formPtr->ApplyMenuState();
        };
    // Unloading the message window closes it (which keeps its text in its file); the other
    // work windows are not part of this window yet.
    auto& windows = core::workWindowHooks();
    windows.UnloadWindow = [formPtr, others = windows.UnloadWindow](core::WorkWindow window) {
        if (window == core::WorkWindow::MessageForm) {
            if (MessageForm* messages = formPtr->MessageWindow()) {
                messages->close();
                return;
            }
        }
        others(window);
    };
    auto& data = datafile::dataFileHooks();
    data.endProgram = [] { programHooks().endProgram(); };
    // The recent files as the settings hold them at start.
    ApplyRecentFiles(shell().menus, projectDataHooks().recentFiles());
}

namespace {

// The line of a start whose file was sent to the running instance but not taken: the window
// may never open it.
void TellNoAnswer(const std::string& handed) {
    std::cerr << (handed.empty() ? std::string("tml: the running program did not answer in time")
                                 : FileMessageLine("tml", handed,
                                                   "handed to the running program, which did "
                                                   "not answer in time"))
              << "\n";
}

// One start of the window program, in the order its steps must come. A step that ends the
// start gives false and leaves the exit code in the outcome; what the start made so far goes
// with this object (the window before the work folder, the work folder before the turn).
class MainStart {
  public:
    explicit MainStart(const StartOptions& options)
        : options_(options),
          commandLine_(options.commandLine ? *options.commandLine
                                           : ParseArguments(options.arguments)),
          commandLineRun_(commandLine_.autoCalcOption != 0 || commandLine_.finishBatchWithNoData),
          handed_(NamedDataPath(commandLine_)) {}

    StartOutcome Run();

  private:
    bool HandOverToRunningInstance();
    bool SettleFolders();
    bool TakeOwnWorkFolder();
    bool PrepareProgram();
    void AskSubProgramVersion();
    void MakeMainWindow();
    bool OpenFirstProject();
    bool ListenForLaterStarts();
    bool EndRunWithoutData(const std::string& why);

    const StartOptions& options_;
    const CommandLine commandLine_;
    // A command-line run is a program of its own: it calculates exactly the file it was
    // started with, so it neither hands that file to a running instance nor listens for
    // another start's.
    const bool commandLineRun_;
    // A start with a window hands its data file, named in full as this start sees it, to the
    // running instance and ends; two starts at the same moment take turns (the turn is held
    // until this start listens), so one of them becomes the instance.
    platform::InstanceLock turn_;
    const std::string handed_;
    // The data file the start opens (empty: a new project).
    std::string path_;
    StartOutcome out_;
    StartedProgram program_;
};

StartOutcome MainStart::Run() {
    if (!HandOverToRunningInstance()) return std::move(out_);
    if (options_.onOwnStart) options_.onOwnStart();
    if (!SettleFolders()) return std::move(out_);
    shell().workFiles = MakeWorkFilePaths(core::WorkFilesFolder());
    InstallServiceHooks();
    InstallCalculationHooks();

    const core::BusyScope busy;

    if (!PrepareProgram()) return std::move(out_);
    AskSubProgramVersion();
    MakeMainWindow();
    if (!OpenFirstProject()) return std::move(out_);
    if (!ListenForLaterStarts()) return std::move(out_);

    MainForm& form = *program_.form;
    if (shell().AutoCalcOption != 0) form.RunCommand({"CalcItem", 0});
    if (shell().AutoCalcOption != -1) form.show();
    out_.goOn = true;
    out_.program = std::move(program_);
    return std::move(out_);
}

// The running instance takes the file over, or this start takes the turn to become it.
bool MainStart::HandOverToRunningInstance() {
    if (commandLineRun_ || options_.instanceServerName.isEmpty()) return true;
    turn_.SetWait(options_.turnWaitMs, {});
    platform::TellTheWait(turn_, "tml");
    switch (platform::HandOverOrTakeTurn(turn_, options_.instanceServerName, handed_)) {
        case platform::HandOverResult::Delivered:
            return false;
        case platform::HandOverResult::NoAnswer:
            TellNoAnswer(handed_);
            out_.exitCode = 1;
            return false;
        case platform::HandOverResult::NoInstance:
            if (!turn_.Held())
                platform::TellWithoutTurn(turn_, "tml", projectDataHooks().productName());
            break;
    }
    return true;
}

// The program's folder, the working folder, where "AutoCal.end" goes, the spool folder and
// the program's own work folder.
bool MainStart::SettleFolders() {
    auto& s = shell();
    auto& a = core::app();
    // The placement service restores no saved size while Shift was held.
    a.StartShiftHeld = options_.shiftHeld ? -1 : 0;
    a.AppFolder = WithTrailingSlash(options_.appFolder);
    try {
        std::string passedOver;
        a.WorkFolder = options_.workFolder.empty()
                           ? GetWorkFolder(a.AppFolder, platform::DocumentsFolder(), FolderWritable,
                                           &passedOver)
                           : WithTrailingSlash(options_.workFolder);
        if (!passedOver.empty())
            std::cerr << WorkFolderPassedOverText("tml", a.AppFolder, passedOver, a.WorkFolder)
                      << "\n";
    } catch (const core::RunError& e) {
        platform::ui().MessageBox(e.text, projectDataHooks().productName(),
                                  platform::BoxButtons::Ok, platform::BoxIcon::Critical);
        out_.exitCode = 1;
        return false;
    }
    s.endMarkerFolder = a.WorkFolder;
    if (commandLineRun_) NameEndMarker(s.endMarkerFolder);
    // The temporary folder as every program of the system takes it (platform::TempFolder);
    // empty when there is none, and the work folder then tells why.
    const std::string temporary = platform::TempFolder();
    s.SpoolFolder = temporary.empty() ? temporary : WithTrailingSlash(temporary);
    return commandLine_.finishBatchWithNoData || TakeOwnWorkFolder();
}

bool MainStart::TakeOwnWorkFolder() {
    auto& s = shell();
    auto& a = core::app();
    std::string why;
    program_.ownWorkFolder = MakeOwnWorkFolder(s.SpoolFolder, commandLineRun_, why);
    if (program_.ownWorkFolder.Empty()) {
        std::cerr << "tml: no work folder of the program's own can be made (" << why << ")\n";
        if (commandLineRun_ && !WriteAutoCalEnd(s.endMarkerFolder, 1))
            std::cerr << FileMessageLine("tml", AutoCalEndPath(s.endMarkerFolder),
                                         "cannot be written")
                      << "\n";
        if (!commandLineRun_)
            platform::ui().MessageBox("作業ファイルのフォルダを作成できません。（" + why + "）",
                                      projectDataHooks().productName(), platform::BoxButtons::Ok,
                                      platform::BoxIcon::Critical);
        out_.exitCode = 1;
        return false;
    }
    // A run from the command line has nothing of the working folder's but "AutoCal.end".
    if (commandLineRun_) a.WorkFolder = program_.ownWorkFolder.Path();
    a.OwnWorkFolder = program_.ownWorkFolder.Path();
    return true;
}

// "/R" without a usable data file: the run tells why, and the caller reads 1 from
// "AutoCal.end".
bool MainStart::EndRunWithoutData(const std::string& why) {
    std::cerr << UnusableDataFileText(commandLine_.given, why) << "\n";
    FinishBatchRun(1, true);
    out_.exitCode = shell().ExitStatus;
    return false;
}

// The menus, the settings, the command line with the data file it names, the data model and
// the tables, and the checks of the files and the number form the program needs.
bool MainStart::PrepareProgram() {
    auto& s = shell();
    auto& a = core::app();
    ApplyStartupMenus(s.menus, FileExists(a.AppFolder + "Kankeisha.ttt"));
    settingsHooks().loadSettings();

    if (commandLine_.finishBatchWithNoData) return EndRunWithoutData({});
    ApplyCommandLine(commandLine_);
    // A name without a folder is looked for in the working folder the caller knows.
    path_ = ResolveDataPath(commandLine_.path, s.endMarkerFolder, StoredFileName);
    if (s.AutoCalcOption != 0 && path_.empty()) {
        // A name without "." would start a new project: a run calculates only its own file.
        return EndRunWithoutData("a name without \".\" is not a data file");
    }

    // Application initialisation.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    dataFileServiceHooks().allocateDataModel();
    programHooks().initApplicationTables();
    if (!programHooks().checkRequiredFiles(a.AppFolder) ||
        !CheckDecimalSymbol(UserDecimalSymbol())) {
        // The box has told why; a command-line run still ends with its marker.
        if (s.AutoCalcOption != 0) {
            FinishBatchRun(1, true);
        }
        out_.exitCode = 1;
        return false;
    }
    InitDragAndWheel();
    // The choice lists and the canonical section list.
    core::FillChoiceLists();
    return true;
}

// The sub program's version is asked now and taken in when it comes: nothing of the start
// waits for it, and the first report that names it waits only when it has not come.
void MainStart::AskSubProgramVersion() {
    auto& s = shell();
    s.SubProgramVersion.clear();
    s.SubProgramVersionMissing.clear();
    program_.subVersion = std::make_unique<SubProgramVersionQuery>();
    AskedSubVersion() = program_.subVersion.get();
    program_.subVersion->Ask(core::app().AppFolder, options_.subVersionHangMs,
                             [](const SubProgramVersionFound& found) {
                                 shell().SubProgramVersion = found.text;
                                 shell().SubProgramVersionMissing = found.missing;
                             });
}

// The main window with its file host, its commands and the hooks that tell it what the
// layers below do, placed where its record says.
void MainStart::MakeMainWindow() {
    program_.files = std::make_unique<QtFileCommandHost>();
    CommandTable& table = options_.table ? *options_.table : commands();
    program_.form = std::make_unique<MainForm>(*program_.files, table);
    program_.files->SetDialogParent(program_.form.get());
    RegisterFileCommands(table, *program_.files);
    RegisterBatchCommands(table);
    RegisterGeneralItemsWindow(table, *program_.form);
    RegisterCedxmCommands(table, *program_.form);
    RegisterSummaryWindow(table, *program_.form);
    RegisterEnvSettingsDialog(table, *program_.form);
    RegisterJwwLinkCommand(table, *program_.files);
    MainForm& form = *program_.form;
    EndingForm() = &form;
    form.SetCaption(projectDataHooks().productName());
    PlaceMainWindow(form, options_.shiftHeld);
    InstallWindowHooks(form);
    InstallResultViewer(form, table);
    InstallDrawingWindows(form, table);
    RegisterPlanGridCommands(table, form);
    // The result commands of the insiders' menu.
    table.Register("csvItem", [&form](int) { ShowCsvDialog(&form, form.Files()); });
    table.Register("HariKanaItem", [](int) { PrintHangerHardwareSheet(); });
}

// The project the start opens: the named data file, or a new project.
bool MainStart::OpenFirstProject() {
    auto& s = shell();
    // A named file that is no usable file (missing, a folder, a FIFO) is still opened: the
    // open says why it cannot read it, and the window starts with a new project.
    const std::string opened = path_.empty() && s.AutoCalcOption == 0 && commandLine_.path.empty()
                                   ? NamedDataPath(commandLine_)
                                   : path_;
    std::string refusal;
    {
        const BoxWatch watch;
        program_.files->OpenDataFile(opened, !opened.empty());
        if (!opened.empty() && core::app().CurrentDataPath != opened) refusal = watch.LastFailure();
    }
    if (!refusal.empty() && s.AutoCalcOption == 0) program_.files->OpenDataFile("", false);
    if (s.AutoCalcOption != 0 && !refusal.empty()) {
        // The reader refused the file of a command-line run: there is no project of its own
        // to calculate.
        out_.toldOnStderr = refusal;
        return EndRunWithoutData(refusal);
    }
    programHooks().resetLoadPathTables();
    settingsHooks().readTmlrunMode();
    program_.form->ApplyMenuState();
    return true;
}

// From here on a second start hands its data file to this instance (a command-line run has
// no turn and never listens).
bool MainStart::ListenForLaterStarts() {
    if (commandLineRun_ || options_.instanceServerName.isEmpty()) return true;
    MainForm& form = *program_.form;
    MainForm* formPtr = &form;
    program_.server = std::make_unique<platform::SingleInstanceServer>(
        options_.instanceServerName, [formPtr](const std::string& received) {
            BringForward(*formPtr);
            formPtr->TakeHandedOverFile(received);
        });
    platform::InstanceWhy why;
    switch (platform::ListenOrHandOver(*program_.server, turn_, handed_, why)) {
        case platform::ListenOutcome::Listening:
            break;
        case platform::ListenOutcome::Delivered:
            // Another start without a turn listened first: the file is its now, and this
            // start ends before its window shows.
            return false;
        case platform::ListenOutcome::NoAnswer:
            TellNoAnswer(handed_);
            out_.exitCode = 1;
            return false;
        case platform::ListenOutcome::NotListening:
            // Later starts will not find this program, and one running may not have been
            // found: the user hears so before the window shows.
            std::cerr << "tml: cannot listen for a second start ("
                      << platform::PrintableLine(why.English()) << ")\n";
            platform::ui().MessageBox(platform::NotListeningText(why.Japanese()),
                                      projectDataHooks().productName(), platform::BoxButtons::Ok,
                                      platform::BoxIcon::Warning);
            program_.server.reset();
            break;
    }
    if (program_.server) {
        QObject::connect(&form, &MainForm::unloaded, program_.server.get(),
                         &platform::SingleInstanceServer::Close);
    }
    return true;
}

}  // namespace

StartOutcome StartMainProgram(const StartOptions& options) {
    MainStart start(options);
    return start.Run();
}

namespace {

// A request to end the window program (SIGTERM from the session or a kill, SIGINT from a
// terminal, SIGHUP when the terminal goes) shuts the main window down as closing it does, so
// the settings are kept and the work files deleted, without asking about unsaved changes:
// nobody may be there to answer (the session is ending, or there is no display). The event
// loop takes it, that of an open box or dialog too (platform::EndWindowOnSignals), and the
// program ends with 128 + the signal.
void CatchEndRequests() {
    platform::WindowEnd end;
    end.program = "tml";
    end.notSaved = [] {
        MainForm* form = EndingForm().data();
        if (form == nullptr || form->Unloaded() || !projectDataHooks().dataModified)
            return std::string();
        return platform::NotSavedText(projectDataHooks().dataModified(),
                                      core::app().CurrentDataPath);
    };
    end.shutdown = [] {
        if (MainForm* form = EndingForm().data()) form->EndOnRequest();
    };
    end.heldBelow = [] { return !HandedFiles::NothingRunning(); };
    platform::EndWindowOnSignals(std::move(end));
}

}  // namespace

int RunMainProgram(int argc, char** argv) {
    const std::vector<std::string> arguments = ArgumentList(argc, argv);
    // Read once: every later step of the start takes it from here, so that what the run is
    // never depends on whether a file exists at a later moment.
    const CommandLine commandLine = ParseArguments(arguments);
    const bool commandLineRun =
        commandLine.autoCalcOption != 0 || commandLine.finishBatchWithNoData;
    // A command-line run ends on a signal from here on (a window start from when it goes on
    // as the running instance). The end marker is named first: the first signal the handler
    // takes already leaves 1 in it.
    if (commandLineRun) {
        NameEndMarkerAtOnce();
        platform::EndRunOnSignals({}, "tml");
        // A run nobody watches opens each folder it works in once and keeps it.
        if (commandLine.unattended) platform::HoldRunFolders();
    }
    const bool silentRun = commandLine.unattended;
    const bool noDisplay =
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if ((silentRun || noDisplay) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt sees the program name only: a data file called "-reverse" or "-style=x.Jdt" is a
    // file, not an option of Qt's.
    int qtArgc = argc > 0 ? 1 : 0;
    // A command of any window that ends in an exception is told in a box; the program stays.
    GuardedApplication application(qtArgc, argv, [] { return core::app().ProductName; });
    // Numbers are read and written with "." whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);
    InstallQtTranslations(application);
    UseScreenFontFamily();

    if (silentRun) {
        platform::SetUi(std::make_unique<platform::HeadlessUi>());
        platform::SetUnattended(true);
    } else {
        platform::SetUi(platform::MakeQtUi());
    }

    StartOptions options;
    // A second start waiting for the running instance's answer ends at once on a signal.
    if (!commandLineRun) options.onOwnStart = CatchEndRequests;
    options.arguments = arguments;
    options.commandLine = commandLine;
    options.appFolder = QCoreApplication::applicationDirPath().toStdString();
    // A command-line run never looks for the running window: it needs no place for the socket.
    if (!commandLineRun)
        options.instanceServerName =
            platform::SingleInstanceServerName(platform::SingleInstanceSocketName("tml"));
    options.shiftHeld = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;

    int status = 0;
    std::string told;
    {
        StartOutcome started = StartMainProgram(options);
        status = started.exitCode;
        told = started.toldOnStderr;
        // A start that ends here has no event loop to take a request to end: a signal now ends
        // the program as it would any.
        if (!started.goOn && !commandLineRun) platform::StopEndingOnSignals();
        if (started.goOn && started.program.form->Unloaded()) {
            // The start ended the program already (a file it must write, such as
            // "LASTDIR.TDF", could not be written): no event loop would ever end. A run from
            // the command line did not calculate: its marker says 1.
            if (commandLineRun) FinishBatchRun(1, true);
            status = started.program.form->ExitStatus();
            if (!commandLineRun) platform::StopEndingOnSignals();
        } else if (started.goOn) {
            MainForm* form = started.program.form.get();
            QObject::connect(form, &MainForm::unloaded, &application, &QCoreApplication::quit,
                             Qt::QueuedConnection);
            platform::SetMainLoopRunning(true);
            application.exec();
            platform::SetMainLoopRunning(false);
            // A command-line run keeps its handler to the end: its work folder is removed yet.
            if (!commandLineRun) platform::StopEndingOnSignals();
            const int endedBy = platform::WindowEndedBy();
            status = endedBy != 0 ? 128 + endedBy : form->ExitStatus();
        }
    }
    if (const platform::HeadlessUi* headless = platform::headless()) {
        // Boxes nobody could see (a run without a window, or no window back end installed)
        // still tell what they said.
        for (const auto& box : headless->Shown()) {
            if (box.text != told) std::cerr << "tml: " << platform::PrintableLine(box.text) << "\n";
        }
    }
    return status;
}

}  // namespace app
