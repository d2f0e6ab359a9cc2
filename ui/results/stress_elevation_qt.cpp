/*
 * Wraps a Qt-free drawing view in a window of option buttons, scroll bars and a canvas. User input
 * goes one way, from control signals and canvas handlers into the view. The view answers through
 * callbacks that resize the drawing surface, copy its whole state back into the controls, or move
 * the zoom tip. Two flags guard this loop: one holds back the copying until construction is
 * complete, the other stops control changes made by the copying from returning to the view as user
 * choices. Layout values are in twips and are converted to pixels where they reach a widget.
 */
#include "ui/results/stress_elevation_qt.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <cmath>

#include "core/app_state.h"

namespace ui::results {

namespace {

// Frames of the left column, client twips: "通り方向", "種別" (six options), "加力方向", then
// "通り番号" down to the foot of the window.
constexpr int32_t kElevFrameLeft = 100, kElevFrameWidth = 2040;
// Each frame starts 100 twips below the foot of the one above: 100 + 660 + 100 = 860, 860 + 2520 +
// 100 = 3480, 3480 + 660 + 100 = 4240. A changed height means moving every top below it.
constexpr int32_t kElevDirectionTop = 100, kElevDirectionHeight = 660;
constexpr int32_t kElevKindTop = 860, kElevKindHeight = 2520;
constexpr int32_t kElevSenseTop = 3480, kElevSenseHeight = 660;
constexpr int32_t kElevGridTop = 4240;

}  // namespace

StressElevationWindow::StressElevationWindow(std::function<bool(QKeyEvent*)> shortCutKey,
                                             QWidget* parent)
    : DrawingWindow(std::move(shortCutKey), StressElevationView::kPlacementSlot, parent) {
    setObjectName(QStringLiteral("OutNlForm"));
    setWindowTitle(QStringLiteral("応力図"));
    setFont(platform::ScreenFont("ＭＳ 明朝", 12));

    // The view is built on references to both surfaces, so they must exist before it and outlive
    // it. The 1 x 1 size only lasts until the view asks for another through ResizeCanvas.
    surface_ = std::make_unique<platform::QtImageSurface>(1, 1, tppX_, tppY_,
                                                          StressElevationView::kBackground);
    tipSurface_ =
        std::make_unique<platform::QtImageSurface>(1, 1, tppX_, tppY_, ZoomView::kTipBackground);
    SizeSurfaceInTwips(*tipSurface_, ZoomView::kTipWidth, ZoomView::kTipHeight);
    view_ = std::make_unique<StressElevationView>(*surface_, *tipSurface_);

    auto frame = [this](const char* title, int32_t top, int32_t height) {
        auto* f = new QGroupBox(QString::fromUtf8(title), this);
        f->setGeometry(ToPixelsX(kElevFrameLeft), ToPixelsY(top), ToPixelsX(kElevFrameWidth),
                       ToPixelsY(height));
        return f;
    };
    directionFrame_ = frame("通り方向", kElevDirectionTop, kElevDirectionHeight);
    directions_[0] = new QRadioButton(QStringLiteral("X"), directionFrame_);
    directions_[1] = new QRadioButton(QStringLiteral("Y"), directionFrame_);
    directions_[0]->setGeometry(8, 22, 50, 20);
    directions_[1]->setGeometry(70, 22, 50, 20);
    kindFrame_ = frame("種別", kElevKindTop, kElevKindHeight);
    const char* const kindNames[StressElevationView::kKindCount] = {
        "風圧時", "地震時", "許容耐力", "風圧めり込み", "地震めり込み", "引き抜き"};
    for (int k = 0; k < StressElevationView::kKindCount; ++k) {
        kinds_[static_cast<std::size_t>(k)] =
            new QRadioButton(QString::fromUtf8(kindNames[k]), kindFrame_);
        // Positions inside a frame are plain pixels, 24 to a row: option 0 sits at 22, option 5 at
        // 142.
        kinds_[static_cast<std::size_t>(k)]->setGeometry(8, 22 + 24 * k,
                                                         ToPixelsX(kElevFrameWidth) - 12, 22);
    }
    senseFrame_ = frame("加力方向", kElevSenseTop, kElevSenseHeight);
    senses_[0] = new QRadioButton(QStringLiteral("→"), senseFrame_);
    senses_[1] = new QRadioButton(QStringLiteral("←"), senseFrame_);
    senses_[0]->setGeometry(8, 22, 50, 20);
    senses_[1]->setGeometry(70, 22, 50, 20);
    // The height of 1000 is provisional; Sync replaces it with the one from the view's layout.
    gridFrame_ = frame("通り番号", kElevGridTop, 1000);
    vbar_ = new QScrollBar(Qt::Vertical, gridFrame_);

    ZoomCanvasWidget::Handlers h;
    h.press = [this] { view_->ButtonPress(); };
    h.release = [this] { view_->ButtonRelease(); };
    h.down = [this](int32_t x, int32_t y) { view_->MouseDown(x, y); };
    h.move = [this](int32_t x, int32_t y) { view_->MouseMove(x, y); };
    h.up = [this] { view_->MouseUp(); };
    canvas_ = new ZoomCanvasWidget(*surface_, std::move(h), this);
    tip_ = new ZoomTipWidget(*tipSurface_, canvas_);
    tip_->hide();
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    hbar_->setSingleStep(StressElevationView::kSmallChange);
    hbar_->setPageStep(StressElevationView::kLargeChange);

    // The callbacks are set before Load, so a canvas size requested there already reaches the
    // surface. A Changed call that early does nothing, because loaded_ is still false.
    view_->ResizeCanvas = [this](int32_t w, int32_t hh) { SizeSurfaceInTwips(*surface_, w, hh); };
    view_->Changed = [this] { Sync(); };
    view_->TipChanged = [this] { PlaceTip(); };
    for (int d = 0; d < 2; ++d)
        connect(directions_[static_cast<std::size_t>(d)], &QRadioButton::toggled, this,
                [this, d](bool on) {
                    // A choice toggles two buttons, the old one off and the new one on; testing on
                    // passes just the new one. Testing syncing_ drops the toggles that Sync causes
                    // itself.
                    if (on && !syncing_) view_->SelectDirection(static_cast<int16_t>(d));
                });
    for (int k = 0; k < StressElevationView::kKindCount; ++k)
        connect(kinds_[static_cast<std::size_t>(k)], &QRadioButton::toggled, this,
                [this, k](bool on) {
                    if (on && !syncing_) view_->SelectKind(k);
                });
    for (int s = 0; s < 2; ++s)
        connect(senses_[static_cast<std::size_t>(s)], &QRadioButton::toggled, this,
                [this, s](bool on) {
                    if (on && !syncing_) view_->SelectSense(static_cast<int16_t>(s));
                });
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncing_) view_->Scroll(v);
    });
    connect(vbar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncing_) view_->ScrollButtons(v);
    });

    // Placement slot 4, 10000 x 7000 twips at first.
    RestorePlacement(10000, 7000, 300, 300);

    const int32_t barHeight = ToTwipsY(hbar_->sizeHint().height());
    view_->Load(ToTwipsX(width()), ToTwipsY(height()), barHeight, kElevGridTop);
    // A button for every line the view has a slot for; two a row, 300 twips apart.
    gridButtons_.assign(static_cast<std::size_t>(view_->ButtonSlots()) + 1, nullptr);
    // Entry 0 stays nullptr so that the index equals the grid line number passed to the view.
    for (int i = 1; i <= view_->ButtonSlots(); ++i) {
        auto* b = new QPushButton(gridFrame_);
        b->setFont(platform::ScreenFont("ＭＳ 明朝", 9.75));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        // Unlike toggled, clicked is not emitted by setChecked, so this connection needs no
        // syncing_ test.
        connect(b, &QPushButton::clicked, this,
                [this, i] { view_->SelectGridLine(static_cast<int16_t>(i)); });
        gridButtons_[static_cast<std::size_t>(i)] = b;
    }
    if (gridButtons_.size() > 1) gridButtons_[1]->setChecked(true);
    // Set only now because Sync walks the grid buttons, which could not be created before Load had
    // given their number. The explicit call makes up for any change skipped until here.
    loaded_ = true;
    Sync();
    Attach(*view_);
}

StressElevationWindow::~StressElevationWindow() {
    Detach();
    view_->Changed = nullptr;
    view_->TipChanged = nullptr;
    view_->ResizeCanvas = nullptr;
    // The canvas draws from surface_, a member that is destroyed before the QWidget base deletes
    // its children, so it has to go first. The tip is its child and goes with it, hence the plain
    // reset of tip_.
    delete canvas_;
    canvas_ = nullptr;
    tip_ = nullptr;
}

QPushButton* StressElevationWindow::GridButtonWidget(int i) const {
    // Testing i < 1 first also keeps a negative index from turning into a huge unsigned one in the
    // cast.
    if (i < 1 || static_cast<std::size_t>(i) >= gridButtons_.size()) return nullptr;
    return gridButtons_[static_cast<std::size_t>(i)];
}

QWidget* StressElevationWindow::TipWidget() const {
    return tip_;
}

QImage StressElevationWindow::Snapshot() {
    return grab().toImage();
}

void StressElevationWindow::Sync() {
    if (!loaded_) return;
    // Qt emits the change signals during the setters below, so the flag must stay up until the
    // last control is set.
    syncing_ = true;
    const ElevationLayout& l = view_->Layout();
    canvas_->setGeometry(ToPixelsX(ElevationLayout::kLeft), ToPixelsY(ElevationLayout::kGap),
                         surface_->WidthPixels(), surface_->HeightPixels());
    canvas_->update();
    hbar_->setGeometry(ToPixelsX(l.scrollLeft), ToPixelsY(l.scrollTop),
                       std::max(1, ToPixelsX(l.scrollWidth)),
                       std::max(1, ToPixelsY(l.scrollHeight)));
    const auto& axis = view_->Zoom().X();
    // The range comes before the value, since QScrollBar clamps a value to the range it has at
    // that moment.
    hbar_->setRange(axis.ScrollMin, axis.ScrollMax);
    hbar_->setValue(axis.ScrollValue);
    hbar_->setEnabled(view_->ScrollEnabled());
    gridFrame_->setGeometry(ToPixelsX(kElevFrameLeft), ToPixelsY(l.gridFrameTop),
                            ToPixelsX(kElevFrameWidth), std::max(1, ToPixelsY(l.gridFrameHeight)));
    const int barWidth = vbar_->sizeHint().width();
    // The bar is a child of the grid frame, so its position counts from the frame's corner, not
    // the window's.
    vbar_->setGeometry(gridFrame_->width() - barWidth - 2, ToPixelsY(l.vscrollTop), barWidth,
                       std::max(1, ToPixelsY(l.vscrollHeight)));
    vbar_->setRange(0, view_->ButtonScrollMax());
    vbar_->setValue(view_->ButtonScrollValue());
    vbar_->setVisible(view_->ButtonScrollVisible());
    // Checking one button unchecks its neighbours, as radio buttons with the same parent exclude
    // each other.
    directions_[static_cast<std::size_t>(view_->Direction())]->setChecked(true);
    for (int k = 0; k < StressElevationView::kKindCount; ++k)
        kinds_[static_cast<std::size_t>(k)]->setEnabled(view_->KindEnabled(k));
    kinds_[static_cast<std::size_t>(view_->Kind())]->setChecked(true);
    senses_[static_cast<std::size_t>(view_->Sense())]->setChecked(true);
    const auto& buttons = view_->Buttons();
    // With a frame 136 pixels wide and a bar of 16, half is (136 - 16 - 12) / 2 = 54: the left
    // column covers 4 to 58, the right one 60 to 114, and the bar starts at 118.
    const int half = (gridFrame_->width() - barWidth - 12) / 2;
    for (std::size_t i = 1; i < gridButtons_.size() && i < buttons.size(); ++i) {
        QPushButton* b = gridButtons_[i];
        const GridButton& g = buttons[i];
        b->setText(QString::fromStdString(g.Caption));
        QFont f = b->font();
        f.setBold(g.Bold);
        b->setFont(f);
        // Odd lines go to the left column and even ones to the right; the 2 pixels taken off the
        // row height separate the rows.
        b->setGeometry(i % 2 == 1 ? 4 : 6 + half, ToPixelsY(g.Top), half,
                       ToPixelsY(StressElevationView::kButtonRow) - 2);
        b->setVisible(g.Visible);
    }
    syncing_ = false;
}

void StressElevationWindow::PlaceTip() {
    PlaceZoomTip(*tip_, *canvas_, view_->Zoom().Tip());
}

bool StressElevationWindow::KeepsOwnWheel(const QObject* watched) const {
    return watched == vbar_;
}

}  // namespace ui::results
