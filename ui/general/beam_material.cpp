/*
 * Lets a user pick timber kinds for twelve rows and writes the picks back to the general items.
 * The constructor turns stored values into list indexes, Select changes only the form's copies,
 * and Accept turns them back into stored values. Both conversions treat row 0 apart because its
 * list has no "なし", so they must be changed together.
 */
#include "ui/general/beam_material.h"

#include "core/app_services.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "ui/general/page_support.h"

namespace uigeneral {

namespace beammaterial {

// With "なし" in front, a list index equals the stored value: 0 is none and 3 is the third kind.
std::vector<std::string> Kinds(bool withNone) {
    std::vector<std::string> kinds;
    if (withNone) kinds.push_back("なし");
    for (const std::string& name : HexKindNames()) kinds.push_back(name);
    return kinds;
}

}  // namespace beammaterial

BeamMaterialForm::BeamMaterialForm() {
    const auto& kinds = core::general().BeamTimberKinds;
    for (int row = 0; row < kRows; ++row) {
        const int value = kinds[static_cast<std::size_t>(row)];
        // Row 0 stores 3 for list index 2. A stored 0 gives -1 here, which the range test turns
        // into 0.
        const int index = row == 0 ? value - 1 : value;
        const int count = static_cast<int>(Choices(row).size());
        selected_[static_cast<std::size_t>(row)] = index >= 0 && index < count ? index : 0;
    }
}

const std::vector<std::string>& BeamMaterialForm::Choices(int row) {
    static const std::vector<std::string> first = beammaterial::Kinds(false);
    static const std::vector<std::string> further = beammaterial::Kinds(true);
    return row == 0 ? first : further;
}

std::string BeamMaterialForm::Label(int row) {
    if (row == 0) return "材種";
    const auto& grades = core::choiceLists().GradeNames;
    // Rows 10 and 11 are put together digit by digit: 11 takes grades[1] twice.
    const std::string number = row < 10 ? grades[static_cast<std::size_t>(row)]
                                        : grades[static_cast<std::size_t>(row / 10)] +
                                              grades[static_cast<std::size_t>(row % 10)];
    return "変更する材種" + number;
}

void BeamMaterialForm::Accept() {
    auto& kinds = core::general().BeamTimberKinds;
    for (int row = 0; row < kRows; ++row) {
        const int index = selected_[static_cast<std::size_t>(row)];
        kinds[static_cast<std::size_t>(row)] = static_cast<int16_t>(row == 0 ? index + 1 : index);
    }
    // Runs on each accept, even when no selection was changed.
    core::InvalidateResults(0);
}

}  // namespace uigeneral
