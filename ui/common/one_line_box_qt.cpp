#include "ui/common/one_line_box_qt.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QVariant>
#include <algorithm>
#include <string>

#include "core/text.h"

namespace uicommon {

namespace {

bool IsLineBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Watches the application's events for a one-line box being polished.
class OneLineBoxes : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Polish)
            if (auto* box = qobject_cast<QLineEdit*>(watched)) KeepOnOneLine(box);
        return QObject::eventFilter(watched, e);
    }
};

}  // namespace

QValidator::State OneLineValidator::validate(QString& input, int& pos) const {
    if (!input.contains(QLatin1Char('\r')) && !input.contains(QLatin1Char('\n'))) return Acceptable;
    int before = 0;
    for (int i = 0; i < pos && i < input.size(); ++i)
        if (IsLineBreak(input[i])) ++before;
    input = QString::fromStdString(core::StripLineBreaks(input.toStdString()));
    pos = std::max(0, pos - before);
    return Acceptable;
}

void KeepOnOneLine(QLineEdit* box) {
    if (box == nullptr || box->validator() != nullptr) return;
    // A number box keeps a line break to refuse it: taken out, "12⏎5" would read as 125.
    if (box->property(kNumberBoxProperty).toBool()) return;
    auto* rule = new OneLineValidator(box);
    box->setValidator(rule);
    // A text set before the box had the rule is made to keep it now (setting the same text
    // again would not be validated).
    QString text = box->text();
    int pos = box->cursorPosition();
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))) {
        rule->validate(text, pos);
        box->setText(text);
        box->setCursorPosition(pos);
    }
}

void KeepEveryBoxOnOneLine(QCoreApplication& application) {
    application.installEventFilter(new OneLineBoxes(&application));
}

}  // namespace uicommon
