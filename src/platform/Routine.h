#pragma once
// Deferred routines: C++20 coroutines owned by the component that starts them.
//
//   platform::Routine Grow(...) {
//     auto free = [&] { return !busy; };
//     co_await platform::WaitUntil(free);      // a named condition (see below)
//     co_await platform::NextFrame{};
//     co_await platform::WaitSeconds{1.0};
//     platform::Routine other = OtherRoutine(name);
//     co_await other;                          // runs the other routine inside this one, to its end
//   }
//
// The compiler we build with destroys some temporaries of a co_await expression twice, so a
// routine never awaits an expression that creates a temporary with a destructor (a lambda with
// captures, a std::function, a std::string argument): name it first, as above. The awaitables
// here are trivially destructible, and WaitUntil refuses temporaries at compile time.
//   component.StartRoutine(Grow(...));
//
// A Routine does nothing until it is started (or awaited). Starting runs it at once up to
// its first wait; afterwards the world resumes it once per frame, after the updates, while
// its owner's node lives and is active in the tree. Stopping or the owner going away destroys
// the coroutine frame, so cleanup belongs in RAII guards, never after the last co_await.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

class RoutineTask;

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, Until } kind = Kind::None;
  long long frame = 0;          // NextFrame: resume in a frame after this one
  double untilTime = 0;         // Seconds: resume once the frame clock reaches this
  std::function<bool()> until;  // Until: resume once this holds (tested once per frame)
};

class Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle GetHandle() const { return handle_; }

  // Awaiting a routine runs it inside the awaiting one; an error it raised is raised again.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
  }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// The scheduler's record of one started routine: its root coroutine and the innermost
// coroutine that is currently suspended (the one to resume).
class RoutineTask {
 public:
  explicit RoutineTask(Routine root) : root_(std::move(root)) {}
  Routine& Root() { return root_; }
  std::coroutine_handle<> leaf;
  RoutineWait wait;
  bool finished = false;
  std::exception_ptr error;

 private:
  Routine root_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits until a named callable returns true (tested once per frame). The callable must outlive
// the wait: a local of the routine does.
class WaitUntil {
 public:
  template <class F>
  explicit WaitUntil(F& condition)
      : target_(static_cast<void*>(&condition)), call_([](void* f) { return static_cast<bool>((*static_cast<F*>(f))()); }) {}
  template <class F>
  WaitUntil(F&& condition) = delete;  // a temporary: name it first (see above)

  bool await_ready() const { return call_(target_); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}

 private:
  void* target_;
  bool (*call_)(void*);
};

}  // namespace platform
