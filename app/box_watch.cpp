/*
 * Puts a recorder in front of the installed message-box back end for as long as a BoxWatch lives.
 * The installed back end owns the record, so text and icons are read through the watch before it
 * ends.
 */
#include "app/box_watch.h"

namespace app {

bool IsFailureBox(const WatchedBox& box) {
    return box.icon == platform::BoxIcon::Warning || box.icon == platform::BoxIcon::Critical;
}

class BoxWatch::Recorder final : public platform::Ui {
  public:
    std::unique_ptr<platform::Ui> inner;
    std::vector<WatchedBox> boxes;

    platform::BoxAnswer MessageBox(const std::string& text, const std::string& title,
                                   platform::BoxButtons buttons, platform::BoxIcon icon) override {
        boxes.push_back({text, icon});
        return inner->MessageBox(text, title, buttons, icon);
    }
    void SetBusyPointer(bool busy) override { inner->SetBusyPointer(busy); }
    void ProcessEvents() override { inner->ProcessEvents(); }
};

BoxWatch::BoxWatch() {
    auto recorder = std::make_unique<Recorder>();
    // SetUi takes the ownership, so the raw pointer must be kept before the move.
    recorder_ = recorder.get();
    recorder_->inner = platform::SetUi(std::move(recorder));
}

BoxWatch::~BoxWatch() {
    // Watches must end in the reverse order of their making, or this would replace a back end that
    // is not its own.
    platform::SetUi(std::move(recorder_->inner));
}

const std::vector<WatchedBox>& BoxWatch::Boxes() const {
    return recorder_->boxes;
}

std::string BoxWatch::LastFailure() const {
    for (auto it = recorder_->boxes.rbegin(); it != recorder_->boxes.rend(); ++it) {
        if (IsFailureBox(*it)) return it->text;
    }
    return {};
}

}  // namespace app
