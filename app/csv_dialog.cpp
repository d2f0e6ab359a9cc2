/*
 * Holds the ticks of the CSV dialog without any window and turns them into one bit sum when OK is
 * clicked. A box is known by its index alone, which picks its caption and bit from the table and
 * its tick from the array.
 */
#include "app/csv_dialog.h"

#include <utility>

#include "report/report_csv.h"

namespace app {

const std::array<CsvDialog::Box, CsvDialog::kBoxes>& CsvDialog::Boxes() {
    namespace bits = report::report_csv;
    static const std::array<Box, kBoxes> boxes = {{
        {"3.1.2. (1)鉛直荷重算定", bits::kLoadTakeDown},
        {"3.1.2. (2)柱の鉛直軸力一覧", bits::kAxialForces},
        {"5.1.   (3)柱検定一覧表", bits::kColumnChecks},
        {"5.2.   (3)梁検定一覧表", bits::kBeamChecks},
    }};
    return boxes;
}

CsvDialog::CsvDialog(std::function<void(int16_t bits)> exportLists)
    : export_(std::move(exportLists)) {}

void CsvDialog::Open() {
    ticked_.fill(true);
    visible_ = true;
}

void CsvDialog::SetTicked(int box, bool ticked) {
    // An index outside the four boxes throws std::out_of_range, a negative one too, as the cast
    // makes it huge.
    ticked_.at(static_cast<size_t>(box)) = ticked;
}

bool CsvDialog::Ticked(int box) const {
    return ticked_.at(static_cast<size_t>(box));
}

int16_t CsvDialog::Bits() const {
    int16_t sum = 0;
    // With the first and third boxes ticked the sum is kLoadTakeDown + kColumnChecks.
    for (size_t i = 0; i < ticked_.size(); ++i)
        if (ticked_[i]) sum = static_cast<int16_t>(sum + Boxes()[i].bit);
    return sum;
}

void CsvDialog::ClickOk() {
    // The dialog is out of the way before the export asks for the file.
    visible_ = false;
    const int16_t bits = Bits();
    if (bits != 0 && export_) export_(bits);
}

void CsvDialog::ClickCancel() {
    visible_ = false;
}

}  // namespace app
