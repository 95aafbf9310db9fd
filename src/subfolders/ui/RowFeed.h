// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace foldrune {

// How often a feed hands its cells to the interface thread, as the status text does.
inline constexpr int kRowFeedIntervalMs = 40;

// The texts a command on the worker writes into one column of a list, handed to the interface
// thread in batches: the worker adds each cell under a lock, and a timer on the interface thread
// takes everything waiting once per interval and writes it in one go, so a command over a
// hundred thousand rows costs the interface thread a few dozen short turns a second, never one
// queued event a row. A window closed meanwhile takes nothing more; the worker's cells are dropped.
class RowFeed : public QObject {
    Q_OBJECT
  public:
    using Cells = std::vector<std::pair<std::size_t, std::string>>;
    // Writes the cells (position, text), in the order they came, then brings row follow into view
    // (0: none).
    using Write = std::function<void(Cells& cells, std::size_t follow)>;
    // From the worker: one cell; follow marks the row the command has just begun.
    using Sink = std::function<void(std::size_t pos, std::string text, bool follow)>;

    RowFeed(int intervalMs, Write write, QObject* parent);

    // The worker's end of the feed; it stays valid after the feed is gone.
    Sink sink() const;
    // Writes what waits and stops the timer; call it when the command's work has returned.
    void finish();

  private:
    struct Pending;
    void take();

    std::shared_ptr<Pending> pending_;
    Write write_;
    QTimer timer_;
};

}  // namespace foldrune
