#pragma once
// The JW_CAD underlay in the framing-plan window: the open dialog's controller, the grey line
// drawing under the plan (grid mode 2 only), and the two snaps on it. The line snap offers to
// add a grid line where a vertical or horizontal underlay line lies; the point snap offers to
// move the underlay so that one of its points lies on the plan origin (grid lines 1 and 1).
// The underlay's lines, origin and read options are exchange::underlay(); the shown flag, the
// snapped position and the origin request are gridEdit().
#include <cstdint>
#include <string>

#include "ui/planedit/grid_dialogs.h"

namespace ui::planedit {

// The grey of the underlay for a grey scale in percent: 0..255, halves to even (50 gives 128).
int32_t UnderlayGrey(int16_t grayScale);

// Plan position (m) of a screen position of the plan picture (grid modes 2 and 3).
float ScreenXToModel(int32_t x);
float ScreenYToModel(int32_t y);

// The underlay's extent beyond its origin (m), when it is loaded and shown: the whole-plan zoom
// fits it as well.
bool ShownUnderlayExtent(float& x, float& y);
// Draws every underlay line in grey with one call (nothing while it is hidden or empty).
void DrawUnderlay();
// The line snap and the point snap at a release on the plan (twips of the picture): the
// nearest line or point within 70 twips is marked in yellow and the underlay menu pops up.
void FindJwLine(int32_t x, int32_t y);
void FindJwPoint(int32_t x, int32_t y);

// "ｊｗｗファイルの読み込み".
class JwwOpenForm {
  public:
    // Empties the chosen file and lays the dialog out.
    void Load();
    // The main window's file dialog; a ".BAK" file is refused with a box.
    void Browse();
    // The file when it exists (else none) and the two read options.
    void Ok();
    void Cancel() {}

    std::string Text1;
    bool ReadDimensions = false;  // 寸法線データを読み込む
    bool ReadBlocks = false;      // ブロックデータを読み込む
    int32_t Width = 6000, Height = 0;
    DialogItem BrowseButton, TextBox, Check0, Check1, OkButton, CancelButton;
    std::vector<std::string> TabOrder;
};

}  // namespace ui::planedit
