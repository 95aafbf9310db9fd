// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "base/Progress.h"

namespace foldrune {

// The text of status panel 3. Walks on the worker post their texts here once per folder; the
// newest is kept, and a timer on the interface thread shows it once per interval, so a fast walk
// never floods the event queue and the last folder's text is always the one left standing. Texts
// set on the interface thread are shown at once. It also adds up the folders and files the walks
// report, for the busy panels' progress line.
class StatusText : public QObject, public ProgressSink {
    Q_OBJECT
  public:
    explicit StatusText(int intervalMs, QObject* parent = nullptr);

    // From any thread: keep the text; it is shown when the interval ends.
    void status(std::string_view text) override;
    // From the interface thread: show the text now, dropping any text still waiting.
    void setNow(const QString& text);
    QString text() const { return shown_; }

    // From any thread: the walk reached more folders and found more files.
    void counted(std::uint32_t folders, std::uint32_t files) override;
    struct Counts {
        std::uint64_t folders = 0;
        std::uint64_t files = 0;
    };
    // The folders and files counted since the last reset.
    Counts counts() const;
    void resetCounts();

  Q_SIGNALS:
    // The text shown changed.
    void changed(const QString& text);

  private:
    void flush();

    QString shown_;
    QTimer timer_;
    std::mutex mutex_;
    std::string pending_;
    std::atomic<bool> hasPending_{false};
    std::atomic<std::uint64_t> folders_{0};
    std::atomic<std::uint64_t> files_{0};
};

}  // namespace foldrune
