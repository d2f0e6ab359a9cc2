#include "ui/common/program_identity_qt.h"

#include <QGuiApplication>
#include <QString>
#include <QWidget>

#include "ui/common/lazy_icon_qt.h"

// The icons are compiled into the library of the windows; naming the resource here keeps the
// linker from leaving it out of a program.
static void LoadProgramIcons() {
    Q_INIT_RESOURCE(tml_icons);
}

namespace ui {

QIcon ProgramIcon(const char* program) {
    LoadProgramIcons();
    return LazyIcon([name = QString::fromLatin1(program)] {
        QIcon icon;
        for (const char* size : {"48", "256"})
            icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(name, QLatin1String(size)));
        return icon;
    });
}

void ShowProgramIdentity(QWidget* mainWindow, const char* program) {
    const QIcon icon = ProgramIcon(program);
    QGuiApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(program));
    if (mainWindow != nullptr) mainWindow->setWindowIcon(icon);
}

}  // namespace ui
