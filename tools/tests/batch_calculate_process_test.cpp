// The batch runner as a user starts it, in a separate process, over a folder holding a project
// that calculates, one whose calculation stops at its checks (a new project: no storey has a
// member), an empty file and a file of garbage.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"
#include "platform/tests/signal_moment.h"
#include "tools/tests/tool_process.h"

namespace fs = std::filesystem;

namespace {

using toolprocess::FolderNames;

class BatchRunnerProcess : public toolprocess::ToolProcess {
  protected:
    void SetUp() override { PrepareTool("batch_calculate", "tml_batch_runner"); }

    // Starts the batch over the folder "in"; its temporary files go to `temporary` ("tmp"), with
    // the `extra` variables in its environment. It is started behind `prefix` when one is given
    // (another user, whose home is "home").
    void Start(QProcess& p, const std::string& temporary = "tmp",
               const std::vector<std::pair<std::string, std::string>>& extra = {},
               const QStringList& prefix = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : extra)
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        env.insert("TMPDIR", QString::fromStdString((dir_ / temporary).string()));
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        if (!prefix.empty()) env.insert("HOME", QString::fromStdString((dir_ / "home").string()));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString(dir_.string()));
        const QStringList arguments = {QString::fromStdString(runner_.string()),
                                       QStringLiteral("in")};
        if (prefix.empty())
            p.start(arguments[0], arguments.mid(1));
        else
            p.start(prefix[0], prefix.mid(1) + arguments);
    }
    int Run(std::string& out, std::string& err, const std::string& temporary = "tmp",
            const QStringList& prefix = {}) {
        QProcess p;
        Start(p, temporary, {}, prefix);
        EXPECT_TRUE(p.waitForFinished(600000));
        out = p.readAllStandardOutput().toStdString();
        err = p.readAllStandardError().toStdString();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    std::string MessageLog(const std::string& name) const {
        return core::Cp932ToUtf8(filetest::ReadAll(dir_ / "in" / "outdata" / (name + ".mes")));
    }
};

// Files of the user's beside the data, named as the program names its work files and figures.
const char* const kUsersFilesNamedLikeWorkFiles[] = {"PRINT.TMP",   "PRINTT.TMP", "PRINTU.TMP",
                                                     "MESSAGE.TMP", "PRINTK.TMP", "hr0.WMF",
                                                     "$hr0.WMF",    "HR001.WMF",  "hr-photo.wmf"};

void WriteUsersFiles(const fs::path& folder) {
    for (const char* name : kUsersFilesNamedLikeWorkFiles)
        std::ofstream(folder / name) << "the user's " << name;
}

void ExpectUsersFilesKept(const fs::path& folder) {
    for (const char* name : kUsersFilesNamedLikeWorkFiles)
        EXPECT_EQ(filetest::ReadAll(folder / name), std::string("the user's ") + name) << name;
}

TEST_F(BatchRunnerProcess, CountsEachOutcomeNamesEveryRefusalAndLeavesOnlyItsOutputs) {
    const fs::path in = dir_ / "in";
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt", in / "good.Jdt");
    filetest::ResetModel();
    std::ofstream(in / "new.Jdt", std::ios::binary) << core::Utf8ToCp932(
        datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0));
    std::ofstream(in / "empty.Jdt").close();
    std::ofstream(in / "garbage.Jdt", std::ios::binary)
        << "\x01\x02 no project at all \xff\xfe\r\n";
    std::ofstream(in / "notes.txt") << "not a data file\n";
    const std::set<std::string> before = FolderNames(in);

    std::string out, err;
    EXPECT_EQ(Run(out, err), 1) << out << err;
    EXPECT_NE(out.find("batch_calculate: 4 data files: 1 calculated, 1 stopped, 2 refused, 0 "
                       "calculated with members left out\n"),
              std::string::npos)
        << out;

    // Every refusal names its file, on one line; so does the stopped run.
    const std::string folder = in.string() + "/";
    EXPECT_NE(err.find("batch_calculate: " + folder +
                       "empty.Jdt: refused: "
                       "ファイルの終わりを越えて読み込もうとしました。（ファイルが空です） (" +
                       folder + "empty.Jdt)\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("batch_calculate: " + folder + "garbage.Jdt: refused: "), std::string::npos)
        << err;
    EXPECT_NE(err.find("batch_calculate: " + folder + "new.Jdt: the calculation stopped"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find(folder + "good.Jdt"), std::string::npos) << err;
    size_t lines = 0;
    for (size_t at = err.find("batch_calculate: "); at != std::string::npos;
         at = err.find("\nbatch_calculate: ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 3u) << err;

    // A message log for each file; a refused file's holds the refusal. A run stopped at its
    // checks writes no report.
    EXPECT_EQ(FolderNames(in / "outdata"),
              (std::set<std::string>{"good.out", "good.mes", "good.JDO", "new.mes", "empty.mes",
                                     "garbage.mes"}));
    EXPECT_EQ(MessageLog("empty"),
              "  |ファイルの終わりを越えて読み込もうとしました。（ファイルが空です）\r\n  |(" +
                  folder + "empty.Jdt)\r\n");
    EXPECT_EQ(MessageLog("garbage").rfind("  |", 0), 0u);
    EXPECT_NE(MessageLog("good").find("終了しました。"), std::string::npos);
    EXPECT_NE(MessageLog("new").find("Error!"), std::string::npos);

    // Nothing new in the folder but the outputs, and nothing left in the temporary folder.
    std::set<std::string> expected = before;
    expected.insert("outdata");
    EXPECT_EQ(FolderNames(in), expected);
    EXPECT_TRUE(FolderNames(dir_ / "tmp").empty());
}

// A file the reader refuses whose name holds what a terminal acts on (ESC, the C1 control
// CSI, a byte that is no UTF-8): the refusal names the file twice (in the line's head and in
// the reader's reason), each time escaped, and nothing raw reaches the error output.
TEST_F(BatchRunnerProcess, ARefusedFilesLineHoldsItsNameEscapedEverywhere) {
    const std::string name =
        "e\x1b[2J\xc2\x9b"
        "1m\xff.Jdt";
    const std::string shown = "e\\x1b[2J\\xc2\\x9b1m\\xff.Jdt";
    std::ofstream(dir_ / "in" / name).close();
    std::string out, err;
    EXPECT_EQ(Run(out, err), 1) << out << err;
    const std::string path = (dir_ / "in").string() + "/" + shown;
    EXPECT_NE(err.find("batch_calculate: " + path + ": refused: "), std::string::npos) << err;
    EXPECT_NE(err.find("(" + path + ")\n"), std::string::npos) << err;
    for (const char raw : {'\x1b', '\x9b', '\xff'})
        EXPECT_EQ(err.find(raw), std::string::npos) << "a raw byte " << int(raw) << ": " << err;
}

// A folder of every kind of entry named like a data file: the batch ends by itself, names each
// entry it does not take up as refused with its reason (the name escaped), counts every entry
// in its summary and ends with 1. Of the case twins the first in name order is calculated into
// outdata/ under its own name and the later one is refused by name, its data file untouched:
// the outputs there are the first one's whole (it calculates; the later one would stop at its
// checks). Only the calculated files have outputs.
TEST_F(BatchRunnerProcess, EveryEntryKindIsNamedWithItsReasonCountedAndNoTwinIsLost) {
    const fs::path in = dir_ / "in";
    const std::string sample =
        filetest::ReadAll(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt");
    filetest::ResetModel();
    const std::string stops = core::Utf8ToCp932(
        datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0));
    const toolprocess::ClosedReader reader = toolprocess::ReaderOfClosedEntries();
    const std::vector<toolprocess::EntryCase> cases =
        toolprocess::MakeEveryEntryKind(in, ".Jdt", sample, stops, reader.possible);
    ASSERT_NO_FATAL_FAILURE(toolprocess::HandOverFolders(reader, dir_, {"in", "tmp", "home"}));
    const std::set<std::string> before = FolderNames(in);

    std::string out, err;
    const int status = Run(out, err, "tmp", reader.prefix);
    toolprocess::ReopenClosedEntries(in, ".Jdt");
    EXPECT_EQ(status, 1) << out << err;

    const std::string folder = in.string() + "/";
    std::set<std::string> refusals, outputs;
    size_t calculated = 0;
    for (const toolprocess::EntryCase& c : cases) {
        if (c.reason.empty()) {
            ++calculated;
            const std::string stem = c.name.substr(0, c.name.size() - 4);
            for (const char* extension : {".out", ".mes", ".JDO"}) outputs.insert(stem + extension);
            EXPECT_EQ(filetest::ReadAll(in / "outdata" / (stem + ".JDO")).substr(0, 10),
                      "Z02I100SD3")
                << c.name;
        } else {
            refusals.insert("batch_calculate: " + folder + toolprocess::Escaped(c.name) +
                            ": refused: " + c.reason);
        }
    }
    // Each entry not taken up named once on its own line, and no other file named.
    std::set<std::string> named;
    for (const std::string& line : toolprocess::LinesOf(err))
        if (line.rfind("batch_calculate: " + folder, 0) == 0) named.insert(line);
    EXPECT_EQ(named, refusals) << err;
    EXPECT_NE(out.find("batch_calculate: " + std::to_string(cases.size()) +
                       " data files: " + std::to_string(calculated) + " calculated, 0 stopped, " +
                       std::to_string(cases.size() - calculated) +
                       " refused, 0 calculated with members left out\n"),
              std::string::npos)
        << out;

    EXPECT_EQ(FolderNames(in / "outdata"), outputs);
    EXPECT_NE(MessageLog("twin").find("終了しました。"), std::string::npos);
    EXPECT_EQ(filetest::ReadAll(in / "twin.Jdt"), stops);
    std::set<std::string> expected = before;
    expected.insert("outdata");
    EXPECT_EQ(FolderNames(in), expected);
    EXPECT_TRUE(FolderNames(dir_ / "tmp").empty());
    if (!reader.possible)
        GTEST_SKIP() << "the file and the folder closed to the run are left out: " << reader.why;
}

// A folder the batch may enter but not list: it says so and ends with 1, never "0 data files"
// and success.
TEST_F(BatchRunnerProcess, AFolderThatCannotBeListedIsToldAndEndsWithOne) {
    const toolprocess::ClosedReader reader = toolprocess::ReaderOfClosedEntries();
    if (!reader.possible) GTEST_SKIP() << reader.why;
    const fs::path in = dir_ / "in";
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt", in / "a.Jdt");
    ASSERT_NO_FATAL_FAILURE(toolprocess::HandOverFolders(reader, dir_, {"in", "tmp", "home"}));
    fs::permissions(in, fs::perms::owner_write | fs::perms::owner_exec);
    std::string out, err;
    const int status = Run(out, err, "tmp", reader.prefix);
    fs::permissions(in, fs::perms::owner_all);
    EXPECT_EQ(status, 1) << out << err;
    EXPECT_NE(err.find("batch_calculate: " + in.string() +
                       ": cannot be listed (Permission denied): its data files may not all be "
                       "calculated\n"),
              std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(in / "outdata" / "a.out"));
}

// Entries named like data files that are no regular file (a FIFO, a folder, a link to nothing)
// are never opened, so the batch never waits on a FIFO: each is named with what it is and
// counts as refused. A stopped calculation whose message log could not be written (a folder in
// its place) says so, instead of pointing at that log.
TEST_F(BatchRunnerProcess, NoRegularFileIsNamedAndALogNotWrittenIsNotPointedAt) {
    const fs::path in = dir_ / "in";
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt", in / "good.Jdt");
    filetest::ResetModel();
    std::ofstream(in / "new.Jdt", std::ios::binary) << core::Utf8ToCp932(
        datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0));
    fs::create_directories(in / "outdata" / "new.mes" / "inside");
    ASSERT_EQ(::mkfifo((in / "pipe.Jdt").c_str(), 0600), 0);
    fs::create_directories(in / "folder.JDT");
    fs::create_symlink(in / "no such file", in / "gone.jdt");

    std::string out, err;
    EXPECT_EQ(Run(out, err), 1) << out << err;
    EXPECT_NE(out.find("batch_calculate: 5 data files: 1 calculated, 1 stopped, 3 refused, 0 "
                       "calculated with members left out\n"),
              std::string::npos)
        << out;
    const std::string folder = in.string() + "/";
    struct Case {
        const char* name;
        const char* kind;
    };
    for (const Case& c : {Case{"pipe.Jdt", "a FIFO"}, Case{"folder.JDT", "a folder"},
                          Case{"gone.jdt", "a link to nothing"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(err.find("batch_calculate: " + folder + c.name +
                           ": refused: not a regular file (" + c.kind + "), never opened\n"),
                  std::string::npos)
            << err;
    }
    EXPECT_NE(err.find("batch_calculate: " + folder +
                       "new.Jdt: the calculation stopped, and its message log outdata/new.mes "
                       "could not be written: the lines above are all that is told of it\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("tells why"), std::string::npos) << err;
    EXPECT_NE(MessageLog("good").find("終了しました。"), std::string::npos);
    EXPECT_TRUE(fs::is_fifo(in / "pipe.Jdt"));
    EXPECT_TRUE(fs::exists(in / "outdata" / "new.mes" / "inside"));
}

TEST_F(BatchRunnerProcess, AFolderOfGoodFilesEndsWithZero) {
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt",
                  dir_ / "in" / "a.Jdt");
    std::string out, err;
    EXPECT_EQ(Run(out, err), 0) << out << err;
    EXPECT_NE(out.find("batch_calculate: 1 data file: 1 calculated, 0 stopped, 0 refused, 0 "
                       "calculated with members left out\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(FolderNames(dir_ / "in"), (std::set<std::string>{"a.Jdt", "outdata"}));
    // The sub program built beside the runner is named in the report, as the program's own
    // report names it.
    ASSERT_TRUE(fs::exists(runner_.parent_path() / "tmlsub"));
    EXPECT_NE(filetest::ReadAll(dir_ / "in" / "outdata" / "a.out").find(" , TML-sub  Ver 6.10"),
              std::string::npos);
}

// The user's files beside the data keep their names and contents whatever they are called,
// among them the names of the program's work files and figures; a data file whose name holds
// "\\" is a file of that name, calculated into outputs of its name, also beside a folder that
// bears the name's first part (the user's files there, and in such a folder of outdata, stay).
TEST_F(BatchRunnerProcess, TheUsersFilesStayAndABackslashIsACharacterOfAName) {
    const fs::path in = dir_ / "in";
    const fs::path sample = fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt";
    for (const char* name : {"a\\b.Jdt", "\\c.Jdt"}) fs::copy_file(sample, in / name);
    WriteUsersFiles(in);
    const std::set<std::string> usersOutputs = {"b.JDO", "b.out", "b.mes", "b.JDN"};
    for (const fs::path& folder : {in / "a", in / "outdata" / "a"}) {
        fs::create_directories(folder);
        for (const std::string& name : usersOutputs)
            std::ofstream(folder / name, std::ios::binary) << "the user's " << name;
    }
    const std::set<std::string> before = FolderNames(in);

    std::string out, err;
    EXPECT_EQ(Run(out, err), 0) << out << err;
    EXPECT_NE(out.find("batch_calculate: 2 data files: 2 calculated, 0 stopped, 0 refused, 0 "
                       "calculated with members left out\n"),
              std::string::npos)
        << out;
    ExpectUsersFilesKept(in);
    std::set<std::string> expected = before;
    expected.insert("outdata");
    EXPECT_EQ(FolderNames(in), expected);
    EXPECT_EQ(FolderNames(in / "outdata"),
              (std::set<std::string>{"a", "a\\b.out", "a\\b.mes", "a\\b.JDO", "\\c.out", "\\c.mes",
                                     "\\c.JDO"}));
    for (const fs::path& folder : {in / "a", in / "outdata" / "a"}) {
        EXPECT_EQ(FolderNames(folder), usersOutputs) << folder;
        for (const std::string& name : usersOutputs)
            EXPECT_EQ(filetest::ReadAll(folder / name), "the user's " + name) << folder / name;
    }
    for (const char* stem : {"a\\b", "\\c"})
        EXPECT_EQ(filetest::ReadAll(in / "outdata" / (std::string(stem) + ".JDO")).substr(0, 10),
                  "Z02I100SD3")
            << stem;
    EXPECT_TRUE(FolderNames(dir_ / "tmp").empty());
}

// In a data folder another user may write, that user has put "outdata" there: a link to a
// folder of the runner's, or a folder of their own. The batch refuses it with the reason and
// 1, calculates nothing, and removes and writes nothing there nor where the link leads.
TEST_F(BatchRunnerProcess, AnOutdataOfAnotherUsersMakingIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "a second user can act here only for root";
    const toolprocess::ClosedReader other = toolprocess::ReaderOfClosedEntries();
    if (!other.asNobody) GTEST_SKIP() << other.why;
    const fs::path in = dir_ / "in";
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt", in / "a.Jdt");
    fs::permissions(in, fs::perms::all);
    const fs::path mine = dir_ / "mine";
    fs::create_directories(mine);
    for (const char* name : {"a.out", "a.JDO", "notes.txt"})
        std::ofstream(mine / name) << "the runner's " << name;
    struct Case {
        const char* what;
        QStringList command;  // run as the other user
        std::string reason;
    };
    const QString outdata = QString::fromStdString((in / "outdata").string());
    const Case cases[] = {
        {"a link to the runner's folder",
         {"ln", "-s", QString::fromStdString(mine.string()), outdata},
         "is a symbolic link"},
        {"a folder of the other user's",
         {"mkdir", "-m", "0755", outdata},
         "belongs to another user (uid 65534)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(in / "outdata");
        QProcess maker;
        maker.start(other.prefix[0], other.prefix.mid(1) + c.command);
        ASSERT_TRUE(maker.waitForFinished(10000));
        ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();

        std::string out, err;
        EXPECT_EQ(Run(out, err), 1) << out << err;
        EXPECT_NE(
            err.find("batch_calculate: " + (in / "outdata").string() + ": refused: " + c.reason),
            std::string::npos)
            << err;
        EXPECT_NE(err.find("no data file was calculated\n"), std::string::npos) << err;
        EXPECT_EQ(FolderNames(mine), (std::set<std::string>{"a.out", "a.JDO", "notes.txt"}));
        for (const char* name : {"a.out", "a.JDO", "notes.txt"})
            EXPECT_EQ(filetest::ReadAll(mine / name), std::string("the runner's ") + name);
        EXPECT_EQ(FolderNames(in), (std::set<std::string>{"a.Jdt", "outdata"}));
        if (!fs::is_symlink(in / "outdata")) {
            EXPECT_TRUE(FolderNames(in / "outdata").empty());
        }
        EXPECT_TRUE(FolderNames(dir_ / "tmp").empty());
    }
}

// A folder that is not there is the same fault to both folder runners: each names it and ends
// with 1, making nothing.
TEST_F(BatchRunnerProcess, BothFolderRunnersEndAMissingFolderWithOne) {
    for (const fs::path& tool : {runner_, runner_.parent_path() / "sub_calculate"}) {
        SCOPED_TRACE(tool.filename().string());
        ASSERT_TRUE(fs::exists(tool));
        QProcess p;
        p.setWorkingDirectory(QString::fromStdString(dir_.string()));
        p.start(QString::fromStdString(tool.string()), {"no such folder"});
        ASSERT_TRUE(p.waitForFinished(60000));
        const std::string err = p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err;
        EXPECT_EQ(p.exitCode(), 1) << err;
        EXPECT_EQ(err, tool.filename().string() + ": no such folder: not a folder\n");
        EXPECT_EQ(FolderNames(dir_), (std::set<std::string>{"in", "tmp"}));
    }
}

// An output that cannot be written (a folder in the place of one file's .JDO) asks nothing:
// the file counts as stopped with the file and the reason in its message log, the batch goes
// on with the others, ends, and its exit status tells the failure.
TEST_F(BatchRunnerProcess, OutputsThatCannotBeWrittenFailTheirFileAndTheBatchGoesOn) {
    const fs::path in = dir_ / "in";
    const fs::path sample = fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt";
    for (const char* name : {"good.Jdt", "blocked.Jdt"}) fs::copy_file(sample, in / name);
    fs::create_directories(in / "outdata" / "blocked.JDO" / "inside");

    std::string out, err;
    EXPECT_EQ(Run(out, err), 1) << out << err;
    EXPECT_NE(out.find("batch_calculate: 2 data files: 1 calculated, 1 stopped, 0 refused, 0 "
                       "calculated with members left out\n"),
              std::string::npos)
        << out;
    const std::string folder = in.string() + "/";
    EXPECT_NE(err.find("batch_calculate: " + folder + "blocked.Jdt: the calculation stopped"),
              std::string::npos)
        << err;
    EXPECT_NE(MessageLog("blocked").find(
                  "    Error!    計算結果ファイルに書き込めません（Is a directory）: " + folder +
                  "outdata/blocked.JDO\r\n"),
              std::string::npos)
        << MessageLog("blocked");
    EXPECT_NE(MessageLog("good").find("終了しました。"), std::string::npos);
    EXPECT_EQ(filetest::ReadAll(in / "outdata" / "good.JDO").substr(0, 10), "Z02I100SD3");
    EXPECT_TRUE(fs::exists(in / "outdata" / "blocked.JDO" / "inside"));
}

// A batch ended by a signal (here a session's SIGTERM) once it has written its first file's
// message log ends promptly with 128 + the signal and a line saying so: it writes no output
// after the request (no other house is calculated), and takes away what it made: its private
// folder, its work files and the temporary files of the writes it was in the middle of. The
// data files and the user's own file stay as they were; the outputs in "outdata" are files
// written whole.
TEST_F(BatchRunnerProcess, ASignalEndsTheBatchPromptlyAndLeavesNothingOfItsOwn) {
    const fs::path in = dir_ / "in";
    const fs::path sample = fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt";
    for (int k = 0; k < 12; ++k) fs::copy_file(sample, in / ("house" + std::to_string(k) + ".Jdt"));
    std::ofstream(in / "notes.txt") << "the user's\n";
    WriteUsersFiles(in);
    const std::set<std::string> before = FolderNames(in);

    QProcess p;
    Start(p);
    ASSERT_TRUE(p.waitForStarted(10000));
    QElapsedTimer clock;
    clock.start();
    while (p.state() == QProcess::Running && clock.elapsed() < 600000 &&
           !toolprocess::HoldsFileEndingWith(in / "outdata", ".mes"))
        p.waitForFinished(10);
    ASSERT_EQ(p.state(), QProcess::Running) << "the batch was over before it was asked";
    std::set<std::string> outputsAtTheRequest;
    ASSERT_NO_FATAL_FAILURE(
        toolprocess::EndOnRequest(p, SIGTERM, in / "outdata", outputsAtTheRequest));
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err;
    EXPECT_EQ(p.exitCode(), 128 + SIGTERM) << err;
    EXPECT_NE(err.find(platformtest::RunEndedLine("batch_calculate", SIGTERM)), std::string::npos)
        << err;

    std::set<std::string> expected = before;
    expected.insert("outdata");
    EXPECT_EQ(FolderNames(in), expected);
    EXPECT_EQ(filetest::ReadAll(in / "notes.txt"), "the user's\n");
    ExpectUsersFilesKept(in);
    for (const std::string& name : FolderNames(in / "outdata")) {
        EXPECT_FALSE(toolprocess::LeftByARun(name)) << name;
        EXPECT_EQ(outputsAtTheRequest.count(name), 1u) << name << " was made after the signal";
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".JDO") == 0) {
            EXPECT_EQ(filetest::ReadAll(in / "outdata" / name).substr(0, 10), "Z02I100SD3");
        }
    }
    EXPECT_EQ(FolderNames(dir_ / "tmp"), std::set<std::string>{});
}

// A batch started as nohup starts it (SIGHUP ignored) goes on through a hang-up that comes as
// its first output has taken its place, and ends as any batch does.
TEST_F(BatchRunnerProcess, UnderNohupAHangUpDoesNotEndTheBatch) {
    if (platformtest::SignalMomentLibrary().empty())
        GTEST_SKIP() << "the preloaded signal library is not built beside the tests";
    const fs::path in = dir_ / "in";
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt", in / "a.Jdt");
    auto variables = platformtest::SignalMomentVariables({"removing:/file.out", SIGHUP});
    variables.emplace_back("SIGNAL_MOMENT_SENT", (dir_ / "sent").string());
    QProcess p;
    p.setChildProcessModifier([] { ::signal(SIGHUP, SIG_IGN); });
    Start(p, "tmp", variables);
    ASSERT_TRUE(p.waitForFinished(600000));
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_TRUE(fs::exists(dir_ / "sent")) << "the moment did not come";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err;
    EXPECT_EQ(p.exitCode(), 0) << err;
    EXPECT_EQ(err.find("ended by a signal"), std::string::npos) << err;
    for (const char* output : {"a.out", "a.mes", "a.JDO"})
        EXPECT_TRUE(fs::exists(in / "outdata" / output)) << output;
    EXPECT_EQ(FolderNames(dir_ / "tmp"), std::set<std::string>{});
}

// A batch signalled at the moments a signal at random meets once in a hundred runs (forced by
// a preloaded library): as the copy it made of an output is removed once the output has taken
// its place, and as its private folder is removed at the end. Each time it ends with 128 + the
// signal and its line, and leaves nothing of its own beside the outputs written whole; the
// user's files beside the data stay, whatever they are called.
TEST_F(BatchRunnerProcess, ABatchSignalledAtAnyMomentLeavesNothingOfItsOwn) {
    if (platformtest::SignalMomentLibrary().empty())
        GTEST_SKIP() << "the preloaded signal library is not built beside the tests";
    const fs::path in = dir_ / "in";
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt", in / "a.Jdt");
    WriteUsersFiles(in);
    std::set<std::string> expected = FolderNames(in);
    expected.insert("outdata");
    struct Case {
        const char* moment;
        platformtest::SignalMoment signal;
    };
    const Case cases[] = {
        {"a placed output's made copy removed", {"removing:/file.out", SIGTERM}},
        {"its private folder removed", {"removing:TARMELIN_V7.ini", SIGINT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        std::error_code ec;
        fs::remove_all(in / "outdata", ec);
        QProcess p;
        Start(p, "tmp", platformtest::SignalMomentVariables(c.signal));
        ASSERT_TRUE(p.waitForFinished(600000)) << "the batch went on after the signal";
        const std::string err = p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err;
        EXPECT_EQ(p.exitCode(), 128 + c.signal.signal) << err;
        EXPECT_NE(err.find(platformtest::RunEndedLine("batch_calculate", c.signal.signal)),
                  std::string::npos)
            << err;
        EXPECT_EQ(FolderNames(in), expected);
        ExpectUsersFilesKept(in);
        for (const std::string& name : FolderNames(in / "outdata"))
            EXPECT_FALSE(toolprocess::LeftByARun(name)) << name;
        EXPECT_EQ(FolderNames(dir_ / "tmp"), std::set<std::string>{}) << err;
    }
}

// A temporary folder that is not there, or one another user could take the run's folders
// out of: the runner says so, runs in the user's own run-time folder and leaves nothing there.
TEST_F(BatchRunnerProcess, AnUnusableTemporaryFolderIsToldAndTheUsersOwnIsUsed) {
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt",
                  dir_ / "in" / "a.Jdt");
    const fs::path runtime = dir_ / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directories(dir_ / "open");
    fs::permissions(dir_ / "open", fs::perms::all, fs::perm_options::replace);
    const std::pair<const char*, const char*> cases[] = {
        {"no such folder", "does not exist"},
        {"open", "may be written by others (mode 0777) and has no sticky bit"}};
    for (const auto& [temporary, why] : cases) {
        SCOPED_TRACE(temporary);
        QProcess p;
        Start(p, temporary, {{"XDG_RUNTIME_DIR", runtime.string()}});
        ASSERT_TRUE(p.waitForFinished(600000));
        const std::string err = p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitCode(), 0) << err;
        EXPECT_NE(err.find("batch_calculate: the temporary folder " + (dir_ / temporary).string() +
                           " is not used: it " + why + "; the temporary files go to " +
                           runtime.string() + "\n"),
                  std::string::npos)
            << err;
        EXPECT_EQ(FolderNames(dir_ / "in" / "outdata"),
                  (std::set<std::string>{"a.JDO", "a.mes", "a.out"}));
        EXPECT_TRUE(FolderNames(runtime).empty());
        EXPECT_TRUE(FolderNames(dir_ / "open").empty());
    }
    EXPECT_FALSE(fs::exists(dir_ / "no such folder"));
}

}  // namespace

namespace {

// The sample with record `record` (from 0) of section `section` changed by `change`, which
// gets the record's numbers and gives the new ones.
std::string SampleWithRecord(
    const std::string& section, int record,
    const std::function<std::vector<std::string>(const std::vector<std::string>&,
                                                 const std::vector<std::string>&)>& change) {
    std::string text =
        filetest::ReadAll(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt");
    const size_t header = text.find("\r\n:" + section + "\r\n");
    EXPECT_NE(header, std::string::npos) << section;
    auto lineAt = [&text](size_t from, int n) {  // the start of the n-th line after `from`'s
        size_t at = from;
        for (int k = 0; k < n; ++k) at = text.find("\r\n", at) + 2;
        return at;
    };
    auto fields = [&text](size_t at) {
        std::vector<std::string> out;
        std::istringstream in(text.substr(at, text.find("\r\n", at) - at));
        for (std::string f; in >> f;) out.push_back(f);
        return out;
    };
    const size_t first = lineAt(header + 2, 2), at = lineAt(first, 2 * record);
    const std::vector<std::string> next = fields(lineAt(first, 2 * (record + 1)));
    std::string line;
    for (const std::string& f : change(fields(at), next)) line += " " + f + " ";
    text.replace(at, text.find("\r\n", at) - at, line);
    return text;
}

// A value that gets past the reader and that the calculation cannot use: a wall laid over the
// next one is removed, named in the log, and the run, though it goes to its end, is counted as
// one that left members out, from the batch and from the command line ("AutoCal.end" 2, exit
// 1); a bearing wall of no length and a floor of a negative shear strength stop the plan check
// with an error naming them. None ends as calculated, none with an internal error unnamed.
TEST_F(BatchRunnerProcess, AFilesValueTheCalculationCannotUseNeverEndsAsCalculated) {
    const fs::path in = dir_ / "in";
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt", in / "good.Jdt");
    const std::string overlap = SampleWithRecord(
        "KABE1", 0, [](const std::vector<std::string>& f, const std::vector<std::string>& next) {
            std::vector<std::string> g = f;
            for (int k = 0; k < 4; ++k) g[k] = next[k];
            return g;
        });
    std::ofstream(in / "overlap.Jdt", std::ios::binary) << overlap;
    std::ofstream(in / "zero.Jdt", std::ios::binary)
        << SampleWithRecord("TAIRYOKU_KABE1", 0,
                            [](const std::vector<std::string>& f, const std::vector<std::string>&) {
                                std::vector<std::string> g = f;
                                g[2] = g[0];
                                g[3] = g[1];
                                return g;
                            });
    std::ofstream(in / "negative.Jdt", std::ios::binary)
        << SampleWithRecord("NEDA_DIRECTION1", 0,
                            [](const std::vector<std::string>& f, const std::vector<std::string>&) {
                                std::vector<std::string> g = f;
                                g[3] = "-0.5";
                                return g;
                            });

    std::string out, err;
    EXPECT_EQ(Run(out, err), 1) << err;
    EXPECT_NE(out.find("batch_calculate: 4 data files: 1 calculated, 2 stopped, 0 refused, 1 "
                       "calculated with members left out\n"),
              std::string::npos)
        << out << err;
    EXPECT_NE(err.find("overlap.Jdt: calculated with members left out; the last line of its "
                       "message log outdata/overlap.mes names them"),
              std::string::npos)
        << err;
    // No box of the calculation reaches standard error: its log holds it.
    EXPECT_EQ(err.find("致命的エラー"), std::string::npos) << err;

    const std::string removed =
        "    Error!    致命的エラー F265 壁が入力できません。削除しました。";
    const std::string log = MessageLog("overlap");
    EXPECT_NE(log.find(removed), std::string::npos) << log;
    EXPECT_NE(log.find("終了しました。"), std::string::npos) << log;
    // The general items' check passed; nothing after the removal ends "ＯＫ！".
    EXPECT_EQ(log.find("ＯＫ！", log.find(removed)), std::string::npos) << log;
    EXPECT_NE(log.find("    Error!    建物の全体を計算していません。削除した部材：壁（階：1 "),
              std::string::npos)
        << log;
    EXPECT_NE(MessageLog("zero").find("の耐力壁は長さがありません（両端が同じ点です）。"),
              std::string::npos)
        << MessageLog("zero");
    EXPECT_NE(MessageLog("negative").find("の床のせん断耐力 -0.5 kN/m は使えません"),
              std::string::npos)
        << MessageLog("negative");
    for (const char* name : {"good", "zero", "negative"})
        EXPECT_EQ(MessageLog(name).find("致命的エラー"), std::string::npos) << name;

    // The same file from the command line.
    const fs::path cmdline = dir_ / "cmdline";
    fs::create_directories(cmdline);
    for (const char* name : {"tml", "hashiraA.WMF", "hashiraB.WMF"})
        fs::copy_file(runner_.parent_path() / name, cmdline / name);
    std::ofstream(cmdline / "overlap.Jdt", std::ios::binary) << overlap;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", QString::fromStdString((dir_ / "tmp").string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((cmdline / "config").string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(cmdline.string()));
    p.start(QString::fromStdString((cmdline / "tml").string()),
            {"/R-", QString::fromStdString((cmdline / "overlap.Jdt").string())});
    ASSERT_TRUE(p.waitForFinished(600000));
    const std::string tmlErr = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), 1) << tmlErr;
    std::istringstream end(filetest::ReadAll(cmdline / "AutoCal.end"));
    std::string code;
    end >> code;
    EXPECT_EQ(code, "2") << tmlErr;
    EXPECT_NE(tmlErr.find("tml:     Error!    建物の全体を計算していません。"), std::string::npos)
        << tmlErr;
}

}  // namespace
