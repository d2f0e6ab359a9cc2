// The CEDXM menu items with their dialogs, offscreen: what the dialogs show and ask, the file
// dialogs they are given, and that an export leaves the project as it was. The dialogs are
// saved as pictures (TML_KEEP_DIALOG_PNG names a folder that keeps them).
#include "app/cedxm_link_qt.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "shell/file_commands.h"
#include "app/main_form_qt.h"
#include "shell/message_form_qt.h"
#include "app/program_state.h"
#include "shell/shell_hooks.h"
#include "shell/shell_state.h"
#include "shell/tests/qt_test_app.h"
#include "app/tests/sample_program.h"
#include "calc/driver/driver_state.h"
#include "core/cp932.h"
#include "exchange/cedxm_document.h"
#include "exchange/cedxm_export.h"
#include "exchange/cedxm_import.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "datafile/datafile_state.h"
#include "datafile/new_project.h"
#include "datafile/open_save.h"
#include "datafile/read_file.h"
#include "datafile/write_file.h"
#include "exchange/cedxm_read_dialog_qt.h"
#include "exchange/cedxm_write_dialog_qt.h"
#include "platform/ui.h"

namespace fs = std::filesystem;

namespace {

// Two grid lines each way and one column of the species ヒバ.
constexpr const char* kOneColumnPlan =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CADIF "
    "Version=\"1.0\"><入力点情報><通り芯><X番付>"
    "<座標 符号=\"い\">0.00</座標><座標 符号=\"ろ\">910.00</座標></X番付><Y番付><座標 "
    "符号=\"1\">0.00</座標>"
    "<座標 "
    "符号=\"2\">910.00</座標></Y番付></通り芯></入力点情報><構造材情報><柱材><層>1</"
    "層><ID>C1</ID>"
    "<種類><コード>1</コード></種類><樹種>ヒバ</樹種><配置点 "
    "点=\"910.00,910.00\"/></柱材></構造材情報></CADIF>";

struct ScriptedDialogs : app::HookedFileCommandHost {
    std::optional<std::string> ShowSaveDialog(const app::FileDialogRequest& r) override {
        saveRequests.push_back(r);
        return saveAnswer;
    }
    std::optional<std::string> ShowOpenDialog(const app::FileDialogRequest& r) override {
        openRequests.push_back(r);
        return openAnswer;
    }
    std::vector<app::FileDialogRequest> saveRequests, openRequests;
    std::optional<std::string> saveAnswer, openAnswer;
};

class CedxmLinkQt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { apptest::QtApp(); }
    void SetUp() override {
        app::ResetProgramState();
        app::InstallProjectReset();
        previousUi_ = platform::SetUi(std::make_unique<platform::HeadlessUi>());
        work_ = fs::temp_directory_path() / ("tml_cedxmlink_" + std::to_string(::getpid()));
        fs::remove_all(work_);
        fs::create_directories(work_);
        auto& s = app::shell();
        core::app().WorkFolder = work_.string() + "/";
        core::app().AppFolder = work_.string() + "/";
        core::app().DataModified = 0;
        s.workFiles = app::MakeWorkFilePaths(core::app().WorkFolder);
        app::ApplyStartupMenus(s.menus, false);
        core::FillChoiceLists();
        core::AllocateDataModel();
        datafile::ResetToDefaults();
        form_ = std::make_unique<app::MainForm>(host_, table_);
        app::RegisterCedxmCommands(table_, *form_);
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    void TearDown() override {
        form_.reset();
        platform::SetUi(std::move(previousUi_));
        app::ResetProgramState();
        fs::remove_all(work_);
    }
    // Runs the menu item; `inDialog` runs once its dialog is up and must close it.
    template <class Dialog>
    void Run(const char* item, Dialog* (*open)(), const std::function<void(Dialog&)>& inDialog) {
        bool ran = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            Dialog* dialog = open();
            if (ran || dialog == nullptr || !dialog->isVisible()) return;
            ran = true;
            poll.stop();
            inDialog(*dialog);
        });
        poll.start();
        form_->RunCommand({item, -1});
        poll.stop();
        ASSERT_TRUE(ran) << item << ": the dialog did not show";
    }
    void Picture(QWidget& w, const std::string& name) {
        QImage image = w.grab().toImage();
        // To look at by eye: TML_KEEP_DIALOG_PNG names a folder for the pictures.
        if (const char* keep = std::getenv("TML_KEEP_DIALOG_PNG")) {
            EXPECT_TRUE(image.save(QString::fromStdString((fs::path(keep) / name).string())));
        }
        const QRgb first = image.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < image.height() && !varied; y += 3)
            for (int x = 0; x < image.width() && !varied; x += 3)
                varied = image.pixel(x, y) != first;
        EXPECT_TRUE(varied) << name;
    }
    static QString LabelText(QWidget& w, const char* name) {
        auto* label = w.findChild<QLabel*>(QString::fromUtf8(name));
        return label ? label->text() : QString();
    }
    static void Retype(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        if (!text.isEmpty()) QTest::keyClicks(box, text);
    }

    ScriptedDialogs host_;
    app::CommandTable table_;
    std::unique_ptr<app::MainForm> form_;
    std::unique_ptr<platform::Ui> previousUi_;
    fs::path work_;
};

TEST_F(CedxmLinkQt, ExportDialogOnAnUntitledProjectAsksInTheWorkingFolder) {
    core::app().CurrentDataPath = "無題";
    core::app().ResultCommandsEnabled = false;
    Run<exchange::CedxmWriteDialog>(
        "CedxmWriteItem", app::OpenCedxmWriteDialog, [&](exchange::CedxmWriteDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("CEDXM ファイルの書き込み"));
            EXPECT_EQ(LabelText(d, "Label0(0)"), QStringLiteral("座標原点の設定"));
            EXPECT_EQ(d.Check1()->text(), QStringLiteral("土台、束も出力する"));
            EXPECT_TRUE(d.Warning(0)->isVisible());
            EXPECT_EQ(d.Warning(0)->text(), QStringLiteral("このデータは未計算です。"));
            Picture(d, "cedxm_write_dialog.png");
            // Unticking greys the five option boxes and their labels.
            QTest::mouseClick(d.Check1(), Qt::LeftButton, {}, QPoint(5, d.Check1()->height() / 2));
            for (int i = 0; i < 5; ++i) {
                EXPECT_FALSE(d.OptionBox(i)->isEnabled()) << i;
                EXPECT_FALSE(d.OptionLabel(i)->isEnabled()) << i;
            }
            d.OkButton()->click();
        });
    ASSERT_EQ(host_.saveRequests.size(), 1u);
    EXPECT_EQ(host_.saveRequests[0].fileName, "");
    EXPECT_EQ(host_.saveRequests[0].initialFolder, work_.string() + "/");
    EXPECT_EQ(host_.saveRequests[0].title, "ファイルの保存");
    // Cancelled in the save dialog: nothing changed.
    EXPECT_EQ(core::app().DataModified, 0);
}

TEST_F(CedxmLinkQt, CancelLeavesTheProjectUnmodified) {
    core::general().ExchangeOrigin[0] = {"X3", 1000};
    Run<exchange::CedxmWriteDialog>("CedxmWriteItem", app::OpenCedxmWriteDialog,
                                    [&](exchange::CedxmWriteDialog& d) {
                                        EXPECT_EQ(d.OriginBox(0)->text(), QStringLiteral("X3"));
                                        EXPECT_EQ(d.OriginBox(1)->text(), QStringLiteral("1000"));
                                        d.CancelButton()->click();
                                    });
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_TRUE(host_.saveRequests.empty());
}

TEST_F(CedxmLinkQt, SampleExportedThroughTheMenuSavesAsBefore) {
    const std::string sample = std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.Jdt";
    ASSERT_EQ(datafile::ResetAndReadDataFile(sample), 0);
    core::app().CurrentDataPath = sample;
    const std::string before =
        datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0);
    const std::string target = (work_ / "house.XML").string();
    host_.saveAnswer = target;
    Run<exchange::CedxmWriteDialog>("CedxmWriteItem", app::OpenCedxmWriteDialog,
                                    [&](exchange::CedxmWriteDialog& d) {
                                        // The project's origin is empty; keep it so.
                                        Retype(d.OriginBox(0), "");
                                        Retype(d.OriginBox(2), "");
                                        d.OkButton()->click();
                                    });
    ASSERT_EQ(host_.saveRequests.size(), 1u);
    EXPECT_EQ(host_.saveRequests[0].fileName,
              std::string(TML_SOURCE_DIR) + "/samples/two_storey_house");
    std::string boxes;
    for (const auto& box : platform::headless()->Shown()) boxes += box.text + "\n";
    ASSERT_TRUE(fs::exists(target)) << boxes;
    EXPECT_TRUE(fs::file_size(target) > 1000);
    EXPECT_EQ(datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0), before);
}

TEST_F(CedxmLinkQt, ImportDialogShowsTheSettingsAndRefusesBackups) {
    std::ofstream(work_ / "CEDXMr.TDF") << core::Utf8ToCp932("壁 = 1\r\n柱材 = 0\r\n");
    host_.openAnswer = (work_ / "old.bak").string();
    Run<exchange::CedxmReadDialog>(
        "CedxmReadItem", app::OpenCedxmReadDialog, [&](exchange::CedxmReadDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("CEDXM ファイルの読み込み"));
            EXPECT_EQ(d.BrowseButton(0)->text(), QStringLiteral("入力ファイル..."));
            EXPECT_TRUE(d.ReadCheck(2)->isChecked());
            EXPECT_FALSE(d.GridCheck(2)->isChecked());
            EXPECT_TRUE(d.GridCheck(2)->isEnabled());
            EXPECT_FALSE(d.ReadCheck(1)->isChecked());
            EXPECT_FALSE(d.GridCheck(1)->isChecked());
            EXPECT_FALSE(d.GridCheck(1)->isEnabled());
            // A backup chosen in the file dialog keeps the previous path.
            QTest::mouseClick(d.BrowseButton(0), Qt::LeftButton);
            EXPECT_EQ(d.PathBox(0)->text(), QString());
            ASSERT_FALSE(platform::headless()->Shown().empty());
            EXPECT_EQ(platform::headless()->Shown().back().text, "拡張子 .BAK は使用できません");
            host_.openAnswer = (work_ / "plan.XML").string();
            QTest::mouseClick(d.BrowseButton(0), Qt::LeftButton);
            EXPECT_EQ(d.PathBox(0)->text(), QString::fromStdString((work_ / "plan.XML").string()));
            // Unticking the reference check greys its button and box.
            QTest::mouseClick(d.TemplateCheck(), Qt::LeftButton, {},
                              QPoint(5, d.TemplateCheck()->height() / 2));
            EXPECT_FALSE(d.BrowseButton(1)->isEnabled());
            EXPECT_FALSE(d.PathBox(1)->isEnabled());
            Picture(d, "cedxm_read_dialog.png");
            d.CancelButton()->click();
        });
    ASSERT_EQ(host_.openRequests.size(), 2u);
    EXPECT_EQ(host_.openRequests[0].defaultExtension, "XML");
    EXPECT_EQ(core::app().DataModified, 0);
}

// Exporting with the origin the dialog offers changes nothing of the project; typing an origin
// does, and OK stores it.
TEST_F(CedxmLinkQt, OnlyATypedOriginMarksTheProjectChanged) {
    const std::string sample = std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.Jdt";
    ASSERT_EQ(datafile::ResetAndReadDataFile(sample), 0);
    core::app().CurrentDataPath = sample;
    core::app().DataModified = 0;
    const std::string target = (work_ / "house.XML").string();
    host_.saveAnswer = target;
    Run<exchange::CedxmWriteDialog>("CedxmWriteItem", app::OpenCedxmWriteDialog,
                                    [&](exchange::CedxmWriteDialog& d) { d.OkButton()->click(); });
    ASSERT_TRUE(fs::exists(target));
    EXPECT_EQ(core::app().DataModified, 0) << "OK with the offered origin";
    fs::remove(target);
    Run<exchange::CedxmWriteDialog>("CedxmWriteItem", app::OpenCedxmWriteDialog,
                                    [&](exchange::CedxmWriteDialog& d) {
                                        Retype(d.OriginBox(1), "910");
                                        d.OkButton()->click();
                                    });
    ASSERT_TRUE(fs::exists(target));
    EXPECT_EQ(core::app().DataModified, -1);
    EXPECT_FLOAT_EQ(core::general().ExchangeOrigin[0].Coordinate, 910.0f);
}

// A session after a calculation: an import of XML that is no CEDXM file with the timber kinds to
// be emptied, then of a CEDXM file. The message window shows each import's own lines, the
// refused file leaves the kinds and the project as they were, the accepted one empties them.
TEST_F(CedxmLinkQt, ImportsShowTheirOwnLinesAndEmptyTheKindsOnlyForAnAcceptedFile) {
    auto& g = core::general();
    g.TimberStrengthTable[1].Name = "スギ";
    g.TimberStrengthTable[1].Strengths.fill(20);
    const auto general = g;
    core::AddMessageLine("    Error!     前回の計算のエラー");
    app::MessageForm* window = form_->ShowMessageWindow(false, false);
    ASSERT_NE(window, nullptr);
    std::ofstream(work_ / "root.XML") << "<root/>";
    std::ofstream(work_ / "plan.XML") << kOneColumnPlan;
    auto import = [&](const std::string& name) {
        host_.openAnswer = (work_ / name).string();
        Run<exchange::CedxmReadDialog>("CedxmReadItem", app::OpenCedxmReadDialog,
                                       [&](exchange::CedxmReadDialog& d) {
                                           QTest::mouseClick(d.BrowseButton(0), Qt::LeftButton);
                                           d.SpeciesCheck(1)->setChecked(false);
                                           d.OkButton()->click();
                                       });
        return window->TextBox()->toPlainText().toStdString();
    };
    const std::string refused = import("root.XML");
    EXPECT_EQ(refused.find("前回の計算のエラー"), std::string::npos) << refused;
    EXPECT_NE(refused.find("root.XML は CEDXM ファイルではありません"), std::string::npos)
        << refused;
    EXPECT_NE(refused.find("読み込みを中止しました。"), std::string::npos) << refused;
    EXPECT_TRUE(g == general);
    EXPECT_EQ(core::app().DataModified, 0);

    const std::string accepted = import("plan.XML");
    EXPECT_EQ(accepted.find("CEDXM ファイルではありません"), std::string::npos) << accepted;
    EXPECT_NE(accepted.find("plan.XML の読み込みが終了しました。"), std::string::npos) << accepted;
    EXPECT_EQ(g.TimberStrengthTable[1].Name, "");
    EXPECT_EQ(g.TimberStrengthTable[12].Name, "ヒバ");
    EXPECT_EQ(core::plan().ColumnCount[1], 1);
    EXPECT_EQ(core::app().DataModified, -1);
}

// A session: the sample exported, then read back with itself as the reference (the dialog's
// default), then saved. The import is a new project: the save asks for a name, a cancelled
// save writes nothing, and the sample is never written over.
TEST_F(CedxmLinkQt, ImportOverItsReferenceIsANewProjectThatAsksForAName) {
    const fs::path sample = work_ / "house.Jdt";
    fs::copy_file(std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.Jdt", sample);
    const auto sampleBytes = [&] {
        std::ifstream in(sample, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string original = sampleBytes();
    host_.OpenDataFile(sample.string(), false);
    ASSERT_EQ(core::app().CurrentDataPath, sample.string());
    std::string error;
    const std::string xml = (work_ / "house.XML").string();
    ASSERT_TRUE(exchange::ExportCedxm(xml, error)) << error;
    core::app().DataModified = 0;

    Run<exchange::CedxmReadDialog>(
        "CedxmReadItem", app::OpenCedxmReadDialog, [&](exchange::CedxmReadDialog& d) {
            EXPECT_TRUE(d.TemplateCheck()->isChecked());
            Retype(d.PathBox(0), QString::fromStdString(xml));
            Retype(d.PathBox(1), QString::fromStdString(sample.string()));
            d.OkButton()->click();
        });
    EXPECT_GT(core::plan().BearingWallCount[0], 0);
    EXPECT_EQ(core::app().CurrentDataPath, "無題");
    EXPECT_NE(core::app().MainCaption.find("(無題)"), std::string::npos) << core::app().MainCaption;
    EXPECT_EQ(core::app().DataModified, -1);

    // Ctrl+S: the name is asked for; cancelled, nothing is written.
    app::SaveCommand(host_);
    ASSERT_EQ(host_.saveRequests.size(), 1u);
    EXPECT_EQ(host_.saveRequests[0].fileName.find("house"), std::string::npos)
        << host_.saveRequests[0].fileName;
    EXPECT_EQ(sampleBytes(), original);
    EXPECT_FALSE(fs::exists(work_ / "house.BAK"));
    // Given a name, the import is saved there and becomes that project.
    host_.saveAnswer = (work_ / "imported.Jdt").string();
    app::SaveCommand(host_);
    ASSERT_EQ(host_.saveRequests.size(), 2u);
    EXPECT_TRUE(fs::exists(work_ / "imported.Jdt"));
    EXPECT_EQ(core::app().CurrentDataPath, (work_ / "imported.Jdt").string());
    EXPECT_EQ(sampleBytes(), original);
    EXPECT_FALSE(fs::exists(work_ / "house.BAK"));
}

// A session: the sample opened and edited, then imports with another project as the reference
// of files the import refuses (XML that is no CEDXM file, XML broken midway, more X grid entries
// than the import takes), the save question answered いいえ each time. The reference is opened
// only for a file the import accepts: after each refusal the edited project is still the open
// one, with its path, title, modified flag and edit, and a save writes the edit into it.
TEST_F(CedxmLinkQt, ARefusedImportWithAReferenceLeavesTheEditedProjectOpen) {
    const fs::path sample = work_ / "house.Jdt", reference = work_ / "reference.Jdt";
    fs::copy_file(std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.Jdt", sample);
    fs::copy_file(sample, reference);
    host_.OpenDataFile(sample.string(), false);
    ASSERT_EQ(core::app().CurrentDataPath, sample.string());
    core::general().ProjectTexts[0] = "編集した物件";
    core::app().DataModified = -1;
    core::UpdateMainTitle();
    const std::string caption = core::app().MainCaption;

    std::string grid;
    for (int k = 0; k <= exchange::kMaxGridEntries; ++k)
        grid +=
            "<座標 符号=\"X" + std::to_string(k) + "\">" + std::to_string(k * 910) + ".00</座標>";
    const struct {
        const char* name;
        std::string text;
        const char* logged;  // what the message window or a box says of the refusal
    } files[] = {
        {"root.XML", "<root/>", "root.XML は CEDXM ファイルではありません"},
        {"broken.XML", "<?xml version=\"1.0\"?><CADIF><入力点情報><通り芯>", "broken.XML"},
        {"grid.XML",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CADIF><入力点情報><通り芯><X番付>" + grid +
             "</X番付></通り芯></入力点情報></CADIF>",
         "X番付の数が1001を超えます。"},
    };
    app::MessageForm* window = form_->ShowMessageWindow(false, false);
    ASSERT_NE(window, nullptr);
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        std::ofstream(work_ / file.name, std::ios::binary) << file.text;
        platform::headless()->Clear();
        platform::headless()->QueueAnswer(platform::BoxAnswer::No);
        Run<exchange::CedxmReadDialog>(
            "CedxmReadItem", app::OpenCedxmReadDialog, [&](exchange::CedxmReadDialog& d) {
                EXPECT_TRUE(d.TemplateCheck()->isChecked());
                Retype(d.PathBox(0), QString::fromStdString((work_ / file.name).string()));
                Retype(d.PathBox(1), QString::fromStdString(reference.string()));
                d.OkButton()->click();
            });
        const auto& shown = platform::headless()->Shown();
        ASSERT_FALSE(shown.empty());
        EXPECT_NE(shown.front().text.find("保存しますか"), std::string::npos) << shown.front().text;
        std::string said = window->TextBox()->toPlainText().toStdString();
        for (const auto& box : shown) said += "\n" + box.text;
        EXPECT_NE(said.find(file.logged), std::string::npos) << said;
        EXPECT_EQ(core::app().CurrentDataPath, sample.string());
        EXPECT_EQ(core::app().MainCaption, caption);
        EXPECT_EQ(core::app().DataModified, -1);
        EXPECT_EQ(core::general().ProjectTexts[0], "編集した物件");
    }
    // Saved, the project is the edited sample; the reference is as it was.
    const std::string referenceBytes = [&] {
        std::ifstream in(reference, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    app::SaveCommand(host_);
    EXPECT_TRUE(host_.saveRequests.empty());
    std::ifstream in(sample, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find(core::Utf8ToCp932("編集した物件")), std::string::npos);
    std::ifstream again(reference, std::ios::binary);
    EXPECT_EQ(
        std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()),
        referenceBytes);
}

// A session: files the import cannot read, and a reference the reader refuses, chosen in the
// dialog. Each is told in a box with its reason, and in the message window and "CEDXMr.log"
// with the reason and the line that the import stopped; the open project stays as it was.
TEST_F(CedxmLinkQt, AnUnreadableFileOrReferenceIsToldWithItsReasonAndStopsTheImport) {
    const fs::path sample = work_ / "house.Jdt";
    fs::copy_file(std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.Jdt", sample);
    host_.OpenDataFile(sample.string(), false);
    ASSERT_EQ(core::app().CurrentDataPath, sample.string());
    const std::string before =
        datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0);
    std::ofstream(work_ / "plan.XML", std::ios::binary) << kOneColumnPlan;
    ASSERT_EQ(::mkfifo((work_ / "pipe.XML").c_str(), 0600), 0);
    std::ofstream(work_ / "bad.Jdt", std::ios::binary) << "not a project\r\n";
    const struct {
        const char* input;
        const char* reference;          // none when empty
        std::vector<std::string> said;  // in the box and in the message window
    } cases[] = {
        {"pipe.XML", "", {"通常のファイルではありません（フォルダ、FIFO、デバイスなど）。"}},
        {"plan.XML",
         "bad.Jdt",
         {"参照ファイル " + (work_ / "bad.Jdt").string() + " を読み込めません。",
          "ファイルの終わりを越えて読み込もうとしました。"}},
    };
    app::MessageForm* window = form_->ShowMessageWindow(false, false);
    ASSERT_NE(window, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        platform::headless()->Clear();
        Run<exchange::CedxmReadDialog>(
            "CedxmReadItem", app::OpenCedxmReadDialog, [&](exchange::CedxmReadDialog& d) {
                Retype(d.PathBox(0), QString::fromStdString((work_ / c.input).string()));
                const std::string reference = *c.reference ? (work_ / c.reference).string() : "";
                if (d.TemplateCheck()->isChecked() != !reference.empty())
                    d.TemplateCheck()->click();
                if (!reference.empty()) Retype(d.PathBox(1), QString::fromStdString(reference));
                d.OkButton()->click();
            });
        std::string boxes;
        for (const auto& box : platform::headless()->Shown()) boxes += box.text + "\n";
        const std::string shown = window->TextBox()->toPlainText().toStdString();
        std::ifstream in(work_ / "CEDXMr.log", std::ios::binary);
        const std::string log = core::Cp932ToUtf8(
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        for (const std::string& text : c.said) {
            EXPECT_NE(shown.find(text), std::string::npos) << shown;
            EXPECT_NE(log.find(text), std::string::npos) << log;
        }
        EXPECT_NE(boxes.find(c.said.back()), std::string::npos) << boxes;
        EXPECT_NE(shown.find("読み込みを中止しました。"), std::string::npos) << shown;
        EXPECT_NE(log.find("読み込みを中止しました。"), std::string::npos) << log;
        EXPECT_EQ(core::app().CurrentDataPath, sample.string());
        EXPECT_EQ(datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0),
                  before);
    }
}

// A session: a file with one new species imported with another project as the reference and
// its timber kinds kept (参照ファイルからも読み込む, the default). The file is judged by the
// kinds of the reference, which the import will meet, not by those of the open project: over a
// reference with five free kinds it is taken though every kind of the open project is named;
// over a reference whose every kind is named it is refused though the open project has free
// kinds, and the edited open project stays as it was, with its kinds, its path and its edit.
TEST_F(CedxmLinkQt, AFileIsJudgedByTheTimberKindsOfItsReference) {
    const fs::path sample = work_ / "house.Jdt";
    fs::copy_file(std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.Jdt", sample);
    // The sample with every kind named, and with kinds 8 to 12 free.
    const auto saveKinds = [&](const std::string& name, int firstFree) {
        host_.OpenDataFile(sample.string(), false);
        auto& table = core::general().TimberStrengthTable;
        for (int k = 1; k <= 12; ++k) {
            table[static_cast<size_t>(k)].Name = k < firstFree ? "材" + std::to_string(k) : "";
            if (k >= firstFree) table[static_cast<size_t>(k)].Strengths.fill(0);
        }
        std::string path = (work_ / name).string();
        datafile::SaveDataToPath(path, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
        return path;
    };
    const std::string full = saveKinds("full.Jdt", 13), free = saveKinds("free.Jdt", 8);
    const std::string xml = (work_ / "plan.XML").string();
    std::ofstream(xml) << kOneColumnPlan;

    const struct {
        const std::string& open;
        const std::string& reference;
        bool taken;
    } cases[] = {{full, free, true}, {free, full, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open + " over the reference " + c.reference);
        host_.OpenDataFile(c.open, false);
        ASSERT_EQ(core::app().CurrentDataPath, c.open);
        core::general().ProjectTexts[0] = "編集した物件";
        core::app().DataModified = -1;
        const core::GeneralItems opened = core::general();
        const int16_t columns = core::plan().ColumnCount[1];
        app::MessageForm* window = form_->ShowMessageWindow(false, false);
        ASSERT_NE(window, nullptr);
        platform::headless()->Clear();
        platform::headless()->QueueAnswer(platform::BoxAnswer::No);  // not saved
        Run<exchange::CedxmReadDialog>(
            "CedxmReadItem", app::OpenCedxmReadDialog, [&](exchange::CedxmReadDialog& d) {
                EXPECT_TRUE(d.SpeciesCheck(1)->isChecked());
                Retype(d.PathBox(0), QString::fromStdString(xml));
                Retype(d.PathBox(1), QString::fromStdString(c.reference));
                d.OkButton()->click();
            });
        const std::string said = window->TextBox()->toPlainText().toStdString();
        const auto& table = core::general().TimberStrengthTable;
        if (c.taken) {
            EXPECT_NE(said.find("plan.XML の読み込みが終了しました。"), std::string::npos) << said;
            std::ifstream in(work_ / "CEDXMr.log", std::ios::binary);
            const std::string log = core::Cp932ToUtf8(std::string(
                (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
            EXPECT_NE(log.find("必要個数 = 1,空き個数 = 5"), std::string::npos) << log;
            EXPECT_EQ(table[12].Name, "ヒバ");
            EXPECT_EQ(table[7].Name, "材7");
            EXPECT_EQ(table[8].Name, "") << "the reference's free kinds but the one taken";
            EXPECT_EQ(core::plan().ColumnCount[1], 1);
            EXPECT_EQ(core::app().CurrentDataPath, "無題");
            EXPECT_NE(core::general().ProjectTexts[0], "編集した物件") << "the reference's";
        } else {
            EXPECT_NE(said.find("空きの材種が1必要ですが0しかありません。"), std::string::npos)
                << said;
            EXPECT_NE(said.find("読み込みを中止しました。"), std::string::npos) << said;
            EXPECT_TRUE(core::general() == opened) << "the open project's items and kinds";
            EXPECT_EQ(core::plan().ColumnCount[1], columns);
            EXPECT_EQ(core::app().CurrentDataPath, c.open);
            EXPECT_EQ(core::app().DataModified, -1);
        }
    }
    // A reference the reader refuses is refused with its box and the import's lines, and
    // nothing is imported.
    host_.OpenDataFile(free, false);
    ASSERT_EQ(core::app().MessageText.find("plan.XML"), std::string::npos);
    const core::GeneralItems opened = core::general();
    platform::headless()->Clear();
    const std::string newer = (work_ / "newer.Jdt").string();
    std::ofstream(newer, std::ios::binary) << "Z02I100SD3\r\nVersion 9.00\r\n:GENERAL1\r\n";
    Run<exchange::CedxmReadDialog>("CedxmReadItem", app::OpenCedxmReadDialog,
                                   [&](exchange::CedxmReadDialog& d) {
                                       Retype(d.PathBox(0), QString::fromStdString(xml));
                                       Retype(d.PathBox(1), QString::fromStdString(newer));
                                       d.OkButton()->click();
                                   });
    std::string boxes;
    for (const auto& box : platform::headless()->Shown()) boxes += box.text + "\n";
    EXPECT_NE(boxes.find("Version 9.00"), std::string::npos) << boxes;
    const std::string& said = core::app().MessageText;
    EXPECT_NE(said.find("参照ファイル " + newer + " を読み込めません。"), std::string::npos)
        << said;
    EXPECT_NE(said.find("読み込みを中止しました。"), std::string::npos) << said;
    EXPECT_EQ(said.find("の読み込みが終了しました"), std::string::npos) << said;
    EXPECT_TRUE(core::general() == opened);
    EXPECT_EQ(core::app().CurrentDataPath, free);
    EXPECT_EQ(core::app().DataModified, 0);
}

// After a calculation the export carries the sections and timber kinds the beam design chose.
TEST(CedxmAfterCalculation, EveryHorizontalMemberCarriesItsDesignedSection) {
    apptest::QtApp();
    app::ResetProgramState();
    auto previous = platform::SetUi(std::make_unique<platform::HeadlessUi>());
    fs::path dir;
    auto started = apptest::StartOnSample("tml_cedxm_calc", dir);
    ASSERT_NE(started, nullptr);
    auto& hooks = app::calculationHooks();
    hooks.setCalcMode(0);
    fs::create_directories(dir / "out");
    hooks.setResultPaths((dir / "out" / "house.Jdo").string(),
                         (dir / "out" / "house.JDN").string());
    hooks.runCalculation();
    ASSERT_FALSE(calc::driver().RunFailed) << core::app().MessageText;
    ASSERT_TRUE(core::app().ResultCommandsEnabled);
    std::string error;
    const std::string path = (dir / "house.XML").string();
    ASSERT_TRUE(exchange::ExportCedxm(path, error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    exchange::CEDXM doc;
    exchange::CedxmReadError readError;
    ASSERT_TRUE(doc.ReadBytes(bytes, readError));
    std::vector<exchange::CedxmBeamRecord> beams;
    ASSERT_GT(doc.getBeams("/CADIF/構造材情報", beams), 0);
    for (const auto& b : beams) {
        EXPECT_FALSE(b.Size1.empty()) << b.StartPoint << " " << b.EndPoint;
        EXPECT_FALSE(b.Size2.empty()) << b.StartPoint << " " << b.EndPoint;
        EXPECT_FALSE(b.Species.empty()) << b.StartPoint << " " << b.EndPoint;
    }
    apptest::EndOnSample(started, previous, dir);
}

}  // namespace
