#include "core/fatal_error.h"

#include <gtest/gtest.h>

#include "platform/ui.h"

TEST(FatalError, RecordsTheBoxAndReturns) {
    platform::SetUi(nullptr);
    core::ShowFatalError(212);
    auto* ui = platform::headless();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->Shown().size(), 1u);
    EXPECT_EQ(ui->Shown()[0].text, "致命的エラー F212");
    EXPECT_EQ(ui->Shown()[0].buttons, platform::BoxButtons::Ok);
    EXPECT_EQ(ui->Shown()[0].icon, platform::BoxIcon::None);
}
