#pragma once
// Widgets the sub program's input windows share: a picture box that plays a figure template
// of the program's folder, a text box that selects its text when it gets the focus, and the
// placement of a work window in its slot.
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace platform {
class QtImageSurface;
}

namespace sub {

inline QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

// The name of control `index` of a control array ("Text10(3)"); the name alone for index -1.
inline std::string ControlName(const std::string& name, int index) {
    return index < 0 ? name : name + "(" + std::to_string(index) + ")";
}

// Names a control and records it under that name in `controls`; returns it.
template <class W>
W* NameControl(std::map<std::string, QWidget*>& controls, const std::string& name, W* widget) {
    widget->setObjectName(QString::fromStdString(name));
    controls[name] = widget;
    return widget;
}

// Plays a metafile template ("OKA0.WMF", looked up in the program's folder) on a screen
// surface, fitted into the box and centred. A missing or unreadable template leaves it blank.
class FigureBox : public QWidget {
    Q_OBJECT
  public:
    explicit FigureBox(QWidget* parent = nullptr);
    ~FigureBox() override;
    // The template to show; empty for none.
    void ShowTemplate(const std::string& name);
    const std::string& TemplateName() const { return name_; }
    // True when the template was found and played.
    bool Played() const { return played_; }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void Render();
    std::string name_;
    std::string bytes_;
    bool played_ = false;
    std::unique_ptr<platform::QtImageSurface> surface_;
};

// A text box of the input windows: at most `maxLength` characters, its whole text selected
// when it gets the focus.
class InputBox : public QLineEdit {
    Q_OBJECT
  public:
    explicit InputBox(int maxLength, QWidget* parent = nullptr);

  protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

// What both input windows are: a top-level work window whose controls are found by their
// names in the window's layout, whose placement is kept in its slot, and which tells when it
// closes.
class InputWindowBase : public QWidget {
    Q_OBJECT
  public:
    InputWindowBase(int16_t slot, QWidget* parent);
    // A control by its name: "Text12(0)", "Combo11", "Command1".
    QWidget* Control(const std::string& name) const;
    // Records the window's placement in its slot; the window stays open.
    void zUnload();

  signals:
    void closed();

  protected:
    // Closing: the placement recorded, the window's own unload, then `closed`.
    void closeEvent(QCloseEvent* e) override;
    virtual void Unloaded() = 0;
    template <class W>
    W* Named(const std::string& name, W* widget) {
        return NameControl(controls_, name, widget);
    }
    std::map<std::string, QWidget*> controls_;

  private:
    int16_t slot_;
};

// The window placed from its slot of the sub program's placements (default size in twips;
// `keepHeight` as PlaceSubWorkWindow takes it).
void RestoreSubWindowPlacement(QWidget& window, int16_t slot, int32_t defaultWidth,
                               int32_t defaultHeight, bool keepHeight = false);

}  // namespace sub
