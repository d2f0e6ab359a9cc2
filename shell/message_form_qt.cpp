#include "shell/message_form_qt.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSizeGrip>
#include <QVBoxLayout>

#include "shell/message_window.h"
#include "shell/qt_support_qt.h"
#include "shell/shell_hooks.h"
#include "core/app_state.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "ui/common/window_placement_qt.h"
#include "core/settings_store.h"
#include "platform/qt_backends.h"

namespace app {

namespace {

// Default size of the window when no placement is stored, in twips.
constexpr int32_t kDefaultWidthTwips = 14000;
constexpr int32_t kDefaultHeightTwips = 9000;
constexpr int16_t kPlacementIndex = 3;

QString ToDisplayText(const std::string& text) {
    QString t = QString::fromStdString(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Every line ends in a line break; the text box shows the lines without an empty one
    // after the last, so that saving and reading back gives the same lines.
    if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    return t;
}

}  // namespace

MessageForm::MessageForm(std::string messageFilePath,
                         std::function<bool(int16_t, int16_t)> shortCutKey, QWidget* parent)
    : QWidget(parent, Qt::Window),
      messageFilePath_(std::move(messageFilePath)),
      shortCutKey_(std::move(shortCutKey)) {
    setWindowTitle(QStringLiteral("メッセージ"));
    setObjectName(QStringLiteral("MessageForm"));
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("Text1"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setCornerWidget(new QSizeGrip(text_));
    // Keep the selection visible when the focus leaves the window.
    QPalette pal = text_->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    text_->setPalette(pal);
    // "ＭＳ 明朝" 12 point in the screen's one face family: the log's columns line up.
    text_->setFont(platform::ScreenFont("ＭＳ 明朝", 12));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);

    text_->installEventFilter(this);
    text_->viewport()->installEventFilter(this);

    // The shared placement service: the saved place and size when sizes are remembered,
    // else the default size below the main bar; the frame stays on a screen.
    ui::RestoreWorkWindowPlacement(*this, kPlacementIndex, kDefaultWidthTwips, kDefaultHeightTwips);
    core::app().MessageWindowOpen = -1;
}

void MessageForm::SetMessageText(const std::string& text) {
    text_->setPlainText(ToDisplayText(text));
}

std::string MessageForm::MessageText() const {
    QString t = text_->toPlainText();
    if (t.isEmpty()) return {};
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t.toStdString() + "\r\n";
}

void MessageForm::LoadFromFile() {
    SetMessageText(ReadMessageText(messageFilePath_));
}

void MessageForm::ScrollToEnd() {
    QTextCursor c = text_->textCursor();
    c.movePosition(QTextCursor::End);
    text_->setTextCursor(c);
    text_->ensureCursorVisible();
}

bool MessageForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int16_t code = KeyCodeOf(key->key());
        const int16_t shift = ShiftStateOf(key->modifiers());
        if (code != 0 && shortCutKey_ && shortCutKey_(code, shift)) return true;
        if (IsSelectAllKey(code, shift)) {
            text_->selectAll();
            return true;  // nothing is typed and nothing beeps
        }
        return false;
    }
    if (watched == text_->viewport()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                doubleClickSeen_ = false;
                break;
            case QEvent::MouseButtonDblClick:
                doubleClickSeen_ = true;
                break;
            case QEvent::MouseButtonRelease:
                if (doubleClickSeen_) {
                    doubleClickSeen_ = false;
                    NavigateFromCaret();
                }
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MessageForm::NavigateFromCaret() {
    // The caret's block is the line: the line breaks before the caret + 1.
    const int32_t line = text_->textCursor().blockNumber() + 1;
    const auto target =
        MessageToOpen(line, messageLogHooks().messageCount(), messageLogHooks().messageLinkKind);
    if (!target) return;
    QTextCursor c = text_->textCursor();
    c.clearSelection();
    text_->setTextCursor(c);
    text_->viewport()->update();
    messageLogHooks().openMessageMember(*target);
}

void MessageForm::closeEvent(QCloseEvent* event) {
    // The text ends in its last line's break, so reading the file back gives the same lines.
    core::WriteMessageLogFile(messageFilePath_, MessageText());
    ui::SaveWorkWindowPlacement(*this, kPlacementIndex);
    core::app().MessageWindowOpen = 0;
    event->accept();
    emit closed();
}

}  // namespace app
