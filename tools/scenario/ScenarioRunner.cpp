/*
 * Drives a world from text commands and writes the results to one stream. Run reads the script
 * line by line, RunLine splits a line into words, and Impl::Run carries out the command, handing
 * names it does not know to Check, which holds the expectations. Fail prints the script position
 * and raises the counter that Run returns; a failed line does not stop the script. The constructor
 * also sends log lines and recorded sound events to the stream, and the destructor unhooks them.
 */
#include "ScenarioRunner.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "NodeDump.h"
#include "platform/Audio.h"
#include "platform/ComponentRegistry.h"
#include "platform/EventSystem.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/NodePath.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/TextLabel.h"
#include "platform/World.h"

using namespace platform;

namespace {

// Splits a command line into words; "double quotes" keep spaces, \" and \\ escape.
std::vector<std::string> Words(const std::string& line) {
  // `any` records that a word has begun even if it holds no characters, so a pair of quotes with
  // nothing between them yields an empty argument. Quotes may also sit inside a word: a"b c"d
  // gives the single word ab cd.
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      // A backslash takes the next character literally, so \n gives the letter n and not a line
      // break. Outside quotes a backslash is an ordinary character.
      if (c == '\\' && i + 1 < line.size()) cur += line[++i];
      else if (c == '"') quoted = false;
      else cur += c;
    } else if (c == '"') {
      quoted = any = true;
    } else if (c == ' ' || c == '\t') {
      if (any) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  // The end of the line closes the last word, even inside an open quote.
  if (any) out.push_back(cur);
  return out;
}

// Gives at most three decimals within the stream's default six significant digits: 12.34567 prints
// as 12.346 and 40.0 as 40. Heights expected by a script must be written in this form.
std::string Number(double v) {
  std::ostringstream s;
  s << std::round(v * 1000) / 1000;
  return s.str();
}

}  // namespace

struct ScenarioRunner::Impl {
  World& world;
  std::ostream& out;
  // Never reset, so a second Run on the same runner also returns the failures of the first.
  int failures = 0;
  // Script name and line number for error messages. Only Run sets it, so a direct RunLine reports
  // whatever position was set last, or none.
  std::string where;
  // Leads to the public screenshot callback, which may be assigned after construction. The runner
  // can be neither copied nor moved, so the pointer stays valid.
  ScenarioRunner* self = nullptr;

  Impl(World& w, std::ostream& o) : world(w), out(o) {}

  // Returns false so that a caller can report and leave in one statement.
  bool Fail(const std::string& why) {
    out << "error: " << where << ": " << why << "\n";
    ++failures;
    return false;
  }

  // Reports a missing node itself; callers just return false, since a second Fail would count the
  // same command twice.
  Node* NodeAt(const std::string& path) {
    Node* n = FindByPath(world, path);
    if (!n) Fail("no node at " + path);
    return n;
  }

  bool Float(const std::string& s, double& v) {
    try {
      std::size_t used = 0;
      v = std::stod(s, &used);
      // stod stops at the first character it cannot use, so the lengths differ for input such as
      // 5px, where it reads only the 5.
      return used == s.size();
    } catch (...) {
      return Fail("not a number: " + s);
    }
  }

  // The frame between press and release lets the world step once with the pointer down; the second
  // lets it react to the release before the next command.
  void TapAt(Vec2 p, int pointer) {
    world.Events().PointerDown(pointer, p);
    world.Frame();
    world.Events().PointerUp(pointer, p);
    world.Frame();
  }

  // Calls a registered operation of the first component of `type` on the node.
  bool Call(Node& node, const std::string& type, const std::string& method, const std::vector<std::string>& args) {
    for (auto& c : node.Components()) {
      const ComponentType* t = c->Type();
      // Components without a registered type cannot be named by a script and are passed over.
      if (!t || t->name != type) continue;
      const MethodInfo* m = t->FindMethod(method);
      if (!m) return Fail(type + " has no operation " + method);
      MethodArg arg;
      // An operation takes at most one argument: further words are ignored, and a missing one
      // becomes an empty string, which Float then rejects for number operations.
      std::string a = args.empty() ? "" : args[0];
      double num = 0;
      switch (m->arg) {
        case ArgKind::None: break;
        case ArgKind::String: arg = a; break;
        // Just the exact word true counts; True, 1 and a missing argument give false.
        case ArgKind::Bool: arg = (a == "true"); break;
        // The cast cuts toward zero: 2.9 becomes 2 and -2.9 becomes -2.
        case ArgKind::Int: if (!Float(a, num)) return false; arg = static_cast<int>(num); break;
        case ArgKind::Float: if (!Float(a, num)) return false; arg = static_cast<float>(num); break;
        case ArgKind::Node: {
          Node* target = NodeAt(a);
          if (!target) return false;
          arg = target->Handle();
          break;
        }
        case ArgKind::Text: {
          if (a == "none") {
            // The word none passes an empty pointer in place of a text resource.
            arg = TextResourcePtr{};
            break;
          }
          // "file:PATH" reads a file beside the script (test data that the app does not ship).
          auto res = a.rfind("file:", 0) == 0 ? ReadBesideScript(a.substr(5)) : world.Res().LoadText(a);
          if (!res) return Fail("no text resource " + a);
          arg = res;
          break;
        }
        case ArgKind::Vec2: return Fail("vector arguments are not supported here");
      }
      // The true below says that the operation was found and its argument converted; it says
      // nothing about what the operation did.
      world.Guard(type + "." + method, &node, [&] { m->invoke(*c, arg); });
      return true;
    }
    return Fail("no " + type + " on " + PathOf(node));
  }

  // Where relative file: paths start; Run sets it to the directory of the script.
  std::string scriptDir = ".";

  TextResourcePtr ReadBesideScript(const std::string& path) {
    // An absolute path is used as it stands. For the script demo/a.txt, file:data.bin opens
    // demo/data.bin. Binary mode keeps the bytes unchanged.
    std::ifstream in(path.size() && path[0] == '/' ? path : scriptDir + "/" + path, std::ios::binary);
    if (!in) return nullptr;
    auto res = std::make_shared<TextResource>();
    res->name = path;
    std::stringstream ss;
    ss << in.rdbuf();
    res->bytes = ss.str();
    return res;
  }

  // Depth-first search with its own stack, which visits the last root and the last child first;
  // that decides the result if several nodes carry the type. A node queued for removal does not
  // match, but its children are still searched.
  Node* FindComponentNode(const std::string& type) {
    std::vector<Node*> stack = world.Roots();
    while (!stack.empty()) {
      Node* n = stack.back();
      stack.pop_back();
      for (auto& c : n->Components())
        if (c->Type() && c->Type()->name == type && !n->IsRemovalQueued()) return n;
      for (Node* ch : n->Children()) stack.push_back(ch);
    }
    return nullptr;
  }

  bool Run(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    // Counts the words after the command name, hence n + 1. Extra words are accepted.
    auto need = [&](std::size_t n) { return w.size() >= n + 1 ? true : Fail(cmd + " needs " + std::to_string(n) + " argument(s)"); };
    double a = 0, b = 0;
    if (cmd == "seed") {
      if (!need(1) || !Float(w[1], a)) return false;
      Random::Seed(static_cast<std::uint64_t>(a));
    } else if (cmd == "screen") {
      if (!need(2) || !Float(w[1], a) || !Float(w[2], b)) return false;
      world.SetScreenSize({static_cast<float>(a), static_cast<float>(b)});
    } else if (cmd == "open" || cmd == "open-on-top") {
      if (!need(1)) return false;
      // The result is known at once here, whereas load and load-on-top check none; after those a
      // script can use expect-scenes.
      if (!world.Scenes().LoadNow(w[1], cmd == "open-on-top")) return Fail("cannot open " + w[1]);
    } else if (cmd == "load" || cmd == "load-on-top") {
      if (!need(1)) return false;
      world.Scenes().Load(w[1], cmd == "load-on-top");
    } else if (cmd == "unload") {
      if (!need(1)) return false;
      world.Scenes().Unload(w[1]);
    } else if (cmd == "frames") {
      if (!need(1) || !Float(w[1], a)) return false;
      world.RunFrames(static_cast<int>(a));
    } else if (cmd == "seconds") {
      if (!need(1) || !Float(w[1], a)) return false;
      world.RunSeconds(a);
    } else if (cmd == "wait") {
      // Real time, for work on other threads (the sound archive): frames keep running meanwhile.
      if (!need(1) || !Float(w[1], a)) return false;
      // steady_clock ignores changes to the system time. The number of frames run depends on the
      // machine, so a script should not rely on it; frames gives an exact count.
      auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(a);
      while (std::chrono::steady_clock::now() < end) {
        world.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    } else if (cmd == "slot") {
      if (!need(2)) return false;
      // A short form of call that finds the node by its component type, so the script needs no
      // path.
      Node* store = FindComponentNode("SaveLoadLocalDB");
      if (!store) return Fail("no lesson store is loaded");
      return Call(*store, "SaveLoadLocalDB", w[1], {w[2]});
    } else if (cmd == "call") {
      if (!need(3)) return false;
      Node* n = NodeAt(w[1]);
      // need(3) ensures at least four words, so w.begin() + 4 is at most the end and a call
      // without an argument passes an empty list.
      return n && Call(*n, w[2], w[3], std::vector<std::string>(w.begin() + 4, w.end()));
    } else if (cmd == "tap" || cmd == "touch-tap") {
      if (!need(1)) return false;
      Node* n = NodeAt(w[1]);
      if (!n) return false;
      // The two commands differ only in the pointer id, -1 or 0.
      TapAt(n->ScreenCenter(), cmd == "tap" ? -1 : 0);
    } else if (cmd == "tap-at") {
      if (!need(2) || !Float(w[1], a) || !Float(w[2], b)) return false;
      TapAt({static_cast<float>(a), static_cast<float>(b)}, -1);
    } else if (cmd == "press" || cmd == "release") {
      int pointer = -1;
      Vec2 p;
      if (cmd == "press") {
        if (!need(1)) return false;
        Node* n = NodeAt(w[1]);
        if (!n) return false;
        p = n->ScreenCenter();
        world.Events().PointerDown(pointer, p);
      } else {
        // Takes no path: the pointer goes up wherever the last press or move command left it.
        // Neither press nor release runs a frame, so the script sets the length of the press with
        // commands such as frames or seconds.
        world.Events().PointerUp(pointer, lastPointer);
        p = lastPointer;
      }
      lastPointer = p;
    } else if (cmd == "press-at" || cmd == "move-to" || cmd == "release-at") {
      if (!need(2) || !Float(w[1], a) || !Float(w[2], b)) return false;
      // An optional third argument selects the pointer, so presses of several pointers can
      // overlap. They all share one lastPointer, so release-at, which names its own position,
      // suits them better than release.
      double id = -1;
      if (w.size() > 3 && !Float(w[3], id)) return false;
      Vec2 p{static_cast<float>(a), static_cast<float>(b)};
      int pointer = static_cast<int>(id);
      if (cmd == "press-at") world.Events().PointerDown(pointer, p);
      else if (cmd == "move-to") world.Events().PointerMove(pointer, p);
      else world.Events().PointerUp(pointer, p);
      lastPointer = p;
    } else if (cmd == "drag") {
      if (!need(3) || !Float(w[2], a) || !Float(w[3], b)) return false;
      Node* n = NodeAt(w[1]);
      if (!n) return false;
      // The move is spread over frames so that the world sees the pointer travel. An offset of 100
      // 0 with 5 steps goes to +20, +40, +60, +80 and +100, with a frame after each. With 0 steps
      // the loop is skipped and only the release lands on the target.
      double steps = 5;
      if (w.size() > 4 && !Float(w[4], steps)) return false;
      Vec2 start = n->ScreenCenter();
      world.Events().PointerDown(-1, start);
      world.Frame();
      for (int i = 1; i <= static_cast<int>(steps); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        world.Events().PointerMove(-1, {start.x + static_cast<float>(a) * t, start.y + static_cast<float>(b) * t});
        world.Frame();
      }
      world.Events().PointerUp(-1, {start.x + static_cast<float>(a), start.y + static_cast<float>(b)});
      world.Frame();
    } else if (cmd == "type") {
      if (!need(1)) return false;
      // Sends a single word, so text with spaces has to be quoted.
      world.Events().TextInput(w[1]);
    } else if (cmd == "key") {
      if (!need(1)) return false;
      if (w[1] == "backspace") world.Events().KeyPress(Key::Backspace);
      else if (w[1] == "enter") world.Events().KeyPress(Key::Enter);
      else if (w[1] == "escape") world.Events().KeyPress(Key::Escape);
      else return Fail("unknown key " + w[1]);
    } else if (cmd == "back") {
      world.Events().BackKey();
    } else if (cmd == "dump") {
      if (!need(1)) return false;
      Node* n = NodeAt(w[1]);
      if (!n) return false;
      out << "dump " << PathOf(*n) << " " << DumpNode(*n) << "\n";
    } else if (cmd == "scenes") {
      out << "scenes " << world.Scenes().Count() << ":";
      for (int i = 0; i < world.Scenes().Count(); ++i) out << (i ? ", " : " ") << world.Scenes().NameAt(i);
      out << "\n";
    } else if (cmd == "print") {
      std::string text;
      // Words are joined by single spaces, so wider gaps survive only inside quotes.
      for (std::size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
      out << "# " << text << "\n";
    } else if (cmd == "screenshot") {
      if (!need(1)) return false;
      double width = 1080, height = 1920;
      // The size counts only as a pair: a width without a height is ignored and the defaults stay.
      if (w.size() > 3 && (!Float(w[2], width) || !Float(w[3], height))) return false;
      if (!self->screenshot) return Fail("screenshots need the device backend");
      std::string error;
      if (!self->screenshot(w[1], static_cast<int>(width), static_cast<int>(height), error)) return Fail(error);
      out << "screenshot " << w[1] << "\n";
    } else {
      return Check(w);
    }
    return true;
  }

  // expect-* commands: checks that count as failures when they do not hold.
  bool Check(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    // Rejoins the words from an index on, so expected text with single spaces needs no quotes.
    auto rest = [&](std::size_t from) {
      std::string s;
      for (std::size_t i = from; i < w.size(); ++i) s += (i > from ? " " : "") + w[i];
      return s;
    };
    if (cmd == "expect-log") {
      if (!Log::Contains(rest(1))) return Fail("no error was logged: " + rest(1));
    } else if (cmd == "expect-no-log") {
      if (Log::Contains(rest(1))) return Fail("an error was logged: " + rest(1));
    } else if (cmd == "expect-scenes") {
      double n = 0;
      if (w.size() < 2 || !Float(w[1], n)) return Fail("expect-scenes needs a count");
      if (world.Scenes().Count() != static_cast<int>(n))
        return Fail("expected " + w[1] + " scenes, found " + std::to_string(world.Scenes().Count()));
    } else if (cmd == "expect-text" || cmd == "expect-height" || cmd == "expect-active" || cmd == "expect-name" ||
               cmd == "expect-children") {
      if (w.size() < 3) return Fail(cmd + " needs a path and a value");
      Node* n = NodeAt(w[1]);
      if (!n) return false;
      std::string want = rest(2), got;
      // Each branch yields text, and the comparison is exact. expect-active reads ActiveInTree,
      // unlike the active key of a dump, which holds ActiveSelf.
      if (cmd == "expect-text") {
        auto* l = n->GetComponent<TextLabel>();
        got = l ? l->text : "(no label)";
      } else if (cmd == "expect-height") got = Number(n->Height());
      else if (cmd == "expect-active") got = n->ActiveInTree() ? "true" : "false";
      else if (cmd == "expect-name") got = n->Name();
      else got = std::to_string(n->ChildCount());
      if (got != want) return Fail(cmd + " " + w[1] + ": expected " + want + ", found " + got);
    } else if (cmd == "expect-sound") {
      // The most recent sound event: "expect-sound CHANNEL CLIP" or "expect-sound none".
      RecordingAudioBackend* rec = world.GetAudio().Recording();
      std::string got = "none";
      // Without a recording backend or before the first event, got stays none. Only the latest
      // event counts, so a stop after a play hides the play.
      if (rec && !rec->Events().empty()) {
        const SoundEvent& e = rec->Events().back();
        got = e.kind == SoundEvent::Kind::Play ? e.channel + " " + e.clip : e.channel + " stop";
      }
      if (got != rest(1)) return Fail("expected sound " + rest(1) + ", last was " + got);
    } else if (cmd == "clear-sounds") {
      // Lets the next expect-sound see just the events that follow.
      if (RecordingAudioBackend* rec = world.GetAudio().Recording()) rec->Clear();
    } else if (cmd == "expect-gone") {
      if (w.size() < 2) return Fail("expect-gone needs a path");
      // Calls FindByPath directly, because NodeAt would report the wanted absence as a failure.
      if (FindByPath(world, w[1])) return Fail(w[1] + " still exists");
    } else {
      return Fail("unknown command " + cmd);
    }
    return true;
  }

  // Updated by the press, move and release commands; tap, tap-at and drag leave it alone.
  Vec2 lastPointer;
};

ScenarioRunner::ScenarioRunner(World& world, std::ostream& out) : impl_(std::make_unique<Impl>(world, out)) {
  impl_->self = this;
  // Both sinks hold a reference to the stream, so it must outlive the runner. The log sink is
  // shared by the whole process: a second runner would replace it, and destroying either one
  // clears it.
  Log::SetSink([&out](const LogLine& l) {
    out << (l.level == LogLevel::Error ? "log error: " : "log info: ") << l.text << "\n";
  });
  if (RecordingAudioBackend* rec = world.GetAudio().Recording())
    rec->sink = [&out](const SoundEvent& e) {
      if (e.kind == SoundEvent::Kind::Play)
        out << "sound play " << e.channel << " " << e.clip << (e.muted ? " muted" : "") << "\n";
      else
        out << "sound stop " << e.channel << "\n";
    };
}

// Clears the sinks before the stream they refer to can go away. The world is used here, so it must
// be destroyed after the runner.
ScenarioRunner::~ScenarioRunner() {
  Log::SetSink({});
  if (RecordingAudioBackend* rec = impl_->world.GetAudio().Recording()) rec->sink = {};
}

bool ScenarioRunner::RunLine(const std::string& line) {
  auto w = Words(line);
  // Blank lines and comments succeed without doing anything. The emptiness test has to come first,
  // because w[0] needs a word.
  if (w.empty() || w[0][0] == '#') return true;
  return impl_->Run(w);
}

int ScenarioRunner::Run(std::istream& script, const std::string& scriptName) {
  std::string line;
  int number = 0;
  std::size_t slash = scriptName.rfind('/');
  // demo/a.txt gives demo; a bare name such as stdin gives the working directory.
  impl_->scriptDir = slash == std::string::npos ? "." : scriptName.substr(0, slash);
  while (std::getline(script, line)) {
    ++number;
    // getline leaves the carriage return of a CRLF line, which would otherwise become part of the
    // last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    impl_->where = scriptName + ":" + std::to_string(number);
    RunLine(line);
  }
  return impl_->failures;
}
