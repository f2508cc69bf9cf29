#pragma once
// A line-based channel through which a test driver asks the running app where things are
// (`wordgarden --control`): commands come on standard input, answers go to standard output,
// one line each. Positions come from the app's own layout, so a driver never has to guess
// where a restyled screen puts a node.
//
//   where PATH   ->  where PATH X Y W H    the node's box on the screen, in pixels (or "none")
//   colors PATH  ->  colors PATH #RRGGBBAA ...  the colours of the plain fills (images without
//                    a picture) in the node's subtree, shown or not
//   reference PATH -> reference PATH W H  the reference resolution of the node's UI scaler
//   scenes       ->  scenes N: A, B, ...
//   quit         ->  the app quits
// Anything else answers "error: unknown command ...".
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

namespace platform {
class World;
}

class ControlChannel {
 public:
  // Starts reading `in` on its own thread; `wake` (any thread) makes the frame loop look soon.
  ControlChannel(std::istream& in, std::ostream& out, std::function<void()> wake);
  // Answers every command that has arrived (main thread, before a frame).
  void Poll(platform::World& world);
  // One command, answered at once.
  void Answer(platform::World& world, const std::string& line);

 private:
  std::ostream& out_;
  std::mutex mutex_;
  std::vector<std::string> lines_;
};
