/*
 * Shows the print form on screen as a modal Qt dialog and supplies the printer setup dialog. The
 * form and the report engine's print choices hold the lasting state. Signal handlers write user
 * edits straight into them, and Refresh copies the state back onto the controls, so a handler that
 * lets the form change more than the clicked control refreshes afterwards. Showing the dialog
 * creates the window if there is none, loads and activates the form, refreshes and then blocks
 * until the window is hidden. The printer setup is separate: a callback carries a printer choice
 * into a QPrinter, lets the user edit it and reads it back.
 */
#include "print/print_form_qt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <initializer_list>
#include <vector>

#include "core/app_state.h"
#include "platform/qt_backends.h"
#include "print/print_form.h"
#include "print/printer_setup.h"

namespace print {

namespace {

// 1440 twips to the inch at 96 pixels to the inch make 15 twips a pixel.
constexpr int kTwipsPerPixel = 15;
// Integer division drops the remainder: 6190 twips become 412 pixels, not 412.67. Positions
// converted separately can therefore be a pixel off from a converted sum.
int Px(int32_t twips) {
    return static_cast<int>(twips / kTwipsPerPixel);
}
// The form's strings are taken as UTF-8, and the edit handlers return them with toStdString, which
// also gives UTF-8, so Japanese text survives the round trip.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Keeps only pointers to its controls; what they show comes from printForm() and printChoices(). A
// new control needs a handler that writes to that state and a line in Refresh that reads it, or
// its value is lost at the next refresh.
class PrintDialog : public QDialog {
  public:
    // Builds the controls once without reading the form's state, so it can run before the form is
    // loaded. Captions of the items, and the places of much else, are filled in by Refresh.
    explicit PrintDialog(QWidget* owner) : QDialog(owner) {
        setObjectName("PrnForm");
        setWindowTitle(QStringLiteral("印 刷"));
        setModal(true);
        for (int i = 0; i < kPrintFormItems; ++i) {
            auto* box = new QCheckBox(this);
            box->setObjectName(QStringLiteral("PrintCheck_%1").arg(i));
            // toggled also fires when code calls setChecked, not just on a click, so Refresh has
            // to block the box's signals while it sets the shown tick.
            connect(box, &QCheckBox::toggled, this, [i](bool on) {
                report::engine::printChoices().PrintItems[static_cast<size_t>(i)].Ticked = on;
            });
            items_[static_cast<size_t>(i)] = box;
        }
        frames_[0] = MakeFrame("FrameHH_0", "柱の設計(一覧表)", "断面検定表(柱)", options_[0]);
        frames_[1] = MakeFrame("FrameHH_1", "梁の設計(一覧表)", "断面検定表(梁)", options_[1]);
        for (int b = 0; b < 3; ++b) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QStringLiteral("Text1_%1").arg(b));
            edit->resize(Px(3800), Px(300));
            // textEdited fires for the user's typing but not for setText, so Refresh can fill the
            // box without writing back to the form.
            connect(edit, &QLineEdit::textEdited, this, [b](const QString& t) {
                printForm().FileBoxes[static_cast<size_t>(b)] = t.toStdString();
            });
            boxes_[static_cast<size_t>(b)] = edit;
            auto* browse = new QPushButton(QStringLiteral("参照..."), this);
            browse->setObjectName(QStringLiteral("BrowseButton_%1").arg(b));
            browse->resize(Px(1000), Px(330));
            // Browse works on the form alone; the Refresh after it brings a changed path into the
            // edit box.
            connect(browse, &QPushButton::clicked, this, [this, b] {
                printForm().Browse(b);
                Refresh();
            });
            browses_[static_cast<size_t>(b)] = browse;
        }
        page_ = new QGroupBox(QStringLiteral("ページ印刷の設定"), this);
        page_->setObjectName("Frame2_3");
        page_->setGeometry(Px(120), Px(6190), Px(5700), Px(1350));
        const char* numbering[3] = {"なし", "Ｐのみ", "Ｐとページ"};
        numberingGroup_ = new QButtonGroup(this);
        for (int k = 0; k < 3; ++k) {
            auto* r = new QRadioButton(QString::fromUtf8(numbering[k]), page_);
            r->setObjectName(QStringLiteral("Option4_%1").arg(k));
            r->setGeometry(Px(120 + 1300 * k), Px(300), Px(1300), Px(300));
            numberingGroup_->addButton(r, k);
        }
        // The button ids 0 to 2 are the values of PageNumberingOption. idClicked reports clicks
        // only, and Refresh then shows which page number fields the form has enabled for the new
        // choice.
        connect(numberingGroup_, &QButtonGroup::idClicked, this, [this](int k) {
            printForm().ClickPageNumbering(k);
            Refresh();
        });
        // This label and the fields below are children of the group box: their coordinates count
        // from its corner, and they move and hide with it.
        label3_ = new QLabel(QStringLiteral("先頭ページ番号"), page_);
        label3_->setGeometry(Px(120), Px(660), Px(1500), Px(300));
        text0_ = new QLineEdit(page_);
        text0_->setObjectName("Text0");
        text0_->setMaxLength(10);
        text0_->setGeometry(Px(1700), Px(640), Px(900), Px(300));
        connect(text0_, &QLineEdit::textEdited, this,
                [](const QString& t) { printForm().FirstPageText = t.toStdString(); });
        check1_ = new QCheckBox(QStringLiteral("目次にページ番号を印刷"), page_);
        check1_->setObjectName("Check1");
        check1_->setGeometry(Px(2800), Px(660), Px(2800), Px(300));
        connect(check1_, &QCheckBox::toggled, this,
                [](bool on) { printForm().ContentsPageNumbers = on; });
        check2_ = new QCheckBox(QStringLiteral("計算時間の印刷"), page_);
        check2_->setObjectName("Check2");
        check2_->setGeometry(Px(120), Px(1000), Px(2800), Px(300));
        connect(check2_, &QCheckBox::toggled, this, [](bool on) { printForm().PrintTime = on; });
        sel_[0] = Button("SelButton_0", "全て ＯＮ", 6120, 7630, [this] {
            printForm().ClickSelect(0);
            Refresh();
        });
        sel_[1] = Button("SelButton_1", "全て ＯＦＦ", 6120, 8110, [this] {
            printForm().ClickSelect(1);
            Refresh();
        });
        // The places given here for OK, cancel and apply are only starting values, as Refresh
        // moves them to CommandPlaces.
        ok_ = Button("OK_Button", "了解", 7800, 8110, [this] { Ok(); });
        ok_->setDefault(true);
        cancel_ = Button("Cansel_Button", "取消", 9000, 8110, [this] {
            printForm().ClickCancel();
            hide();
        });
        apply_ =
            Button("applyButton", "適用", 10200, 8110, [] { printForm().ApplySubFileBoxes(); });
        stop_ = Button("Stop_Button", "取消", 5000, 4800, [] { printForm().ClickStop(); });
        label1_ = new QLabel(QStringLiteral("印 刷 中"), this);
        label1_->setObjectName("Label1");
        QFont big = label1_->font();
        big.setPointSize(big.pointSize() * 2);
        label1_->setFont(big);
        label1_->setGeometry(Px(4500), Px(3600), Px(3000), Px(600));
        // A plain background panel for the view after an N-value run. Refresh sizes it to the
        // whole dialog and keeps it beneath the other controls.
        nchi_ = new QFrame(this);
        nchi_->setObjectName("FrameNchi");
        nchi_->setAutoFillBackground(true);
        resize(Px(11400), Px(9050) - 30);
        // Must come last, since it links the controls built above and would otherwise pass null
        // pointers.
        SetTabOrder();
    }

    // The window shows the form's state.
    void Refresh() {
        // Safe to repeat at any time outside of typing: it reads the form and the choices and
        // changes neither, because the signals that would write back are blocked or do not fire
        // for changes made by code.
        const PrintForm& f = printForm();
        const auto& choices = report::engine::printChoices();
        const bool printing = f.PrintingView;
        for (int i = 0; i < kPrintFormItems; ++i) {
            const PrintFormItem& it = f.Items[static_cast<size_t>(i)];
            QCheckBox* box = items_[static_cast<size_t>(i)];
            // Without the block, showing a ticked but disabled item as unticked would fire
            // toggled(false), and the handler would clear the stored tick that should return when
            // the item is enabled again.
            QSignalBlocker block(box);
            box->setText(Q(it.Caption));
            box->setGeometry(Px(it.Left), Px(it.Top), Px(it.Width), Px(300));
            box->setVisible(it.Visible && !printing && !f.NValuePanelVisible);
            box->setEnabled(choices.PrintItems[static_cast<size_t>(i)].Enabled);
            // A disabled item prints nothing: it shows no tick, and keeps the one it has.
            box->setChecked(f.ItemOn(i));
        }
        const std::array<FormPlace, 2> framePlaces{f.FrameHH0, f.FrameHH1};
        const std::array<bool, 2> second{f.OptionAA1, f.OptionBB1};
        for (size_t k = 0; k < 2; ++k) {
            frames_[k]->move(Px(framePlaces[k].Left), Px(framePlaces[k].Top));
            frames_[k]->setVisible(f.OptionFramesVisible && !printing);
            frames_[k]->setEnabled(choices.OptionFramesEnabled);
            QSignalBlocker b0(options_[k][0]), b1(options_[k][1]);
            // The two radio buttons share a parent and exclude each other, so checking one
            // unchecks its partner; unchecking directly would not select the other.
            options_[k][second[k] ? 1 : 0]->setChecked(true);
            // The section-check form is a page of the outside diagram program.
            options_[k][1]->setEnabled(f.DiagramProgram);
        }
        for (size_t b = 0; b < 3; ++b) {
            boxes_[b]->setText(Q(f.FileBoxes[b]));
            boxes_[b]->move(Px(f.FileBoxPlaces[b].Left), Px(f.FileBoxPlaces[b].Top));
            // The browse button is shifted 3900 twips right of its stored place. The box is 3800
            // wide, so with equal stored places a gap of 100 twips is left between them.
            browses_[b]->move(Px(f.BrowsePlaces[b].Left + 3900), Px(f.BrowsePlaces[b].Top + 20));
            const bool shown = !printing && !f.NValuePanelVisible;
            boxes_[b]->setVisible(shown);
            browses_[b]->setVisible(shown);
            boxes_[b]->setEnabled(f.FileBoxEnabled(static_cast<int>(b)));
            browses_[b]->setEnabled(f.FileBoxEnabled(static_cast<int>(b)));
        }
        nchi_->setVisible(f.NValuePanelVisible && !printing);
        // Lowered so that it fills the background without covering the page settings, the buttons
        // or the printing label.
        nchi_->lower();
        page_->move(Px(f.PageFramePlace.Left), Px(f.PageFramePlace.Top));
        page_->setVisible(!printing);
        page_->raise();
        {
            QSignalBlocker block(numberingGroup_);
            // button() gives null for an id outside 0 to 2, in which case the present selection
            // stays.
            if (QAbstractButton* r = numberingGroup_->button(f.PageNumberingOption))
                r->setChecked(true);
        }
        text0_->setText(Q(f.FirstPageText));
        text0_->setEnabled(f.PageNumberFieldsEnabled);
        label3_->setEnabled(f.PageNumberFieldsEnabled);
        check1_->setEnabled(f.PageNumberFieldsEnabled);
        check1_->setVisible(f.ContentsBoxVisible);
        // Both blockers last to the end of the function, so the two setChecked calls below do not
        // run the toggled handlers.
        QSignalBlocker c1(check1_), c2(check2_);
        check1_->setChecked(f.ContentsPageNumbers);
        check2_->setChecked(f.PrintTime);
        for (QPushButton* b : {sel_[0], sel_[1]}) b->setVisible(!printing && !f.NValuePanelVisible);
        // The order must match CommandPlaces: OK, cancel, apply.
        const std::array<QPushButton*, 3> commands{ok_, cancel_, apply_};
        for (size_t k = 0; k < commands.size(); ++k) {
            commands[k]->move(Px(f.CommandPlaces[k].Left), Px(f.CommandPlaces[k].Top));
            commands[k]->setVisible(!printing);
            commands[k]->raise();
        }
        stop_->setVisible(printing);
        label1_->setVisible(printing);
        // The full dialog, or after an N-value run one fitted to the page settings.
        resize(Px(f.Width), Px(f.Height) - 30);
        // Has to follow the resize, because it takes the dialog's new width and height; the
        // centring below relies on them too.
        nchi_->setGeometry(0, 0, width(), height());
        // The label ends at mid-height and the stop button starts 4 pixels below it. In a dialog
        // 300 pixels high, the 40 pixel label stands at 110 and the button at 154.
        if (f.NValuePanelVisible) {
            // The printing view of the small dialog: the label and the stop button centred.
            label1_->move((width() - label1_->width()) / 2, height() / 2 - label1_->height());
            stop_->move((width() - stop_->width()) / 2, height() / 2 + 4);
        } else {
            // Puts both back at their full-dialog places, since an earlier N-value run may have
            // left them centred.
            label1_->move(Px(4500), Px(3600));
            stop_->move(Px(5000), Px(4800));
        }
    }

  private:
    // Tab goes through the items in their order, each option pair right after its item (29,
    // 31), each file box and its browse button right after its item (34, 37, 40), then the
    // page settings, the select buttons, OK, cancel, apply and stop.
    void SetTabOrder() {
        std::vector<QWidget*> order;
        for (int i = 0; i < kPrintFormItems; ++i) {
            order.push_back(items_[static_cast<size_t>(i)]);
            if (i == 29 || i == 31) {
                for (QRadioButton* r : options_[i == 29 ? 0 : 1]) order.push_back(r);
            }
            // Box numbers do not follow item order: item 37 leads to box 2 and item 40 to box 1.
            // -1 means that no file box follows the item.
            const int box = i == 34 ? 0 : i == 37 ? 2 : i == 40 ? 1 : -1;
            if (box >= 0) {
                order.push_back(boxes_[static_cast<size_t>(box)]);
                order.push_back(browses_[static_cast<size_t>(box)]);
            }
        }
        for (int k = 0; k < 3; ++k) order.push_back(numberingGroup_->button(k));
        for (QWidget* w : std::initializer_list<QWidget*>{text0_, check1_, check2_, sel_[0],
                                                          sel_[1], ok_, cancel_, apply_, stop_})
            order.push_back(w);
        // Qt takes the tab order as pairs, so each control is chained to the one before it; the
        // chain holds only if the pairs are set from front to back.
        for (size_t k = 1; k < order.size(); ++k) QWidget::setTabOrder(order[k - 1], order[k]);
    }
    // Places are in twips. The dialog is the context of the connection, so the click handler is
    // dropped together with the dialog.
    QPushButton* Button(const char* name, const char* caption, int left, int top,
                        std::function<void()> click) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setGeometry(Px(left), Px(top), Px(1100), Px(400));
        connect(b, &QPushButton::clicked, this, std::move(click));
        return b;
    }
    // Makes one pair of table options and returns the buttons through `options`, index 0 for the
    // list and 1 for the section-check table. The object name decides which form field the pair
    // writes: "FrameHH_0" sets OptionAA1, another name OptionBB1.
    QGroupBox* MakeFrame(const char* name, const char* first, const char* second,
                         std::array<QRadioButton*, 2>& options) {
        auto* frame = new QGroupBox(this);
        frame->setObjectName(QString::fromUtf8(name));
        frame->resize(Px(2700), Px(800));
        const bool columns = std::string(name) == "FrameHH_0";
        const char* captions[2] = {first, second};
        for (int k = 0; k < 2; ++k) {
            auto* r = new QRadioButton(QString::fromUtf8(captions[k]), frame);
            r->setObjectName(QStringLiteral("%1_%2").arg(columns ? "OptionAA" : "OptionBB").arg(k));
            r->setGeometry(Px(100), Px(100 + 320 * k), Px(2500), Px(300));
            connect(r, &QRadioButton::toggled, this, [columns, k](bool on) {
                // A change of choice fires twice, off for one button and on for the other. Only
                // the one switched on writes, so choosing the second button stores true and the
                // first false.
                if (!on) return;
                (columns ? printForm().OptionAA1 : printForm().OptionBB1) = k == 1;
            });
            options[static_cast<size_t>(k)] = r;
        }
        return frame;
    }
    // Runs the form's OK, which includes the whole print. An aborted outcome keeps the dialog open
    // and refreshes it out of the printing view; the other outcomes hide it, which also ends
    // exec().
    void Ok() {
        // The window repaints itself in the printing view only during its own OK.
        struct RepaintScope {
            // The callback holds a plain pointer to the dialog, so the destructor clears it on
            // every way out of Ok. It calls repaint() rather than update() because the printing
            // view must be drawn at once, before the run occupies the thread.
            explicit RepaintScope(PrintDialog* d) {
                printForm().Services.Repaint = [d] {
                    d->Refresh();
                    d->repaint();
                };
            }
            ~RepaintScope() { printForm().Services.Repaint = nullptr; }
        } repaintScope(this);
        const PrintOutcome outcome = printForm().ClickOk();
        if (outcome == PrintOutcome::Aborted) {
            Refresh();
            return;
        }
        hide();
    }
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        Refresh();
    }
    // Escape and the window's close button both arrive here. During a run they are ignored, so the
    // dialog stays up with its stop button; otherwise the form is told first, to keep its Visible
    // in step with the window.
    void reject() override {
        if (printForm().PrintingView) return;  // the stop button ends a run
        printForm().ClickCancel();
        QDialog::reject();
    }

    // Indexed by report item number, as are Items and PrintItems. The controls are owned by their
    // Qt parents, so these pointers are never deleted here.
    std::array<QCheckBox*, kPrintFormItems> items_{};
    std::array<QGroupBox*, 2> frames_{};
    // First index 0 for columns and 1 for beams, second index the option within the pair.
    std::array<std::array<QRadioButton*, 2>, 2> options_{};
    std::array<QLineEdit*, 3> boxes_{};
    std::array<QPushButton*, 3> browses_{};
    QGroupBox* page_ = nullptr;
    QButtonGroup* numberingGroup_ = nullptr;
    QLabel* label3_ = nullptr;
    QLineEdit* text0_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QCheckBox* check2_ = nullptr;
    std::array<QPushButton*, 2> sel_{};
    QPushButton *ok_ = nullptr, *cancel_ = nullptr, *apply_ = nullptr, *stop_ = nullptr;
    QLabel* label1_ = nullptr;
    QFrame* nchi_ = nullptr;
};

// The window lives as long as its owner, the main window; a new main window makes a new one.
QPointer<PrintDialog>& Window() {
    // QPointer turns null by itself when the owner deletes the dialog, which is how
    // ShowPrintDialog knows that it must build a new one. It is returned by reference so that the
    // caller can store the new window.
    static QPointer<PrintDialog> window;
    return window;
}

}  // namespace

// Null until the dialog is first shown, and again after its owner is destroyed.
QDialog* PrintDialogWindow() {
    return Window();
}

// `owner` counts only when a window is created; an existing one keeps its parent. The call returns
// when the dialog is hidden or rejected.
void ShowPrintDialog(QWidget* owner) {
    QPointer<PrintDialog>& w = Window();
    if (w.isNull()) {
        w = new PrintDialog(owner);
        LoadPrintForm();
    }
    // The form must lay out its state before Refresh copies it to the controls, and both come
    // before exec() so that the window opens with current contents.
    printForm().Show();
    w->Refresh();
    w->exec();
}

// The callback stores `owner` as a plain pointer, so the owner must still exist whenever the setup
// dialog is opened. `choice` supplies the starting values and takes the result; on cancel the
// callback returns false and leaves it unchanged.
void InstallPrinterSetupDialog(QWidget* owner) {
    printerSetupServices().ShowSetupDialog = [owner](PrinterSetupChoice& choice) {
        QPrinter printer(QPrinter::HighResolution);
        if (choice.DeviceName == platform::kPdfPrinterName) {
            printer.setOutputFormat(QPrinter::PdfFormat);
        } else {
            printer.setPrinterName(Q(choice.DeviceName));
        }
        // Custom sizes are in tenths of a millimetre: 2100 by 2970 is 210 by 297 mm. ExactMatch
        // keeps Qt from replacing the size with a nearly equal standard one. A custom code with a
        // zero side goes through the code lookup instead.
        if (choice.PaperSize == platform::kUserPaperSize && choice.PaperWidth > 0 &&
            choice.PaperLength > 0)
            printer.setPageSize(
                QPageSize(QSizeF(choice.PaperWidth / 10.0, choice.PaperLength / 10.0),
                          QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        else
            printer.setPageSize(platform::PageSizeOfCode(choice.PaperSize));
        // Orientation 2 is landscape; any other value counts as portrait.
        printer.setPageOrientation(choice.Orientation == 2 ? QPageLayout::Landscape
                                                           : QPageLayout::Portrait);
        printer.setPaperSource(static_cast<QPrinter::PaperSource>(choice.PaperBin));
        QPrintDialog dialog(&printer, owner);
        dialog.setWindowTitle(QStringLiteral("プリンタの設定"));
        // The dialog only sets the printer up: its confirm button does not say "印刷".
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("了解"));
        }
        if (dialog.exec() != QDialog::Accepted) return false;
        // Read back from the printer rather than kept from the input, since the user may have
        // picked another device or PDF output.
        choice.DeviceName = printer.outputFormat() == QPrinter::PdfFormat
                                ? std::string(platform::kPdfPrinterName)
                                : printer.printerName().toStdString();
        const QPageLayout layout = printer.pageLayout();
        choice.PaperSize = platform::PaperCodeOf(layout.pageSize());
        const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
        // Sizes are stored only with the custom code and are zero for standard paper, so no old
        // measurements stay behind. The cast drops parts below a tenth: 100.57 mm becomes 1005.
        choice.PaperWidth = choice.PaperSize == platform::kUserPaperSize
                                ? static_cast<int32_t>(mm.width() * 10)
                                : 0;
        choice.PaperLength = choice.PaperSize == platform::kUserPaperSize
                                 ? static_cast<int32_t>(mm.height() * 10)
                                 : 0;
        // Stored as Qt's own paper source number, the same number that the cast above turns back
        // into a source at the next opening.
        choice.PaperBin = static_cast<int16_t>(printer.paperSource());
        choice.Orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
        return true;
    };
}

}  // namespace print
