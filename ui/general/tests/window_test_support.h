#pragma once
// What the window tests of the input windows share: the one application object of a test
// program, a folder for the pictures looked at by eye, and checks of a picture and of the
// captions below a widget.
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>
#include <filesystem>
#include <set>
#include <string>

namespace windowtest {

// Made by the first suite that asks, never destroyed (tearing Qt down during static
// destruction is not safe).
inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "window_tests";
    static char* argv[] = {name, nullptr};
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication* app = qApp ? qApp : new QApplication(argc, argv);
    return *app;
}

// A folder below the temporary folder for the pictures of one window.
inline std::filesystem::path PictureFolder(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(folder);
    return folder;
}

// More than a few colours: the picture shows something.
inline bool HasContent(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            colours.insert(image.pixel(x, y));
            if (colours.size() > 3) return true;
        }
    return false;
}

// The texts of the labels, buttons and frames below `root`.
inline std::set<QString> CaptionsBelow(QWidget* root) {
    std::set<QString> texts;
    for (QLabel* l : root->findChildren<QLabel*>()) texts.insert(l->text());
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) texts.insert(b->text());
    for (QGroupBox* g : root->findChildren<QGroupBox*>()) texts.insert(g->title());
    return texts;
}

// The captions below `root` that are cut: a shown label, button or frame narrower or lower
// than its text needs, or reaching past the edge of the widget it sits in. A label that breaks
// its lines is measured by its own rule.
inline std::vector<std::string> ClippedCaptions(QWidget* root) {
    std::vector<std::string> cut;
    auto check = [&](QWidget* w, const QString& text, QSize needed) {
        if (text.isEmpty() || !w->isVisibleTo(root)) return;
        const QWidget* parent = w->parentWidget();
        const bool inside = parent == nullptr ||
                            (w->x() >= 0 && w->y() >= 0 && w->x() + w->width() <= parent->width() &&
                             w->y() + w->height() <= parent->height());
        if (w->width() < needed.width() || w->height() < needed.height() - 2 || !inside)
            cut.push_back(
                text.toStdString() + " at " + std::to_string(w->x()) + "," +
                std::to_string(w->y()) + " " + std::to_string(w->width()) + "x" +
                std::to_string(w->height()) + " needs " + std::to_string(needed.width()) + "x" +
                std::to_string(needed.height()) + " in " +
                (parent ? std::to_string(parent->width()) + "x" + std::to_string(parent->height())
                        : std::string("-")));
    };
    for (QLabel* l : root->findChildren<QLabel*>())
        if (!l->wordWrap()) check(l, l->text(), l->minimumSizeHint());
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        // A push button's hint holds the style's least width; its caption needs its text and
        // a little room either side.
        const bool push = qobject_cast<QPushButton*>(b) != nullptr;
        check(b, b->text(),
              push ? QSize(b->fontMetrics().horizontalAdvance(b->text()) + 6,
                           b->fontMetrics().height())
                   : b->sizeHint());
    }
    for (QGroupBox* g : root->findChildren<QGroupBox*>())
        check(g, g->title(), QSize(g->fontMetrics().horizontalAdvance(g->title()), 0));
    return cut;
}

// Whether texts padded with blanks line up in the font: every half-width character is as wide
// as any other and half as wide as a full-width one.
inline bool LinesUpByCharacters(const QFont& font) {
    const QFontMetricsF m(font);
    const double half = m.horizontalAdvance(QStringLiteral(" "));
    for (const QString& c :
         {QStringLiteral("i"), QStringLiteral("W"), QStringLiteral("="), QStringLiteral("1")})
        if (std::abs(m.horizontalAdvance(c) - half) > 0.01) return false;
    for (const QString& c : {QStringLiteral("　"), QStringLiteral("材"), QStringLiteral("ｂ")})
        if (std::abs(m.horizontalAdvance(c) - 2 * half) > 0.01) return false;
    return true;
}

// The names of `names` whose widgets (found by `find`) take the focus by Tab, in list order.
inline std::vector<std::string> TabStops(const std::vector<std::string>& names,
                                         const std::function<QWidget*(const std::string&)>& find) {
    std::vector<std::string> stops;
    for (const std::string& name : names) {
        QWidget* w = find(name);
        if (w && w->focusPolicy() != Qt::NoFocus && !qobject_cast<QGroupBox*>(w) &&
            name.rfind("Picture1", 0) != 0)
            stops.push_back(name);
    }
    return stops;
}

// The order in which the focus chain from `first` meets the widgets named in `stops`.
inline std::vector<std::string> FocusChainOrder(QWidget* first,
                                                const std::vector<std::string>& stops) {
    std::vector<std::string> chain;
    QWidget* w = first;
    for (int guard = 0; guard < 5000 && w && chain.size() < stops.size();
         ++guard, w = w->nextInFocusChain()) {
        const std::string name = w->objectName().toStdString();
        if (std::find(stops.begin(), stops.end(), name) != stops.end() &&
            std::find(chain.begin(), chain.end(), name) == chain.end())
            chain.push_back(name);
    }
    return chain;
}

}  // namespace windowtest
