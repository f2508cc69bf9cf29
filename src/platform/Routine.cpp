/*
 * Passes control between nested coroutines and records in their shared task which one to resume
 * and when. Awaiting a routine makes it the leaf, its end makes the awaiting one the leaf again,
 * and the wait types fill in the task's condition.
 */
#include "platform/Routine.h"

#include "platform/World.h"

namespace platform {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  // An awaited routine leaves its error in its own promise, where await_resume raises it again.
  // Only the root marks the task finished and hands its error over.
  if (p.continuation) {
    if (p.task) p.task->leaf = p.continuation;
    return p.continuation;
  }
  if (p.task) {
    p.task->finished = true;
    p.task->error = p.error;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
  auto& p = handle_.promise();
  p.task = awaiting.promise().task;
  p.continuation = awaiting;
  if (p.task) p.task->leaf = handle_;
  return handle_;
}

void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineTask* task = h.promise().task;
  // Clears what the previous wait left behind, including a stored condition.
  task->wait = {};
  task->wait.kind = RoutineWait::Kind::NextFrame;
  task->wait.frame = World::Current().FrameCount();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  RoutineTask* task = h.promise().task;
  task->wait = {};
  task->wait.kind = RoutineWait::Kind::Seconds;
  task->wait.untilTime = World::Current().Time() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  RoutineTask* task = h.promise().task;
  task->wait = {};
  task->wait.kind = RoutineWait::Kind::Until;
  // Captures the two pointers by value, so the stored condition doesn't depend on the awaitable
  // object itself.
  task->wait.until = [target = target_, call = call_] { return call(target); };
}

}  // namespace platform
