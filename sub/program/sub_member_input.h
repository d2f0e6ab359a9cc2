#pragma once
// The sub program's member window "部材の入力" without its widgets: the kind chosen on the
// toolbar, the list of that kind's members with its last row "新規", the editor of one member
// (title, species, the value fields the kind has captions for, the kind's extra lists and
// options, the figure), and the list operations: new, copy, delete, move, previous and next.
// Every change goes into the member's record at once and marks the data changed.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sub {

// The controls whose changes StoreMemberItem takes.
enum class MemberControl : int16_t {
    Title,     // Text1
    Species,   // ZaisyuSelect(1..12)
    Field,     // Text10(0..9)
    SlabBars,  // Combo1
    Factor,    // Combo2
    Bars,      // ComboK(0..2)
    Fixity,    // StypeSelect(0, 1, 2, 4)
    Support,   // CcuSelect(0..2)
    Other,     // anything else: an internal error
};

namespace memberinput {
// What the window knows of a kind: the bending increase factor, a ground beam's boxes, a
// species, the figure file.
bool UsesFactor(int16_t kind);
bool IsGroundBeam(int16_t kind);
bool HasSpecies(int16_t kind);
std::string FigureOfKind(int16_t kind);
}  // namespace memberinput

// The kinds the member window offers that no calculation designs (the second mat slab,
// isolated and pile footings), and what the window says when one of their members is made.
bool IsUndesignedKind(int16_t kind);
std::string UndesignedKindText(const std::string& kindName);

class MemberInputForm {
  public:
    // Adding stops at this many members of one kind; a file may hold more, listed whole.
    static constexpr int kMaxMembersOfKind = 98;

    // Opening: every kind starts at row 1, no kind chosen, the window flag on.
    void Open();
    // Closing: the window flag off.
    void Close();

    // ---- toolbar and list ----
    void ChooseKind(int16_t kind);
    int16_t Kind() const { return kind_; }
    const std::string& KindName() const { return kindName_; }
    // How many members of the data are of `kind`: the window marks the kinds that hold any.
    static int32_t MembersOfKind(int16_t kind);
    // The first kind in the toolbar's order that holds a member, 0 when none does.
    static int16_t FirstKindWithMembers();
    int16_t CurrentRow() const { return row_; }
    struct ListRow {
        std::string label;
        std::string title;
    };
    // The rows of the list, the last one "新規"; row n of the window is entry n - 1.
    const std::vector<ListRow>& Rows() const { return rows_; }
    int16_t RowCount() const { return static_cast<int16_t>(rows_.size()); }
    // 1-based, -1 when no row is selected.
    int16_t SelectedRow() const { return selected_; }
    // The member of a row, -1 for "新規" and rows outside the list.
    int32_t MemberOfRow(int16_t row) const;
    // Refills the list for the current kind and selects `row` (the "新規" row when beyond it).
    void FillMemberList(int16_t row);
    // A click on a row: "新規" hides the editor, a member row shows its member.
    void ClickRow(int16_t row);

    // ---- the editor ----
    bool EditorVisible() const { return editorVisible_; }
    bool PreviousEnabled() const { return previousEnabled_; }
    bool NextEnabled() const { return nextEnabled_; }
    // Kind name, a blank and the row.
    const std::string& Heading() const { return heading_; }
    const std::string& Title() const { return title_; }
    struct FieldView {
        bool visible = false;
        bool enabled = true;
        int slot = -1;  // the line of the editor it stands on, from 0
        std::string caption;
        std::string text;
        bool wrong = false;  // the text is no number: not stored
    };
    const std::array<FieldView, 10>& Fields() const { return fields_; }
    // The extra lines of a kind: line -1 when hidden.
    int SlabBarsSlot() const { return slabBarsSlot_; }
    int FactorSlot() const { return factorSlot_; }
    int BarsSlot(int k) const { return barsSlot_[static_cast<size_t>(k)]; }
    int16_t SlabBarsIndex() const { return slabBarsIndex_; }
    const std::string& FactorText() const { return factorText_; }
    bool FactorWrong() const { return factorWrong_; }
    // Whether a box of the member shown holds a text that is no number (another member must
    // not be shown over it).
    bool HasWrongBox() const;
    int16_t BarsIndex(int k) const { return barsIndex_[static_cast<size_t>(k)]; }
    static const std::vector<std::string>& SlabBarItems();
    static const std::vector<std::string>& FactorItems();
    static const std::vector<std::string>& MainBarItems();
    static const std::vector<std::string>& StirrupItems();
    bool SpeciesFrameVisible() const { return speciesFrame_; }
    bool FixityFrameVisible() const { return fixityFrame_; }
    bool SupportFrameVisible() const { return supportFrame_; }
    int16_t SpeciesOption() const { return species_; }
    int16_t FixityOption() const { return fixity_; }    // -1 none
    int16_t SupportOption() const { return support_; }  // -1 none
    // The figure template of the kind ("OKA0.WMF"), empty for a kind without one.
    const std::string& FigureName() const { return figure_; }

    // ---- the events of the controls ----
    void TypeTitle(const std::string& text);
    void ClickSpecies(int16_t option);
    void TypeField(int16_t field, const std::string& text);
    void ChooseSlabBars(int16_t position);
    void TypeFactor(const std::string& text);
    void ChooseFactor(int16_t position);
    void ChooseBars(int16_t list, int16_t position);
    void ClickFixity(int16_t option);
    void ClickSupport(int16_t option);
    // Stores one changed control into the member of the current row and marks the data
    // changed; a control that does not fit the kind shows an internal error and stores nothing.
    void StoreMemberItem(MemberControl item, int16_t index);

    // ---- list operations ----
    void NewMember();
    void CopyMember();
    void DeleteSelectedMember();
    // `direction` 0 one row up, 1 one row down.
    void MoveMember(int16_t direction);
    void PreviousMember();
    void NextMember();

  private:
    void ShowMemberInForm(int32_t index);
    void ShowMember();
    void ShowMemberEditor(bool visible);
    // Boxes 0 and 4 are offered, or as the support allows when the kind has one.
    void EnableGroundBeamFields(bool bySupport);
    bool IsMemberRow(int16_t row) const { return row >= 1 && row < RowCount(); }
    bool AddRefused();
    void AfterAdding(int16_t rowsBefore);

    int16_t kind_ = 0;
    std::string kindName_;
    int16_t row_ = 1;
    int16_t selected_ = -1;
    std::array<int16_t, 26> lastRowByKind_{};
    std::vector<ListRow> rows_;
    std::vector<int32_t> rowMap_;  // entry 0 unused
    bool filling_ = false;

    bool editorVisible_ = false;
    bool previousEnabled_ = false, nextEnabled_ = false;
    std::string heading_, title_;
    std::array<FieldView, 10> fields_{};
    int slabBarsSlot_ = -1, factorSlot_ = -1;
    std::array<int, 3> barsSlot_{-1, -1, -1};
    int16_t slabBarsIndex_ = -1;
    std::string factorText_;
    bool factorWrong_ = false;
    std::array<int16_t, 3> barsIndex_{-1, -1, -1};
    bool speciesFrame_ = false, fixityFrame_ = false, supportFrame_ = false;
    int16_t species_ = 1, fixity_ = -1, support_ = -1;
    std::string figure_;
};

}  // namespace sub
