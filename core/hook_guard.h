#pragma once
// Keeps a service's hooks as they were when the guard was made and puts them back when it
// goes, also when a test fails half-way: a test swaps in its fakes only for its own length.
namespace core {

template <class Hooks>
class HookGuard {
  public:
    explicit HookGuard(Hooks& hooks) : hooks_(hooks), saved_(hooks) {}
    ~HookGuard() { hooks_ = saved_; }
    HookGuard(const HookGuard&) = delete;
    HookGuard& operator=(const HookGuard&) = delete;

  private:
    Hooks& hooks_;
    Hooks saved_;
};

}  // namespace core
