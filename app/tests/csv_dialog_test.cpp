// The CSV output dialog without its window: the sum handed to the export for every pattern of
// ticks, nothing exported for an empty sum or a cancel, every box ticked again at each opening.
#include "app/csv_dialog.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CsvDialogCalls {
    std::vector<int16_t> exported;
    app::CsvDialog dialog{[this](int16_t bits) { exported.push_back(bits); }};
};

TEST(CsvDialog, OkHandsTheSumOfTheTickedBoxesToTheExport) {
    // Box i stands for bit 2^i; every pattern of the four boxes.
    for (int pattern = 0; pattern < 16; ++pattern) {
        SCOPED_TRACE(pattern);
        CsvDialogCalls c;
        c.dialog.Open();
        for (int box = 0; box < app::CsvDialog::kBoxes; ++box)
            c.dialog.SetTicked(box, (pattern >> box & 1) != 0);
        EXPECT_EQ(c.dialog.Bits(), pattern);
        c.dialog.ClickOk();
        EXPECT_FALSE(c.dialog.Visible());
        if (pattern == 0)
            EXPECT_TRUE(c.exported.empty());  // nothing ticked: no file is asked for
        else
            EXPECT_EQ(c.exported, std::vector<int16_t>{static_cast<int16_t>(pattern)});
    }
}

TEST(CsvDialog, CancelExportsNothingAndAReopenedDialogIsAllTicked) {
    CsvDialogCalls c;
    c.dialog.Open();
    EXPECT_TRUE(c.dialog.Visible());
    EXPECT_EQ(c.dialog.Bits(), 15);
    c.dialog.SetTicked(1, false);
    c.dialog.SetTicked(3, false);
    c.dialog.ClickCancel();
    EXPECT_FALSE(c.dialog.Visible());
    EXPECT_TRUE(c.exported.empty());
    c.dialog.Open();
    for (int box = 0; box < app::CsvDialog::kBoxes; ++box) EXPECT_TRUE(c.dialog.Ticked(box)) << box;
    c.dialog.ClickOk();
    EXPECT_EQ(c.exported, std::vector<int16_t>{15});
}

}  // namespace
