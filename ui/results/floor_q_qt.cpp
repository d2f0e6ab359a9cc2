/*
 * Puts the Qt-free view on the screen: the constructor makes the image surfaces first, builds the
 * view on them, adds the controls and canvases, and connects both directions before it loads the
 * view. User input goes from a widget's signal or handler to a call on the view. The view answers
 * through its callbacks, and Sync then copies its whole state back to the widgets. While Sync
 * runs, syncing_ keeps the widgets' signals from reaching the view again, and loaded_ holds Sync
 * back until Load has finished.
 */
#include "ui/results/floor_q_qt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <cmath>

#include "core/app_state.h"

namespace ui::results {

FloorQWindow::FloorQWindow(std::function<bool(QKeyEvent*)> shortCutKey, QWidget* parent)
    : DrawingWindow(std::move(shortCutKey), FloorQView::kPlacementSlot, parent) {
    setObjectName(QStringLiteral("OutQmForm"));
    setWindowTitle(QStringLiteral("床Ｑ図"));
    setFont(platform::ScreenFont("ＭＳ 明朝", 12));

    std::array<platform::PrinterSurface*, 4> surfaces{};
    for (std::size_t i = 0; i < 4; ++i) {
        // One pixel is a placeholder size; the view asks for the real one through ResizeCanvas
        // once it has a layout.
        surfaces_[i] =
            std::make_unique<platform::QtImageSurface>(1, 1, tppX_, tppY_, FloorQView::kBackground);
        surfaces[i] = surfaces_[i].get();
    }
    tipSurface_ =
        std::make_unique<platform::QtImageSurface>(1, 1, tppX_, tppY_, ZoomView::kTipBackground);
    SizeSurfaceInTwips(*tipSurface_, ZoomView::kTipWidth, ZoomView::kTipHeight);
    view_ = std::make_unique<FloorQView>(surfaces, *tipSurface_);

    stageFrame_ = new QGroupBox(QStringLiteral("階"), this);
    // Slot 0 of stages_ stays null so that a level number is its own index. Level 1 sits at y 30
    // and level 4 at y 108, inside a frame 144 pixels high.
    for (int i = 1; i <= 4; ++i) {
        stages_[static_cast<std::size_t>(i)] = new QRadioButton(QString::number(i), stageFrame_);
        stages_[static_cast<std::size_t>(i)]->setGeometry(8, 4 + 26 * i, 118, 24);
    }
    stageFrame_->setGeometry(6, 6, 134, 4 * 26 + 40);
    directionFrame_ = new QGroupBox(QStringLiteral("通り方向"), this);
    directions_[0] = new QRadioButton(QStringLiteral("X"), directionFrame_);
    directions_[1] = new QRadioButton(QStringLiteral("Y"), directionFrame_);
    directions_[0]->setGeometry(8, 30, 56, 24);
    directions_[1]->setGeometry(70, 30, 56, 24);
    directionFrame_->setGeometry(6, stageFrame_->geometry().bottom() + 8, 134, 64);
    checkFrame_ = new QGroupBox(this);
    const char* const curves[3] = {"Ｑ", "Ｍ", "Ｍf"};
    for (int i = 0; i < 3; ++i) {
        checks_[static_cast<std::size_t>(i)] =
            new QCheckBox(QString::fromUtf8(curves[i]), checkFrame_);
        checks_[static_cast<std::size_t>(i)]->setGeometry(8, 8 + 28 * i, 118, 24);
    }
    checkFrame_->setGeometry(6, directionFrame_->geometry().bottom() + 8, 134, 3 * 28 + 16);

    for (int i = 0; i < 4; ++i) {
        ZoomCanvasWidget::Handlers h;
        h.press = [this] { view_->ButtonPress(); };
        h.release = [this] { view_->ButtonRelease(); };
        h.down = [this, i](int32_t x, int32_t y) { view_->MouseDown(i, x, y); };
        h.move = [this, i](int32_t x, int32_t y) { view_->MouseMove(i, x, y); };
        h.up = [this, i] { view_->MouseUp(i); };
        canvases_[static_cast<std::size_t>(i)] =
            new ZoomCanvasWidget(*surfaces_[static_cast<std::size_t>(i)], std::move(h), this);
        canvases_[static_cast<std::size_t>(i)]->setFont(platform::ScreenFont("ＭＳ 明朝", 9.75));
    }
    tip_ = new ZoomTipWidget(*tipSurface_, canvases_[0]);
    tip_->hide();
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    hbar_->setSingleStep(FloorQView::kSmallChange);
    hbar_->setPageStep(FloorQView::kLargeChange);

    // The callbacks must be set before Load below, which lays out the canvases and draws on them.
    view_->ResizeCanvas = [this](int i, int32_t w, int32_t h) {
        SizeSurfaceInTwips(*surfaces_[static_cast<std::size_t>(i)], w, h);
    };
    view_->Changed = [this] { Sync(); };
    view_->TipChanged = [this] { PlaceTip(); };

    for (int i = 1; i <= 4; ++i)
        connect(stages_[static_cast<std::size_t>(i)], &QRadioButton::toggled, this,
                [this, i](bool on) {
                    // In a change of level toggled fires for the button going off as well; testing
                    // `on` gives the view one call per change.
                    if (on && !syncing_) view_->SelectStage(static_cast<int16_t>(i));
                });
    for (int d = 0; d < 2; ++d)
        connect(directions_[static_cast<std::size_t>(d)], &QRadioButton::toggled, this,
                [this, d](bool on) {
                    if (on && !syncing_) view_->SelectDirection(static_cast<int16_t>(d));
                });
    for (int i = 0; i < 3; ++i)
        connect(checks_[static_cast<std::size_t>(i)], &QCheckBox::toggled, this,
                [this, i](bool on) {
                    if (!syncing_) view_->SetCheck(i, on);
                });
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncing_) view_->Scroll(v);
    });

    // Placement slot 8, 10000 x 7000 twips at first.
    RestorePlacement(10000, 7000, 300, 200);

    // Load takes twips, the size hint is in pixels: a bar of 17 pixels at 15 twips a pixel gives
    // 255.
    const int32_t barHeight = static_cast<int32_t>(std::lround(hbar_->sizeHint().height() * tppY_));
    view_->Load(ToTwipsX(width()), ToTwipsY(height()), barHeight);
    // Until this is set, Changed calls made during Load end at once in Sync; the call below then
    // shows the finished state.
    loaded_ = true;
    Sync();
    Attach(*view_);
}

// The callbacks are cleared first so that the view cannot call into a window being taken down. The
// canvases are deleted by hand because they were built on surfaces_, and the members of this class
// go before the QWidget base would delete its children. The tip was made as a child of canvas 0,
// so its pointer is just dropped.
FloorQWindow::~FloorQWindow() {
    Detach();
    view_->Changed = nullptr;
    view_->TipChanged = nullptr;
    view_->ResizeCanvas = nullptr;
    for (auto*& c : canvases_) {
        delete c;
        c = nullptr;
    }
    tip_ = nullptr;
}

const QImage& FloorQWindow::CanvasImage(int i) const {
    return surfaces_.at(static_cast<std::size_t>(i))->Image();
}

QWidget* FloorQWindow::TipWidget() const {
    return tip_;
}

QImage FloorQWindow::Snapshot() {
    return grab().toImage();
}

void FloorQWindow::Sync() {
    if (!loaded_) return;
    syncing_ = true;
    const FloorQLayout& l = view_->Layout();
    for (std::size_t i = 0; i < 4; ++i) {
        // The position is rounded from twips, 2240 at 15 twips a pixel giving 149, but the size is
        // taken from the surface itself, so widget and image agree to the pixel.
        canvases_[i]->setGeometry(static_cast<int>(std::lround(l.canvasLeft[i] / tppX_)),
                                  static_cast<int>(std::lround(l.canvasTop[i] / tppY_)),
                                  surfaces_[i]->WidthPixels(), surfaces_[i]->HeightPixels());
        canvases_[i]->update();
    }
    hbar_->setGeometry(static_cast<int>(std::lround(l.scrollLeft / tppX_)),
                       static_cast<int>(std::lround(l.scrollTop / tppY_)),
                       std::max(1, static_cast<int>(std::lround(l.scrollWidth / tppX_))),
                       std::max(1, static_cast<int>(std::lround(l.scrollHeight / tppY_))));
    const auto& axis = view_->Zoom().X();
    // The range goes before the value, because a scroll bar clamps a value to the range it has at
    // that moment.
    hbar_->setRange(axis.ScrollMin, axis.ScrollMax);
    hbar_->setValue(axis.ScrollValue);
    hbar_->setEnabled(view_->ScrollEnabled());
    for (int16_t i = 1; i <= 4; ++i) {
        QRadioButton* b = stages_[static_cast<std::size_t>(i)];
        b->setEnabled(view_->StageEnabled(i));
        b->setText(QString::fromStdString(view_->StageCaption(i)));
        // Checking one button is enough: radio buttons with the same parent exclude each other, so
        // the former one goes off by itself.
        if (view_->Stage() == i) b->setChecked(true);
    }
    directions_[static_cast<std::size_t>(view_->Direction())]->setChecked(true);
    for (int i = 0; i < 3; ++i) checks_[static_cast<std::size_t>(i)]->setChecked(view_->Check(i));
    syncing_ = false;
}

void FloorQWindow::PlaceTip() {
    const ZoomTip& t = view_->Zoom().Tip();
    PlaceZoomTip(*tip_, *canvases_.at(static_cast<std::size_t>(t.Canvas)), t);
}

}  // namespace ui::results
