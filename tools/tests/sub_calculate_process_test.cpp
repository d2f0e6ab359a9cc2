// The sub program's folder calculation as a user starts it, in a separate process, over a
// folder holding the shipped sub sample, a copy whose first member has a kind code the program
// does not know and a copy whose first member fails its input check.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/version.h"
#include "core/cp932.h"
#include "datafile/tests/file_test_util.h"
#include "platform/tests/signal_moment.h"
#include "sub/program/sub_main_form.h"
#include "tools/tests/tool_process.h"

namespace fs = std::filesystem;

namespace {

class SubCalculateProcess : public toolprocess::ToolProcess {
  protected:
    void SetUp() override {
        PrepareTool("sub_calculate", "tml_sub_calculate");
        if (!IsSkipped()) std::filesystem::create_directories(dir_ / "config");
    }
    // Starts the run over the folder "in", with the `extra` variables in its environment, behind
    // `prefix` when one is given (another user).
    void Start(QProcess& p, const std::vector<std::pair<std::string, std::string>>& extra = {},
               const QStringList& prefix = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : extra)
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString((dir_ / "config").string()));
        env.insert("TMPDIR", QString::fromStdString((dir_ / "tmp").string()));
        p.setProcessEnvironment(env);
        const QStringList arguments = {QString::fromStdString(runner_.string()),
                                       QString::fromStdString((dir_ / "in").string())};
        if (prefix.empty())
            p.start(arguments[0], arguments.mid(1));
        else
            p.start(prefix[0], prefix.mid(1) + arguments);
    }
    int Run(std::string& out, std::string& err, const QStringList& prefix = {}) {
        QProcess p;
        Start(p, {}, prefix);
        EXPECT_TRUE(p.waitForFinished(120000));
        out = p.readAllStandardOutput().toStdString();
        err = p.readAllStandardError().toStdString();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
};

// The sample's text (UTF-8) with its first member's code line changed by `change`; the
// member's name is returned in `name`.
std::string WithFirstMember(const std::string& sample, std::string& name,
                            const std::function<std::string(const std::string&)>& change) {
    const size_t list = sample.find(":BUZAIX\r\n");
    const size_t nameAt = sample.find("\r\n", sample.find("\r\n", list) + 2) + 2;
    const size_t codeAt = sample.find("\r\n", nameAt) + 2;
    const size_t codeEnd = sample.find("\r\n", codeAt);
    name = sample.substr(nameAt, codeAt - 2 - nameAt);
    return sample.substr(0, codeAt) + change(sample.substr(codeAt, codeEnd - codeAt)) +
           sample.substr(codeEnd);
}

// A folder of every kind of entry named like a data file: the run ends by itself (never aborts,
// never waits on a FIFO), gives each entry one line of standard output with its name escaped,
// names each one it does not calculate with its reason on standard error, counts every entry
// in its summary and ends with 1. Of the case twins the first in name order is calculated
// (its report and log keep their names) and the later one is refused by name: its data file
// stays, and the report beside the twins is the first one's. The private folder goes.
TEST_F(SubCalculateProcess, EveryEntryKindIsNamedWithItsReasonCountedAndNoTwinIsLost) {
    const fs::path in = dir_ / "in";
    const std::string sample =
        filetest::ReadAll(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.J2d");
    std::string unknownName;
    // The later twin has a member of a kind code no kind has: a report or log of it says so.
    const std::string twin = core::Utf8ToCp932(WithFirstMember(
        core::Cp932ToUtf8(sample), unknownName,
        [](const std::string& line) { return " 999 " + line.substr(line.find(' ', 1) + 1); }));
    const toolprocess::ClosedReader reader = toolprocess::ReaderOfClosedEntries();
    const std::vector<toolprocess::EntryCase> cases =
        toolprocess::MakeEveryEntryKind(in, ".J2d", sample, twin, reader.possible);
    ASSERT_NO_FATAL_FAILURE(toolprocess::HandOverFolders(reader, dir_, {"in", "tmp", "config"}));
    const std::set<std::string> before = toolprocess::FolderNames(in);

    std::string out, err;
    const int status = Run(out, err, reader.prefix);
    toolprocess::ReopenClosedEntries(in, ".J2d");
    EXPECT_EQ(status, 1) << out << err;

    std::set<std::string> expectedLines, expectedNames = before;
    size_t calculated = 0;
    for (const toolprocess::EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shown = toolprocess::Escaped(c.name);
        if (c.reason.empty()) {
            ++calculated;
            expectedLines.insert(shown + ": calculated");
            const std::string stem = c.name.substr(0, c.name.size() - 4);
            expectedNames.insert(stem + ".J2O");
            expectedNames.insert(stem + ".mes");
            EXPECT_NE(filetest::ReadAll(in / (stem + ".J2O")).find(":USEBUZAI"), std::string::npos);
        } else {
            expectedLines.insert(shown + ": NOT calculated to its end");
            EXPECT_NE(err.find("sub_calculate: " + shown + ": " + c.reason + "\n"),
                      std::string::npos)
                << err;
        }
    }
    const std::string summary = "sub_calculate: " + std::to_string(cases.size()) +
                                " data files: " + std::to_string(calculated) +
                                " calculated, 0 calculated with members left out, " +
                                std::to_string(cases.size() - calculated) + " not calculated";
    expectedLines.insert(summary);
    // One line for each entry (none forged by a name), then the summary.
    const std::vector<std::string> lines = toolprocess::LinesOf(out);
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), expectedLines) << out;
    EXPECT_EQ(lines.size(), expectedLines.size()) << out;
    EXPECT_EQ(lines.empty() ? "" : lines.back(), summary) << out;

    // Outputs of the calculated files alone; the refused twin's data file as it was, and the
    // twins' report and log the first one's, whose members were all designed.
    EXPECT_EQ(toolprocess::FolderNames(in), expectedNames);
    EXPECT_EQ(filetest::ReadAll(in / "twin.J2d"), twin);
    const std::string twinLog = core::Cp932ToUtf8(filetest::ReadAll(in / "twin.mes"));
    EXPECT_NE(twinLog.find("終了しました。"), std::string::npos) << twinLog;
    EXPECT_EQ(twinLog.find("計算から除いた部材があります"), std::string::npos) << twinLog;
    EXPECT_EQ(err.find("box:"), std::string::npos) << err;
    EXPECT_TRUE(toolprocess::FolderNames(dir_ / "tmp").empty());
    if (!reader.possible)
        GTEST_SKIP() << "the file and the folder closed to the run are left out: " << reader.why;
}

// A folder the run may enter but not list: it says so and ends with 1, never "0 data files"
// and success.
TEST_F(SubCalculateProcess, AFolderThatCannotBeListedIsToldAndEndsWithOne) {
    const toolprocess::ClosedReader reader = toolprocess::ReaderOfClosedEntries();
    if (!reader.possible) GTEST_SKIP() << reader.why;
    const fs::path in = dir_ / "in";
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.J2d", in / "a.J2d");
    ASSERT_NO_FATAL_FAILURE(toolprocess::HandOverFolders(reader, dir_, {"in", "tmp", "config"}));
    fs::permissions(in, fs::perms::owner_write | fs::perms::owner_exec);
    std::string out, err;
    const int status = Run(out, err, reader.prefix);
    fs::permissions(in, fs::perms::owner_all);
    EXPECT_EQ(status, 1) << out << err;
    EXPECT_NE(err.find("sub_calculate: " + in.string() +
                       ": cannot be listed (Permission denied): its data files may not all be "
                       "calculated\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(toolprocess::FolderNames(in), std::set<std::string>{"a.J2d"});
}

TEST_F(SubCalculateProcess, AFileWithMembersLeftOutIsCountedApartNamedAndEndsWithOne) {
    const fs::path in = dir_ / "in";
    const std::string sample = core::Cp932ToUtf8(
        filetest::ReadAll(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.J2d"));
    std::ofstream(in / "good.J2d", std::ios::binary) << core::Utf8ToCp932(sample);
    std::string unknownName, badName;
    // A kind code no member kind has.
    const std::string unknown = WithFirstMember(sample, unknownName, [](const std::string& line) {
        return " 999 " + line.substr(line.find(' ', 1) + 1);
    });
    std::ofstream(in / "unknown.J2d", std::ios::binary) << core::Utf8ToCp932(unknown);
    // A first value (the width) of 0.
    const std::string bad = WithFirstMember(sample, badName, [](const std::string& line) {
        const size_t species = line.find("  ", 1) + 2;
        const size_t width = line.find("  ", species) + 2;
        return line.substr(0, width) + "0" + line.substr(line.find("  ", width));
    });
    std::ofstream(in / "bad.J2d", std::ios::binary) << core::Utf8ToCp932(bad);
    ASSERT_NE(unknown, sample);
    ASSERT_NE(bad, sample);

    std::string out, err;
    EXPECT_EQ(Run(out, err), 1) << out << err;
    EXPECT_NE(out.find("bad.J2d: calculated with members left out\n"), std::string::npos) << out;
    EXPECT_NE(out.find("good.J2d: calculated\n"), std::string::npos) << out;
    EXPECT_NE(out.find("unknown.J2d: calculated with members left out\n"), std::string::npos)
        << out;
    EXPECT_NE(
        out.find("sub_calculate: 3 data files: 1 calculated, 2 calculated with members left out, "
                 "0 not calculated\n"),
        std::string::npos)
        << out;
    // Standard error names the file and the member; the box of the unknown code is the sub
    // program's own: it names the file, the reason and the member.
    EXPECT_NE(
        err.find("sub_calculate: unknown.J2d: box: TML-sub: " + (in / "unknown.J2d").string() +
                 " 種類コードの分からない部材があります。これらの部材は計算しません。 　" +
                 unknownName + "（種類コード 999）\n"),
        std::string::npos)
        << err;
    EXPECT_NE(err.find("sub_calculate: unknown.J2d: member left out: " + unknownName + "\n"),
              std::string::npos)
        << err;
    const size_t badLine = err.find("sub_calculate: bad.J2d: member left out: ");
    ASSERT_NE(badLine, std::string::npos) << err;
    EXPECT_NE(err.substr(badLine, err.find('\n', badLine) - badLine).find(badName),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("good.J2d"), std::string::npos) << err;
    EXPECT_EQ(err.find("TARMELIN"), std::string::npos) << err;

    // The reports and messages beside the files, and nothing else: the member figures and the
    // viewer's file went into a working folder of the run's own, removed with it.
    std::set<std::string> expected;
    for (const char* stem : {"good", "unknown", "bad"})
        for (const char* ext : {".J2d", ".J2O", ".mes"}) expected.insert(std::string(stem) + ext);
    EXPECT_EQ(toolprocess::FolderNames(in), expected);
    EXPECT_TRUE(toolprocess::FolderNames(dir_ / "tmp").empty());
    // The member of unknown kind stays in the run's messages, and the last line names the
    // members left out.
    const std::string messages = core::Cp932ToUtf8(filetest::ReadAll(in / "unknown.mes"));
    EXPECT_NE(messages.find(unknownName + "\r\n      Error!  部材の種類が分かりません。"),
              std::string::npos)
        << messages;
    EXPECT_NE(
        messages.find("終了しました。\r\n計算から除いた部材があります： " + unknownName + "\r\n"),
        std::string::npos)
        << messages;
}

// The sample's sills on the species rows an import left empty (8, no strengths at all) and on
// one whose shear strength was typed as 0: neither is sized from nothing. Each file counts
// apart with its sill named, its log says why under the sill's heading and ends by naming it,
// and its report holds no depth for it.
TEST_F(SubCalculateProcess, SillsOfASpeciesWithoutStrengthsAreLeftOutAndCountApart) {
    const fs::path in = dir_ / "in";
    const std::string sample = core::Cp932ToUtf8(
        filetest::ReadAll(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.J2d"));
    const size_t sill = sample.find("\r\n 309  4  10  10.5  0  20 ");
    ASSERT_NE(sill, std::string::npos);
    std::string empty = sample;
    empty.replace(sill + 8, 1, "8");  // species 8: an empty row
    std::ofstream(in / "empty.J2d", std::ios::binary) << core::Utf8ToCp932(empty);
    std::string noShear = sample;
    const std::string cedar = "杉(無等級)\r\n 1770  1350  2220  180 ";
    const size_t row = noShear.find(cedar);
    ASSERT_NE(row, std::string::npos);
    noShear.replace(row, cedar.size(), "杉(無等級)\r\n 1770  1350  2220  0 ");
    std::ofstream(in / "noshear.J2d", std::ios::binary) << core::Utf8ToCp932(noShear);

    std::string out, err;
    EXPECT_EQ(Run(out, err), 1) << out << err;
    for (const char* stem : {"empty", "noshear"})
        EXPECT_NE(out.find(std::string(stem) + ".J2d: calculated with members left out\n"),
                  std::string::npos)
            << out;
    EXPECT_NE(err.find("sub_calculate: empty.J2d: member left out: 土台隅角部-1 土台 D1\n"),
              std::string::npos)
        << err;
    const std::string emptyLog = core::Cp932ToUtf8(filetest::ReadAll(in / "empty.mes"));
    EXPECT_NE(emptyLog.find("      Error!  樹種8「」の Fs の値が不正です。\r\n"
                            "      Error!  樹種8「」の Fb の値が不正です。\r\n"),
              std::string::npos)
        << emptyLog;
    EXPECT_NE(
        emptyLog.find("終了しました。\r\n計算から除いた部材があります： 土台隅角部-1 土台 D1\r\n"),
        std::string::npos)
        << emptyLog;
    // Every sill, the corner one and the general one, is of the cedar without shear strength.
    EXPECT_NE(err.find("sub_calculate: noshear.J2d: member left out: 土台一般部-1 土台 D2\n"),
              std::string::npos)
        << err;
    const std::string noShearLog = core::Cp932ToUtf8(filetest::ReadAll(in / "noshear.mes"));
    EXPECT_NE(noShearLog.find("      Error!  樹種4「杉(無等級)」の Fs の値が不正です。\r\n"),
              std::string::npos)
        << noShearLog;
    for (const char* stem : {"empty", "noshear"}) {
        const std::string report =
            core::Cp932ToUtf8(filetest::ReadAll(in / (std::string(stem) + ".J2O")));
        EXPECT_EQ(report.find("3276.7"), std::string::npos) << stem;
    }
}

// The sample with a footing safety factor out of range: the general items stop the foundation
// and ground-beam design, and the file counts apart with its footings and ground beams named.
// A first member's name far longer than its box holds is read to what the box holds: the file
// is calculated, and its one box says so.
TEST_F(SubCalculateProcess, FoundationsNotDesignedCountApartAndALongNameIsReadToItsBox) {
    const fs::path in = dir_ / "in";
    const std::string sample =
        filetest::ReadAll(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.J2d");
    std::string ground = sample;
    const std::string factor = "  0  1  160.524 ";
    ASSERT_NE(ground.find(factor), std::string::npos);
    ground.replace(ground.find(factor), factor.size(), "  0  .5  160.524 ");
    std::ofstream(in / "ground.J2d", std::ios::binary) << ground;
    std::string longName = sample;
    const std::string first = core::Utf8ToCp932("垂木 R1\r\n");
    ASSERT_NE(longName.find(first), std::string::npos);
    longName.replace(longName.find(first), first.size(), std::string(100000, '\xB1') + "\r\n");
    std::ofstream(in / "long.J2d", std::ios::binary) << longName;

    std::string out, err;
    EXPECT_EQ(Run(out, err), 1) << out << err;
    EXPECT_NE(out.find("ground.J2d: calculated with members left out\n"), std::string::npos) << out;
    EXPECT_NE(out.find("long.J2d: calculated\n"), std::string::npos) << out;
    EXPECT_NE(err.find("sub_calculate: ground.J2d: foundation and ground beams not designed"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("sub_calculate: ground.J2d: member left out: 布基礎-1"), std::string::npos)
        << err;
    EXPECT_NE(err.find("sub_calculate: long.J2d: box: TML-sub: " + (in / "long.J2d").string() +
                       " 部材名が長すぎるため、初めの 32767 文字を読み込みました。"),
              std::string::npos)
        << err;
    const std::string messages = core::Cp932ToUtf8(filetest::ReadAll(in / "ground.mes"));
    EXPECT_NE(messages.find("終了しました。\r\n計算から除いた部材があります： 布基礎-1"),
              std::string::npos)
        << messages;
}

TEST_F(SubCalculateProcess, TheShippedSampleAloneEndsWithZero) {
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.J2d",
                  dir_ / "in" / "a.J2d");
    std::string out, err;
    EXPECT_EQ(Run(out, err), 0) << out << err;
    EXPECT_EQ(out,
              "a.J2d: calculated\nsub_calculate: 1 data file: 1 calculated, 0 calculated with "
              "members left out, 0 not calculated\n");
    EXPECT_EQ(err, "");
}

// Two houses calculated one after the other in one run (the shipped sample and a fuzz seed, in
// both orders) each get, byte for byte, the report and the message log they get in a run of
// their own: nothing of one file's run reaches the next.
TEST_F(SubCalculateProcess, TwoHousesInOneRunGetWhatEachGetsAlone) {
    const fs::path sample = fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.J2d";
    const fs::path seed =
        fs::path(TML_SOURCE_DIR) / "testdata" / "fuzz" / "subdata" / "seed_current.J2d";
    const fs::path in = dir_ / "in";
    // Calculates `files` (name, source) in one run; each one's .J2O and .mes.
    auto calculate = [&](const std::vector<std::pair<std::string, fs::path>>& files) {
        fs::remove_all(in);
        fs::create_directories(in);
        for (const auto& [name, source] : files) fs::copy_file(source, in / (name + ".J2d"));
        std::string out, err;
        Run(out, err);
        std::map<std::string, std::pair<std::string, std::string>> got;
        for (const auto& [name, source] : files) {
            got[name] = {filetest::ReadAll(in / (name + ".J2O")),
                         filetest::ReadAll(in / (name + ".mes"))};
            EXPECT_FALSE(got[name].first.empty()) << name << ": " << out << err;
            EXPECT_FALSE(got[name].second.empty()) << name << ": " << out << err;
        }
        return got;
    };
    for (const auto& [first, second] : {std::pair{sample, seed}, std::pair{seed, sample}}) {
        const auto both = calculate({{"1", first}, {"2", second}});
        const auto firstAlone = calculate({{"1", first}});
        const auto secondAlone = calculate({{"2", second}});
        SCOPED_TRACE(first.filename().string() + " then " + second.filename().string());
        // Compared whole, reported by name (a report is many kilobytes).
        EXPECT_TRUE(both.at("1").first == firstAlone.at("1").first) << "the first's report";
        EXPECT_TRUE(both.at("1").second == firstAlone.at("1").second) << "the first's messages";
        EXPECT_TRUE(both.at("2").first == secondAlone.at("2").first) << "the second's report";
        EXPECT_TRUE(both.at("2").second == secondAlone.at("2").second) << "the second's messages";
        EXPECT_NE(both.at("1").first, both.at("2").first) << "two different houses";
    }
}

// A message log that cannot be written (a FIFO in the place of d.mes): the file counts as not
// calculated, and standard error names the log and the reason. The FIFO stays as it was.
TEST_F(SubCalculateProcess, AMessageLogThatCannotBeWrittenIsNotCalculated) {
    const fs::path in = dir_ / "in";
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.J2d", in / "d.J2d");
    ASSERT_EQ(::mkfifo((in / "d.mes").c_str(), 0644), 0);
    std::string out, err;
    EXPECT_EQ(Run(out, err), 1) << out << err;
    EXPECT_EQ(out,
              "d.J2d: NOT calculated to its end\nsub_calculate: 1 data file: 0 calculated, 0 "
              "calculated with members left out, 1 not calculated\n");
    EXPECT_NE(err.find("sub_calculate: d.J2d: box: TML-sub: メッセージファイルに書き込めません。"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find(": " + (in / "d.mes").string() + "\n"), std::string::npos) << err;
    EXPECT_NE(err.find("sub_calculate: d.J2d: its message log " + (in / "d").string() +
                       ".mes could not be written\n"),
              std::string::npos)
        << err;
    EXPECT_TRUE(fs::is_fifo(in / "d.mes"));
}

// A run ended by a signal (a session's SIGTERM, a terminal's SIGINT or SIGHUP) once it has
// written its first message log ends promptly with 128 + the signal and a line saying so: it
// writes no report or log after the request (no other file is calculated), and takes away
// what it made: its working folder and the temporary files of the writes it was in the middle
// of. The data files, an earlier report and the user's own file stay; every report
// there is one written whole.
TEST_F(SubCalculateProcess, ASignalEndsTheRunPromptlyAndLeavesNothingOfItsOwn) {
    const fs::path in = dir_ / "in";
    const fs::path sample = fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.J2d";
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        fs::remove_all(in);
        fs::create_directories(in);
        for (int k = 0; k < 40; ++k)
            fs::copy_file(sample, in / ("house" + std::to_string(k) + ".J2d"));
        std::ofstream(in / "notes.txt") << "the user's\n";
        std::ofstream(in / "house39.J2O") << "an earlier report\n";
        std::set<std::string> expected = toolprocess::FolderNames(in);

        QProcess p;
        Start(p);
        ASSERT_TRUE(p.waitForStarted(10000));
        QElapsedTimer clock;
        clock.start();
        // Two logs written: the first file's verdict line has been made.
        auto logs = [&in] {
            return toolprocess::NamesEndingWith(toolprocess::FolderNames(in), ".mes");
        };
        while (p.state() == QProcess::Running && clock.elapsed() < 120000 && logs() < 2)
            p.waitForFinished(5);
        ASSERT_EQ(p.state(), QProcess::Running) << "the run was over before it was asked";
        std::set<std::string> namesAtTheRequest;
        ASSERT_NO_FATAL_FAILURE(toolprocess::EndOnRequest(p, signal, in, namesAtTheRequest));
        const std::string err = p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err;
        EXPECT_EQ(p.exitCode(), 128 + signal) << err;
        EXPECT_NE(err.find(platformtest::RunEndedLine("sub_calculate", signal)), std::string::npos)
            << err;
        // Every verdict line made before the signal is out: one for each log written at the
        // request but the last, whose line may not have been made yet; none for a file without
        // a log.
        const std::vector<std::string> lines =
            toolprocess::LinesOf(p.readAllStandardOutput().toStdString());
        const size_t logsAtTheRequest = toolprocess::NamesEndingWith(namesAtTheRequest, ".mes");
        EXPECT_GE(lines.size() + 1, logsAtTheRequest);
        for (const std::string& line : lines) {
            EXPECT_EQ(line.substr(line.find(':')), ": calculated") << line;
            EXPECT_EQ(namesAtTheRequest.count(line.substr(0, line.find(".J2d:")) + ".mes"), 1u)
                << line;
        }

        // Beside the data files only reports and message logs, each report whole.
        for (const std::string& name : toolprocess::FolderNames(in)) {
            EXPECT_FALSE(toolprocess::LeftByARun(name)) << name;
            EXPECT_EQ(namesAtTheRequest.count(name), 1u) << name << " was made after the signal";
            const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
            if (ext == ".J2O" && name != "house39.J2O") {
                EXPECT_NE(filetest::ReadAll(in / name).find(":USEBUZAI"), std::string::npos)
                    << name;
            }
            if (ext == ".J2O" || ext == ".mes") expected.insert(name);
        }
        EXPECT_EQ(toolprocess::FolderNames(in), expected);
        EXPECT_EQ(filetest::ReadAll(in / "notes.txt"), "the user's\n");
        EXPECT_EQ(filetest::ReadAll(in / "house39.J2O"), "an earlier report\n");
        EXPECT_EQ(toolprocess::FolderNames(dir_ / "tmp"), std::set<std::string>{}) << err;
    }
}

// A run signalled at the moments a signal at random meets once in a hundred runs (forced by a
// preloaded library): as the temporary file of a report is locked, before the run has listed
// it; as its working folder is removed at the end; and inside an allocation as it deletes the
// figures it drew, the allocator then held for every other thread. Each time it ends with 128 + the
// signal and its line, and leaves nothing of its own: no working folder, no temporary file.
TEST_F(SubCalculateProcess, ARunSignalledAtAnyMomentLeavesNothingOfItsOwn) {
    if (platformtest::SignalMomentLibrary().empty())
        GTEST_SKIP() << "the preloaded signal library is not built beside the tests";
    const fs::path in = dir_ / "in";
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.J2d", in / "a.J2d");
    std::ofstream(in / "notes.txt") << "the user's\n";
    struct Case {
        const char* moment;
        platformtest::SignalMoment signal;
    };
    const Case cases[] = {
        {"its report's temporary file locked", {"locked:a.J2O", SIGTERM}},
        {"its working folder removed", {"removing:prints.tmp", SIGINT}},
        {"an allocation as its figures are deleted", {"removing:$hs0.WMF", SIGHUP, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        if (c.signal.allocatorHeld && !platformtest::AllocatorHoldForced()) {
            std::cout << "not forced here (no sanitizer allocator): " << c.moment << "\n";
            continue;
        }
        QProcess p;
        Start(p, platformtest::SignalMomentVariables(c.signal));
        ASSERT_TRUE(p.waitForFinished(120000)) << "the run went on after the signal";
        const std::string err = p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err;
        EXPECT_EQ(p.exitCode(), 128 + c.signal.signal) << err;
        EXPECT_NE(err.find(platformtest::RunEndedLine("sub_calculate", c.signal.signal)),
                  std::string::npos)
            << err;
        for (const std::string& name : toolprocess::FolderNames(in))
            EXPECT_FALSE(toolprocess::LeftByARun(name)) << name;
        EXPECT_EQ(filetest::ReadAll(in / "notes.txt"), "the user's\n");
        EXPECT_EQ(toolprocess::FolderNames(dir_ / "tmp"), std::set<std::string>{}) << err;
        std::error_code ec;
        for (const char* made : {"a.J2O", "a.mes"}) fs::remove(in / made, ec);
    }
}

}  // namespace

namespace {

// The README shows each program of the build by the path the build gives it, sub_calculate's
// command line among them, and the build makes every program it names there (a name with an
// extension is a file the program leaves in that folder).
TEST(ReadmePrograms, EveryProgramTheReadmeRunsIsOneTheBuildMakes) {
    const std::string readme = filetest::ReadAll(fs::path(TML_SOURCE_DIR) / "README.md");
    EXPECT_NE(readme.find("`build/release/sub_calculate <folder>`"), std::string::npos);
    EXPECT_EQ(readme.find("`tools/sub_calculate"), std::string::npos);
    const fs::path built = fs::read_symlink("/proc/self/exe").parent_path();
    const std::string prefix = "build/release/";
    for (size_t at = readme.find(prefix); at != std::string::npos;
         at = readme.find(prefix, at + 1)) {
        size_t end = at + prefix.size();
        while (end < readme.size() &&
               (std::isalnum(static_cast<unsigned char>(readme[end])) || readme[end] == '_'))
            ++end;
        const std::string program = readme.substr(at + prefix.size(), end - at - prefix.size());
        if (program.empty() || (end < readme.size() && readme[end] == '.'))
            continue;  // a file there
        EXPECT_TRUE(fs::exists(built / program)) << program;
    }
}

// Both folder runners answer "--version" and "--help" on standard output with exit status 0, as
// the programs do, and only as the one argument: a folder of that name, given as "./--help",
// is calculated, and a second word makes a wrong command line.
TEST(FolderRunnerCommandLine, VersionAndHelpAnswerAndAFolderOfThatNameIsStillCalculated) {
    const fs::path built = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path work = fs::path(std::getenv("TMPDIR")) / "runner_words";
    fs::remove_all(work);
    fs::create_directories(work / "--help");
    const auto run = [&](const std::string& tool, const QStringList& words, std::string& out,
                         std::string& err) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", QString::fromStdString((work / "config").string()));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString(work.string()));
        p.start(QString::fromStdString((built / tool).string()), words);
        EXPECT_TRUE(p.waitForFinished(120000)) << tool;
        out = p.readAllStandardOutput().toStdString();
        err = p.readAllStandardError().toStdString();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    struct Runner {
        std::string tool;
        std::string version;
    };
    const Runner runners[] = {
        {"batch_calculate", "batch_calculate of " + app::VersionLine() + "\n"},
        {"sub_calculate", "sub_calculate of " + sub::SubVersionLine() + "\n"},
    };
    for (const Runner& r : runners) {
        SCOPED_TRACE(r.tool);
        std::string out, err;
        EXPECT_EQ(run(r.tool, {"--version"}, out, err), 0) << err;
        EXPECT_EQ(out, r.version);
        EXPECT_EQ(err, "");
        EXPECT_EQ(run(r.tool, {"--help"}, out, err), 0) << err;
        EXPECT_EQ(out.find("usage: " + r.tool + " <folder>"), 0u) << out;
        EXPECT_NE(out.find(r.tool + " --version | --help"), std::string::npos) << out;
        EXPECT_EQ(err, "");
        EXPECT_EQ(run(r.tool, {"--help", "--version"}, out, err), 2);
        EXPECT_EQ(err.find("usage: " + r.tool), 0u) << err;
    }
    // The empty folder "./--help" is a folder to calculate: nothing in it, exit status 0.
    std::string out, err;
    EXPECT_EQ(run("sub_calculate", {"./--help"}, out, err), 0) << err;
    EXPECT_NE(out.find("sub_calculate: 0 data files"), std::string::npos) << out;
    fs::remove_all(work);
}

}  // namespace
