// SPDX-License-Identifier: GPL-3.0-or-later
#include "context/StatusText.h"

namespace foldrune {

// The timer never stops, so flush() runs at each interval even when no text is waiting.
StatusText::StatusText(int intervalMs, QObject* parent) : QObject(parent) {
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &StatusText::flush);
    timer_.start();
}

void StatusText::status(std::string_view text) {
    // The buffer keeps its capacity, so a walk's texts are copied without allocating.
    std::lock_guard lock(mutex_);
    pending_.assign(text);
    hasPending_.store(true, std::memory_order_release);
}

// Takes the lock only to drop a waiting text, so the next flush() cannot put an older text over
// this one. The signal goes out after the lock is released, because a slot that calls status()
// would otherwise lock the same mutex twice.
void StatusText::setNow(const QString& text) {
    {
        std::lock_guard lock(mutex_);
        hasPending_.store(false, std::memory_order_relaxed);
    }
    shown_ = text;
    Q_EMIT changed(shown_);
}

void StatusText::counted(std::uint32_t folders, std::uint32_t files) {
    folders_.fetch_add(folders, std::memory_order_relaxed);
    files_.fetch_add(files, std::memory_order_relaxed);
}

// The two loads are separate, so while a walk is counting the pair may mix two moments.
StatusText::Counts StatusText::counts() const {
    return {folders_.load(std::memory_order_relaxed), files_.load(std::memory_order_relaxed)};
}

void StatusText::resetCounts() {
    folders_.store(0, std::memory_order_relaxed);
    files_.store(0, std::memory_order_relaxed);
}

void StatusText::flush() {
    if (!hasPending_.load(std::memory_order_acquire))
        return;
    QString text;
    {
        std::lock_guard lock(mutex_);
        // setNow() may have dropped the text since the first test, which only spares idle ticks
        // the lock.
        if (!hasPending_.load(std::memory_order_relaxed))
            return;
        text = QString::fromUtf8(pending_.data(), static_cast<qsizetype>(pending_.size()));
        hasPending_.store(false, std::memory_order_relaxed);
    }
    shown_ = text;
    Q_EMIT changed(shown_);
}

}  // namespace foldrune
