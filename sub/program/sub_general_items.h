#pragma once
// The sub program's general-items window "一般事項の入力" without its widgets: what each control
// shows, the store of one changed control into the data (every change at once, no OK or
// Cancel), the foundation and snow switches, the reset buttons and the timber-species grid
// (cells, the cell chosen by the mouse, the Tab moves through the cells, its drawing).
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/typed_numbers.h"
#include "platform/printer_surface.h"

namespace sub {

// The item codes the controls pass to StoreGeneralItem.
namespace general_item {
constexpr int16_t kTerrain = 1010;        // Combo10, list only
constexpr int16_t kWindSpeed = 1020;      // Combo11, editable
constexpr int16_t kHeavySnow = 1030;      // check box
constexpr int16_t kSnowLoads = 1040;      // Text12(0..1)
constexpr int16_t kBuilding = 1050;       // Text13(0..2)
constexpr int16_t kShowGrade = 1060;      // check box
constexpr int16_t kWindGrade = 1070;      // Combo24, list only
constexpr int16_t kSurvey = 2010;         // CheckJiban(0..9)
constexpr int16_t kSoil = 2020;           // Text20
constexpr int16_t kFoundation = 3010;     // Combo70, list only
constexpr int16_t kStrip = 3020;          // Text41(0..3)
constexpr int16_t kMat = 3030;            // Text42(0..4)
constexpr int16_t kSlab = 3040;           // Text43(0..2)
constexpr int16_t kRebarGrade = 4010;     // Option12(0..2)
constexpr int16_t kRebar = 4020;          // Text31(0..5)
constexpr int16_t kConcreteGrade = 4030;  // Option13(0..4)
constexpr int16_t kConcrete = 4040;       // Text32(0..9)
constexpr int16_t kSpecies = 5010;        // the species grid
constexpr int16_t kReduction = 6010;      // Combo80(0..2), editable
constexpr int16_t kCreep = 6020;          // Text71
constexpr int16_t kDeflection = 6030;     // Text72(0..11)
}  // namespace general_item

class GeneralItemsForm {
  public:
    static constexpr int kGridRows = 12;
    static constexpr int kGridCells = 10;
    // Twips of the grid: the column edges of the cell picture and the row height.
    static constexpr std::array<int32_t, kGridCells + 1> kColumnEdges = {
        0, 1782, 2502, 3222, 3942, 4662, 5382, 6102, 6822, 8172, 9522};
    static constexpr int32_t kRowHeight = 360;

    // Form load: the lists, the data into the controls, the window flag on.
    void Load();
    // Unload: the window flag off.
    void Unload();
    // The data into every control; stores nothing (a foundation kind outside 1..2 becomes 1).
    void ShowGeneralItemsInForm();

    // ---- the controls as the window shows them ----
    // Text boxes and editable lists by item code and index (-1 for single controls).
    const std::string& Text(int16_t item, int16_t index = -1) const;
    // How many boxes an item code has (0 for codes that are no boxes, 1 for a single box).
    static int BoxCount(int16_t item);
    // The items of a list (1010, 1020, 1070, 3010, 6010) and its chosen position (-1 none).
    const std::vector<std::string>& ListItems(int16_t item) const;
    int16_t ListIndex(int16_t item, int16_t index = -1) const;
    // Check boxes (1030, 1060, 2010 with index) and the chosen option (4010, 4030).
    int16_t CheckValue(int16_t item, int16_t index = -1) const;
    int16_t OptionIndex(int16_t item) const;
    const std::array<std::string, 10>& SurveyCaptions() const { return surveyCaptions_; }

    // Only the long-term snow caption and box follow "多雪地域"; the short-term ones stay.
    bool LongSnowVisible() const { return heavySnowChecked_; }
    // The foundation page: captions of Label41(0..4), which box set shows, the figure.
    const std::array<std::string, 5>& FoundationCaptions() const { return foundationCaptions_; }
    bool FifthCaptionVisible() const { return matShown_; }
    bool StripBoxesVisible() const { return !matShown_; }
    bool MatBoxesVisible() const { return matShown_; }
    bool FoundationFigureVisible() const { return !matShown_; }

    // ---- the events of the controls (each stores, as the control's change event does) ----
    void TypeText(int16_t item, int16_t index, const std::string& text);
    // A list's item chosen (-1: no selection); an editable list also takes the item's text.
    void ChooseListItem(int16_t item, int16_t index, int16_t position);
    void SetCheck(int16_t item, int16_t index, int16_t value);
    void ClickOption(int16_t item, int16_t index);

    // Copies one control into the data, then marks the data changed. Index -1 for single
    // controls. Nothing at all while the window fills its controls.
    void StoreGeneralItem(int16_t item, int16_t index = -1);
    // Whether a box, or a cell of the species grid (rows 1..12, cells 1..9), holds a text that
    // is no number: it was not stored.
    bool Wrong(int16_t item, int16_t index = -1) const;
    // What a box takes, for its refusal (sub_box_rules.h).
    static core::BoxRule Rule(int16_t item, int16_t index = -1);
    bool WrongCell(int row, int cell) const;

    // ---- reset buttons ----
    void ResetSpecies();   // "初期化" of the grid
    void ResetRebar();     // "初期化" of the rebar table
    void ResetConcrete();  // "初期化" of the concrete table

    // ---- the species grid ----
    // The cell text, rows 1..12, cells 0..9.
    const std::string& Cell(int row, int cell) const;
    int CurrentRow() const { return row_; }
    int CurrentColumn() const { return column_; }  // 1..10; column c shows cell c - 1
    // Fills the grid from the working species table.
    void FxTextSet();
    // The mouse released at (x, y) twips in the cell picture: the cell chosen; true when the
    // editor opens on it (never on a row outside 1..12).
    bool MouseUp(float x, float y);
    // The editor over the current cell: its rectangle in twips and the text it starts with.
    struct EditorPlace {
        int32_t left, top, width, height;
        std::string text;
    };
    EditorPlace EditorAt() const;
    // A keystroke in the editor: the cell takes the text (line breaks removed), the whole grid
    // goes into the data.
    void EditCell(const std::string& text);
    // Where the focus goes by Tab and Shift+Tab around and through the grid: into the editor on
    // the current cell, or to the reset button.
    enum class GridStop { Editor, ResetButton };
    GridStop TabIntoGrid();        // Tab from the control before the grid
    GridStop BackTabIntoGrid();    // Shift+Tab from the reset button
    GridStop TabFromEditor();      // Tab in the editor
    GridStop BackTabFromEditor();  // Shift+Tab in the editor

    // Drawing of the grid on a surface in twips: the header, the row numbers, the cells.
    static constexpr int32_t kHeaderHeight = 720;
    static constexpr int32_t kNumberWidth = 600;
    void PaintGrid(platform::PrinterSurface& s) const;
    // Width and height of that drawing in twips.
    static int32_t GridWidth() { return kNumberWidth + kColumnEdges[kGridCells]; }
    static int32_t GridHeight() { return kHeaderHeight + kGridRows * kRowHeight; }

  private:
    // The store of one control; throws core::InvalidBoxValue for a text that is no number.
    // An item of no control is an internal fault (core::ShowFatalError).
    void StoreControl(int16_t item, int16_t index);
    // The same for the controls of each page: the site's (wind, snow, building, ground), the
    // foundation's (its kind and sizes, bars, concrete), the members' tables (species grid,
    // section reductions, creep, deflection limits).
    void StoreSiteControl(int16_t item, int16_t index);
    void StoreFoundationControl(int16_t item, int16_t index);
    void StoreMemberTableControl(int16_t item, int16_t index);
    // Every cell of the species grid; a cell holding no number keeps its value and is marked.
    void StoreSpeciesGrid();
    std::string& TextRef(int16_t item, int16_t index);
    void SetBoxText(int16_t item, int16_t index, const std::string& text);
    void ShowFoundationFields();
    void DrawGridCell(int cell, int row, const std::string& text);
    void DrawRow(int row, const std::string& name, const std::array<float, 9>& values,
                 bool fromReset);

    std::set<std::pair<int16_t, int16_t>>
        wrong_;                 // (item, index); grid cells (5010, row * 10 + cell)
    bool loading_ = false;      // GeneralFormLoading
    bool gridLoading_ = false;  // GridEditLoading
    std::array<std::array<std::string, kGridCells>, kGridRows + 1> cells_{};
    int row_ = 1, column_ = 1;

    std::string windSpeed_;
    std::array<std::string, 2> snow_;
    std::array<std::string, 3> building_;
    std::string soil_;
    std::array<std::string, 4> strip_;
    std::array<std::string, 5> mat_;
    std::array<std::string, 3> slab_;
    std::array<std::string, 6> rebar_;
    std::array<std::string, 10> concrete_;
    std::array<std::string, 3> reduction_;
    std::string creep_;
    std::array<std::string, 12> deflection_;
    std::string none_;

    int16_t terrain_ = -1, windGrade_ = -1, foundation_ = -1;
    std::array<int16_t, 3> reductionIndex_{-1, -1, -1};
    int16_t windSpeedIndex_ = -1;
    bool heavySnowChecked_ = false;
    int16_t showGrade_ = 0;
    std::array<int16_t, 10> survey_{};
    int16_t rebarGrade_ = 0, concreteGrade_ = 0;
    bool matShown_ = false;
    std::array<std::string, 5> foundationCaptions_;
    std::array<std::string, 10> surveyCaptions_;
    std::vector<std::string> terrainItems_, windItems_, gradeItems_, foundationItems_,
        reductionItems_, noItems_;
};

}  // namespace sub
