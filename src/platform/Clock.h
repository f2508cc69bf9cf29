#pragma once
// Frame clocks: real time on a device, a fixed step in tests and headless runs.
#include <chrono>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the clock started; read once at the start of every frame.
  virtual double Now() = 0;
};

class FixedStepClock : public Clock {
 public:
  explicit FixedStepClock(double step = 1.0 / 60.0) : step_(step) {}
  double Now() override { return frames_++ * step_; }
  double Step() const { return step_; }

 private:
  double step_;
  long long frames_ = 0;
};

class RealClock : public Clock {
 public:
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace platform
