#pragma once
// The CSV output dialog ("CSV ファイルの出力") of the insiders' menu without its window: four
// boxes, one per report list, all ticked whenever the dialog opens. OK hides the dialog, sums
// the bits of the ticked boxes and, when the sum is not 0, hands it to the export; cancel and
// Esc only close it. Nothing is kept between openings.
#include <array>
#include <cstdint>
#include <functional>

namespace app {

class CsvDialog {
  public:
    static constexpr int kBoxes = 4;
    // Caption and list bit of each box (report/report_csv.h bits).
    struct Box {
        const char* caption;
        int16_t bit;
    };
    static const std::array<Box, kBoxes>& Boxes();

    // The export the sum goes to (app::ExportReportCsv with the main window's file host).
    explicit CsvDialog(std::function<void(int16_t bits)> exportLists);

    void Open();  // every box ticked, shown
    void SetTicked(int box, bool ticked);
    bool Ticked(int box) const;
    bool Visible() const { return visible_; }
    // The sum of the ticked boxes' bits.
    int16_t Bits() const;
    void ClickOk();
    void ClickCancel();  // also Esc

  private:
    std::function<void(int16_t)> export_;
    std::array<bool, kBoxes> ticked_{};
    bool visible_ = false;
};

}  // namespace app
