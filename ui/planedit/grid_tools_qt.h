#pragma once
// The grid editing, storey copy and underlay controls of the framing-plan window: mouse on the
// two rulers (pick, menu, insertion dialog, hover tip), the ruler's edit box "TextG", the buttons
// "j" (CommandJW) and "階ｺﾋﾟｰ..." (Command2), and the window's modal dialogs behind
// planGridHooks(). Made by the window as its child once the editor is loaded.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "ui/planedit/grid_edit_state.h"

class QLabel;
class QLineEdit;

namespace uicommon {
class NumberBoxGuard;
}

namespace ui::planedit {

class PlanEditor;
class PlanEditorWindow;

class PlanGridTools : public QObject {
  public:
    explicit PlanGridTools(PlanEditorWindow& window);
    ~PlanGridTools() override;

    QLineEdit* TextG() const { return textG_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void Sync();
    void RulerEvent(int16_t direction, QEvent* e);

    PlanEditorWindow& window_;
    PlanEditor& editor_;
    QPointer<QWidget> xRuler_, yRuler_;
    QLineEdit* textG_ = nullptr;
    uicommon::NumberBoxGuard* numberBoxes_ = nullptr;
    QLabel* tip_ = nullptr;
    bool afterDoubleClick_ = false;
    int32_t selectionSerial_ = -1;
    bool syncing_ = false;
    PlanGridHooks saved_;
};

}  // namespace ui::planedit
