// The general-items window and the allowable-stress dialog on the offscreen display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "core/app_state.h"
#include "core/general_items.h"
#include "core/text.h"
#include "datafile/tests/file_test_util.h"
#include "core/cp932.h"
#include "datafile/datafile_state.h"
#include "datafile/read_file.h"
#include "datafile/write_file.h"
#include "ui/general/allowable_stress_qt.h"
#include "ui/general/general_window_qt.h"
#include "ui/general/tests/window_test_support.h"

namespace fs = std::filesystem;

namespace {

class GeneralWindowQt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { windowtest::TestApp(); }
    void SetUp() override {
        filetest::InstallHeadless();
        filetest::ResetModel();
        core::app().DataModified = 0;
        window = std::make_unique<uigeneral::GeneralItemsWindow>([this](QKeyEvent* key) {
            if (key->key() != Qt::Key_F5) return false;
            ++calculations;
            return true;
        });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->Refill();
    }
    void TearDown() override { window.reset(); }
    template <class T>
    T* Control(const char* name) {
        return qobject_cast<T*>(window->Control(name));
    }
    std::unique_ptr<uigeneral::GeneralItemsWindow> window;
    int calculations = 0;
};

TEST_F(GeneralWindowQt, KeysTypedReachTheDataAndTheKeyMapComesFirst) {
    window->Tabs()->setCurrentIndex(0);
    auto* soil = Control<QLineEdit>("Text11");
    ASSERT_NE(soil, nullptr);
    soil->setFocus();
    soil->selectAll();
    QTest::keyClicks(soil, "12.5");
    EXPECT_FLOAT_EQ(core::general().SoilBearingCapacity, 12.5f);
    QTest::keyClick(soil, Qt::Key_F5);
    EXPECT_EQ(calculations, 1);
    EXPECT_EQ(soil->text(), QStringLiteral("12.5"));

    // Unticking the heavy-snow box hides the reductions.
    auto* snow = Control<QCheckBox>("HeavySnowCheck");
    snow->setChecked(true);
    EXPECT_TRUE(Control<QComboBox>("Combo14(0)")->isVisibleTo(window.get()));
    snow->setChecked(false);
    EXPECT_EQ(core::general().HeavySnowArea, 0);
    EXPECT_FALSE(Control<QComboBox>("Combo14(0)")->isVisibleTo(window.get()));
    EXPECT_FALSE(Control<QLineEdit>("SnowWText")->isVisibleTo(window.get()));
}

TEST_F(GeneralWindowQt, ActivationRefillsWithoutStoring) {
    core::general().SoilBearingCapacity = 77;
    core::app().DataModified = 0;
    window->Refill();
    EXPECT_EQ(Control<QLineEdit>("Text11")->text(), QStringLiteral("77"));
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_TRUE(platform::headless()->Shown().empty());
}

TEST_F(GeneralWindowQt, CtrlASelectsTheMaterialsText) {
    window->Tabs()->setCurrentIndex(5);
    auto* text = Control<QPlainTextEdit>("Text60");
    ASSERT_NE(text, nullptr);
    text->setFocus();
    text->setPlainText(QStringLiteral("abc\ndef"));
    EXPECT_EQ(core::general().SpecialLoadText, "abc\r\ndef");
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(text->textCursor().selectedText().size(), 7);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("abc\ndef"));
    QTextCursor c = text->textCursor();
    c.clearSelection();
    text->setTextCursor(c);
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(text->textCursor().selectedText().isEmpty());
}

TEST_F(GeneralWindowQt, PicturesOfEveryPage) {
    window->resize(900, 640);
    core::general().ProjectTexts[0] = "木造２階建て住宅";
    core::general().HeavySnowArea = -1;
    core::general().FoundationKind = 2;
    core::general().SecondaryDesign = 1;
    window->Refill();
    for (int page = 0; page < window->Tabs()->count(); ++page) {
        SCOPED_TRACE(page);
        window->Tabs()->setCurrentIndex(page);
        QApplication::processEvents();
        const QImage image = window->grab().toImage();
        const fs::path file = windowtest::PictureFolder("general_window_pictures") / ("page_" + std::to_string(page + 1) + ".png");
        ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
        EXPECT_TRUE(windowtest::HasContent(image));
        EXPECT_EQ(window->Tabs()->tabText(page).toStdString(), uigeneral::TabCaptions()[static_cast<std::size_t>(page)]);
    }
    const auto captions = windowtest::CaptionsBelow(window.get());
    for (const char* caption : {"物件名", "地盤許容応力度(kN/m2)", "多雪地域", "使用材料", "地業",
                                "１階床重量      (kN)", "設定...", "２次設計を行う"})
        EXPECT_TRUE(captions.count(QString::fromUtf8(caption))) << caption;
}

TEST_F(GeneralWindowQt, AllowableStressDialogPictureAndKeys) {
    core::general().TimberStrengthTable[1].Name = "米松(無等級)";
    core::general().TimberStrengthTable[1].Strengths[0] = 2220;
    uigeneral::AllowableStressDialog dialog(window.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("許容応力度の設定"));
    const QImage image = dialog.grab().toImage();
    ASSERT_TRUE(image.save(QString::fromStdString((windowtest::PictureFolder("general_window_pictures") / "fxsetform.png").string())));
    EXPECT_TRUE(windowtest::HasContent(image));
    const auto captions = windowtest::CaptionsBelow(&dialog);
    for (const char* caption : {"了解", "取消", "初期化"})
        EXPECT_TRUE(captions.count(QString::fromUtf8(caption))) << caption;
    EXPECT_EQ(dialog.Grid()->item(0, 1)->text(), QStringLiteral("22.2"));
    EXPECT_EQ(dialog.Grid()->verticalHeaderItem(11)->text(), QStringLiteral("C"));

    // Tab from "初期化" opens the editor on the first name; typing goes into the cell.
    dialog.DefaultsButton()->setFocus();
    QTest::keyClick(dialog.DefaultsButton(), Qt::Key_Tab);
    QApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), QStringLiteral("Text1"));
    QTest::keyClicks(editor, "Hinoki");
    // Tab moves one cell right, Enter accepts with the text in the cell.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(dialog.Form().CurrentColumn(), 2);
    editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "20.7");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(core::general().TimberStrengthTable[1].Name, "Hinoki");
    EXPECT_FLOAT_EQ(core::general().TimberStrengthTable[1].Strengths[0], 2070);
    EXPECT_EQ(core::general().TimberKindLabels[1], "1=Hinoki");
}

TEST_F(GeneralWindowQt, CancelKeepsTheTable) {
    const core::GeneralItems before = core::general();
    uigeneral::AllowableStressDialog dialog(window.get());
    dialog.show();
    dialog.Grid()->item(0, 0)->setText(QStringLiteral("changed"));
    QTest::mouseClick(dialog.DefaultsButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(core::general() == before);
}

// The two-storey sample: a window that is only opened and activated changes nothing saved;
// one typed value changes only the line that holds it.
class GeneralWindowSample : public GeneralWindowQt {
  protected:
    static std::string SampleText() {
        return filetest::ReadAll(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt");
    }
    static std::string Saved() {
        return datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0);
    }
};

TEST_F(GeneralWindowSample, OpeningAndActivatingSavesTheSameFile) {
    const std::string bytes = SampleText();
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(datafile::ReadDataBytes(bytes, "two_storey_house.Jdt"), 0);
    const std::string without = Saved();
    window->Refill();
    window->Refill();
    EXPECT_EQ(filetest::FirstDifference(without, Saved()), "");

    window->Tabs()->setCurrentIndex(6);
    auto* weight = Control<QLineEdit>("KisoTxt(1)");
    weight->setFocus();
    weight->selectAll();
    QTest::keyClicks(weight, "12");
    const std::string typed = Saved();
    filetest::ResetModel();
    ASSERT_EQ(datafile::ReadDataBytes(core::Utf8ToCp932(typed), "again.Jdt"), 0);
    EXPECT_FLOAT_EQ(core::general().FirstFloorWeight, 12000);
    // Exactly one line differs.
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::size_t at = 0;
        while (at <= text.size()) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            out.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        return out;
    };
    const auto a = lines(without), b = lines(typed);
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i] ? 1 : 0;
    EXPECT_EQ(differing, 1);
}

}  // namespace
