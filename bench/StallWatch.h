#pragma once

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <chrono>

// The interface thread's longest stretch without a turn of its event loop: a 5 ms timer on that
// thread notes the gaps between its ticks (a 1 ms timer costs the thread enough processor time to
// slow a walk on two cores).
namespace foldrune::bench {

class StallWatch {
  public:
    StallWatch() {
        QObject::connect(&ticker_, &QTimer::timeout, [this] { note(); });
    }
    void start() {
        longest_ = 0;
        last_ = std::chrono::steady_clock::now();
        ticker_.start(5);
    }
    // Stops, counting the stretch since the last tick; answers the longest stretch in seconds.
    double stop() {
        note();
        ticker_.stop();
        return longest_;
    }

  private:
    void note() {
        const auto now = std::chrono::steady_clock::now();
        longest_ = std::max(longest_, std::chrono::duration<double>(now - last_).count());
        last_ = now;
    }

    QTimer ticker_;
    std::chrono::steady_clock::time_point last_;
    double longest_ = 0;
};

}  // namespace foldrune::bench
