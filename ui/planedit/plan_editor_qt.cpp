#include "ui/planedit/plan_editor_qt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/numbers.h"
#include "core/run_error.h"
#include "core/typed_numbers.h"
#include "platform/ui.h"
#include "ui/common/number_box_qt.h"
#include "ui/common/wheel_scroll_qt.h"
#include "ui/members/prop_floor.h"
#include "ui/planedit/grid_tools_qt.h"
#include "ui/planedit/plan_scopes.h"
#include "ui/planview/plan_hover.h"
#include "ui/members/prop_dialog_qt.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

std::size_t PanelIndex(PlanPanel p) {
    return static_cast<std::size_t>(p);
}

// A press on the plan while a toolbar box shows a text that is no number: the box is refused
// and neither the press nor its release reaches the editor (nothing is placed with the value
// the box held before).
class RefuseBeforePlacing : public QObject {
  public:
    RefuseBeforePlacing(uicommon::NumberBoxGuard* guard, QObject* parent)
        : QObject(parent), guard_(guard) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) {
            // A press that passes clears the mark: the release of a refused press may have gone
            // to the box the refusal showed.
            refused_ = guard_ && guard_->RefuseWrong();
            if (refused_) return true;
        } else if (t == QEvent::MouseButtonRelease && refused_) {
            refused_ = false;
            return true;
        }
        return QObject::eventFilter(watched, e);
    }

  private:
    QPointer<uicommon::NumberBoxGuard> guard_;
    bool refused_ = false;
};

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

// Pixels of the left column's controls.
constexpr int kRowHeight = 20;
constexpr int kColumnWidth = 168;
// The option panels' left edge in their column, and the width of the column's scroll bar.
constexpr int kColumnLeft = 2;
constexpr int kColumnBarWidth = 7;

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

    connect(hbar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncing_) editor_->HScrollChange(v);
    });
    connect(vbar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncing_) editor_->VScrollChange(v);
    });
    connect(command1_, &QPushButton::clicked, this, [this] { editor_->Command1Click(); });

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

void PlanEditorWindow::BuildLevelFrame() {
    frame1_ = new QGroupBox(QStringLiteral("階"), columnContent_);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    for (int i = 0; i <= 10; ++i) {
        auto* b = new QRadioButton(frame1_);
        b->setObjectName(Q("StageSelect_" + std::to_string(i)));
        stages_[static_cast<std::size_t>(i)] = b;
        // Placed by LayOutLevelOptions once the captions are known.
        if (i >= 8) b->hide();
        connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !syncing_) editor_->StageSelectClick(static_cast<int16_t>(i));
        });
    }
    const int buttons = 16 + kRowHeight * 5 + 2;
    auto button = [this, buttons](const char* name, const char* caption, const char* tip, int x,
                                  int w) {
        auto* b = new QPushButton(QString::fromUtf8(caption), frame1_);
        b->setObjectName(QString::fromUtf8(name));
        if (tip[0] != '\0') b->setToolTip(QString::fromUtf8(tip));
        b->setGeometry(x, buttons, w, 22);
        return b;
    };
    // The underlay and storey copy buttons are wired by the grid tools (grid_tools_qt.cpp).
    button("CommandJW", "j", "", 4, 20)->setEnabled(false);
    command4_ = button("Command4", "Ａ", "クロスヘアカーソルの切り替え", 26, 22);
    auto* c3 = button("Command3", "再", "再描画", 50, 26);
    button("Command2", "階ｺﾋﾟｰ...", "", 78, 84)->setEnabled(false);
    connect(command4_, &QPushButton::clicked, this, [this] { editor_->Command4Click(); });
    connect(c3, &QPushButton::clicked, this, [this] { editor_->Command3Click(); });
    frame1_->setGeometry(kColumnLeft, 4, kColumnWidth, buttons + 28);
}

void PlanEditorWindow::LayOutLevelOptions() {
    // Levels 0-4 in a column; the roof-framing levels 5-7 beside levels 1-3 when their captions
    // fit there whole, else in rows of their own below level 4. The buttons follow, then the
    // member frame.
    int roof = 0;
    int levels = 0;
    for (int i = 0; i <= 7; ++i) {
        const int wanted = stages_[static_cast<std::size_t>(i)]->sizeHint().width();
        (i <= 4 ? levels : roof) = std::max(i <= 4 ? levels : roof, wanted);
    }
    constexpr int kInset = 6;
    const int inner = kColumnWidth - 2 * kInset;
    const bool beside = levels + 4 + roof <= inner;
    const int levelWidth = beside ? inner - roof - 4 : inner;
    for (int i = 0; i <= 7; ++i) {
        QRadioButton* b = stages_[static_cast<std::size_t>(i)];
        if (i <= 4)
            b->setGeometry(kInset, 16 + kRowHeight * i, levelWidth, kRowHeight);
        else if (beside)
            b->setGeometry(kInset + levelWidth + 4, 16 + kRowHeight * (i - 4), roof, kRowHeight);
        else
            b->setGeometry(kInset, 16 + kRowHeight * i, inner, kRowHeight);
    }
    const int buttons = 16 + kRowHeight * (beside ? 5 : 8) + 2;
    for (QPushButton* b : frame1_->findChildren<QPushButton*>()) b->move(b->x(), buttons);
    frame1_->setGeometry(kColumnLeft, 4, kColumnWidth, buttons + 28);
    if (frame2_ != nullptr) frame2_->move(kColumnLeft, frame1_->geometry().bottom() + 4);
}

void PlanEditorWindow::BuildMemberFrame() {
    frame2_ = new QGroupBox(QStringLiteral("部材"), columnContent_);
    frame2_->setObjectName(QStringLiteral("Frame2"));
    // Rows in the order 柱, 耐力壁, 壁, 梁, 床, 線荷重, 床面外周: the mode option, its layer check
    // and the label checks of the member group under the columns K S W H.
    struct Row {
        int mode, layer;
        int16_t group;
        int checks;
    };
    const Row rows[7] = {{0, 0, 1, 5}, {1, 1, 2, 1}, {4, -1, 0, 0}, {2, 2, 3, 4},
                         {3, 3, 6, 2}, {5, 4, 8, 1}, {6, 5, 0, 0}};
    const char* const heads[4] = {"K", "S", "W", "H"};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::fromUtf8(heads[i]), frame2_);
        l->setGeometry(96 + 14 * i, 14, 14, 14);
    }
    for (int r = 0; r < 7; ++r) {
        const int y = 28 + kRowHeight * r;
        const Row& row = rows[r];
        auto* m = new QRadioButton(frame2_);
        m->setObjectName(Q("ModeSelect_" + std::to_string(row.mode)));
        m->setGeometry(4, y, 74, kRowHeight);
        modes_[static_cast<std::size_t>(row.mode)] = m;
        connect(m, &QRadioButton::toggled, this, [this, k = row.mode](bool on) {
            if (on && !syncing_) editor_->ModeSelectClick(static_cast<int16_t>(k));
        });
        if (row.layer >= 0) {
            auto* c = new QCheckBox(frame2_);
            c->setObjectName(Q("IsDrawCheck_" + std::to_string(row.layer)));
            c->setGeometry(78, y, 16, kRowHeight);
            layers_[static_cast<std::size_t>(row.layer)] = c;
            connect(c, &QCheckBox::toggled, this, [this, l = row.layer](bool on) {
                if (!syncing_) editor_->IsDrawCheckClick(l, on);
            });
        }
        for (int i = 0; i < row.checks; ++i) {
            auto* c = new QCheckBox(frame2_);
            c->setObjectName(
                Q("DisplayCheck_" + std::to_string(row.group) + "_" + std::to_string(i)));
            c->setGeometry(96 + 14 * i, y, 14, kRowHeight);
            c->setFocusPolicy(Qt::NoFocus);
            displayChecks_.push_back({c, {row.group, i}});
            connect(c, &QCheckBox::toggled, this, [this, g = row.group, i](bool on) {
                if (!syncing_) editor_->DisplayCheckClick(g, i, on);
            });
        }
    }
    const char* const tips[5] = {"柱材種を表示", "柱寸法を表示", "追加荷重を表示",
                                 "金物を表示（上段：柱頭，下段：柱脚）", "梁継ぎ手を表示"};
    const char* const beamTips[4] = {"梁材種を表示", "梁幅を表示", "梁せいを表示", "金物を表示"};
    for (auto& [box, id] : displayChecks_) {
        if (id.first == 1) box->setToolTip(QString::fromUtf8(tips[id.second]));
        if (id.first == 3) box->setToolTip(QString::fromUtf8(beamTips[id.second]));
    }
    frame2_->setGeometry(kColumnLeft, frame1_->geometry().bottom() + 4, kColumnWidth,
                         28 + kRowHeight * 7 + 6);
}

QGroupBox* PlanEditorWindow::NewPanel(PlanPanel p, const char* name, const char* caption,
                                      int height) {
    auto* g = new QGroupBox(QString::fromUtf8(caption), columnContent_);
    g->setObjectName(QString::fromUtf8(name));
    g->resize(kColumnWidth, height);
    g->hide();
    panels_[PanelIndex(p)] = g;
    return g;
}

void PlanEditorWindow::BuildPanels() {
    auto radios = [this](QGroupBox* g, const std::vector<std::string>& captions, int columns,
                         int width, const std::function<void(int)>& click,
                         std::vector<QRadioButton*>& out) {
        // Each column as wide as the designed pitch, or as its longest caption where the panel
        // has room for that; a caption longer than the pitch is never cut.
        std::vector<QRadioButton*> made;
        std::vector<int> pitch(static_cast<std::size_t>(columns), width),
            needed(static_cast<std::size_t>(columns), 0);
        for (std::size_t i = 0; i < captions.size(); ++i) {
            auto* b = new QRadioButton(Q(captions[i]), g);
            auto& n = needed[i % static_cast<std::size_t>(columns)];
            n = std::max(n, b->sizeHint().width());
            made.push_back(b);
        }
        int total = 0;
        for (std::size_t c = 0; c < pitch.size(); ++c) total += std::max(pitch[c], needed[c]);
        int tight = 0;
        for (std::size_t c = 0; c < pitch.size(); ++c) {
            pitch[c] = total <= kColumnWidth - 8 ? std::max(pitch[c], needed[c]) : needed[c];
            tight += pitch[c];
        }
        // A panel too narrow even for the captions side by side grows to hold them.
        if (4 + tight + 2 > g->width()) g->resize(4 + tight + 2, g->height());
        for (std::size_t i = 0; i < made.size(); ++i) {
            QRadioButton* b = made[i];
            const int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
            int left = 4;
            for (int k = 0; k < c; ++k) left += pitch[static_cast<std::size_t>(k)];
            b->setGeometry(left, 16 + kRowHeight * r, pitch[static_cast<std::size_t>(c)],
                           kRowHeight);
            connect(b, &QRadioButton::toggled, this, [this, click, i](bool on) {
                if (on && !syncing_) click(static_cast<int>(i));
            });
            out.push_back(b);
        }
        if (!out.empty()) out.front()->setChecked(true);
    };
    auto combo = [this](QGroupBox* g, const char* name, const std::vector<std::string>& items,
                        bool editable, int x, int y, int w) {
        auto* c = new QComboBox(g);
        c->setObjectName(QString::fromUtf8(name));
        c->setEditable(editable);
        for (const auto& s : items) c->addItem(Q(s));
        c->setGeometry(x, y, w, 22);
        return c;
    };
    auto steps = [](int count, double step) {
        std::vector<std::string> v;
        for (int i = 0; i < count; ++i)
            v.push_back(core::FormatFixedDecimals(static_cast<float>(i * step), 1));
        return v;
    };
    std::vector<QRadioButton*> made;
    // The toolbar's number boxes: a text that is no number, or a size the member cannot take, is
    // not taken (the editor keeps the value before), shows so, and is refused on leaving the box,
    // saving, calculating and on a press on the plan. A box of a panel not shown is not in use.
    auto* numberBoxes = new uicommon::NumberBoxGuard(this, core::app().ProductName);
    plan_->installEventFilter(new RefuseBeforePlacing(numberBoxes, this));
    auto watch = [this, numberBoxes](QWidget* box, std::function<bool(const std::string&)> wrong) {
        QPointer<QWidget> b(box);
        numberBoxes->Watch(box, [this, b, wrong] {
            return b && b->isVisibleTo(this) && wrong(uicommon::BoxText(b));
        });
    };

    QGroupBox* g = NewPanel(PlanPanel::Zaisyu, "ZaisyuFrame", "材種", 16 + kRowHeight * 3 + 6);
    radios(
        g, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C"}, 4, 40,
        [this](int i) { editor_->ZaisyuSelectClick(i); }, made);

    g = NewPanel(PlanPanel::HashiraSize, "HashiraSizeFrame", "寸法", 46);
    tsCheck_ = new QCheckBox(QStringLiteral("通し柱"), g);
    tsCheck_->setGeometry(4, 18, 70, kRowHeight);
    connect(tsCheck_, &QCheckBox::toggled, this, [this](bool on) { editor_->TSCheckClick(on); });
    auto* c1 = combo(g, "Combo1", {"10.0", "10.5", "12.0", "13.0", "13.5", "15.0", "17.0"}, true,
                     80, 16, 80);
    c1->setCurrentIndex(1);
    connect(c1, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { editor_->Combo1Change(t.toStdString()); });
    watch(c1, [](const std::string& t) { return !ParseColumnSize(t); });

    g = NewPanel(PlanPanel::Tsuka, "TsukaFrame", "", 28);
    auto* tst = new QCheckBox(QStringLiteral("通し束"), g);
    tst->setGeometry(4, 4, 80, kRowHeight);
    connect(tst, &QCheckBox::toggled, this, [this](bool on) { editor_->TSCheckTClick(on); });

    g = NewPanel(PlanPanel::Alpha, "AlphaFrame", "面材", 46);
    auto* alpha = combo(g, "AlphaCombo", steps(21, 0.5), true, 4, 16, 90);
    connect(alpha, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { editor_->AlphaComboChange(t.toStdString()); });
    watch(alpha, [](const std::string& t) { return !ParseFaceMultiplier(t); });

    g = NewPanel(PlanPanel::Alpha2, "AlphaFrame2", "スジカイ", 70);
    made.clear();
    radios(
        g, {"Z", "N", "X"}, 3, 40, [this](int i) { editor_->NZXSelectClick(i); }, made);
    made[0]->setToolTip(QStringLiteral("左(下)が柱脚"));
    made[1]->setToolTip(QStringLiteral("右(上)が柱脚"));
    made[2]->setToolTip(QStringLiteral("×スジカイ"));
    auto* c2 =
        combo(g, "Combo2",
              {"    無し", "A - 15 x 90", "B - 30 x 90", "C - 45 x 90", "D - 90 x 90", "E - SRφ9"},
              false, 4, 40, 140);
    connect(c2, &QComboBox::currentIndexChanged, this, [this](int i) { editor_->Combo2Change(i); });

    g = NewPanel(PlanPanel::Alpha3, "AlphaFrame3", "スジカイ", 70);
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(i == 0 ? QStringLiteral("高倍率") : QStringLiteral("低倍率"), g);
        l->setGeometry(4, 18 + 24 * i, 56, 20);
        auto* c =
            combo(g, i == 0 ? "Combo4_0" : "Combo4_1", steps(101, 0.1), true, 64, 16 + 24 * i, 80);
        connect(c, &QComboBox::currentTextChanged, this,
                [this, i](const QString& t) { editor_->Combo4Change(i, t.toStdString()); });
        watch(c, [](const std::string& t) { return !ParseBraceMultiplier(t); });
    }

    g = NewPanel(PlanPanel::Alpha4, "AlphaFrame4", "", 28);
    auto* shin = new QCheckBox(QStringLiteral("真壁"), g);
    shin->setObjectName(QStringLiteral("ShinKabeCheck"));
    shin->setGeometry(4, 4, 80, kRowHeight);
    connect(shin, &QCheckBox::toggled, this, [this](bool on) { editor_->ShinKabeCheckClick(on); });

    g = NewPanel(PlanPanel::Majikiri, "MajikiriFrame", "", 28);
    auto* maj = new QCheckBox(QStringLiteral("間仕切り壁"), g);
    maj->setObjectName(QStringLiteral("MajikiriCheck"));
    maj->setGeometry(4, 4, 100, kRowHeight);
    connect(maj, &QCheckBox::toggled, this, [this](bool on) { editor_->MajikiriCheckClick(on); });

    g = NewPanel(PlanPanel::HariKind, "HariKindFrame", "梁の種類", 16 + kRowHeight * 4 + 6);
    made.clear();
    std::vector<std::string> kinds;
    for (int i = 0; i < 7; ++i) kinds.push_back(editor_->BeamKind(i).Caption);
    radios(
        g, kinds, 2, 80, [this](int i) { editor_->HariKindSelectClick(i); }, made);
    for (std::size_t i = 0; i < 7; ++i) beamKinds_[i] = made[i];

    g = NewPanel(PlanPanel::Zaisyu2, "ZaisyuFrame2", "材種", 16 + kRowHeight * 5 + 6);
    made.clear();
    radios(
        g, {"Auto", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C"}, 3, 52,
        [this](int i) { editor_->ZaisyuSelect2Click(i); }, made);

    g = NewPanel(PlanPanel::HariSize, "HariSizeFrame", "寸法", 70);
    const std::vector<std::string> widths{"A", "10.5", "12.0", "13.0", "13.5", "15.0", "17.0"};
    const std::vector<std::string> depths{"A",    "10.5", "12.0", "13.0", "13.5", "15.0",
                                          "18.0", "21.0", "24.0", "27.0", "30.0", "33.0",
                                          "36.0", "39.0", "42.0", "45.0", "51.0", "60.0"};
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(i == 0 ? QStringLiteral("梁幅") : QStringLiteral("梁せい"), g);
        l->setGeometry(4, 18 + 24 * i, 56, 20);
        auto* c = combo(g, i == 0 ? "Combo5_0" : "Combo5_1", i == 0 ? widths : depths, true, 64,
                        16 + 24 * i, 80);
        connect(c, &QComboBox::currentTextChanged, this,
                [this, i](const QString& t) { editor_->Combo5Change(i, t.toStdString()); });
        watch(c, [](const std::string& t) { return !ParseBeamSection(t); });
    }

    g = NewPanel(PlanPanel::NetaDir, "NetaDIrFrame", "根太向", 16 + kRowHeight * 2 + 6);
    made.clear();
    std::vector<std::string> dirs;
    for (int i = 0; i < 6; ++i) dirs.push_back(editor_->JoistDirection(i).Caption);
    radios(
        g, dirs, 3, 52, [this](int i) { editor_->NetaDirSelectClick(i); }, made);
    for (std::size_t i = 0; i < 6; ++i) joistDirs_[i] = made[i];

    // Seven rows (s1-s7 beside A-E): no taller, so that the shear box below it stays on a
    // screen 768 pixels high.
    g = NewPanel(PlanPanel::NetaKind, "NetaKindFrame", "床の種類", 16 + kRowHeight * 7 + 6);
    made.clear();
    std::vector<std::string> floors;
    for (int i = 0; i < 19; ++i) floors.push_back(editor_->FloorKind(i).Caption);
    // A-E in the first column, s1-s7 and s8-s14 beside them, each column as wide as its
    // longest caption.
    auto floorColumn = [](std::size_t i) { return i < 5 ? 0 : i < 12 ? 1 : 2; };
    auto floorRow = [](std::size_t i) {
        return static_cast<int>(i < 5 ? i : i < 12 ? i - 5 : i - 12);
    };
    std::array<int, 3> floorWidths{84, 38, 38};
    for (std::size_t i = 0; i < 19; ++i) {
        int& w = floorWidths[static_cast<std::size_t>(floorColumn(i))];
        w = std::max(w, QRadioButton(Q(floors[i])).sizeHint().width());
    }
    const int floorsLeft =
        4 + floorWidths[0] + floorWidths[1] + floorWidths[2] <= g->width() ? 4 : 2;
    for (std::size_t i = 0; i < 19; ++i) {
        auto* b = new QRadioButton(Q(floors[i]), g);
        const int c = floorColumn(i);
        int left = floorsLeft;
        for (int k = 0; k < c; ++k) left += floorWidths[static_cast<std::size_t>(k)];
        b->setGeometry(left, 16 + kRowHeight * floorRow(i),
                       floorWidths[static_cast<std::size_t>(c)], kRowHeight);
        connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !syncing_) editor_->NetaKindSelectClick(static_cast<int>(i));
        });
        floorKinds_[i] = b;
    }
    floorKinds_[0]->setChecked(true);
    g->resize(
        std::max(g->width(), floorsLeft + floorWidths[0] + floorWidths[1] + floorWidths[2] + 2),
        g->height());

    g = NewPanel(PlanPanel::NetaMul, "NetaMulFrame", "せん断耐力(kN/m)", 46);
    combo3_ = combo(g, "Combo3", {"A"}, true, 4, 16, 90);
    connect(combo3_, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { editor_->Combo3Change(t.toStdString()); });
    watch(combo3_, [](const std::string& t) { return !ui::members::FloorShearFromText(t); });

    g = NewPanel(PlanPanel::Skh, "skhFrame", "線荷重", 70);
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(i == 0 ? QStringLiteral("荷重(N/m)：") : QStringLiteral("名称："), g);
        l->setGeometry(4, 18 + 24 * i, 70, 20);
        auto* e = new QLineEdit(i == 0 ? QStringLiteral("0") : QString(), g);
        e->setObjectName(Q("AddWText_" + std::to_string(i)));
        if (i == 0) e->setMaxLength(10);
        e->setGeometry(76, 16 + 24 * i, 86, 22);
        connect(e, &QLineEdit::textChanged, this,
                [this, i](const QString& t) { editor_->AddWTextChange(i, t.toStdString()); });
        if (i == 0) watch(e, [](const std::string& t) { return !core::TypedNumber(t); });
    }
}

void PlanEditorWindow::PlaceRect(QWidget* w, const PlanRect& r) {
    w->setGeometry(ToPixelsX(r.Left), ToPixelsY(r.Top), std::max(1, ToPixelsX(r.Width)),
                   std::max(1, ToPixelsY(r.Height)));
}

void PlanEditorWindow::Sync() {
    if (!loaded_ || syncing_) return;
    syncing_ = true;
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
    // column stands over the ruler beside it, as it always has.
    columnContent_->resize(right + 1, top);
    const int columnHeight = height();
    const bool scrolls = top > columnHeight;
    column_->setGeometry(0, 0,
                         std::max(ToPixelsX(PlanEditorLayout::kLeftColumn),
                                  right + 1 + (scrolls ? kColumnBarWidth : 0)),
                         columnHeight);
    command1_->raise();  // the mode button at the column's edge, over the ruler's corner
    if (hover.Visible) info_->raise();
    syncing_ = false;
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
