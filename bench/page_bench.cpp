// Page turns and memory at three sizes of the reading window: the 800 x 600
// build (on a 1024 x 768 screen) and the full-screen build on screens of
// 1920 x 1080 and 3840 x 2160. Each size runs the real program on an X server
// of its own (Xvfb, started here) and watches it from outside:
//  - PageDown through the whole book: from the key sent to the X server until
//    a row read back from the server shows the new spread (decoded here at
//    the shown size); these spreads were decoded ahead by the program;
//  - unit jumps with the unit box (its list opened with a click, the unit
//    chosen with the arrow keys and Return): spreads not decoded ahead;
//  - then every exercise window opened and closed ten times (填一填 and
//    排序题, closed with 返回), and the program's resident memory read from
//    /proc (VmRSS).
// Then the same turns and five jumps in a bare Qt program on a server of the
// same size (bench/page_bare.cpp: a label whose pixmap is swapped for one
// decoded ahead): what Qt itself does on this X server. Printed beside them,
// measured in this process: drawing the scaled picture into an image of the
// window's size (what a paint of a decoded spread costs) and decoding the
// spread at the shown size.
//
// Run as  build/bench/page_bench [rounds [program [widths]]]  (at least and by
// default two rounds, the first of them only showing every page once; widths
// as "800,3840" run only those sizes; no display needed;
// Xvfb must be installed). The program's sound goes to SDL's disk driver
// writing to /dev/null.
// Qt's headers come before Xlib's, whose macros (Bool, Status) they cannot take.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "content/content.h"
#include "ui/qt/picturecache.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "xharness.h"

namespace {

using bench::Clock;

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct Size {
    const char* name;
    int screenWidth, screenHeight;
    bool fullScreen;
    int width() const { return fullScreen ? screenWidth : 800; }
    int height() const { return fullScreen ? screenHeight : 600; }
    QSize picture() const { return QSize(width(), fullScreen ? screenHeight - 60 : 540); }
    // The tool bar's place in the build, as the reading window scales it.
    int barLeft() const { return int(width() / 800.0 * 1); }
    int barTop() const { return int((height() - 60.0) * 536 / 540); }
};

// An X server of its own; DISPLAY names it. The server picks a free display
// itself and writes its number to a pipe (-displayfd): benchmarks and test
// runs started side by side never take the same one.
struct Server {
    std::unique_ptr<bench::Child> xvfb;
    std::string display;
    explicit Server(const Size& s) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::fprintf(stderr, "no pipe for the X server\n");
            std::exit(2);
        }
        const std::string screen = std::to_string(s.screenWidth) + "x" + std::to_string(s.screenHeight) + "x24";
        xvfb = std::make_unique<bench::Child>(
            std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"},
            std::vector<std::string>{}, fds[1]);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) {
            display = ":" + number;
            // Ready once a client can connect.
            for (int i = 0; i < 500; ++i) {
                if (::Display* d = XOpenDisplay(display.c_str())) {
                    XCloseDisplay(d);
                    setenv("DISPLAY", display.c_str(), 1);
                    return;
                }
                sleepMs(10);
            }
        }
        std::fprintf(stderr, "no X server could be started\n");
        std::exit(2);
    }
};

long residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// Whether a row of the window shows the spread (90% of its pixels close).
bool showsRow(const bench::Display& x, Window w, const QImage& spread, int row) {
    const std::vector<unsigned> got = x.pixels(w, 0, row, spread.width(), 1);
    if (got.size() != std::size_t(spread.width())) return false;
    int matching = 0;
    for (int i = 0; i < spread.width(); ++i)
        if (bench::nearColour(got[std::size_t(i)], spread.pixel(i, row) & 0xFFFFFFu, 24)) ++matching;
    return matching * 10 >= spread.width() * 9;
}

// Milliseconds from t0 until two rows of the window show the spread; -1
// after 5 s.
double untilShown(const bench::Display& x, Window w, const QImage& spread, Clock::time_point t0) {
    const int rowA = spread.height() * 2 / 5, rowB = spread.height() * 4 / 5;
    while (bench::msSince(t0) < 5000) {
        if (showsRow(x, w, spread, rowA) && showsRow(x, w, spread, rowB)) return bench::msSince(t0);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return -1;
}

void key(::Display* d, KeySym sym) {
    const KeyCode code = XKeysymToKeycode(d, sym);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XFlush(d);
}

void click(::Display* d, Window w, const bench::Display& x, int cx, int cy) {
    int wx = 0, wy = 0, ww = 0, wh = 0;
    x.geometry(w, wx, wy, ww, wh);
    XTestFakeMotionEvent(d, DefaultScreen(d), wx + cx, wy + cy, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XFlush(d);
}

// A viewable 800 x 600 window of the process other than `other`, 0 when
// none appears within 4 s.
Window dialogOf(const bench::Display& x, pid_t pid, Window other) {
    for (int i = 0; i < 400; ++i) {
        for (Window w : x.windowsOf(pid, 800, 600)) {
            int wx, wy, ww, wh;
            if (w != other && x.geometry(w, wx, wy, ww, wh) && ww == 800 && wh == 600) return w;
        }
        sleepMs(10);
    }
    return 0;
}

bool viewable(const bench::Display& x, pid_t pid, Window w) {
    for (Window v : x.windowsOf(pid, 1, 1))
        if (v == w) return true;
    return false;
}

struct Figures {
    // The first round's turns also show each page's components for the
    // first time (their fonts and colours are applied then).
    std::vector<double> firstVisits, ahead, jumps;
    long rssAfterPaging = 0, rssAfterWindows = 0;
};

QImage expected(int page, const Size& s) {
    return ui::qt::decodePicture(content::pagePicture(page), s.picture()).convertToFormat(QImage::Format_RGB32);
}

Figures runSize(const Size& s, const std::string& program, int rounds) {
    Figures f;
    Server server(s);
    bench::Display x;
    ::Display* d = x.get();
    // This process draws on Qt's offscreen platform; the program on the X server.
    bench::Child child({program}, {"QT_QPA_PLATFORM=xcb", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"});
    Window w = 0;
    for (int i = 0; i < 3000 && !w && child.running(); ++i) {
        w = x.findWindow(child.pid(), 800, 600);
        if (!w) sleepMs(5);
    }
    if (!w) throw std::runtime_error("no window");
    sleepMs(1500);
    if (s.fullScreen) {
        click(d, w, x, 8 + 20 + 1, 536 + 15 + 15);
        Window full = 0;
        for (int i = 0; i < 2000 && !full; ++i) {
            full = x.findWindow(child.pid(), s.screenWidth, s.screenHeight);
            if (!full) sleepMs(5);
        }
        if (!full) throw std::runtime_error("no full-screen window");
        w = full;
        sleepMs(1500);
    }
    std::vector<QImage> spreads;
    for (int k = 0; k < 36; ++k) spreads.push_back(expected(k, s));
    if (untilShown(x, w, spreads[0], Clock::now()) < 0) throw std::runtime_error("the first spread is not shown");
    for (int r = 0; r < rounds; ++r) {
        // Forward through the book, then back to its start.
        for (int k = 1; k < 36; ++k) {
            sleepMs(400);  // the neighbours are decoded meanwhile
            const auto t0 = Clock::now();
            key(d, XK_Next);
            const double ms = untilShown(x, w, spreads[std::size_t(k)], t0);
            if (ms < 0) std::fprintf(stderr, "%s: page %d was not shown\n", s.name, k);
            else (r == 0 ? f.firstVisits : f.ahead).push_back(ms);
        }
        for (int k = 34; k >= 0; --k) {
            sleepMs(150);
            key(d, XK_Prior);
            if (untilShown(x, w, spreads[std::size_t(k)], Clock::now()) < 0)
                std::fprintf(stderr, "%s: page %d was not shown going back\n", s.name, k);
        }
        // Unit jumps: Unit 1 is shown; each unit in turn, then back to Unit 1.
        const auto& units = content::unitTable();
        const int comboX = s.barLeft() + 94 + 30, comboY = s.barTop() + 21 + 10;
        int at = 0;
        for (int u : {4, 8, 2, 6, 0}) {
            if (u >= int(units.size())) continue;
            sleepMs(600);
            click(d, w, x, comboX, comboY);
            sleepMs(400);  // the list is open
            for (int i = 0; i < std::abs(u - at); ++i) key(d, u > at ? XK_Down : XK_Up);
            sleepMs(100);
            const auto t0 = Clock::now();
            key(d, XK_Return);
            const int page = units[std::size_t(u)].firstPage;
            const double ms = page < 36 ? untilShown(x, w, spreads[std::size_t(page)], t0) : -1;
            if (ms < 0) std::fprintf(stderr, "%s: the jump to unit %d was not shown\n", s.name, u + 1);
            else f.jumps.push_back(ms);
            at = u;
        }
    }
    sleepMs(1000);
    f.rssAfterPaging = residentKb(child.pid());
    // Every exercise window, ten times each.
    struct Exercise {
        int button;          // left in the tool bar
        int backX, backY;    // 返回 in the window
    };
    for (const Exercise& e : {Exercise{329, 524, 495}, Exercise{372, 744, 466}}) {
        for (int i = 0; i < 10; ++i) {
            click(d, w, x, s.barLeft() + e.button + 20, s.barTop() + 30);
            const Window dialog = dialogOf(x, child.pid(), w);
            if (!dialog) {
                std::fprintf(stderr, "%s: the exercise window did not open\n", s.name);
                break;
            }
            sleepMs(700);
            click(d, dialog, x, e.backX, e.backY);
            for (int k = 0; k < 300 && viewable(x, child.pid(), dialog); ++k) sleepMs(10);
            sleepMs(200);
        }
    }
    sleepMs(1000);
    f.rssAfterWindows = residentKb(child.pid());
    child.stop();
    return f;
}

// The bare Qt program on the same server: the same turns forward and back,
// and five jumps to spreads it has not decoded ahead (Return: seven on,
// Home: back to the first).
Figures runBare(const Size& s, int rounds) {
    Figures f;
    Server server(s);
    bench::Display x;
    ::Display* d = x.get();
    std::vector<std::string> argv{PR_BARE, PR_SPREADS, std::to_string(s.width()), std::to_string(s.height())};
    if (s.fullScreen) argv.push_back("full");
    bench::Child child(argv, {"QT_QPA_PLATFORM=xcb"});
    Window w = 0;
    for (int i = 0; i < 3000 && !w && child.running(); ++i) {
        w = x.findWindow(child.pid(), s.width(), s.height());
        if (!w) sleepMs(5);
    }
    if (!w) throw std::runtime_error("no window of the bare program");
    sleepMs(1500);
    std::vector<QImage> spreads;
    for (int k = 0; k < 36; ++k) spreads.push_back(expected(k, s));
    if (untilShown(x, w, spreads[0], Clock::now()) < 0) throw std::runtime_error("the bare program shows no spread");
    for (int r = 0; r < rounds; ++r) {
        for (int k = 1; k < 36; ++k) {
            sleepMs(400);
            const auto t0 = Clock::now();
            key(d, XK_Next);
            const double ms = untilShown(x, w, spreads[std::size_t(k)], t0);
            if (ms < 0) std::fprintf(stderr, "%s: the bare program did not show page %d\n", s.name, k);
            else (r == 0 ? f.firstVisits : f.ahead).push_back(ms);
        }
        for (int k = 34; k >= 0; --k) {
            sleepMs(150);
            key(d, XK_Prior);
            if (untilShown(x, w, spreads[std::size_t(k)], Clock::now()) < 0)
                std::fprintf(stderr, "%s: the bare program did not show page %d going back\n", s.name, k);
        }
        int at = 0;
        for (int j = 0; j < 5; ++j) {
            sleepMs(600);
            const bool home = j == 4;
            const int page = home ? 0 : (at + 7) % 36;
            const auto t0 = Clock::now();
            key(d, home ? XK_Home : XK_Return);
            const double ms = untilShown(x, w, spreads[std::size_t(page)], t0);
            if (ms < 0) std::fprintf(stderr, "%s: the bare program did not show the jump to %d\n", s.name, page);
            else f.jumps.push_back(ms);
            at = page;
        }
    }
    sleepMs(1000);
    f.rssAfterPaging = f.rssAfterWindows = residentKb(child.pid());
    child.stop();
    return f;
}

// Drawing the decoded spread into an image of the window's size, and
// decoding it: medians over the book's spreads.
void references(const Size& s, double& blit, double& decode) {
    std::vector<double> blits, decodes;
    QImage window(s.width(), s.height(), QImage::Format_RGB32);
    for (int k = 0; k < 36; k += 5) {
        const auto t0 = Clock::now();
        const QImage spread = ui::qt::decodePicture(content::pagePicture(k), s.picture());
        decodes.push_back(bench::msSince(t0));
        const auto t1 = Clock::now();
        {
            QPainter p(&window);
            p.drawImage(QRectF(0, 0, s.picture().width(), s.picture().height()), spread);
        }
        blits.push_back(bench::msSince(t1));
    }
    blit = bench::median(blits);
    decode = bench::median(decodes);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 2;
    const std::string program = argc > 2 ? argv[2] : PR_PROGRAM;
    const Size sizes[] = {{"800 x 600", 1024, 768, false},
                          {"1920 x 1080", 1920, 1080, true},
                          {"3840 x 2160", 3840, 2160, true}};
    std::printf("page turns, key or Return sent to the X server until the spread is read back from it;"
                " %d round(s) of 35 turns and 5 unit jumps per size:\n",
                rounds);
    // A third argument picks sizes by their width ("800,3840", say).
    const std::string only = argc > 3 ? argv[3] : "";
    for (const Size& s : sizes) {
        if (!only.empty() && ("," + only + ",").find("," + std::to_string(s.width()) + ",") == std::string::npos)
            continue;
        Figures f, b;
        try {
            f = runSize(s, program, rounds);
            b = runBare(s, rounds);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", s.name, e.what());
            return 1;
        }
        double blit = 0, decode = 0;
        references(s, blit, decode);
        const double jump = bench::median(f.jumps);
        std::printf("  %s: decoded ahead median %.1f ms, max %.1f ms (target <= 5; first visits %.1f ms);"
                    " unit jump median %.1f ms; here: drawing the scaled spread %.1f ms, decoding it %.1f ms"
                    " (jump / decode %.2f, target <= 1.2)\n",
                    s.name, bench::median(f.ahead), bench::top(f.ahead), bench::median(f.firstVisits), jump, blit,
                    decode, decode > 0 ? jump / decode : 0);
        std::printf("      bare Qt program: decoded ahead median %.1f ms, max %.1f ms; jump median %.1f ms"
                    " (program / bare: turns %.2f, jumps %.2f)\n",
                    bench::median(b.ahead), bench::top(b.ahead), bench::median(b.jumps),
                    bench::median(b.ahead) > 0 ? bench::median(f.ahead) / bench::median(b.ahead) : 0,
                    bench::median(b.jumps) > 0 ? jump / bench::median(b.jumps) : 0);
        std::printf("      RSS after paging %.1f MB, after opening each exercise window ten times %.1f MB"
                    " (target <= 90; the bare program %.1f MB)\n",
                    f.rssAfterPaging / 1024.0, f.rssAfterWindows / 1024.0, b.rssAfterPaging / 1024.0);
        std::fflush(stdout);
    }
    return 0;
}
