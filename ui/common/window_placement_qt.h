#pragma once
// Where a work window goes on the screen. A placement slot keeps the outer corner of the
// window's frame (title bar included) and the size of its client area, both in twips of the
// screen; a window is placed by its frame, so the window manager's title bar stands where the
// slot says and never above the screen. A window that has no placement yet opens below the
// main bar (its parent's frame), a title bar lower and to the right of a window already at that
// corner, and shorter where the screen below the bar cannot hold it, so that it covers neither
// the bar's menus nor another window's title bar; every placement ends on a screen: a frame whose
// corner lies on none, or above the top of the screen it is on, comes back to that screen's usable
// area.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

class QWidget;

namespace ui {

// Places `window` from slot `slot` (core::RestoreWindowPlacement: the saved placement when
// sizes are remembered, else the default size in twips), never smaller than the minimum
// pixels.
void RestoreWorkWindowPlacement(QWidget& window, int16_t slot, int32_t defaultWidth,
                                int32_t defaultHeight, int minWidth = 0, int minHeight = 0);
// Places a window at the program's own place, for a slot that gives none, at its present size:
// below the main bar (its parent window), cascaded past the windows already there, made shorter
// (never below `minHeight` pixels nor below what its layout holds) rather than over the bar or
// another window's title bar, and wholly on the screen where it fits.
void PlaceFirstUse(QWidget& window, int minHeight = 0);
// Records the window's frame corner, client size and state in slot `slot`.
void SaveWorkWindowPlacement(const QWidget& window, int16_t slot);

// A top-level window's place as its slot keeps it, pixels of the desktop: the frame's corner and
// the client area's size. A maximised or minimised window gives the place it had before, frame
// corner included. Restored with move() (the frame) and resize() (the client area).
QRect FramePlacement(const QWidget& window);

// The frame corner, pixels of the desktop, where a window with no placement opens: the left
// edge of the main bar `parent` (the window's parent window) just below its frame; the top-left
// corner of the primary screen's usable area without one.
QPoint FirstWorkWindowCorner(const QWidget* parent);

// The frame corner moved by `step` pixels right and down as often as a shown top-level window
// other than `window` has its frame corner less than a step from it: a window opened there
// leaves every other title bar in sight.
QPoint CascadedCorner(QPoint corner, const QWidget& window, int step);

// The frame corner moved onto a screen: unchanged when it lies on a screen's usable area,
// else the nearest point of the usable area of the screen nearest to it.
QPoint CornerOnScreen(QPoint corner);

// The frame corner of a window the program places itself (its slot gives no place): moved up
// and left as far as a frame of `frameSize` needs to lie wholly on the usable area of the
// screen the corner is on, never past that area's top-left corner.
QPoint CornerFittingScreen(QPoint corner, QSize frameSize);

}  // namespace ui
