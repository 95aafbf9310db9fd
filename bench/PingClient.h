// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

// The interface thread seen from outside: a separate X client that sends the window manager's
// _NET_WM_PING to a top-level window at a fixed period and notes when each answer comes back. A Qt
// window answers on its interface thread by sending the message back to the root window for the
// clients that select StructureNotify or SubstructureRedirect there (Qt's mask; the EWMH window
// manager hints name SubstructureNotify). This client selects both notify masks on the root, and not the
// redirect, which only a window manager takes, so it receives the answers whether or not a window
// manager runs beside it.
namespace foldrune::bench {

class PingClient {
  public:
    using Clock = std::chrono::steady_clock;

    struct Ping {
        Clock::time_point sent, answered;  // answered stays at the epoch when no answer came
    };

    // The longest answer and the longest stretch with a ping unanswered, for the pings sent
    // between two moments; a ping unanswered at `to` counts as answered at `to`.
    struct Gaps {
        double longestAnswer = 0, longestUnanswered = 0;
        Clock::time_point longestSent;  // when the ping with the longest answer was sent
        std::size_t pings = 0, unanswered = 0;
    };

    ~PingClient() { stop(); }

    // Opens a connection of its own to the display and starts pinging the window every period;
    // false (with the reason in error()) when the display cannot be opened.
    bool start(const std::string& display, Window window, std::chrono::microseconds period) {
        stop();
        dpy_ = XOpenDisplay(display.c_str());
        if (!dpy_) {
            error_ = "cannot open display " + display;
            return false;
        }
        window_ = window;
        period_ = period;
        pings_.clear();
        pings_.reserve(1 << 16);
        running_ = true;
        thread_ = std::thread([this] { loop(); });
        return true;
    }

    void stop() {
        running_ = false;
        if (thread_.joinable())
            thread_.join();
        if (dpy_)
            XCloseDisplay(dpy_);
        dpy_ = nullptr;
    }

    const std::string& error() const { return error_; }
    // Call after stop().
    const std::vector<Ping>& pings() const { return pings_; }

    // Call after stop().
    Gaps gapsBetween(Clock::time_point from, Clock::time_point to) const {
        Gaps g;
        Clock::time_point coveredUntil = from, stretchStart = from;
        bool inStretch = false;
        for (const Ping& p : pings_) {
            if (p.sent < from || p.sent > to)
                continue;
            ++g.pings;
            Clock::time_point answered = p.answered;
            if (answered == Clock::time_point{} || answered > to) {
                ++g.unanswered;
                answered = to;
            }
            if (seconds(answered - p.sent) > g.longestAnswer) {
                g.longestAnswer = seconds(answered - p.sent);
                g.longestSent = p.sent;
            }
            // The union of the [sent, answered] intervals, in the order the pings were sent.
            if (!inStretch || p.sent > coveredUntil) {
                stretchStart = p.sent;
                coveredUntil = answered;
                inStretch = true;
            } else {
                coveredUntil = std::max(coveredUntil, answered);
            }
            g.longestUnanswered = std::max(g.longestUnanswered, seconds(coveredUntil - stretchStart));
        }
        return g;
    }

  private:
    static double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

    void loop() {
        const Atom protocols = XInternAtom(dpy_, "WM_PROTOCOLS", False);
        const Atom ping = XInternAtom(dpy_, "_NET_WM_PING", False);
        const Window root = DefaultRootWindow(dpy_);
        XSelectInput(dpy_, root, StructureNotifyMask | SubstructureNotifyMask);
        XFlush(dpy_);
        auto next = Clock::now();
        while (running_) {
            const auto now = Clock::now();
            if (now >= next) {
                XEvent ev{};
                ev.xclient.type = ClientMessage;
                ev.xclient.window = window_;
                ev.xclient.message_type = protocols;
                ev.xclient.format = 32;
                ev.xclient.data.l[0] = static_cast<long>(ping);
                ev.xclient.data.l[1] = CurrentTime;
                ev.xclient.data.l[2] = static_cast<long>(window_);
                ev.xclient.data.l[3] = static_cast<long>(pings_.size());  // sent back as it is
                pings_.push_back({Clock::now(), {}});
                XSendEvent(dpy_, window_, False, NoEventMask, &ev);
                XFlush(dpy_);
                next += period_;
                if (next < now)
                    next = now + period_;
            }
            while (XPending(dpy_) > 0) {
                XEvent ev;
                XNextEvent(dpy_, &ev);
                if (ev.type != ClientMessage || ev.xclient.message_type != protocols ||
                    static_cast<Atom>(ev.xclient.data.l[0]) != ping || ev.xclient.window != root)
                    continue;
                const auto seq = static_cast<std::size_t>(ev.xclient.data.l[3]);
                if (seq < pings_.size() && pings_[seq].answered == Clock::time_point{})
                    pings_[seq].answered = Clock::now();
            }
            const auto wait = std::clamp<Clock::duration>(next - Clock::now(), Clock::duration::zero(),
                                                          std::chrono::milliseconds(5));
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
            const timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
            pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
            ::ppoll(&fd, 1, &timeout, nullptr);
        }
    }

    Display* dpy_ = nullptr;
    Window window_ = 0;
    std::chrono::microseconds period_{10000};
    std::vector<Ping> pings_;
    std::atomic<bool> running_{false};
    std::thread thread_;
    std::string error_;
};

}  // namespace foldrune::bench
