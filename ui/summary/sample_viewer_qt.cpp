/*
 * Shows a sample text painted straight onto a modal dialog and lets the user take or refuse it. A
 * resize moves the two buttons and prints the text anew into an off-screen image, which painting
 * merely copies. The answer goes back through the SampleTextState held by reference, so that state
 * must outlive the dialog.
 */
#include "ui/summary/sample_viewer_qt.h"

#include <QFont>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "platform/qt_backends.h"
#include "ui/summary/sample_text.h"
#include "ui/common/window_support_qt.h"

namespace uisummary {

SampleTextViewer::SampleTextViewer(SampleTextState& state, QWidget* parent)
    : QDialog(parent, platform::DialogWindowFlags()), state_(state) {
    setObjectName(QStringLiteral("inputGtext"));
    setWindowTitle(QString::fromStdString(state.caption));
    setSizeGripEnabled(true);
    const QFont buttonFont = platform::ScreenFont("ＭＳ Ｐゴシック", 9);
    ok_ = new QPushButton(QStringLiteral("このテキストに置換"), this);
    ok_->setObjectName(QStringLiteral("OKbutton"));
    cancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    for (QPushButton* b : {ok_, cancel_}) {
        b->setFont(buttonFont);
        b->adjustSize();
    }
    ok_->setDefault(true);
    // Confirm() leaves the target set, so whoever opened the dialog can tell acceptance from a
    // cancel, which sets it to -1.
    connect(ok_, &QPushButton::clicked, this, [this] {
        state_.Confirm();
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &SampleTextViewer::reject);
    const double tpp = uigeneral::TwipsPerPixelOf(this);
    resize(static_cast<int>(10815 / tpp), static_cast<int>(6390 / tpp));
}

SampleTextViewer::~SampleTextViewer() = default;

// The cancel button, Esc and the window's close box all end here, so none of them leaves the
// target set.
void SampleTextViewer::reject() {
    state_.Cancel();
    QDialog::reject();
}

void SampleTextViewer::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The pair centred at the foot, 200 twips apart.
    const double tpp = uigeneral::TwipsPerPixelOf(this);
    const double innerWidth = width() * tpp, innerHeight = height() * tpp;
    const double top = innerHeight - 1.2 * ok_->height() * tpp;
    // Half of the 200-twip gap lies on each side of the middle.
    const double okLeft = innerWidth / 2 - ok_->width() * tpp - 100;
    ok_->move(static_cast<int>(okLeft / tpp), static_cast<int>(top / tpp));
    cancel_->move(static_cast<int>((okLeft + ok_->width() * tpp + 200) / tpp),
                  static_cast<int>(top / tpp));
    Reprint();
}

void SampleTextViewer::Reprint() {
    const double tpp = uigeneral::TwipsPerPixelOf(this);
    // At least one pixel each way, so the image is never empty.
    const int w = std::max(1, width()), h = std::max(1, height());
    surface_ = std::make_unique<platform::QtImageSurface>(w, h, static_cast<float>(tpp),
                                                          static_cast<float>(tpp), 0xFFFFFF);
    const double innerWidth = width() * tpp;
    lines_ = PrintSampleText(*surface_, state_.buffer, innerWidth);
    update();
}

void SampleTextViewer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // There is no image before the first resize event.
    if (surface_) p.drawImage(0, 0, surface_->Image());
}

}  // namespace uisummary
