#pragma once
// Shared checks of the general-items form tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/general_items.h"
#include "datafile/tests/file_test_util.h"
#include "ui/general/general_form.h"

namespace formtest {

struct RefusedStore {
    int code, index;
    int number;  // the error box's number
};

// Each store shows its own error number, stores nothing and still marks the results invalid.
inline void ExpectRefusedStores(uigeneral::GeneralForm& form,
                                const std::vector<RefusedStore>& cases) {
    for (const RefusedStore& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.index));
        core::app().DataModified = 0;
        platform::headless()->Clear();
        const core::GeneralItems before = core::general();
        form.StoreItem(c.code, c.index);
        EXPECT_TRUE(core::general() == before);
        EXPECT_EQ(core::app().DataModified, -1);
        ASSERT_EQ(filetest::BoxTexts().size(), 1u);
        EXPECT_EQ(filetest::BoxTexts()[0], "致命的エラー F" + std::to_string(c.number));
    }
}

}  // namespace formtest
