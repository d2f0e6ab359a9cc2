#pragma once
// A stand-in program whose answer the test holds back: the stand-in (a shell script) marks that
// it has been asked, then waits until the test lets it answer. A test so meets "the answer comes
// while the program is waiting for it" every time, without sleeping for a time a loaded machine
// may outlast.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace apptest {

class HeldAnswer {
  public:
    explicit HeldAnswer(const std::filesystem::path& folder)
        : asked_(folder / "stand-in.asked"), answer_(folder / "stand-in.answer") {}

    // The script's lines before its answer: mark the question, wait for the release.
    std::string Hold() const {
        return ": > '" + asked_.string() + "'\nwhile [ ! -e '" + answer_.string() +
               "' ]; do sleep 0.01; done\n";
    }
    // Back to before the question.
    void Reset() const {
        std::filesystem::remove(asked_);
        std::filesystem::remove(answer_);
    }
    bool Asked() const { return std::filesystem::exists(asked_); }
    // Lets the stand-in answer once it has been asked (a hang guard of `guardMs` bounds the
    // wait); false when it was never asked.
    bool ReleaseWhenAsked(int guardMs = 120000) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
        while (!Asked() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ofstream(answer_) << "\n";
        return Asked();
    }
    // The same on a thread of its own, for a test whose own thread waits in the asking call.
    std::thread ReleaseWhenAskedInBackground() const {
        return std::thread([this] { ReleaseWhenAsked(); });
    }

  private:
    std::filesystem::path asked_, answer_;
};

}  // namespace apptest
