/*
 * Binds an OutTextView to Qt widgets. Key, wheel, focus, resize and signal events go into the
 * view, which draws on the window's image surface; SyncWidgets and ApplyLayout then copy the
 * view's numbers and layout back to the widgets. Two flags keep this loop in order: `loaded_`
 * holds back resize and activation until the view has been loaded, and `syncing_` marks widget
 * changes that come from the view, not from the user. The surface must exist before the view, and
 * the view before the bar and canvas that refer to it; teardown runs the other way.
 */
#include "ui/results/out_text_qt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

#include "core/app_state.h"
#include "core/printer_lines.h"
#include "ui/common/window_placement_qt.h"
#include "ui/results/viewer_canvas_qt.h"

namespace ui::results {

namespace {

// The lowest byte is red and the third is blue, the reverse of Qt's own packed order: 0xFFFFB9
// gives QColor(185, 255, 255).
QColor ViewerColor(uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// The program's key codes of the keys the viewer acts on; 0 for the others.
int16_t ViewerKeyCode(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Escape:
            return keys::kEscape;
        case Qt::Key_PageUp:
            return keys::kPageUp;
        case Qt::Key_PageDown:
            return keys::kPageDown;
        case Qt::Key_End:
            return keys::kEnd;
        case Qt::Key_Home:
            return keys::kHome;
        case Qt::Key_Left:
            return keys::kLeft;
        case Qt::Key_Up:
            return keys::kUp;
        case Qt::Key_Right:
            return keys::kRight;
        case Qt::Key_Down:
            return keys::kDown;
        case Qt::Key_F3:
            return keys::kF3;
        default:
            return 0;
    }
}

// The size grip in the corner between the bars, drawn by the program's own grip routine.
class GripImage : public core::GripBox {
  public:
    // Keeps only a reference, so the image must outlive this object.
    explicit GripImage(QImage& image) : image_(image) {}
    void Clear() override { image_.fill(QApplication::palette().color(QPalette::Window)); }
    float Width() const override { return static_cast<float>(image_.width()); }
    float Height() const override { return static_cast<float>(image_.height()); }
    void Resize(float width, float height) override {
        // The new image's pixels are undefined until Clear fills them. At least 1 × 1, because a
        // QImage with a zero side is null and cannot be painted on.
        image_ = QImage(std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height)),
                        QImage::Format_RGB32);
    }
    void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t color) override {
        QPainter p(&image_);
        const QPalette pal = QApplication::palette();
        // The two button colours follow the current palette, so the grip matches the desktop
        // theme; other values are taken as literal colours.
        p.setPen(color == core::kButtonShadowColor  ? pal.color(QPalette::Dark)
                 : color == core::kHighlight3DColor ? pal.color(QPalette::Light)
                                                    : ViewerColor(color));
        p.drawLine(x0, y0, x1, y1);
    }

  private:
    QImage& image_;
};

class GripWidget : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        // Built anew for each paint, so a changed size or palette needs no cached image to be
        // refreshed.
        QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
        GripImage box(image);
        core::DrawSizeGrip(box, 3);
        QPainter(this).drawImage(0, 0, image);
    }
};

}  // namespace

// Links the bar and the control both ways. Range and start value are set before the signal is
// connected, so this setup is not reported to the control as a move. Later a MoveInner that
// changes the value does come back through InnerChanged, while setting the value the bar already
// has emits nothing.
ScrollBar32Widget::ScrollBar32Widget(UserControl1& control, QWidget* parent)
    : QScrollBar(Qt::Vertical, parent), control_(control) {
    setRange(UserControl1::kInnerMin, UserControl1::kInnerMax);
    setSingleStep(1);
    setPageStep(2);
    setTracking(false);
    setValue(control_.InnerValue());
    // Captures this widget, so it must be cleared before the bar is destroyed; the window's
    // destructor does that.
    control_.MoveInner = [this](int16_t a) { setValue(a); };
    connect(this, &QScrollBar::valueChanged, this,
            [this](int n) { control_.InnerChanged(static_cast<int16_t>(n)); });
}

OutTextWindow::OutTextWindow(std::function<bool(QKeyEvent*)> shortCutKey, QWidget* parent)
    : QWidget(parent, Qt::Window), shortCutKey_(std::move(shortCutKey)) {
    setObjectName(QStringLiteral("OutText"));
    // Closing deletes the window, so it must be created with new, and pointers to it or its view
    // are invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("計算結果"));
    QFont font = platform::ScreenFont("ＭＳ 明朝", 9.75);
    setFont(font);
    QFont big = font;
    big.setPointSizeF(12);

    auto& screen = core::screenHooks();
    const float tppX = screen.ScreenTwipsPerPixelX(), tppY = screen.ScreenTwipsPerPixelY();
    surface_ = std::make_unique<platform::QtImageSurface>(1, 1, tppX, tppY,
                                                          OutTextView::kWindowBackground);
    view_ = std::make_unique<OutTextView>(*surface_);

    label_ = new QLabel(QStringLiteral("移動："), this);
    label_->setFont(big);
    label_->move(8, 9);
    combo_ = new QComboBox(this);
    combo_->setFont(big);
    combo_->setEditable(false);
    combo_->setMaxVisibleItems(20);
    frame_ = new QGroupBox(this);
    options_[0] = new QRadioButton(QStringLiteral("計算結果"), frame_);
    options_[1] = new QRadioButton(QStringLiteral("検定比の大きい部材"), frame_);
    options_[0]->setChecked(true);
    options_[0]->move(8, 10);
    options_[1]->move(100, 10);
    line_ = new QFrame(this);
    line_->setFrameShape(QFrame::HLine);
    line_->setFrameShadow(QFrame::Sunken);
    canvas_ = new ViewerCanvasWidget(
        *surface_, [this] { view_->ReportMarkupFaults(); }, [this] { view_->CanvasClick(); }, this);
    vbar_ = new ScrollBar32Widget(view_->VScroll(), this);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    hbar_->setSingleStep(OutTextView::kHSmallChange);
    hbar_->setPageStep(OutTextView::kHLargeChange);
    grip_ = new GripWidget(this);

    // Wired before Load, so that the view's callbacks already have their receivers when it first
    // lays out and draws.
    ConnectViewerWidgets(*view_, *surface_, canvas_, vbar_, hbar_, [this] { SyncWidgets(); });
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncing_) view_->SetHorizontalValue(v);
    });
    // `activated` fires only for a choice by the user, not for setCurrentIndex, so this needs no
    // `syncing_` check.
    connect(combo_, qOverload<int>(&QComboBox::activated), this,
            [this](int entry) { view_->ChooseHeading(entry); });
    for (int i = 0; i < 2; ++i)
        connect(options_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Switching options toggles both buttons, one off and one on; dropping the "off"
            // signal makes OptionClick run once per switch.
            if (!on || syncing_) return;
            view_->OptionClick(i);
            SyncWidgets();
        });

    // Placement slot 6, 14000 × 9000 twips at first.
    ui::RestoreWorkWindowPlacement(*this, 6, 14000, 9000, 200, 150);

    // Resize events up to here were ignored because `loaded_` is still false; Load takes the
    // resulting size directly.
    view_->Load(width(), height());
    loaded_ = true;
    ApplyLayout();
    view_->Paint();
    WatchChildren();
    // The keys scroll the text from the start; the jump list takes them once it is chosen.
    vbar_->setFocus();
}

OutTextWindow::~OutTextWindow() {
    // The widgets that hold on to the viewer and its canvas go before them.
    view_->VScroll().MoveInner = nullptr;
    DisconnectViewerWidgets(*view_);
    // Left to the QWidget base, the children would be deleted only after the members `view_` and
    // `surface_` are gone. Deleting a child here also takes it out of the parent's list, so it is
    // not deleted twice.
    delete vbar_;
    delete canvas_;
}

// Covers only the children that exist now; a control added later needs its own filter, or its keys
// and wheel turns bypass the viewer.
void OutTextWindow::WatchChildren() {
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void OutTextWindow::ApplyLayout() {
    const OutTextLayout& l = view_->Layout();
    canvas_->setGeometry(l.canvasX, l.canvasY, l.canvasWidth, l.canvasHeight);
    vbar_->setGeometry(l.vbarX, l.vbarY, l.vbarWidth, l.vbarHeight);
    hbar_->setGeometry(l.hbarX, l.hbarY, l.hbarWidth, l.hbarHeight);
    grip_->setGeometry(l.gripX, l.gripY, l.vbarWidth, l.hbarHeight);
    // The sunken line is two pixels high and ends on the separator row: with separatorY 39 it
    // fills rows 38 and 39, just above a canvas at 40.
    line_->setGeometry(0, l.separatorY - 1, l.separatorWidth, 2);
    combo_->setGeometry(l.comboX, l.comboY, l.comboWidth, 30);
    frame_->setGeometry(l.frameX, l.frameY, l.frameWidth, l.frameHeight);
    SyncWidgets();
}

void OutTextWindow::SyncWidgets() {
    syncing_ = true;
    // Range before value, since the bar clamps a value to the range it has at that moment.
    hbar_->setRange(0, view_->HMax());
    hbar_->setValue(view_->HValue());
    const bool jump = view_->JumpListEnabled();
    combo_->setEnabled(jump);
    label_->setEnabled(jump);
    frame_->setVisible(view_->OptionFrameVisible());
    options_[view_->Option()]->setChecked(true);
    const auto& items = view_->JumpList();
    bool same = combo_->count() == static_cast<int>(items.size());
    // The list is refilled only when its count or a text differs, so an unchanged list is not
    // cleared on every sync.
    for (int i = 0; same && i < combo_->count(); ++i)
        same = combo_->itemText(i).toStdString() == items[static_cast<size_t>(i)];
    if (!same) {
        combo_->clear();
        for (const std::string& s : items) combo_->addItem(QString::fromStdString(s));
    }
    // Filling an empty combo box selects its first entry by itself, so the view's selection is put
    // back here; -1 leaves nothing selected. An index beyond the list is skipped.
    if (view_->JumpListSelection() != combo_->currentIndex() &&
        view_->JumpListSelection() < combo_->count())
        combo_->setCurrentIndex(view_->JumpListSelection());
    syncing_ = false;
}

bool OutTextWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && loaded_) {
        view_->Activate();
        SyncWidgets();
        canvas_->update();
    }
    return QWidget::event(e);
}

bool OutTextWindow::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
        case QEvent::KeyPress: {
            // The open list of headings takes its own keys: the arrows walk it, Enter and Esc
            // close it.
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->window() != this) break;
            auto* key = static_cast<QKeyEvent*>(e);
            // Shortcuts come first, so a key they use never reaches the viewer.
            if (shortCutKey_ && shortCutKey_(key)) return true;
            const int16_t code = ViewerKeyCode(key->key());
            const int16_t shift = (key->modifiers() & Qt::ShiftModifier) ? 1 : 0;
            if (code != 0 && view_->KeyDown(code, shift)) return true;
            // Esc and F3 were the viewer's. Kept from the focused control: a key it ignores
            // would come back to this filter through the window and act twice.
            return code == keys::kEscape || code == keys::kF3;
        }
        case QEvent::Wheel: {
            auto* wheel = static_cast<QWheelEvent*>(e);
            // The event may belong to any child, so the pointer is mapped from global to window
            // coordinates. It is consumed in every case, which keeps the bars and the jump list
            // from also acting on the turn.
            view_->Wheel(wheel->angleDelta().y(),
                         rect().contains(mapFromGlobal(wheel->globalPosition().toPoint())));
            return true;
        }
        case QEvent::FocusIn:
            if (watched == combo_) view_->SetJumpListFocus(true);
            // The canvas and the option buttons are not named here: gaining focus does not itself
            // change the flag, but the jump list losing it does.
            if (watched == vbar_ || watched == hbar_) view_->SetJumpListFocus(false);
            break;
        case QEvent::FocusOut:
            if (watched == combo_) view_->SetJumpListFocus(false);
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, e);
}

void OutTextWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (!loaded_) return;
    // The view computes the new layout first; ApplyLayout only reads it.
    view_->Resize(width(), height());
    ApplyLayout();
}

void OutTextWindow::closeEvent(QCloseEvent* e) {
    // Slot 6 is the one the constructor restores from.
    ui::SaveWorkWindowPlacement(*this, 6);
    view_->Unload();
    QWidget::closeEvent(e);
}

}  // namespace ui::results
