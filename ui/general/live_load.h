#pragma once
// The live-load dialog without its widgets: the names and the three loads (floors, columns
// and beams, seismic; N/m2) of the four user-defined uses. Edits live in the boxes until
// "了解" writes them all; "取消" drops them.
#include <array>
#include <optional>
#include <string>

namespace uigeneral {

class LiveLoadForm {
  public:
    static constexpr int kUses = 4;
    static constexpr int kKinds = 3;  // 0 floors, 1 columns and beams, 2 seismic
    static constexpr int kMaxNameChars = 40;
    static constexpr int kMaxLoadChars = 5;

    // Loads the boxes from the project.
    LiveLoadForm();

    // Use 1..4.
    std::string& Name(int use) { return names_[static_cast<std::size_t>(use - 1)]; }
    std::string& Load(int kind, int use) {
        return loads_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(use - 1)];
    }

    // "了解": every load is checked first, row by row and floor, columns and beams, seismic
    // within a row; the first that does not fit a load entry shows "入力値が不正です。" and
    // its box's name comes back (the dialog stays open, nothing is stored). Otherwise the
    // names and loads are stored, the results become invalid and nothing comes back.
    std::optional<std::string> Accept();

    // "Text0(u)" the name, "Text1(u)".."Text3(u)" the loads of kinds 0..2.
    static std::string NameBox(int use);
    static std::string LoadBox(int kind, int use);

  private:
    std::array<std::string, kUses> names_;
    std::array<std::array<std::string, kUses>, kKinds> loads_;
};

}  // namespace uigeneral
