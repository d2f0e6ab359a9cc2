// The framing-plan window's form around the Qt-free PlanEditor: the plan picture with its two
// rulers, the hover panel, the scroll bars, the drawing-mode button and the size grip; the
// editor's callbacks; Sync, which shows what the editor's getters say; and the window's events
// (keys, leaves, the wheel over the panel column). The left column is built in
// plan_panels_qt.cpp.
#include "ui/planedit/plan_editor_qt.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <algorithm>
#include <array>
#include <string>

#include "ui/common/wheel_scroll_qt.h"
#include "ui/members/prop_dialog_qt.h"
#include "ui/planedit/grid_tools_qt.h"
#include "ui/planedit/plan_form_qt.h"
#include "ui/planedit/plan_scopes.h"
#include "ui/planview/plan_hover.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

namespace {

// The editor's keys that the zoom keys of the drawing windows do not cover.
int16_t PlanOwnKeyCode(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Escape:
            return plan_keys::kEscape;
        case Qt::Key_Backspace:
            return plan_keys::kBackspace;
        case Qt::Key_F6:
            return plan_keys::kF6;
        default:
            return 0;
    }
}

}  // namespace

PlanEditorWindow::PlanEditorWindow(std::function<bool(QKeyEvent*)> shortCutKey, QWidget* parent)
    : DrawingWindow(std::move(shortCutKey), PlanEditor::kPlacementSlot, parent) {
    setObjectName(QStringLiteral("input1"));
    setWindowTitle(QStringLiteral("略伏図の入力"));
    setFont(platform::ScreenFont("ＭＳ Ｐゴシック", 9));

    planSurface_ =
        std::make_unique<platform::QtImageSurface>(1, 1, tppX_, tppY_, plan_const::kPlanBackground);
    xSurface_ = std::make_unique<platform::QtImageSurface>(1, 1, tppX_, tppY_,
                                                           plan_const::kRulerBackground);
    ySurface_ = std::make_unique<platform::QtImageSurface>(1, 1, tppX_, tppY_,
                                                           plan_const::kRulerBackground);
    infoSurface_ = std::make_unique<platform::QtImageSurface>(1, 1, tppX_, tppY_, 0xFFFFFF);
    editor_ = std::make_unique<PlanEditor>();
    BuildPictures();
    BuildBars();
    BuildPanelColumn();
    ConnectBars();
    AttachPictures();
    ConnectEditor();
    LoadEditor();
}

void PlanEditorWindow::BuildPictures() {
    ZoomCanvasWidget::Handlers planHandlers;
    planHandlers.press = [this] { editor_->ButtonPress(); };
    planHandlers.release = [this] { editor_->ButtonRelease(); };
    planHandlers.move = [this](int32_t x, int32_t y) {
        RunEditorCommand([&] { editor_->PlanMouseMove(x, y); });
    };
    planHandlers.doubleClick = [this] { editor_->PlanDoubleClick(); };
    planHandlers.down = [this](int32_t x, int32_t y) {
        RunEditorCommand([&] { editor_->PlanMouseDown(x, y); });
    };
    planHandlers.buttonUp = [this](int16_t button, int16_t shift, int32_t x, int32_t y) {
        RunEditorCommand([&] { editor_->PlanMouseUp(button, shift, x, y); });
    };
    plan_ = new ZoomCanvasWidget(*planSurface_, std::move(planHandlers), this);
    plan_->setObjectName(QStringLiteral("EditPic0"));
    plan_->setMouseTracking(true);
    xRuler_ = new ZoomCanvasWidget(*xSurface_, {}, this);
    xRuler_->setObjectName(QStringLiteral("xPic0"));
    yRuler_ = new ZoomCanvasWidget(*ySurface_, {}, this);
    yRuler_->setObjectName(QStringLiteral("Ypic0"));
    info_ = new ZoomCanvasWidget(*infoSurface_, {}, this);
    info_->setObjectName(QStringLiteral("InfoPicture"));
    // The panel only shows: the plan or ruler beneath it gets the mouse.
    info_->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* w : {static_cast<QWidget*>(plan_), static_cast<QWidget*>(xRuler_),
                       static_cast<QWidget*>(yRuler_)})
        w->hide();
}

void PlanEditorWindow::BuildBars() {
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    hbar_->setObjectName(QStringLiteral("HScroll1"));
    vbar_ = new QScrollBar(Qt::Vertical, this);
    vbar_->setObjectName(QStringLiteral("VScroll1"));
    // Value 0 at the bottom: the plan's start in view.
    vbar_->setInvertedAppearance(true);
    vbar_->setInvertedControls(true);
    for (QScrollBar* b : {hbar_, vbar_}) {
        b->setSingleStep(PlanEditor::kSmallChange);
        b->setPageStep(PlanEditor::kLargeChange);
    }
    command1_ = new QPushButton(this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setToolTip(QStringLiteral("描画モードの切り替え"));
    grip_ = new QSizeGrip(this);
    grip_->setObjectName(QStringLiteral("PictureC"));
}

void PlanEditorWindow::BuildPanelColumn() {
    // The left column of option panels scrolls when the window is too low for the panels of a
    // mode (its scroll bar narrow enough to stand in the column beside them).
    column_ = new QScrollArea(this);
    column_->setObjectName(QStringLiteral("PanelColumn"));
    column_->setFrameShape(QFrame::NoFrame);
    column_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    column_->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: %1px; }").arg(kColumnBarWidth));
    columnContent_ = new QWidget;
    columnContent_->setObjectName(QStringLiteral("PanelColumnContent"));
    column_->setWidget(columnContent_);
    BuildLevelFrame();
    BuildMemberFrame();
    BuildPanels();
}

void PlanEditorWindow::ConnectBars() {
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncing_) editor_->HScrollChange(v);
    });
    connect(vbar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncing_) editor_->VScrollChange(v);
    });
    connect(command1_, &QPushButton::clicked, this, [this] { editor_->Command1Click(); });
}

void PlanEditorWindow::AttachPictures() {
    ui::AttachPlanPictures(planSurface_.get(), xSurface_.get(), ySurface_.get());
    ui::AttachHoverPanel(
        infoSurface_.get(),
        [this](int32_t w, int32_t h) { SizeSurfaceInTwips(*infoSurface_, w, h); },
        [this] {
            const PlanRect& r = editor_->Layout().InfoPicture;
            return std::array<int32_t, 2>{r.Width, r.Top + r.Height};
        },
        [this] { Sync(); }, [this] { return editor_->Layout().EditPic0.Top; });
    tipSurface_ =
        std::make_unique<platform::QtImageSurface>(1, 1, tppX_, tppY_, ZoomView::kTipBackground);
    SizeSurfaceInTwips(*tipSurface_, ZoomView::kTipWidth, ZoomView::kTipHeight);
    tip_ = new ZoomTipWidget(*tipSurface_, plan_);
    tip_->setObjectName(QStringLiteral("TipPic"));
    tip_->hide();
    editor_->AttachTipPicture(tipSurface_.get());
    editor_->TipChanged = [this] { PlaceZoomTip(*tip_, *plan_, editor_->DragTip()); };
}

void PlanEditorWindow::ConnectEditor() {
    editor_->ShowPropertyDialog = [this](PlanEditor::PropDialog dialog,
                                         const ui::members::PropSelection& selection) {
        using D = PlanEditor::PropDialog;
        switch (dialog) {
            case D::Column:
                ui::members::ShowColumnProperties(selection, this);
                break;
            case D::Strut:
                ui::members::ShowStrutProperties(selection, this);
                break;
            case D::BearingWall:
                ui::members::ShowBearingWallProperties(selection, this);
                break;
            case D::Beam:
                ui::members::ShowBeamProperties(selection, this);
                break;
            case D::Floor:
                ui::members::ShowFloorProperties(selection, this);
                break;
            case D::LineLoad:
                ui::members::ShowLineLoadProperties(selection, this);
                break;
        }
    };
    editor_->Changed = [this] { Sync(); };
    editor_->PointerChanged = [this](int16_t kind) {
        plan_->setCursor(kind == 3   ? Qt::PointingHandCursor
                         : kind == 2 ? Qt::CrossCursor
                                     : Qt::ArrowCursor);
    };
    editor_->ToolTip = [this](const std::string& control, int index, const std::string& tip) {
        if (auto* w = findChild<QWidget*>(Q(control + "_" + std::to_string(index))))
            w->setToolTip(Q(tip));
    };
}

void PlanEditorWindow::LoadEditor() {
    const QFontMetrics text(font());
    const QFontMetrics ruler(platform::ScreenFont(plan_const::PictureFont().name.c_str(),
                                                  plan_const::PictureFont().size));
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    editor_->Load(ToTwipsY(text.height()), ToTwipsX(ruler.horizontalAdvance(QStringLiteral("Ｗ"))),
                  ToTwipsX(bar), ToTwipsY(bar));
    ui::planWindow().RefreshPicture = [this] {
        plan_->update();
        xRuler_->update();
        yRuler_->update();
    };
    RestorePlacement(PlanEditor::kDefaultWidth, PlanEditor::kDefaultHeight, 400, 300);
    loaded_ = true;
    editor_->Resize(ToTwipsX(width()), ToTwipsY(height()));
    Sync();
    Attach(*editor_);
    gridTools_ = std::make_unique<PlanGridTools>(*this);
}

PlanEditorWindow::~PlanEditorWindow() {
    Detach();
    ui::DetachHoverPanel();
    editor_->Unload();
    editor_->Changed = nullptr;
    editor_->PointerChanged = nullptr;
    editor_->ToolTip = nullptr;
    editor_->TipChanged = nullptr;
    editor_->ShowPropertyDialog = nullptr;
    editor_->AttachTipPicture(nullptr);
    ui::planWindow().RefreshPicture = nullptr;
    ui::AttachPlanPictures(nullptr, nullptr, nullptr);
    delete plan_;
    delete xRuler_;
    delete yRuler_;
    delete info_;
    plan_ = xRuler_ = yRuler_ = info_ = nullptr;
    tip_ = nullptr;  // a child of the plan picture
}

QImage PlanEditorWindow::Snapshot() {
    return grab().toImage();
}

void PlanEditorWindow::PlaceRect(QWidget* w, const PlanRect& r) {
    w->setGeometry(ToPixelsX(r.Left), ToPixelsY(r.Top), std::max(1, ToPixelsX(r.Width)),
                   std::max(1, ToPixelsY(r.Height)));
}

void PlanEditorWindow::Sync() {
    if (!loaded_ || syncing_) return;
    syncing_ = true;
    PlacePictures();
    ShowOptions();
    StackPanels();
    syncing_ = false;
}

void PlanEditorWindow::PlacePictures() {
    const PlanEditor& e = *editor_;
    const PlanEditorLayout& l = e.Layout();
    const PlanRect& pic = l.EditPic0;
    if (planSurface_->WidthPixels() != ToPixelsX(pic.Width) ||
        planSurface_->HeightPixels() != ToPixelsY(pic.Height)) {
        SizeSurfaceInTwips(*planSurface_, pic.Width, pic.Height);
        SizeSurfaceInTwips(*xSurface_, l.xPic0.Width, l.xPic0.Height);
        SizeSurfaceInTwips(*ySurface_, l.Ypic0.Width, l.Ypic0.Height);
        syncing_ = false;
        // The pictures changed size: the plan is drawn again on them.
        editor_->Command3Click();
        syncing_ = true;
    }
    PlaceRect(plan_, pic);
    PlaceRect(xRuler_, l.xPic0);
    PlaceRect(yRuler_, l.Ypic0);
    PlaceRect(vbar_, l.VScroll1);
    PlaceRect(hbar_, l.HScroll1);
    PlaceRect(command1_, l.Command1);
    // The hover panel stands on the bottom edge as high as its lines, and only while it is shown.
    const ui::HoverPanelState& hover = ui::hoverPanel();
    PlaceRect(info_, hover.Visible ? PlanRect{0, hover.Top, l.InfoPicture.Width, hover.Height}
                                   : l.InfoPicture);
    info_->setVisible(hover.Visible);
    if (hover.Visible) info_->raise();  // over the bars and the mode button along the bottom
    info_->update();
    PlaceRect(grip_, l.PictureC);
    for (QWidget* w : {static_cast<QWidget*>(plan_), static_cast<QWidget*>(xRuler_),
                       static_cast<QWidget*>(yRuler_)}) {
        w->setVisible(e.PicturesShown());
        w->update();
    }
    const auto& x = e.Zoom().X();
    const auto& y = e.Zoom().Y();
    hbar_->setRange(x.ScrollMin, x.ScrollMax);
    hbar_->setValue(x.ScrollValue);
    hbar_->setEnabled(e.HScrollEnabled());
    vbar_->setRange(y.ScrollMin, y.ScrollMax);
    vbar_->setValue(y.ScrollValue);
    vbar_->setEnabled(e.VScrollEnabled());
    command1_->setText(Q(e.Command1Caption()));
    command4_->setText(Q(e.Command4Caption()));
}

void PlanEditorWindow::ShowOptions() {
    const PlanEditor& e = *editor_;
    const LevelOptions& levels = e.Levels();
    for (std::size_t i = 0; i < stages_.size(); ++i) {
        stages_[i]->setText(Q(levels.Options[i].Caption));
        stages_[i]->setEnabled(levels.Options[i].Enabled);
        if (!levels.Options[i].Visible) stages_[i]->hide();
    }
    LayOutLevelOptions();
    if (levels.Selected >= 0 && levels.Selected <= 10)
        stages_[static_cast<std::size_t>(levels.Selected)]->setChecked(true);
    for (int k = 0; k < 7; ++k) {
        const PlanOption& m = e.Mode(k);
        modes_[static_cast<std::size_t>(k)]->setText(Q(m.Caption));
        modes_[static_cast<std::size_t>(k)]->setToolTip(Q(m.Tip));
        modes_[static_cast<std::size_t>(k)]->setEnabled(m.Enabled);
    }
    modes_[static_cast<std::size_t>(e.ModeSelected())]->setChecked(true);
    const auto& w = ui::planWindow();
    for (std::size_t i = 0; i < layers_.size(); ++i) layers_[i]->setChecked(w.IsDrawCheck[i].Value);
    for (auto& [box, id] : displayChecks_) {
        const CheckBox* c = nullptr;
        switch (id.first) {
            case 1:
                c = &w.HashiraDrawCheck[static_cast<std::size_t>(id.second)];
                break;
            case 2:
                c = &w.TkabeDrawCheck;
                break;
            case 3:
                c = &w.HariDrawCheck[static_cast<std::size_t>(id.second)];
                break;
            case 6:
                c = &w.NetaDirDrawCheck[static_cast<std::size_t>(id.second)];
                break;
            default:
                c = &w.skhDrawCheck;
                break;
        }
        box->setChecked(c->Value);
        box->setVisible(c->Visible);
        if (id.first == 2) box->setEnabled(e.TkabeDrawCheckEnabled());
    }
    for (int i = 0; i < 7; ++i)
        beamKinds_[static_cast<std::size_t>(i)]->setEnabled(e.BeamKind(i).Enabled);
    for (int i = 0; i < 19; ++i)
        floorKinds_[static_cast<std::size_t>(i)]->setEnabled(e.FloorKind(i).Enabled);
    for (int i = 0; i < 6; ++i)
        joistDirs_[static_cast<std::size_t>(i)]->setEnabled(e.JoistDirection(i).Enabled);
    combo3_->setEnabled(e.Combo3Enabled());
    tsCheck_->setEnabled(e.TSCheckEnabled());
}

void PlanEditorWindow::StackPanels() {
    const PlanEditor& e = *editor_;
    // The panels of the mode stack below the member panel, each below the one before.
    int top = frame2_->geometry().bottom() + 4;
    int right = frame2_->geometry().right();
    for (std::size_t p = 0; p < panels_.size(); ++p) {
        QGroupBox* g = panels_[p];
        const bool shown = e.PanelVisible(static_cast<PlanPanel>(p));
        g->setVisible(shown);
        if (!shown) continue;
        g->move(kColumnLeft, top);
        top += g->height() + 4;
        right = std::max(right, g->geometry().right());
    }
    // The column takes the left of the window down to its bottom edge; a panel wider than the
    // column stands over the ruler beside it.
    columnContent_->resize(right + 1, top);
    const int columnHeight = height();
    const bool scrolls = top > columnHeight;
    column_->setGeometry(0, 0,
                         std::max(ToPixelsX(PlanEditorLayout::kLeftColumn),
                                  right + 1 + (scrolls ? kColumnBarWidth : 0)),
                         columnHeight);
    command1_->raise();  // the mode button at the column's edge, over the ruler's corner
    if (ui::hoverPanel().Visible) info_->raise();
}

bool PlanEditorWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowDeactivate &&
        qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        underBox_ = true;
        return QWidget::event(e);
    }
    if (e->type() == QEvent::WindowActivate && underBox_) {
        underBox_ = false;
        return QWidget::event(e);
    }
    return DrawingWindow::event(e);
}

bool PlanEditorWindow::eventFilter(QObject* watched, QEvent* e) {
    // Esc, Backspace and F6 (no shortcut key of the main window) go to the editor once, from
    // the widget the key was sent to, and on to that widget as well. The platform's Undo key
    // (Ctrl+Z) is Backspace's undo too, except in a text box, whose own typing it undoes.
    if (e->type() == QEvent::KeyPress && loaded_) {
        const auto* key = static_cast<QKeyEvent*>(e);
        const QWidget* focus = QApplication::focusWidget();
        int16_t code = PlanOwnKeyCode(key->key());
        if (key->matches(QKeySequence::Undo) && qobject_cast<const QLineEdit*>(focus) == nullptr)
            code = plan_keys::kBackspace;
        if (code != 0 && watched == (focus != nullptr ? static_cast<const QObject*>(focus) : this))
            RunEditorCommand([&] { editor_->KeyDown(code); });
    }
    if (e->type() == QEvent::Leave && loaded_) {
        // Leaving the window from anywhere (the pointer may leave past the hover panel or a
        // ruler) hides the panel as leaving the plan does.
        if (watched == plan_ || watched == this) editor_->PlanMouseLeave();
        if (watched == xRuler_) editor_->XRulerMouseLeave();
        if (watched == yRuler_) editor_->YRulerMouseLeave();
    }
    // A wheel over the panel column scrolls the column: it neither zooms the plan nor turns a
    // box of the panels it happens to pass over (a list would change its choice).
    if (column_ != nullptr &&
        uicommon::ScrollPageByWheel(column_, column_->verticalScrollBar(), watched, e))
        return true;
    return DrawingWindow::eventFilter(watched, e);
}

bool PlanEditorWindow::KeepsOwnWheel(const QObject* watched) const {
    return column_ != nullptr && watched == column_->verticalScrollBar();
}

void PlanEditorWindow::showEvent(QShowEvent* e) {
    DrawingWindow::showEvent(e);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    editor_->ScrollBarSizes(ToTwipsX(bar), ToTwipsY(bar));
}

void PlanEditorWindow::closeEvent(QCloseEvent* e) {
    DrawingWindow::closeEvent(e);
}

}  // namespace ui::planedit
