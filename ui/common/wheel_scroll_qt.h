#pragma once
// The mouse wheel over a page that scrolls. A wheel turned over the page moves the page's bar:
// it never turns a list or number box of the page that happens to lie under the pointer (the
// box would change its value, and the page would stop scrolling), and at the bar's ends it goes
// no further, nor on to the window (which may zoom). The bar itself takes its own wheel; a list
// that is open (a popup, a window of its own) takes its wheel as usual, and so do the parts of
// the page that scroll themselves and change no value by it: a multi-line text, a table, and a
// widget given to KeepsOwnWheel (a grid of cells with its own bar).
class QEvent;
class QObject;
class QScrollArea;
class QScrollBar;
class QWidget;

namespace uicommon {

// When `e` is a wheel over `page` or a widget in it (but not over `bar`): moves `bar` by the
// turn, as the bar would move itself, and answers true (the event is taken). For a window that
// already watches the page's widgets.
bool ScrollPageByWheel(QWidget* page, QScrollBar* bar, QObject* watched, QEvent* e);

// A widget of a page that scrolls its own content by the wheel and changes no value by it.
void KeepsOwnWheel(QWidget* widget);

// Watches the page and every widget put into it, now and later, with ScrollPageByWheel.
void WheelScrollsPage(QWidget* page, QScrollBar* bar);
// The same for a scroll area and its vertical bar.
void WheelScrollsPage(QScrollArea* area);

}  // namespace uicommon
