// The building, basic-data, dead-load and penthouse pages of the general-items window: their
// controls placed in grids, rows as the pages show them from the top storey down. Rows the
// pages never show (the fourth storey's) are made and bound but kept out of the grids.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/choice_lists.h"
#include "ui/general/general_geometry_qt.h"
#include "ui/general/general_window_qt.h"
#include "ui/general/page_support.h"
#include "ui/general/grid_editor_qt.h"

namespace uigeneral {

namespace pagesqt {

// The text must be UTF-8, because its bytes are decoded with fromUtf8. The label belongs to
// `parent`, which deletes it along with the page.
QLabel* Heading(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setStyleSheet(QStringLiteral("font-weight: bold"));
    return label;
}

// A page of two columns of rows side by side, the right one taking the spare width.
struct TwoColumns {
    RuledPage* content;
    QGridLayout* left;
    QGridLayout* right;
};

// Installs the outer layout on the page before hanging the two grids in it, so that
// grid->parentWidget() already yields the page when PlaceRow and PlaceControl ask for it. The page
// itself has no parent here; it gets one when BuildPages hands it to a scroll area.
TwoColumns MakeTwoColumns() {
    auto* content = new RuledPage;
    auto* columns = new QHBoxLayout(content);
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    columns->addLayout(left);
    columns->addSpacing(24);
    columns->addLayout(right, 1);
    return {content, left, right};
}

}  // namespace pagesqt

using pagesqt::Heading;
using pagesqt::MakeTwoColumns;

// Fills the left grid with the building's own items and the right one with the use of each storey.
// `r` is the next free grid row: a line with one entry uses r++, a line with more keeps r until
// its last entry.
QWidget* GeneralItemsWindow::BuildBuildingPage() {
    auto [content, left, right] = MakeTwoColumns();
    left->addWidget(Heading("建物概要", content), 0, 0, 1, 2);
    int r = 1;
    for (const char* name : {"Combo20", "Combo21", "Mix1WeightText", "Check20", "NetaPitchText(0)",
                             "NetaPitchText(1)"}) {
        // Each name must belong to a row of the form, since the pointer is used at once. A tick
        // box carries its own caption and so spans both columns; through PlaceRow it would stand
        // in the second column beside an empty label.
        ItemRow* row = form_.FindControl(name);
        if (row->kind == ControlKind::Check) {
            left->addWidget(MakeControl(*row, content), r++, 0, 1, 2);
        } else if (row->code == 2030) {
            // The weight's long caption stands above its box.
            auto* label = new QLabel(QString::fromStdString(row->label), content);
            // Entered in labels_ by hand because this row skips PlaceRow; ApplyVisibility hides
            // and recaptions a label through that map.
            labels_[row->control] = label;
            left->addWidget(label, r++, 0, 1, 2);
            left->addWidget(MakeControl(*row, content), r++, 1);
        } else {
            PlaceRow(*row, left, r++, 0);
        }
    }
    auto* liveLoads = new QPushButton(QStringLiteral("積載荷重の設定..."), content);
    liveLoads->setObjectName(QStringLiteral("LLserButton"));
    // The button is not a row of the form, so it is entered here for Control(), through which
    // SetGeneralTabOrder finds widgets by name.
    controls_["LLserButton"] = liveLoads;
    connect(liveLoads, &QPushButton::clicked, this, [this] { OpenLiveLoadDialog(); });
    left->addWidget(liveLoads, r++, 0, 1, 2);
    // r now names the row below the last entry. The stretch on this empty row takes the spare
    // height and keeps the entries together at the top.
    left->setRowStretch(r, 1);

    right->addWidget(Heading("各階建物用途（積載荷重）", content), 0, 0, 1, 3);
    r = 1;
    for (int s : {0, 3, 2, 1}) PlaceRow(*form_.Find(2050, s), right, r++, 0);
    // PlaceRow fills columns 0 and 1 with label and control, and the tick box of the same number
    // goes to column 2. With k = 1 that is Check21(1) on grid row 5, after the heading and the
    // four rows above.
    for (int k = 1; k <= 14; ++k) {
        PlaceRow(*form_.Find(2055, k), right, r, 0);
        PlaceControl("Check21(" + std::to_string(k) + ")", right, r++, 2);
    }
    right->setRowStretch(r, 1);
    right->setColumnStretch(1, 1);
    // Rows marked hidden still need widgets, so that Control() finds them and PushValues can write
    // to them; they get the page as parent but no grid cell.
    MakeHiddenControls(1, content);
    return content;
}

// The left grid holds heights and roof data, the right one areas and wind coefficients. Each grid
// counts its rows separately, so `r` starts again at 1 halfway through.
QWidget* GeneralItemsWindow::BuildBasicDataPage() {
    auto [content, heights, areas] = MakeTwoColumns();

    heights->addWidget(Heading("建物基本データ (m)", content), 0, 0, 1, 3);
    int r = 1;
    // The list gives the order on the page, not that of the indices: 12 follows 2, 13 follows 3
    // and 10 follows 4. These three get the thickness caption in column 2, while 11 is excluded
    // although it lies inside the tested range.
    for (int k : {0, 1, 2, 12, 3, 13, 4, 10, 5, 11}) {
        ItemRow* row = form_.Find(4010, k);
        PlaceRow(*row, heights, r, 0);
        // The differences of the beam tops are given as floor thicknesses.
        if (k >= 10 && k <= 13 && k != 11)
            heights->addWidget(new QLabel(QStringLiteral("床厚"), content), r, 2);
        ++r;
    }
    PlaceRow(*form_.Find(4020, -1), heights, r++, 0);
    heights->addWidget(new QLabel(QStringLiteral("Ｘ方向"), content), r, 1);
    heights->addWidget(new QLabel(QStringLiteral("Ｙ方向"), content), r++, 2);
    heights->addWidget(new QLabel(QStringLiteral("軒出(m)"), content), r, 0);
    PlaceControl("Fh_Text(7)", heights, r, 1);
    PlaceControl("Fh_Text(8)", heights, r++, 2);
    heights->addWidget(new QLabel(QStringLiteral("屋根勾配"), content), r, 0);
    PlaceControl("RoofDegText(0)", heights, r, 1);
    PlaceControl("RoofDegText(1)", heights, r, 2);
    heights->addWidget(new QLabel(QStringLiteral("/10"), content), r++, 3);
    heights->addWidget(MakeControl(*form_.Find(4040, -1), content), r++, 0, 1, 3);
    heights->setRowStretch(r, 1);

    // Floor areas, loft areas and loft heights from the top storey down.
    areas->addWidget(new QLabel(QStringLiteral("床面積"), content), 0, 0);
    areas->addWidget(new QLabel(QStringLiteral("一般(m2)"), content), 0, 1);
    areas->addWidget(new QLabel(QStringLiteral("ﾛﾌﾄ(m2)"), content), 0, 2);
    areas->addWidget(new QLabel(QStringLiteral("ﾛﾌﾄ高(m)"), content), 0, 3);
    r = 1;
    for (int s = 3; s >= 1; --s) {
        // These captions are copied from the form once and are not entered in labels_, so later
        // caption or visibility changes in ApplyVisibility do not reach them.
        areas->addWidget(new QLabel(QString::fromStdString(form_.Find(4050, s)->label), content), r,
                         0);
        PlaceControl("FloorAreaText(" + std::to_string(s) + ")", areas, r, 1);
        PlaceControl("FloorAreaExtAText(" + std::to_string(s) + ")", areas, r, 2);
        PlaceControl("FloorAreaExthText(" + std::to_string(s) + ")", areas, r++, 3);
    }
    // The tick box covers columns 0 to 2 and leaves r as it is, because the button that switches
    // the side-area set goes into column 3 of the same row.
    areas->addWidget(MakeControl(*form_.Find(4060, -1), content), r, 0, 1, 3);
    sideAreaButton_ =
        new QPushButton(QString::fromStdString(form_.SideAreaButtonCaption()), content);
    sideAreaButton_->setObjectName(QStringLiteral("Command40"));
    controls_["Command40"] = sideAreaButton_;
    connect(sideAreaButton_, &QPushButton::clicked, this, [this] { SwitchSideAreaSet(); });
    areas->addWidget(sideAreaButton_, r++, 3);
    areas->addWidget(new QLabel(QStringLiteral("見付け面積 (m2)"), content), r, 1, 1, 2);
    areas->addWidget(new QLabel(QStringLiteral("風力係数(0:Auto)"), content), r++, 3, 1, 2);
    // The pair of captions is laid twice: c = 0 gives columns 1 and 2 for the areas, c = 1 gives
    // columns 3 and 4 for the wind coefficients.
    for (int c = 0; c < 2; ++c) {
        areas->addWidget(new QLabel(QStringLiteral("Ｘ方向"), content), r, 1 + 2 * c);
        areas->addWidget(new QLabel(QStringLiteral("Ｙ方向"), content), r, 2 + 2 * c);
    }
    ++r;
    // Side-area rows from the roof down; each storey's wind coefficient beside its upper part.
    struct SideRow {
        int box;
        int wind;  // -1 none
    };
    // Box and wind numbers run independently, so the pairing is spelled out: box 4 stands beside
    // coefficient 3, box 2 beside 2 and box 0 beside 1, while boxes 3 and 1 leave columns 3 and 4
    // empty.
    for (const SideRow& side : {SideRow{7, 0}, SideRow{4, 3}, SideRow{3, -1}, SideRow{2, 2},
                                SideRow{1, -1}, SideRow{0, 1}}) {
        auto* label =
            new QLabel(QString::fromStdString(form_.Find(4070, side.box)->label), content);
        label->setObjectName(QStringLiteral("SideAreaLabel(%1)").arg(side.box));
        // ApplyVisibility colours the labels gathered here to tell the second set of areas from
        // the first.
        sideAreaLabels_.push_back(label);
        areas->addWidget(label, r, 0);
        PlaceControl("SideAreaDivTextX(" + std::to_string(side.box) + ")", areas, r, 1);
        PlaceControl("SideAreaDivTextY(" + std::to_string(side.box) + ")", areas, r, 2);
        if (side.wind >= 0) {
            PlaceControl("WinCTextX(" + std::to_string(side.wind) + ")", areas, r, 3);
            PlaceControl("WinCTextY(" + std::to_string(side.wind) + ")", areas, r, 4);
        }
        ++r;
    }
    areas->setRowStretch(r, 1);
    MakeHiddenControls(3, content);
    return content;
}

// Walks the form's rows rather than a fixed list, so the page follows the order and the hidden
// marks of Rows(). BuildPages sets the rule, because the combo widths depend on the scroll bar of
// the StripPage that wraps this page.
QWidget* GeneralItemsWindow::BuildDeadLoadPage() {
    // The window gives the rows their width rule once their scrolling page exists.
    auto* content = new RuledPage;
    auto* grid = new QGridLayout(content);
    auto* heading = Heading("固定荷重(N/m2)", content);
    heading->setObjectName(QStringLiteral("Label50"));
    grid->addWidget(heading, 0, 0, 1, 2);
    int r = 1;
    // Starts at the group of index 0, so no gap is laid above the first row when the list begins
    // with it.
    int lastGroup = 0;
    for (ItemRow& row : form_.Rows()) {
        if (row.page != 4 || row.hidden) continue;
        // Groups: roof, ceiling, floors, inner walls, outer walls, the other kinds.
        const int group = row.index <= 1    ? row.index
                          : row.index <= 13 ? 2 + (row.index - 2) / 4
                                            : 5;
        // Integer division forms blocks of four: index 5 gives 2 + 3 / 4 = 2, index 6 gives 2 + 4
        // / 4 = 3, index 13 gives 4, and from 14 on the group is 5. The gap takes a grid row of
        // its own, so grid rows and item indices drift apart.
        if (group != lastGroup) grid->setRowMinimumHeight(r++, 4);
        lastGroup = group;
        PlaceRow(row, grid, r++, 0);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(r, 1);
    MakeHiddenControls(4, content);
    return content;
}

QWidget* GeneralItemsWindow::BuildPenthousePage() {
    auto* content = new RuledPage;
    auto* grid = new QGridLayout(content);
    int r = 0;
    for (int i = 0; i <= 2; ++i)
        grid->addWidget(MakeControl(*form_.Find(11010, i), content), r++, 0, 1, 3);
    PlaceRow(*form_.Find(11020, 0), grid, r++, 0);
    PlaceRow(*form_.Find(11020, 1), grid, r++, 0);
    PlaceRow(*form_.Find(4050, 0), grid, r++, 0);
    grid->setRowMinimumHeight(r++, 8);
    grid->addWidget(new QLabel(QStringLiteral("見付け面積 (m2)"), content), r, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("風力係数(0:Auto)"), content), r++, 3, 1, 2);
    for (int c = 0; c < 2; ++c) {
        grid->addWidget(new QLabel(QStringLiteral("Ｘ方向"), content), r, 1 + 2 * c);
        grid->addWidget(new QLabel(QStringLiteral("Ｙ方向"), content), r, 2 + 2 * c);
    }
    ++r;
    // The roof row carries the roof's coefficient, the storey's upper part the storey's.
    for (const auto& [box, wind] : {std::pair{2, 1}, std::pair{1, 0}, std::pair{0, -1}}) {
        // Box 2 comes first and takes coefficient 1, box 1 takes coefficient 0, and box 0 has -1,
        // which leaves columns 3 and 4 of its line empty.
        auto* label = new QLabel(QString::fromStdString(form_.Find(11030, box)->label), content);
        label->setObjectName(QStringLiteral("SideAreaPLabel(%1)").arg(box));
        grid->addWidget(label, r, 0);
        PlaceControl("SideAreaDivPentX(" + std::to_string(box) + ")", grid, r, 1);
        PlaceControl("SideAreaDivPentY(" + std::to_string(box) + ")", grid, r, 2);
        if (wind >= 0) {
            PlaceControl("WinCPentTextX(" + std::to_string(wind) + ")", grid, r, 3);
            PlaceControl("WinCPentTextY(" + std::to_string(wind) + ")", grid, r, 4);
        }
        ++r;
    }
    grid->setRowMinimumHeight(r++, 8);
    auto* deadHeading = new QLabel(QStringLiteral("固定荷重(N/m2)"), content);
    deadHeading->setObjectName(QStringLiteral("Label2(0)"));
    grid->addWidget(deadHeading, r++, 0, 1, 2);
    {
        // The build-up text takes the width of the side-area table.
        ItemRow& row = *form_.Find(11070, -1);
        auto* label = new QLabel(QString::fromStdString(row.label), content);
        // Registered by hand, since the combo spans four columns and PlaceRow gives a control one.
        labels_[row.control] = label;
        grid->addWidget(label, r, 0);
        // The cast needs row 11070 to be one of the combo kinds, for which MakeControl creates a
        // QComboBox.
        auto* combo = static_cast<QComboBox*>(MakeControl(row, content));
        grid->addWidget(combo, r++, 1, 1, 4);
        // The combo is passed both as the first one, whose left edge counts, and as the whole
        // list. The bar width is 0 because this page has no strip bar, and `true` selects the
        // penthouse row's case. The combo is a child of the page that holds the rule, so the two
        // go together.
        content->rule = [this, content, combo] {
            FitBuildUpCombos(content->width(), combo, {combo}, 0, Margin(), true);
        };
    }
    auto* liveHeading = new QLabel(QStringLiteral("積載荷重(N/m2)"), content);
    liveHeading->setObjectName(QStringLiteral("Label2(1)"));
    grid->addWidget(liveHeading, r++, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("居室（令第85条）"), content), r++, 1, 1, 2);
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(r, 1);
    MakeHiddenControls(10, content);
    return content;
}

// The grid picture is not a row of the form: it edits form_.Grid() and is reloaded apart from the
// rows. Keyboard travel runs from Combo30 through the picture to the name-reset button; the
// callbacks here handle leaving it and eventFilter handles entering it.
QWidget* GeneralItemsWindow::BuildGridPage() {
    auto* content = new RuledPage;
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(Heading("グリッドの設定", content));
    auto* top = new QGridLayout;
    // This row is placed before `top` joins the page, so its widgets are made without a parent;
    // addLayout below then hands them to the page.
    PlaceRow(*form_.Find(3010, -1), top, 0, 0);
    top->setColumnStretch(2, 1);
    layout->addLayout(top);
    resetNamesButton_ = new QPushButton(QStringLiteral("名称の初期化"), content);
    resetNamesButton_->setObjectName(QStringLiteral("GiButton(0)"));
    auto* resetSpacings = new QPushButton(QStringLiteral("寸法の初期化"), content);
    resetSpacings->setObjectName(QStringLiteral("GiButton(1)"));
    controls_["GiButton(0)"] = resetNamesButton_;
    controls_["GiButton(1)"] = resetSpacings;
    // The first callback leaves the picture backwards to Combo30, the second forwards to the reset
    // button. Both look their target up when called.
    gridView_ = new GridEditorView(
        form_.Grid(), [this] { Control("Combo30")->setFocus(Qt::BacktabFocusReason); },
        [this] { resetNamesButton_->setFocus(Qt::TabFocusReason); }, content);
    gridView_->SetNumberBoxes(numberBoxes_);
    auto* body = new QHBoxLayout;
    body->addWidget(gridView_);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(resetNamesButton_);
    buttons->addWidget(resetSpacings);
    buttons->addStretch(1);
    body->addLayout(buttons);
    body->addStretch(1);
    layout->addLayout(body, 1);
    content->rule = [this, content] { StretchGridPicture(content, gridView_, Margin()); };
    // One loop serves both buttons; i is captured by value, so each click handler keeps its own
    // number, 0 for the names and 1 for the spacings.
    for (int i = 0; i <= 1; ++i) {
        connect(i == 0 ? resetNamesButton_ : resetSpacings, &QPushButton::clicked, this, [this, i] {
            auto* base = static_cast<QComboBox*>(Control("Combo30"));
            form_.Grid().ResetButton(i, base->currentText().toStdString());
            gridView_->Reload();
            gridView_->update();
        });
    }
    return content;
}

// Nine columns carry this page: 0 for captions and 1 to 8 for the deflection table. It has no size
// rule, so a plain QWidget is enough.
QWidget* GeneralItemsWindow::BuildPolicyPage() {
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    grid->addWidget(Heading("設計方針", content), 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("床は剛な床組として設計する"), content), 1, 0, 1, 9);
    int r = 2;
    for (int i = 0; i <= 1; ++i)
        grid->addWidget(MakeControl(*form_.Find(8010, i), content), r++, 0, 1, 9);
    PlaceRow(*form_.Find(8020, -1), grid, r++, 0);
    PlaceRow(*form_.Find(8030, -1), grid, r++, 0);
    // The deflection limits: kinds in rows, each case a "1/" and a "(cm)" column.
    grid->addWidget(new QLabel(QStringLiteral("たわみ制限"), content), r++, 0);
    const char* const cases[] = {"長期", "短期", "中長期", "積雪時"};
    // Each case takes two columns: c = 1 puts its heading over columns 3 and 4, with "1/" in 3 and
    // "(cm)" in 4 one grid row lower.
    for (int c = 0; c < 4; ++c) {
        grid->addWidget(new QLabel(QString::fromUtf8(cases[c]), content), r, 1 + 2 * c, 1, 2,
                        Qt::AlignCenter);
        grid->addWidget(new QLabel(QStringLiteral("1/"), content), r + 1, 1 + 2 * c);
        grid->addWidget(new QLabel(QStringLiteral("(cm)"), content), r + 1, 2 + 2 * c);
    }
    // Steps over the two heading rows, which the loop filled without moving r.
    r += 2;
    const char* const kinds[] = {"小屋梁", "床梁", "片持ち梁"};
    for (int k = 0; k < 3; ++k) {
        grid->addWidget(new QLabel(QString::fromUtf8(kinds[k]), content), r, 0);
        // The boxes are numbered straight through, eight to a kind. For k = 1 and i = 3 this gives
        // Text72(11) in column 4, the cm limit of the second kind for the second case. The last is
        // Text72(23), so the creep box below continues with 24.
        for (int i = 0; i < 8; ++i)
            PlaceControl("Text72(" + std::to_string(8 * k + i) + ")", grid, r, 1 + i);
        ++r;
    }
    grid->addWidget(new QLabel(QStringLiteral("クリープ"), content), r, 0);
    PlaceControl("Text72(24)", grid, r++, 1);
    grid->setRowMinimumHeight(r++, 8);
    for (int i : {1, 3}) grid->addWidget(MakeControl(*form_.Find(8070, i), content), r++, 0, 1, 9);
    grid->setRowMinimumHeight(r++, 8);
    for (int i : {0, 1, 3})
        grid->addWidget(MakeControl(*form_.Find(8080, i), content), r++, 0, 1, 9);
    grid->addWidget(new QLabel(QStringLiteral("斜め通り/耐力壁"), content), r++, 0, 1, 3);
    for (int i = 0; i <= 1; ++i)
        grid->addWidget(MakeControl(*form_.Find(8081, i), content), r++, 1, 1, 8);
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(9, 1);
    MakeHiddenControls(7, content);
    return content;
}

QWidget* GeneralItemsWindow::BuildGradesPage() {
    auto* content = new RuledPage;
    auto* columns = new QHBoxLayout(content);
    auto* left = new QGridLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(24);
    columns->addLayout(right, 1);
    int r = 0;
    left->addWidget(Heading("等級", content), r++, 0, 1, 2);
    left->addWidget(MakeControl(*form_.Find(9010, -1), content), r++, 0, 1, 2);
    for (int i = 0; i <= 2; ++i) PlaceRow(*form_.Find(9020, i), left, r++, 0);
    left->setRowMinimumHeight(r++, 12);
    left->addWidget(Heading("土台の設計", content), r++, 0, 1, 2);
    PlaceRow(*form_.Find(9030, -1), left, r++, 0);
    PlaceRow(*form_.Find(9040, 0), left, r++, 0);
    PlaceRow(*form_.Find(9035, -1), left, r++, 0);
    left->setRowStretch(r, 1);
    // The cited references one under the other, without gaps, the note below them.
    right->addWidget(Heading("準拠した基準・参考図書", content));
    for (int i = 0; i <= 13; ++i) {
        ItemRow& row = *form_.Find(8060, i);
        // A hidden reference is passed over, so the ones below move up and leave no hole.
        if (!row.hidden) right->addWidget(MakeControl(row, content));
    }
    QWidget* note = MakeControl(*form_.Find(8061, 0), content);
    right->addWidget(note, 1);
    content->rule = [this, content, note] { StretchNoteBox(content, note, Margin()); };
    MakeHiddenControls(8, content);
    return content;
}

// Three tables share one grid and one row counter. The lambda `table` lays one out and returns its
// cells, which the size rule needs later to shift the value columns. With the tick boxes and the
// gap in rows 0 to 2, the tables' data starts at rows 5, 18 and 26.
QWidget* GeneralItemsWindow::BuildHardwarePage() {
    auto* content = new RuledPage;
    auto* grid = new QGridLayout(content);
    int r = 0;
    for (int i = 0; i <= 1; ++i)
        grid->addWidget(MakeControl(*form_.Find(10010, i), content), r++, 0, 1, 4);
    // "金物工法" exists, stays hidden and stores nothing.
    auto* method = new QCheckBox(QStringLiteral("金物工法"), content);
    // Made directly, without BindRow, so no handler is connected to it; the entry in controls_
    // makes it reachable by name.
    method->setObjectName(QStringLiteral("CheckKK"));
    method->hide();
    controls_["CheckKK"] = method;
    grid->setRowMinimumHeight(r++, 8);
    // Headings are named "Label92(k)" where the size rules move them; 0 none.
    auto table = [&](const char* heading, std::vector<const char*> columns,
                     std::vector<int> headingNames, std::vector<int> codes, int count) {
        // r is captured by reference, so each call continues below the last. headingNames needs
        // one entry for each column, and codes[c] supplies the boxes under columns[c]. A negative
        // heading number leaves the label unnamed; 0 is a number like the others and gives
        // "Label92(0)".
        HardwareTableCells cells;
        cells.grid = grid;
        grid->addWidget(Heading(heading, content), r++, 0, 1, 6);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            auto* label = new QLabel(QString::fromUtf8(columns[c]), content);
            if (headingNames[c] >= 0)
                label->setObjectName(QStringLiteral("Label92(%1)").arg(headingNames[c]));
            cells.headings.push_back(label);
            grid->addWidget(label, r, 1 + static_cast<int>(c));
        }
        ++r;
        // Taken after r has passed the headings, so it is the grid row of the first boxes, as
        // PlaceHardwareTable expects.
        cells.firstRow = r;
        for (int index = 0; index < count; ++index) {
            grid->addWidget(
                new QLabel(QString::fromStdString(form_.Find(codes[0], index)->label), content), r,
                0);
            std::vector<QWidget*> line;
            for (std::size_t c = 0; c < codes.size(); ++c) {
                const ItemRow& row = *form_.Find(codes[c], index);
                QWidget* box = PlaceControl(row.control, grid, r, 1 + static_cast<int>(c));
                // Boxes of their own width: the layout keeps the cells where they are designed.
                box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
                line.push_back(box);
            }
            cells.rows.push_back(std::move(line));
            ++r;
        }
        grid->setRowMinimumHeight(r++, 8);
        return cells;
    };
    // The returned cells are dropped: the rule below does not move this table, so it stays as the
    // grid lays it.
    table("柱頭/柱脚金物の設定（短期)（kN）", {"名称", "許容引張耐力"}, {1, 2}, {10020, 10030}, 10);
    const HardwareTableCells splices =
        table("継手金物の設定（短期)（kN）", {"名称", "引張耐力"}, {0, 4}, {10050, 10060}, 5);
    const HardwareTableCells joints =
        table("仕口金物の設定（短期)",
              {"名称", "引張耐力 (kN)", "せん断耐力 (kN)", "最小梁せい (cm)", "最大梁せい (cm)"},
              {6, 7, 8, 3, 5}, {10070, 10080, 10090, 10095, 10096}, 12);
    // Extra width goes to the empty last column, so the cells stay at their designed places
    // and the size rules move the value columns to the right edge.
    grid->setColumnStretch(6, 1);
    grid->setRowStretch(r, 1);
    // The cells are copied into the rule because these locals end with the method; their pointers
    // stay good since the widgets are children of the page.
    content->rule = [content, splices, joints] {
        PlaceHardwareTable(content, joints);
        PlaceHardwareTable(content, splices);
    };
    return content;
}

QWidget* GeneralItemsWindow::BuildBasicSettingsPage() {
    auto [content, left, right] = MakeTwoColumns();
    int r = 0;
    left->addWidget(Heading("梁", content), r++, 0, 1, 2);
    for (const char* name :
         {"Combo91(0)", "Combo91(1)", "Combo92(0)", "Combo92(2)", "Combo92(1)", "KHtxt1"})
        PlaceRow(*form_.FindControl(name), left, r++, 0);
    left->setRowMinimumHeight(r++, 8);
    left->addWidget(new QLabel(QStringLiteral("金物を算定する梁（金物工法のみ）"), content), r++, 0,
                    1, 2);
    for (int i = 0; i <= 2; ++i)
        left->addWidget(MakeControl(*form_.Find(13010, i), content), r++, 0, 1, 2);
    left->setRowMinimumHeight(r++, 8);
    for (int i = 0; i <= 2; ++i) PlaceRow(*form_.Find(12050, i), left, r++, 0);
    auto* materials = new QPushButton(QStringLiteral("材種の設定..."), content);
    materials->setObjectName(QStringLiteral("Command1"));
    controls_["Command1"] = materials;
    connect(materials, &QPushButton::clicked, this, [this] { OpenBeamMaterialDialog(); });
    left->addWidget(materials, r++, 0, 1, 2);
    left->setRowStretch(r, 1);

    r = 0;
    right->addWidget(Heading("柱", content), r++, 0, 1, 4);
    for (int i : {0, 3, 2, 1}) PlaceRow(*form_.Find(12060, i), right, r++, 0);
    // r is not advanced yet: PlaceRow fills columns 0 and 1, the sign goes into 2 and the second
    // size into 3, which makes one line of two sizes.
    PlaceRow(*form_.Find(12070, 0), right, r, 0);
    right->addWidget(new QLabel(QStringLiteral("×"), content), r, 2);
    PlaceControl("KHtxt2(1)", right, r++, 3);
    right->setRowMinimumHeight(r++, 8);
    right->addWidget(Heading("壁", content), r++, 0, 1, 4);
    PlaceRow(*form_.Find(12090, 0), right, r++, 0);
    PlaceRow(*form_.Find(12090, 1), right, r++, 0);
    right->setRowMinimumHeight(r++, 8);
    right->addWidget(Heading("床せん断耐力 (kN/m)", content), r, 0, 1, 2);
    right->addWidget(new QLabel(QStringLiteral("（勾配構面＋火打ち構面）"), content), r++, 2, 1, 2);
    PlaceRow(*form_.Find(12080, 1), right, r++, 0);
    PlaceRow(*form_.Find(12080, 0), right, r++, 0);
    QWidget* note = MakeControl(*form_.Find(8061, 1), content);
    right->addWidget(note, r++, 0, 1, 4);
    // `content` is a structured binding, which a lambda cannot capture before C++20, so a plain
    // pointer is taken first.
    RuledPage* page = content;
    page->rule = [this, page, note] { StretchNoteBox(page, note, Margin()); };
    // r already points below the note, so r - 1 is the note's own row; it gets the spare height in
    // place of an empty row.
    right->setRowStretch(r - 1, 1);
    right->setColumnStretch(1, 1);
    MakeHiddenControls(11, content);
    return content;
}

// Builds its tables from PlaceControl with captions laid by hand, because several boxes share a
// line. Storeys are counted down so that the highest stands on top.
QWidget* GeneralItemsWindow::BuildSpecialSettingsPage() {
    auto [content, left, right] = MakeTwoColumns();
    int r = 0;
    left->addWidget(MakeControl(*form_.Find(13020, 0), content), r++, 0, 1, 4);
    left->addWidget(
        new QLabel(QStringLiteral("梁せいの算定で、検定比を下記値以下にする。"), content), r++, 0,
        1, 4);
    left->addWidget(new QLabel(QStringLiteral("長期"), content), r, 1);
    left->addWidget(new QLabel(QStringLiteral("短期"), content), r, 2);
    left->addWidget(new QLabel(QStringLiteral("金物工法\n検定比"), content), r++, 3);
    const char* const checks[] = {"曲げ", "せん断", "たわみ"};
    for (int i = 1; i <= 3; ++i) {
        left->addWidget(new QLabel(QString::fromUtf8(checks[i - 1]), content), r, 0);
        PlaceControl("HariMaxJgTextL(" + std::to_string(i) + ")", left, r, 1);
        PlaceControl("HariMaxJgTextS(" + std::to_string(i) + ")", left, r, 2);
        // Column 3 has a box in the first of the three lines; the other two leave it empty.
        if (i == 1) PlaceControl("HariMaxJgTextK", left, r, 3);
        ++r;
    }
    left->setRowMinimumHeight(r++, 8);
    left->addWidget(new QLabel(QStringLiteral("柱の検定比を下記値以下にする。"), content), r++, 0,
                    1, 4);
    const char* const columnChecks[] = {"長期", "短期", "軸力＋曲げ"};
    for (int i = 1; i <= 3; ++i)
        left->addWidget(new QLabel(QString::fromUtf8(columnChecks[i - 1]), content), r, i);
    ++r;
    for (int i = 1; i <= 3; ++i)
        PlaceControl("HashiraMaxJgText(" + std::to_string(i) + ")", left, r, i);
    ++r;
    left->setRowMinimumHeight(r++, 8);
    left->addWidget(new QLabel(QStringLiteral("Ａｉ値（0:Auto）"), content), r++, 0, 1, 4);
    left->addWidget(new QLabel(QStringLiteral("Ｘ方向"), content), r, 1);
    left->addWidget(new QLabel(QStringLiteral("Ｙ方向"), content), r++, 2);
    for (int s = 4; s >= 1; --s) {
        left->addWidget(new QLabel(QString::fromStdString(FullWidthNumber(s) + "階"), content), r,
                        0);
        PlaceControl("AiTextX(" + std::to_string(s) + ")", left, r, 1);
        PlaceControl("AiTextY(" + std::to_string(s) + ")", left, r++, 2);
    }
    left->setRowMinimumHeight(r++, 8);
    auto* zoning = new QLabel(QString::fromStdString(ZoneFilesCaption()), content);
    zoning->setObjectName(QStringLiteral("Label0(3)"));
    left->addWidget(zoning, r++, 0, 1, 4);
    for (int i = 0; i <= 1; ++i) {
        left->addWidget(new QLabel(QString::fromStdString(form_.Find(14070, i)->label), content), r,
                        0);
        // PlaceControl fills a single cell. Taking the box out of the layout and adding it again
        // with a span of two columns leaves the widget, its parent and its connections untouched;
        // the browse button then follows in column 3.
        QWidget* box = PlaceControl("SkipText(" + std::to_string(i) + ")", left, r, 1);
        left->removeWidget(box);
        left->addWidget(box, r, 1, 1, 2);
        auto* browse = new QPushButton(QStringLiteral("参照..."), content);
        browse->setObjectName(QStringLiteral("SkipBrowseButton(%1)").arg(i));
        controls_["SkipBrowseButton(" + std::to_string(i) + ")"] = browse;
        connect(browse, &QPushButton::clicked, this, [this, i] {
            if (form_.ChooseZoneFile(i, chooseZoneFile_)) {
                Refill();
            }
        });
        left->addWidget(browse, r++, 3);
    }
    left->addWidget(MakeControl(*form_.Find(13020, 1), content), r++, 0, 1, 4);
    left->setRowStretch(r, 1);

    r = 0;
    right->addWidget(
        new QLabel(QStringLiteral("地震力用建物重量の追加（太陽光パネル/他）"), content), r++, 0, 1,
        3);
    right->addWidget(new QLabel(QStringLiteral("荷重名称"), content), r, 1);
    right->addWidget(new QLabel(QStringLiteral("荷重(N)"), content), r++, 2);
    for (int s = 3; s >= 1; --s) {
        right->addWidget(new QLabel(QString::fromStdString(FullWidthNumber(s) + "階"), content), r,
                         0);
        PlaceControl("extWtnTxt(" + std::to_string(s) + ")", right, r, 1);
        PlaceControl("extWtTxt(" + std::to_string(s) + ")", right, r++, 2);
    }
    right->setRowMinimumHeight(r++, 8);
    right->addWidget(new QLabel(QStringLiteral("追加する地震力（ホームエレベータ/他）"), content),
                     r++, 0, 1, 3);
    right->addWidget(new QLabel(QStringLiteral("名称"), content), r, 1);
    right->addWidget(new QLabel(QStringLiteral("地震力(kN)"), content), r++, 2);
    for (int s = 3; s >= 1; --s) {
        right->addWidget(new QLabel(QString::fromStdString(FullWidthNumber(s) + "階"), content), r,
                         0);
        PlaceControl("extW2nTxt(" + std::to_string(s) + ")", right, r, 1);
        PlaceControl("extW2Txt(" + std::to_string(s) + ")", right, r++, 2);
    }
    right->setRowStretch(r, 1);
    right->setColumnStretch(1, 1);
    return content;
}

}  // namespace uigeneral
