#pragma once
// What the input windows share on screen: twips, line breaks between the data (CR LF) and a text
// box, the placement of a window in its slot, a multi-line box's length limit, and the rule by
// which the main window's key map sees every key once.
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>
#include <string>

class QKeyEvent;
class QObject;
class QPlainTextEdit;
class QWidget;

namespace uigeneral {

// Twips per pixel of the screen the widget is on (of the primary screen without one).
double TwipsPerPixelOf(const QWidget* widget);

// Line breaks as the data keeps them (CR LF) and as a text box shows them.
std::string ToDataText(const QString& text);
QString FromDataText(const std::string& text);

// Places a window from its slot of the placement table by its frame; the default size in twips
// when the slot holds none (ui/common/window_placement_qt.h).
void RestorePlacement(QWidget& window, int16_t slot, int32_t defaultWidth, int32_t defaultHeight);
// Records the window's placement (its frame corner, client size and state) in its slot.
void SavePlacement(const QWidget& window, int16_t slot);

// Cuts the box's text back to `maxLength` characters, keeping the caret; true when it did.
bool KeepWithinLength(QPlainTextEdit* edit, int maxLength);

// Gives the widgets of `names` (found by `find`) the tab order of the list; names of frames,
// page containers and other widgets that take no focus are passed over.
void SetTabOrderOf(const std::vector<std::string>& names, const std::function<QWidget*(const std::string&)>& find);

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
