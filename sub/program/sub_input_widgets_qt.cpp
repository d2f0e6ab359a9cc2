#include "sub/program/sub_input_widgets_qt.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "core/app_state.h"
#include "core/run_error.h"
#include "platform/files.h"
#include "platform/qt_backends.h"
#include "print/metafile.h"
#include "sub/program/sub_placement_qt.h"
#include "sub/program/sub_settings.h"
#include "ui/common/number_box_qt.h"
#include "ui/common/window_support_qt.h"

namespace sub {

FigureBox::FigureBox(QWidget* parent) : QWidget(parent) {
    setMinimumSize(120, 120);
}

FigureBox::~FigureBox() = default;

void FigureBox::ShowTemplate(const std::string& name) {
    name_ = name;
    bytes_.clear();
    if (!name.empty()) {
        // A template that is no regular file or beyond the bound shows no picture, as a missing
        // one.
        platform::WholeFile file =
            platform::ReadRegularFile(platform::ResolvePath(core::app().AppFolder + name).string(),
                                      platform::kMaxOutsideFileBytes);
        if (file.fault == platform::FileReadFault::None) bytes_ = std::move(file.bytes);
    }
    Render();
    update();
}

void FigureBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Render();
}

void FigureBox::Render() {
    const int w = std::max(1, width()), h = std::max(1, height());
    const auto tpp = static_cast<float>(uigeneral::TwipsPerPixelOf(this));
    surface_ = std::make_unique<platform::QtImageSurface>(w, h, tpp, tpp, 0xFFFFFF);
    played_ = false;
    if (bytes_.empty()) return;
    const float side = static_cast<float>(std::min(w, h) - 8) * tpp;
    const float left = (static_cast<float>(w) * tpp - side) / 2,
                top = (static_cast<float>(h) * tpp - side) / 2;
    try {
        print::PlayMetafile(bytes_, *surface_, print::PlayRect{left, top, side, side});
        played_ = true;
    } catch (const core::RunError&) {
        surface_->Clear();
    }
}

void FigureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (surface_) p.drawImage(0, 0, surface_->Image());
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

InputBox::InputBox(int maxLength, QWidget* parent) : QLineEdit(parent) {
    setMaxLength(maxLength);
}

void InputBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // Selected once the click that brought the focus is done, and only while the box still
    // has the focus: a box the focus passed through keeps no highlight.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus()) selectAll();
    });
}

void InputBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Also when the window loses the focus: only the box being typed into shows a selection.
    deselect();
}

namespace {

// The input windows have no menu: Alt with a letter or digit, a menu key in the main window,
// is no text for the box that has the focus.
class AltKeysTypeNothing : public QObject {
  public:
    explicit AltKeysTypeNothing(QWidget* window) : QObject(window), window_(window) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (w == nullptr || w->window() != window_) return false;
        const auto* key = static_cast<const QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = key->modifiers();
        // AltGr comes as Ctrl+Alt on some systems and types characters.
        if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier)) return false;
        const int k = key->key();
        return (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9);
    }

  private:
    QWidget* window_;
};

}  // namespace

InputWindowBase::InputWindowBase(int16_t slot, QWidget* parent)
    : QWidget(parent, Qt::Window), slot_(slot) {
    setAttribute(Qt::WA_DeleteOnClose);
    QCoreApplication::instance()->installEventFilter(new AltKeysTypeNothing(this));
}

QWidget* InputWindowBase::Control(const std::string& name) const {
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

void InputWindowBase::zUnload() {
    uigeneral::SavePlacement(*this, slot_);
}

void InputWindowBase::closeEvent(QCloseEvent* e) {
    // A box holding a text that was not stored is not closed away.
    if (auto* boxes = findChild<uicommon::NumberBoxGuard*>(); boxes && boxes->RefuseWrong()) {
        e->ignore();
        return;
    }
    zUnload();
    Unloaded();
    emit closed();
    QWidget::closeEvent(e);
}

void RestoreSubWindowPlacement(QWidget& window, int16_t slot, int32_t defaultWidth,
                               int32_t defaultHeight, bool keepHeight) {
    // The work windows' one placement: the slot's frame corner and client size, else the
    // program's own place below the main window.
    PlaceSubWorkWindow(window, slot, defaultWidth, defaultHeight, keepHeight);
}

}  // namespace sub
