// Drives the real app in an X display with real input (the XTest extension) and reads the
// window's pixels back (XGetImage). Node positions and colours come from the running app
// itself (wordgarden --control), so a restyled screen needs no change here.
//
//   xdriver APP        DISPLAY must name a running X server
//
// The walk: lesson menu -> lesson 1's page -> its multiple-choice screen; a click on the first
// question's right choice must paint the right-answer mark there (a plain colour of the
// choice's subtree that was not on the screen before the click); then Escape twice goes back
// to the two start-up scenes, and resizing the window to landscape and back switches the
// start-up canvas's reference resolution. Exit status 0 on success, 1 with a message on failure.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Rgb {
  int r, g, b;
};

// The app as a child process with a pipe each way.
class App {
 public:
  explicit App(const std::string& path) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw Failure("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw Failure("fork failed");
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      setenv("SDL_VIDEODRIVER", "x11", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      execl(path.c_str(), path.c_str(), "--control", static_cast<char*>(nullptr));
      std::perror("exec");
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toApp_ = in[1];
    fromApp_ = out[0];
  }
  ~App() {
    if (pid_ > 0) Stop();
  }

  // Reads one line, or throws after `seconds`.
  std::string ReadLine(double seconds) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      auto nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      int ms = static_cast<int>(std::chrono::duration<double, std::milli>(end - Clock::now()).count());
      if (ms <= 0) throw Failure("the app did not answer in time");
      pollfd p{fromApp_, POLLIN, 0};
      if (poll(&p, 1, ms) <= 0) continue;
      char chunk[4096];
      ssize_t n = read(fromApp_, chunk, sizeof chunk);
      if (n <= 0) throw Failure("the app closed its output (did it open a window?)");
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  // Sends a command and returns the first answer line that starts with the command's word.
  std::string Ask(const std::string& command) {
    std::string line = command + "\n";
    if (write(toApp_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) throw Failure("write failed");
    std::string word = command.substr(0, command.find(' '));
    for (;;) {
      std::string answer = ReadLine(5);
      if (answer.rfind(word, 0) == 0) return answer;
    }
  }
  bool WaitExit(double seconds) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  void Stop() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  int toApp_ = -1, fromApp_ = -1;
  std::string buffer_;
};

// Polls `done` every 50 ms until it holds or `seconds` pass.
bool WaitFor(double seconds, const std::function<bool()>& done) {
  auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

Window FindWindow(Display* d, Window w, const char* title) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    bool match = std::strcmp(name, title) == 0;
    XFree(name);
    if (match) return w;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) found = FindWindow(d, children[i], title);
    if (children) XFree(children);
  }
  return found;
}

class Screen {
 public:
  explicit Screen(Display* d) : d_(d) {}

  Window WaitWindow(const char* title) {
    Window w = 0;
    bool shown = WaitFor(10, [&] {
      w = FindWindow(d_, DefaultRootWindow(d_), title);
      XWindowAttributes a;
      return w && XGetWindowAttributes(d_, w, &a) && a.map_state == IsViewable;
    });
    if (!shown) throw Failure(std::string("no window called ") + title + " appeared");
    window_ = w;
    return w;
  }

  void Click(int x, int y) {
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(d_, window_, DefaultRootWindow(d_), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(d_, DefaultScreen(d_), rx, ry, 0);
    XFlush(d_);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    XTestFakeButtonEvent(d_, 1, True, 0);
    XFlush(d_);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    XTestFakeButtonEvent(d_, 1, False, 0);
    XFlush(d_);
  }

  void Key(KeySym sym) {
    KeyCode code = XKeysymToKeycode(d_, sym);
    XTestFakeKeyEvent(d_, code, True, 0);
    XFlush(d_);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    XTestFakeKeyEvent(d_, code, False, 0);
    XFlush(d_);
  }

  void Resize(int w, int h) {
    XResizeWindow(d_, window_, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XFlush(d_);
  }

  std::vector<Rgb> Grab(const Box& b) {
    XImage* img = XGetImage(d_, window_, b.x, b.y, static_cast<unsigned>(b.w), static_cast<unsigned>(b.h), AllPlanes, ZPixmap);
    if (!img) throw Failure("cannot read the window's pixels");
    std::vector<Rgb> px;
    auto channel = [](unsigned long p, unsigned long mask) {
      int shift = 0;
      while (mask && !(mask & 1)) mask >>= 1, ++shift;
      return mask ? static_cast<int>(((p >> shift) & mask) * 255 / mask) : 0;
    };
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.w; ++x) {
        unsigned long p = XGetPixel(img, x, y);
        px.push_back({channel(p, img->red_mask), channel(p, img->green_mask), channel(p, img->blue_mask)});
      }
    XDestroyImage(img);
    return px;
  }

 private:
  Display* d_;
  Window window_ = 0;
};

Box ParseBox(const std::string& answer) {
  // "where PATH X Y W H" or "where PATH none"
  std::istringstream s(answer);
  std::string word, path;
  Box b;
  s >> word >> path;
  if (!(s >> b.x >> b.y >> b.w >> b.h)) return {};
  return b;
}

// Waits until the node exists and has been laid out, then returns its box.
Box WaitBox(App& app, const std::string& path) {
  Box b;
  if (!WaitFor(10, [&] { return (b = ParseBox(app.Ask("where " + path))).w > 0; }))
    throw Failure("no laid-out node at " + path);
  return b;
}

void WaitScenes(App& app, int count, const std::string& top) {
  std::string last;
  bool ok = WaitFor(10, [&] {
    last = app.Ask("scenes");
    std::string head = "scenes " + std::to_string(count) + ":";
    bool endsWithTop = last.size() >= top.size() && last.compare(last.size() - top.size(), top.size(), top) == 0;
    return last.rfind(head, 0) == 0 && endsWithTop;
  });
  if (!ok) throw Failure("expected " + std::to_string(count) + " scenes ending with " + top + ", have: " + last);
}

std::vector<Rgb> SolidColours(const std::string& answer) {
  std::vector<Rgb> out;
  std::istringstream s(answer);
  std::string word;
  s >> word >> word;  // "colors PATH"
  while (s >> word) {
    unsigned v = 0;
    if (word.size() == 9 && std::sscanf(word.c_str() + 1, "%8x", &v) == 1 && (v & 0xFF) == 0xFF)
      out.push_back({int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF)});
  }
  return out;
}

int Count(const std::vector<Rgb>& px, Rgb c) {
  int n = 0;
  for (const Rgb& p : px)
    if (std::abs(p.r - c.r) <= 3 && std::abs(p.g - c.g) <= 3 && std::abs(p.b - c.b) <= 3) ++n;
  return n;
}

void ClickNode(Screen& screen, App& app, const std::string& path) {
  Box b = WaitBox(app, path);
  std::printf("click %s at (%d, %d)\n", path.c_str(), b.x + b.w / 2, b.y + b.h / 2);
  screen.Click(b.x + b.w / 2, b.y + b.h / 2);
}

void Walk(Display* d, App& app) {
  if (app.ReadLine(15) != "ready") throw Failure("the app did not start its control channel");
  Screen screen(d);
  screen.WaitWindow("Word Garden");
  WaitScenes(app, 2, "LessonMenu");

  ClickNode(screen, app, "Menu/Lessons/Lesson1");
  WaitScenes(app, 3, "LessonPage");
  ClickNode(screen, app, "Lesson/Exercises/MultipleChoice");
  WaitScenes(app, 4, "MultipleChoice");

  const std::string right = "Exercise/Scroll/Viewport/Content/Section/List/Question[0]/Choices/correct";
  Box box = WaitBox(app, right);
  std::vector<Rgb> colours = SolidColours(app.Ask("colors " + right));
  if (colours.empty()) throw Failure("the right choice has no plain colour to look for");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the screen has settled
  std::vector<Rgb> before = screen.Grab(box);
  ClickNode(screen, app, right);
  // The mark: a colour of the choice's subtree that the choice did not show before the click.
  std::string seen;
  bool marked = WaitFor(5, [&] {
    std::vector<Rgb> after = screen.Grab(box);
    for (Rgb c : colours)
      if (Count(before, c) < 10 && Count(after, c) >= 50) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X on %d pixels", c.r, c.g, c.b, Count(after, c));
        seen = buf;
        return true;
      }
    return false;
  });
  if (!marked) throw Failure("no right-answer mark appeared on the tapped choice");
  std::printf("right-answer mark: %s of the choice's %d x %d box\n", seen.c_str(), box.w, box.h);

  screen.Key(XK_Escape);  // the back key, from the keyboard
  WaitScenes(app, 3, "LessonPage");
  screen.Key(XK_Escape);
  WaitScenes(app, 2, "LessonMenu");
  std::printf("Escape went back twice\n");

  // Turning the window: the start-up canvas follows with its reference resolution.
  for (auto [w, h, want] : {std::tuple{960, 540, "1920 1080"}, std::tuple{540, 960, "1080 1920"}}) {
    screen.Resize(w, h);
    std::string answer;
    if (!WaitFor(5, [&] { return (answer = app.Ask("reference Overlay")) == std::string("reference Overlay ") + want; }))
      throw Failure("after resizing to " + std::to_string(w) + " x " + std::to_string(h) + ": " + answer);
    std::printf("window %d x %d: %s\n", w, h, answer.c_str());
  }
  app.Ask("quit");
  if (!app.WaitExit(5)) throw Failure("the app did not quit cleanly");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: xdriver APP\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "xdriver: cannot open the display\n");
    return 1;
  }
  int event, error, major, minor;
  if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "xdriver: the X server has no XTest extension\n");
    return 1;
  }
  int status = 0;
  try {
    App app(argv[1]);
    Walk(d, app);
    std::printf("end-to-end walk passed\n");
  } catch (const Failure& f) {
    std::fprintf(stderr, "xdriver: %s\n", f.what());
    status = 1;
  }
  XCloseDisplay(d);
  return status;
}
