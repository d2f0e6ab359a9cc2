/*
 * Puts the member-check canvas, its rulers, scroll bars and option frames into a Qt window and
 * carries events both ways between these widgets and the view. Mouse events, option buttons and
 * scroll bars call the view; the view answers through its Changed callback, and Sync copies
 * layout, ranges and captions back into the widgets. The syncing_ flag keeps those copies from
 * being taken for user input. The view draws on image surfaces that the window owns and resizes
 * when the canvas size changes. Construction runs in a fixed order, and Sync does nothing until
 * loaded_ is set near its end.
 */
#include "ui/members/member_check_qt.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <cmath>

#include "core/general_items.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "ui/members/check_entry_qt.h"

namespace ui::members {

namespace {

// The force values the columns can show, in the order of their boxes.
constexpr std::array<const char*, 10> kForceCaptions = {
    "長期鉛直",       "短期鉛直",     "無積雪時鉛直", "積雪時鉛直", "たわみ用鉛直",
    "引き抜き用鉛直", "風圧時水平力", "地震時水平力", "許容耐力時", "短期"};

// Modifiers other than these three are dropped. The view compares the result for equality in
// places, so Shift with Alt is a case of its own there and not either of the two.
int16_t ModifierBits(Qt::KeyboardModifiers m) {
    int16_t bits = 0;
    if (m & Qt::ShiftModifier) bits |= modifier::kShift;
    if (m & Qt::ControlModifier) bits |= modifier::kCtrl;
    if (m & Qt::AltModifier) bits |= modifier::kAlt;
    return bits;
}

}  // namespace

MemberCheckWindow::MemberCheckWindow(std::function<bool(QKeyEvent*)> shortCutKey,
                                     std::function<void(const QPoint&)> showMenu, QWidget* parent)
    : DrawingWindow(std::move(shortCutKey), MemberCheckView::kPlacementSlot, parent),
      showMenu_(std::move(showMenu)) {
    setObjectName(QStringLiteral("OutDivForm"));
    setWindowTitle(QStringLiteral("計算を行う柱、梁の登録"));
    setFont(platform::ScreenFont("ＭＳ 明朝", 9.75));

    // The surfaces and the view must exist before BuildCanvas, whose widgets take references to
    // the surfaces, and all controls must exist before ConnectControls.
    MakeView();
    BuildPanel();
    BuildCanvas();
    view_->Changed = [this] { Sync(); };
    view_->TipChanged = [this] { PlaceTip(); };
    ConnectControls();

    // Placement slot 5, 12000 x 8000 twips at first.
    RestorePlacement(12000, 8000, 400, 300);
    const int32_t bar = static_cast<int32_t>(std::lround(hbar_->sizeHint().height() * tppY_));
    QFontMetrics fm(canvas_->font());
    // The vertical ruler is three full-width characters of the canvas font wide, measured in
    // pixels and converted to twips.
    const int32_t yRuler =
        static_cast<int32_t>(std::lround(3 * fm.horizontalAdvance(QStringLiteral("Ｗ")) * tppX_));
    // The view takes its layout from the window's actual size, so this has to follow
    // RestorePlacement.
    view_->LoadWindow(ToTwipsX(width()), ToTwipsY(height()), bar, yRuler);
    // From here on Sync may run: the view now has a layout and a canvas size for it to read.
    loaded_ = true;
    Sync();
    view_->Redraw();
    Attach(*view_);
    view_->Activate();
}

// The drawing surfaces (canvas, zoom tip, rulers) and the view drawing on them, with the
// entry dialogs it shows.
void MemberCheckWindow::MakeView() {
    // The canvas and ruler surfaces start at 1 x 1 pixel and get their real size in Sync. The tip
    // has a fixed size and is sized at once.
    surface_ = std::make_unique<platform::QtImageSurface>(1, 1, tppX_, tppY_, 0x000000);
    tipSurface_ =
        std::make_unique<platform::QtImageSurface>(1, 1, tppX_, tppY_, ZoomView::kTipBackground);
    SizeSurfaceInTwips(*tipSurface_, ZoomView::kTipWidth, ZoomView::kTipHeight);
    xSurface_ = std::make_unique<platform::QtImageSurface>(1, 1, tppX_, tppY_,
                                                           MemberCheckView::kRulerColour);
    ySurface_ = std::make_unique<platform::QtImageSurface>(1, 1, tppX_, tppY_,
                                                           MemberCheckView::kRulerColour);
    // The view works in twips, so Qt's drag distance plus 2 pixels is converted for each axis. A
    // distance of 10 at 15 twips per pixel gives 12 * 15 = 180 twips.
    const int drag = QApplication::startDragDistance() + 2;
    view_ = std::make_unique<MemberCheckView>(*surface_, *tipSurface_,
                                              static_cast<int32_t>(std::lround(drag * tppX_)),
                                              static_cast<int32_t>(std::lround(drag * tppY_)));
    view_->SetRulers(xSurface_.get(), ySurface_.get());
    // The entry dialogs are made at their first showing and afterwards only hidden.
    view_->ShowEntryDialog = [this](CheckMode mode) {
        if (mode == CheckMode::kColumns) {
            if (!columnEntry_) columnEntry_ = new ColumnEntryWindow(*view_, this);
            columnEntry_->Run();
        } else {
            if (!beamEntry_) beamEntry_ = new BeamEntryWindow(*view_, this);
            beamEntry_->Run();
        }
    };
}

// The left panel: the mode, level and force frames.
void MemberCheckWindow::BuildPanel() {
    auto px = [this](int32_t twips) { return static_cast<int>(std::lround(twips / tppX_)); };
    auto py = [this](int32_t twips) { return static_cast<int>(std::lround(twips / tppY_)); };
    modeFrame_ = new QGroupBox(QStringLiteral("モード"), this);
    modes_[0] = new QRadioButton(QStringLiteral("柱の登録"), modeFrame_);
    modes_[1] = new QRadioButton(QStringLiteral("梁の登録"), modeFrame_);
    modes_[0]->setGeometry(8, 22, 130, 22);
    modes_[1]->setGeometry(8, 46, 130, 22);
    modeFrame_->setGeometry(4, py(90), px(2250), 74);

    // Level options: 0-4 down the left, the roof-framing levels 5-7 right of the storey below.
    levelFrame_ = new QGroupBox(QStringLiteral("階"), this);
    for (int k = 0; k <= 10; ++k) {
        auto* b = new QRadioButton(levelFrame_);
        levels_[static_cast<std::size_t>(k)] = b;
        // Level 6 lands in column 1, row 2, beside level 2. Levels 8 to 10 get rows 5 to 7, below
        // the five rows the frame has room for, and stay hidden unless Sync finds them visible in
        // the view's options.
        int col = 0, row = k;
        if (k >= 5 && k <= 7) col = 1, row = k - 4;
        if (k > 7) row = k - 3;
        b->setGeometry(col == 0 ? 8 : 116, 22 + 22 * row, col == 0 ? 106 : 30, 22);
        if (k > 7) b->hide();
    }
    levelFrame_->setGeometry(4, modeFrame_->geometry().bottom() + 6, px(2250), 22 * 5 + 32);

    forceFrame_ = new QGroupBox(QStringLiteral("軸力の表示"), this);
    for (int i = 0; i < 10; ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(kForceCaptions[static_cast<std::size_t>(i)]),
                                forceFrame_);
        forces_[static_cast<std::size_t>(i)] = c;
        // Sets the boxes apart in three groups: 0 to 5 without a gap, 6 to 8 moved down by 6
        // pixels, and 9 by 12.
        const int gap = (i > 5 ? 6 : 0) + (i > 8 ? 6 : 0);
        c->setGeometry(8, 22 + 22 * i + gap, 140, 22);
    }
    forceFrame_->setGeometry(4, levelFrame_->geometry().bottom() + 6, px(2250), 22 * 10 + 44);
}

// The canvas with its mouse handlers, the zoom tip, the rulers, their corner and the scroll
// bars.
void MemberCheckWindow::BuildCanvas() {
    ZoomCanvasWidget::Handlers h;
    h.press = [this] { view_->ButtonPress(); };
    // This handler gets no arguments, so the button and modifiers come from the fields that
    // eventFilter filled from the same release event.
    h.release = [this] { view_->ButtonRelease(releaseButton_, releaseShift_); };
    h.down = [this](int32_t x, int32_t y) { view_->MouseDown(x, y); };
    h.move = [this](int32_t x, int32_t y) { view_->MouseMove(x, y); };
    h.up = [this] {
        // The view decides what a release means. For the menu, showMenu_ returns only after the
        // chosen item has run, so MenuClosed may then drop the selection the item worked on.
        const ReleaseAction a = view_->MouseUp();
        if (a == ReleaseAction::kMenu && showMenu_) {
            showMenu_(QCursor::pos());
            view_->MenuClosed();
        } else if (a == ReleaseAction::kEntryDialog) {
            RunGuarded([this] { view_->PropShow(true); });
        }
    };
    canvas_ = new ZoomCanvasWidget(*surface_, std::move(h), this);
    canvas_->setFont(platform::ScreenFont("ＭＳ 明朝", 9.75));
    // As a child of the canvas the tip is placed in canvas coordinates and is destroyed together
    // with it.
    tip_ = new ZoomTipWidget(*tipSurface_, canvas_);
    tip_->hide();
    xRuler_ = new ZoomTipWidget(*xSurface_, this);
    yRuler_ = new ZoomTipWidget(*ySurface_, this);
    corner_ = new QWidget(this);
    corner_->setAutoFillBackground(true);
    QPalette pal = corner_->palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    corner_->setPalette(pal);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    vbar_ = new QScrollBar(Qt::Vertical, this);
    // The vertical bar counts from the bottom: its top end shows the highest part of the plan.
    vbar_->setInvertedAppearance(true);
    vbar_->setInvertedControls(false);
    for (QScrollBar* b : {hbar_, vbar_}) {
        b->setSingleStep(10);
        b->setPageStep(50);
    }
}

// The panel's options and the scroll bars drive the view.
void MemberCheckWindow::ConnectControls() {
    // toggled also fires for the button that loses its mark, hence the test of on. The syncing_
    // test ignores changes that Sync makes itself.
    connect(modes_[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on && !syncing_) view_->SetMode(CheckMode::kColumns);
    });
    connect(modes_[1], &QRadioButton::toggled, this, [this](bool on) {
        if (on && !syncing_) view_->SetMode(CheckMode::kBeams);
    });
    for (int k = 0; k <= 10; ++k)
        connect(levels_[static_cast<std::size_t>(k)], &QRadioButton::toggled, this,
                [this, k](bool on) {
                    if (on && !syncing_) view_->SetShownLevel(static_cast<int16_t>(k));
                });
    // At most one force box is ticked: ticking one clears the others.
    for (int i = 0; i < 10; ++i)
        connect(forces_[static_cast<std::size_t>(i)], &QCheckBox::toggled, this,
                [this, i](bool on) {
                    // Clearing the other boxes fires their toggled signals too. With syncing_ set
                    // these return here, so the view hears of one change only: the new index, or
                    // -1 when the ticked box was cleared.
                    if (syncing_) return;
                    syncing_ = true;
                    if (on)
                        for (int j = 0; j < 10; ++j)
                            if (j != i) forces_[static_cast<std::size_t>(j)]->setChecked(false);
                    syncing_ = false;
                    view_->SetForceBox(on ? static_cast<int16_t>(i) : static_cast<int16_t>(-1));
                });
    // SetScroll takes both axes, so the bar that did not move is represented by the view's current
    // value.
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncing_) view_->SetScroll(v, view_->Zoom().Y().ScrollValue);
    });
    connect(vbar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncing_) view_->SetScroll(view_->Zoom().X().ScrollValue, v);
    });
}

MemberCheckWindow::~MemberCheckWindow() {
    // The callbacks capture this window and are cleared before its widgets go. The canvas draws
    // from surface_, and QWidget would delete it only after the members are destroyed, so it is
    // deleted here while the surface still exists.
    Detach();
    view_->Changed = nullptr;
    view_->TipChanged = nullptr;
    delete canvas_;
    canvas_ = nullptr;
    tip_ = nullptr;
}

QImage MemberCheckWindow::Snapshot() {
    return grab().toImage();
}

// Turns a RunError into a message box so that it does not leave a Qt event handler. Other
// exceptions pass through.
void MemberCheckWindow::RunGuarded(const std::function<void()>& f) {
    try {
        f();
    } catch (const core::RunError& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(e.text));
    }
}

bool MemberCheckWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == canvas_) {
        // The filter sees the release before the canvas does, so the fields are ready when the
        // release handler reads them. A button other than the right one is stored as 1.
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            releaseButton_ = m->button() == Qt::RightButton ? 2 : 1;
            releaseShift_ = ModifierBits(m->modifiers());
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            view_->DoubleClick();
        }
    }
    return DrawingWindow::eventFilter(watched, e);
}

void MemberCheckWindow::Sync() {
    if (!loaded_ || canvas_ == nullptr) return;
    // Setting values, ranges and marks below emits the same signals as user input; the flag stops
    // them from calling back into the view.
    syncing_ = true;
    const MemberCheckView::WindowLayout& l = view_->Layout();
    const int32_t w = view_->CanvasWidth(), h = view_->CanvasHeight();
    // New sizes are stored before Redraw, so a Sync called back from it finds them equal and goes
    // on to the layout instead of resizing again. This call ends here because the drawing must
    // first be renewed on the resized surfaces.
    if (sizedWidth_ != w || sizedHeight_ != h) {
        sizedWidth_ = w;
        sizedHeight_ = h;
        SizeSurfaceInTwips(*surface_, w, h);
        SizeSurfaceInTwips(*xSurface_, w, MemberCheckView::WindowLayout::kXRulerHeight);
        SizeSurfaceInTwips(*ySurface_, l.yRulerWidth, h);
        syncing_ = false;
        view_->Redraw();
        return;
    }
    auto px = [this](int32_t t) { return static_cast<int>(std::lround(t / tppX_)); };
    auto py = [this](int32_t t) { return static_cast<int>(std::lround(t / tppY_)); };
    const int32_t top = MemberCheckView::WindowLayout::kTop;
    const int32_t xr = MemberCheckView::WindowLayout::kXRulerHeight;
    // Widget sizes come from the surfaces' pixel counts and not from converting the twips again,
    // so image and widget agree whatever the rounding.
    canvas_->setGeometry(px(l.canvasLeft), py(top), surface_->WidthPixels(),
                         surface_->HeightPixels());
    yRuler_->setGeometry(px(MemberCheckView::WindowLayout::kPanelWidth), py(top),
                         ySurface_->WidthPixels(), ySurface_->HeightPixels());
    xRuler_->setGeometry(px(l.canvasLeft), py(top + h), xSurface_->WidthPixels(),
                         xSurface_->HeightPixels());
    corner_->setGeometry(px(MemberCheckView::WindowLayout::kPanelWidth), py(top + h),
                         ySurface_->WidthPixels(), xSurface_->HeightPixels());
    // The vertical bar runs beside canvas and horizontal ruler, the horizontal one below vertical
    // ruler and canvas. Neither gets less than 1 pixel of thickness.
    vbar_->setGeometry(px(l.canvasLeft + w), py(top), std::max(1, px(l.bar)), py(h + xr));
    hbar_->setGeometry(px(MemberCheckView::WindowLayout::kPanelWidth), py(top + h + xr),
                       px(w + l.yRulerWidth), std::max(1, py(l.bar)));
    const auto& z = view_->Zoom();
    // The range goes first because Qt clamps a value to the range in force; in the other order a
    // larger scroll value could be cut off.
    hbar_->setRange(z.X().ScrollMin, z.X().ScrollMax);
    hbar_->setValue(z.X().ScrollValue);
    hbar_->setEnabled(z.X().ScrollMin < z.X().ScrollMax);
    vbar_->setRange(z.Y().ScrollMin, z.Y().ScrollMax);
    vbar_->setValue(z.Y().ScrollValue);
    vbar_->setEnabled(z.Y().ScrollMin < z.Y().ScrollMax);
    const auto& options = view_->Levels();
    // The option index is also the button index and the level number, so the view may not offer
    // more options than levels_ has entries.
    for (std::size_t k = 0; k < options.size(); ++k) {
        QRadioButton* b = levels_[k];
        b->setText(QString::fromStdString(options[k].Caption));
        b->setEnabled(options[k].Enabled);
        b->setVisible(options[k].Visible);
        // Only the shown level is set: radio buttons in one frame exclude each other, so Qt clears
        // the previous mark.
        if (view_->ShownLevel() == static_cast<int16_t>(k)) b->setChecked(true);
    }
    modes_[view_->Mode() == CheckMode::kBeams ? 1 : 0]->setChecked(true);
    // ForceCaptions fills this array along with the captions. The ticks themselves are not touched
    // here.
    std::array<bool, 10> enabled{};
    const auto captions =
        MemberCheckView::ForceCaptions(core::general().HeavySnowArea != 0, enabled);
    for (std::size_t i = 0; i < 10; ++i) {
        forces_[i]->setText(QString::fromStdString(captions[i]));
        forces_[i]->setEnabled(enabled[i]);
    }
    canvas_->update();
    xRuler_->update();
    yRuler_->update();
    syncing_ = false;
}

void MemberCheckWindow::PlaceTip() {
    PlaceZoomTip(*tip_, *canvas_, view_->Zoom().Tip());
}

}  // namespace ui::members
