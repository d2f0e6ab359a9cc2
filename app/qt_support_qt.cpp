/*
 * Translates between Qt's values and the program's own: key codes and modifier bits for the
 * keyboard, twips for window geometry. It also builds two small pieces of window furniture, the
 * lock-state panels and the about box. The geometry conversions take the scale as an argument, so
 * a rectangle comes back unchanged in size only if the same TwipsPerPixel result serves both
 * directions. Nothing here keeps state between calls.
 */
#include "app/qt_support_qt.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

#include "core/numbers.h"

namespace app {

int16_t KeyCodeOf(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return static_cast<int16_t>(qtKey);  // same codes as the upper-case characters
    }
    // Qt numbers these keys consecutively, so the offset carries over: F5 gives 112 + 4 = 116 and
    // F24 gives 135.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return static_cast<int16_t>(112 + (qtKey - Qt::Key_F1));
    }
    switch (qtKey) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
            return 9;
        // The main Return key and the keypad's Enter share one code, so a caller cannot tell them
        // apart.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        default:
            return 0;
    }
}

// Ctrl with Shift gives 3. Other modifiers, such as the keypad flag, leave no bit.
int16_t ShiftStateOf(Qt::KeyboardModifiers modifiers) {
    int16_t shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= 1;
    if (modifiers & Qt::ControlModifier) shift |= 2;
    if (modifiers & Qt::AltModifier) shift |= 4;
    return shift;
}

// An inch has 1440 twips, so 120 dots per inch give 12. A missing widget or screen counts as 96,
// and the final test keeps the result above zero, since ToPixels divides by it. The horizontal
// density serves both axes.
double TwipsPerPixel(const QWidget* widget) {
    const QScreen* screen = widget ? widget->screen() : nullptr;
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

// Position and size are converted each on their own: at 15 twips per pixel a width of 100 becomes
// 1500.
WindowRect ToTwips(const QRect& pixels, double twipsPerPixel) {
    auto twips = [twipsPerPixel](int v) {
        return core::ToLong(static_cast<double>(v) * twipsPerPixel);
    };
    return WindowRect{twips(pixels.x()), twips(pixels.y()), twips(pixels.width()),
                      twips(pixels.height())};
}

QRect ToPixels(const WindowRect& twips, double twipsPerPixel) {
    auto pixels = [twipsPerPixel](int32_t v) {
        return static_cast<int>(core::ToLong(static_cast<double>(v) / twipsPerPixel));
    };
    return QRect(pixels(twips.left), pixels(twips.top), pixels(twips.width), pixels(twips.height));
}

void AddKeyStatePanels(QStatusBar* bar) {
    for (const char* panel : {"CAPS", "KANA", "INS"}) {
        auto* label = new QLabel(QString::fromUtf8(panel), bar);
        label->setObjectName(QString::fromUtf8(panel));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // Disabled, so the caption is drawn greyed like a lock that is off.
        label->setEnabled(false);
        bar->addPermanentWidget(label);
    }
}

// The dialog lives on the stack and owns its child widgets and layouts, so they go with it on
// return; exec() holds the caller until it is closed.
void ShowAboutBox(QWidget* owner, const QString& text) {
    QDialog about(owner);
    about.setObjectName(QStringLiteral("about"));
    about.setWindowTitle(QStringLiteral("バージョン情報"));
    about.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(&about);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(&about);
    icon->setPixmap(about.style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    row->addWidget(icon);
    auto* label = new QLabel(text, &about);
    label->setObjectName(QStringLiteral("Label1"));
    row->addWidget(label);
    layout->addLayout(row);
    auto* ok = new QPushButton(QStringLiteral("了解"), &about);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &about, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    // The window takes its size from the text and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    about.exec();
}

}  // namespace app
