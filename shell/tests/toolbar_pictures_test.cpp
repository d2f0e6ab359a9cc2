// The toolbar pictures drawn as icons: the line work in the pen's colour on a clear ground.
// That every button of both programs has a pictogram of its own is tested with the sub
// program (sub/program/tests/toolbar_pictures_test.cpp), which sees both toolbars.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <set>

#include "shell/qt_support_qt.h"
#include "shell/tests/qt_test_app.h"
#include "shell/toolbar_pictures.h"

namespace {

TEST(ToolbarIcons, TheIconShowsTheLineWorkInThePenOnAClearGround) {
    apptest::QtApp();
    const QColor pen(0, 0, 128);
    std::set<QByteArray> images;
    for (const app::ToolbarPicture picture :
         {app::ToolbarPicture::Open, app::ToolbarPicture::Save, app::ToolbarPicture::CalculateAll,
          app::ToolbarPicture::FramingPlan, app::ToolbarPicture::Results}) {
        const QImage image =
            app::PictogramIcon(app::PictogramOf(picture), pen).pixmap(24, 24).toImage();
        ASSERT_EQ(image.size(), QSize(24, 24));
        int ink = 0, clear = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() == 0)
                    ++clear;
                else if (c.alpha() > 128) {
                    ++ink;
                    // In the pen's colour (antialiased edges within a step or two).
                    EXPECT_NEAR(c.red(), pen.red(), 3);
                    EXPECT_NEAR(c.green(), pen.green(), 3);
                    EXPECT_NEAR(c.blue(), pen.blue(), 3);
                }
            }
        EXPECT_GT(ink, 20);
        EXPECT_GT(clear, 24 * 24 / 4) << "a clear ground";
        images.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()),
                                 static_cast<int>(image.sizeInBytes())));
    }
    EXPECT_EQ(images.size(), 5u);
}

}  // namespace
