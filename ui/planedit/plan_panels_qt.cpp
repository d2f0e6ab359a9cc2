// The framing-plan window's left column: the level frame with its buttons, the member frame
// with the mode options, layer and label checks, and the option panels of the input modes
// (all hidden until the editor says which show; Sync stacks them below the member frame). The
// panels' number boxes keep the last value taken and refuse a press on the plan while one holds
// a text that is no number.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/numbers.h"
#include "core/typed_numbers.h"
#include "ui/common/number_box_qt.h"
#include "ui/members/prop_floor.h"
#include "ui/planedit/plan_editor_qt.h"
#include "ui/planedit/plan_form_qt.h"

namespace ui::planedit {

namespace {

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

// A list box of the panel at (x, y), w pixels wide, with its items.
QComboBox* AddCombo(QGroupBox* g, const char* name, const std::vector<std::string>& items,
                    bool editable, int x, int y, int w) {
    auto* c = new QComboBox(g);
    c->setObjectName(QString::fromUtf8(name));
    c->setEditable(editable);
    for (const auto& s : items) c->addItem(Q(s));
    c->setGeometry(x, y, w, 22);
    return c;
}

// The texts 0, step, 2 step, ... of `count` entries with one decimal.
std::vector<std::string> StepTexts(int count, double step) {
    std::vector<std::string> v;
    for (int i = 0; i < count; ++i)
        v.push_back(core::FormatFixedDecimals(static_cast<float>(i * step), 1));
    return v;
}

}  // namespace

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
void PlanEditorWindow::AddRadios(QGroupBox* g, const std::vector<std::string>& captions,
                                 int columns, int width, const std::function<void(int)>& click,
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
        b->setGeometry(left, 16 + kRowHeight * r, pitch[static_cast<std::size_t>(c)], kRowHeight);
        connect(b, &QRadioButton::toggled, this, [this, click, i](bool on) {
            if (on && !syncing_) click(static_cast<int>(i));
        });
        out.push_back(b);
    }
    if (!out.empty()) out.front()->setChecked(true);
}

void PlanEditorWindow::WatchNumberBox(QWidget* box, std::function<bool(const std::string&)> wrong) {
    QPointer<QWidget> b(box);
    numberBoxes_->Watch(
        box, [this, b, wrong] { return b && b->isVisibleTo(this) && wrong(uicommon::BoxText(b)); });
}

void PlanEditorWindow::BuildPanels() {
    // The toolbar's number boxes: a text that is no number, or a size the member cannot take, is
    // not taken (the editor keeps the value before), shows so, and is refused on leaving the box,
    // saving, calculating and on a press on the plan. A box of a panel not shown is not in use.
    numberBoxes_ = new uicommon::NumberBoxGuard(this, core::app().ProductName);
    plan_->installEventFilter(new RefuseBeforePlacing(numberBoxes_, this));
    BuildColumnPanels();
    BuildBearingWallPanels();
    BuildWallPanel();
    BuildBeamPanels();
    BuildJoistDirectionPanel();
    BuildFloorKindPanel();
    BuildFloorShearPanel();
    BuildLineLoadPanel();
}

void PlanEditorWindow::BuildColumnPanels() {
    std::vector<QRadioButton*> made;
    QGroupBox* g = NewPanel(PlanPanel::Zaisyu, "ZaisyuFrame", "材種", 16 + kRowHeight * 3 + 6);
    AddRadios(
        g, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C"}, 4, 40,
        [this](int i) { editor_->ZaisyuSelectClick(i); }, made);

    g = NewPanel(PlanPanel::HashiraSize, "HashiraSizeFrame", "寸法", 46);
    tsCheck_ = new QCheckBox(QStringLiteral("通し柱"), g);
    tsCheck_->setGeometry(4, 18, 70, kRowHeight);
    connect(tsCheck_, &QCheckBox::toggled, this, [this](bool on) { editor_->TSCheckClick(on); });
    auto* c1 = AddCombo(g, "Combo1", {"10.0", "10.5", "12.0", "13.0", "13.5", "15.0", "17.0"}, true,
                        80, 16, 80);
    c1->setCurrentIndex(1);
    connect(c1, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { editor_->Combo1Change(t.toStdString()); });
    // The frame's "寸法" alone does not say whose size the refusal means.
    c1->setAccessibleName(QStringLiteral("柱の寸法(cm)"));
    WatchNumberBox(c1, [](const std::string& t) { return !ParseColumnSize(t); });

    g = NewPanel(PlanPanel::Tsuka, "TsukaFrame", "", 28);
    auto* tst = new QCheckBox(QStringLiteral("通し束"), g);
    tst->setGeometry(4, 4, 80, kRowHeight);
    connect(tst, &QCheckBox::toggled, this, [this](bool on) { editor_->TSCheckTClick(on); });
}

void PlanEditorWindow::BuildBearingWallPanels() {
    std::vector<QRadioButton*> made;
    QGroupBox* g = NewPanel(PlanPanel::Alpha, "AlphaFrame", "面材", 46);
    auto* alpha = AddCombo(g, "AlphaCombo", StepTexts(21, 0.5), true, 4, 16, 90);
    connect(alpha, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { editor_->AlphaComboChange(t.toStdString()); });
    WatchNumberBox(alpha, [](const std::string& t) { return !ParseFaceMultiplier(t); });

    g = NewPanel(PlanPanel::Alpha2, "AlphaFrame2", "スジカイ", 70);
    AddRadios(
        g, {"Z", "N", "X"}, 3, 40, [this](int i) { editor_->NZXSelectClick(i); }, made);
    made[0]->setToolTip(QStringLiteral("左(下)が柱脚"));
    made[1]->setToolTip(QStringLiteral("右(上)が柱脚"));
    made[2]->setToolTip(QStringLiteral("×スジカイ"));
    auto* c2 = AddCombo(
        g, "Combo2",
        {"    無し", "A - 15 x 90", "B - 30 x 90", "C - 45 x 90", "D - 90 x 90", "E - SRφ9"}, false,
        4, 40, 140);
    connect(c2, &QComboBox::currentIndexChanged, this, [this](int i) { editor_->Combo2Change(i); });

    g = NewPanel(PlanPanel::Alpha3, "AlphaFrame3", "スジカイ", 70);
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(i == 0 ? QStringLiteral("高倍率") : QStringLiteral("低倍率"), g);
        l->setGeometry(4, 18 + 24 * i, 56, 20);
        auto* c = AddCombo(g, i == 0 ? "Combo4_0" : "Combo4_1", StepTexts(101, 0.1), true, 64,
                           16 + 24 * i, 80);
        connect(c, &QComboBox::currentTextChanged, this,
                [this, i](const QString& t) { editor_->Combo4Change(i, t.toStdString()); });
        WatchNumberBox(c, [](const std::string& t) { return !ParseBraceMultiplier(t); });
    }

    g = NewPanel(PlanPanel::Alpha4, "AlphaFrame4", "", 28);
    auto* shin = new QCheckBox(QStringLiteral("真壁"), g);
    shin->setObjectName(QStringLiteral("ShinKabeCheck"));
    shin->setGeometry(4, 4, 80, kRowHeight);
    connect(shin, &QCheckBox::toggled, this, [this](bool on) { editor_->ShinKabeCheckClick(on); });
}

void PlanEditorWindow::BuildWallPanel() {
    QGroupBox* g = NewPanel(PlanPanel::Majikiri, "MajikiriFrame", "", 28);
    auto* maj = new QCheckBox(QStringLiteral("間仕切り壁"), g);
    maj->setObjectName(QStringLiteral("MajikiriCheck"));
    maj->setGeometry(4, 4, 100, kRowHeight);
    connect(maj, &QCheckBox::toggled, this, [this](bool on) { editor_->MajikiriCheckClick(on); });
}

void PlanEditorWindow::BuildBeamPanels() {
    std::vector<QRadioButton*> made;
    QGroupBox* g =
        NewPanel(PlanPanel::HariKind, "HariKindFrame", "梁の種類", 16 + kRowHeight * 4 + 6);
    std::vector<std::string> kinds;
    for (int i = 0; i < 7; ++i) kinds.push_back(editor_->BeamKind(i).Caption);
    AddRadios(
        g, kinds, 2, 80, [this](int i) { editor_->HariKindSelectClick(i); }, made);
    for (std::size_t i = 0; i < 7; ++i) beamKinds_[i] = made[i];

    g = NewPanel(PlanPanel::Zaisyu2, "ZaisyuFrame2", "材種", 16 + kRowHeight * 5 + 6);
    made.clear();
    AddRadios(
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
        auto* c = AddCombo(g, i == 0 ? "Combo5_0" : "Combo5_1", i == 0 ? widths : depths, true, 64,
                           16 + 24 * i, 80);
        connect(c, &QComboBox::currentTextChanged, this,
                [this, i](const QString& t) { editor_->Combo5Change(i, t.toStdString()); });
        WatchNumberBox(c, [](const std::string& t) { return !ParseBeamSection(t); });
    }
}

void PlanEditorWindow::BuildJoistDirectionPanel() {
    std::vector<QRadioButton*> made;
    QGroupBox* g = NewPanel(PlanPanel::NetaDir, "NetaDIrFrame", "根太向", 16 + kRowHeight * 2 + 6);
    std::vector<std::string> dirs;
    for (int i = 0; i < 6; ++i) dirs.push_back(editor_->JoistDirection(i).Caption);
    AddRadios(
        g, dirs, 3, 52, [this](int i) { editor_->NetaDirSelectClick(i); }, made);
    for (std::size_t i = 0; i < 6; ++i) joistDirs_[i] = made[i];
}

void PlanEditorWindow::BuildFloorKindPanel() {
    // Seven rows (s1-s7 beside A-E): no taller, so that the shear box below it stays on a
    // screen 768 pixels high.
    QGroupBox* g =
        NewPanel(PlanPanel::NetaKind, "NetaKindFrame", "床の種類", 16 + kRowHeight * 7 + 6);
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
}

void PlanEditorWindow::BuildFloorShearPanel() {
    QGroupBox* g = NewPanel(PlanPanel::NetaMul, "NetaMulFrame", "せん断耐力(kN/m)", 46);
    combo3_ = AddCombo(g, "Combo3", {"A"}, true, 4, 16, 90);
    connect(combo3_, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { editor_->Combo3Change(t.toStdString()); });
    WatchNumberBox(combo3_,
                   [](const std::string& t) { return !ui::members::FloorShearFromText(t); });
}

void PlanEditorWindow::BuildLineLoadPanel() {
    QGroupBox* g = NewPanel(PlanPanel::Skh, "skhFrame", "線荷重", 70);
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(i == 0 ? QStringLiteral("荷重(N/m)：") : QStringLiteral("名称："), g);
        l->setGeometry(4, 18 + 24 * i, 70, 20);
        auto* e = new QLineEdit(i == 0 ? QStringLiteral("0") : QString(), g);
        e->setObjectName(Q("AddWText_" + std::to_string(i)));
        if (i == 0) e->setMaxLength(10);
        e->setGeometry(76, 16 + 24 * i, 86, 22);
        connect(e, &QLineEdit::textChanged, this,
                [this, i](const QString& t) { editor_->AddWTextChange(i, t.toStdString()); });
        if (i == 0) WatchNumberBox(e, [](const std::string& t) { return !core::TypedNumber(t); });
    }
}

}  // namespace ui::planedit
