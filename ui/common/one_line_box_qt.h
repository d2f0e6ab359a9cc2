#pragma once
// One-line text boxes of both programs show what will be stored. A line break typed, pasted,
// dropped or set into a one-line text box is taken out at once (core::StripLineBreaks), as the
// program takes it out when it stores the text; so the box never shows a blank where the stored
// text has nothing ("cr-before cr-after" shown, "cr-beforecr-after" stored). Number boxes keep
// the break, and their guard refuses it (ui/common/number_box_qt.h).
#include <QValidator>

class QCoreApplication;
class QLineEdit;

namespace uicommon {

// Takes every CR and LF out of the text, the caret moving back by those before it; every text
// is acceptable.
class OneLineValidator : public QValidator {
    Q_OBJECT
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// Gives the box the rule, and takes the line breaks out of the text it holds. A box with a
// validator of its own (a spin box's) keeps that one; a number box (the property below set true,
// as NumberBoxGuard sets it) gets none: a break in a number is refused, not taken out.
void KeepOnOneLine(QLineEdit* box);
inline constexpr const char* kNumberBoxProperty = "tmlNumberBox";

// Gives every one-line box of the application the rule when it is first polished (before it
// is first shown): installed once on the application object of each program.
void KeepEveryBoxOnOneLine(QCoreApplication& application);

}  // namespace uicommon
