#pragma once
// The environment-settings dialog "環境の設定" (OptForm): three pages under one tab strip,
// "了解" and "取消" below them; the controls are bound to an EnvSettingsForm.
#include <QDialog>
#include <map>
#include <string>

#include "ui/general/env_settings.h"

class QTabWidget;

namespace uigeneral {

class EnvSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    // Loads the controls from the program's values.
    explicit EnvSettingsDialog(QWidget* parent = nullptr);

    EnvSettingsForm& Form() { return form_; }
    QTabWidget* Tabs() const { return tabs_; }
    // A control by its name ("HScroll1(2)", "fsizeCombo(0)", "Label1(4)", "Frame8", "OkButton").
    QWidget* Control(const std::string& name) const;

  private:
    QWidget* BuildScreenPage();
    QWidget* BuildPrinterPage();
    QWidget* BuildGeneralPage();
    template <class T>
    T* Named(T* widget, const std::string& name);
    void ShowRules();
    void TabSet();

    EnvSettingsForm form_;
    QTabWidget* tabs_ = nullptr;
    std::map<std::string, QWidget*> controls_;
};

}  // namespace uigeneral
