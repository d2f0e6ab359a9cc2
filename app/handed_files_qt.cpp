/*
 * Queues the files handed to the program and opens them in order of arrival once nothing else is
 * running. Offer tries at once; when a file must wait or is refused, it stays at the front and a
 * timer calls OpenWaiting again every 100 ms until the queue is empty.
 */
#include "app/handed_files_qt.h"

#include <QApplication>
#include <utility>

#include "core/app_state.h"
#include "core/typed_numbers.h"

namespace app {

namespace {
// How often a waiting file asks whether the program is free again.
constexpr int kRetryMs = 100;
}  // namespace

HandedFiles::HandedFiles(std::function<bool()> mayOpen,
                         std::function<bool(const std::string&)> open, QObject* parent)
    : QObject(parent), mayOpen_(std::move(mayOpen)), open_(std::move(open)) {
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &HandedFiles::OpenWaiting);
}

bool HandedFiles::NothingRunning() {
    return QApplication::activeModalWidget() == nullptr &&
           QApplication::activePopupWidget() == nullptr && core::app().BusyCount == 0;
}

bool HandedFiles::Ready() const {
    if (!NothingRunning() || (mayOpen_ && !mayOpen_())) return false;
    // After a refusal the box has been shown: the file waits until the value is mended.
    return !boxRefused_ || !core::WrongNumberBoxOpen();
}

void HandedFiles::Offer(const std::string& text) {
    waiting_.push_back(text);
    OpenWaiting();
}

void HandedFiles::OpenWaiting() {
    // Opening a file can run an event loop in which the timer fires or another file is offered.
    // The nested call returns here, and the outer loop picks up the new entry.
    if (opening_) return;
    while (!waiting_.empty()) {
        if (!Ready()) {
            if (!retry_.isActive()) retry_.start();
            return;
        }
        const std::string next = waiting_.front();
        opening_ = true;
        bool taken = true;
        try {
            taken = open_(next);
        } catch (...) {
            opening_ = false;
            // A file whose opening throws is dropped; left in front, it would be tried again.
            waiting_.pop_front();
            throw;
        }
        opening_ = false;
        boxRefused_ = !taken;
        if (!taken) {
            if (!retry_.isActive()) retry_.start();
            return;
        }
        if (!waiting_.empty()) waiting_.pop_front();
    }
    retry_.stop();
}

}  // namespace app
