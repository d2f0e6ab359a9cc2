// The import dialog on the offscreen display: what it shows, its tab order, typing a path and
// pressing "了解" or "取消", and a picture of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <set>

#include "core/app_state.h"
#include "core/cp932.h"
#include "platform/qt_backends.h"
#include "platform/ui.h"
#include "sub/program/sub_import_qt.h"
#include "sub/program/tests/sub_test_util.h"
#include "ui/general/tests/window_test_support.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a dialog already on screen, a temporary work folder of its own with no files in
// it, and a remembered path to a file that does not exist there. A test that imports therefore has
// to write its project file first.
class ImportDialogWindow : public subtest::SubFixture {
  protected:
    // Qt needs an application object before the first widget is built, and this runs ahead of
    // every SetUp, where the dialog is made.
    static void SetUpTestSuite() { windowtest::TestApp(); }
    void SetUp() override {
        SubFixture::SetUp();
        core::app().WorkFolder = folder.path().string() + "/";
        core::app().DataModified = 0;
        // Set before the dialog exists, because its path box starts with this path, shortened to
        // "old_house.Jdt" as it lies in the work folder.
        sub::subData().ImportedMainFile = folder / "old_house.Jdt";
        dialog = std::make_unique<sub::ImportDialogQt>();
        dialog->show();
        // Focus and key events need a window that is really up; a failure here skips the test's
        // body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    void TearDown() override {
        dialog.reset();
        // A hook set by a test may capture the fixture, as BrowseFillsTheBox does with `this`, so
        // it must not outlive the test.
        sub::subImportHooks() = {};
        SubFixture::TearDown();
    }
    subtest::TempDir folder{"sub_import_qt"};
    std::unique_ptr<sub::ImportDialogQt> dialog;
};

TEST_F(ImportDialogWindow, ShowsTheRememberedPathAndTabsInItsOrder) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ファイルのインポート"));
    EXPECT_EQ(dialog->PathBox()->text(), QStringLiteral("old_house.Jdt"));
    EXPECT_TRUE(dialog->OkButton()->isDefault());
    EXPECT_TRUE(dialog->PathBox()->hasFocus());
    // Focus starts in the path box, so four Tabs go round the whole ring and end where they began.
    QWidget* expected[] = {dialog->BrowseButton(), dialog->OkButton(), dialog->CancelButton(),
                           dialog->PathBox()};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

TEST_F(ImportDialogWindow, TypedPathImportedWithEnter) {
    // In ":GENERAL3" the fifth number, 6.5, becomes EavesHeight and the sixth, 8.5, MaxHeight.
    subtest::PutFile(folder.path() / "house.Jdt",
                     core::Utf8ToCp932(subtest::Lines({"Z02I100SD3", "Version 8.12", ":GENERAL3",
                                                       " .5  2.9  2.8  0  6.5  8.5  0 "})));
    // With the old path selected, the typed name replaces it instead of being inserted into it.
    dialog->PathBox()->selectAll();
    QTest::keyClicks(dialog->PathBox(), "house");
    // The line edit passes Return on to the dialog, which presses its default button.
    QTest::keyClick(dialog->PathBox(), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    // "(入力)" because no output file lies beside the project.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"インポートに成功しました。(入力)"}));
    EXPECT_FLOAT_EQ(sub::subData().EavesHeight, 6.5f);
    EXPECT_FLOAT_EQ(sub::subData().MaxHeight, 8.5f);
    // A name typed without an extension gets ".JDT", yet the file on disk is "house.Jdt": the
    // import finds it although the case differs.
    EXPECT_EQ(sub::subData().ImportedMainFile, folder / "house.JDT");
    EXPECT_EQ(core::app().DataModified, -1);
}

// Only OK stores the path and marks the data changed, so text typed before Cancel leaves no trace.
TEST_F(ImportDialogWindow, CancelAfterAnEditChangesNothing) {
    QTest::keyClicks(dialog->PathBox(), "x");
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(sub::subData().ImportedMainFile, folder / "old_house.Jdt");
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ImportDialogWindow, BrowseFillsTheBox) {
    // Stands in for the file chooser. The file it names is never created: browsing only fills the
    // box, and the import waits for OK.
    sub::subImportHooks().chooseFile = [this](const std::string&) {
        return folder / "sub/chosen.Jdt";
    };
    QTest::mouseClick(dialog->BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->PathBox()->text(), QStringLiteral("sub/chosen.Jdt"));
    EXPECT_TRUE(dialog->isVisible());
}

// The main project was changed and saved after its calculation. Pressing "了解" shows the box
// about the output beside it as the program shows it (a message box with its own loop): "いいえ"
// stops with nothing imported; a second import, "はい", takes the output as it is.
TEST_F(ImportDialogWindow, OutputOlderThanItsDataIsToldInARealBox) {
    const std::vector<std::string> calculated = {"Z02I100SD3", "Version 8.12", "ProgVer 8.14 r01",
                                                 ":GENERAL3", " .5  2.9  2.8  0  6.5  8.5  0 "};
    std::vector<std::string> output = calculated;
    output.insert(output.end(), {"::", ":EXT1", " 317270.7 ", " 115934 ", " 538.5 ", " 210 ",
                                 " 323.1 ", " 630 "});
    std::vector<std::string> saved = calculated;
    saved[4] = " .5  2.9  2.8  0  7  8.5  0 ";
    subtest::PutFile(folder.path() / "house.Jdt", core::Utf8ToCp932(subtest::Lines(saved)));
    subtest::PutFile(folder.path() / "house.JDO", core::Utf8ToCp932(subtest::Lines(output)));
    auto previousUi = platform::SetUi(platform::MakeQtUi());
    const std::string before = subtest::Dump(sub::subData());

    // Each box that comes up is read, then answered with the next button of `answers`; a box
    // without that button, or one more than expected, is closed (and the test then fails on
    // what was shown).
    std::vector<QString> shown;
    std::vector<QMessageBox::StandardButton> answers;
    QTimer watch;
    watch.setInterval(10);
    // A message box runs its own event loop, so importHouse() does not return while one is open.
    // This timer fires inside that loop and is what closes the box.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        shown.push_back(box->text());
        QAbstractButton* button = answers.empty() ? nullptr : box->button(answers.front());
        if (!answers.empty()) answers.erase(answers.begin());
        if (button == nullptr) {
            // Ends the box's loop, so that an unexpected box leads to a failed check and not to a
            // test that hangs.
            box->done(QMessageBox::Cancel);
            return;
        }
        QTest::mouseClick(button, Qt::LeftButton);
    });
    watch.start();
    auto importHouse = [&] {
        dialog->PathBox()->selectAll();
        QTest::keyClicks(dialog->PathBox(), "house.Jdt");
        QTest::keyClick(dialog->PathBox(), Qt::Key_Return);
    };

    // Has to be filled before importHouse(), which blocks until its boxes are answered.
    answers = {QMessageBox::No};
    importHouse();
    ASSERT_EQ(shown.size(), 1u);
    const std::string told = shown[0].toStdString();
    EXPECT_NE(told.find(folder / "house.JDO"), std::string::npos) << told;
    EXPECT_NE(told.find(folder / "house.Jdt"), std::string::npos) << told;
    EXPECT_NE(told.find("計算し直し"), std::string::npos) << told;
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(subtest::Dump(sub::subData()), before);
    EXPECT_EQ(core::app().DataModified, 0);

    dialog->show();
    // Two boxes are due this time: the question, then the closing message.
    answers = {QMessageBox::Yes, QMessageBox::Ok};
    shown.clear();
    importHouse();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].toStdString(), told);
    EXPECT_EQ(shown[1], QStringLiteral("インポートに成功しました。(入出力)"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The two files are mixed: 7 comes from the data file as saved, 323.1 from the fifth line of
    // the output's ":EXT1".
    EXPECT_FLOAT_EQ(sub::subData().EavesHeight, 7.0f);
    EXPECT_FLOAT_EQ(sub::subData().SnowLoadLong, 323.1f);
    EXPECT_EQ(core::app().DataModified, -1);
    watch.stop();
    platform::SetUi(std::move(previousUi));
}

TEST_F(ImportDialogWindow, ShowsItsCaptions) {
    dialog->PathBox()->setText(QStringLiteral("samples/two_storey_house.Jdt"));
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    EXPECT_TRUE(windowtest::HasContent(dialog->grab().toImage()));
    const std::set<QString> captions = windowtest::CaptionsBelow(dialog.get());
    for (const char* caption : {"インポートするファイル名", "参照...", "了解", "取消"})
        EXPECT_TRUE(captions.count(QString::fromUtf8(caption))) << caption;
}

}  // namespace
