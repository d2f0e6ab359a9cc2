#include "ui/common/lazy_icon_qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "ui/common/program_identity_qt.h"

namespace {

void NeedApp() {
    static int argc = 1;
    static char name[] = "lazy_icon_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = qApp ? qApp : new QApplication(argc, argv);
    (void)app;
}

QImage Picture(const char* program, int size) {
    return QImage(QStringLiteral(":/icons/%1-%2.png")
                      .arg(QLatin1String(program), QString::number(size)))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Nothing is made while the icon is only handed round (copied, given to a window, asked whether
// it is null); the first drawing or question makes it, once for every copy.
TEST(LazyIconTest, IsMadeOnceWhenFirstAskedAndNotBefore) {
    NeedApp();
    int made = 0;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    const QIcon icon = ui::LazyIcon([&made, red] {
        ++made;
        return QIcon(red);
    });
    QIcon copy = icon;
    QWidget window;
    window.setWindowIcon(copy);
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(copy.availableSizes(), QList<QSize>{QSize(16, 16)});
    EXPECT_EQ(made, 1);
    EXPECT_EQ(icon.pixmap(16, 16).toImage(), red.toImage());
    EXPECT_EQ(window.windowIcon().pixmap(16, 16).toImage(), red.toImage());
    EXPECT_EQ(made, 1);
}

// The program's icon decodes its pictures when first asked; what it then shows is the built-in
// pictures themselves, in both sizes, drawn or taken as pixmaps, and the same through a copy.
TEST(ProgramIconTest, ShowsTheBuiltInPicturesOfEachProgram) {
    NeedApp();
    for (const char* program : {"tml", "tmlsub"}) {
        SCOPED_TRACE(program);
        const QIcon icon = ui::ProgramIcon(program);
        const QIcon copy = icon;
        EXPECT_FALSE(icon.isNull());
        EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(48, 48), QSize(256, 256)}));
        for (int size : {48, 256}) {
            const QImage picture = Picture(program, size);
            ASSERT_FALSE(picture.isNull());
            EXPECT_EQ(icon.pixmap(size, size).toImage().convertToFormat(picture.format()), picture);
            EXPECT_EQ(copy.pixmap(size, size).toImage().convertToFormat(picture.format()), picture);
            QImage drawn(size, size, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::transparent);
            {
                QPainter painter(&drawn);
                icon.paint(&painter, QRect(0, 0, size, size));
            }
            EXPECT_EQ(drawn, picture);
        }
        // A size between the two is the larger picture scaled down, as for any icon of files.
        QIcon files;
        files.addFile(QStringLiteral(":/icons/%1-48.png").arg(QLatin1String(program)));
        files.addFile(QStringLiteral(":/icons/%1-256.png").arg(QLatin1String(program)));
        EXPECT_EQ(icon.pixmap(100, 100).toImage(), files.pixmap(100, 100).toImage());
        EXPECT_EQ(icon.actualSize(QSize(100, 100)), files.actualSize(QSize(100, 100)));
    }
}

}  // namespace
