#pragma once
// What the framing-plan window (plan_editor_qt.cpp) and its left column (plan_panels_qt.cpp)
// share: the column's pixel sizes and the Qt text of the editor's UTF-8 strings.
#include <QString>
#include <string>

namespace ui::planedit {

// Pixels of the left column's controls.
constexpr int kRowHeight = 20;
constexpr int kColumnWidth = 168;
// The option panels' left edge in their column, and the width of the column's scroll bar.
constexpr int kColumnLeft = 2;
constexpr int kColumnBarWidth = 7;

inline QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace ui::planedit
