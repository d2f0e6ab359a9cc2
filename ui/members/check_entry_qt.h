#pragma once
// The Qt faces of the registration window's entry dialogs and of the result-copy dialog. Each
// mirrors its Qt-free model: the model's state goes into the controls when the dialog shows,
// and the controls' state back into the model before the model acts.
#include <QDialog>
#include <array>

#include "ui/members/check_entry.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui::members {

// "算定を行う柱の追加", created once by the window and only hidden.
class ColumnEntryWindow : public QDialog {
  public:
    ColumnEntryWindow(MemberCheckView& view, QWidget* parent);
    // Fills the labels and shows the dialog modally.
    void Run();
    QPushButton* AddButton() const { return add_; }
    QPushButton* DelButton() const { return del_; }
    QPushButton* CancelButton() const { return cancel_; }

  private:
    ColumnEntryDialog model_;
    std::array<QLabel*, 2> info_{};
    QPushButton* add_ = nullptr;
    QPushButton* del_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// "算定を行う梁の追加", created once by the window and only hidden; its controls carry over.
class BeamEntryWindow : public QDialog {
  public:
    BeamEntryWindow(MemberCheckView& view, QWidget* parent);
    void Run();
    QLineEdit* UniformLoad() const { return uniform_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* DelButton() const { return del_; }
    QPushButton* CancelButton() const { return cancel_; }
    // Esc and "取消": the controls back as they were at the opening, so that nothing typed
    // meanwhile carries over to the next one.
    void reject() override;

  private:
    void Show();      // model -> controls
    void ReadBack();  // controls -> model
    void Edited(int field);
    void OnAdd();

    BeamEntryDialog model_;
    BeamEntryDialog::Controls opened_;  // the controls as the last opening showed them
    bool showing_ = false;
    std::array<QLabel*, 2> info_{};
    std::array<QLabel*, 3> section_{};
    std::array<QLabel*, 2> hanger_{};
    QLabel* pointLabel_ = nullptr;
    QLineEdit* uniform_ = nullptr;
    QLineEdit* point_ = nullptr;
    QLineEdit* height_ = nullptr;
    QLineEdit* netArea_ = nullptr;
    QLabel* heightLabel_ = nullptr;
    QLabel* netAreaLabel_ = nullptr;
    QCheckBox* detailed_ = nullptr;
    QCheckBox* output_ = nullptr;
    QCheckBox* notch_ = nullptr;
    QGroupBox* midFrame_ = nullptr;
    QGroupBox* endFrame_ = nullptr;
    std::array<QRadioButton*, 3> mid_{};
    std::array<QRadioButton*, 3> end_{};
    QButtonGroup* midGroup_ = nullptr;
    QButtonGroup* endGroup_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* del_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// "算定結果のコピー", made afresh at each opening.
class CopyResultsWindow : public QDialog {
  public:
    explicit CopyResultsWindow(QWidget* parent);
    QCheckBox* CopyBeams() const { return beams_; }
    QCheckBox* CreateOnWalls() const { return walls_; }
    QCheckBox* CopyHardware() const { return hardware_; }
    QPushButton* OkButton() const { return ok_; }

  private:
    CopyResultsDialog model_;
    QCheckBox* beams_ = nullptr;
    QCheckBox* walls_ = nullptr;
    QCheckBox* hardware_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace ui::members
