#pragma once
// The beam-material dialog without its widgets: the kind of beams without their own (a list
// of the twelve kinds) and eleven further kinds in order ("なし" or a kind). Edits live in the
// selections until "了解" writes all twelve; "取消" drops them.
#include <array>
#include <string>
#include <vector>

namespace uigeneral {

class BeamMaterialForm {
  public:
    static constexpr int kRows = 12;

    // Selects the stored kinds; a value the list does not hold selects its first entry.
    BeamMaterialForm();

    // Row 0: "1".."9", "A".."C"; rows 1..11: "なし" first.
    static const std::vector<std::string>& Choices(int row);
    // "材種" for row 0, "変更する材種１".."変更する材種１１".
    static std::string Label(int row);

    int Selected(int row) const { return selected_[static_cast<std::size_t>(row)]; }
    void Select(int row, int listIndex) { selected_[static_cast<std::size_t>(row)] = listIndex; }

    // "了解": row 0 stores its list index + 1, the others their list index; the results become
    // invalid.
    void Accept();

  private:
    std::array<int, kRows> selected_{};
};

}  // namespace uigeneral
