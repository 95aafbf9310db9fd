#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "util/Progress.h"

class QLabel;

namespace foldrune {

// Status panel 3. Walks on the worker post their texts here once per folder; only the latest is
// kept, and a timer on the interface thread shows it a few dozen times a second, so a fast walk
// never floods the event queue. Texts set on the interface thread are shown at once.
class StatusText : public QObject, public ProgressSink {
    Q_OBJECT
  public:
    explicit StatusText(QLabel* panel, QObject* parent = nullptr);

    // From any thread: remember the text; it is shown at the next tick.
    void status(std::string_view text) override;
    // From the interface thread: show the text now, dropping any text still waiting.
    void setNow(const QString& text);
    QString text() const;

    // The interval of the display timer in milliseconds (tests set 0).
    void setInterval(int ms) { timer_.setInterval(ms); }

  private:
    void flush();

    QLabel* panel_;
    QTimer timer_;
    std::mutex mutex_;
    std::string pending_;
    std::atomic<bool> hasPending_{false};
    std::atomic<std::int64_t> lastCopy_{0};
    static constexpr std::int64_t kCopyEveryMicroseconds = 10000;
};

}  // namespace foldrune
