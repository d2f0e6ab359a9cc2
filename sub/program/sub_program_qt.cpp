#include "sub/program/sub_program_qt.h"

#include <unistd.h>

#include <QApplication>
#include <QPointer>
#include <QGuiApplication>
#include <QScreen>
#include <clocale>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "shell/guarded_application_qt.h"
#include "shell/handed_files_qt.h"
#include "shell/qt_support_qt.h"
#include "shell/window_frame.h"
#include "platform/single_instance.h"
#include "platform/single_instance_qt.h"
#include "shell/startup.h"
#include "core/app_state.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/printer_device.h"
#include "platform/printable_name.h"
#include "platform/qt_backends.h"
#include "platform/run_end.h"
#include "platform/ui.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_main_window_qt.h"
#include "sub/program/sub_settings.h"
#include "sub/program/sub_window_tables.h"
#include "ui/common/window_placement_qt.h"

namespace sub {

namespace {

// What a second start hands over: the file it names, made absolute when it exists, so that
// the running instance finds it from its own folder.
std::string HandOverText(const std::vector<std::string>& arguments) {
    std::string joined;
    for (const std::string& a : arguments) joined += (joined.empty() ? "" : " ") + a;
    std::string text = core::Trim(joined);
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    const std::string full = app::LongPathName(text);
    return full.empty() ? text : full;
}

// The window a request to end shuts down, once it is made.
QPointer<SubMainWindow>& EndingWindow() {
    static QPointer<SubMainWindow> window;
    return window;
}

// A request to end (SIGTERM, SIGINT, SIGHUP) shuts the main window down as closing it does,
// without the save question: the settings are kept, the work files and the socket removed, and
// the line on standard error names the signal and the changes that were not saved.
void CatchEndRequests() {
    platform::WindowEnd end;
    end.program = "tmlsub";
    end.notSaved = [] {
        const SubMainWindow* w = EndingWindow().data();
        if (w == nullptr || w->Unloaded()) return std::string();
        const std::string& path = core::app().CurrentDataPath;
        return platform::NotSavedText(core::app().DataModified != 0,
                                      path == kUntitled ? std::string() : path);
    };
    end.shutdown = [] {
        if (SubMainWindow* w = EndingWindow().data()) w->EndOnRequest();
    };
    end.heldBelow = [] { return !app::HandedFiles::NothingRunning(); };
    platform::EndWindowOnSignals(std::move(end));
}

}  // namespace

SubStartOutcome::SubStartOutcome() = default;
SubStartOutcome::~SubStartOutcome() {
    // The window goes before the work folder (its member) and the socket.
    window.reset();
}
// The folder has one owner: a moved outcome gives it up, and an outcome given another start's
// removes its own first.
SubStartOutcome::SubStartOutcome(SubStartOutcome&& other) noexcept
    : goOn(other.goOn),
      exitCode(other.exitCode),
      server(std::move(other.server)),
      window(std::move(other.window)),
      ownWorkFolder(std::move(other.ownWorkFolder)) {}
SubStartOutcome& SubStartOutcome::operator=(SubStartOutcome&& other) noexcept {
    if (this == &other) return *this;
    { const SubStartOutcome former(std::move(*this)); }
    goOn = other.goOn;
    exitCode = other.exitCode;
    server = std::move(other.server);
    window = std::move(other.window);
    ownWorkFolder = std::move(other.ownWorkFolder);
    return *this;
}

QString SubInstanceServerName() {
    return platform::SingleInstanceServerName(platform::SingleInstanceSocketName("tmlsub"));
}

SubStartOutcome StartSubProgram(const SubStartOptions& options) {
    SubStartOutcome out;
    auto& a = core::app();
    a.StartShiftHeld = options.shiftHeld ? -1 : 0;

    // One instance per user: a later start hands its file over and ends. Two starts at the
    // same moment take turns (until the first listens), so the later one hands over.
    out.server = std::make_unique<platform::SingleInstanceServer>(
        options.serverName, [](const std::string& path) {
            if (SubMainWindow* w = subMainWindow()) w->TakeHandedOverFile(path);
        });
    platform::InstanceLock turn;
    turn.SetWait(options.turnWaitMs, {});
    platform::TellTheWait(turn, "tmlsub");
    const std::string handed = HandOverText(options.arguments);
    const platform::HandOverResult sent =
        platform::HandOverOrTakeTurn(turn, options.serverName, handed);
    if (sent != platform::HandOverResult::NoInstance) {
        out.exitCode = sent == platform::HandOverResult::Delivered ? 0 : 1;
        out.server.reset();
        return out;
    }
    if (!turn.Held()) platform::TellWithoutTurn(turn, "tmlsub", kProgramTitle);
    if (options.onOwnStart) options.onOwnStart();
    platform::InstanceWhy why;
    const platform::ListenOutcome listened =
        platform::ListenOrHandOver(*out.server, turn, handed, why);
    switch (listened) {
        case platform::ListenOutcome::Listening:
            break;
        case platform::ListenOutcome::Delivered:
        case platform::ListenOutcome::NoAnswer:
            // Another start without a turn listened first: the file was handed to it.
            out.exitCode = listened == platform::ListenOutcome::Delivered ? 0 : 1;
            out.server.reset();
            return out;
        case platform::ListenOutcome::NotListening:
            // Later starts will not find this program, and one running may not have been
            // found: the user hears so before the window shows.
            std::cerr << "tmlsub: cannot listen for a second start ("
                      << platform::PrintableLine(why.English()) << ")\n";
            platform::ui().MessageBox(platform::NotListeningText(why.Japanese()), kProgramTitle,
                                      platform::BoxButtons::Ok, platform::BoxIcon::Warning);
            out.server.reset();
            break;
    }

    a.AppFolder = app::WithTrailingSlash(options.appFolder);
    std::string passedOver;
    a.WorkFolder = options.workFolder.empty()
                       ? app::GetWorkFolder(a.AppFolder, platform::DocumentsFolder(),
                                            app::FolderWritable, &passedOver)
                       : app::WithTrailingSlash(options.workFolder);
    if (!passedOver.empty())
        std::cerr << app::WorkFolderPassedOverText("tmlsub", a.AppFolder, passedOver, a.WorkFolder)
                  << "\n";
    // The report's text, the message file and the member figures live in a folder of the
    // program's own, which goes at its end: no file of the user's in the working folder,
    // whatever its name, is written over or taken away.
    std::string folderWhy;
    out.ownWorkFolder = app::OwnedWorkFolder(
        app::MakeWindowWorkFolder("tmlsub-work-", platform::TempFolder(), folderWhy));
    if (out.ownWorkFolder.Empty()) {
        std::cerr << "tmlsub: no work folder of the program's own can be made ("
                  << platform::PrintableLine(folderWhy) << ")\n";
        platform::ui().MessageBox("作業ファイルのフォルダを作成できません。（" + folderWhy + "）",
                                  kProgramTitle, platform::BoxButtons::Ok,
                                  platform::BoxIcon::Critical);
        out.server.reset();
        out.exitCode = 1;
        return out;
    }
    a.OwnWorkFolder = out.ownWorkFolder.Path();

    out.window = std::make_unique<SubMainWindow>();
    SubMainWindow& w = *out.window;
    EndingWindow() = &w;
    // The socket goes with the window's closing steps, also when a signal ends the program
    // under a box.
    if (out.server)
        QObject::connect(&w, &SubMainWindow::unloaded, out.server.get(),
                         &platform::SingleInstanceServer::Close);
    ApplySubStartupMenus(subMenus());
    LoadSubSettings();

    // The main window's place: the saved one, or the default size; kept on the screen.
    const double tpp = app::TwipsPerPixel(&w);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const app::WindowRect screenTwips = app::ToTwips(area, tpp);
    const auto& saved = a.WindowPlacements[0];
    const app::WindowRect placed = SubMainWindowPlacement(
        {saved.Left, saved.Top, saved.Width, saved.Height},
        app::ToTwips(ui::FramePlacement(w), tpp), options.shiftHeld, a.RememberWindowSizes != 0,
        screenTwips.width, screenTwips.height, QGuiApplication::screens().size() > 1);
    // The frame's corner and the client area's size: the title bar stays on the screen.
    const QRect pixels = app::ToPixels(placed, tpp);
    w.resize(pixels.size());
    w.move(pixels.topLeft());
    w.ApplyMenuState();

    const std::string path = SubCommandLinePath(options.arguments, a.WorkFolder);
    if (!InitSubApplication(path, options.checks)) {
        // The program ends through its closing steps (nothing to save yet).
        w.close();
        out.exitCode = 1;
        return out;
    }
    if (saved.State == 2) {
        w.showMaximized();
    } else {
        w.show();
    }
    out.goOn = true;
    return out;
}

int RunSubProgram(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const bool noDisplay =
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (noDisplay && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees the program name only: no file name is taken for one of its options.
    int qtArgc = argc > 0 ? 1 : 0;
    // A command of any window that ends in an exception is told in a box; the program stays.
    app::GuardedApplication application(qtArgc, argv, [] { return std::string(kProgramTitle); });
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);
    app::InstallQtTranslations(application);
    app::UseScreenFontFamily();
    platform::SetUi(platform::MakeQtUi());
    platform::SetPrinterDevice(platform::MakeQtPrinterDevice());

    SubStartOptions options;
    options.arguments = arguments;
    options.appFolder = QCoreApplication::applicationDirPath().toStdString();
    options.shiftHeld = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    // A second start waiting for the running instance's answer ends at once on a signal.
    options.onOwnStart = CatchEndRequests;
    int status = 0;
    try {
        SubStartOutcome started = StartSubProgram(options);
        status = started.exitCode;
        // A start that ends here has no event loop to take a request to end: a signal now ends
        // the program as it would any.
        if (!started.goOn) platform::StopEndingOnSignals();
        if (started.goOn) {
            QObject::connect(started.window.get(), &SubMainWindow::unloaded, &application,
                             &QCoreApplication::quit, Qt::QueuedConnection);
            platform::SetMainLoopRunning(true);
            application.exec();
            platform::SetMainLoopRunning(false);
            platform::StopEndingOnSignals();
            if (status == 0) status = subShell().ExitStatus;
            if (const int endedBy = platform::WindowEndedBy()) status = 128 + endedBy;
        }
    } catch (const std::exception& e) {
        std::cerr << "tmlsub: " << platform::PrintableLine(e.what()) << "\n";
        status = 1;
    }
    return status;
}

}  // namespace sub
