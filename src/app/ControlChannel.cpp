/*
 * Reads commands on a background thread and answers them on the thread that calls Poll, so the
 * node tree is touched only there. The two sides share just the queue of lines, guarded by the
 * mutex. Answer splits a line into a command and its argument, looks up the node or scene and
 * writes one line of output.
 */
#include "app/ControlChannel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <thread>

#include "platform/Graphic.h"
#include "platform/Node.h"
#include "platform/NodePath.h"
#include "platform/SceneManager.h"
#include "platform/UIScaler.h"
#include "platform/World.h"

using namespace platform;

namespace {
// Channels are clamped to 0..1 and rounded, so 0.5 becomes 80.
std::string Hex(Color c) {
  auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
  return buf;
}

// Walks the subtree parents first and puts a space before each colour; Answer cuts off the first
// one.
void PlainFills(const Node& n, std::string& out) {
  if (auto* image = n.GetComponent<Image>(); image && !image->picture) out += " " + Hex(image->color);
  for (std::size_t i = 0; i < n.ChildCount(); ++i) PlainFills(*n.Child(i), out);
}

// All four corners are transformed because under rotation or a negative scale any of them may be
// the leftmost or topmost.
std::string Box(const Node& n) {
  Affine m = n.LocalToScreen();
  Vec2 corners[] = {m.Apply({0, 0}), m.Apply({n.Width(), 0}), m.Apply({0, n.Height()}),
                    m.Apply({n.Width(), n.Height()})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (Vec2 c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.0f %.0f %.0f %.0f", x0, y0, x1 - x0, y1 - y0);
  return buf;
}
}  // namespace

ControlChannel::ControlChannel(std::istream& in, std::ostream& out, std::function<void()> wake) : out_(out) {
  // The reader blocks on input for the whole run; it is left to end with the process.
  std::thread([this, &in, wake = std::move(wake)] {
    std::string line;
    while (std::getline(in, line)) {
      {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
      }
      // Called after the line is queued and the lock released, so the woken frame finds the line
      // and does not wait for the mutex.
      if (wake) wake();
    }
  }).detach();
}

void ControlChannel::Poll(World& world) {
  std::vector<std::string> lines;
  {
    // Only the swap is locked, so the reader can queue lines during the answers; those wait for
    // the next Poll.
    std::lock_guard lock(mutex_);
    lines.swap(lines_);
  }
  for (const std::string& line : lines) Answer(world, line);
}

void ControlChannel::Answer(World& world, const std::string& line) {
  // Only the first space splits, so a path may contain spaces. Without one, the whole line is the
  // command.
  auto space = line.find(' ');
  std::string cmd = line.substr(0, space);
  std::string arg = space == std::string::npos ? "" : line.substr(space + 1);
  if (cmd == "where" || cmd == "colors") {
    Node* n = FindByPath(world, arg);
    std::string answer = cmd + " " + arg + " ";
    if (!n) answer += "none";
    else if (cmd == "where") answer += Box(*n);
    else {
      std::string fills;
      PlainFills(*n, fills);
      answer += fills.empty() ? "none" : fills.substr(1);
    }
    // endl also flushes, so a driver waiting on a pipe gets its answer at once.
    out_ << answer << std::endl;
  } else if (cmd == "reference") {
    Node* n = FindByPath(world, arg);
    UIScaler* scaler = n ? n->GetComponent<UIScaler>() : nullptr;
    out_ << "reference " << arg << " ";
    if (scaler) out_ << scaler->referenceResolution.x << " " << scaler->referenceResolution.y << std::endl;
    else out_ << "none" << std::endl;
  } else if (cmd == "scenes") {
    SceneManager& s = world.Scenes();
    out_ << "scenes " << s.Count() << ":";
    for (int i = 0; i < s.Count(); ++i) out_ << (i ? ", " : " ") << s.NameAt(i);
    out_ << std::endl;
  } else if (cmd == "quit") {
    world.RequestQuit();
    out_ << "quit" << std::endl;
  } else if (!cmd.empty()) {
    // A line that is empty or starts with a space has an empty command and gets no answer.
    out_ << "error: unknown command " << line << std::endl;
  }
}
