#include "ui/common/wheel_scroll_qt.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariant>
#include <QWheelEvent>
#include <QWidget>

namespace uicommon {

namespace {

const char* const kKeepsOwnWheel = "keepsOwnWheel";

// Whether the widget, or one between it and the page, scrolls its own content by the wheel.
bool ScrollsItself(const QWidget* widget, const QWidget* page) {
    for (const QWidget* w = widget; w != nullptr && w != page; w = w->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(w) || w->property(kKeepsOwnWheel).toBool())
            return true;
    return false;
}

class PageWheelFilter : public QObject {
  public:
    PageWheelFilter(QWidget* page, QScrollBar* bar) : QObject(page), page_(page), bar_(bar) {
        WatchTree(page);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::ChildAdded) {
            // A box put into the page later (the rows of another kind) is watched as well.
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child()))
                WatchTree(child);
        }
        // Only a wheel looks at the bar: other events come while the page's widgets go.
        if (e->type() == QEvent::Wheel && page_ && bar_) {
            if (ScrollPageByWheel(page_, qobject_cast<QScrollBar*>(bar_.data()), watched, e))
                return true;
        }
        return QObject::eventFilter(watched, e);
    }

  private:
    void WatchTree(QWidget* widget) {
        widget->removeEventFilter(this);  // once, however often it is added
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>()) {
            child->removeEventFilter(this);
            child->installEventFilter(this);
        }
    }

    QPointer<QWidget> page_;
    QPointer<QWidget> bar_;  // the bar as a widget: it may be on its way out
};

}  // namespace

bool ScrollPageByWheel(QWidget* page, QScrollBar* bar, QObject* watched, QEvent* e) {
    if (e->type() != QEvent::Wheel || page == nullptr || bar == nullptr) return false;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget == nullptr || widget == bar || bar->isAncestorOf(widget)) return false;
    // isAncestorOf stays within one window: an open list's popup is no part of the page.
    if (widget != page && !page->isAncestorOf(widget)) return false;
    if (ScrollsItself(widget, page)) return false;
    // Moved here rather than handed to the bar: a bar at its end would pass the wheel on.
    const int delta = static_cast<QWheelEvent*>(e)->angleDelta().y();
    bar->setValue(bar->value() -
                  delta * QApplication::wheelScrollLines() * bar->singleStep() / 120);
    return true;
}

void KeepsOwnWheel(QWidget* widget) {
    if (widget != nullptr) widget->setProperty(kKeepsOwnWheel, true);
}

void WheelScrollsPage(QWidget* page, QScrollBar* bar) {
    if (page == nullptr || bar == nullptr) return;
    new PageWheelFilter(page, bar);
}

void WheelScrollsPage(QScrollArea* area) {
    if (area == nullptr) return;
    WheelScrollsPage(area, area->verticalScrollBar());
}

}  // namespace uicommon
