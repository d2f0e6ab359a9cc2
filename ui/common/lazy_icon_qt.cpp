#include "ui/common/lazy_icon_qt.h"

#include <QIconEngine>
#include <QPainter>
#include <memory>
#include <utility>

namespace ui {

namespace {

class LazyIconEngine final : public QIconEngine {
  public:
    explicit LazyIconEngine(std::function<QIcon()> make)
        : made_(std::make_shared<Made>(Made{std::move(make), {}})) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    // The size asked for is already in device pixels: the made pictures are taken at ratio 1.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // Asked whenever the icon is given to a window or a button: answered without making it.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("tml-lazy-icon"); }
    QIconEngine* clone() const override { return new LazyIconEngine(*this); }

  private:
    struct Made {
        std::function<QIcon()> make;  // empty once the icon is made
        QIcon icon;
    };

    const QIcon& Icon() {
        Made& m = *made_;
        if (m.make) {
            const std::function<QIcon()> make = std::move(m.make);
            m.make = nullptr;
            m.icon = make();
        }
        return m.icon;
    }

    std::shared_ptr<Made> made_;
};

}  // namespace

QIcon LazyIcon(std::function<QIcon()> make) {
    return QIcon(new LazyIconEngine(std::move(make)));
}

}  // namespace ui
