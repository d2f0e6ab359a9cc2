#pragma once
// What every window and dialog shares on screen (the input windows and dialogs of both
// programs): twips, line breaks between the data (CR LF) and a text box, the placement of a
// window in its slot, a multi-line box's length limit, and the rule by which the main window's
// key map sees every key once. The names keep the namespace of the general-items windows, where
// these helpers began.
#include <QFont>
#include <QPointer>
#include <Qt>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>
#include <string>

class QKeyEvent;
class QObject;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

namespace uigeneral {

// The widget's font in the screen's fixed-pitch family: for captions and list entries whose
// blanks line up their units and "=" signs character by character.
QFont FixedPitchFontOf(const QWidget& widget);

// Twips per pixel of the screen the widget is on (of the primary screen without one).
double TwipsPerPixelOf(const QWidget* widget);

// Line breaks as the data keeps them (CR LF) and as a text box shows them.
std::string ToDataText(const QString& text);
QString FromDataText(const std::string& text);

// Places a window from its slot of the placement table by its frame; the default size in twips
// when the slot holds none (ui/common/window_placement_qt.h).
void RestorePlacement(QWidget& window, int16_t slot, int32_t defaultWidth, int32_t defaultHeight);
// The size a window opens with when its slot holds none: the designed size (pixels), grown to
// what its contents ask for, within the free area of the screen less the frame a window
// manager adds.
QSize FirstUseSize(const QWidget& window, QSize designed, QSize wanted);
// The same on a screen whose free area is `freeArea`: never below the designed size, grown
// up to the free area less the frame.
QSize FirstUseSize(QSize designed, QSize wanted, QSize freeArea);
// The same as RestorePlacement, with that first-use size in pixels.
void RestorePlacementSized(QWidget& window, int16_t slot, QSize designed, QSize wanted);
// What a tab strip's window needs to show every tab and its largest page without scrolling:
// the tabs side by side, the largest page (a scroll area's page as its contents ask), and the
// window's margins around the strip.
QSize TabWindowSizeHint(const QWidget& window, const QTabWidget& tabs);
// The width (pixels) a text box or a list box needs to show each of `texts` whole in its own
// font, with its frame, margins and, for a list, its arrow.
int TextCellWidth(const QWidget& cell, const QStringList& texts);
// Records the window's placement (its frame corner, client size and state) in its slot.
void SavePlacement(const QWidget& window, int16_t slot);

// Cuts the box's text back to `maxLength` characters, keeping the caret; true when it did.
bool KeepWithinLength(QPlainTextEdit* edit, int maxLength);

// Gives the widgets of `names` (found by `find`) the tab order of the list; names of frames,
// page containers and other widgets that take no focus are passed over.
void SetTabOrderOf(const std::vector<std::string>& names,
                   const std::function<QWidget*(const std::string&)>& find);

// Ctrl alone with A.
bool IsCtrlA(const QKeyEvent* key);

// A key a control leaves travels on to its parents, and a window that watches all its
// controls sees it again at each; the key map must see it once. Two keys in a row may share
// the event's address and time stamp (a scripted Ctrl then S): the key tells them apart, and a
// key that reaches the same control again is a new one.
class KeySeenOnce {
  public:
    // True for a key the watcher has not seen on its way up yet.
    bool IsNew(QObject* watched, const QKeyEvent* key);

  private:
    const QKeyEvent* last_ = nullptr;
    quint64 time_ = 0;
    int code_ = 0;
    int modifiers_ = 0;
    QPointer<QWidget> target_;
};

}  // namespace uigeneral
