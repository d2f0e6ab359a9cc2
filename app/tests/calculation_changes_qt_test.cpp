// A calculation that changes the project inside the running program: the two-storey sample
// with a member-check registration that matches no beam (the calculation drops it) and the
// storeys above ground and of the penthouse filled in the summary data (the summary sheet of
// the output clears them). After F5 the project counts as changed, so quitting asks to save,
// and the file saved after the calculation, whether by that question, Ctrl+S or 別名保管 over
// its own name, is the data part of the output: the sub program's import takes the output
// without its box saying it was calculated from other data. A member left on a level no storey
// uses, which a save drops, makes no difference either. A calculation that changes nothing
// leaves the project unchanged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/main_form_qt.h"
#include "app/main_program_qt.h"
#include "app/program_state.h"
#include "shell/tests/qt_test_app.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "core/sorting.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"
#include "platform/ui.h"
#include "print/sub_files.h"
#include "report/report_run.h"

namespace fs = std::filesystem;

namespace {

using filetest::ReadAll;

class CalculationChangesQt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { apptest::QtApp(); }
    void SetUp() override {
        app::ResetProgramState();
        previousUi_ = platform::SetUi(std::make_unique<platform::HeadlessUi>());
        prog_ = fs::temp_directory_path() / ("tml_calc_changes_" + std::to_string(::getpid()));
        fs::remove_all(prog_);
        fs::create_directories(prog_);
        const fs::path built = fs::read_symlink("/proc/self/exe").parent_path();
        for (const char* name : {"hashiraA.WMF", "hashiraB.WMF"})
            fs::copy_file(built / name, prog_ / name, fs::copy_options::overwrite_existing);
        house_ = prog_ / "house.Jdt";
        output_ = prog_ / "house.JDO";
    }
    void TearDown() override {
        platform::SetUi(std::move(previousUi_));
        app::ResetProgramState();
        fs::remove_all(prog_);
    }

    // The sample, with what the calculation changes when `changes` is set.
    void WriteHouse(bool changes) {
        datafile::ResetDataFileState();
        datafile::modelReset() = filetest::ResetModel;
        filetest::ResetModel();
        ASSERT_EQ(datafile::ReadDataFile(
                      (fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt").string()),
                  0);
        if (changes) {
            // A registration on grid line X5 of level 2 from Y3 to Y4, where the sample has no
            // beam, as one left behind when its beam was deleted.
            auto& plan = core::plan();
            core::CheckBeamRecord orphan{
                .Level = 2, .StartX = 5, .EndX = 5, .StartY = 3, .EndY = 4};
            orphan.DetailedCheck = 1;
            ASSERT_LT(plan.CheckBeamCount, plan.CheckBeamCapacity);
            plan.CheckBeamList[plan.CheckBeamCount++] = orphan;
            core::SortCheckBeamList(0, static_cast<int16_t>(plan.CheckBeamCount - 1));
            core::general().SummaryStoreys = {2, 0, 1};
        }
        std::ofstream(house_, std::ios::binary) << core::Utf8ToCp932(
            datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0));
        app::ResetProgramState();
    }

    app::MainForm& Start() {
        options_.appFolder = prog_.string();
        options_.table = &table_;
        options_.arguments = {house_.string()};
        out_ = app::StartMainProgram(options_);
        EXPECT_TRUE(out_.goOn);
        EXPECT_EQ(core::app().CurrentDataPath, house_.string());
        EXPECT_EQ(core::app().DataModified, 0);
        return *out_.program.form;
    }

    // F5 on the main window, then the run to its end.
    static void Calculate(app::MainForm& form) {
        report::reportRun().ResultTextNew = 0;
        QTest::keyClick(&form, Qt::Key_F5);
        ASSERT_TRUE(
            apptest::WaitFor([] { return report::reportRun().ResultTextNew == -1; }, 600000));
        QTest::qWait(20);
    }

    // 別名保管 with the file's own name; the file dialog asks before it replaces the file (Yes).
    static void SaveAsItsOwnName(app::MainForm& form, const fs::path& house) {
        apptest::WhenReady replace(
            [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
            [] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                box->button(QMessageBox::Yes)->click();
            });
        apptest::DialogAnswer answer(house.string());
        form.RunCommand({"SaveAsItem", -1});
        EXPECT_TRUE(answer.answered);
    }

    static std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& b : platform::headless()->Shown()) texts.push_back(b.text);
        return texts;
    }

    app::StartOptions options_;
    app::CommandTable table_;
    app::StartOutcome out_;
    std::unique_ptr<platform::Ui> previousUi_;
    fs::path prog_, house_, output_;
};

TEST_F(CalculationChangesQt, TheDataSavedAfterTheCalculationAreTheDataPartOfItsOutput) {
    struct Session {
        const char* name;
        std::function<void(app::MainForm&, const fs::path&)> save;
        bool asked;  // the save question came
    };
    const std::vector<Session> sessions = {
        {"quit, the question answered Yes",
         [](app::MainForm& form, const fs::path&) {
             platform::headless()->QueueAnswer(platform::BoxAnswer::Yes);
             form.close();
         },
         true},
        {"Ctrl+S",
         [](app::MainForm& form, const fs::path&) {
             QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
         },
         false},
        {"別名保管 over its own name",
         [](app::MainForm& form, const fs::path& house) { SaveAsItsOwnName(form, house); }, false},
    };
    for (const Session& s : sessions) {
        SCOPED_TRACE(s.name);
        WriteHouse(true);
        const std::string before = ReadAll(house_);
        app::MainForm& form = Start();
        Calculate(form);
        const std::string log = core::app().MessageText;
        ASSERT_NE(log.find("算定梁の登録に該当する梁が無いため、登録を削除します。"),
                  std::string::npos);
        EXPECT_EQ(core::app().DataModified, -1);
        // The output as it stands is not that of the file as it stands.
        EXPECT_FALSE(print::ResultsMatchData(output_.string(), house_.string()));

        platform::headless()->Clear();
        s.save(form, house_);
        const std::vector<std::string> boxes = Boxes();
        if (s.asked) {
            ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
            EXPECT_NE(boxes[0].find("は変更されています"), std::string::npos);
        } else {
            EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
            EXPECT_EQ(core::app().DataModified, 0);
        }
        const std::string saved = ReadAll(house_);
        EXPECT_NE(saved, before);
        EXPECT_TRUE(print::ResultsMatchData(output_.string(), house_.string()));
        // The saved file holds the data the calculation left: no registration on X5, the
        // storeys the summary sheet does not list cleared.
        bool looked = false;
        EXPECT_TRUE(datafile::ReadProjectAside(house_.string(), [&] {
            looked = true;
            const auto& plan = core::plan();
            for (int16_t k = 0; k < plan.CheckBeamCount; ++k)
                EXPECT_FALSE(plan.CheckBeamList[k].StartX == 5 && plan.CheckBeamList[k].EndX == 5)
                    << k;
            EXPECT_EQ(core::general().SummaryStoreys[0], 0);
            EXPECT_EQ(core::general().SummaryStoreys[2], 0);
        }));
        EXPECT_TRUE(looked);
        out_ = {};
        app::ResetProgramState();
    }
}

// A column on a level no storey uses (a storey removed since): the calculation leaves it, the
// output's data part holds it, a save drops it as it drops every member of such a level. The
// output and the file saved after the run still hold the same data.
TEST_F(CalculationChangesQt, AMemberOfALevelNoStoreyUsesIsNoDifference) {
    WriteHouse(false);
    {
        datafile::ResetDataFileState();
        filetest::ResetModel();
        ASSERT_EQ(datafile::ReadDataFile(house_.string()), 0);
        auto& plan = core::plan();
        ASSERT_EQ(plan.StoreyCount, 2);
        core::ColumnRecord c;
        c.X = 1;
        c.Y = 1;
        plan.ColumnTable[3][plan.ColumnCount[3]++] = c;
        std::ofstream(house_, std::ios::binary) << core::Utf8ToCp932(
            datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0));
        app::ResetProgramState();
    }
    app::MainForm& form = Start();
    Calculate(form);
    EXPECT_TRUE(print::ResultsMatchData(output_.string(), house_.string()));
    SaveAsItsOwnName(form, house_);
    EXPECT_TRUE(print::ResultsMatchData(output_.string(), house_.string()));
    out_ = {};
    app::ResetProgramState();
}

// A run from the command line ends the program without a save: what the calculation changes
// (the registration it drops, the storeys the summary sheet clears) is never saved, and the
// output's data part is the data file as it stands, whole: the registration is kept, with all
// it holds, and the others keep their order. The sub program's import then takes the output
// without its box saying it was calculated from other data.
TEST_F(CalculationChangesQt, ACommandLineRunsOutputHoldsTheDataFileAsItStands) {
    WriteHouse(true);
    const std::string file = ReadAll(house_);
    options_.appFolder = prog_.string();
    options_.table = &table_;
    options_.arguments = {"/R-", house_.string()};
    report::reportRun().ResultTextNew = 0;
    out_ = app::StartMainProgram(options_);
    ASSERT_TRUE(out_.goOn);
    ASSERT_TRUE(apptest::WaitFor([] { return report::reportRun().ResultTextNew == -1; }, 600000));
    QTest::qWait(20);
    ASSERT_NE(
        core::app().MessageText.find("算定梁の登録に該当する梁が無いため、登録を削除します。"),
        std::string::npos);
    EXPECT_EQ(ReadAll(house_), file) << "the data file is not saved";
    const std::string output = ReadAll(output_);
    const std::size_t end = output.find("\r\n::\r\n");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(output.substr(0, end + 2), file);
    EXPECT_TRUE(print::ResultsMatchData(output_.string(), house_.string()));
    out_ = {};
    app::ResetProgramState();
}

TEST_F(CalculationChangesQt, ACalculationThatChangesNothingLeavesTheProjectUnchanged) {
    WriteHouse(false);
    const std::string before = ReadAll(house_);
    app::MainForm& form = Start();
    Calculate(form);
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_TRUE(print::ResultsMatchData(output_.string(), house_.string()));
    platform::headless()->Clear();
    form.close();
    EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
    EXPECT_EQ(ReadAll(house_), before);
    out_ = {};
    app::ResetProgramState();
}

}  // namespace
