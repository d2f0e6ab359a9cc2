// The sub program's toolbar: every button shows a line pictogram (the main program's for the
// commands both have), each button its own; the tooltips stay the buttons' names.
#include <gtest/gtest.h>

#include <set>

#include "app/toolbar_pictures.h"
#include "sub/shell/sub_window_tables.h"

namespace {

TEST(SubToolbarPictures, EveryButtonHasAPictogramOfItsOwn) {
    std::set<app::ToolbarPicture> pictures;
    int buttons = 0;
    for (const sub::SubToolbarButton& b : sub::SubToolbarDefinitions()) {
        if (b.separator) continue;
        SCOPED_TRACE(b.tooltip);
        const app::ToolbarPicture picture = app::SubToolbarPicture(b.image);
        EXPECT_NE(picture, app::ToolbarPicture::None);
        const app::Pictogram& p = app::PictogramOf(picture);
        EXPECT_GE(p.strokes.size() + p.dots.size(), 2u);
        EXPECT_STRNE(b.tooltip, "");
        pictures.insert(picture);
        ++buttons;
    }
    EXPECT_EQ(pictures.size(), static_cast<std::size_t>(buttons));
    // The commands both programs have look the same in both.
    EXPECT_EQ(app::SubToolbarPicture(3), app::MainToolbarPicture(6));
    EXPECT_EQ(app::SubToolbarPicture(5), app::MainToolbarPicture(10));
}

}  // namespace
