/*
 * Shows the print form as a modal Qt dialog. The choices live in subPrintForm() and
 * subPrintItems(), not in the widgets: a click is passed to the form, then Sync copies the whole
 * state back to the controls. OK runs the report pass inside its own click handler, and the form
 * calls back through PrintingStarted to switch the dialog to its printing look. One dialog is kept
 * between showings, while the run it prints is held only during a showing.
 */
#include "sub/design/sub_print_form_qt.h"

#include <memory>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/typed_numbers.h"
#include "shell/file_dialogs_qt.h"
#include "core/run_error.h"
#include "platform/ui.h"
#include "ui/common/number_box_qt.h"
#include "sub/design/design_run.h"
#include "sub/design/run_state.h"
#include "sub/design/sub_print_form.h"
#include "sub/program/sub_data.h"

namespace sub {

namespace {

class SubPrintDialog : public QDialog {
  public:
    explicit SubPrintDialog(QWidget* owner);
    // The callback captures this dialog and the form outlives it, so it must not stay behind.
    // ChoosePdfFile captures nothing and may.
    ~SubPrintDialog() override { subPrintForm().PrintingStarted = nullptr; }
    void Sync();
    // The dialog prints the run of the window that shows it, held while it is shown.
    void ShowFor(std::shared_ptr<DesignRun> run) {
        // exec() returns only once the dialog is hidden, so the click handlers find this run in
        // run_. The reset afterwards keeps the hidden dialog from holding on to an old run.
        run_ = std::move(run);
        exec();
        run_.reset();
    }
    // Esc and "取消": closed without printing; the next opening shows the stored settings.
    void reject() override;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void ShowPrinting(bool printing);
    void Ok();

    // The widgets belong to their Qt parents and go with the dialog; these pointers do not own
    // them. An array index is also the index of the box in subPrintItems().
    QCheckBox* sections_[4] = {};
    QCheckBox* members_[8] = {};
    QGroupBox* frame_ = nullptr;
    QButtonGroup* modes_ = nullptr;
    QLabel* firstLabel_ = nullptr;
    QLineEdit* first_ = nullptr;
    uicommon::NumberBoxGuard* numberBoxes_ = nullptr;
    QPushButton* select_[3] = {};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* stop_ = nullptr;
    QLabel* printing_ = nullptr;
    bool syncing_ = false;
    // Null between showings, and also during one when the window has no run; ClickOk answers that
    // with its no-results box.
    std::shared_ptr<DesignRun> run_;
};

// A QPointer turns null by itself when the owner window deletes the dialog, so the next showing
// makes a new one instead of using a dangling pointer.
QPointer<SubPrintDialog>& SubPrintDialogPointer() {
    static QPointer<SubPrintDialog> dialog;
    return dialog;
}

SubPrintDialog::SubPrintDialog(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("PrnForm"));
    setWindowTitle(QStringLiteral("印 刷"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
    setModal(true);
    const char* sectionCaptions[] = {"たる木・母屋・根太他の設計", "基礎の設計", "地中梁の設計",
                                     "土台の設計"};
    const char* memberCaptions[] = {"風速度の計算", "たる木", "母屋", "棟木",
                                    "根太",         "間柱",   "柱",   "梁"};
    auto* boxes = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        sections_[i] = new QCheckBox(QString::fromUtf8(sectionCaptions[i]), this);
        sections_[i]->setObjectName(QStringLiteral("PrintCheck_%1").arg(i));
        // clicked comes only from the user, not from setChecked, so Sync cannot set off this
        // handler again. Sync is needed here because section box 0 also changes the member boxes.
        connect(sections_[i], &QCheckBox::clicked, this, [this, i](bool on) {
            subPrintForm().ClickSection(run_.get(), i, on);
            Sync();
        });
    }
    for (int i = 0; i < 8; ++i) {
        members_[i] = new QCheckBox(QString::fromUtf8(memberCaptions[i]), this);
        members_[i]->setObjectName(QStringLiteral("PrintCheckS_%1").arg(i));
        connect(members_[i], &QCheckBox::clicked, this, [this, i](bool on) {
            subPrintForm().ClickMember(i, on);
            Sync();
        });
    }
    boxes->addWidget(sections_[0], 0, 0, 1, 2);
    // Two columns under section box 0: member 5 goes to row 3, column 1. The members fill rows 1
    // to 4, so the other sections start at row 5.
    for (int i = 0; i < 8; ++i) boxes->addWidget(members_[i], 1 + i / 2, i % 2);
    for (int i = 1; i < 4; ++i) boxes->addWidget(sections_[i], 4 + i, 0, 1, 2);

    frame_ = new QGroupBox(QStringLiteral("ページ印刷の設定"), this);
    frame_->setObjectName(QStringLiteral("Frame2_3"));
    modes_ = new QButtonGroup(this);
    auto* frameLayout = new QVBoxLayout(frame_);
    const char* modeCaptions[] = {"なし", "Ｐのみ", "Ｐとページ"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(modeCaptions[i]), frame_);
        b->setObjectName(QStringLiteral("Option4_%1").arg(i));
        // The button id is the PageMode value itself; id 2 is the one that opens the first page
        // box.
        modes_->addButton(b, i);
        frameLayout->addWidget(b);
    }
    auto* firstRow = new QHBoxLayout;
    firstLabel_ = new QLabel(QStringLiteral("先頭ページ番号"), frame_);
    firstLabel_->setObjectName(QStringLiteral("Label3"));
    first_ = new QLineEdit(frame_);
    first_->setObjectName(QStringLiteral("Text0"));
    first_->setMaxLength(10);
    firstRow->addWidget(firstLabel_);
    firstRow->addWidget(first_);
    frameLayout->addLayout(firstRow);
    connect(modes_, &QButtonGroup::idClicked, this, [this](int id) {
        subPrintForm().ClickPageMode(id);
        Sync();
    });
    // textEdited reports typing only, so a setText from Sync is not written back to the form.
    connect(first_, &QLineEdit::textEdited, this,
            [](const QString& t) { subPrintForm().FirstPageText = t.toStdString(); });
    // A first page that is no number shows so; leaving the box or "了解" is refused.
    numberBoxes_ = new uicommon::NumberBoxGuard(this, kProgramTitle);
    numberBoxes_->Watch(
        first_, [] { return subPrintForm().FirstPageRefused(); },
        [] { return core::FirstPageNumberRule(); });

    auto* selectRow = new QHBoxLayout;
    const char* selectCaptions[] = {"全て ＯＮ", "全て ＯＦＦ", "ＯN／ＯＦＦ 反転"};
    for (int i = 0; i < 3; ++i) {
        select_[i] = new QPushButton(QString::fromUtf8(selectCaptions[i]), this);
        select_[i]->setObjectName(QStringLiteral("SelButton_%1").arg(i));
        // Push buttons in a QDialog otherwise become the default when focused, and Enter would
        // press them instead of "了解".
        select_[i]->setAutoDefault(false);
        connect(select_[i], &QPushButton::clicked, this, [this, i] {
            subPrintForm().ClickSelect(run_.get(), i);
            Sync();
        });
        selectRow->addWidget(select_[i]);
    }
    ok_ = new QPushButton(QStringLiteral("了解"), this);
    ok_->setObjectName(QStringLiteral("OK_Button"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("取消"), this);
    cancel_->setObjectName(QStringLiteral("Cansel_Button"));
    cancel_->setAutoDefault(false);
    // Has the caption of cancel_ but is visible only while printing, and it stops the pass instead
    // of closing the dialog.
    stop_ = new QPushButton(QStringLiteral("取消"), this);
    stop_->setObjectName(QStringLiteral("Stop_Button"));
    stop_->setAutoDefault(false);
    printing_ = new QLabel(QStringLiteral("印 刷 中"), this);
    printing_->setObjectName(QStringLiteral("Label1"));
    connect(ok_, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Cancel gives up the typed text anyway, so a wrong number must not hold the user in the box.
    numberBoxes_->LeavesFreely(cancel_);
    connect(stop_, &QPushButton::clicked, this, [] { subPrintForm().ClickStop(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(printing_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(stop_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(frame_);
    layout->addLayout(selectRow);
    layout->addLayout(buttons);
    // Keeps the dialog at its layout's size, so it shrinks when the printing look hides most
    // controls and grows back afterwards.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    SubPrintForm& form = subPrintForm();
    // The pass runs without returning to the event loop, so the new look has to be painted here,
    // before it starts.
    form.PrintingStarted = [this] {
        ShowPrinting(true);
        repaint();
        QApplication::processEvents();
    };
    // A chooser that is already set stays; only a form without one gets the file dialog.
    if (!form.ChoosePdfFile) {
        form.ChoosePdfFile = [](const std::string& offered) {
            app::FileDialogRequest request;
            request.title = "PDFファイルに印刷";
            request.filter = "PDF File(*.pdf)|*.pdf|";
            request.defaultExtension = "pdf";
            // "/work/house.pdf" gives the folder "/work/" and the name "house.pdf"; a name without
            // a slash leaves the folder empty.
            const size_t cut = offered.find_last_of('/');
            request.initialFolder =
                cut == std::string::npos ? std::string() : offered.substr(0, cut + 1);
            request.fileName = cut == std::string::npos ? offered : offered.substr(cut + 1);
            QFileDialog dialog(QApplication::activeModalWidget());
            app::ConfigureFileDialog(dialog, request, true);
            // The empty string means nothing was chosen, and ClickOk then ends as for a printer
            // that cannot be opened.
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return std::string();
            return dialog.selectedFiles().first().toStdString();
        };
    }
}

void SubPrintDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Must come before Sync, which copies the page choice and first page that Activate has just
    // loaded.
    subPrintForm().Activate();
    ShowPrinting(false);
    Sync();
}

// Ticks were stored at each click and survive a cancel; only the page choice and first page are
// loaded anew.
void SubPrintDialog::reject() {
    subPrintForm().ClickCancel();
    QDialog::reject();
}

void SubPrintDialog::ShowPrinting(bool printing) {
    for (auto* b : sections_) b->setVisible(!printing);
    for (auto* b : members_) b->setVisible(!printing);
    for (auto* b : select_) b->setVisible(!printing);
    frame_->setVisible(!printing);
    ok_->setVisible(!printing);
    cancel_->setVisible(!printing);
    stop_->setVisible(printing);
    printing_->setVisible(printing);
}

// Copies in one direction, from the form to the widgets. It may be called from any click handler,
// since setChecked and setText do not raise the signals connected above.
void SubPrintDialog::Sync() {
    syncing_ = true;
    const SubPrintItems& p = subPrintItems();
    for (int i = 0; i < 4; ++i) {
        // A box that cannot be chosen shows no tick; the dialog keeps it for when it can.
        const bool enabled = p.CheckEnabled[static_cast<size_t>(i)] != 0;
        sections_[i]->setChecked(enabled && p.CheckValue[static_cast<size_t>(i)] != 0);
        sections_[i]->setEnabled(enabled);
    }
    for (int i = 0; i < 8; ++i) {
        const bool enabled = p.MemberEnabled[static_cast<size_t>(i)] != 0;
        members_[i]->setChecked(enabled && p.MemberValue[static_cast<size_t>(i)] != 0);
        members_[i]->setEnabled(enabled);
    }
    const SubPrintForm& form = subPrintForm();
    // A page mode without a button of that id gives null, and the selection then stays as it was.
    if (QAbstractButton* b = modes_->button(form.PageMode)) b->setChecked(true);
    // setText moves the cursor to the end and clears the undo history, so it is called only when
    // the text differs.
    if (first_->text().toStdString() != form.FirstPageText)
        first_->setText(QString::fromStdString(form.FirstPageText));
    first_->setEnabled(form.FirstPageEnabled());
    firstLabel_->setEnabled(form.FirstPageEnabled());
    numberBoxes_->Refresh();
    syncing_ = false;
}

void SubPrintDialog::Ok() {
    SubPrintForm& form = subPrintForm();
    // Taken from the box itself, so the text that is checked and printed is the one on the screen.
    form.FirstPageText = first_->text().toStdString();
    if (numberBoxes_->RefuseWrong()) return;
    // No exception may pass through Qt's event loop from a slot, so what ClickOk rethrows is told
    // here.
    try {
        form.ClickOk(run_.get());
    } catch (const core::RunError& e) {
        platform::ui().MessageBox(e.text, kProgramTitle, platform::BoxButtons::Ok,
                                  platform::BoxIcon::Warning);
    } catch (const std::exception& e) {
        // The document was given up; the dialog closes as after any pass.
        platform::ui().MessageBox(e.what(), kProgramTitle, platform::BoxButtons::Ok,
                                  platform::BoxIcon::Warning);
    }
    // The pass may have switched to the printing look, and a dialog that stays open needs its
    // controls back. Visible decides: it is still true after a refused first page or too little
    // disk space, and hide() otherwise ends the exec() in ShowFor.
    ShowPrinting(false);
    if (!form.Visible) hide();
}

}  // namespace

void ShowSubPrintDialog(QWidget* owner, std::shared_ptr<DesignRun> run) {
    auto& dialog = SubPrintDialogPointer();
    if (!subPrintForm().Loaded && dialog) {
        // Closed for good by a printer failure: made anew, every box ticked.
        delete dialog.data();
    }
    // Deleting the old dialog has cleared the QPointer, so a new one is made here and its
    // constructor sets PrintingStarted again. The owner counts only at this point; a later call
    // with another owner shows the kept dialog under its first parent.
    if (!dialog) dialog = new SubPrintDialog(owner);
    dialog->ShowFor(std::move(run));
}

QDialog* SubPrintDialogWindow() {
    return SubPrintDialogPointer().data();
}

}  // namespace sub
