#pragma once
// The sub program's general-items window "一般事項の入力": six pages under a tab strip, every
// control bound to GeneralItemsForm, the species grid painted from the form's cells with an
// editor box over the current cell.
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "sub/program/sub_input_widgets_qt.h"
#include "sub/program/sub_general_items.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace uicommon {
class NumberBoxGuard;
}

namespace platform {
class QtImageSurface;
}

namespace sub {

class FigureBox;
class GeneralItemsWindow;

// The species grid: header, row numbers and cells drawn on a screen surface, the editor box
// over the current cell. Tab and Shift+Tab from outside and inside move as the form says.
class SpeciesGridView : public QWidget {
    Q_OBJECT
  public:
    SpeciesGridView(GeneralItemsForm& form, QWidget* parent = nullptr);
    ~SpeciesGridView() override;
    QLineEdit* Editor() const { return editor_; }
    // Opens the editor on the form's current cell and gives it the focus.
    void OpenEditor();
    // Where the reset button after the grid is, for Tab from the last cell.
    void SetResetButton(QPushButton* button) { reset_ = button; }
    // The window's number boxes: the editor joins them; a cell holding no number is not left.
    void SetNumberBoxes(uicommon::NumberBoxGuard* guard);
    // The editor is open on a cell whose text is no number.
    bool CurrentCellWrong() const;
    // The pixel point of a cell picture position in twips.
    QPoint PixelOf(float xTwips, float yTwips) const;

  signals:
    void changed();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool focusNextPrevChild(bool next) override;

  private:
    void Go(GeneralItemsForm::GridStop stop);
    double Tpp() const;
    GeneralItemsForm& form_;
    QLineEdit* editor_ = nullptr;
    QPushButton* reset_ = nullptr;
    uicommon::NumberBoxGuard* numberBoxes_ = nullptr;
    bool pressedInCells_ = false;
    std::unique_ptr<platform::QtImageSurface> surface_;
};

class GeneralItemsWindow : public InputWindowBase {
    Q_OBJECT
  public:
    explicit GeneralItemsWindow(QWidget* parent = nullptr);
    ~GeneralItemsWindow() override;

    GeneralItemsForm& Form() { return form_; }
    QTabWidget* Tabs() const { return tabs_; }
    SpeciesGridView* Grid() const { return grid_; }
    FigureBox* Figure() const { return figure_; }
    // The controls show the form again (after a reset or a switch).
    void Refresh();

  protected:
    void Unloaded() override;

  private:
    QWidget* BuildSitePage();
    QWidget* BuildGroundPage();
    QWidget* BuildFoundationPage();
    QWidget* BuildRebarPage();
    QWidget* BuildSpeciesPage();
    QWidget* BuildPolicyPage();
    QWidget* Box(int16_t item, int16_t index, QWidget* parent);
    QWidget* List(int16_t item, int16_t index, bool editable, QWidget* parent);
    void SetTabOrder();

    GeneralItemsForm form_;
    QTabWidget* tabs_ = nullptr;
    SpeciesGridView* grid_ = nullptr;
    // The number boxes: a text that is no number shows as wrong and is refused on leaving,
    // saving and calculating.
    uicommon::NumberBoxGuard* numberBoxes_ = nullptr;
    FigureBox* figure_ = nullptr;
    std::vector<std::string> order_;  // names in the tab order
};

// Entry of the main window's menu item "一般事項の入力(&G)": opens the window (or brings the open
// one to the front and restores it when minimised) and returns it.
GeneralItemsWindow* OpenGeneralItemsWindow(QWidget* owner = nullptr);
// The open window, or nullptr.
GeneralItemsWindow* OpenedGeneralItemsWindow();

}  // namespace sub
