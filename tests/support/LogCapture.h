// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>
#include <QString>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace foldrune::test {

// Catches what the program logs for as long as it lives: the logging rules given (as
// QLoggingCategory::setFilterRules takes them; "" keeps the defaults) hold, and every message goes
// to lines(), from any thread, instead of stderr. The handler and the rules are put back after.
class LogCapture {
  public:
    explicit LogCapture(const char* rules) {
        QLoggingCategory::setFilterRules(QString::fromUtf8(rules));
        current() = this;
        previous_ = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Each message as "category: text".
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // All lines, one after the other, for a failure message.
    std::string text() const {
        std::string all;
        for (const std::string& line : lines())
            all += line + "\n";
        return all;
    }
    // Whether one line holds every one of parts.
    bool logged(std::initializer_list<std::string_view> parts) const {
        for (const std::string& line : lines()) {
            bool all = true;
            for (const std::string_view part : parts)
                all = all && line.find(part) != std::string::npos;
            if (all)
                return true;
        }
        return false;
    }

  private:
    static LogCapture*& current() {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
        LogCapture* capture = current();
        if (!capture)
            return;
        std::lock_guard lock(capture->mutex_);
        capture->lines_.push_back(std::string(context.category ? context.category : "") + ": " +
                                  message.toStdString());
    }

    QtMessageHandler previous_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace foldrune::test
