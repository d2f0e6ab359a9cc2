/*
 * Builds the general-items window from Qt widgets and keeps it in step with one GeneralItemsForm
 * that holds the values. Edits travel from widget signals straight into the form, and Refresh
 * carries the form's state back to the controls. Controls are tied together by name: the page
 * builders name them, and Refresh and SetTabOrder look them up, so a name changed in one place
 * must change in the others. The form is loaded before the pages are built, and the pages must
 * exist before the tab order and Refresh. The species grid shares the same form, paints its cells
 * from it and lays a single line editor over the current cell.
 */
#include "sub/program/sub_general_items_qt.h"

#include "ui/common/number_box_qt.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt_backends.h"
#include "sub/program/sub_box_rules.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_input_widgets_qt.h"
#include "ui/common/window_support_qt.h"

namespace sub {

namespace generalqt {

// Gives the name stem of an item's controls; ControlName adds the index, so box 0 of kSnowLoads is
// "Text12(0)", while index -1 leaves the bare stem, as in "Text20". SetTabOrder and parts of
// Refresh spell the same names as literals, so a stem changed here must change there too.
std::string BoxName(int16_t item) {
    switch (item) {
        case general_item::kSnowLoads:
            return "Text12";
        case general_item::kBuilding:
            return "Text13";
        case general_item::kSoil:
            return "Text20";
        case general_item::kStrip:
            return "Text41";
        case general_item::kMat:
            return "Text42";
        case general_item::kSlab:
            return "Text43";
        case general_item::kRebar:
            return "Text31";
        case general_item::kConcrete:
            return "Text32";
        case general_item::kCreep:
            return "Text71";
        case general_item::kDeflection:
            return "Text72";
        case general_item::kTerrain:
            return "Combo10";
        case general_item::kWindSpeed:
            return "Combo11";
        case general_item::kWindGrade:
            return "Combo24";
        case general_item::kFoundation:
            return "Combo70";
        case general_item::kReduction:
            return "Combo80";
        default:
            return "";
    }
}

// The box items of the window, each with its number of boxes.
const int16_t kBoxItems[] = {general_item::kSnowLoads, general_item::kBuilding,
                             general_item::kSoil,      general_item::kStrip,
                             general_item::kMat,       general_item::kSlab,
                             general_item::kRebar,     general_item::kConcrete,
                             general_item::kCreep,     general_item::kDeflection};

// The title is read as UTF-8, so the Japanese captions passed in as plain literals must be
// compiled as UTF-8.
QGroupBox* Group(const char* title, QWidget* parent) {
    auto* g = new QGroupBox(QString::fromUtf8(title), parent);
    return g;
}

}  // namespace generalqt

// ---- the species grid ----

SpeciesGridView::SpeciesGridView(GeneralItemsForm& form, QWidget* parent)
    : QWidget(parent), form_(form) {
    // The grid must be able to take the focus by Tab, because focusInEvent is where a Tab from
    // outside is turned into a move to a cell.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    editor_ = new QLineEdit(this);
    editor_->setObjectName(QStringLiteral("FxText1"));
    editor_->setMaxLength(10);
    // Click focus keeps the editor out of the Tab chain, so Tab from outside lands on the grid
    // itself and the form decides which cell opens.
    editor_->setFocusPolicy(Qt::ClickFocus);
    editor_->hide();
    // The filter sees the editor's Tab keys and its loss of focus before the editor handles them.
    editor_->installEventFilter(this);
    // textEdited fires for the user's typing but not for setText, so OpenEditor can fill the box
    // without writing the text back to the form.
    connect(editor_, &QLineEdit::textEdited, this, [this](const QString& text) {
        form_.EditCell(text.toStdString());
        update();
        emit changed();
    });
    // The form measures in twips, and dividing by twips per pixel gives pixels. At 15 twips per
    // pixel, 1000 twips become 66 pixels after truncation, and the 4 added leave 70, so the cut
    // fraction does not clip the last line.
    const double tpp = Tpp();
    setFixedSize(static_cast<int>(GeneralItemsForm::GridWidth() / tpp) + 4,
                 static_cast<int>(GeneralItemsForm::GridHeight() / tpp) + 4);
}

// Defined here because the header merely declares QtImageSurface, and the unique_ptr needs the
// complete type to delete it.
SpeciesGridView::~SpeciesGridView() = default;

// Divide twips by this to get pixels, and multiply pixels by it to get back to twips, as the mouse
// handlers do.
double SpeciesGridView::Tpp() const {
    return uigeneral::TwipsPerPixelOf(this);
}

// The position counts from the top left of the first cell, so the row-number column and the header
// are added before scaling. mouseReleaseEvent does the reverse.
QPoint SpeciesGridView::PixelOf(float xTwips, float yTwips) const {
    const double tpp = Tpp();
    return {static_cast<int>((xTwips + GeneralItemsForm::kNumberWidth) / tpp),
            static_cast<int>((yTwips + GeneralItemsForm::kHeaderHeight) / tpp)};
}

void SpeciesGridView::paintEvent(QPaintEvent*) {
    const auto tpp = static_cast<float>(Tpp());
    // The surface is kept between paints and made anew when the widget's size differs. The lower
    // bound of 1 avoids an image without pixels.
    if (!surface_ || surface_->WidthPixels() != width() || surface_->HeightPixels() != height())
        surface_ = std::make_unique<platform::QtImageSurface>(
            std::max(1, width()), std::max(1, height()), tpp, tpp, 0xFFFFFF);
    // The surface still holds the previous paint, so it is cleared before the form draws on it.
    surface_->Clear();
    form_.PaintGrid(*surface_);
    QPainter p(this);
    p.drawImage(0, 0, surface_->Image());
}

// A press is just remembered; the release does the work. Presses with another button, or on the
// header or the row numbers, leave the flag false, and the release is then ignored.
void SpeciesGridView::mousePressEvent(QMouseEvent* e) {
    const double tpp = Tpp();
    const QPointF pos = e->position();
    pressedInCells_ = e->button() == Qt::LeftButton &&
                      pos.x() * tpp >= GeneralItemsForm::kNumberWidth &&
                      pos.y() * tpp >= GeneralItemsForm::kHeaderHeight;
}

// One editor serves all cells, so both callbacks ask the form for the current cell at the moment
// they run instead of fixing it now. The guard is used at once and must not be null.
void SpeciesGridView::SetNumberBoxes(uicommon::NumberBoxGuard* guard) {
    numberBoxes_ = guard;
    // The form's current column is one higher than the index that the rules and WrongCell take:
    // column 1 asks for rule 0.
    guard->Watch(
        editor_, [this] { return CurrentCellWrong(); },
        [this] { return SpeciesCellRule(form_.CurrentColumn() - 1); });
}

// A hidden editor counts as not wrong, so the form's current cell cannot hold the user back while
// nobody is editing it.
bool SpeciesGridView::CurrentCellWrong() const {
    return editor_->isVisible() && form_.WrongCell(form_.CurrentRow(), form_.CurrentColumn() - 1);
}

void SpeciesGridView::mouseReleaseEvent(QMouseEvent* e) {
    if (!pressedInCells_) return;
    pressedInCells_ = false;
    // This check has to come before MouseUp, which may change the current cell that
    // CurrentCellWrong reads. When the cell is refused, the click is dropped and the editor stays
    // where it is.
    if (CurrentCellWrong() && numberBoxes_) {
        numberBoxes_->RefuseBox(editor_);
        return;
    }
    const double tpp = Tpp();
    const QPointF pos = e->position();
    // Pixels become twips counted from the first cell: at 15 twips per pixel, x = 100 gives 1500
    // less the number column's width. The press was tested but the release is not, so a drag that
    // ends outside the cells can pass negative values.
    const auto x = static_cast<float>(pos.x() * tpp - GeneralItemsForm::kNumberWidth);
    const auto y = static_cast<float>(pos.y() * tpp - GeneralItemsForm::kHeaderHeight);
    if (form_.MouseUp(x, y)) OpenEditor();
}

// Places the editor over the cell the form calls current, so the form must already have moved. The
// place comes in twips relative to the cells, hence the same header and number-column offsets as
// in PixelOf.
void SpeciesGridView::OpenEditor() {
    const GeneralItemsForm::EditorPlace place = form_.EditorAt();
    const double tpp = Tpp();
    editor_->setGeometry(static_cast<int>((place.left + GeneralItemsForm::kNumberWidth) / tpp),
                         static_cast<int>((place.top + GeneralItemsForm::kHeaderHeight) / tpp),
                         static_cast<int>(place.width / tpp), static_cast<int>(place.height / tpp));
    editor_->setText(ToQString(place.text));
    // The editor is shown before it is given the focus, because a hidden widget does not take the
    // focus at once.
    editor_->show();
    editor_->selectAll();
    editor_->setFocus(Qt::OtherFocusReason);
}

// Carries out what the form decided for a Tab step: either the editor opens on the form's new
// current cell, or the focus leaves the cells for the reset button.
void SpeciesGridView::Go(GeneralItemsForm::GridStop stop) {
    if (stop == GeneralItemsForm::GridStop::Editor) {
        OpenEditor();
        return;
    }
    // The editor hides as it loses the focus.
    if (reset_) reset_->setFocus(Qt::TabFocusReason);
    // Qt looks for a new focus widget by itself when a focused one is hidden, so the focus is
    // moved first. The explicit hide also covers the case where no reset button has been set and
    // the editor never lost the focus.
    editor_->hide();
}

// Only arrival by Tab or Shift+Tab opens a cell here. Focus by a click is left to
// mouseReleaseEvent, which knows the position.
void SpeciesGridView::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    if (e->reason() == Qt::TabFocusReason)
        Go(form_.TabIntoGrid());
    else if (e->reason() == Qt::BacktabFocusReason)
        Go(form_.BackTabIntoGrid());
}

// A second route for Tab beside eventFilter, for focus moves that Qt asks the grid to make.
// Returning true tells Qt that the move is done, so it does not go looking for another widget.
bool SpeciesGridView::focusNextPrevChild(bool next) {
    // Tab in the editor stays in the grid's cells; Tab on the grid itself leaves it.
    if (editor_->hasFocus()) {
        Go(next ? form_.TabFromEditor() : form_.BackTabFromEditor());
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

// Takes Tab away from the editor so that it steps through cells instead of widgets. Events not
// consumed here go on to the editor as usual, including the FocusOut.
bool SpeciesGridView::eventFilter(QObject* watched, QEvent* e) {
    if (watched == editor_) {
        if (e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            // Tested before the form is asked to step, since TabFromEditor and BackTabFromEditor
            // would otherwise leave the wrong cell.
            if (tab && CurrentCellWrong() && numberBoxes_) {
                numberBoxes_->RefuseBox(editor_);
                return true;
            }
            if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)) {
                Go(form_.TabFromEditor());
                return true;
            }
            // Shift+Tab can arrive as Key_Backtab or as Key_Tab with the Shift modifier, and both
            // mean a step back.
            if (key->key() == Qt::Key_Backtab ||
                (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier))) {
                Go(form_.BackTabFromEditor());
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            // A cell holding no number keeps its editor: the focus comes back to it.
            if (!CurrentCellWrong()) editor_->hide();
        }
    }
    return QWidget::eventFilter(watched, e);
}

// ---- the window ----

GeneralItemsWindow::GeneralItemsWindow(QWidget* parent) : InputWindowBase(1, parent) {
    setWindowTitle(QStringLiteral("一般事項の入力"));
    setObjectName(QStringLiteral("input0"));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    // Created before the pages, because Box, List and the species page register their boxes with
    // it while they are being built.
    numberBoxes_ = new uicommon::NumberBoxGuard(this, kProgramTitle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    // Loaded before the pages, which read the list entries and survey captions from the form as
    // they are built.
    form_.Load();
    // The pages are made without a parent; addTab gives them to the tab widget, which then owns
    // them.
    tabs_->addTab(BuildSitePage(), QStringLiteral("建設地等"));
    tabs_->addTab(BuildGroundPage(), QStringLiteral("　地盤　"));
    tabs_->addTab(BuildFoundationPage(), QStringLiteral("　基礎　"));
    tabs_->addTab(BuildRebarPage(), QStringLiteral("鉄筋、ｺﾝｸﾘｰﾄ"));
    tabs_->addTab(BuildSpeciesPage(), QStringLiteral("許容応力度"));
    tabs_->addTab(BuildPolicyPage(), QStringLiteral("設計方針"));
    tabs_->setCurrentIndex(0);
    // Needs all pages in place, since it finds the controls by name and links them within one
    // window.
    SetTabOrder();
    // Placed once its pages are in: a first place below the main window needs its least height.
    RestoreSubWindowPlacement(*this, 1, 11880, 6720);
    // Comes last because it uses the grid, the figure and several labels without testing for null,
    // so every page must have been built.
    Refresh();
}

GeneralItemsWindow::~GeneralItemsWindow() = default;

// Makes one number box bound to a form value. An item with a single box is named without an index:
// kSoil gives "Text20", while kBuilding with index 2 gives "Text13(2)". The index passed in is
// also the one the form receives later, and Refresh uses -1 for single boxes, so callers pass -1
// for those.
QWidget* GeneralItemsWindow::Box(int16_t item, int16_t index, QWidget* parent) {
    auto* box = Named(
        ControlName(generalqt::BoxName(item), GeneralItemsForm::BoxCount(item) == 1 ? -1 : index),
        new InputBox(kInputBoxChars, parent));
    // Each keystroke reaches the form, even while the text is not yet a valid number. The setText
    // in Refresh does not fire this signal, so there is no loop.
    connect(box, &QLineEdit::textEdited, this, [this, item, index](const QString& text) {
        form_.TypeText(item, index, text.toStdString());
    });
    numberBoxes_->Watch(
        box, [this, item, index] { return form_.Wrong(item, index); },
        [item, index] { return GeneralItemsForm::Rule(item, index); });
    return box;
}

// Makes a combo box bound to a form item. A fixed list reports picks alone; an editable one also
// reports typed text and joins the number boxes, because its text can be wrong.
QWidget* GeneralItemsWindow::List(int16_t item, int16_t index, bool editable, QWidget* parent) {
    auto* combo = Named(ControlName(generalqt::BoxName(item), index), new QComboBox(parent));
    for (const std::string& text : form_.ListItems(item)) combo->addItem(ToQString(text));
    combo->setEditable(editable);
    if (editable) {
        // Qt would otherwise add typed text to the list on Enter, and the positions sent to
        // ChooseListItem would no longer match the form's own list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->lineEdit()->setMaxLength(kInputBoxChars);
        connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                [this, item, index](const QString& text) {
                    form_.TypeText(item, index, text.toStdString());
                });
        numberBoxes_->Watch(
            combo, [this, item, index] { return form_.Wrong(item, index); },
            [item, index] { return GeneralItemsForm::Rule(item, index); });
    }
    // activated comes from a choice by the user, not from setCurrentIndex, so Refresh can set the
    // combo without calling back into the form.
    connect(combo, &QComboBox::activated, this, [this, item, index](int position) {
        form_.ChooseListItem(item, index, static_cast<int16_t>(position));
        // A choice can affect other controls, such as the captions and boxes of the foundation
        // page, so the whole window is shown again.
        Refresh();
    });
    return combo;
}

QWidget* GeneralItemsWindow::BuildSitePage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* site = generalqt::Group("建設地等", page);
    auto* g = new QGridLayout(site);
    g->addWidget(new QLabel(QStringLiteral("地表面粗度区分"), site), 0, 0);
    g->addWidget(List(general_item::kTerrain, -1, false, site), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("基準風速 (m/s)"), site), 1, 0);
    g->addWidget(List(general_item::kWindSpeed, -1, true, site), 1, 1);
    auto* snow = Named("HeavySnowCheck", new QCheckBox(QStringLiteral("多雪地域"), site));
    // clicked is used because setChecked does not fire it, which lets Refresh set the box freely.
    // The Refresh here asks the form again whether the long-term snow load row is visible.
    connect(snow, &QCheckBox::clicked, this, [this](bool on) {
        form_.SetCheck(general_item::kHeavySnow, -1, on ? 1 : 0);
        Refresh();
    });
    g->addWidget(snow, 2, 0);
    // The label is named so that Refresh can hide it together with its box.
    g->addWidget(Named("Label12(0)", new QLabel(QStringLiteral("長期積雪荷重 lWs(N/m2)"), site)), 3,
                 0);
    g->addWidget(Box(general_item::kSnowLoads, 0, site), 3, 1);
    g->addWidget(Named("Label12(1)", new QLabel(QStringLiteral("短期積雪荷重 sWs(N/m2)"), site)), 4,
                 0);
    g->addWidget(Box(general_item::kSnowLoads, 1, site), 4, 1);
    column->addWidget(site);

    auto* building = generalqt::Group("建物データ", page);
    auto* b = new QGridLayout(building);
    const char* captions[] = {"建物総重量(kN)", "最高高さ(m)", "軒高(m)"};
    for (int16_t i = 0; i < 3; ++i) {
        b->addWidget(new QLabel(QString::fromUtf8(captions[i]), building), i, 0);
        b->addWidget(Box(general_item::kBuilding, i, building), i, 1);
    }
    column->addWidget(building);

    auto* grade = generalqt::Group("等級", page);
    auto* h = new QHBoxLayout(grade);
    auto* show = Named("Check91", new QCheckBox(QStringLiteral("等級を表示"), grade));
    // This check just stores its value; unlike the heavy-snow check, it does not refresh the
    // window.
    connect(show, &QCheckBox::clicked, this,
            [this](bool on) { form_.SetCheck(general_item::kShowGrade, -1, on ? 1 : 0); });
    h->addWidget(show);
    h->addWidget(new QLabel(QStringLiteral("耐風等級"), grade));
    h->addWidget(List(general_item::kWindGrade, -1, false, grade));
    h->addStretch();
    column->addWidget(grade);
    column->addStretch();
    return page;
}

QWidget* GeneralItemsWindow::BuildGroundPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* survey = generalqt::Group("地盤調査方法", page);
    auto* v = new QVBoxLayout(survey);
    for (int16_t i = 0; i < 10; ++i) {
        auto* check =
            Named(ControlName("CheckJiban", i),
                  new QCheckBox(ToQString(form_.SurveyCaptions()[static_cast<size_t>(i)]), survey));
        QFont small = check->font();
        small.setPointSizeF(9.75);
        check->setFont(small);
        connect(check, &QCheckBox::clicked, this,
                [this, i](bool on) { form_.SetCheck(general_item::kSurvey, i, on ? 1 : 0); });
        v->addWidget(check);
        // A check without a caption is hidden but still created, so check i keeps standing for
        // survey entry i and its name can still be found.
        if (form_.SurveyCaptions()[static_cast<size_t>(i)].empty()) check->hide();
    }
    column->addWidget(survey);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("地盤支持力(kN/m2)"), page));
    row->addWidget(Box(general_item::kSoil, -1, page));
    row->addStretch();
    column->addLayout(row);
    column->addStretch();
    return page;
}

QWidget* GeneralItemsWindow::BuildFoundationPage() {
    auto* page = new QWidget;
    auto* h = new QHBoxLayout(page);
    auto* group = generalqt::Group("基礎の検討", page);
    auto* g = new QGridLayout(group);
    g->addWidget(new QLabel(QStringLiteral("地業"), group), 0, 0);
    g->addWidget(List(general_item::kFoundation, -1, false, group), 0, 1);
    // Strip and mat boxes share the same grid cells in column 1, and Refresh decides which set is
    // visible. There are four strip boxes and five mat boxes, so row 5 holds a mat box alone.
    for (int16_t i = 0; i < 5; ++i) {
        g->addWidget(Named(ControlName("Label41", i), new QLabel(group)), i + 1, 0);
        if (i < 4) g->addWidget(Box(general_item::kStrip, i, group), i + 1, 1);
        g->addWidget(Box(general_item::kMat, i, group), i + 1, 1);
    }
    const char* slabCaptions[] = {"底版厚     ｔ  (cm)", "           ｄt (cm)", "安全率     ｎ"};
    for (int16_t i = 0; i < 3; ++i) {
        auto* label =
            Named(ControlName("Label43", i), new QLabel(QString::fromUtf8(slabCaptions[i]), group));
        QWidget* box = Box(general_item::kSlab, i, group);
        // The dt box is not used; the safety factor moves up into its row.
        const int gridRow = i == 2 ? 7 : 6 + i;
        // The hidden box is still made and named, so the indexes of the slab boxes stay unbroken
        // for Refresh and the form.
        if (i == 1) {
            label->hide();
            box->hide();
            continue;
        }
        g->addWidget(label, gridRow, 0);
        g->addWidget(box, gridRow, 1);
    }
    g->setRowStretch(8, 1);
    h->addWidget(group);
    figure_ = Named("MetaPic", new FigureBox(page));
    figure_->setFixedSize(240, 240);
    figure_->ShowTemplate("NUNO0.WMF");
    h->addWidget(figure_, 0, Qt::AlignTop);
    h->addStretch();
    return page;
}

QWidget* GeneralItemsWindow::BuildRebarPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    // Builds one frame with grade buttons, a two-row table of boxes and a reset button; it runs
    // once for rebar and once for concrete. It captures by reference, but the handlers it connects
    // copy what they need, because they run after this function has returned.
    auto table = [&](const char* title, int16_t gradeItem, int16_t boxItem,
                     const std::vector<std::string>& grades, const std::vector<std::string>& heads,
                     const char* corner, const char* longRow, const char* shortRow,
                     int resetIndex) {
        auto* frame =
            Named(std::string(gradeItem == general_item::kRebarGrade ? "Frame12" : "Frame13"),
                  generalqt::Group(title, page));
        auto* g = new QGridLayout(frame);
        auto* options = new QHBoxLayout;
        for (int16_t i = 0; i < static_cast<int16_t>(grades.size()); ++i) {
            // Radio buttons with the same parent exclude each other, so giving each frame its own
            // buttons keeps the rebar and concrete choices apart.
            auto* option = Named(
                ControlName(gradeItem == general_item::kRebarGrade ? "Option12" : "Option13", i),
                new QRadioButton(ToQString(grades[static_cast<size_t>(i)]), frame));
            connect(option, &QRadioButton::clicked, this,
                    [this, gradeItem, i] { form_.ClickOption(gradeItem, i); });
            options->addWidget(option);
        }
        options->addStretch();
        g->addLayout(options, 0, 0, 1, static_cast<int>(heads.size()) + 1);
        g->addWidget(new QLabel(QString::fromUtf8(corner), frame), 1, 0);
        for (size_t c = 0; c < heads.size(); ++c)
            g->addWidget(new QLabel(ToQString(heads[c]), frame), 1, static_cast<int>(c) + 1);
        g->addWidget(new QLabel(QString::fromUtf8(longRow), frame), 2, 0);
        g->addWidget(new QLabel(QString::fromUtf8(shortRow), frame), 3, 0);
        for (size_t c = 0; c < heads.size(); ++c) {
            // Boxes are numbered down each column: column c holds 2c for long term and 2c + 1 for
            // short term. Three rebar columns give boxes 0 to 5 and five concrete columns give 0
            // to 9, the ranges that SetTabOrder walks.
            g->addWidget(Box(boxItem, static_cast<int16_t>(2 * c), frame), 2,
                         static_cast<int>(c) + 1);
            g->addWidget(Box(boxItem, static_cast<int16_t>(2 * c + 1), frame), 3,
                         static_cast<int>(c) + 1);
        }
        auto* reset = Named(ControlName("InitButton2", resetIndex),
                            new QPushButton(QStringLiteral("初期化"), frame));
        connect(reset, &QPushButton::clicked, this, [this, resetIndex] {
            if (resetIndex == 0)
                form_.ResetRebar();
            else
                form_.ResetConcrete();
            Refresh();
        });
        g->addWidget(reset, 4, static_cast<int>(heads.size()));
        column->addWidget(frame);
    };
    table("鉄筋", general_item::kRebarGrade, general_item::kRebar, {"SR235", "SD295", "SD345"},
          {"SR235", "SD295", "SD345"}, "Lft,Sft", "長期引張応力度(N/mm2)", "短期引張応力度(N/mm2)",
          0);
    table("コンクリート　(N/mm2)", general_item::kConcreteGrade, general_item::kConcrete,
          {"18", "21", "24", "27", "30"}, {"Fc=18", "Fc=21", "Fc=24", "Fc=27", "Fc=30"}, "Lfs,Sfs",
          "長期せん断応力度(N/mm2)", "短期せん断応力度(N/mm2)", 1);
    column->addStretch();
    return page;
}

QWidget* GeneralItemsWindow::BuildSpeciesPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    grid_ = Named("FxPic3", new SpeciesGridView(form_, page));
    // The guard must already exist here, as the grid registers its editor with it straight away.
    grid_->SetNumberBoxes(numberBoxes_);
    column->addWidget(grid_);
    auto* reset = Named("InitButton", new QPushButton(QStringLiteral("初期化"), page));
    grid_->SetResetButton(reset);
    // A repaint is enough here, because the grid draws its cells from the form each time it
    // paints.
    connect(reset, &QPushButton::clicked, this, [this] {
        form_.ResetSpecies();
        grid_->update();
    });
    auto* row = new QHBoxLayout;
    row->addWidget(reset);
    row->addStretch();
    column->addLayout(row);
    column->addStretch();
    return page;
}

QWidget* GeneralItemsWindow::BuildPolicyPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* policy = generalqt::Group("設計方針", page);
    auto* g = new QGridLayout(policy);
    const char* reductions[] = {"断面係数     (Z)の低減率(%)", "断面積       (A)の低減率(%)",
                                "断面2次ﾓｰﾒﾝﾄ (I)の低減率(%)"};
    for (int16_t i = 0; i < 3; ++i) {
        g->addWidget(new QLabel(QString::fromUtf8(reductions[i]), policy), i, 0);
        g->addWidget(List(general_item::kReduction, i, true, policy), i, 1);
    }
    g->addWidget(new QLabel(QStringLiteral("変形増大係数(長期)"), policy), 3, 0);
    g->addWidget(Box(general_item::kCreep, -1, policy), 3, 1);
    column->addWidget(policy);

    auto* limits = generalqt::Group("たわみ制限", page);
    auto* t = new QGridLayout(limits);
    // Each heading spans two columns, one for the 1/ ratio and one for the centimetre limit.
    t->addWidget(new QLabel(QStringLiteral("長期"), limits), 0, 1, 1, 2, Qt::AlignCenter);
    t->addWidget(new QLabel(QStringLiteral("短期"), limits), 0, 3, 1, 2, Qt::AlignCenter);
    const char* subHeads[] = {"1/", "(cm)", "1/", "(cm)"};
    for (int j = 0; j < 4; ++j)
        t->addWidget(new QLabel(QString::fromUtf8(subHeads[j]), limits), 1, j + 1, Qt::AlignCenter);
    const char* rows[] = {"たる木、母屋", "梁", "はね出し、片持ち梁"};
    for (int16_t gRow = 0; gRow < 3; ++gRow) {
        t->addWidget(new QLabel(QString::fromUtf8(rows[gRow]), limits), gRow + 2, 0);
        for (int16_t j = 0; j < 4; ++j)
            t->addWidget(Box(general_item::kDeflection, static_cast<int16_t>(4 * gRow + j), limits),
                         gRow + 2, j + 1);
    }
    column->addWidget(limits);
    column->addStretch();
    return page;
}

// Sets the Tab order by name, independent of the order in which the controls were created. A
// control added to a page has to be listed here to get a defined place in the chain.
void GeneralItemsWindow::SetTabOrder() {
    order_ = {"FxPic3",    "InitButton", "Combo10",   "Combo11",   "HeavySnowCheck", "Text12(0)",
              "Text12(1)", "Text13(0)",  "Text13(1)", "Text13(2)", "Check91",        "Combo24"};
    for (int i = 0; i < 10; ++i) order_.push_back(ControlName("CheckJiban", i));
    order_.push_back("Text20");
    order_.push_back("Combo70");
    for (int i = 0; i < 4; ++i) order_.push_back(ControlName("Text41", i));
    for (int i = 0; i < 5; ++i) order_.push_back(ControlName("Text42", i));
    for (int i = 0; i < 3; ++i) order_.push_back(ControlName("Text43", i));
    for (int i = 0; i < 3; ++i) order_.push_back(ControlName("Option12", i));
    for (int i = 0; i < 6; ++i) order_.push_back(ControlName("Text31", i));
    order_.push_back("InitButton2(0)");
    for (int i = 0; i < 5; ++i) order_.push_back(ControlName("Option13", i));
    for (int i = 0; i < 10; ++i) order_.push_back(ControlName("Text32", i));
    order_.push_back("InitButton2(1)");
    for (int i = 0; i < 3; ++i) order_.push_back(ControlName("Combo80", i));
    order_.push_back("Text71");
    for (int i = 0; i < 12; ++i) order_.push_back(ControlName("Text72", i));
    QWidget* previous = tabs_->tabBar();
    // Each control found is linked after the one before it, starting from the tab bar. A missing
    // name is skipped without breaking the chain, because previous then stays as it was.
    for (const std::string& name : order_) {
        QWidget* w = Control(name);
        if (!w) continue;
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// Shows the form's state in all bound controls. The calls used here do not fire the textEdited,
// clicked and activated signals the handlers listen to, so nothing is written back to the form.
void GeneralItemsWindow::Refresh() {
    for (int16_t item : generalqt::kBoxItems) {
        // A single-box item is looked up and read with index -1, matching the way Box named it.
        const int count = GeneralItemsForm::BoxCount(item);
        for (int16_t i = 0; i < count; ++i) {
            auto* box = qobject_cast<QLineEdit*>(
                Control(ControlName(generalqt::BoxName(item), count == 1 ? -1 : i)));
            const QString text = ToQString(form_.Text(item, count == 1 ? -1 : i));
            // Text that already matches is left alone, since setText would move the cursor and
            // clear the undo history.
            if (box && box->text() != text) box->setText(text);
        }
    }
    for (int16_t item :
         {general_item::kTerrain, general_item::kWindGrade, general_item::kFoundation}) {
        auto* combo = qobject_cast<QComboBox*>(Control(generalqt::BoxName(item)));
        if (combo) combo->setCurrentIndex(form_.ListIndex(item));
    }
    // Editable combos are matched by text, not by position, because a typed value need not be in
    // the list.
    auto editable = [&](const std::string& name, int16_t item, int16_t index) {
        auto* combo = qobject_cast<QComboBox*>(Control(name));
        if (!combo) return;
        const QString text = ToQString(form_.Text(item, index));
        if (combo->currentText() != text) combo->setEditText(text);
    };
    editable("Combo11", general_item::kWindSpeed, -1);
    for (int16_t i = 0; i < 3; ++i)
        editable(ControlName("Combo80", i), general_item::kReduction, i);
    if (auto* c = qobject_cast<QCheckBox*>(Control("HeavySnowCheck")))
        c->setChecked(form_.CheckValue(general_item::kHeavySnow) == 1);
    if (auto* c = qobject_cast<QCheckBox*>(Control("Check91")))
        c->setChecked(form_.CheckValue(general_item::kShowGrade) == 1);
    for (int16_t i = 0; i < 10; ++i)
        if (auto* c = qobject_cast<QCheckBox*>(Control(ControlName("CheckJiban", i))))
            c->setChecked(form_.CheckValue(general_item::kSurvey, i) == 1);
    // Checking one button clears the others in its frame. If no button has the form's index, the
    // frame stays as it is.
    if (auto* o = qobject_cast<QRadioButton*>(
            Control(ControlName("Option12", form_.OptionIndex(general_item::kRebarGrade)))))
        o->setChecked(true);
    if (auto* o = qobject_cast<QRadioButton*>(
            Control(ControlName("Option13", form_.OptionIndex(general_item::kConcreteGrade)))))
        o->setChecked(true);
    // From here on the lookups are not tested for null, so these names must match the ones given
    // in the page builders.
    Control("Label12(0)")->setVisible(form_.LongSnowVisible());
    Control("Text12(0)")->setVisible(form_.LongSnowVisible());
    for (int16_t i = 0; i < 5; ++i) {
        auto* label = static_cast<QLabel*>(Control(ControlName("Label41", i)));
        label->setText(ToQString(form_.FoundationCaptions()[static_cast<size_t>(i)]));
        // The first four captions are always visible; the fifth depends on the form.
        label->setVisible(i < 4 || form_.FifthCaptionVisible());
        if (i < 4) Control(ControlName("Text41", i))->setVisible(form_.StripBoxesVisible());
        Control(ControlName("Text42", i))->setVisible(form_.MatBoxesVisible());
    }
    figure_->setVisible(form_.FoundationFigureVisible());
    grid_->update();
}

// Lets the form do its own closing work, the counterpart of the Load in the constructor.
void GeneralItemsWindow::Unloaded() {
    form_.Unload();
}

namespace generalqt {

// Holds the single window. The QPointer becomes null by itself when the window is destroyed, so
// the next opening builds a new one, and the reference returned lets the opener store it.
QPointer<GeneralItemsWindow>& OpenWindow() {
    static QPointer<GeneralItemsWindow> window;
    return window;
}

}  // namespace generalqt

GeneralItemsWindow* OpenGeneralItemsWindow(QWidget* owner) {
    QPointer<GeneralItemsWindow>& window = generalqt::OpenWindow();
    if (!window) {
        // The wait cursor covers the building of the window, which loads the form and creates all
        // six pages.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        window = new GeneralItemsWindow(owner);
        QApplication::restoreOverrideCursor();
    }
    // show alone would leave a minimised window minimised, so it is restored first.
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// Destruction alone clears the pointer, so a window that is merely hidden is still returned.
GeneralItemsWindow* OpenedGeneralItemsWindow() {
    return generalqt::OpenWindow();
}

}  // namespace sub
