#pragma once
// The sub program's member window "部材の入力": the kind toolbar, the member list with its move
// arrows, the splitter and the editor of one member, every control bound to MemberInputForm.
#include <QWidget>
#include <array>
#include <map>
#include <string>

#include "sub/program/sub_input_widgets_qt.h"
#include "sub/program/sub_member_input.h"

class QAction;
class QActionGroup;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QVBoxLayout;
class QGroupBox;
class QKeyEvent;

namespace uicommon {
class NumberBoxGuard;
}

namespace sub {

class FigureBox;

class MemberInputWindow : public InputWindowBase {
    Q_OBJECT
  public:
    explicit MemberInputWindow(QWidget* parent = nullptr);
    ~MemberInputWindow() override;

    MemberInputForm& Form() { return form_; }
    QToolBar* Toolbar() const { return toolbar_; }
    // The toolbar button of a member kind (nullptr for the separators 8, 14 and 21).
    QAction* KindAction(int kind) const { return kindActions_[static_cast<size_t>(kind)]; }
    QWidget* KindButton(int kind) const { return kindButtons_[static_cast<size_t>(kind)]; }
    QTreeWidget* List() const { return list_; }
    QSplitter* Splitter() const { return splitter_; }
    FigureBox* Figure() const { return figure_; }
    // The widgets show the form again.
    void Refresh();
    // Whether a kind's button is marked as holding members of the data.
    bool KindMarked(int kind) const { return marked_[static_cast<size_t>(kind)] == 1; }
    // The keys to the kinds: on the first that holds members, else on the first kind.
    void FocusKinds();

  protected:
    void Unloaded() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Activated: the species options' tips name the species as the table now has them.
    void changeEvent(QEvent* e) override;

  private:
    void RefreshSpeciesTips();
    void BuildToolbar();
    // The kind buttons: only `kind`'s is a stop of the Tab order; a key on a kind button (the
    // arrows move among them, Space and Enter choose), true when it was taken.
    void SetKindTabStop(int kind);
    bool KindButtonKey(int kind, const QKeyEvent& key);
    QWidget* BuildListSide();
    QWidget* BuildEditor();
    // The editor's parts: the list operations' buttons into `v`, the frames of the species,
    // fixity and support options, the value boxes with their captions and the lists.
    void BuildEditorButtons(QWidget* area, QVBoxLayout* v);
    QVBoxLayout* BuildOptionFrames();
    void BuildValueControls();
    // Title, species, support and fixity options, value boxes, the lists, then the buttons.
    void SetMemberTabOrder();
    void RefreshList();
    void RefreshEditor();
    // After an operation that may change the list: both again, the focus on the title.
    void AfterListChange();

    MemberInputForm form_;
    // The number boxes: a text that is no number shows as wrong and is refused on leaving,
    // saving, calculating and before another member is shown.
    uicommon::NumberBoxGuard* numberBoxes_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QActionGroup* kinds_ = nullptr;
    std::array<QAction*, 26> kindActions_{};
    std::array<QWidget*, 26> kindButtons_{};
    std::array<int8_t, 26> marked_{};  // 1: the kind's picture is marked
    QSplitter* splitter_ = nullptr;
    QWidget* listSide_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QWidget* editorArea_ = nullptr;
    QScrollArea* editorScroll_ = nullptr;
    QWidget* editorPanel_ = nullptr;
    QGridLayout* values_ = nullptr;
    FigureBox* figure_ = nullptr;
};

// Entry of the main window's menu item of the member input: opens the window (or brings the
// open one to the front) and returns it.
MemberInputWindow* OpenMemberInputWindow(QWidget* owner = nullptr);
// The open window, or nullptr.
MemberInputWindow* OpenedMemberInputWindow();

// Both input windows: their placements recorded (before a save or at the end), or closed (before
// other data are created, read or imported).
void RecordSubInputWindows();
void CloseSubInputWindows();

}  // namespace sub
