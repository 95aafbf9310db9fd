// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/HelpLinks.h"

#include <unistd.h>

#include <QFileInfo>
#include <QUrl>
#include <sstream>

#include "fs/FileSystem.h"
#include "shell/AppInfo.h"
#include "shell/SettingsStore.h"

namespace foldrune {

namespace {

// Locates the user guide on disk and turns it, together with the stored settings, into addresses
// for the help menu and the about box. userGuide lists the candidate places in order of preference
// and takes the first that exists; its path then leads to the single pages, to the default links
// and to the folder the about box may show. An empty path means that no guide was found, and the
// functions that receive one accept that.
constexpr const char* kGuideBelowPrefix = "/share/doc/foldrune/guide/index.html";

std::string executableFolder() {
    char buffer[4096];
    // readlink writes no terminating zero, so the string is built from the returned length;
    // "/usr/bin/foldrune" then yields "/usr/bin".
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    std::string path(buffer, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/'));
}

struct LinkDefault {
    const char* key;
    const char* page;
};
constexpr LinkDefault kLinkDefaults[] = {{kMakerLinkKey, kMakerPage}, {kCustomLinkKey, kCustomPage}};

// Full encoding writes a blank in the path as %20, which keeps the address in one piece when
// linkAddresses splits its text at blanks.
std::string fileAddress(const std::string& path) {
    if (path.empty())
        return {};
    return QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString();
}

}  // namespace

UserGuide findUserGuide(const std::vector<GuideCandidate>& candidates) {
    for (const GuideCandidate& candidate : candidates) {
        if (!fs::FileExists(candidate.path))
            continue;
        // Resolves links and "..", so "/usr/bin/../share" becomes "/usr/share"; Qt answers an
        // empty string when it cannot, and the candidate's own path is used then.
        const QString canonical = QFileInfo(QString::fromStdString(candidate.path)).canonicalFilePath();
        return {canonical.isEmpty() ? candidate.path : canonical.toStdString(), candidate.installed};
    }
    return {};
}

std::vector<GuideCandidate> userGuideCandidates(const std::string& exeFolder) {
    std::vector<GuideCandidate> candidates;
    // Order decides: the guide beside the executable wins over the install prefix, and the source
    // tree comes last.
    if (!exeFolder.empty())
        candidates.push_back({exeFolder + "/.." + kGuideBelowPrefix, true});
#ifdef FOLDRUNE_INSTALL_PREFIX
    candidates.push_back({std::string(FOLDRUNE_INSTALL_PREFIX) + kGuideBelowPrefix, true});
#endif
#ifdef FOLDRUNE_SOURCE_DIR
    candidates.push_back({std::string(FOLDRUNE_SOURCE_DIR) + "/doc/guide/index.html", false});
#endif
    return candidates;
}

UserGuide userGuide() {
    return findUserGuide(userGuideCandidates(executableFolder()));
}

std::string guidePagePath(const std::string& guidePath, const char* page) {
    if (guidePath.empty())
        return {};
    // Swaps the file name behind the last "/": "/g/index.html" with page "custom" gives
    // "/g/custom.html".
    const std::string path = guidePath.substr(0, guidePath.rfind('/') + 1) + page + ".html";
    return fs::FileExists(path) ? path : guidePath;
}

std::vector<std::string> linkAddresses(const SettingsStore& settings, const char* key,
                                       const std::string& guidePath) {
    std::string fallback;
    for (const LinkDefault& d : kLinkDefaults) {
        // One side has to be a std::string, since == on two const char* would compare pointers and
        // not the text.
        if (std::string(d.key) == key)
            fallback = fileAddress(guidePagePath(guidePath, d.page));
    }
    std::istringstream words(settings.value(kLinkSection, key, fallback));
    std::vector<std::string> addresses;
    for (std::string address; words >> address;)
        addresses.push_back(address);
    return addresses;
}

bool isWebOrFileAddress(const std::string& address) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    // Schemes are case-insensitive, so "HTTPS" has to match as well.
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("file");
}

// Takes the first http or https address of the setting and passes over other words, file:
// addresses included. A guide from the source tree is not shown; the program's name stands in for
// it.
std::string aboutAddress(const SettingsStore& settings, const UserGuide& guide) {
    std::istringstream words(settings.value(kLinkSection, kMakerLinkKey, ""));
    for (std::string address; words >> address;) {
        const QString scheme = QUrl(QString::fromStdString(address), QUrl::StrictMode).scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            return address;
    }
    if (guide.installed && !guide.path.empty())
        return guide.path.substr(0, guide.path.rfind('/') + 1);
    return kAppTitle;
}

}  // namespace foldrune
