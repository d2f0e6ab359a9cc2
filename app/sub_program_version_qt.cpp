// The question of the sub program's version: one "tmlsub --version" run in the background,
// its answer taken by the event loop or waited for in short steps that a signal can end.
#include "app/sub_program_version_qt.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <system_error>
#include <utility>

#include "shell/startup.h"
#include "platform/run_end.h"

namespace app {

namespace {

// The version of the sub program's answer ("tmlsub 6.5.1") as the report names it:
// " , TML-sub  Ver 6.05", the major number as it is and the minor one in two digits. Empty
// when the answer holds no number.
std::string SubProgramVersionFromAnswer(const std::string& answer) {
    auto number = [&answer](size_t& at, long& value) {
        value = 0;
        size_t digits = 0;
        for (; at < answer.size() && answer[at] >= '0' && answer[at] <= '9'; ++at)
            if (++digits <= 6) value = value * 10 + (answer[at] - '0');
        return digits > 0;
    };
    size_t at = answer.find_first_of("0123456789");
    long major = 0, minor = 0;
    if (at == std::string::npos || !number(at, major)) return {};
    if (at + 1 < answer.size() && answer[at] == '.') {
        ++at;
        number(at, minor);
    }
    const std::string minorText = (minor < 10 ? "0" : "") + std::to_string(minor);
    return " , TML-sub  Ver " + std::to_string(major) + "." + minorText;
}

}  // namespace

struct SubProgramVersionQuery::Asked {
    std::string path;  // as the warnings name it
    int hangMs = 0;
    QElapsedTimer since;
    QProcess process;
    QTimer guard;
    int pid = 0;
    std::function<void()> takeAnswer, giveUp;
};

SubProgramVersionQuery::SubProgramVersionQuery() = default;

SubProgramVersionQuery::~SubProgramVersionQuery() {
    if (asked_ && asked_->process.state() != QProcess::NotRunning) {
        asked_->process.kill();
        asked_->process.waitForFinished(5000);
    }
    if (asked_) platform::DropChild(asked_->pid);
}

void SubProgramVersionQuery::Finish(SubProgramVersionFound found) {
    if (done_) return;
    done_ = true;
    found_ = std::move(found);
    if (asked_) {
        asked_->guard.stop();
        platform::DropChild(asked_->pid);
    }
    if (answered_) answered_(found_);
}

void SubProgramVersionQuery::Ask(const std::string& appFolder, int hangMs,
                                 std::function<void(const SubProgramVersionFound&)> answered) {
    asked_.reset();
    found_ = {};
    done_ = false;
    answered_ = std::move(answered);
    std::string path = WithTrailingSlash(appFolder) + "tmlsub";
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists()) return Finish({});  // no sub program is installed
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        const std::filesystem::path target = std::filesystem::canonical(path, ec);
        if (!ec) path = target.string();
    }
    if (!info.isFile() || !info.isExecutable()) return Finish({{}, path + " を実行できません"});
    asked_ = std::make_unique<Asked>();
    Asked& q = *asked_;
    q.path = path;
    q.hangMs = hangMs;
    q.process.setProgram(QString::fromStdString(path));
    q.process.setArguments({QStringLiteral("--version")});
    q.process.setStandardInputFile(QProcess::nullDevice());
    q.process.setProcessChannelMode(QProcess::SeparateChannels);
    // The signals are held below while it starts; the question itself takes them as usual.
    q.process.setChildProcessModifier(platform::LetSignalsThroughInChild);
    // Asked once, and waited for as long as the answer takes: only a program that never
    // answers is given up on.
    q.takeAnswer = [this] {
        if (done_) return;
        // A version the program printed is its version, whatever its end (a checker of the
        // build that fails at exit does not make it another).
        Asked& a = *asked_;
        const QString out = QString::fromLocal8Bit(a.process.readAllStandardOutput());
        SubProgramVersionFound found;
        found.text =
            SubProgramVersionFromAnswer(out.section(QLatin1Char('\n'), 0, 0).toStdString());
        if (found.text.empty()) {
            found.missing = a.path + " --version の答えに版がありません（" +
                            (a.process.exitStatus() == QProcess::NormalExit
                                 ? "終了状態 " + std::to_string(a.process.exitCode())
                                 : std::string("異常終了")) +
                            "）";
        }
        Finish(std::move(found));
    };
    q.giveUp = [this] {
        if (done_) return;
        Asked& a = *asked_;
        const std::string said = a.path + " --version が " +
                                 std::to_string((a.hangMs + 999) / 1000) + " 秒たっても答えません";
        a.process.blockSignals(true);
        a.process.kill();
        a.process.waitForFinished(5000);
        Finish({{}, said});
    };
    QObject::connect(&q.process, &QProcess::finished, &q.process, [&q] { q.takeAnswer(); });
    q.guard.setSingleShot(true);
    QObject::connect(&q.guard, &QTimer::timeout, &q.guard, [&q] { q.giveUp(); });
    {
        const platform::SignalsHeld held;
        q.process.start();
        q.pid = static_cast<int>(q.process.processId());
        platform::KeepChild(q.pid);
    }
    if (q.pid <= 0 || !q.process.waitForStarted(hangMs)) {
        platform::DropChild(q.pid);
        q.pid = 0;
        return Finish({{}, path + " を起動できません"});
    }
    q.since.start();
    q.guard.start(hangMs);
}

const SubProgramVersionFound& SubProgramVersionQuery::Result() {
    // Short steps: a signal that comes meanwhile ends the program at the next one.
    constexpr int kStepMs = 50;
    while (!done_ && asked_) {
        Asked& q = *asked_;
        if (q.process.state() == QProcess::NotRunning || q.process.waitForFinished(kStepMs)) {
            q.takeAnswer();
            break;
        }
        platform::EndNowIfAsked();
        if (q.since.elapsed() >= q.hangMs) q.giveUp();
    }
    return found_;
}

SubProgramVersionFound FindSubProgramVersion(const std::string& appFolder, int hangMs) {
    SubProgramVersionQuery query;
    query.Ask(appFolder, hangMs);
    return query.Result();
}

std::string SubProgramVersionText(const std::string& appFolder, int hangMs) {
    return FindSubProgramVersion(appFolder, hangMs).text;
}

std::string SubProgramVersionMissingLine(const std::string& why) {
    return "    Warning!  TML-sub の版が分からないため、プログラムの名称に版を記していません（" +
           why + "）。";
}

}  // namespace app
