#pragma once
// What the framing-plan window's grid editing keeps between calls: the grid item picked on a
// ruler (shared with the main window's grid menu and the insertion dialog), the ruler's text
// box for a spacing or a name, the hover tip of a ruler, the grid dialogs' result, and the
// underlay's display flag, chosen file, snapped line and origin request. One owner,
// ui::planedit::gridEdit().
//
// The window's dialogs and popup menus are reached through planGridHooks(): the Qt window
// installs them; without it (tests, no window) each does nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ui::planedit {

// The kinds of grid item a pick leaves in GridEditState::Kind.
namespace grid_item {
constexpr int16_t kNone = 0;
constexpr int16_t kBay = 1;    // the spacing from line Index to line Index + 1
constexpr int16_t kLine = 2;   // the name of line Index
constexpr int16_t kPurge = 9;  // every unused line (the main window's menu item)
}  // namespace grid_item

// The ruler's edit box `TextG`, in twips of the window's client area.
struct GridTextBox {
    bool Visible = false;  // hidden: no edit pending
    std::string Text;
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    int32_t SelStart = 0, SelLength = 0;  // 32767 stands for "to the end"
    int32_t SelectionSerial = 0;          // counts the selections set (shown, Escape)
};

// Enabled items of the ruler menu "略伏図G".
struct GridMenuState {
    bool LengthChange = false;  // グリッド間隔の変更
    bool NameChange = false;    // グリッド名称の変更
    bool Add = false;           // グリッドの追加
    bool Delete = false;        // グリッドの削除
    bool DeleteUnused = true;   // 未使用グリッドを全て削除
    bool BendSet = false;       // 軸折れの設定
    bool BendClear = false;     // 軸折れの全削除
    bool operator==(const GridMenuState&) const = default;
};

// Enabled items of the underlay menu "jw".
struct JwMenuState {
    bool XGrid = false;      // この位置にＸグリッドを追加
    bool YGrid = false;      // この位置にＹグリッドを追加
    bool SetOrigin = false;  // この位置を原点に設定
    bool operator==(const JwMenuState&) const = default;
};

struct GridEditState {
    // The picked item (grid_item), direction 0 X / 1 Y, bay or line index.
    int16_t Kind = grid_item::kNone;
    int16_t Direction = 0;
    int16_t Index = 0;
    // The grid dialogs: 1 ended with OK, 2 open or cancelled; the name typed for a new line.
    int16_t DialogResult = 2;
    std::string DialogName;
    GridTextBox TextG;
    // The ruler's hover tip along the bottom of the window; empty when hidden.
    std::string HoverTip;
    int32_t HoverTipTop = 0, HoverTipHeight = 0;
    GridMenuState GridMenu;
    JwMenuState JwMenu;
    // The underlay: -1 while it is drawn; the file chosen in the open dialog; the position of
    // the snapped line from the plan origin (m, x of a vertical line, y of a horizontal one);
    // -1 after "この位置を原点に設定" was chosen during a point snap.
    int16_t JwShown = 0;
    std::string JwwFilePath;
    float PickedJwLinePos = 0;
    int16_t JwSetOriginPending = 0;
};
GridEditState& gridEdit();
// Every field to its start value.
void ResetGridEditState();

class AddGridForm;
class AddGrid2Form;
class BendForm;
class StoreyCopyForm;
class JwwOpenForm;

// A file-open request of the underlay dialog (the main window's file dialog).
struct JwwFileRequest {
    std::string title, filter, defaultExtension, initialFolder;
    int32_t flags = 0;
};

struct PlanGridHooks {
    // Modal dialogs over their controllers: each returns when the dialog has closed (the
    // controller's Ok or Cancel ran).
    std::function<void(AddGridForm&)> showAddGridForm;
    std::function<void(AddGrid2Form&)> showAddGrid2Form;
    std::function<void(BendForm&)> showBendForm;
    std::function<void(StoreyCopyForm&)> showStoreyCopyForm;
    std::function<void(JwwOpenForm&)> showJwwOpen;
    // The main window's popup menus at the pointer, items enabled as gridEdit() says; return
    // after the chosen item (if any) has run.
    std::function<void()> popupGridMenu;
    std::function<void()> popupJwMenu;
    // The main window's file-open dialog: the chosen path, nothing when cancelled.
    std::function<std::optional<std::string>(const JwwFileRequest&)> chooseOpenFile;
};
PlanGridHooks& planGridHooks();

}  // namespace ui::planedit
