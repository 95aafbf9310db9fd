// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace foldrune {

namespace {

// Keeps the settings in Qt's per-user INI file, each value under "section/key", so "Links" and
// "Custom" become "Links/Custom".
class QtSettingsStore : public SettingsStore {
  public:
    QtSettingsStore() : settings_(QSettings::IniFormat, QSettings::UserScope, "Foldrune", "Foldrune") {}

    std::string value(const std::string& section, const std::string& key,
                      const std::string& fallback) const override {
        const QVariant v = settings_.value(path(section, key));
        // The variant is invalid only for an absent key, so a stored empty string comes back as ""
        // and not as the fallback.
        return v.isValid() ? v.toString().toStdString() : fallback;
    }

    bool setValue(const std::string& section, const std::string& key, const std::string& value) override {
        settings_.setValue(path(section, key), QString::fromStdString(value));
        // QSettings holds changes in memory until a sync; the status is read after it so that it
        // covers the write to disk.
        settings_.sync();
        return settings_.status() == QSettings::NoError;
    }

    bool setValues(const std::string& section,
                   const std::vector<std::pair<std::string, std::string>>& values) override {
        // The values are first all set in memory and then go out in one sync, where the base class
        // would sync once for each.
        for (const auto& [key, value] : values)
            settings_.setValue(path(section, key), QString::fromStdString(value));
        settings_.sync();
        return settings_.status() == QSettings::NoError;
    }

  private:
    static QString path(const std::string& section, const std::string& key) {
        return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(key);
    }

    mutable QSettings settings_;
};

}  // namespace

bool SettingsStore::setValues(const std::string& section,
                              const std::vector<std::pair<std::string, std::string>>& values) {
    bool stored = true;
    // setValue stands left of &&, so the remaining values are still tried after one fails, and the
    // failure is kept in the result.
    for (const auto& [key, value] : values)
        stored = setValue(section, key, value) && stored;
    return stored;
}

std::unique_ptr<SettingsStore> userSettings() {
    return std::make_unique<QtSettingsStore>();
}

std::size_t removeStaleSettingsTemporaries(std::chrono::seconds olderThan) {
    const QFileInfo file(
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Foldrune", "Foldrune").fileName());
    // Escaping makes the dots of the file name literal, and anchoring demands the whole name:
    // Foldrune.ini.Ab12Cd matches, Foldrune.ini and Foldrune.ini.lock do not.
    const QRegularExpression temporary(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(file.fileName()) + "\\.[A-Za-z0-9]{6}"));
    // With the default of 60 seconds, a file changed 59 seconds ago is kept and one changed 61
    // seconds ago may go.
    const QDateTime recent = QDateTime::currentDateTimeUtc().addSecs(-olderThan.count());
    std::size_t removed = 0;
    QDir folder = file.dir();
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.isSymLink() || !temporary.match(entry.fileName()).hasMatch() ||
            entry.lastModified().toUTC() > recent)
            continue;
        // A file that cannot be removed is left uncounted, and the loop goes on to the next.
        removed += folder.remove(entry.fileName()) ? 1 : 0;
    }
    return removed;
}

}  // namespace foldrune
