#pragma once
// The framing-plan window `input1` ("略伏図の入力") around the Qt-free PlanEditor: the level
// switch and the member panel with the option panels of the input mode at the left, the plan
// picture with its two rulers, the scroll bars, the drawing-mode button between the rulers, the
// hover panel along the bottom and the size grip. Controls carry the names the editor's
// handlers use (objectName "StageSelect_2", "ModeSelect_0", "HariKindFrame", ...).
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt_backends.h"
#include "ui/common/zoom_canvas_qt.h"
#include "ui/planedit/plan_editor.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QScrollBar;

namespace uicommon {
class NumberBoxGuard;
}

namespace ui::planedit {

class PlanGridTools;

class PlanEditorWindow : public DrawingWindow {
  public:
    // `shortCutKey` gets every key first and says whether it used it up.
    explicit PlanEditorWindow(std::function<bool(QKeyEvent*)> shortCutKey,
                              QWidget* parent = nullptr);
    ~PlanEditorWindow() override;

    PlanEditor& Editor() { return *editor_; }
    ZoomCanvasWidget* PlanPicture() const { return plan_; }
    QWidget* TipPicture() const { return tip_; }
    const QImage& PlanImage() const { return planSurface_->Image(); }
    QRadioButton* StageSelect(int i) const { return stages_.at(static_cast<std::size_t>(i)); }
    QRadioButton* ModeSelect(int k) const { return modes_.at(static_cast<std::size_t>(k)); }
    QGroupBox* Panel(PlanPanel p) const { return panels_.at(static_cast<std::size_t>(p)); }
    QScrollBar* HScroll() const { return hbar_; }
    QScrollBar* VScroll() const { return vbar_; }
    QPushButton* Command1() const { return command1_; }
    // The whole client area as it shows.
    QImage Snapshot();

  protected:
    // A message box over the window is no change of the active window for the editor: it
    // neither deactivates (which would forget the undo record) nor activates it again.
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // The panel column's scroll bar takes its own wheel.
    bool KeepsOwnWheel(const QObject* watched) const override;

  private:
    // The steps of the constructor, in this order.
    void BuildPictures();
    void BuildBars();
    void BuildPanelColumn();
    void ConnectBars();
    void AttachPictures();
    void ConnectEditor();
    void LoadEditor();

    // The left column (plan_panels_qt.cpp): the level frame, the member frame and the option
    // panels of the modes, each panel hidden until Sync shows it.
    void BuildLevelFrame();
    void LayOutLevelOptions();
    void BuildMemberFrame();
    void BuildPanels();
    void BuildColumnPanels();
    void BuildBearingWallPanels();
    void BuildWallPanel();
    void BuildBeamPanels();
    void BuildJoistDirectionPanel();
    void BuildFloorKindPanel();
    void BuildFloorShearPanel();
    void BuildLineLoadPanel();
    QGroupBox* NewPanel(PlanPanel p, const char* name, const char* caption, int height);
    // Option buttons of `captions` in `columns` columns of `width` pixels (wider for a longer
    // caption where the panel has room), the first checked; a click calls `click` with the
    // option's index. The buttons are appended to `out`.
    void AddRadios(QGroupBox* g, const std::vector<std::string>& captions, int columns, int width,
                   const std::function<void(int)>& click, std::vector<QRadioButton*>& out);
    // The guard refuses `box` while it is shown and `wrong` says its text is wrong.
    void WatchNumberBox(QWidget* box, std::function<bool(const std::string&)> wrong);

    // Shows what the editor's getters say: the pictures, bars and captions, the options and
    // checks, then the panels of the mode stacked in the column.
    void Sync();
    void PlacePictures();
    void ShowOptions();
    void StackPanels();
    void PlaceRect(QWidget* w, const PlanRect& r);

    std::unique_ptr<platform::QtImageSurface> planSurface_, xSurface_, ySurface_, infoSurface_,
        tipSurface_;
    ZoomTipWidget* tip_ = nullptr;
    std::unique_ptr<PlanEditor> editor_;
    // The rulers' grid editing, the storey copy and the underlay; goes before the editor.
    std::unique_ptr<PlanGridTools> gridTools_;
    ZoomCanvasWidget* plan_ = nullptr;
    ZoomCanvasWidget* xRuler_ = nullptr;
    ZoomCanvasWidget* yRuler_ = nullptr;
    ZoomCanvasWidget* info_ = nullptr;
    QScrollArea* column_ = nullptr;
    QWidget* columnContent_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    QGroupBox* frame2_ = nullptr;
    std::array<QRadioButton*, 11> stages_{};
    std::array<QRadioButton*, 7> modes_{};
    std::array<QCheckBox*, 6> layers_{};
    std::vector<std::pair<QCheckBox*, std::pair<int16_t, int>>> displayChecks_;
    std::array<QGroupBox*, static_cast<std::size_t>(PlanPanel::Count)> panels_{};
    std::array<QRadioButton*, 7> beamKinds_{};
    std::array<QRadioButton*, 19> floorKinds_{};
    std::array<QRadioButton*, 6> joistDirs_{};
    QCheckBox* tsCheck_ = nullptr;
    QComboBox* combo3_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command4_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    QWidget* grip_ = nullptr;
    // The panels' number boxes; a child of the window.
    uicommon::NumberBoxGuard* numberBoxes_ = nullptr;
    bool loaded_ = false;
    bool syncing_ = false;
    bool underBox_ = false;
};

}  // namespace ui::planedit
