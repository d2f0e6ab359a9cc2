#pragma once
// The lock keys shown in the status bar panels "CAPS", "KANA" and "INS". Caps Lock and Kana
// Lock come from the keyboard's indicators when the display can tell them; otherwise, and
// always for Insert (a toggle of the program's own on this system), each press of the key
// seen by the program turns its state over, from off at the start.
#include <optional>

namespace platform {

enum class LockKey { Caps, Kana, Insert };

struct LockStates {
    bool caps = false;
    bool kana = false;
    bool insert = false;
    bool operator==(const LockStates&) const = default;
};

// The indicators as the display reports them; an empty field is one it cannot tell.
struct LockIndicators {
    std::optional<bool> caps;
    std::optional<bool> kana;
};

class LockKeyTracker {
  public:
    // A press of the key (not a repeat). The indicators read after it, when there are any,
    // take precedence over the counted presses.
    void Pressed(LockKey key);
    // What the display's indicators say now.
    void Indicators(const LockIndicators& indicators);
    const LockStates& States() const { return states_; }

  private:
    LockStates states_;
    LockIndicators known_;
};

}  // namespace platform
