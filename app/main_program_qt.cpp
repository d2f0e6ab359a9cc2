#include "app/main_program_qt.h"

#include <QApplication>
#include <QProcess>
#include <QSocketNotifier>
#include <csignal>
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
#include <filesystem>
#include <iostream>

#include "app/choice_lists.h"
#include "app/file_dialogs_qt.h"
#include "app/main_form_qt.h"
#include "app/qt_support_qt.h"
#include "app/shell_hooks.h"
#include "app/shell_state.h"
#include "app/single_instance.h"
#include "app/single_instance_qt.h"
#include "app/startup.h"
#include "calc/beams/beam_lookups.h"
#include "core/app_state.h"
#include "datafile/project_file_state.h"
#include "core/numbers.h"
#include "core/run_error.h"
#include "platform/files.h"
#include "platform/qt_backends.h"
#include "platform/ui.h"

namespace app {

StartedProgram::StartedProgram() = default;
StartedProgram::~StartedProgram() {
    // The window goes before the host its commands use.
    server.reset();
    form.reset();
    files.reset();
}
StartedProgram::StartedProgram(StartedProgram&&) noexcept = default;
StartedProgram& StartedProgram::operator=(StartedProgram&&) noexcept = default;

namespace {

// Placement of the main window at start (twips), from placement record 0.
void PlaceMainWindow(MainForm& form, bool shiftHeld) {
    auto& hooks = shellHooks();
    const double tpp = TwipsPerPixel(&form);
    PlacementInputs in;
    const std::optional<Placement> saved = hooks.getPlacement(0);
    if (saved) in.saved = saved->rect;
    in.current = ToTwips(form.geometry(), tpp);
    in.shiftHeld = shiftHeld;
    in.rememberWindowSizes = saved.has_value() && hooks.rememberWindowSizes();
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
    form.move(pixels.topLeft());
    form.resize(pixels.width(), form.height());
    form.FitToBars();
}

void InitDragAndWheel() {
    auto& s = shell();
    const double tpp = TwipsPerPixel(nullptr);
    const int drag = QApplication::startDragDistance();
    s.DragThresholdX = DragThreshold(drag, tpp);
    s.DragThresholdY = DragThreshold(drag, tpp);
    s.WheelLinesPerNotch = static_cast<int16_t>(QApplication::wheelScrollLines());
}

// The core services' hooks whose owners sit above core: the beam design's lookup of a
// message's beam and the working folder.
void InstallCoreHooks() {
    auto& h = core::hooks();
    h.FindBeamForMessage = calc::FindBeamForMessage;
    h.WorkFolder = [] { return shell().WorkFolder; };
    // The screen as the placement service sees it: the primary screen in twips, and whether
    // the desktop spans more than it.
    auto primary = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? ToTwips(screen->geometry(), TwipsPerPixel(nullptr)) : WindowRect{};
    };
    h.ScreenWidthTwips = [primary] { return primary().width; };
    h.ScreenHeightTwips = [primary] { return primary().height; };
    h.HasVirtualScreen = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return false;
        const QRect all = screen->virtualGeometry();
        const QRect one = screen->geometry();
        return all.width() > one.width() || all.height() > one.height();
    };
    h.ScreenTwipsPerPixelX = [] { return static_cast<float>(TwipsPerPixel(nullptr)); };
    h.ScreenTwipsPerPixelY = [] { return static_cast<float>(TwipsPerPixel(nullptr)); };
    h.SystemWheelScrollLines = [] { return static_cast<int32_t>(QApplication::wheelScrollLines()); };
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace

// What the data-file layer and the core services tell the window: the caption, the recent
// files of the file menu, the end of the program and whether the window takes input.
void InstallWindowHooks(MainForm& form) {
    MainForm* formPtr = &form;
    auto& core = core::hooks();
    core.SetMainCaption = [formPtr](const std::string& caption) {
        core::app().MainCaption = caption;
        formPtr->SetCaption(caption);
    };
    core.SetRecentMenuItem = [formPtr](int n, const std::string& caption, bool visible) {
        if (n < 0 || n > 4) return;
        auto& item = shell().menus.Item({"FileArrItem", n});
        item.visible = visible;
        if (n > 0) item.caption = caption;
        formPtr->ApplyMenuState();
    };
    auto& data = datafile::dataFileHooks();
    data.endProgram = [] { shellHooks().endProgram(); };
    data.mainWindowEnabled = [formPtr] { return formPtr->isEnabled(); };
    data.askSaveChanges = [formPtr] {
        datafile::projectFile().SaveCancelled = AskSaveChanges(formPtr->Files()) ? -1 : 0;
    };
    // The recent files as the settings hold them at start.
    ApplyRecentFiles(shell().menus, shellHooks().recentFiles());
}

StartOutcome StartMainProgram(const StartOptions& options) {
    StartOutcome out;
    auto& s = shell();
    auto& hooks = shellHooks();

    // A running instance takes the whole command line and this start ends.
    if (!options.instanceServerName.isEmpty()) {
        const HandOverResult handed =
            SendToRunningInstance(options.instanceServerName, options.commandText);
        if (handed != HandOverResult::NoInstance) return out;
    }

    s.StartShiftHeld = options.shiftHeld ? -1 : 0;
    // The shared placement service restores no saved size while Shift was held.
    core::app().StartShiftHeld = s.StartShiftHeld;
    s.AppFolder = WithTrailingSlash(options.appFolder);
    try {
        s.WorkFolder = GetWorkFolder(s.AppFolder, platform::DocumentsFolder());
    } catch (const core::RunError& e) {
        platform::ui().MessageBox(e.text, hooks.productName(), platform::BoxButtons::Ok,
                                  platform::BoxIcon::Critical);
        out.exitCode = 1;
        return out;
    }
    s.workFiles = MakeWorkFilePaths(s.WorkFolder);
    s.SpoolFolder = SpoolTempFolder(std::getenv("TMPDIR"));
    InstallCoreHooks();

    hooks.adjustBusy(+1);
    struct BusyEnd {
        ~BusyEnd() { shellHooks().adjustBusy(-1); }
    } busyEnd;

    ApplyStartupMenus(s.menus, FileExists(s.AppFolder + "Kankeisha.ttt"));
    hooks.loadSettings();

    const CommandLine commandLine = ParseCommandLine(options.commandText);
    if (commandLine.finishBatchWithNoData) {
        // "/R" without a usable data file: the caller reads 1 from "AutoCal.end".
        FinishBatchRun(1, true);
        out.exitCode = s.ExitStatus;
        return out;
    }
    ApplyCommandLine(commandLine);
    const std::string path = ResolveDataPath(commandLine.path, s.WorkFolder, StoredFileName);

    // Application initialisation.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    hooks.allocateDataModel();
    hooks.initApplicationTables();
    if (!hooks.checkRequiredFiles(s.AppFolder) || !CheckDecimalSymbol(UserDecimalSymbol())) {
        out.exitCode = 1;
        return out;
    }
    InitDragAndWheel();
    // The choice lists and the canonical section list.
    FillChoiceLists();
    s.SubProgramVersion = SubProgramVersionText(s.AppFolder);

    StartedProgram program;
    program.files = std::make_unique<QtFileCommandHost>();
    CommandTable& table = options.table ? *options.table : commands();
    program.form = std::make_unique<MainForm>(*program.files, table);
    program.files->SetDialogParent(program.form.get());
    RegisterFileCommands(table, *program.files);
    MainForm& form = *program.form;
    form.SetCaption(hooks.productName());
    PlaceMainWindow(form, options.shiftHeld);
    InstallWindowHooks(form);

    program.files->OpenDataFile(path, !path.empty());
    hooks.resetLoadPathTables();
    hooks.readTmlrunMode();
    form.ApplyMenuState();

    // From here on a second start hands its command line to this instance.
    if (!options.instanceServerName.isEmpty()) {
        QtFileCommandHost* files = program.files.get();
        MainForm* formPtr = &form;
        program.server = std::make_unique<SingleInstanceServer>(
            options.instanceServerName, [files, formPtr](const std::string& received) {
                if (formPtr->isVisible()) {
                    if (formPtr->isMinimized()) formPtr->showNormal();
                    formPtr->raise();
                    formPtr->activateWindow();
                }
                try {
                    OpenDroppedFile(*files, received, formPtr->isEnabled());
                } catch (const core::RunError& e) {
                    platform::ui().MessageBox(e.text, shellHooks().productName(),
                                              platform::BoxButtons::Ok,
                                              platform::BoxIcon::Critical);
                }
                formPtr->ApplyMenuState();
            });
        if (!program.server->Listen()) {
            std::cerr << "tml: cannot listen for a second start\n";
        }
        QObject::connect(&form, &MainForm::unloaded, program.server.get(),
                         &SingleInstanceServer::Close);
    }

    if (s.AutoCalcOption != 0) form.RunCommand({"CalcItem", 0});
    if (s.AutoCalcOption != -1) form.show();
    out.goOn = true;
    out.program = std::move(program);
    return out;
}

namespace {

// A request to end (SIGTERM from the session or a kill, SIGINT from a terminal, SIGHUP when
// the terminal goes) closes the main window the ordinary way, so the settings are kept and
// the work files deleted. The handler only writes a byte into a pipe; the event loop reads it.
int endRequestPipe[2] = {-1, -1};

extern "C" void OnEndRequest(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(endRequestPipe[1], &byte, 1);
    errno = saved;
}

// From the start on, a request to end is kept in the pipe until the window can act on it.
void CatchEndRequests() {
    if (endRequestPipe[0] < 0 && ::pipe2(endRequestPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = OnEndRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

std::unique_ptr<QSocketNotifier> WatchEndRequests(MainForm& form) {
    if (endRequestPipe[0] < 0) return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(endRequestPipe[0], QSocketNotifier::Read);
    MainForm* formPtr = &form;
    QObject::connect(notifier.get(), &QSocketNotifier::activated, formPtr, [formPtr] {
        char bytes[16];
        while (::read(endRequestPipe[0], bytes, sizeof bytes) > 0) {
        }
        formPtr->close();
    });
    return notifier;
}

void StopWatchingEndRequests() {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
}

}  // namespace

std::string SubProgramVersionText(const std::string& appFolder, int timeoutMs) {
    const QString program = QString::fromStdString(WithTrailingSlash(appFolder) + "tmlsub");
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) return {};
    QProcess process;
    process.setProgram(program);
    process.setArguments({QStringLiteral("--version")});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start();
    if (!process.waitForStarted(timeoutMs)) return {};
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(timeoutMs);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return {};
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    return out.section(QLatin1Char('\n'), 0, 0).trimmed().toStdString();
}

int RunMainProgram(int argc, char** argv) {
    const std::string commandText = JoinArguments(argc, argv);
    const bool silentRun = ParseCommandLine(commandText).autoCalcOption == -1;
    const bool noDisplay =
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if ((silentRun || noDisplay) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    // Numbers are read and written with "." whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);

    if (silentRun) {
        platform::SetUi(std::make_unique<platform::HeadlessUi>());
    } else {
        platform::SetUi(platform::MakeQtUi());
    }

    CatchEndRequests();

    StartOptions options;
    options.commandText = commandText;
    options.appFolder = QCoreApplication::applicationDirPath().toStdString();
    options.instanceServerName = SingleInstanceServerName(SingleInstanceSocketName());
    options.shiftHeld = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;

    int status = 0;
    {
        StartOutcome started = StartMainProgram(options);
        status = started.exitCode;
        if (started.goOn) {
            MainForm* form = started.program.form.get();
            QObject::connect(form, &MainForm::unloaded, &application, &QCoreApplication::quit,
                             Qt::QueuedConnection);
            const std::unique_ptr<QSocketNotifier> endRequests = WatchEndRequests(*form);
            application.exec();
            StopWatchingEndRequests();
            status = form->ExitStatus();
        }
    }
    if (const platform::HeadlessUi* headless = platform::headless()) {
        // Boxes nobody could see (a run without a window, or no window back end installed)
        // still tell what they said.
        for (const auto& box : headless->Shown()) std::cerr << "tml: " << box.text << "\n";
    }
    return status;
}

}  // namespace app
