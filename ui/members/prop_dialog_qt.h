#pragma once
// The window of a member property dialog: widgets built from the model's control list and
// bound to its fields, the information lines, "コピー", "貼り付け", "了解" and "取消". Modal,
// without a close box; it opens where it was last closed during the run.
#include <QDialog>
#include <map>
#include <memory>
#include <string>

#include "ui/members/prop_dialog_model.h"

class QLabel;
class QPushButton;

namespace uicommon {
class NumberBoxGuard;
}

namespace ui::members {

class PropDialog : public QDialog {
    Q_OBJECT
  public:
    // Fills the model (its activation) and shows the fields.
    PropDialog(std::unique_ptr<PropDialogModel> model, QWidget* parent = nullptr);
    ~PropDialog() override;

    PropDialogModel& Model() { return *model_; }
    // A control by its name ("Combo1", "ZaisyuSelect(3)", "OkButton", "InfLabel(0)").
    QWidget* Control(const std::string& name) const;
    // Shows every field of the model again.
    void Refresh();

  protected:
    void done(int result) override;

  private:
    void Build();
    template <class T>
    T* Named(T* widget, const std::string& name);

    // The focus to the field OK or copy refused.
    void FocusRefusedField();

    std::unique_ptr<PropDialogModel> model_;
    std::map<std::string, QWidget*> controls_;
    // A field holding a text the dialog cannot store shows so and is refused on leaving.
    uicommon::NumberBoxGuard* numberBoxes_ = nullptr;
    bool refreshing_ = false;
};

// The dialogs the plan editor opens on its selection; each returns QDialog::Accepted when
// "了解" wrote the selection.
int ShowColumnProperties(const PropSelection& selection, QWidget* parent = nullptr);
int ShowBearingWallProperties(const PropSelection& selection, QWidget* parent = nullptr);
int ShowFloorProperties(const PropSelection& selection, QWidget* parent = nullptr);
int ShowBeamProperties(const PropSelection& selection, QWidget* parent = nullptr);
int ShowLineLoadProperties(const PropSelection& selection, QWidget* parent = nullptr);
int ShowStrutProperties(const PropSelection& selection, QWidget* parent = nullptr);

// The beam a calculation message names (level and span ends) in the beam dialog, alone
// selected; "指定された部材は存在しまん。" when the level holds no such beam. (The message
// window's double-click goes through the framing-plan window, which selects the beam there.)
int OpenBeamOfMessage(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      QWidget* parent = nullptr);

}  // namespace ui::members
