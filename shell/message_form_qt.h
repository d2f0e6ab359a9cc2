#pragma once
// The calculation message window: a read-only text of the message log. A double-click on a
// line whose message refers to a beam opens the plan window on that beam; the main
// window's shortcut keys work here as there. While the window is closed its text lives in
// "MESSAGE.TMP" of the working folder.
#include <QWidget>
#include <functional>
#include <string>

class QPlainTextEdit;

namespace app {

class MessageForm : public QWidget {
    Q_OBJECT
  public:
    // `messageFilePath`: "MESSAGE.TMP" of the run. `shortCutKey` is the main window's key
    // map (key code, shift state) -> true when it ran the key.
    MessageForm(std::string messageFilePath,
                std::function<bool(int16_t key, int16_t shift)> shortCutKey,
                QWidget* parent = nullptr);

    // The window's text: the log, lines ended by CR LF.
    void SetMessageText(const std::string& text);
    std::string MessageText() const;
    // Fills the text from "MESSAGE.TMP"; a missing or unreadable file leaves it empty.
    void LoadFromFile();
    void ScrollToEnd();
    QPlainTextEdit* TextBox() const { return text_; }

  signals:
    void closed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void NavigateFromCaret();

    std::string messageFilePath_;
    std::function<bool(int16_t, int16_t)> shortCutKey_;
    QPlainTextEdit* text_ = nullptr;
    bool doubleClickSeen_ = false;
};

}  // namespace app
