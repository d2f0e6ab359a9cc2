// The summary-sheet window and the sample viewer on the offscreen display, used with keys and
// clicks; pictures of every page and of the viewer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "core/app_state.h"
#include "core/general_items.h"
#include "core/typed_numbers.h"
#include "datafile/tests/file_test_util.h"
#include "platform/qt_backends.h"
#include "ui/general/tests/window_test_support.h"
#include "ui/common/window_support_qt.h"
#include "ui/summary/sample_text.h"
#include "ui/summary/sample_viewer_qt.h"
#include "ui/summary/summary_window_qt.h"

namespace fs = std::filesystem;

namespace {

// Types text the way an input method hands it over: one key event a character, with its text
// and no key code (QTest::keyClicks takes ASCII only).
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Clicks a check box or option on its mark (the widget may be far wider than its caption).
void ClickMark(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

class SummaryWindowQt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { windowtest::TestApp(); }
    void SetUp() override {
        filetest::InstallHeadless();
        filetest::ResetModel();
        core::app().DataModified = 0;
        window = std::make_unique<uisummary::SummaryWindow>([this](QKeyEvent* key) {
            // The main window's key map stands in: Ctrl+S saves.
            if (key->key() != Qt::Key_S || key->modifiers() != Qt::ControlModifier) return false;
            ++saves;
            return true;
        });
        window->resize(900, 620);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->ValueG_Load();
    }
    void TearDown() override {
        window.reset();
        fs::remove_all(programFolder);
    }
    template <class T>
    T* Control(const std::string& name) {
        return qobject_cast<T*>(window->Control(name));
    }
    // The samples beside a program of the test's own.
    void InstallSamples() {
        programFolder =
            fs::temp_directory_path() / ("summary_program_" + std::to_string(::getpid()));
        fs::remove_all(programFolder);
        uisummary::InstallSampleTexts(std::string(TML_SOURCE_DIR) + "/ui/summary/sample_texts",
                                      programFolder.string());
        core::app().AppFolder = programFolder.string() + "/";
    }
    // Presses a sample button; `inViewer` runs once the viewer is up and must close it.
    void PressSample(const std::string& button,
                     const std::function<void(uisummary::SampleTextViewer&)>& inViewer) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* viewer =
                qobject_cast<uisummary::SampleTextViewer*>(QApplication::activeModalWidget());
            if (viewer == nullptr) return;
            ran = true;
            inViewer(*viewer);
        });
        QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton);
        ASSERT_TRUE(ran) << "the viewer did not show";
    }
    std::unique_ptr<uisummary::SummaryWindow> window;
    fs::path programFolder;
    int saves = 0;
};

TEST_F(SummaryWindowQt, TypedKeysAndClicksReachTheSummary) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("概要書の入力"));
    EXPECT_EQ(core::app().SummaryWindowOpen, -1);
    auto* area = Control<QLineEdit>("gText4(0)");
    area->setFocus();
    area->selectAll();
    TypeText(area, QStringLiteral("１２０．５"));
    EXPECT_FLOAT_EQ(core::general().SummaryAreas[0], 120.5f);
    EXPECT_EQ(core::app().DataModified, -1);
    // Only the storeys below ground show.
    EXPECT_FALSE(Control<QLineEdit>("gText4(2)")->isVisibleTo(window.get()));
    EXPECT_TRUE(Control<QLineEdit>("gText4(3)")->isVisibleTo(window.get()));
    EXPECT_FALSE(Control<QLineEdit>("gText4(4)")->isVisibleTo(window.get()));

    window->Tabs()->setCurrentIndex(3);
    QApplication::processEvents();
    ClickMark(Control<QRadioButton>("gOption2(2)"));
    EXPECT_EQ(core::general().CalculationKind, 2);
    ClickMark(Control<QRadioButton>("gOption3(3)"));
    EXPECT_EQ(core::general().MixedNotification593, 3);
    EXPECT_FALSE(Control<QRadioButton>("gOption3(1)")->isChecked());

    window->Tabs()->setCurrentIndex(4);
    QApplication::processEvents();
    ClickMark(Control<QCheckBox>("gCheck2(4)"));
    auto* species = Control<QLineEdit>("gzText2(4)");
    species->setFocus();
    TypeText(species, QStringLiteral(" 杉 "));
    EXPECT_EQ(core::general().MaterialTable[4][3], "杉");
    EXPECT_EQ(core::general().MaterialTableUsed[4], 1);

    // Ctrl+S goes to the main window's key map and the cell never sees it.
    QTest::keyClick(species, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(species->text(), QStringLiteral(" 杉 "));
}

// "12O.5" (letter O) in the total floor area: only the 12 typed first is stored, the box shows
// the text as wrong, keeps it when the window refills, and the save and calculate gate and
// the window's close are refused until it is mended.
TEST_F(SummaryWindowQt, ALetterInAnAreaIsNotStored) {
    auto* area = Control<QLineEdit>("gText4(0)");
    area->setFocus();
    area->selectAll();
    TypeText(area, QStringLiteral("12O.5"));
    EXPECT_FLOAT_EQ(core::general().SummaryAreas[0], 12.0f);
    EXPECT_TRUE(area->styleSheet().contains(QStringLiteral("#c00000")));
    window->ValueG_Load();
    EXPECT_EQ(area->text(), QStringLiteral("12O.5"));
    platform::headless()->Clear();
    EXPECT_TRUE(core::RefuseWrongNumberBoxes());
    EXPECT_FALSE(window->close());
    // Named by its caption: "延べ面積(m2)：数値、10 文字まで".
    EXPECT_EQ(filetest::BoxTexts(),
              (std::vector<std::string>{"入力値が不正です。\n延べ面積(m2)：数値、10 文字まで",
                                        "入力値が不正です。\n延べ面積(m2)：数値、10 文字まで"}));
    area->selectAll();
    TypeText(area, QStringLiteral("120.5"));
    EXPECT_FLOAT_EQ(core::general().SummaryAreas[0], 120.5f);
    EXPECT_FALSE(core::RefuseWrongNumberBoxes());
}

TEST_F(SummaryWindowQt, TabOrderIsTheWindowsOwn) {
    const auto& order = uisummary::SummaryTabOrder();
    EXPECT_EQ(order.size(), 1u + 5 + 6 + 4 + 6 + 4 + 4 + 4 + 105 + 1 + 15);
    for (const std::string& name : order) EXPECT_NE(window->Control(name), nullptr) << name;
    const auto stops =
        windowtest::TabStops(order, [this](const std::string& n) { return window->Control(n); });
    EXPECT_EQ(windowtest::FocusChainOrder(window->Control(stops.front()), stops), stops);
}

TEST_F(SummaryWindowQt, CtrlASelectsAFreeTextAndArrowsFillTheComboLists) {
    window->Tabs()->setCurrentIndex(2);
    auto* policy = Control<QPlainTextEdit>("TextM0(1)");
    policy->setFocus();
    QTest::keyClicks(policy, "abc");
    QTest::keyClick(policy, Qt::Key_Return);
    QTest::keyClicks(policy, "def");
    EXPECT_EQ(core::general().CalculationPolicyText, "abc\r\ndef");
    QTest::keyClick(policy, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(policy->textCursor().selectedText().size(), 7);
    EXPECT_EQ(policy->toPlainText(), QStringLiteral("abc\ndef"));

    window->Tabs()->setCurrentIndex(4);
    auto* material = Control<QComboBox>("gzCombo1(3)");
    material->setFocus();
    material->lineEdit()->selectAll();
    QTest::keyClicks(material, "LVL");
    EXPECT_EQ(core::general().MaterialTable[3][0], "LVL");
    QTest::keyClick(material, Qt::Key_Down);
    EXPECT_EQ(material->itemText(0), QStringLiteral("LVL"));
    // The empty text it had when it got the focus went into the list as well.
    EXPECT_EQ(material->itemText(1), QString());
    const int count = material->count();
    EXPECT_EQ(count, 8);
    EXPECT_EQ(Control<QComboBox>("gzCombo1(4)")->count(), 6);
    material->setCurrentIndex(0);
    QTest::keyClick(material, Qt::Key_Up);
    EXPECT_EQ(material->count(), count);
}

TEST_F(SummaryWindowQt, ActivationRefillsAndStoresNothing) {
    core::general().SummaryAreas[1] = 12.34567f;
    core::general().RebarKindsUsed[2] = -1;
    core::general().CalculationKind = 9;
    core::general().FoundationText = "基礎\r\n地盤";
    core::app().DataModified = 0;
    const core::GeneralItems before = core::general();
    window->ValueG_Load();
    EXPECT_EQ(Control<QLineEdit>("gText4(1)")->text(), QStringLiteral("12.3457"));
    EXPECT_TRUE(Control<QCheckBox>("gCheck1(2)")->isChecked());
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(Control<QRadioButton>("gOption2(" + std::to_string(i) + ")")->isChecked());
    EXPECT_EQ(Control<QPlainTextEdit>("TextM0(2)")->toPlainText(), QStringLiteral("基礎\n地盤"));
    EXPECT_TRUE(core::general() == before);
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_TRUE(filetest::BoxTexts().empty());
}

// The material texts of the two-storey sample, the longest of each column among them.
void FillSampleMaterials() {
    auto& g = core::general();
    g.MaterialTable[1] = {"木材", "製材（ＪＡＳ）",        "無等級", "つが",
                          "柱",   "通し柱120角、管柱105角"};
    g.MaterialTable[2] = {"木材",     "製材（ＪＡＳ）",           "無等級",
                          "べいまつ", "梁・桁・胴差・大引・母屋", "人工乾燥材"};
    g.MaterialTable[3] = {"合板", "構造用合板（ＪＡＳ）", "特類２級",
                          "",     "床・屋根の下地",       "床 厚24mm 根太なし、屋根 厚9mm"};
    g.MaterialTable[4] = {"金物", "Ｚマーク", "", "", "接合部", "接合金物は1,3の一覧による"};
    for (int row = 1; row <= 4; ++row) g.MaterialTableUsed[static_cast<std::size_t>(row)] = 1;
}

// Whether the box shows its whole text from its start: the character at its right edge is
// past the text's end.
bool ShowsWholeText(QLineEdit* box) {
    box->setCursorPosition(0);
    return box->cursorPositionAt(QPoint(box->width() - 4, box->height() / 2)) >= box->text().size();
}

// At the size the window opens with on a 1280 x 800 screen, no caption is cut on any page,
// every material cell shows its whole text, and the option frames of "その他" keep their
// options; the window's face is the screens' one family.
TEST_F(SummaryWindowQt, AtItsFirstUseSizeNoTextIsCut) {
    FillSampleMaterials();
    window->ValueG_Load();
    const double tpp = uigeneral::TwipsPerPixelOf(window.get());
    const QSize size =
        uigeneral::FirstUseSize(QSize(static_cast<int>(12600 / tpp), static_cast<int>(7800 / tpp)),
                                window->FirstUseHint(), QSize(1280, 800));
    EXPECT_LE(size.width() + 12, 1280);
    EXPECT_LE(size.height() + 36, 800);
    window->resize(size);
    for (int page = 0; page < window->Tabs()->count(); ++page) {
        SCOPED_TRACE(page);
        window->Tabs()->setCurrentIndex(page);
        QApplication::processEvents();
        EXPECT_EQ(windowtest::ClippedCaptions(window->Tabs()->widget(page)),
                  std::vector<std::string>{});
    }
    window->Tabs()->setCurrentIndex(4);
    QApplication::processEvents();
    for (const char* column : {"gzCombo1", "gzCombo2"})
        for (int row = 1; row <= 4; ++row) {
            auto* combo = Control<QComboBox>(std::string(column) + "(" + std::to_string(row) + ")");
            EXPECT_TRUE(ShowsWholeText(combo->lineEdit())) << combo->currentText().toStdString();
        }
    for (const char* column : {"gzText1", "gzText2", "gzText3", "gzText4"})
        for (int row = 1; row <= 4; ++row) {
            auto* box = Control<QLineEdit>(std::string(column) + "(" + std::to_string(row) + ")");
            EXPECT_TRUE(ShowsWholeText(box)) << box->text().toStdString();
        }
    EXPECT_EQ(QFontInfo(window->font()).family().toStdString(),
              platform::ScreenFontFamily("ＭＳ 明朝"));
}

// Made tiny, the window keeps its material table as it is: the columns stay the pitch apart and
// as wide as their texts, so every cell still shows its whole text and none runs into the next
// column. Widened, the columns spread over the width.
TEST_F(SummaryWindowQt, ATinyWindowKeepsItsSizesAndColumnPitch) {
    FillSampleMaterials();
    window->ValueG_Load();
    window->Tabs()->setCurrentIndex(4);
    window->resize(40, 30);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(window->MaterialPitch(), 1000);
    const double tpp = uigeneral::TwipsPerPixelOf(window.get());
    const char* const columns[] = {"gzCombo1", "gzCombo2", "gzText1",
                                   "gzText2",  "gzText3",  "gzText4"};
    const auto cell = [this, &columns](int k, int row) {
        return window->Control(std::string(columns[k]) + "(" + std::to_string(row) + ")");
    };
    const auto edit = [](QWidget* w) {
        auto* combo = qobject_cast<QComboBox*>(w);
        return combo != nullptr ? combo->lineEdit() : qobject_cast<QLineEdit*>(w);
    };
    for (int row = 1; row <= 4; ++row) {
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(std::string(columns[k]) + "(" + std::to_string(row) + ")");
            QLineEdit* box = edit(cell(k, row));
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(ShowsWholeText(box)) << box->text().toStdString();
            if (k == 5) continue;
            const QRect here = cell(k, row)->geometry(), next = cell(k + 1, row)->geometry();
            EXPECT_LE(here.right(), next.left()) << "the next column begins after this one";
            EXPECT_GE((next.left() - here.left()) * tpp, 1000 - tpp) << "at least the pitch apart";
        }
    }
    const int before = cell(5, 1)->x();
    window->resize(1400, 620);
    QApplication::processEvents();
    EXPECT_GT(window->MaterialPitch(), 1000);
    EXPECT_GT(cell(5, 1)->x(), before);
}

TEST_F(SummaryWindowQt, PicturesOfEveryPage) {
    core::general().StructuralFeaturesText =
        "木造軸組工法による２階建て。\r\n耐力壁を釣り合いよく配置する。";
    core::general().MaterialTable[1] = {
        "構造用製材", "針葉樹の構造用集成材のJAS", "E95-F315", "杉", "柱", ""};
    core::general().MaterialTableUsed[1] = 1;
    window->ValueG_Load();
    std::vector<QImage> pictures;  // each page shows a picture of its own
    for (int page = 0; page < window->Tabs()->count(); ++page) {
        SCOPED_TRACE(page);
        window->Tabs()->setCurrentIndex(page);
        QApplication::processEvents();
        const QImage image = window->grab().toImage();
        for (const QImage& other : pictures) EXPECT_NE(image, other);
        pictures.push_back(image);
        EXPECT_TRUE(windowtest::HasContent(image));
        EXPECT_EQ(window->Tabs()->tabText(page).toStdString(),
                  uisummary::SummaryTabCaptions()[static_cast<size_t>(page)]);
    }
    const auto captions = windowtest::CaptionsBelow(window.get());
    for (const char* caption :
         {"延べ面積(m2)", "コンクリート", "Fc = 21", "SD345", "§１［６．構造上の特徴］",
          "木３用サンプル", "混構造用サンプル", "許容応力度等計算", "第１号ロ", "適合していない。",
          "樹種", "有効", "§１［１２．基礎・地盤説明書]", "土圧に対する考慮",
          "該当項目が、あります。", "§５［基礎ぐい等の検討］"})
        EXPECT_TRUE(captions.count(QString::fromUtf8(caption))) << caption;
}

TEST_F(SummaryWindowQt, TheViewerShowsTheSampleAndItsButtonDecides) {
    InstallSamples();
    core::general().CalculationPolicyText = "以前の方針";
    window->ValueG_Load();
    window->Tabs()->setCurrentIndex(2);
    PressSample("Command1(11)", [&](uisummary::SampleTextViewer& viewer) {
        EXPECT_EQ(viewer.windowTitle(), QStringLiteral("混構造用サンプル"));
        viewer.resize(400, 300);
        QApplication::processEvents();
        const auto narrow = viewer.PrintedLines().size();
        const QImage image = viewer.grab().toImage();
        EXPECT_TRUE(windowtest::HasContent(image));
        const auto captions = windowtest::CaptionsBelow(&viewer);
        EXPECT_TRUE(captions.count(QStringLiteral("このテキストに置換")));
        EXPECT_TRUE(captions.count(QStringLiteral("キャンセル")));
        viewer.resize(1200, 300);
        QApplication::processEvents();
        EXPECT_LT(viewer.PrintedLines().size(), narrow);
        // Narrower than one character: the printing still ends, a character a line.
        viewer.resize(1, 300);
        QApplication::processEvents();
        EXPECT_GT(viewer.PrintedLines().size(), narrow);
        QTest::mouseClick(viewer.ConfirmButton(), Qt::LeftButton);
    });
    const std::string& policy = core::general().CalculationPolicyText;
    EXPECT_EQ(policy.rfind("建築基準法施行令第８２条各号", 0), 0u);
    EXPECT_EQ(policy.substr(policy.size() - 2), "\r\n");
    EXPECT_EQ(policy.find("以前の方針"), std::string::npos);
    EXPECT_EQ(Control<QPlainTextEdit>("TextM0(1)")->toPlainText(),
              QString::fromStdString(policy).remove(QLatin1Char('\r')));

    // Esc keeps the text as it is.
    window->Tabs()->setCurrentIndex(1);
    core::general().StructuralFeaturesText = "特徴";
    window->ValueG_Load();
    PressSample("Command1(0)", [](uisummary::SampleTextViewer& viewer) {
        QTest::keyClick(&viewer, Qt::Key_Escape);
    });
    EXPECT_EQ(core::general().StructuralFeaturesText, "特徴");
    EXPECT_EQ(Control<QPlainTextEdit>("TextM0(0)")->toPlainText(), QStringLiteral("特徴"));
}

TEST_F(SummaryWindowQt, AMissingSampleIsToldAndOpensNoViewer) {
    InstallSamples();
    fs::remove(programFolder / "text" / "06木3用.txt");
    core::general().StructuralFeaturesText = "特徴";
    window->ValueG_Load();
    window->Tabs()->setCurrentIndex(1);
    QTest::mouseClick(Control<QPushButton>("Command1(0)"), Qt::LeftButton);
    EXPECT_EQ(filetest::BoxTexts(),
              std::vector<std::string>{"ファイルが見つかりません。(" +
                                       (programFolder / "text" / "06木3用.txt").string() + ")"});
    EXPECT_EQ(core::general().StructuralFeaturesText, "特徴");
}

}  // namespace
