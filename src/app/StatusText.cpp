#include "app/StatusText.h"

#include <QLabel>
#include <chrono>

namespace foldrune {

StatusText::StatusText(QLabel* panel, QObject* parent) : QObject(parent), panel_(panel) {
    timer_.setInterval(40);
    connect(&timer_, &QTimer::timeout, this, &StatusText::flush);
    timer_.start();
}

void StatusText::status(std::string_view text) {
    // A walk reports every folder; only a text that can still be shown is copied, so very long
    // paths deep in a tree cost nothing between two ticks.
    const std::int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    if (now - lastCopy_.load(std::memory_order_relaxed) < kCopyEveryMicroseconds)
        return;
    lastCopy_.store(now, std::memory_order_relaxed);
    std::lock_guard lock(mutex_);
    pending_.assign(text);
    hasPending_.store(true, std::memory_order_release);
}

void StatusText::setNow(const QString& text) {
    {
        std::lock_guard lock(mutex_);
        hasPending_.store(false, std::memory_order_relaxed);
        pending_.clear();
    }
    panel_->setText(text);
}

QString StatusText::text() const {
    return panel_->text();
}

void StatusText::flush() {
    if (!hasPending_.load(std::memory_order_acquire))
        return;
    std::string text;
    {
        std::lock_guard lock(mutex_);
        if (!hasPending_.load(std::memory_order_relaxed))
            return;
        text.swap(pending_);
        hasPending_.store(false, std::memory_order_relaxed);
    }
    panel_->setText(QString::fromStdString(text));
}

}  // namespace foldrune
