/*
 * Builds the window for a CsvDialog model and runs it modally. The check boxes write each change
 * into the model, and OK lets the model sum the ticks and call the export through the host. Model
 * and window both live on the stack of the one function, so the connections may hold references to
 * them.
 */
#include "app/csv_dialog_qt.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/csv_dialog.h"
#include "app/report_csv_export.h"
#include "ui/common/window_support_qt.h"
#include "platform/qt_backends.h"

namespace app {

void ShowCsvDialog(QWidget* owner, FileCommandHost& host) {
    CsvDialog model([&host](int16_t bits) { ExportReportCsv(host, bits); });
    model.Open();

    QDialog window(owner);
    window.setObjectName(QStringLiteral("csvDialog"));
    window.setWindowTitle(QStringLiteral("CSV ファイルの出力"));
    // A fixed dialog without a control box.
    window.setWindowFlags(platform::DialogWindowFlags());
    // The window owns the layouts and widgets made with new here, so they go when it leaves the
    // scope.
    auto* layout = new QVBoxLayout(&window);
    for (int i = 0; i < CsvDialog::kBoxes; ++i) {
        auto* box = new QCheckBox(
            QString::fromUtf8(CsvDialog::Boxes()[static_cast<size_t>(i)].caption), &window);
        box->setObjectName(QStringLiteral("Check1_%1").arg(i));
        // Set before the connection below, so the starting ticks do not come back as user changes.
        box->setChecked(model.Ticked(i));
        QObject::connect(box, &QCheckBox::toggled, &window,
                         [&model, i](bool on) { model.SetTicked(i, on); });
        layout->addWidget(box);
    }
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), &window);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), &window);
    cancel->setObjectName(QStringLiteral("canselButton"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // OK hides the window before the export asks for the file; cancel and Esc only close it.
    QObject::connect(ok, &QPushButton::clicked, &window, [&] {
        window.hide();
        // The export runs inside this call, so the window is accepted only after it has returned.
        model.ClickOk();
        window.accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, &window, &QDialog::reject);
    QObject::connect(&window, &QDialog::rejected, &window, [&] { model.ClickCancel(); });
    window.exec();
}

}  // namespace app
