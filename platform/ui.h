#pragma once
// Message boxes, the busy pointer and the event pump. The program talks to the user only
// through this interface, so that command-line runs and tests never block on a box.
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class BoxIcon { None, Information, Warning, Critical, Question };
enum class BoxAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

class Ui {
  public:
    virtual ~Ui() = default;
    virtual BoxAnswer MessageBox(const std::string& text, const std::string& title,
                                 BoxButtons buttons, BoxIcon icon) = 0;
    virtual void SetBusyPointer(bool busy) = 0;
    virtual void ProcessEvents() = 0;
    // The system's default sound.
    virtual void Beep() {}
};

// A record of one box shown by the headless back end.
struct ShownBox {
    std::string text;
    std::string title;
    BoxButtons buttons;
    BoxIcon icon;
    BoxAnswer answer;
};

// Headless back end: records every box and answers from a script, else with the default
// answer of the buttons: Ok, Yes, Abort (the first button), and Cancel for Retry / Cancel, since
// retrying unanswered would only repeat what failed, for ever.
class HeadlessUi : public Ui {
  public:
    BoxAnswer MessageBox(const std::string& text, const std::string& title, BoxButtons buttons,
                         BoxIcon icon) override;
    void SetBusyPointer(bool busy) override { busy_ = busy; }
    void ProcessEvents() override {}
    void Beep() override { ++beeps_; }
    int Beeps() const { return beeps_; }

    void QueueAnswer(BoxAnswer answer) { script_.push_back(answer); }
    const std::vector<ShownBox>& Shown() const { return shown_; }
    // Forgets the boxes shown so far (their texts have been told elsewhere).
    void ForgetShown() { shown_.clear(); }
    void Clear() {
        shown_.clear();
        script_.clear();
        beeps_ = 0;
    }
    bool Busy() const { return busy_; }

  private:
    std::vector<ShownBox> shown_;
    std::vector<BoxAnswer> script_;
    bool busy_ = false;
    int beeps_ = 0;
};

// The active back end. Headless until a window program installs its own.
Ui& ui();
// Installs a back end (the Qt one in the window program, a fresh headless one in tests);
// returns the previous one.
std::unique_ptr<Ui> SetUi(std::unique_ptr<Ui> backend);
// The headless back end when it is the active one, else nullptr.
HeadlessUi* headless();

// A run nobody watches (the calculation from the command line without a window, the batch
// runners): nothing in it may wait for an answer. Where a window would ask (Retry / Cancel on a
// file that cannot be written), such a run fails instead and its message log says why. Off
// until the run's program turns it on.
void SetUnattended(bool unattended);
bool Unattended();

}  // namespace platform
