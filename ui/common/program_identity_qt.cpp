#include "ui/common/program_identity_qt.h"

#include <QGuiApplication>
#include <QIcon>
#include <QString>
#include <QWidget>

// The icons are compiled into the library of the windows; naming the resource here keeps the
// linker from leaving it out of a program.
static void LoadProgramIcons() {
    Q_INIT_RESOURCE(tml_icons);
}

namespace ui {

void ShowProgramIdentity(QWidget* mainWindow, const char* program) {
    LoadProgramIcons();
    const QString name = QString::fromLatin1(program);
    QIcon icon;
    for (const char* size : {"48", "256"})
        icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(name, QLatin1String(size)));
    QGuiApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(name);
    if (mainWindow != nullptr) mainWindow->setWindowIcon(icon);
}

}  // namespace ui
