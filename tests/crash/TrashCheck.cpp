// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrashCheck.h"

#include <dirent.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <fstream>
#include <sstream>

namespace foldrune::crash {

namespace {

// Checks a trash folder against the items a delete started on, and drives trash-cli as a second
// reader of the same trash. readTrash joins the info/ and files/ folders by name into entries,
// with the original path taken from each .trashinfo. checkTrashed then looks up each item of the
// earlier state by that path and compares whole trees. The trash-cli functions go through one
// process helper that returns what the program printed. A folder that cannot be opened reads as
// one without entries, so a trash that does not exist yet gives an empty result.
std::vector<std::string> names(const std::string& folder) {
    std::vector<std::string> out;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                out.push_back(name);
        }
        ::closedir(dir);
    }
    return out;
}

// Gives -1 for a character that is no hex digit, which percentDecoded uses to tell an escape from
// a plain percent sign.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string percentDecoded(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // An escape needs two hex digits after the sign: "%E6" becomes the single byte 14 * 16 + 6
        // = 230. A percent sign without them is copied as it stands.
        if (value[i] == '%' && i + 2 < value.size() + 0 && hexValue(value[i + 1]) >= 0 &&
            hexValue(value[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(value[i + 1]) * 16 + hexValue(value[i + 2]));
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

// The Path of a complete .trashinfo (header, Path and DeletionDate), else "".
std::string pathOfInfo(const std::string& file) {
    std::ifstream in(file);
    std::string line, path;
    bool header = false, date = false;
    while (std::getline(in, line)) {
        header = header || line == "[Trash Info]";
        if (line.starts_with("Path="))
            path = percentDecoded(line.substr(5));
        // The key with its equals sign is 13 characters and a date as YYYY-MM-DDThh:mm:ss is 19,
        // so a line cut short by a kill does not count.
        date = date || (line.starts_with("DeletionDate=") && line.size() == 13 + 19);
    }
    return header && date ? path : std::string();
}

QString run(const QString& program, const QStringList& args, const QString& folder, const QByteArray& input) {
    QProcess process;
    process.setWorkingDirectory(folder);
    // Gives up after 10 seconds without a start, with an empty result that callers read as no
    // output.
    process.start(program, args);
    if (!process.waitForStarted(10000))
        return {};
    process.write(input);
    // Closing the input gives the program an end of file after the answer, so it cannot wait for
    // more.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

std::vector<TrashEntry> readTrash(const std::string& trash) {
    // Keyed by the name in files/, so that "a.txt.trashinfo" and "a.txt" fill one entry; an entry
    // with just one half keeps the other flag false.
    std::map<std::string, TrashEntry> entries;
    const std::string suffix = ".trashinfo";
    for (const std::string& info : names(trash + "/info")) {
        if (!info.ends_with(suffix))
            continue;
        TrashEntry& e = entries[info.substr(0, info.size() - suffix.size())];
        e.hasInfo = true;
        e.original = pathOfInfo(trash + "/info/" + info);
    }
    for (const std::string& file : names(trash + "/files"))
        entries[file].hasFile = true;
    std::vector<TrashEntry> out;
    for (auto& [name, e] : entries) {
        e.name = name;
        out.push_back(e);
    }
    return out;
}

TrashState checkTrashed(const std::map<std::string, Manifest>& before, const std::string& trash) {
    TrashState state;
    // A multimap, because two items deleted from the same path at different times both stand in
    // the trash under that path.
    std::multimap<std::string, std::string> byOriginal;  // original path -> name in files/
    for (const TrashEntry& e : readTrash(trash)) {
        if (e.hasFile) {
            EXPECT_TRUE(e.hasInfo && !e.original.empty())
                << "an item in the trash without a complete .trashinfo: " << e.name;
            byOriginal.emplace(e.original, e.name);
        } else {
            ++state.orphanInfos;
        }
    }
    for (const auto& [path, tree] : before) {
        // The place is tried first, so an item that is whole there counts as in place whatever the
        // trash holds.
        if (treeOf(path) == tree) {
            ++state.inPlace;
            continue;
        }
        bool found = false;
        // Tries each trashed item of this path until one matches. Trees are keyed relative to
        // their own top, so the numbered name an item got in the trash does not matter.
        for (auto [at, end] = byOriginal.equal_range(path); at != end && !found; ++at)
            found = treeOf(trash + "/files/" + at->second) == tree;
        EXPECT_TRUE(found) << "an item is neither whole in place nor whole in the trash: " << path;
        if (found) {
            ++state.trashed;
            state.trashedOriginals.push_back(path);
        }
    }
    return state;
}

bool trashRestoreInstalled() {
    return ::access("/usr/bin/trash-restore", X_OK) == 0;
}

std::string trashList() {
    return run("trash-list", {}, "/", {}).toStdString();
}

bool restoreWithTrashCli(const std::string& original) {
    if (!trashRestoreInstalled())
        return false;
    const std::size_t slash = original.rfind('/');
    const QString folder = QString::fromStdString(original.substr(0, slash));
    // trash-restore lists the items trashed from below the path given, numbered from 0, and asks
    // which to restore; the item's own line ends with its path.
    const QString listing = run("trash-restore", {QString::fromStdString(original)}, folder, "\n");
    // For a line such as "3 DATE TIME /x/a.txt" the choice is "3". The space put before the path
    // keeps "/x/a.txt" from matching a line that ends in "/y/x/a.txt". With several matches the
    // last line wins.
    QString choice;
    for (const QString& line : listing.split('\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.endsWith(" " + QString::fromStdString(original)))
            choice = trimmed.section(' ', 0, 0);
    }
    if (choice.isEmpty())
        return false;
    // A second run gives the answer, so the trash must not change after the listing or the number
    // could mean another item.
    run("trash-restore", {QString::fromStdString(original)}, folder, choice.toUtf8() + "\n");
    // access follows links, so a restored link whose target is missing would count as not
    // restored.
    return ::access(original.c_str(), F_OK) == 0;
}

}  // namespace foldrune::crash
