/*
 * Keeps the one active user-interface backend and the unattended flag for the whole process. Until
 * SetUi installs another, a HeadlessUi answers boxes by itself and records each.
 */
#include "platform/ui.h"

namespace platform {

namespace {
std::unique_ptr<Ui>& active() {
    static std::unique_ptr<Ui> backend = std::make_unique<HeadlessUi>();
    return backend;
}

bool& unattendedRun() {
    static bool unattended = false;
    return unattended;
}

BoxAnswer DefaultAnswer(BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::Ok:
        case BoxButtons::OkCancel:
            return BoxAnswer::Ok;
        case BoxButtons::YesNo:
        case BoxButtons::YesNoCancel:
            return BoxAnswer::Yes;
        // Unlike OkCancel, the default here declines, so a caller that loops on Retry ends.
        case BoxButtons::RetryCancel:
            return BoxAnswer::Cancel;
        case BoxButtons::AbortRetryIgnore:
            return BoxAnswer::Abort;
    }
    return BoxAnswer::Ok;
}
}  // namespace

BoxAnswer HeadlessUi::MessageBox(const std::string& text, const std::string& title,
                                 BoxButtons buttons, BoxIcon icon) {
    BoxAnswer answer = DefaultAnswer(buttons);
    // Scripted answers go first, one per box: with Cancel alone queued, the first YesNo box
    // returns Cancel, the second Yes.
    if (!script_.empty()) {
        answer = script_.front();
        script_.erase(script_.begin());
    }
    shown_.push_back({text, title, buttons, icon, answer});
    return answer;
}

Ui& ui() {
    return *active();
}

std::unique_ptr<Ui> SetUi(std::unique_ptr<Ui> backend) {
    // Moved out first, since the assignment below would otherwise destroy the old backend.
    auto previous = std::move(active());
    // Null installs a fresh HeadlessUi, so ui() has an object to dereference.
    active() = backend ? std::move(backend) : std::make_unique<HeadlessUi>();
    return previous;
}

// Null while another kind of backend is active.
HeadlessUi* headless() {
    return dynamic_cast<HeadlessUi*>(active().get());
}

void SetUnattended(bool unattended) {
    unattendedRun() = unattended;
}

bool Unattended() {
    return unattendedRun();
}

}  // namespace platform
