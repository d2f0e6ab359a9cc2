#pragma once
// The general-items window "一般事項の入力": thirteen pages under one tab strip, each control
// bound to a row of GeneralForm. The window refills every page each time it becomes active;
// every key goes first to the main window's key map, which the caller passes in.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "ui/general/general_form.h"
#include "ui/general/window_support_qt.h"

class QGridLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTabWidget;

namespace uigeneral {

class GeneralItemsWindow : public QWidget {
    Q_OBJECT
  public:
    // `shortCutKey` gets every key pressed in the window first; true when it used the key.
    using KeyHandler = std::function<bool(QKeyEvent*)>;
    explicit GeneralItemsWindow(KeyHandler shortCutKey, QWidget* parent = nullptr);
    ~GeneralItemsWindow() override;

    GeneralForm& Form() { return form_; }
    QTabWidget* Tabs() const { return tabs_; }
    // The widget bound to a row (its control name, e.g. "KisoTxt(1)"), or a named button.
    QWidget* Control(const std::string& name) const;

    // Fills every page from the data under the guard.
    void Refill();
    // Records the window's placement (slot 1); the window stays open.
    void zUnload();
    // Opens the allowable-stress dialog, modal.
    void OpenAllowableStressDialog();

  signals:
    void closed();

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void BuildPages();
    QWidget* BuildRowPage(int page);
    QWidget* BuildFoundationPage();
    // A label and the row's control side by side in the grid, bound to the row.
    void PlaceRow(ItemRow& row, QGridLayout* grid, int gridRow, int gridColumn);
    void BindRow(ItemRow& row, QWidget* widget);
    void PushValues();
    void ApplyVisibility();
    void WatchKeys(QWidget* widget);

    GeneralForm form_;
    KeyHandler shortCutKey_;
    QTabWidget* tabs_ = nullptr;
    QLabel* concreteNote_ = nullptr;
    QPushButton* fxSetButton_ = nullptr;
    std::map<std::string, QWidget*> controls_;
    std::map<std::string, QLabel*> labels_;
    std::map<std::string, QLabel*> prefixes_;  // the texts just before their controls
    KeySeenOnce keys_;  // the key map sees each key once
};

}  // namespace uigeneral
