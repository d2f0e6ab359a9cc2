/*
 * Turns a file command's dialog request into a Qt file dialog and the user's choice into a path.
 * Both host overrides go through Run, which builds a fresh dialog for each call, lets
 * ConfigureFileDialog set it up, and shows it modally. The filter text is converted on the way, by
 * QtNameFilters and Patterns. Nothing is kept between calls except the parent widget.
 */
#include "shell/file_dialogs_qt.h"

#include <QDir>
#include <QFileInfo>

namespace app {

namespace {

// Dialog flags of the file commands.
constexpr int32_t kFlagOverwritePrompt = 0x2;
constexpr int32_t kFlagFileMustExist = 0x1000;

// Variants already in the list are left out: "*.Jdt" gives "*.Jdt *.jdt *.JDT", while "*.jdt"
// gives only "*.jdt *.JDT".
QString Patterns(const QString& pattern) {
    if (pattern == QLatin1String("*.*")) return QStringLiteral("*");
    QStringList list{pattern};
    for (const QString& variant : {pattern.toLower(), pattern.toUpper()}) {
        if (!list.contains(variant)) list << variant;
    }
    return list.join(QLatin1Char(' '));
}

}  // namespace

QStringList QtNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Steps through description and pattern in pairs. A last part without a partner is dropped, so
    // a closing '|' adds no filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty()) continue;
        filters << parts[i] + QStringLiteral(" (") + Patterns(parts[i + 1]) + QLatin1Char(')');
    }
    return filters;
}

void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request, bool save) {
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The descriptions already name their patterns; the case variants stay out of sight.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setWindowTitle(QString::fromStdString(request.title));
    const QStringList filters = QtNameFilters(request.filter);
    dialog.setNameFilters(filters);
    // filterIndex counts from 1, over the filters that QtNameFilters kept. An index out of range
    // selects nothing here.
    const int index = request.filterIndex - 1;
    if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite,
                         (request.flags & kFlagOverwritePrompt) == 0);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode((request.flags & kFlagFileMustExist) ? QFileDialog::ExistingFile
                                                                : QFileDialog::AnyFile);
    }
    const QString folder = QString::fromStdString(request.initialFolder);
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) dialog.setDirectory(folder);
    // A folder in the file name wins over initialFolder when it exists. For a bare name path() is
    // ".", and the folder set above stays. The directory is set first because only the name
    // without its folder is then selected in it.
    if (!request.fileName.empty()) {
        const QFileInfo name(QString::fromStdString(request.fileName));
        if (name.path() != QLatin1String(".") && QFileInfo(name.path()).isDir()) {
            dialog.setDirectory(name.path());
        }
        dialog.selectFile(name.fileName());
    }
}

std::optional<std::string> QtFileCommandHost::ShowSaveDialog(const FileDialogRequest& request) {
    return Run(request, true);
}

std::optional<std::string> QtFileCommandHost::ShowOpenDialog(const FileDialogRequest& request) {
    return Run(request, false);
}

std::optional<std::string> QtFileCommandHost::Run(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("CMDialog1"));
    ConfigureFileDialog(dialog, request, save);
    // Cancelling and an empty selection both come back as nullopt, so the caller sees one kind of
    // "no file".
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
    return QDir::cleanPath(chosen.first()).toStdString();
}

}  // namespace app
