// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/SpecialFolders.h"

#include "fs/Paths.h"
#include "shell/XdgUserDirs.h"
#include "text/Translate.h"
#include "text/Trim.h"

namespace foldrune {

namespace {

// True when some level of the path is "." or "..".
bool hasDotLevels(std::string_view path) {
    std::size_t start = 0;
    // The comparison includes path.size() so that the piece after a final slash is looked at too.
    // After the last level start becomes path.size() + 1, which ends the loop. "/a/.." is read as
    // "", "a" and "..", and the last one gives true.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view level = path.substr(start, end - start);
        if (level == "." || level == "..")
            return true;
        start = end + 1;
    }
    return false;
}

// True when path is folder itself or lies below it.
bool liesWithin(const std::string& path, const std::string& folder) {
    // The character after the prefix must be a slash, or "/home/annex" would count as lying within
    // "/home/ann". It is read only when the prefix matched and the lengths differ, so path is
    // longer than folder there. folder must come without a final slash.
    return path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

// The user-dirs key and the default folder name of the kinds that have one.
struct XdgFolder {
    SpecialFolderKind kind;
    const char* key;
    const char* fallback;
};
constexpr XdgFolder kXdgFolders[] = {
    {SpecialFolderKind::Documents, "XDG_DOCUMENTS_DIR", "Documents"},
    {SpecialFolderKind::Desktop, "XDG_DESKTOP_DIR", "Desktop"},
    {SpecialFolderKind::Pictures, "XDG_PICTURES_DIR", "Pictures"},
};

// The common browser caches, the first existing of which stands for the browser cache.
constexpr const char* kBrowserCaches[] = {"/.cache/mozilla/firefox", "/.cache/google-chrome",
                                          "/.cache/chromium"};

}  // namespace

std::vector<UserProfile> EnumUserProfiles(const UserAccounts& users, const std::string& ownHome,
                                          const FolderTest& exists, const std::atomic<bool>& stop) {
    // Starts with the one empty entry that stays at index 0; specialFolderRows relies on it and
    // begins at index 1.
    std::vector<UserProfile> profiles(1);
    // Adds one home folder under the name of its last level: "/home/ann" gives the name "ann". The
    // callers test that the folder exists; this only refuses what has no name and what is already
    // listed.
    const auto add = [&profiles](std::string_view given) {
        std::string home(fs::withoutTrailingSlash(given));
        const std::size_t cut = home.rfind('/');
        if (home.size() <= 1 || cut == std::string::npos || cut + 1 == home.size())
            return;
        // Paths are compared as text once the final slash is gone. The empty entry 0 is compared
        // as well, but cannot match because home is longer than one character here.
        for (const UserProfile& p : profiles) {
            if (p.path == home)
                return;
        }
        // The name has to be cut out before home is moved into the new entry.
        std::string name = home.substr(cut + 1);
        profiles.push_back({std::move(home), std::move(name)});
    };
    const unsigned me = users.currentUid();
    bool ownSeen = false;
    for (const UserAccount& account : users.accounts()) {
        // The running user's account is taken whatever its user id or shell, since those tests
        // stand in the other branch. ownHome replaces the home from the database when it is set.
        if (account.uid == me) {
            const std::string& home = ownHome.empty() ? account.home : ownHome;
            if (!ownSeen && !home.empty() && exists(home))
                add(home);
            // Set even when the home was not added, so the step after the loop runs only for a
            // user with no account in the list. A second account with the same user id is passed
            // over.
            ownSeen = true;
        } else if (account.uid >= 1000 && isLoginShell(account.shell) && !account.home.empty() &&
                   exists(account.home)) {
            add(account.home);
        }
        // Tested after each account, so a raised stop still leaves the first account handled. The
        // early return also skips the step that adds ownHome last.
        if (stop)
            return profiles;
    }
    if (!ownSeen && !ownHome.empty() && exists(ownHome))
        add(ownHome);
    return profiles;
}

const std::array<SpecialFolderCommand, 6>& specialFolderCommands() {
    // The prefixes and completion texts are kept untranslated: QT_TRANSLATE_NOOP only marks them
    // for the translation tools, and translated() looks them up at each use. Both must name the
    // same context, "foldrune::SpecialFolders", for the lookup to find them.
    static const std::array<SpecialFolderCommand, 6> commands{{
        {"menu_用户目录", SpecialFolderKind::Profile,
         QT_TRANSLATE_NOOP("foldrune::SpecialFolders", "电脑用户目录-"),
         QT_TRANSLATE_NOOP("foldrune::SpecialFolders", "添加全部电脑用户目录完成。")},
        {"menu_文档目录", SpecialFolderKind::Documents,
         QT_TRANSLATE_NOOP("foldrune::SpecialFolders", "电脑用户文档目录-"),
         QT_TRANSLATE_NOOP("foldrune::SpecialFolders", "添加全部电脑用户文档目录完成。")},
        {"menu_IE缓存目录", SpecialFolderKind::BrowserCache,
         QT_TRANSLATE_NOOP("foldrune::SpecialFolders", "电脑用户IE缓存目录-"),
         QT_TRANSLATE_NOOP("foldrune::SpecialFolders", "添加全部电脑用户IE缓存目录完成。")},
        {"menu_桌面目录", SpecialFolderKind::Desktop,
         QT_TRANSLATE_NOOP("foldrune::SpecialFolders", "电脑用户桌面目录-"),
         QT_TRANSLATE_NOOP("foldrune::SpecialFolders", "添加全部电脑用户桌面目录完成。")},
        {"menu_图片目录", SpecialFolderKind::Pictures,
         QT_TRANSLATE_NOOP("foldrune::SpecialFolders", "电脑用户图片目录-"),
         QT_TRANSLATE_NOOP("foldrune::SpecialFolders", "添加全部电脑用户图片目录完成。")},
        {"menu临时目录", SpecialFolderKind::Temporary,
         QT_TRANSLATE_NOOP("foldrune::SpecialFolders", "电脑用户临时目录-"),
         QT_TRANSLATE_NOOP("foldrune::SpecialFolders", "添加全部电脑用户临时目录完成。")},
    }};
    return commands;
}

std::string specialFolderCompletion(const SpecialFolderCommand& command, std::size_t unfit) {
    std::string text = translated("foldrune::SpecialFolders", command.completion);
    if (unfit > 0) {
        text += "\r\n" + fillIn(translated("foldrune::SpecialFolders",
                                           "有 %1 个文件夹的名称不是 UTF-8 编码或含有“|”、换行符，"
                                           "文件夹列表文件无法保存，已跳过。"),
                                {std::to_string(unfit)});
    }
    return text;
}

std::string linuxSpecialFolder(SpecialFolderKind kind, const std::string& profile,
                               const std::string& userDirsFile, bool ownProfile, const FolderTest& exists) {
    // The first three kinds are answered without the user-dirs file. Only the browser cache is
    // tested for existence here, because that test chooses among the candidates; specialFolderRows
    // tests the other folders.
    switch (kind) {
        case SpecialFolderKind::Profile:
            return fs::withTrailingSlash(profile);
        case SpecialFolderKind::Temporary:
            return profile + "/.cache/";
        case SpecialFolderKind::BrowserCache:
            for (const char* cache : kBrowserCaches) {
                if (exists(profile + cache))
                    return profile + cache + "/";
            }
            return {};
        default:
            break;
    }
    for (const XdgFolder& folder : kXdgFolders) {
        if (folder.kind != kind)
            continue;
        std::string path(
            fs::withoutTrailingSlash(xdgUserDir(readUserDirsFile(userDirsFile), folder.key, profile)));
        // The dot test is needed beside liesWithin, which compares text only: "/home/ann/../bob"
        // starts with "/home/ann/" and would pass as lying inside that profile. For another user
        // with the profile "/home/ann", a documents value of "/data/docs" is replaced by
        // "/home/ann/Documents".
        if (path.empty() || hasDotLevels(path) || (!ownProfile && !liesWithin(path, profile)))
            path = profile + "/" + folder.fallback;
        return fs::withTrailingSlash(path);
    }
    return {};
}

std::vector<SpecialFolderRow> specialFolderRows(const SpecialFolderCommand& command,
                                                const std::vector<UserProfile>& profiles,
                                                const ProfileSystem& system, const FolderTest& exists) {
    std::vector<SpecialFolderRow> rows;
    for (std::size_t i = 1; i < profiles.size(); ++i) {
        const std::string path(trimSpaces(profiles[i].path));
        if (path.empty())
            continue;
        const bool profileItself = command.kind == SpecialFolderKind::Profile;
        // The comparison is textual, so ownHome counts as the own profile only when it is spelled
        // like the entry's path. A match allows folders outside the profile and the use of
        // ownUserDirs.
        const bool own = !system.ownHome.empty() && path == system.ownHome;
        const std::string userDirs =
            own && !system.ownUserDirs.empty() ? system.ownUserDirs : path + "/.config/user-dirs.dirs";
        std::string candidate = linuxSpecialFolder(command.kind, path, userDirs, own, exists);
        // An empty candidate means that the profile has no folder of this kind, such as no known
        // browser cache. The profile command skips the test because EnumUserProfiles lists only
        // homes that passed it.
        if (candidate.empty() || (!profileItself && !exists(candidate)))
            continue;
        rows.push_back({translated("foldrune::SpecialFolders", command.prefix) + profiles[i].name,
                        std::move(candidate)});
    }
    return rows;
}

}  // namespace foldrune
