// What the end-to-end benchmarks share: starting a program as a child with
// extra environment variables, finding its top-level window on the X display
// by the process id the window carries, reading pixels back from the X
// server, and medians. The programs under test are run as they are; only
// their windows and their sound output are watched from outside.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "stats.h"

namespace bench {

// A program started with argv and the extra variables ("NAME=value") on top
// of this process's own environment; stopped and reaped when destroyed.
class Child {
public:
    // passFd, when not -1, is handed to the program as its descriptor 3.
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, int passFd = -1);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    // The moment just before the program was started.
    Clock::time_point started() const { return started_; }
    bool running();
    void stop();

private:
    pid_t pid_ = -1;
    Clock::time_point started_;
};

// The X display of the environment, with an error handler that notes
// errors instead of ending the process (a window may go away while it is
// looked at).
class Display {
public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    ::Display* get() const { return dpy_; }
    // A viewable top-level window of the process at least minWidth x
    // minHeight, 0 when there is none yet. Looks below the window manager's
    // frames too, at the cost of a round trip per window.
    Window findWindow(pid_t pid, int minWidth, int minHeight) const;
    // Every such window.
    std::vector<Window> windowsOf(pid_t pid, int minWidth, int minHeight) const;
    // The same among the windows mapped on the root window since the last
    // call, from the events the server sent (no round trip while nothing
    // was mapped): without a window manager, top-level windows are mapped
    // there.
    Window mappedWindow(pid_t pid, int minWidth, int minHeight) const;
    // The window's place on the root window and its size.
    bool geometry(Window w, int& x, int& y, int& width, int& height) const;
    // Pixels of a rectangle of the window as 0xRRGGBB, empty when it cannot
    // be read (not viewable, gone).
    std::vector<unsigned> pixels(Window w, int x, int y, int width, int height) const;

private:
    bool matches(Window w, pid_t pid, int minWidth, int minHeight) const;

    ::Display* dpy_ = nullptr;
    Atom pidAtom_ = 0;
};

// Whether two 0xRRGGBB colours differ by at most tolerance in each channel.
bool nearColour(unsigned a, unsigned b, int tolerance);

}  // namespace bench
