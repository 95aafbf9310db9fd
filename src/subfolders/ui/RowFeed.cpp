// SPDX-License-Identifier: GPL-3.0-or-later
#include "subfolders/ui/RowFeed.h"

#include <mutex>

namespace foldrune {

struct RowFeed::Pending {
    std::mutex mutex;
    Cells cells;
    std::size_t follow = 0;
};

RowFeed::RowFeed(int intervalMs, Write write, QObject* parent)
    : QObject(parent), pending_(std::make_shared<Pending>()), write_(std::move(write)) {
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &RowFeed::take);
    timer_.start();
}

RowFeed::Sink RowFeed::sink() const {
    // The sink captures the shared Pending and not the feed, so a worker can go on calling it
    // after the feed is destroyed.
    return [pending = pending_](std::size_t pos, std::string text, bool follow) {
        const std::lock_guard<std::mutex> lock(pending->mutex);
        pending->cells.emplace_back(pos, std::move(text));
        if (follow)
            pending->follow = pos;
    };
}

void RowFeed::finish() {
    timer_.stop();
    take();
}

void RowFeed::take() {
    Cells cells;
    std::size_t follow = 0;
    {
        // The lock covers just the swap. The write runs outside it, so a slow list update never
        // holds up the worker. A batch keeps one follow row, the latest: marks on 3, 4 and 5
        // scroll once, to 5.
        const std::lock_guard<std::mutex> lock(pending_->mutex);
        cells.swap(pending_->cells);
        follow = std::exchange(pending_->follow, 0);
    }
    if (!cells.empty() || follow != 0)
        write_(cells, follow);
}

}  // namespace foldrune
