// The toolbar pictures of both programs: every button shows a line pictogram of its own within
// the 24 x 24 button, and its tooltip names it. The sub program's buttons take the main
// program's pictures for the commands both have. (How an icon is drawn from a pictogram is
// tested with the main program's windows.)
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "shell/menus.h"
#include "shell/toolbar_pictures.h"
#include "sub/program/sub_window_tables.h"

namespace {

// A button as the test meets it: its tooltip and picture; separators are left out.
struct ToolbarButtonPicture {
    std::string tooltip;
    app::ToolbarPicture picture;
};

std::vector<ToolbarButtonPicture> MainToolbarButtons() {
    std::vector<ToolbarButtonPicture> buttons;
    for (const app::ToolbarButtonDef& b : app::ToolbarDefinitions()) {
        if (b.separator) {
            EXPECT_EQ(app::MainToolbarPicture(b.index), app::ToolbarPicture::None)
                << "separator " << b.index;
            continue;
        }
        buttons.push_back({b.tooltip, app::MainToolbarPicture(b.index)});
    }
    return buttons;
}

std::vector<ToolbarButtonPicture> SubToolbarButtons() {
    std::vector<ToolbarButtonPicture> buttons;
    for (const sub::SubToolbarButton& b : sub::SubToolbarDefinitions())
        if (!b.separator) buttons.push_back({b.tooltip, app::SubToolbarPicture(b.image)});
    return buttons;
}

// The line work as text, to tell two pictures apart.
std::string PictogramOutline(const app::Pictogram& p) {
    std::string s;
    for (const auto& stroke : p.strokes) {
        for (const auto& point : stroke.points)
            s += std::to_string(point.x) + "," + std::to_string(point.y) + " ";
        s += stroke.closed ? "| " : "/ ";
    }
    for (const auto& dot : p.dots)
        s += "o" + std::to_string(dot.centre.x) + "," + std::to_string(dot.centre.y) + " ";
    return s;
}

bool PictogramInsideButton(const app::Pictogram& p) {
    auto in = [](float v, float margin) { return v - margin >= 0 && v + margin <= 24; };
    for (const auto& stroke : p.strokes)
        for (const auto& point : stroke.points)
            if (!in(point.x, 0) || !in(point.y, 0)) return false;
    for (const auto& dot : p.dots)
        if (!in(dot.centre.x, dot.radius) || !in(dot.centre.y, dot.radius)) return false;
    return true;
}

TEST(ToolbarPictures, EveryButtonOfBothProgramsHasAPictogramOfItsOwnWithinTheButton) {
    struct Case {
        const char* program;
        std::function<std::vector<ToolbarButtonPicture>()> buttons;
    };
    const Case cases[] = {{"tml", MainToolbarButtons}, {"tmlsub", SubToolbarButtons}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const std::vector<ToolbarButtonPicture> buttons = c.buttons();
        ASSERT_FALSE(buttons.empty());
        std::set<std::string> outlines;
        for (const ToolbarButtonPicture& b : buttons) {
            SCOPED_TRACE(b.tooltip);
            EXPECT_NE(b.tooltip, "") << "the tooltip names the button";
            EXPECT_NE(b.picture, app::ToolbarPicture::None);
            const app::Pictogram& p = app::PictogramOf(b.picture);
            EXPECT_GE(p.strokes.size() + p.dots.size(), 2u);
            EXPECT_TRUE(PictogramInsideButton(p));
            EXPECT_TRUE(outlines.insert(PictogramOutline(p)).second)
                << "another button has the same picture";
        }
    }
    // The commands both programs have look the same in both: open and save.
    EXPECT_EQ(app::SubToolbarPicture(3), app::MainToolbarPicture(6));
    EXPECT_EQ(app::SubToolbarPicture(5), app::MainToolbarPicture(10));
}

}  // namespace
