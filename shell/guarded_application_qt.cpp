/*
 * Keeps the program running when an event handler throws, and sets up the language and font of
 * Qt's own widgets. The notify override passes every event on to Qt and hands a caught exception
 * to ShowCommandFailure, which shows the box. The other two functions are independent set-up
 * steps.
 */
#include "shell/guarded_application_qt.h"

#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>
#include <utility>

#include "core/command_error.h"
#include "platform/qt_backends.h"
#include "platform/ui.h"
#include "ui/common/one_line_box_qt.h"

namespace app {

GuardedApplication::GuardedApplication(int& argc, char** argv, std::function<std::string()> title)
    : QApplication(argc, argv), title_(std::move(title)) {
    uicommon::KeepEveryBoxOnOneLine(*this);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        // The title is asked for only now, so the caption fits the moment of the failure; without
        // a title function it is empty.
        ShowCommandFailure(e, title_ ? title_() : std::string());
    }
    // The failed event counts as handled.
    return true;
}

void ShowCommandFailure(const std::exception& e, const std::string& title) {
    // A command that failed while busy leaves no hourglass behind.
    while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
    platform::ui().MessageBox(core::CommandErrorText(e), title, platform::BoxButtons::Ok,
                              platform::BoxIcon::Critical);
}

bool InstallQtTranslations(QCoreApplication& application) {
    // The program speaks Japanese whatever the user's locale; so do Qt's own texts.
    auto* texts = new QTranslator(&application);
    if (!texts->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete texts;
        return false;
    }
    // Installing does not pass ownership; the application, as parent, deletes the translator.
    return QCoreApplication::installTranslator(texts);
}

void UseScreenFontFamily() {
    QFont font = QApplication::font();
    font.setFamilies({QString::fromStdString(platform::ScreenFontFamily("ＭＳ Ｐゴシック"))});
    QApplication::setFont(font);
}

}  // namespace app
