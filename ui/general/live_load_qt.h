#pragma once
// "積載荷重の設定": names and loads of the four user-defined uses, "了解" and "取消". Bound to
// LiveLoadForm.
#include <QDialog>
#include <map>
#include <string>

#include "ui/general/live_load.h"

class QLineEdit;
class QPushButton;

namespace uigeneral {

class LiveLoadDialog : public QDialog {
    Q_OBJECT
  public:
    explicit LiveLoadDialog(QWidget* parent = nullptr);

    LiveLoadForm& Form() { return form_; }
    // A box by its name ("Text0(1)" .. "Text3(4)").
    QLineEdit* Box(const std::string& name) const;
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  private:
    void Accept();

    LiveLoadForm form_;
    std::map<std::string, QLineEdit*> boxes_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace uigeneral
