/*
 * Launches a program with posix_spawn and watches it from outside through one Xlib connection. A
 * Child's pid is what ties the two halves together: the window searches compare it with the
 * _NET_WM_PID property a window carries. Display has to exist before the Child starts, since map
 * events reach it only once its constructor has asked for them. Both constructors end the process
 * with status 2 when they cannot do their work.
 */
#include "xharness.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace bench {

// --- Child -------------------------------------------------------------------

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, int passFd) {
    // Inherited entries that extraEnv sets again are dropped, because a lookup in an environment
    // with duplicates usually finds the first. The comparison includes the "=", so an extra "AB=1"
    // replaces "AB=0" but leaves "ABC=0" alone.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced = std::any_of(extraEnv.begin(), extraEnv.end(), [&](const std::string& x) {
            return x.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // These arrays only point into argv and env, so neither may change before the spawn. Both need
    // a closing null pointer.
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The programs' chatter (Qt's and SDL's notes) is not the benchmark's output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (passFd >= 0) posix_spawn_file_actions_adddup2(&actions, passFd, 3);
    started_ = Clock::now();
    // No PATH search happens here: argv[0] must be present and be a usable path.
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) {
        std::fprintf(stderr, "cannot start %s\n", args[0]);
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
}

Child::~Child() { stop(); }

// Also reaps: once the child has ended, pid_ becomes -1, so a later stop() cannot signal a process
// that was given the same number.
bool Child::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

void Child::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Up to 200 waits of 10 ms give the child about 2 s to end by itself before SIGKILL, which
    // cannot be ignored.
    for (int i = 0; i < 200; ++i) {
        if (!running()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

// --- Display -------------------------------------------------------------------

namespace {

// Xlib's default handler exits the process; with this one the failed call just returns its failure
// value. It applies to the whole process.
int noteError(::Display*, XErrorEvent*) { return 0; }

}  // namespace

Display::Display() {
    // A server that has just come up may refuse a connection or two.
    for (int i = 0; i < 100 && !dpy_; ++i) {
        dpy_ = XOpenDisplay(nullptr);
        if (!dpy_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!dpy_) {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr, "no X display %s: run under xvfb-run -a -s '-screen 0 1024x768x24'\n", name ? name : "(none)");
        std::exit(2);
    }
    XSetErrorHandler(noteError);
    pidAtom_ = XInternAtom(dpy_, "_NET_WM_PID", False);
    XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
}

Display::~Display() { XCloseDisplay(dpy_); }

bool Display::matches(Window w, pid_t pid, int minWidth, int minHeight) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy_, w, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
            Success ||
        !data)
        return false;
    // Xlib hands back format 32 items as longs, even where a long has 64 bits. A malformed
    // property gives owner 0, which no child has.
    const long owner = count == 1 && format == 32 ? *reinterpret_cast<long*>(data) : 0;
    XFree(data);
    XWindowAttributes a{};
    return owner == pid && XGetWindowAttributes(dpy_, w, &a) && a.map_state == IsViewable && a.width >= minWidth &&
           a.height >= minHeight;
}

Window Display::mappedWindow(pid_t pid, int minWidth, int minHeight) const {
    Window found = 0;
    // The queue is emptied even after a match, so old events do not turn up in a later call. A
    // window that fails the test here is not retried; findWindow can still find it.
    while (XPending(dpy_) > 0) {
        XEvent e;
        XNextEvent(dpy_, &e);
        if (e.type == MapNotify && !found && matches(e.xmap.window, pid, minWidth, minHeight)) found = e.xmap.window;
    }
    return found;
}

Window Display::findWindow(pid_t pid, int minWidth, int minHeight) const {
    std::vector<Window> todo{DefaultRootWindow(dpy_)};
    while (!todo.empty()) {
        const Window w = todo.back();
        todo.pop_back();
        if (matches(w, pid, minWidth, minHeight)) return w;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned n = 0;
        // A window that vanished during the walk makes the query fail and is skipped.
        if (XQueryTree(dpy_, w, &root, &parent, &children, &n)) {
            for (unsigned i = 0; i < n; ++i) todo.push_back(children[i]);
            if (children) XFree(children);
        }
    }
    return 0;
}

std::vector<Window> Display::windowsOf(pid_t pid, int minWidth, int minHeight) const {
    std::vector<Window> found, todo{DefaultRootWindow(dpy_)};
    while (!todo.empty()) {
        const Window w = todo.back();
        todo.pop_back();
        // Unlike findWindow, the walk goes on below and beyond a match.
        if (matches(w, pid, minWidth, minHeight)) found.push_back(w);
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned n = 0;
        if (XQueryTree(dpy_, w, &root, &parent, &children, &n)) {
            for (unsigned i = 0; i < n; ++i) todo.push_back(children[i]);
            if (children) XFree(children);
        }
    }
    return found;
}

bool Display::geometry(Window w, int& x, int& y, int& width, int& height) const {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy_, w, &a)) return false;
    Window child = 0;
    if (!XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child)) return false;
    width = a.width;
    height = a.height;
    return true;
}

std::vector<unsigned> Display::pixels(Window w, int x, int y, int width, int height) const {
    // The rectangle must lie wholly inside the window, or the server refuses the request and the
    // result is empty.
    XImage* image = XGetImage(dpy_, w, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<unsigned> out;
    out.reserve(std::size_t(width) * std::size_t(height));
    // Row by row: pixel (i, j) lands at index j * width + i.
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) out.push_back(unsigned(XGetPixel(image, i, j)) & 0xFFFFFFu);
    XDestroyImage(image);
    return out;
}

bool nearColour(unsigned a, unsigned b, int tolerance) {
    // With tolerance 24, 0x204060 and 0x384060 match (0x38 - 0x20 = 24), while 0x394060 is one too
    // far.
    for (int shift : {0, 8, 16}) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

}  // namespace bench
