#pragma once
// What the Qt window of a zooming drawing window asks of its Qt-free view: the window's
// activation (the active view of the zoom service), its size and its end, and the keys and
// wheel turns every such window hands on. Sizes and points are twips of the client area.
#include <cstdint>

namespace ui {

class DrawingWindowView {
  public:
    virtual ~DrawingWindowView() = default;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void Unload() = 0;
    virtual void Resize(int32_t clientWidth, int32_t clientHeight) = 0;
    // A key the main window's shortcut keys left.
    virtual void KeyDown(int16_t key) = 0;
    // A wheel turn; `inside`: the pointer stands within the window, at client (x, y).
    virtual void Wheel(int32_t delta, bool inside, int32_t x, int32_t y) = 0;
};

}  // namespace ui
