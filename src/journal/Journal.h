// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <QString>

#include "journal/JournalRecords.h"
#include "shell/SqliteFile.h"

// The journal of the commands that change files, kept in an SQLite database (journal.db in the data
// folder). A command journals each batch of items as planned, in one transaction, before it
// changes them, and marks the ones it changed as done after, in another: a killed process leaves
// planned items, never a done mark for a change that did not happen. Whether a planned item's
// change happened is answered by looking (locate in Whereabouts.h). The newest kKeptActions
// actions are kept; older ones are dropped from the journal, never any file.
namespace foldrune {

inline constexpr const char* kJournalFileName = "journal.db";
// How many actions the journal keeps.
inline constexpr int kKeptActions = 100;
// How many items a command journals per transaction: one commit (and its flush) per batch rather
// than per file.
inline constexpr std::size_t kJournalBatch = 256;

using JournalOpenResult = DatabaseOpenResult;

// An item to journal before its change.
struct PlannedItem {
    std::string originalPath;
    std::string wentPath;  // where it is meant to go, as far as known before the change
    FileIdentity identity;
    ItemRole role = ItemRole::Subject;
};

// An item whose change happened, and where it went.
struct CompletedItem {
    std::int64_t seq = 0;
    std::string wentPath;
    std::string trashInfoPath;  // empty for a move
};

// An item that could not be taken back, and why.
struct FailedUndo {
    std::int64_t seq = 0;
    UndoFailure reason = UndoFailure::SystemError;
};

class Journal {
  public:
    // Opens the database at path, making it when it is missing; a damaged one is set aside
    // (setAsideDamaged), never deleted, and a new one made. Answers nullptr when none can be had.
    static std::unique_ptr<Journal> open(const std::string& path, JournalOpenResult& result);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Starts an action (Recording) and drops the actions beyond the newest kKeptActions with their
    // items. Answers its id; 0 when it could not be written.
    std::int64_t begin(ActionKind kind, const std::string& command, std::int64_t startedAtMs,
                       const std::string& destination = {});
    // Journals the items as planned, in one transaction, numbered on from the action's last item;
    // answers the sequence number of the first, -1 when nothing was written.
    std::int64_t plan(std::int64_t action, const std::vector<PlannedItem>& items);
    // Marks the items done, with where they went, in one transaction.
    bool markDone(std::int64_t action, const std::vector<CompletedItem>& items);
    // Removes planned items whose change did not happen (the command failed or stopped before it).
    bool forget(std::int64_t action, const std::vector<std::int64_t>& seqs);
    // Marks items taken back.
    bool markUndone(std::int64_t action, const std::vector<std::int64_t>& seqs);
    // Marks items that could not be taken back, each with its reason.
    bool markUndoFailed(std::int64_t action, const std::vector<FailedUndo>& items);
    // Marks the action finished.
    bool finish(std::int64_t action);

    // Every action kept, newest first, with its counts and what can still be done with it.
    std::vector<ActionSummary> actions() const;
    // The items of one action in sequence order.
    std::vector<JournalItem> items(std::int64_t action) const;

    // The bytes of the database's pages in use (free pages left out), as of its write-ahead log.
    std::int64_t bytesInUse() const;

    // Why the last query or write failed.
    const std::string& lastError() const { return lastError_; }

  private:
    explicit Journal(QString connection) : connection_(std::move(connection)) {}

    // The number of the folder within the action, adding it when it is new. Called inside a write
    // transaction; the numbers of the action last written are kept in memory.
    std::int64_t folderId(std::int64_t action, const std::string& folder);
    bool loadFolders(std::int64_t action);

    QString connection_;
    std::int64_t foldersOf_ = 0;  // the action whose folder numbers folders_ holds
    std::unordered_map<std::string, std::int64_t> folders_;
    mutable std::string lastError_;
};

// The message that tells the user how opening went; empty when it simply opened.
std::string journalOpenMessage(const JournalOpenResult& result);

}  // namespace foldrune
