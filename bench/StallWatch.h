// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <time.h>

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <chrono>

// The interface thread's longest stretch without a turn of its event loop: a 5 ms timer on that
// thread notes the gaps between its ticks (a 1 ms timer costs the thread enough processor time to
// slow a walk on two cores), in wall time and in the thread's own processor time, which other load
// on the machine does not stretch.
namespace foldrune::bench {

class StallWatch {
  public:
    StallWatch() {
        QObject::connect(&ticker_, &QTimer::timeout, [this] { note(); });
    }
    void start() {
        longest_ = longestCpu_ = 0;
        last_ = std::chrono::steady_clock::now();
        lastCpu_ = threadSeconds();
        ticker_.start(5);
    }
    // Stops, counting the stretch since the last tick; answers the longest stretch in seconds.
    double stop() {
        note();
        ticker_.stop();
        return longest_;
    }
    // The longest stretch in the thread's processor time, in seconds.
    double longestCpu() const { return longestCpu_; }

  private:
    static double threadSeconds() {
        timespec t{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    }
    void note() {
        const auto now = std::chrono::steady_clock::now();
        const double cpu = threadSeconds();
        longest_ = std::max(longest_, std::chrono::duration<double>(now - last_).count());
        longestCpu_ = std::max(longestCpu_, cpu - lastCpu_);
        last_ = now;
        lastCpu_ = cpu;
    }

    QTimer ticker_;
    std::chrono::steady_clock::time_point last_;
    double lastCpu_ = 0;
    double longest_ = 0, longestCpu_ = 0;
};

}  // namespace foldrune::bench
