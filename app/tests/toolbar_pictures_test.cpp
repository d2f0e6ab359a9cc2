// The toolbar pictures: every button of the main program's toolbar has a line pictogram of
// its own within the 24 x 24 button, drawn as an icon with ink in the pen's colour; the
// tooltips stay the buttons' names.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <set>
#include <string>
#include <vector>

#include "app/menus.h"
#include "app/qt_support_qt.h"
#include "app/tests/qt_test_app.h"
#include "app/toolbar_pictures.h"

namespace {

// The line work as text, to tell two pictures apart.
std::string Outline(const app::Pictogram& p) {
    // Points are listed in drawing order, with "|" after a closed stroke and "/" after an open
    // one. A dot adds only its centre, so pictures that differ just in a dot's radius count as the
    // same.
    std::string s;
    for (const auto& stroke : p.strokes) {
        for (const auto& point : stroke.points) s += std::to_string(point.x) + "," + std::to_string(point.y) + " ";
        s += stroke.closed ? "| " : "/ ";
    }
    for (const auto& dot : p.dots) s += "o" + std::to_string(dot.centre.x) + "," + std::to_string(dot.centre.y) + " ";
    return s;
}

// A dot must fit with its whole radius: centre 23 with radius 2 reaches 25 and fails. Strokes are
// tested by their points alone, without the width of the pen.
bool Inside(const app::Pictogram& p) {
    auto in = [](float v, float margin) { return v - margin >= 0 && v + margin <= 24; };
    for (const auto& stroke : p.strokes)
        for (const auto& point : stroke.points)
            if (!in(point.x, 0) || !in(point.y, 0)) return false;
    for (const auto& dot : p.dots)
        if (!in(dot.centre.x, dot.radius) || !in(dot.centre.y, dot.radius)) return false;
    return true;
}

TEST(ToolbarPictures, EveryMainButtonHasAPictogramOfItsOwnWithinTheButton) {
    std::set<std::string> outlines;
    int buttons = 0;
    for (const app::ToolbarButtonDef& b : app::ToolbarDefinitions()) {
        SCOPED_TRACE(b.index);
        const app::ToolbarPicture picture = app::MainToolbarPicture(b.index);
        // Separators must have no picture and are left out of the count, which is compared with
        // the number of distinct outlines at the end.
        if (b.separator) {
            EXPECT_EQ(picture, app::ToolbarPicture::None);
            continue;
        }
        EXPECT_STRNE(b.tooltip, "") << "the tooltip names the button";
        const app::Pictogram& p = app::PictogramOf(picture);
        EXPECT_GE(p.strokes.size() + p.dots.size(), 2u) << b.tooltip;
        EXPECT_TRUE(Inside(p)) << b.tooltip;
        outlines.insert(Outline(p));
        ++buttons;
    }
    EXPECT_EQ(outlines.size(), static_cast<std::size_t>(buttons)) << "two buttons share a picture";
}

TEST(ToolbarPictures, TheIconShowsTheLineWorkInThePenOnAClearGround) {
    // A QPixmap needs a running Qt application object, so this comes before any icon is drawn.
    apptest::QtApp();
    const QColor pen(0, 0, 128);
    std::set<QByteArray> images;
    for (const app::ToolbarPicture picture :
         {app::ToolbarPicture::Open, app::ToolbarPicture::Save, app::ToolbarPicture::CalculateAll,
          app::ToolbarPicture::FramingPlan, app::ToolbarPicture::Results}) {
        const QImage image = app::PictogramIcon(app::PictogramOf(picture), pen).pixmap(24, 24).toImage();
        ASSERT_EQ(image.size(), QSize(24, 24));
        int ink = 0, clear = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const QColor c = image.pixelColor(x, y);
                // Pixels with an alpha from 1 to 128 count as neither ink nor clear: they are
                // faint edges, where rounding can shift the colour by more than the tolerance
                // below.
                if (c.alpha() == 0) ++clear;
                else if (c.alpha() > 128) {
                    ++ink;
                    // In the pen's colour (antialiased edges within a step or two).
                    EXPECT_NEAR(c.red(), pen.red(), 3);
                    EXPECT_NEAR(c.green(), pen.green(), 3);
                    EXPECT_NEAR(c.blue(), pen.blue(), 3);
                }
            }
        EXPECT_GT(ink, 20);
        // At least 145 of the 576 pixels must be fully transparent, so a filled background fails.
        EXPECT_GT(clear, 24 * 24 / 4) << "a clear ground";
        // The byte array copies the pixels, so they outlive the image of this pass. Five different
        // entries at the end mean that no two icons look alike.
        images.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), static_cast<int>(image.sizeInBytes())));
    }
    EXPECT_EQ(images.size(), 5u);
}

}  // namespace
