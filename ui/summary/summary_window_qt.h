#pragma once
// The summary-sheet window "概要書の入力": seven pages under one tab strip, each control bound
// to an entry of SummaryForm. The window refills every page each time it becomes active;
// every key goes first to the main window's key map, which the caller passes in.
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <string>

#include "ui/common/window_support_qt.h"
#include "ui/summary/summary_form.h"

class QKeyEvent;
class QLabel;
class QPushButton;
class QTabWidget;

namespace uicommon {
class NumberBoxGuard;
}

namespace uisummary {

class SummaryWindow : public QWidget {
    Q_OBJECT
  public:
    // `shortCutKey` gets every key pressed in the window first; true when it used the key.
    using KeyHandler = std::function<bool(QKeyEvent*)>;
    explicit SummaryWindow(KeyHandler shortCutKey, QWidget* parent = nullptr);
    ~SummaryWindow() override;

    SummaryForm& Form() { return form_; }
    QTabWidget* Tabs() const { return tabs_; }
    // The widget of a control ("gText4(0)", "gzCombo1(3)", "Command1(10)", "KHlbl0(1)").
    QWidget* Control(const std::string& name) const;

    // Fills every control from the summary data under the guard (each activation).
    void ValueG_Load();
    // Records the window's placement (slot 7).
    void zUnload();
    // What the window asks for at its first opening: every page and the material table's
    // columns as wide as their texts (pixels).
    QSize FirstUseHint() const;
    // The material table's last column pitch, twips.
    double MaterialPitch() const { return materialPitch_; }

  signals:
    void closed();

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    // The box of a control joins the number boxes; wrong while its control holds a text that
    // was not stored.
    void WatchNumberBox(const SummaryControl& c, QWidget* box);
    QWidget* BuildSizePage();
    QWidget* BuildTextPage(int page, int textIndex, const std::vector<int>& buttons);
    QWidget* BuildPolicyKindPage();
    QWidget* BuildMaterialPage();
    QWidget* BuildOtherPage();
    QWidget* BuildFrame(const SummaryFrame& frame, QWidget* parent);
    QLabel* Heading(const std::string& control, QWidget* parent);
    QWidget* MakeControl(SummaryControl& c, QWidget* parent);
    void PushValues();
    void PushControl(const SummaryControl& c);
    void LayoutPages();
    // A cell of the material table: column 0..5, row 1..15.
    QWidget* MaterialCell(int column, int row) const;
    // Twips each material column needs for its head and its longest text (data, list, cell).
    std::array<double, 6> MaterialTextWidths() const;
    // Pixels the material page needs for its columns so sized and its fifteen rows.
    QSize MaterialTableSize() const;
    void PressSampleButton(int index);
    void AddComboText(QWidget* combo);

    SummaryForm form_;
    KeyHandler shortCutKey_;
    // The number boxes: a text that is no number shows as wrong and is refused on leaving,
    // saving and calculating.
    uicommon::NumberBoxGuard* numberBoxes_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    bool loading_ = true;
    double materialPitch_ = 0;
    std::map<std::string, QWidget*> controls_;
    uigeneral::KeySeenOnce keys_;
};

}  // namespace uisummary
