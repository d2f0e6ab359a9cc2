#pragma once
// The options dialog ("環境の設定") over sub::SubOptions: the page marks on the "プリンタ" tab,
// the windows opened with a file and the remembered sizes on the "全般" tab. OK takes the
// values into the settings in memory; Cancel changes nothing.
#include <QDialog>

#include "sub/program/sub_settings.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace uicommon {
class NumberBoxGuard;
}

namespace sub {

class SubOptionsDialog : public QDialog {
  public:
    explicit SubOptionsDialog(QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return tabs_; }
    QButtonGroup* PageModeGroup() const { return pageMode_; }
    QButtonGroup* PositionGroup() const { return position_; }
    QLineEdit* FirstPageBox() const { return firstPage_; }
    QCheckBox* GeneralCheck(int i) const { return checks_[i]; }
    // The values the widgets show now.
    SubOptions Values() const;

  private:
    void ShowPageMode(int mode);
    void Ok();

    QTabWidget* tabs_ = nullptr;
    QButtonGroup* pageMode_ = nullptr;
    QButtonGroup* position_ = nullptr;
    QLineEdit* firstPage_ = nullptr;
    uicommon::NumberBoxGuard* numberBoxes_ = nullptr;
    QLabel* firstPageLabel_ = nullptr;
    QGroupBox* positionFrame_ = nullptr;
    QCheckBox* checks_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace sub
