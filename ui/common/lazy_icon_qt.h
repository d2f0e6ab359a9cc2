#pragma once
// An icon whose pictures are made only when a window first draws it or asks for one, so that a
// program that never shows its windows (the batch calculation) never pays for them.

#include <QIcon>
#include <functional>

namespace ui {

// The icon `make` returns, made on the first drawing or question (its sizes, a pixmap) and then
// kept; copies of the icon share it. Never null: `make` is for an icon that always has a
// picture (a built-in one, one drawn in code).
QIcon LazyIcon(std::function<QIcon()> make);

}  // namespace ui
