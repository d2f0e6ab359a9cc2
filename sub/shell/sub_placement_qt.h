#pragma once
// The placement of the sub program's work windows in twips: placed as they load
// (RestoreChildPlacement) and recorded as they close.
class QWidget;

namespace sub {

// Places `window` from placement `index` (the default size when it was never saved).
void PlaceSubWorkWindow(QWidget& window, int index, int defaultWidthTwips, int defaultHeightTwips);
// Records the window's state, and its place and size when it is normal, as placement `index`.
void RecordSubWorkWindow(const QWidget& window, int index);

}  // namespace sub
