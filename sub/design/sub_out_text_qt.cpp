/*
 * Binds the result viewer to Qt widgets: a heading list, a drawing canvas, two scroll bars and a
 * size grip. User input goes from the widgets and a shared event filter into the view, which holds
 * the scroll values, limits and selection; SyncWidgets copies these back to the widgets. A guard
 * flag keeps that copying from being taken for user input. The view is built on the image surface
 * and must be loaded before the first layout.
 */
#include "sub/design/sub_out_text_qt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QWheelEvent>

#include "shell/qt_support_qt.h"
#include "platform/qt_backends.h"
#include "sub/program/sub_placement_qt.h"
#include "ui/results/viewer_canvas_qt.h"

namespace sub {

SubOutTextWindow::SubOutTextWindow(QWidget* parent, SubOutTextView::RunSource run)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("OutText"));
    setWindowTitle(QStringLiteral("計算結果"));
    setFont(platform::ScreenFont("ＭＳ 明朝", 9.75));
    const double tpp = app::TwipsPerPixel(this);
    // The 400 by 300 size is provisional; Layout works out the canvas size from the window. The
    // surface comes before the view and the canvas widget because both are built on it.
    surface_ = std::make_unique<platform::QtImageSurface>(400, 300, static_cast<float>(tpp),
                                                          static_cast<float>(tpp));
    view_ = std::make_unique<SubOutTextView>(*surface_, std::move(run));

    label_ = new QLabel(QStringLiteral("移動："), this);
    label_->setObjectName(QStringLiteral("Label1"));
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("Combo1"));
    combo_->setEditable(false);
    combo_->setMaxVisibleItems(20);
    combo_->setFont(platform::ScreenFont("ＭＳ 明朝", 12));
    line_ = new QFrame(this);
    line_->setObjectName(QStringLiteral("Line1"));
    line_->setFrameShape(QFrame::HLine);
    canvas_ = new ui::results::ViewerCanvasWidget(
        *surface_, nullptr, [this] { view_->CanvasClick(); }, this);
    canvas_->setObjectName(QStringLiteral("Picture1"));
    vbar_ = new QScrollBar(Qt::Vertical, this);
    vbar_->setObjectName(QStringLiteral("VScroll1"));
    vbar_->setSingleStep(1);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    hbar_->setObjectName(QStringLiteral("HScroll1"));
    hbar_->setSingleStep(SubOutTextView::kHSmallChange);
    hbar_->setPageStep(SubOutTextView::kHLargeChange);
    grip_ = new QSizeGrip(this);
    grip_->setObjectName(QStringLiteral("PictureC"));

    ui::results::ConnectViewerWidgets(*view_, *surface_, canvas_, vbar_, hbar_,
                                      [this] { SyncWidgets(); });
    // While SyncWidgets sets the bars, their signals carry values that came from the view, and
    // passing them on would scroll in the middle of the update.
    connect(vbar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncing_) view_->SetTopLine(v);
    });
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int h) {
        if (!syncing_) view_->SetHorizontalValue(h);
    });
    // activated fires on a user's choice and not on setCurrentIndex, so following the top line in
    // the list does not make the view jump.
    connect(combo_, QOverload<int>::of(&QComboBox::activated), this,
            [this](int i) { view_->ChooseHeading(i); });

    installEventFilter(this);
    // Finds just the children that exist by now, so this has to come after the last widget is
    // created; one added later would bypass the viewer's keys and wheel.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

    PlaceSubWorkWindow(*this, 6, 14000, 9000);
    // Load measures the line height and cell width that Resize, called from Layout, divides by, so
    // it has to come first.
    view_->Load();
    Layout();
}

SubOutTextWindow::~SubOutTextWindow() {
    // The view's callbacks reach into this window and its widgets, so they are detached before the
    // members are destroyed.
    ui::results::DisconnectViewerWidgets(*view_);
}

void SubOutTextWindow::Layout() {
    const int vbarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int hbarHeight = vbarWidth;
    const int w = width(), h = height();
    label_->setGeometry(4, 10, 60, 20);
    const int comboWidth = w - 68 - 50;
    // The list takes the width left after 68 pixels before it and 50 behind: a window of 800 gives
    // 682. At 118 or less it gets a fixed 100.
    combo_->setGeometry(68, 6, comboWidth > 0 ? comboWidth : 100, 26);
    line_->setGeometry(0, 39, w, 1);
    // The view settles the canvas size, with its minimum of one pixel, and the widgets are then
    // placed around the result.
    view_->Resize(w, h, vbarWidth, hbarHeight);
    const int ch = view_->CanvasHeight(), cw = view_->CanvasWidth();
    canvas_->setGeometry(0, SubOutTextView::kCanvasTop, cw, ch);
    vbar_->setGeometry(cw, SubOutTextView::kCanvasTop, vbarWidth, ch);
    hbar_->setGeometry(0, SubOutTextView::kCanvasTop + ch, cw, hbarHeight);
    grip_->setGeometry(cw, SubOutTextView::kCanvasTop + ch, vbarWidth, hbarHeight);
    SyncWidgets();
}

void SubOutTextWindow::SyncWidgets() {
    syncing_ = true;
    // Ranges are set before values because a scroll bar cuts a value to its current range; a
    // longer report would otherwise lose its position.
    vbar_->setRange(1, std::max(1, view_->LineCount()));
    vbar_->setPageStep(view_->VLargeChange());
    vbar_->setValue(view_->TopLine());
    hbar_->setRange(0, view_->HMax());
    hbar_->setValue(view_->HValue());
    const auto& headings = view_->Headings();
    // The list is rebuilt only when its texts differ, since clearing it drops the selection and
    // this runs on each change of the view.
    bool same = combo_->count() == static_cast<int>(headings.size());
    for (int i = 0; same && i < combo_->count(); ++i)
        same = combo_->itemText(i).toStdString() == headings[static_cast<size_t>(i)];
    if (!same) {
        combo_->clear();
        for (const auto& t : headings) combo_->addItem(QString::fromStdString(t));
    }
    // With no heading selected in the view, the list is left as it stands.
    if (view_->HeadingSelection() >= 0 && combo_->currentIndex() != view_->HeadingSelection())
        combo_->setCurrentIndex(view_->HeadingSelection());
    syncing_ = false;
}

bool SubOutTextWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        view_->Activate();
        SyncWidgets();
    }
    return QWidget::event(e);
}

bool SubOutTextWindow::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
        case QEvent::KeyPress: {
            // The open list of headings takes its own keys: the arrows walk it, Enter and Esc
            // close it.
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->window() != this) break;
            auto* key = static_cast<QKeyEvent*>(e);
            const int16_t code = app::KeyCodeOf(key->key());
            // A key that the view uses up stops here. Keys without a code, and those the view
            // declines, go on to the widget that has the focus.
            if (code != 0 && view_->KeyDown(code, app::ShiftStateOf(key->modifiers()))) return true;
            break;
        }
        case QEvent::Wheel: {
            auto* wheel = static_cast<QWheelEvent*>(e);
            view_->Wheel(wheel->angleDelta().y(),
                         rect().contains(mapFromGlobal(wheel->globalPosition().toPoint())));
            // Used up wherever it was aimed, so the wheel neither changes the heading list's entry
            // nor moves a scroll bar a second time. The view itself ignores turns made outside the
            // window.
            return true;
        }
        case QEvent::FocusIn:
            if (watched == combo_) view_->SetFocusTarget(1);
            if (watched == vbar_) view_->SetFocusTarget(2);
            if (watched == hbar_) view_->SetFocusTarget(3);
            break;
        case QEvent::FocusOut:
            if (watched == combo_) view_->SetFocusTarget(0);
            // Qt sends the loss of focus before the gain, so when another of these three widgets
            // takes the focus, its own value replaces this one.
            if (watched == vbar_) view_->SetFocusTarget(3);
            if (watched == hbar_) view_->SetFocusTarget(0);
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, e);
}

void SubOutTextWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Layout();
}

void SubOutTextWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // As on activation: a window shown without the focus still shows the last report.
    view_->Activate();
    SyncWidgets();
}

void SubOutTextWindow::closeEvent(QCloseEvent* e) {
    // The placement is recorded while the window still exists; Unload then flags the headings for
    // a refill at the next opening.
    RecordSubWorkWindow(*this, 6);
    view_->Unload();
    e->accept();
}

QWidget* MakeSubOutTextWindow(QWidget* owner, SubOutTextView::RunSource run) {
    auto* w = new SubOutTextWindow(owner, std::move(run));
    // The window deletes itself when closed, so the returned pointer must not be used after that.
    // Its owner, as the Qt parent, deletes it if it is still open.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

}  // namespace sub
