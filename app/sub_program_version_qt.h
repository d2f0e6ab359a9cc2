#pragma once
// The version of the sub program beside the program, as the report and the summary sheet name
// it: asked of "tmlsub --version" once, in the background, and waited for when first needed.
#include <functional>
#include <memory>
#include <string>

namespace app {

// The longest wait for the sub program's version (FindSubProgramVersion): a guard against a
// program that never answers, never a limit a slow machine meets.
constexpr int kSubVersionHangMs = 120000;

// The version text of the sub program "tmlsub" beside the program, as the report and the
// summary sheet append it: " , TML-sub  Ver " and the major and minor numbers of the first
// line of what "tmlsub --version" prints (1.2.3 gives "1.02"). The program is asked once and
// its answer waited for however long it takes, up to `hangMs` against one that never answers,
// so that no report depends on how busy the machine is. `missing` says (in Japanese) why a
// sub program that is there gave no version; both are empty when there is no such program.
// The sub program is named by the file it is (a symbolic link beside the program followed), so
// that a warning never names a link in a folder that is gone by the time it is read.
struct SubProgramVersionFound {
    std::string text;
    std::string missing;
};
SubProgramVersionFound FindSubProgramVersion(const std::string& appFolder,
                                             int hangMs = kSubVersionHangMs);

// The same question asked without waiting: the answer is taken in by the event loop when it
// comes, or waited for when it is needed first (Result). Nothing holds a signal meanwhile:
// the program's end on a signal does not wait for the answer, and a wait in Result ends there
// when a signal comes (platform::EndNowIfAsked). The question's process ends with the program
// (platform::KeepChild) and with this object.
class SubProgramVersionQuery {
  public:
    SubProgramVersionQuery();
    ~SubProgramVersionQuery();
    SubProgramVersionQuery(const SubProgramVersionQuery&) = delete;
    SubProgramVersionQuery& operator=(const SubProgramVersionQuery&) = delete;
    // Asks the sub program beside the program in `appFolder`; `answered` is called with the
    // result once it is known (from the event loop, or within Ask or Result).
    void Ask(const std::string& appFolder, int hangMs,
             std::function<void(const SubProgramVersionFound&)> answered = {});
    bool Answered() const { return done_; }
    // The answer, waited for when it has not come (up to the guard counted from Ask).
    const SubProgramVersionFound& Result();

  private:
    struct Asked;
    void Finish(SubProgramVersionFound found);
    std::unique_ptr<Asked> asked_;
    SubProgramVersionFound found_;
    bool done_ = true;
    std::function<void(const SubProgramVersionFound&)> answered_;
};
std::string SubProgramVersionText(const std::string& appFolder, int hangMs = kSubVersionHangMs);
// The message-log line of a report that names no version of the sub program.
std::string SubProgramVersionMissingLine(const std::string& why);

}  // namespace app
