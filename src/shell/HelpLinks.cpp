/*
 * Finds the user guide on disk and turns the help links of the settings into addresses to open.
 * The guide's path comes from the running executable's folder and the build's own paths, and the
 * first file that exists wins. That path then supplies the default links, as file addresses
 * pointing at sections of the guide, for keys the settings do not hold. Addresses are returned as
 * stored; checking their scheme is a separate call for whoever opens them.
 */
#include "shell/HelpLinks.h"

#include <unistd.h>

#include <QUrl>
#include <sstream>

#include "util/SettingsStore.h"
#include "util/fs/FileSystem.h"

namespace foldrune {

namespace {

constexpr const char* kGuideBelowPrefix = "/share/doc/foldrune/guide/index.html";

std::string executableFolder() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    std::string path(buffer, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/'));
}

struct LinkDefault {
    const char* key;
    const char* section;
};
// Ties a settings key to the guide section that stands in for it; a key not listed here has an
// empty default and so gives no addresses.
constexpr LinkDefault kLinkDefaults[] = {{kMakerLinkKey, "quindlo"}, {kCustomLinkKey, "custom"}};

}  // namespace

std::string findUserGuide(const std::vector<std::string>& candidates) {
    // The guide's own path, shown in the about box: no "bin/.." of the way it was found.
    for (const std::string& candidate : candidates) {
        if (fs::FileExists(candidate))
            return fs::realPath(candidate);
    }
    return {};
}

std::vector<std::string> userGuideCandidates(const std::string& exeFolder) {
    std::vector<std::string> candidates;
    // An unknown executable folder adds no candidate, as "/.." would lead to the root. The order
    // is the order of preference: an installed guide comes before the source tree's.
    if (!exeFolder.empty())
        candidates.push_back(exeFolder + "/.." + kGuideBelowPrefix);
#ifdef FOLDRUNE_INSTALL_PREFIX
    candidates.push_back(std::string(FOLDRUNE_INSTALL_PREFIX) + kGuideBelowPrefix);
#endif
#ifdef FOLDRUNE_SOURCE_DIR
    candidates.push_back(std::string(FOLDRUNE_SOURCE_DIR) + "/doc/guide/index.html");
#endif
    return candidates;
}

std::string userGuidePath() {
    return findUserGuide(userGuideCandidates(executableFolder()));
}

std::string guideSectionAddress(const std::string& guidePath, const std::string& section) {
    if (guidePath.empty())
        return {};
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(guidePath));
    url.setFragment(QString::fromStdString(section));
    // Full encoding turns a blank in the path into %20, so linkAddresses, which splits at blanks,
    // keeps the default as one address.
    return url.toString(QUrl::FullyEncoded).toStdString();
}

std::vector<std::string> linkAddresses(const SettingsStore& settings, const char* key,
                                       const std::string& guidePath) {
    std::string fallback;
    for (const LinkDefault& d : kLinkDefaults) {
        if (std::string(d.key) == key)
            fallback = guideSectionAddress(guidePath, d.section);
    }
    std::istringstream words(settings.value(kLinkSection, key, fallback));
    std::vector<std::string> addresses;
    // Extraction skips runs of blanks and line breaks, so "a  b" gives two addresses and a blank
    // value gives none.
    for (std::string address; words >> address;)
        addresses.push_back(address);
    return addresses;
}

bool isWebOrFileAddress(const std::string& address) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    // An address without a scheme, such as index.html, has an empty one here and is refused.
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("file");
}

}  // namespace foldrune
