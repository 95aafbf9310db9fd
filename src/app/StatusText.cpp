#include "app/StatusText.h"

#include <QLabel>

namespace foldrune {

StatusText::StatusText(QLabel* panel, QObject* parent) : QObject(parent), panel_(panel) {
    timer_.setInterval(40);
    connect(&timer_, &QTimer::timeout, this, &StatusText::flush);
    timer_.start();
}

void StatusText::status(std::string_view text) {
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

QString StatusText::text() const { return panel_->text(); }

void StatusText::flush() {
    if (!hasPending_.load(std::memory_order_acquire)) return;
    std::string text;
    {
        std::lock_guard lock(mutex_);
        if (!hasPending_.load(std::memory_order_relaxed)) return;
        text.swap(pending_);
        hasPending_.store(false, std::memory_order_relaxed);
    }
    panel_->setText(QString::fromStdString(text));
}

}  // namespace foldrune
