/*
 * Connects the plan editor's ruler editing to Qt widgets. Mouse events on the two rulers reach
 * RulerEvent through the event filter, are turned from pixels into twips and passed to the editor;
 * the edit box hands over its typing, keys and focus loss as well. In the other direction the
 * editor changes gridEdit() and calls Changed, and Sync copies that state to the box and the tip
 * label. The object also installs the modal dialogs in planGridHooks() and puts the earlier ones
 * back when it is destroyed.
 */
#include "ui/planedit/grid_tools_qt.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include "core/app_state.h"
#include "core/run_error.h"
#include "core/typed_numbers.h"
#include "platform/qt_backends.h"
#include "platform/ui.h"
#include "ui/common/number_box_qt.h"
#include "ui/planedit/grid_dialogs.h"
#include "ui/planedit/grid_dialogs_qt.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_editor_qt.h"
#include "ui/planedit/plan_scopes.h"
#include "ui/planedit/plan_underlay.h"
#include "ui/planedit/storey_copy.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

namespace {

// Falls back to 15 twips per pixel when the screen gives no positive value, and rounds to the
// nearest pixel: at 15, 100 twips give 7.
int GridPx(int32_t twips, bool vertical = false) {
    const float tpp = vertical ? ui::ScreenTwipsPerPixelY() : ui::ScreenTwipsPerPixelX();
    return static_cast<int>(twips / (tpp > 0 ? tpp : 15.0f) + 0.5f);
}

float GridTwips(double px, bool vertical = false) {
    const float tpp = vertical ? ui::ScreenTwipsPerPixelY() : ui::ScreenTwipsPerPixelX();
    return static_cast<float>(px * (tpp > 0 ? tpp : 15.0f));
}

}  // namespace

PlanGridTools::PlanGridTools(PlanEditorWindow& window) : window_(window), editor_(window.Editor()) {
    xRuler_ = window.findChild<QWidget*>(QStringLiteral("xPic0"));
    yRuler_ = window.findChild<QWidget*>(QStringLiteral("Ypic0"));
    for (QWidget* r : {xRuler_.data(), yRuler_.data()}) {
        if (r == nullptr) continue;
        // Without tracking Qt sends moves only while a button is held, and the hover tip would not
        // follow the pointer.
        r->setMouseTracking(true);
        r->installEventFilter(this);
    }
    textG_ = new QLineEdit(&window);
    textG_->setObjectName(QStringLiteral("TextG"));
    textG_->setMaxLength(30);
    textG_->setFont(platform::ScreenFont("ＭＳ 明朝", 12));
    textG_->hide();
    textG_->installEventFilter(this);
    // textEdited comes from typing and not from setText, so what Sync writes into the box does not
    // return here as an edit.
    connect(textG_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!syncing_) editor_.TextGChange(t.toStdString());
    });
    // A spacing that is no number shows so, and is refused on leaving, saving and calculating.
    numberBoxes_ = new uicommon::NumberBoxGuard(&window, core::app().ProductName);
    numberBoxes_->Watch(textG_, [] {
        const auto& g = gridEdit();
        return g.TextG.Visible && g.Kind == grid_item::kBay && !core::TypedNumber(g.TextG.Text);
    });
    tip_ = new QLabel(&window);
    tip_->setObjectName(QStringLiteral("GridTip"));
    tip_->setAutoFillBackground(true);
    // The tip is raised over the window's other widgets, so mouse events must pass through it to
    // what lies beneath.
    tip_->setAttribute(Qt::WA_TransparentForMouseEvents);
    tip_->hide();

    if (auto* jw = window.findChild<QPushButton*>(QStringLiteral("CommandJW"))) {
        jw->setEnabled(true);
        jw->setToolTip(QStringLiteral("下絵ＪＷＷファイル指定"));
        connect(jw, &QPushButton::clicked, this,
                [this] { RunEditorCommand([this] { editor_.CommandJWClick(); }); });
    }
    if (auto* copy = window.findChild<QPushButton*>(QStringLiteral("Command2"))) {
        copy->setEnabled(true);
        copy->setToolTip(QStringLiteral("階のコピー"));
        connect(copy, &QPushButton::clicked, this,
                [this] { RunEditorCommand([this] { editor_.Command2Click(); }); });
    }
    // A pending spacing or name is stored before the plan scrolls.
    for (const char* name : {"HScroll1", "VScroll1"})
        if (auto* bar = window.findChild<QScrollBar*>(QString::fromUtf8(name)))
            connect(bar, &QScrollBar::actionTriggered, this,
                    [this](int) { editor_.GridChangeSave(); });

    auto& hooks = planGridHooks();
    saved_ = hooks;
    QWidget* parent = &window;
    // exec blocks until the dialog closes, so the form holds the answer when the hook returns, as
    // CkInsDelGrid needs.
    hooks.showAddGridForm = [parent](AddGridForm& f) { AddGridDialog(f, parent).exec(); };
    hooks.showAddGrid2Form = [parent](AddGrid2Form& f) { AddGrid2Dialog(f, parent).exec(); };
    hooks.showBendForm = [parent](BendForm& f) { BendDialog(f, parent).exec(); };
    hooks.showStoreyCopyForm = [parent](StoreyCopyForm& f) { StoreyCopyDialog(f, parent).exec(); };
    hooks.showJwwOpen = [parent](JwwOpenForm& f) { JwwOpenDialog(f, parent).exec(); };

    auto previous = editor_.Changed;
    editor_.Changed = [previous, this] {
        if (previous) previous();
        Sync();
    };
    Sync();
}

PlanGridTools::~PlanGridTools() {
    // A value still pending in the box is stored as a focus loss would store it.
    if (gridEdit().TextG.Visible) editor_.GridChangeSave();
    gridEdit().HoverTip.clear();
    auto& hooks = planGridHooks();
    // Restored one by one: assigning saved_ as a whole would also set back hooks that are not
    // replaced here, such as popupGridMenu.
    hooks.showAddGridForm = saved_.showAddGridForm;
    hooks.showAddGrid2Form = saved_.showAddGrid2Form;
    hooks.showBendForm = saved_.showBendForm;
    hooks.showStoreyCopyForm = saved_.showStoreyCopyForm;
    hooks.showJwwOpen = saved_.showJwwOpen;
    for (QWidget* r : {xRuler_.data(), yRuler_.data()})
        if (r != nullptr) r->removeEventFilter(this);
    // The filter comes off before the box is deleted, since deleting a focused widget can send
    // events to this object while it is being destroyed. The guard goes before the box it watches.
    textG_->removeEventFilter(this);
    delete numberBoxes_;
    delete textG_;
    delete tip_;
}

// syncing_ blocks re-entry: hiding or focusing widgets can send a FocusOut to the box, which must
// neither save nor start another Sync.
void PlanGridTools::Sync() {
    if (syncing_) return;
    syncing_ = true;
    const auto& g = gridEdit();
    const GridTextBox& box = g.TextG;
    if (box.Visible) {
        // setText moves the cursor to the end, so it is skipped when the text already matches, as
        // it does while the user types.
        if (textG_->text().toStdString() != box.Text)
            textG_->setText(QString::fromStdString(box.Text));
        textG_->setFont(
            platform::ScreenFont(plan_const::PictureFont().name, plan_const::PictureFont().size));
        // The font is set first because sizeHint depends on it. A width of 900 twips at 15 per
        // pixel gives 60 + 8 = 68 pixels; 20 is the least width.
        textG_->setGeometry(GridPx(box.Left), GridPx(box.Top, true),
                            std::max(20, GridPx(box.Width) + 8),
                            std::max(GridPx(box.Height, true) + 6, textG_->sizeHint().height()));
        // A selection request is applied once per serial, so later syncs leave the user's caret
        // alone.
        if (box.SelectionSerial != selectionSerial_) {
            selectionSerial_ = box.SelectionSerial;
            if (box.SelLength > 0)
                textG_->selectAll();
            else
                textG_->setCursorPosition(static_cast<int>(textG_->text().size()));
        }
        // Focus is taken when the box appears, not on each sync.
        if (!textG_->isVisible()) {
            textG_->show();
            textG_->raise();
            textG_->setFocus();
        }
    } else if (textG_->isVisible()) {
        textG_->hide();
    }
    if (!g.HoverTip.empty()) {
        tip_->setText(QString::fromStdString(g.HoverTip));
        tip_->setContentsMargins(2, 2, 2, 2);
        tip_->setGeometry(0, GridPx(g.HoverTipTop, true), window_.width(),
                          GridPx(g.HoverTipHeight, true));
        tip_->show();
        tip_->raise();
    } else {
        tip_->hide();
    }
    syncing_ = false;
}

void PlanGridTools::RulerEvent(int16_t direction, QEvent* e) {
    switch (e->type()) {
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(e);
            const int16_t button = m->button() == Qt::LeftButton    ? 1
                                   : m->button() == Qt::RightButton ? 2
                                                                    : 4;
            editor_.RulerMouseUp(direction, button, GridTwips(m->position().x()),
                                 GridTwips(m->position().y(), true));
            // Qt sends press, release, double click, release. The last release still stores its
            // point and button above, but must not count as a further click.
            if (afterDoubleClick_) {
                afterDoubleClick_ = false;
                return;
            }
            RunEditorCommand([this, direction] { editor_.RulerClick(direction); });
            return;
        }
        case QEvent::MouseButtonDblClick:
            // Set before the command, which can open the add-grid dialog and not return until it
            // is closed.
            afterDoubleClick_ = true;
            RunEditorCommand([this, direction] { editor_.RulerDoubleClick(direction); });
            return;
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            editor_.RulerMouseMove(direction, static_cast<int32_t>(GridTwips(m->position().x())),
                                   static_cast<int32_t>(GridTwips(m->position().y(), true)));
            return;
        }
        case QEvent::Leave:
            if (!gridEdit().HoverTip.empty()) {
                gridEdit().HoverTip.clear();
                Sync();
            }
            return;
        default:
            return;
    }
}

bool PlanGridTools::eventFilter(QObject* watched, QEvent* e) {
    if (watched != nullptr && (watched == xRuler_.data() || watched == yRuler_.data())) {
        RulerEvent(watched == xRuler_.data() ? 0 : 1, e);
        // Not consumed, so the ruler widget still handles its own events.
        return false;
    }
    if (watched == textG_) {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                editor_.TextGKeyDown(13);
                return true;  // no beep, no default button
            }
            if (k->key() == Qt::Key_Escape) {
                editor_.TextGKeyDown(27);
                return true;
            }
        } else if (e->type() == QEvent::FocusOut && gridEdit().TextG.Visible && !syncing_) {
            // After Enter has saved, Visible is already false, so the focus loss from hiding the
            // box is ignored here. The event goes on to the line edit either way.
            editor_.GridChangeSave();
        }
    }
    return QObject::eventFilter(watched, e);
}

}  // namespace ui::planedit
