/*
 * Applies the toolkit-free size rules to Qt widgets: the placing functions measure in pixels,
 * convert to twips at the widget's own scale, ask the rule and set the result back in pixels.
 * RuledPage runs its rule after handling an event, so the rule corrects places the layout has just
 * set. StripPage scrolls a tall strip by whole rows; each resize lays the strip out, measures the
 * row pitch, resets the bar to the top and then runs the strip's own rule, in that order.
 */
#include "ui/general/general_geometry_qt.h"

#include "ui/common/window_support_qt.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>

#include "ui/general/general_geometry.h"

namespace uigeneral {

namespace geometryqt {

// Halves round away from zero here, unlike in the size rules. At 15 twips per pixel 101 pixels are
// 1515 twips, and 1000 twips come back as 67 pixels.
int32_t ToTwips(int px, double tpp) {
    return static_cast<int32_t>(std::lround(px * tpp));
}

int ToPixels(int32_t twips, double tpp) {
    return static_cast<int>(std::lround(twips / tpp));
}

}  // namespace geometryqt

using geometryqt::ToPixels;
using geometryqt::ToTwips;

bool RuledPage::event(QEvent* e) {
    // The layout has placed the children by now (it sees the event first).
    const bool done = QWidget::event(e);
    // A layout pass puts the children back into their cells, so the rule has to run again after
    // each of these events. Its work does not change the event's result.
    if (rule && (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest ||
                 e->type() == QEvent::Show))
        rule();
    return done;
}

// Cell 0 of a row is its name box and the rest are value boxes. The first row sets the number of
// value columns for the whole table, so every other row needs at least as many cells.
void PlaceHardwareTable(QWidget* page, const HardwareTableCells& table) {
    if (table.rows.empty() || table.rows[0].size() < 2) return;
    const double tpp = TwipsPerPixelOf(page);
    const int32_t pageWidth = ToTwips(page->width(), tpp);
    const std::size_t values = table.rows[0].size() - 1;
    // The designed places are the layout's cells, which extra width never moves.
    std::vector<int32_t> designed(values);
    // Reading the boxes' own positions instead would count the shift of an earlier run a second
    // time.
    for (std::size_t c = 0; c < values; ++c)
        designed[c] = ToTwips(
            table.grid->cellRect(table.firstRow, table.nameColumn + 1 + static_cast<int>(c)).left(),
            tpp);
    const int32_t lastWidth = ToTwips(table.rows[0].back()->width(), tpp);
    std::vector<int32_t> lefts(values);
    // Only tables of four or one value columns have a rule; with any other number nothing is
    // moved.
    if (values == 4) {
        const auto l = JointColumnLefts(pageWidth, lastWidth,
                                        {designed[0], designed[1], designed[2], designed[3]});
        lefts.assign(l.begin(), l.end());
    } else if (values == 1) {
        lefts[0] = RightAlignedLeft(pageWidth, lastWidth, designed[0]);
    } else {
        return;
    }
    for (const auto& row : table.rows) {
        for (std::size_t c = 0; c < values; ++c) {
            QWidget* w = row[c + 1];
            w->move(ToPixels(lefts[c], tpp), w->y());
        }
        QWidget* name = row[0];
        name->resize(ToPixels(NameBoxWidth(lefts[0], ToTwips(name->x(), tpp)), tpp),
                     name->height());
    }
    // Headings follow only when there is one for the name and one for each value column. The name
    // heading is measured from the first row's name box, not from its own left.
    if (table.headings.size() == values + 1) {
        for (std::size_t c = 0; c < values; ++c) {
            QLabel* h = table.headings[c + 1];
            h->move(ToPixels(lefts[c], tpp), h->y());
        }
        QLabel* h = table.headings[0];
        const int32_t nameLeft = ToTwips(table.rows[0][0]->x(), tpp);
        h->resize(ToPixels(NameHeadingWidth(lefts[0], nameLeft), tpp), h->height());
    }
}

// Without a heading the margin is 0, and the stretched boxes then reach right to the page's edges.
int16_t MarginOf(const QWidget* heading) {
    if (heading == nullptr) return 0;
    return PageMargin(heading->height() * TwipsPerPixelOf(heading));
}

void PlaceMaterialsText(QWidget* page, QWidget* text, int16_t margin) {
    const double tpp = TwipsPerPixelOf(page);
    const BoxPlace p =
        MaterialsTextPlace(ToTwips(page->width(), tpp), ToTwips(page->height(), tpp), margin);
    text->setGeometry(ToPixels(p.left, tpp), ToPixels(p.top, tpp), ToPixels(p.width, tpp),
                      ToPixels(p.height, tpp));
}

// Only the size changes; the box's present left and top are inputs, so it must already stand in
// its place.
void StretchNoteBox(QWidget* page, QWidget* box, int16_t margin) {
    const double tpp = TwipsPerPixelOf(page);
    const BoxPlace p = NoteBoxPlace(ToTwips(page->width(), tpp), ToTwips(page->height(), tpp),
                                    ToTwips(box->x(), tpp), ToTwips(box->y(), tpp), margin);
    box->resize(ToPixels(p.width, tpp), ToPixels(p.height, tpp));
}

void StretchGridPicture(QWidget* page, QWidget* picture, int16_t margin) {
    const double tpp = TwipsPerPixelOf(page);
    const auto h =
        GridPictureHeight(ToTwips(page->height(), tpp), ToTwips(picture->y(), tpp), margin);
    // The picture's bar follows its height.
    if (h) picture->resize(picture->width(), ToPixels(*h, tpp));
}

// The left of `first` stands for all the combos, which therefore get one common width. The page
// width and bar width come in as pixels.
void FitBuildUpCombos(int pageWidth, const QWidget* first, const std::vector<QComboBox*>& combos,
                      int barWidth, int16_t margin, bool penthouse) {
    if (first == nullptr) return;
    const double tpp = TwipsPerPixelOf(first);
    const BuildUpWidths w = BuildUpComboWidths(ToTwips(pageWidth, tpp), ToTwips(first->x(), tpp),
                                               margin, ToTwips(barWidth, tpp));
    if (!w.apply) return;
    const int width = ToPixels(penthouse ? w.penthouse : w.deadLoad, tpp);
    for (QComboBox* combo : combos) {
        // A combo that already has the width is left alone, so a selection in its text survives.
        // After a real resize the selection is cleared; a combo that is not editable has no line
        // edit.
        if (combo->width() == width) continue;
        combo->resize(width, combo->height());
        if (combo->lineEdit() != nullptr) combo->lineEdit()->deselect();
    }
}

// The strip becomes a child of this page. Both rows must be widgets placed by the strip, since the
// difference of their tops is the scroll step.
StripPage::StripPage(QWidget* strip, QWidget* firstRow, QWidget* secondRow)
    : strip_(strip), firstRow_(firstRow), secondRow_(secondRow) {
    strip_->setParent(this);
    strip_->setObjectName(QStringLiteral("Picture2"));
    bar_ = new QScrollBar(Qt::Vertical, this);
    bar_->setObjectName(QStringLiteral("KkVScroll"));
    bar_->setSingleStep(1);
    bar_->setPageStep(1);
    // The pitch is read when the bar moves, so the latest resize counts. With a pitch of 27 pixels
    // at 15 twips per pixel, value 3 gives -1215 twips, a top of -81 pixels.
    connect(bar_, &QScrollBar::valueChanged, this, [this](int v) {
        const double tpp = TwipsPerPixelOf(this);
        strip_->move(0, ToPixels(StripTop(v, ToTwips(pitch_, tpp)), tpp));
    });
}

void StripPage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const double tpp = TwipsPerPixelOf(this);
    const int barWidth = bar_->sizeHint().width();
    const int stripWidth = std::max(0, width() - barWidth);
    const int stripHeight =
        std::max(strip_->minimumSizeHint().height(), strip_->sizeHint().height());
    strip_->setGeometry(0, 0, stripWidth, stripHeight);
    // The rows are placed now, so that the pitch can be measured before the strip shows.
    if (strip_->layout() != nullptr)
        strip_->layout()->setGeometry(QRect(0, 0, stripWidth, stripHeight));
    // This needs the layout pass above: before it both rows could still report old places, and a
    // pitch of 0 would switch scrolling off.
    pitch_ = secondRow_->y() - firstRow_->y();
    const StripScroll s = DeadLoadScrollRange(ToTwips(stripHeight, tpp), ToTwips(height(), tpp),
                                              ToTwips(pitch_, tpp));
    bar_->setGeometry(stripWidth, 0, barWidth, height());
    {
        // Back to the first row on every resize, whatever the bar stood at.
        QSignalBlocker block(bar_);
        bar_->setRange(0, s.max);
        bar_->setValue(0);
    }
    // The blocked bar sent no valueChanged, so the strip is brought back to the top here.
    strip_->move(0, 0);
    bar_->setEnabled(s.enabled);
    // The rows' own rule (their widths) runs on the rows just placed.
    if (auto* rows = dynamic_cast<RuledPage*>(strip_); rows != nullptr && rows->rule) rows->rule();
}

}  // namespace uigeneral
