#pragma once
// The number boxes of one window on screen. A box whose text is no number (core/typed_numbers.h)
// shows so at once (red text on a pale red ground); leaving it shows "入力値が不正です。" with
// the box's field and what it takes, and puts the focus back; while the guard lives (a dialog's
// guard: while the dialog is open), saving and calculating ask it first and are refused the same
// way. A line break typed or pasted into a number box stays in it and is refused like a letter.
// The box's length limit refuses too: a longer text is kept as typed and refused with the limit
// named, never cut without a word. A number still being typed ("-", "1e") looks as usual while
// the cursor is in its box and is refused like any wrong text when the box is left, on saving and
// on calculating. The window's controller decides what a box stores; the guard only shows and
// refuses.
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/typed_numbers.h"

class QWidget;

namespace uicommon {

// The text of a line edit, an editable combo or a table's cell editor as the data keeps it.
std::string BoxText(const QWidget* box);

class NumberBoxGuard : public QObject {
    Q_OBJECT
  public:
    // `title` is the caption of the message box.
    NumberBoxGuard(QWidget* window, std::string title);
    ~NumberBoxGuard() override;

    // `wrong` tells whether the box holds a text that is no number, a number still being typed or a
    // value its item cannot hold; by default the box's own text read by the one rule. A box that is
    // not shown (another tab, a hidden row) counts as well: RefuseWrong brings its page forward.
    // `rule` names the box's field and what it takes for the refusal; by default the field is
    // the label whose buddy the box is. The box's own length limit (QLineEdit::maxLength) becomes
    // the rule's, refused rather than cutting what is typed or pasted.
    // A box that holds a text (a name) among a window's number boxes takes its line breaks out,
    // as every one-line text box does (`breaks` TakenOut).
    enum class LineBreaks { Refused, TakenOut };
    void Watch(QWidget* box, std::function<bool()> wrong = {},
               std::function<core::BoxRule()> rule = {}, LineBreaks breaks = LineBreaks::Refused);
    // Sets the look of the watched boxes after their texts changed.
    void Refresh();
    // Whether a watched box is wrong now.
    bool IsWrong(const QWidget* box) const;
    // The first wrong box: the message, its page and window brought forward and the focus
    // there; true. False when every box holds a number.
    bool RefuseWrong();
    // The message, the box's page and window brought forward and the focus there.
    void RefuseBox(QWidget* box);
    // A control that leaves the window without storing anything (a dialog's cancel button):
    // the focus going there from a wrong box refuses nothing, so that its click still cancels.
    void LeavesFreely(QWidget* control);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    struct Box {
        QPointer<QWidget> widget;
        std::function<bool()> wrong;
        std::function<core::BoxRule()> rule;
        int maxChars = 0;      // the box's own length limit, refused beyond in what is typed
        bool refused = false;  // refused since its text last changed
        std::optional<std::string> typed{};  // the text the user typed or pasted last
        bool Wrong() const;
        core::BoxRule Rule() const;
    };
    const Box* Find(const QObject* object) const;
    Box* Find(const QObject* object);
    // Whether the box is to look wrong now: a number being typed does not while the cursor is
    // in its box, unless it was refused already.
    bool LooksWrong(const Box& b) const;
    void ShowLook(QWidget* box);
    // Saving and calculating ask the guard from StartChecking to StopChecking.
    void StartChecking();
    void StopChecking();

    QPointer<QWidget> window_;
    std::string title_;
    std::vector<Box> boxes_;
    std::vector<QPointer<QWidget>> freeLeaving_;
    int checkId_ = 0;
    bool refusing_ = false;
};

// Shows a box as holding no number, or as usual.
void ShowWrongNumber(QWidget* box, bool wrong);

}  // namespace uicommon
