// SPDX-License-Identifier: GPL-3.0-or-later
// The file scan as a user sees it, measured from outside the program: the real program started
// under Xvfb (a real X server, no window manager), its catalogue holding one checked folder, the
// tree; a synthetic double-click on that row starts the scan, and the scan ends at the last moment
// the process used processor time before a quiet half second. Interleaved in the same run with
// `find -printf`, `ncdu -0 -o /dev/null`, `gdu -n -p -o /dev/null` and `du -sb` over the same tree,
// warm cache, one untimed round first, then the median of the timed rounds.
//
//   foldrune_bench_outside PROGRAM TREE [--runs 5] [--load] [--work DIR] [--screenshot FILE]
//                          [--sample-ms 50] [--quiet-ms 500] [--busy-us 5000] [--no-peers]
//
// Beside the time: the interface thread from outside (a separate X client sends _NET_WM_PING to the
// main window every 10 ms and notes each answer; the longest answer and the longest stretch with a
// ping unanswered, from the double-click to the end), and the resident memory before the
// double-click and after the end (VmRSS, VmHWM) over the files of the tree. --load runs a nice'd
// compile on every core during the whole run. Every program is started with an argument list.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PingClient.h"
#include "ProcessWatch.h"

// POSIX leaves it to the program to declare this variable. Environment copies it, and spawn()
// hands it on unchanged when no Environment is given.
extern char** environ;

namespace {

using namespace foldrune::bench;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace stdfs = std::filesystem;

// The result is signed: it is negative when b lies before a, which is how pings sent before the
// double-click appear in the trace.
double secondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Takes its argument by value because sorting reorders it. An odd count gives the middle value, an
// even count the mean of the two middle ones: {4, 1, 3, 2} sorts to 1, 2, 3, 4 and gives (2 + 3) /
// 2 = 2.5. An empty list gives 0, so the report can still be printed without samples.
double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string loadAverage() {
    // Zeros to begin with, so a failed getloadavg prints 0.00 three times and not stray memory.
    double load[3] = {0, 0, 0};
    ::getloadavg(load, 3);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

// ---- Starting programs ---------------------------------------------------------------------------

// The environment with some names set and some removed.
class Environment {
  public:
    // Splits at the first '=', so a value may itself contain one: "A=b=c" becomes the name "A" and
    // the value "b=c". An entry without '=' is dropped.
    Environment() {
        for (char** e = environ; *e; ++e) {
            const char* eq = std::strchr(*e, '=');
            if (eq)
                vars_[std::string(*e, static_cast<std::size_t>(eq - *e))] = eq + 1;
        }
    }
    void set(const std::string& name, const std::string& value) { vars_[name] = value; }
    void unset(const std::string& name) { vars_.erase(name); }
    // Builds fresh NAME=value strings on each call, in name order because of the map. The caller
    // owns them and must keep them alive while it uses pointers into them.
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& [name, value] : vars_)
            out.push_back(name + "=" + value);
        return out;
    }

  private:
    std::map<std::string, std::string> vars_;
};

struct SpawnOptions {
    // Borrowed, not owned: it must live until spawn() returns, which copies the entries it needs.
    const Environment* env = nullptr;  // the current environment when null
    int childFd3 = -1;                 // given to the child as its descriptor 3
    bool quiet = true;                 // output to /dev/null
    // Needed when the program starts children of its own: a signal to the negative pid then
    // reaches them too, as CompileLoad does.
    bool ownGroup = false;             // a process group of its own, ended as one
};

// Starts a program (looked up in PATH) with an argument list; -1 when it cannot be started.
pid_t spawn(const std::vector<std::string>& args, const SpawnOptions& opt = {}) {
    // posix_spawnp wants writable char pointers, so the arguments are copied. The pointers lead
    // into these strings, and short strings are stored inside the string object itself, so the
    // vector must not grow or be moved once they are taken.
    std::vector<std::string> argsCopy = args;
    std::vector<char*> argv;
    for (std::string& a : argsCopy)
        argv.push_back(a.data());
    // The argument list has no count: the null pointer marks its end. The same holds for the
    // environment below.
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = opt.env ? opt.env->entries() : std::vector<std::string>{};
    std::vector<char*> envp;
    for (std::string& e : envCopy)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // The child carries out these actions in the order they are added, before the new program
    // runs. The parent's own descriptors are untouched.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With /dev/null as input, a program that reads gets end of file at once and cannot wait on
    // the terminal of the benchmark.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (opt.quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    if (opt.childFd3 >= 0)
        posix_spawn_file_actions_adddup2(&actions, opt.childFd3, 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    if (opt.ownGroup) {
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        // Group 0 means a new group whose number is the child's own pid, so the caller can address
        // it as -pid without asking for it.
        posix_spawnattr_setpgroup(&attr, 0);
    }
    pid_t pid = -1;
    // posix_spawnp returns the error number itself and not -1 with errno, so success is tested as
    // 0.
    const int rc =
        ::posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), opt.env ? envp.data() : environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    return pid;
}

// Tries NAME in the folders of PATH one after the other and stops at the first that passes the
// execute check. Without a PATH variable it looks in /usr/bin and /bin.
bool onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        // find gives npos for the last folder, and min turns that into the end of the string. For
        // "a:b" the passes take [0,1) and [2,3), then start becomes 4, past the size of 3, and the
        // loop ends.
        const std::size_t colon = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, colon - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
        start = colon + 1;
    }
    return false;
}

// Asks with SIGTERM first and polls for up to 100 x 50 ms = 5 s, then kills. The child is also
// reaped here, so the pid must not be used afterwards.
void endProcess(pid_t pid) {
    // kill gives pid 0 and negative pids a wider meaning (a process group, or every process it may
    // signal), so a pid from a failed start must not get through.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(50ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// ---- The peers -------------------------------------------------------------------------------------

struct Timed {
    // Both in seconds. They stay 0, with ok false, when the program could not be started.
    double wall = 0, cpu = 0;
    long long maxRssKiB = 0;
    bool ok = false;
};

// Starts the program, blocks until it ends and takes its usage from the kernel. Used for the peers
// as well as for helpers such as xdotool and import, where ok is what counts.
Timed runTimed(const std::vector<std::string>& args, const Environment& env) {
    SpawnOptions opt;
    opt.env = &env;
    // Taken before the spawn, so the wall time includes the program's start as well as its work.
    const auto start = Clock::now();
    const pid_t pid = spawn(args, opt);
    Timed t;
    if (pid < 0)
        return t;
    int status = 0;
    rusage u{};
    ::wait4(pid, &status, 0, &u);
    t.wall = secondsBetween(start, Clock::now());
    // User and system time are added part by part, seconds and microseconds apart: 1 s 250000 us
    // of user time and 0 s 500000 us of system time give 1 + 0.75 = 1.75 s.
    t.cpu = static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
            static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    // Linux reports ru_maxrss in KiB, so no conversion is needed.
    t.maxRssKiB = u.ru_maxrss;
    // A program ended by a signal has no exit status, so WIFEXITED is tested before the code is
    // read.
    t.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return t;
}

struct Peer {
    // Also the key under which main() stores the timings and ratios and looks up the targets.
    // Changing it here without changing the target() calls would silently drop that target.
    std::string name;
    std::vector<std::string> args;
};

// Returns the peers whose program is found in PATH, in the order of the table, and adds the names
// of the others to missing for main() to report.
std::vector<Peer> peersFor(const std::string& tree, std::vector<std::string>& missing) {
    const std::vector<Peer> all = {
        {"find -printf", {"find", tree, "-printf", "%s %T@ %p\n"}},
        {"ncdu -0 -o /dev/null", {"ncdu", "-0", "-o", "/dev/null", tree}},
        {"gdu -n -p -o /dev/null", {"gdu", "-n", "-p", "-o", "/dev/null", tree}},
        {"du -sb", {"du", "-sb", tree}},
    };
    std::vector<Peer> found;
    for (const Peer& p : all) {
        if (onPath(p.args[0]))
            found.push_back(p);
        else
            missing.push_back(p.args[0]);
    }
    return found;
}

// ---- The X server ----------------------------------------------------------------------------------

struct XServer {
    // startXvfb() hands the running server to its caller, which has to end it with endProcess();
    // nothing here does so on destruction.
    pid_t pid = -1;
    std::string display;
};

// Lets Xvfb choose a free display number and waits for it on a pipe. The server writes the number
// once it accepts connections, so no polling is needed and the display can be opened as soon as
// this returns.
std::optional<XServer> startXvfb(const std::string& screen) {
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    SpawnOptions opt;
    // The pipe's write end becomes descriptor 3 in the child, which is the number given to
    // -displayfd.
    opt.childFd3 = fds[1];
    XServer x;
    x.pid = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"}, opt);
    ::close(fds[1]);
    if (x.pid < 0) {
        ::close(fds[0]);
        return std::nullopt;
    }
    // Reads up to the newline. If Xvfb dies first, the pipe reports end of file, but just because
    // the parent has closed its own write end above; otherwise this read would wait forever. No
    // digits read means that the server failed.
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number.push_back(c);
    ::close(fds[0]);
    if (number.empty()) {
        endProcess(x.pid);
        return std::nullopt;
    }
    x.display = ":" + number;
    return x;
}

// The shown top-level window of a process (by _NET_WM_PID) that takes _NET_WM_PING, the largest
// when there are several; 0 when there is none yet.
Window pingableWindowOf(Display* dpy, pid_t pid) {
    const Atom wmPid = XInternAtom(dpy, "_NET_WM_PID", False);
    const Atom ping = XInternAtom(dpy, "_NET_WM_PING", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count))
        return 0;
    Window best = 0;
    long long bestArea = 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attr;
        // Windows that are not on screen are passed over, and so are override-redirect ones, which
        // is how menus and tooltips are usually made.
        if (!XGetWindowAttributes(dpy, children[i], &attr) || attr.map_state != IsViewable ||
            attr.override_redirect)
            continue;
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        bool ours = false;
        // One item of type CARDINAL is asked for. Xlib returns 32-bit properties as an array of
        // long, eight bytes each on 64-bit Linux, so the value is read through unsigned long and
        // not through a 32-bit type.
        if (XGetWindowProperty(dpy, children[i], wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data && items == 1)
            ours = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
        if (data)
            XFree(data);
        if (!ours)
            continue;
        Atom* protocols = nullptr;
        int n = 0;
        bool pings = false;
        if (XGetWMProtocols(dpy, children[i], &protocols, &n)) {
            // Taking part in the ping protocol is announced in WM_PROTOCOLS. A window without it
            // would not answer, and the measurement would have nothing to measure.
            pings = std::find(protocols, protocols + n, ping) != protocols + n;
            XFree(protocols);
        }
        // Widened before the product so that it cannot overflow int. With the strict comparison
        // below, the first of two equally large windows wins.
        const long long area = static_cast<long long>(attr.width) * attr.height;
        if (pings && area > bestArea) {
            best = children[i];
            bestArea = area;
        }
    }
    if (children)
        XFree(children);
    return best;
}

// ---- The files of the tree -------------------------------------------------------------------------

std::size_t gFiles = 0;

// Every entry that is not a folder, links to folders left out: what the scan lists.
std::size_t countFiles(const std::string& tree) {
    // Reset on entry, so a second call does not add to the first.
    gFiles = 0;
    ::nftw(
        tree.c_str(),
        [](const char* path, const struct stat* st, int flag, FTW*) {
            // FTW_PHYS makes nftw report links as links and not follow them, so a link to a folder
            // is not descended into.
            if (flag == FTW_F) {
                ++gFiles;
            } else if (flag == FTW_SL || flag == FTW_SLN) {
                // stat follows the link. A link whose target is missing fails here and is counted
                // as a file. A folder holding a plain file, a link to it, a link to a folder and a
                // dangling link therefore counts 3.
                struct stat target {};
                if (::stat(path, &target) != 0 || !S_ISDIR(target.st_mode))
                    ++gFiles;
            }
            (void)st;
            // Any other value would end the walk.
            return 0;
        },
        64, FTW_PHYS);
    return gFiles;
}

// ---- One run of the program -------------------------------------------------------------------------

struct Settings {
    // An empty work, screenshot or trace means not asked for. main() then makes a temporary work
    // folder, and the other two outputs are skipped.
    std::string program, tree, work, screenshot, trace;
    int runs = 5;
    bool load = false, peers = true;
    std::chrono::milliseconds sample{50}, quiet{500};
    std::chrono::microseconds busy{5000};
    // The catalogue's first row, in the main window's own coordinates (below the menu bar, the
    // caption line and the header), as the end-to-end tests click it.
    int rowX = 120, rowY = 82;
};

// The result of one round. When error is not empty the run failed, and fields that were not
// reached keep their zeros.
struct OursRun {
    double seconds = 0, cpu = 0;
    double longestBeforeEnd = 0;  // from the ping with the longest answer to the end
    double startup = 0;           // from the start to the window quiet, start-up counts done
    // In KiB, from the VmRSS and VmHWM lines of the process status. The report turns them into MiB
    // or bytes.
    long long rssBefore = 0, rssAfter = 0, hwm = 0;
    PingClient::Gaps gaps;
    std::string error;
};

// The run's timeline, in milliseconds from the double-click: the processor time used in each sample
// ("cpu,AT,USED_MS") and each ping ("ping,SENT,ANSWERED", ANSWERED empty when none came).
void writeTrace(const std::string& file, Clock::time_point clicked, const std::vector<CpuSample>& samples,
                const std::vector<PingClient::Ping>& pings) {
    std::ofstream out(file);
    // Places a time on an axis with the double-click at 0, so what happened earlier comes out
    // negative.
    const auto ms = [&](Clock::time_point t) { return secondsBetween(clicked, t) * 1000; };
    for (const CpuSample& c : samples)
        out << "cpu," << ms(c.at) << "," << static_cast<double>(c.ns) / 1e6 << "\n";
    for (const PingClient::Ping& p : pings) {
        out << "ping," << ms(p.sent) << ",";
        // A default time point marks a ping without an answer. One sent at 12 ms gives
        // "ping,12,15" when answered at 15 ms and "ping,12," when not.
        if (p.answered != Clock::time_point{})
            out << ms(p.answered);
        out << "\n";
    }
}

// Runs the program once from a fresh home to the end of its scan: set up the folders, start it,
// wait for its window, wait for rest, start the pings, double-click, wait for rest again, read the
// counters, end it. Failures come back in the error field and do not stop the benchmark.
OursRun runOurs(const Settings& s, const XServer& x, int index, bool screenshot) {
    OursRun out;
    const std::string home = s.work + "/run-" + std::to_string(index);
    std::error_code ec;
    // Clears what an earlier run with the same index may have left in a reused work folder, so no
    // settings or caches carry over. A missing folder is no error.
    stdfs::remove_all(home, ec);
    const std::string data = home + "/.local/share", config = home + "/.config", runtime = home + "/runtime";
    stdfs::create_directories(data + "/Foldrune");
    stdfs::create_directories(config);
    stdfs::create_directories(home + "/.cache");
    stdfs::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    {
        // One checked folder: the tree (the description and the path are ASCII, the same in GB18030).
        std::ofstream list(data + "/Foldrune/文件夹列表文件.txt", std::ios::binary);
        // For the tree /data/t the line is "1|tree|/data/t". The enclosing block closes the
        // stream, so the list is written out before the program starts.
        list << "1|tree|" << s.tree << "\r\n";
    }
    // Begins as a copy of the caller's environment, so PATH and the like stay; what is set below
    // cuts the program off from the user's own folders and display.
    Environment env;
    env.set("HOME", home);
    env.set("XDG_DATA_HOME", data);
    env.set("XDG_CONFIG_HOME", config);
    env.set("XDG_CACHE_HOME", home + "/.cache");
    env.set("XDG_RUNTIME_DIR", runtime);
    env.set("DISPLAY", x.display);
    env.set("QT_QPA_PLATFORM", "xcb");
    env.set("LANG", "C.UTF-8");
    env.set("LC_ALL", "C.UTF-8");
    // No session bus: nothing of the user's session is reached, and nothing is started for one.
    env.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime + "/no-bus");
    env.unset("WAYLAND_DISPLAY");
    env.unset("LANGUAGE");
    env.unset("LC_MESSAGES");

    // This connection serves the search for the window and is closed after it. PingClient is given
    // the display name and not this connection.
    Display* dpy = XOpenDisplay(x.display.c_str());
    if (!dpy) {
        out.error = "cannot open display " + x.display;
        return out;
    }
    SpawnOptions opt;
    opt.env = &env;
    const auto started = Clock::now();
    const pid_t pid = spawn({s.program}, opt);
    if (pid < 0) {
        XCloseDisplay(dpy);
        out.error = "cannot start " + s.program;
        return out;
    }
    Window window = 0;
    for (int i = 0; i < 1200 && !window; ++i) {  // up to a minute
        std::this_thread::sleep_for(50ms);
        // Checked on each pass, so a crash at the start is reported at once and not after the full
        // minute. waitpid has already reaped the process here, so endProcess() is not called.
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            XCloseDisplay(dpy);
            out.error = "the program ended before its window showed";
            return out;
        }
        window = pingableWindowOf(dpy, pid);
    }
    XCloseDisplay(dpy);
    if (!window) {
        endProcess(pid);
        out.error = "no shown window of the program takes _NET_WM_PING";
        return out;
    }
    // The start-up counts walk the catalogue's folders: wait until the program rests.
    const QuietResult ready = waitUntilQuiet(pid, Clock::now(), s.sample, s.quiet, s.busy, 600s);
    if (ready.ended || ready.timedOut) {
        endProcess(pid);
        out.error = ready.ended ? "the program ended while starting" : "the program never came to rest";
        return out;
    }
    // Ends at the last work seen and not at the moment rest was recognised, so the quiet stretch
    // is left out: last work at 2.1 s and rest declared at 2.6 s give 2.1 s.
    out.startup = secondsBetween(started, ready.lastWork);
    // Read after the start-up work has settled, so the later difference holds what the scan added
    // and not what starting cost.
    out.rssBefore = statusKiB(pid, "VmRSS");

    PingClient pinger;
    if (!pinger.start(x.display, window, 10ms)) {
        endProcess(pid);
        out.error = pinger.error();
        return out;
    }
    std::this_thread::sleep_for(100ms);  // a few answered pings before the click
    // xdotool takes the window as a decimal number. With --window the coordinates count from that
    // window's corner, so its place on the screen does not matter.
    const std::string id = std::to_string(window);
    Environment clickEnv;
    clickEnv.set("DISPLAY", x.display);
    runTimed({"xdotool", "mousemove", "--window", id, std::to_string(s.rowX), std::to_string(s.rowY)},
             clickEnv);
    // Read after the pointer move and before the clicks. The scan may begin before xdotool has
    // exited, and its first processor time must not be lost.
    const double cpuBefore = processCpuSeconds(pid);
    // Two presses 40 ms apart, meant to fall within the toolkit's double-click time.
    const Timed click = runTimed({"xdotool", "click", "--repeat", "2", "--delay", "40", "1"}, clickEnv);
    const auto clicked = Clock::now();  // both clicks sent: the scan starts on the second press
    if (!click.ok) {
        pinger.stop();
        endProcess(pid);
        out.error = "xdotool could not click";
        return out;
    }
    std::vector<CpuSample> samples;
    // The samples are collected for the trace alone; the figures below come from the result and
    // from the process counters. The limit is one hour.
    const QuietResult end = waitUntilQuiet(pid, clicked, s.sample, s.quiet, s.busy, 3600s, &samples);
    // Stopped before its records are read, and before the program is ended, so the shutdown does
    // not show up as unanswered pings.
    pinger.stop();
    if (!s.trace.empty())
        writeTrace(s.trace + "/run-" + std::to_string(index) + ".csv", clicked, samples, pinger.pings());
    // The process must still exist here: this counter and the memory figures below belong to the
    // live process, so they are read before endProcess().
    out.cpu = processCpuSeconds(pid) - cpuBefore;
    out.seconds = secondsBetween(clicked, end.lastWork);
    // Limited to the same span as the wall time, so pings from before the click and from the quiet
    // stretch do not enter the result.
    out.gaps = pinger.gapsBetween(clicked, end.lastWork);
    out.longestBeforeEnd = secondsBetween(out.gaps.longestSent, end.lastWork);
    out.rssAfter = statusKiB(pid, "VmRSS");
    out.hwm = statusKiB(pid, "VmHWM");
    // Tested first, since without any work the end time means nothing. The usual cause is a click
    // that missed the row, so the message names the coordinates.
    if (!end.worked)
        out.error = "the double-click started no work (is the catalogue row at " + std::to_string(s.rowX) +
                    "," + std::to_string(s.rowY) + " of the window?)";
    else if (end.ended)
        out.error = "the program ended during the scan";
    else if (end.timedOut)
        out.error = "the program never came to rest after the double-click";
    // Taken while the finished scan is still on screen. Without the import program the picture is
    // left out and the run still counts.
    if (screenshot && onPath("import"))
        runTimed({"import", "-window", "root", s.screenshot}, clickEnv);
    endProcess(pid);
    stdfs::remove_all(home, ec);
    return out;
}

// ---- Load ------------------------------------------------------------------------------------------

// A nice'd compile on every core, started again as each ends, for as long as it lives.
class CompileLoad {
  public:
    // Writes one source file that the jobs share; each thread compiles it into an object file of
    // its own, so the compilers do not write over each other.
    CompileLoad(const std::string& work, unsigned jobs) {
        source_ = work + "/load.cpp";
        std::ofstream src(source_);
        src << "#include <regex>\n#include <map>\n#include <iostream>\n#include <algorithm>\n"
               "#include <unordered_map>\n#include <variant>\n#include <string>\n"
               "int main(int c, char** v) {\n"
               "  std::map<std::string, std::vector<std::variant<int, double, std::string>>> m;\n"
               "  std::unordered_map<std::string, std::regex> r;\n"
               "  for (int i = 0; i < c; ++i) { r.emplace(v[i], std::regex(v[i]));\n"
               "    m[v[i]].push_back(std::string(v[i])); }\n"
               "  std::cout << m.size() << r.size() << '\\n';\n}\n";
        src.close();
        // Set before the first thread starts, or loop() could see false and return without
        // compiling.
        running_ = true;
        for (unsigned i = 0; i < jobs; ++i)
            threads_.emplace_back([this, i] { loop(i); });
    }
    // The flag has to be cleared before joining, because loop() runs for as long as it is set.
    ~CompileLoad() {
        running_ = false;
        for (std::thread& t : threads_)
            t.join();
    }
    static const char* what() {
        return "nice -n 10 c++ -O2 (std::regex, std::map, std::variant), one per core";
    }

  private:
    void loop(unsigned i) {
        const std::string object = source_ + "." + std::to_string(i) + ".o";
        SpawnOptions opt;
        // The pid is also the group number, which lets the kill below reach the compiler behind
        // the driver and not just the driver.
        opt.ownGroup = true;
        while (running_) {
            const pid_t pid =
                spawn({"nice", "-n", "10", "c++", "-std=c++20", "-O2", "-c", source_, "-o", object}, opt);
            if (pid < 0)
                return;
            // Polls without blocking, so a thread notices the end of the load within about 20 ms
            // and need not wait for its compile to finish.
            while (running_ && ::waitpid(pid, nullptr, WNOHANG) != pid)
                std::this_thread::sleep_for(20ms);
            if (!running_) {
                ::kill(-pid, SIGTERM);  // the compiler driver and the compiler it started
                ::waitpid(pid, nullptr, 0);
            }
        }
    }
    std::string source_;
    std::atomic<bool> running_{false};
    std::vector<std::thread> threads_;
};

// Fills s from the command line and returns false for anything it does not understand, including
// an option whose value is missing. Numbers are clamped: --runs 0 becomes 1, since a median needs
// a timed round.
bool parse(int argc, char** argv, Settings& s) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--load")
            s.load = true;
        else if (a == "--no-peers")
            s.peers = false;
        else if (a == "--runs" && hasValue)
            s.runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--work" && hasValue)
            s.work = argv[++i];
        else if (a == "--trace" && hasValue)
            s.trace = argv[++i];
        else if (a == "--screenshot" && hasValue)
            s.screenshot = argv[++i];
        else if (a == "--sample-ms" && hasValue)
            s.sample = std::chrono::milliseconds(std::max(1, std::atoi(argv[++i])));
        else if (a == "--quiet-ms" && hasValue)
            s.quiet = std::chrono::milliseconds(std::max(1, std::atoi(argv[++i])));
        else if (a == "--busy-us" && hasValue)
            s.busy = std::chrono::microseconds(std::max(0, std::atoi(argv[++i])));
        else if (a == "--row" && hasValue && std::sscanf(argv[++i], "%d,%d", &s.rowX, &s.rowY) == 2)
            continue;
        else if (!a.empty() && a[0] != '-')
            positional.push_back(a);
        else
            return false;
    }
    if (positional.size() != 2)
        return false;
    // Made absolute because the path is passed to other programs and, for the tree, written into
    // the catalogue.
    s.program = stdfs::absolute(positional[0]).string();
    s.tree = stdfs::absolute(positional[1]).lexically_normal().string();
    // Drops trailing slashes, so "/data/t/" and "/data/t" are the same tree in the list and in the
    // report. The size test keeps "/" itself.
    while (s.tree.size() > 1 && s.tree.back() == '/')
        s.tree.pop_back();
    return true;
}

}  // namespace

// Exit status: 0 when the targets were met, 1 when one was missed, a run failed or the set-up
// broke down, 2 for wrong arguments or a missing tool.
int main(int argc, char** argv) {
    Settings s;
    if (!parse(argc, argv, s)) {
        std::fprintf(
            stderr,
            "usage: %s PROGRAM TREE [--runs 5] [--load] [--work DIR] [--screenshot FILE] [--no-peers]\n"
            "       [--sample-ms 50] [--quiet-ms 500] [--busy-us 5000] [--row X,Y]\n",
            argv[0]);
        return 2;
    }
    struct stat st {};
    if (::stat(s.tree.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "%s is not a folder (make one with foldrune_make_tree)\n", s.tree.c_str());
        return 2;
    }
    if (::access(s.program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "%s is not a program\n", s.program.c_str());
        return 2;
    }
    // A list file beside the program makes it a portable copy, which would read that list.
    if (::access((stdfs::path(s.program).parent_path() / "文件夹列表文件.txt").c_str(), F_OK) == 0) {
        std::fprintf(stderr,
                     "%s has a folder list file beside it and would use it: copy the program elsewhere\n",
                     s.program.c_str());
        return 2;
    }
    for (const char* tool : {"Xvfb", "xdotool"}) {
        if (!onPath(tool)) {
            std::fprintf(stderr, "%s is needed (Debian: xvfb, xdotool)\n", tool);
            return 2;
        }
    }
    // Remembers who made the work folder: one made here is removed at the end, one given with
    // --work is kept.
    const bool ownWork = s.work.empty();
    if (ownWork) {
        const char* tmp = std::getenv("TMPDIR");
        std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/foldrune-outside-XXXXXX";
        // mkdtemp replaces the X's in place, so dir holds the real name afterwards.
        if (!::mkdtemp(dir.data())) {
            std::perror("mkdtemp");
            return 1;
        }
        s.work = dir;
    }
    stdfs::create_directories(s.work);
    if (!s.trace.empty())
        stdfs::create_directories(s.trace);

    const std::size_t files = countFiles(s.tree);
    std::printf("tree %s: %zu files (every entry but folders and links to folders)\n", s.tree.c_str(), files);
    std::vector<std::string> missing;
    const std::vector<Peer> peers = s.peers ? peersFor(s.tree, missing) : std::vector<Peer>{};
    for (const std::string& m : missing)
        std::printf("%s is not installed: its row is left out (Debian: apt-get install %s)\n", m.c_str(),
                    m.c_str());
    // The peers run with the same isolated home (gdu reads a configuration file from it).
    Environment peerEnv;
    peerEnv.set("HOME", s.work);

    const std::optional<XServer> x = startXvfb("1280x800x24");
    if (!x) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    // Optional, so that no compiles start without --load and reset() can stop them at a chosen
    // point.
    std::optional<CompileLoad> load;
    if (s.load) {
        load.emplace(s.work, std::max(1u, std::thread::hardware_concurrency()));
        std::printf("load: %s\n", CompileLoad::what());
        // Gives the compiles time to get going before the load average is read and the first round
        // starts.
        std::this_thread::sleep_for(3s);
    }
    const std::string loadAtStart = loadAverage();

    std::vector<OursRun> ours;
    std::map<std::string, std::vector<Timed>> theirs;
    int failures = 0;
    // Runs from 0 to s.runs inclusive: with 5 runs there are 6 rounds, one untimed and five timed.
    for (int r = 0; r <= s.runs; ++r) {
        const bool timed = r > 0;  // round 0 warms the caches
        const OursRun o = runOurs(s, *x, r, timed && r == s.runs && !s.screenshot.empty());
        if (!o.error.empty()) {
            std::printf("%s: %s\n", timed ? ("run " + std::to_string(r)).c_str() : "warm-up",
                        o.error.c_str());
            // Counts a failed warm-up too. One failure is enough to keep the final verdict from
            // being met.
            ++failures;
        }
        std::string line = timed ? "run " + std::to_string(r) + ":" : "warm-up:";
        char buf[256];
        std::snprintf(
            buf, sizeof buf,
            " ours %.3f s (cpu %.2f s, longest ping %.0f ms sent %.2f s before the end, %.0f bytes a "
            "file)",
            o.seconds, o.cpu, o.gaps.longestAnswer * 1000, o.longestBeforeEnd,
            files ? static_cast<double>(o.rssAfter - o.rssBefore) * 1024 / static_cast<double>(files) : 0);
        line += buf;
        if (timed)
            ours.push_back(o);
        // The peers run in the same round as the program, so a change in the machine's load falls
        // on both sides of the comparison.
        for (const Peer& p : peers) {
            const Timed t = runTimed(p.args, peerEnv);
            if (!t.ok)
                std::printf("%s failed\n", p.name.c_str());
            if (timed)
                theirs[p.name].push_back(t);
            std::snprintf(buf, sizeof buf, ", %s %.3f s", p.args[0].c_str(), t.wall);
            line += buf;
        }
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    // Read before the compiles are stopped, so that it describes the load during the runs.
    const std::string loadAtEnd = loadAverage();
    load.reset();

    // Collects one figure from the timed runs. It is a generic lambda so that a different getter
    // can be passed for each column.
    auto pick = [&](auto get) {
        std::vector<double> v;
        for (const OursRun& o : ours)
            v.push_back(get(o));
        return v;
    };
    const double oursWall = median(pick([](const OursRun& o) { return o.seconds; }));
    std::printf("\n%s, %zu files, median of %d warm runs, %s\n", s.tree.c_str(), files, s.runs,
                s.load ? "under load" : "no load added");
    std::printf("load average at the start %s, at the end %s\n", loadAtStart.c_str(), loadAtEnd.c_str());
    std::printf("%-26s %9s %9s %11s %12s\n", "", "wall s", "cpu s", "ours/this", "peak RSS MiB");
    std::printf("%-26s %9.3f %9.3f %11s %12.1f\n", "ours (double-click to end)", oursWall,
                median(pick([](const OursRun& o) { return o.cpu; })), "",
                median(pick([](const OursRun& o) { return static_cast<double>(o.hwm); })) / 1024);
    std::map<std::string, double> ratios;
    for (const Peer& p : peers) {
        std::vector<double> wall, cpu, rss;
        for (const Timed& t : theirs[p.name]) {
            wall.push_back(t.wall);
            cpu.push_back(t.cpu);
            rss.push_back(static_cast<double>(t.maxRssKiB));
        }
        // Below 1 means the program was faster: 0.8 s against 2.0 s gives 0.40. It is the ratio of
        // the two medians and not the median of the per-round ratios.
        ratios[p.name] = oursWall / median(wall);
        std::printf("%-26s %9.3f %9.3f %11.2f %12.1f\n", p.name.c_str(), median(wall), median(cpu),
                    ratios[p.name], median(rss) / 1024);
    }
    // The growth is in KiB, hence the 1024: 6400 KiB more over 100000 files is 6553600 / 100000 =
    // 65.5 bytes a file. An empty tree gives 0 and avoids the division.
    const double perFile =
        files ? median(pick([](const OursRun& o) { return static_cast<double>(o.rssAfter - o.rssBefore); })) *
                    1024 / static_cast<double>(files)
              : 0;
    // VmHWM is the highest value since the process started, so a peak during start-up counts here
    // as well.
    const double peakPerFile =
        files ? median(pick([](const OursRun& o) { return static_cast<double>(o.hwm - o.rssBefore); })) *
                    1024 / static_cast<double>(files)
              : 0;
    const double longestAnswer = median(pick([](const OursRun& o) { return o.gaps.longestAnswer; }));
    const double longestUnanswered = median(pick([](const OursRun& o) { return o.gaps.longestUnanswered; }));
    // Printed for information. The verdict uses the median, so one bad run shows up here without
    // deciding it.
    double worstAnswer = 0;
    for (const OursRun& o : ours)
        worstAnswer = std::max(worstAnswer, o.gaps.longestAnswer);
    std::printf("\nresident memory: before %.1f MiB, after %.1f MiB, peak %.1f MiB (medians)\n",
                median(pick([](const OursRun& o) { return static_cast<double>(o.rssBefore); })) / 1024,
                median(pick([](const OursRun& o) { return static_cast<double>(o.rssAfter); })) / 1024,
                median(pick([](const OursRun& o) { return static_cast<double>(o.hwm); })) / 1024);
    std::printf("bytes per file: %.1f after the scan, %.1f at the peak (target: at most 71 after)\n", perFile,
                peakPerFile);
    std::printf(
        "interface thread (_NET_WM_PING every 10 ms, double-click to end): longest answer %.1f ms (worst run "
        "%.1f ms), longest stretch with a ping unanswered %.1f ms (target: at most 50 ms)\n",
        longestAnswer * 1000, worstAnswer * 1000, longestUnanswered * 1000);
    std::printf("start-up to rest (start-up counts): %.2f s\n",
                median(pick([](const OursRun& o) { return o.startup; })));

    // Starts from the conditions that need no peer. The answer time is in seconds, so 0.050 is the
    // 50 ms of the report.
    bool met = failures == 0 && perFile <= 71 && longestAnswer <= 0.050;
    const auto target = [&](const char* peer, double limit) {
        const auto it = ratios.find(peer);
        // A peer that was not run has no ratio and leaves the verdict as it is. With --no-peers
        // the result therefore rests on failures, memory and answer time.
        if (it == ratios.end())
            return;
        std::printf("target ours <= %.2f x %s: %.2f %s\n", limit, peer, it->second,
                    it->second <= limit ? "met" : "MISSED");
        met = met && it->second <= limit;
    };
    // The names must match those in peersFor() exactly, since they are the keys of ratios.
    target("find -printf", 0.45);
    target("ncdu -0 -o /dev/null", 0.6);
    std::printf("%s\n", met ? "all targets met" : "some target missed");

    // The server goes last, after the final run has closed its windows on it.
    endProcess(x->pid);
    std::error_code ec;
    if (ownWork)
        stdfs::remove_all(s.work, ec);
    return met ? 0 : 1;
}
