#pragma once
// The placement of the sub program's work windows in twips: placed as they load
// (RestoreChildPlacement) and recorded as they close.
class QWidget;

namespace sub {

// Places `window` from placement `index` (the default size when it was never saved). Placed
// without a saved place, a window goes below the main window, shortened to the room there;
// with `keepHeight` it keeps its height and rises to fit the screen instead (a window whose
// fields would otherwise open below the fold).
void PlaceSubWorkWindow(QWidget& window, int index, int defaultWidthTwips, int defaultHeightTwips,
                        bool keepHeight = false);
// Records the window's state, and its place and size when it is normal, as placement `index`.
void RecordSubWorkWindow(const QWidget& window, int index);

}  // namespace sub
