#pragma once
// The general-items window "一般事項の入力": thirteen pages under one tab strip, each control
// bound to a row of GeneralForm. The window refills every page each time it becomes active;
// every key goes first to the main window's key map, which the caller passes in.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/general/general_form.h"
#include "ui/common/window_support_qt.h"

class QComboBox;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTabWidget;

namespace uicommon {
class NumberBoxGuard;
}

namespace uigeneral {

class GridEditorView;

class GeneralItemsWindow : public QWidget {
    Q_OBJECT
  public:
    GridEditorView* GridView() const { return gridView_; }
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
    // Opens the live-load dialog, modal; the pages are filled again when it closes.
    void OpenLiveLoadDialog();
    // The side-area set button of the basic-data page.
    void SwitchSideAreaSet();
    // Opens the beam-material dialog, modal; the pages are filled again when it closes.
    void OpenBeamMaterialDialog();
    // The main window's open-file dialog, for the zoning files' "参照..." buttons.
    void SetZoneFileChooser(ZoneFileChooser choose) { chooseZoneFile_ = std::move(choose); }

  signals:
    void closed();

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void BuildPages();
    // Tab goes through the input controls page by page in one fixed sequence.
    void SetGeneralTabOrder();
    // The labels heading rows of combo and text boxes as tall as a combo box less 8 twips.
    void AlignRowLabelHeights();
    QWidget* BuildRowPage(int page);
    // The margin of the stretching boxes (from the materials page's heading), twips.
    int16_t Margin() const;
    QWidget* BuildFoundationPage();
    QWidget* BuildBuildingPage();
    QWidget* BuildBasicDataPage();
    QWidget* BuildDeadLoadPage();
    QWidget* BuildPenthousePage();
    QWidget* BuildGridPage();
    QWidget* BuildPolicyPage();
    QWidget* BuildGradesPage();
    QWidget* BuildHardwarePage();
    QWidget* BuildBasicSettingsPage();
    QWidget* BuildSpecialSettingsPage();
    // A label and the row's control side by side in the grid, bound to the row.
    void PlaceRow(ItemRow& row, QGridLayout* grid, int gridRow, int gridColumn);
    // The control of the row named `control` alone in the grid cell, bound to the row.
    QWidget* PlaceControl(const std::string& control, QGridLayout* grid, int gridRow,
                          int gridColumn);
    // The controls of rows the page never shows: made and bound, kept out of the layout.
    void MakeHiddenControls(int page, QWidget* content);
    QWidget* MakeControl(ItemRow& row, QWidget* parent);
    void BindRow(ItemRow& row, QWidget* widget);
    // The box of a row joins the number boxes; it is wrong while its row holds a text that
    // was not stored.
    void WatchNumberBox(const ItemRow& row, QWidget* box);
    // An editable combo's own text kept in its list before focus or the arrow keys.
    void KeepOwnText(QComboBox* combo, int code, int index);
    void PushValues();
    void ApplyVisibility();
    void WatchKeys(QWidget* widget);

    GeneralForm form_;
    KeyHandler shortCutKey_;
    QTabWidget* tabs_ = nullptr;
    QLabel* materialsHeading_ = nullptr;
    QLabel* concreteNote_ = nullptr;
    QPushButton* fxSetButton_ = nullptr;
    QPushButton* sideAreaButton_ = nullptr;
    GridEditorView* gridView_ = nullptr;
    QPushButton* resetNamesButton_ = nullptr;
    ZoneFileChooser chooseZoneFile_;
    std::vector<QLabel*> sideAreaLabels_;
    // Set while the window writes values into its widgets outside a fill: their change
    // events store nothing.
    bool pushing_ = false;
    // Set by a list combo's index change, so that the activation that follows it is not
    // handled twice.
    bool indexJustChanged_ = false;
    std::map<std::string, QWidget*> controls_;
    std::map<std::string, QLabel*> labels_;
    std::map<std::string, QLabel*> prefixes_;  // the texts just before their controls
    KeySeenOnce keys_;                         // the key map sees each key once
    // The number boxes: a text that is no number shows as wrong and is refused on leaving,
    // saving and calculating.
    uicommon::NumberBoxGuard* numberBoxes_ = nullptr;
};

}  // namespace uigeneral
