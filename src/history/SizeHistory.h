// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QString>

#include "shell/SqliteFile.h"

// Folder sizes over time, kept in an SQLite database: one record per folder and measurement. Every
// write is one transaction in SQLite's write-ahead log, so a process killed during a write leaves
// the records of the transactions that ended and nothing of the one that did not.
namespace foldrune {

// One measured size: the folder's path as the catalogue has it, its size in bytes, and when it was
// measured, in milliseconds since 1970-01-01 UTC.
struct SizeRecord {
    std::string folder;
    std::int64_t bytes = 0;
    std::int64_t takenAtMs = 0;
};

struct SizePoint {
    std::int64_t takenAtMs = 0;
    std::int64_t bytes = 0;
    bool operator==(const SizePoint&) const = default;
};

// How opening went.
using HistoryOpenResult = DatabaseOpenResult;

class SizeHistory {
  public:
    // Opens the database at path, making it when it is missing. A file that SQLite cannot open, that
    // fails its quick check or whose tables are not this program's is set aside (setAsideDamaged),
    // never deleted; a new database then takes its place. Answers nullptr when none can be had.
    static std::unique_ptr<SizeHistory> open(const std::string& path, HistoryOpenResult& result);
    ~SizeHistory();
    SizeHistory(const SizeHistory&) = delete;
    SizeHistory& operator=(const SizeHistory&) = delete;

    // Adds the records in one transaction: all of them or, on failure, none.
    bool record(const std::vector<SizeRecord>& records);
    // The folder's last two figures' difference (newest minus the one before); none while the
    // folder has fewer than two.
    std::optional<std::int64_t> previousChange(const std::string& folder) const;
    // The same for each of the folders that has two figures or more, through the index: the cost
    // grows with the folders asked for, not with the history kept.
    std::unordered_map<std::string, std::int64_t> changes(const std::vector<std::string>& folders) const;
    // Every figure of the folder, oldest first.
    std::vector<SizePoint> series(const std::string& folder) const;

    // Why the last query or write failed.
    const std::string& lastError() const { return lastError_; }

  private:
    explicit SizeHistory(QString connection) : connection_(std::move(connection)) {}

    QString connection_;
    mutable std::string lastError_;
};

// The message that tells the user how opening went; empty when it simply opened.
std::string historyOpenMessage(const HistoryOpenResult& result);

}  // namespace foldrune
