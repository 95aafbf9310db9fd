// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelist/FileTypes.h"

#include <QFile>
#include <QLocale>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <algorithm>
#include <vector>

namespace foldrune {

namespace {

// The glob patterns of the type database. The database's own files (mime/globs2 in the data
// folders) hold them with their case flags in a form read in a millisecond; when there are none,
// the database answers (slower: it loads every type).
void loadPatterns(NamePatterns& patterns) {
    const QStringList files = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "mime/globs2");
    bool any = false;
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // One file that opens is enough to skip the slower database pass below, whatever number of
        // patterns it gives.
        any = true;
        const QByteArray all = file.readAll();
        for (const QByteArray& line : all.split('\n')) {
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            // weight:type:pattern[:flags[:...]]
            const QList<QByteArray> parts = line.split(':');
            if (parts.size() < 3)
                continue;
            // The flags field is a comma-separated list, so "cs" must match a whole item; a line
            // with only three fields has no flags and counts as case-insensitive.
            const bool caseSensitive = parts.size() > 3 && parts[3].split(',').contains("cs");
            patterns.add(std::string_view(parts[2].constData(), static_cast<std::size_t>(parts[2].size())),
                         caseSensitive);
        }
    }
    if (any)
        return;
    QMimeDatabase db;
    for (const QMimeType& t : db.allMimeTypes()) {
        for (const QString& g : t.globPatterns())
            patterns.add(g.toStdString());
    }
}

}  // namespace

// QMimeType::comment chooses its language by the default QLocale, and lookUp stores that text for
// good, so this has to run before the first type is looked up.
void useChineseTypeNames() {
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    if (QLocale() != chinese)
        QLocale::setDefault(chinese);
}

// ASCII letters are lowered byte by byte, and only text with other bytes pays for the Unicode
// conversion.
std::string lowerExtension(std::string_view ext) {
    std::string out(ext);
    bool ascii = true;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
    }
    if (ascii)
        return out;
    const QString text = QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
    // Bytes that are not valid UTF-8 do not survive the round trip; they are returned as they
    // were, with just the ASCII letters lowered.
    if (text.toUtf8() != QByteArray(out.data(), static_cast<qsizetype>(out.size())))
        return out;
    return text.toLower().toStdString();
}
FileTypes::FileTypes() {
    loadPatterns(patterns_);
}

FileTypes& FileTypes::shared() {
    static FileTypes instance;
    return instance;
}

// The key is the extension alone, or the extension, a NUL and two bytes per pattern number, high
// byte first: "gz" with pattern 258 gives "gz", NUL, 1, 2. matchesNoPattern relies on the NUL
// being there only when patterns were found.
std::string FileTypes::typeKeyOf(std::string_view ext, const std::vector<std::uint16_t>& found) {
    std::string key(ext);
    if (found.empty())
        return key;
    key.push_back('\0');
    for (std::uint16_t p : found) {
        key.push_back(static_cast<char>(p >> 8));
        key.push_back(static_cast<char>(p & 0xFF));
    }
    return key;
}

std::string FileTypes::typeKey(std::string_view name, std::string_view ext) const {
    std::vector<std::uint16_t> found;
    patterns_.matching(name, found);
    return typeKeyOf(ext, found);
}

const FileType& FileTypes::type(TypeId id) const {
    std::lock_guard lock(mutex_);
    return types_[id];
}

// The name is used only when the key is new, so the first name seen decides the type for every
// later name with that key. The lock is held through the lookup, which keeps two threads from
// adding the same type twice.
FileTypes::TypeId FileTypes::typeFor(const std::string& key, std::string_view name) {
    std::lock_guard lock(mutex_);
    if (auto it = byKey_.find(key); it != byKey_.end())
        return it->second;
    const TypeId id = matchesNoPattern(key) ? noPatternType(name) : lookUp(name);
    byKey_.emplace(key, id);
    return id;
}

bool FileTypes::matchesNoPattern(const std::string& key) const {
    // A key without a NUL is an extension that matched no special pattern.
    return key.find('\0') == std::string::npos && !patterns_.namesExtension(lowerExtension(key));
}

// The first name without a pattern is looked up and its answer serves all the others, whatever
// their extensions. Runs under the lock taken by typeFor.
FileTypes::TypeId FileTypes::noPatternType(std::string_view name) {
    if (!noPattern_)
        noPattern_ = lookUp(name);
    return *noPattern_;
}

// MatchExtension judges by the name alone, so no file is opened. Types are stored once per MIME
// name: "jpg" and "jpeg" are separate keys but share one id.
FileTypes::TypeId FileTypes::lookUp(std::string_view name) {
    static const QMimeDatabase db;
    const QMimeType mime = db.mimeTypeForFile(
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), QMimeDatabase::MatchExtension);
    std::string mimeName = mime.name().toStdString();
    if (auto it = byMime_.find(mimeName); it != byMime_.end())
        return it->second;
    FileType t;
    t.comment = mime.comment().toStdString();
    if (t.comment.empty())
        t.comment = mimeName;
    t.iconName = mime.iconName().toStdString();
    t.genericIconName = mime.genericIconName().toStdString();
    // The id is the index the new entry is about to get, so it is taken before push_back.
    const TypeId id = static_cast<TypeId>(types_.size());
    types_.push_back(std::move(t));
    byMime_.emplace(std::move(mimeName), id);
    return id;
}

}  // namespace foldrune
