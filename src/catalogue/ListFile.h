// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "catalogue/Catalogue.h"
#include "fs/FileSystem.h"

namespace foldrune {

// Answers whether a folder exists at a path. A long list calls it from several threads at once.
// Empty: the file system answers (fs::FolderExists, with many folders of one parent looked up in
// one listing of it, see fs::findFoldersByListing).
using FolderExistsFn = std::function<bool(const std::string& path)>;

struct ListLoadResult {
    // False when an existing list file could not be read (it is a folder, a link whose target is
    // missing, access is denied, a read error), or when lines would be lost and the file could not
    // be kept as a backup: the file is then left as it is and must not be replaced at shutdown. A
    // missing file is created empty and counts as read.
    bool read = false;
    // The rows appended, and how many of them name folders that are not there now (kept, greyed).
    std::size_t rows = 0;
    std::size_t missing = 0;
    // Lines were dropped as malformed, or bytes were no character, so the file as read was kept
    // as listBackupPath(listFile).
    bool backedUp = false;
    // What went wrong when read is false.
    std::string error;
};

// What appendListText did with a text.
struct ListTextLoad {
    std::size_t rows = 0;       // rows appended
    std::size_t missing = 0;    // of them, rows whose folders are not there now
    std::size_t malformed = 0;  // lines skipped as malformed (not blank lines, duplicates or missing folders)
};

// Appends the rows of the list file to the catalogue: a missing file is created empty; the bytes
// are decoded (decodeTextFile: GB18030, or UTF-8 for a file edited as such; where both read
// cleanly, the reading under which more paths name folders, then GB18030 for a file exactly in
// this program's form) and split into lines
// at LF or CR LF; each well-formed line (see parseListLine) whose path is not a duplicate of a row
// already in the catalogue (the first occurrence wins) becomes a row; a row whose folder is not
// there now (an unplugged disk, an unmounted share) is kept as not available (Catalogue), so it is
// saved back as it was. Duplicate lines are dropped silently. When malformed lines are dropped or bytes are
// no character, the file as read is first kept as listBackupPath(listFile), replacing an older
// backup, so a hand edit gone wrong can be recovered. The catalogue is told of the new rows once,
// as a batch.
ListLoadResult 从文件载入文件夹列表(Catalogue& catalogue, const std::string& listFile,
                                    const FolderExistsFn& folderExists = {});
// The same over text already decoded.
ListTextLoad appendListText(Catalogue& catalogue, std::string_view text, const FolderExistsFn& folderExists);

// Where a list file that lost lines at loading is kept: its path followed by ".bak".
std::string listBackupPath(const std::string& listFile);

struct ListSaveResult {
    bool saved = false;
    std::string error;  // what went wrong when saved is false
};

// Replaces the list file by the catalogue's rows in display order, atomically (see
// replaceFileAtomically): the old file stays whole until the new one is complete; a link is
// followed, a link whose target is missing is left alone, and a list file that the user may not
// write (made read-only) is not replaced. On failure the old file is left as it was.
ListSaveResult 保存文件夹列表到文件(const Catalogue& catalogue, const std::string& listFile);

// Removes what saves of the list file (and of its backup) killed midway left behind. Run at
// start-up, after the instance lock is taken, before anything is saved.
void removeStaleListTemporaries(const std::string& listFile);

// Why the list file could not be replaced now, looked at without writing anything: a folder (or
// anything but a file) in its place, a link whose target is missing, a file made read-only, a data
// folder that is missing and cannot be made (a file stands on its way, such as a HOME that is a
// file) or that the user may not write. Empty when a save can be expected to succeed.
std::string listFileWriteProblem(const std::string& listFile);

// The text of the message box shown when saving fails, with the reason when one is known.
std::string saveFailedMessage(const std::string& listFile, const std::string& reason = {});

// The text shown at start-up when the list file cannot be saved: the reason, and that the
// session's changes to the catalogue will not be kept.
std::string cannotSaveAtStartMessage(const std::string& listFile, const std::string& reason);

}  // namespace foldrune
