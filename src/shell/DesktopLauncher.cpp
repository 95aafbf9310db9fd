// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DesktopLauncher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>

#include "fs/AtomicFile.h"
#include "fs/FileSystem.h"
#include "fs/Paths.h"
#include "shell/AppInfo.h"
#include "shell/XdgUserDirs.h"
#include "text/Translate.h"

namespace foldrune {

namespace {

// Characters that make an Exec argument need quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

// The theme's icon, for a program whose own icon is not installed beside it.
constexpr const char* kFallbackIcon = "system-file-manager";
// The program's own icon below the install prefix, best first.
constexpr const char* kInstalledIcons[] = {"/../share/icons/hicolor/scalable/apps/foldrune.svg",
                                           "/../share/icons/hicolor/256x256/apps/foldrune.png"};

// Turns an unset variable into "", so callers test only for empty; building a std::string from
// getenv's null would be undefined behaviour.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string runningExecutable() {
    char buffer[4096];
    // readlink writes no terminating null, so the string is built from the returned length. A
    // failure gives "", on which MakeDesktopShortcut stops.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// Desktops that ask before starting a launcher (GNOME's desktop icons) start it without asking
// once the file is marked trusted in the file's metadata; elsewhere this does nothing.
void markTrustedWithGio(const std::string& path) {
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        return;
    QProcess process;
    // The arguments go as a list and not through a shell, so blanks or quotes in the path need no
    // quoting.
    process.start(gio, {QStringLiteral("set"), QString::fromStdString(path),
                        QStringLiteral("metadata::trusted"), QStringLiteral("true")});
    // Waits at most three seconds, so a gio that hangs cannot hold up the program; it is then
    // killed. The second wait collects the killed process before the QProcess is destroyed, and
    // returns at once when gio has already ended.
    if (!process.waitForFinished(3000))
        process.kill();
    process.waitForFinished(1000);
}

}  // namespace

std::string desktopFolder(const std::string& home, const std::string& userDirsFile) {
    // Both the configured folder and the fallback lose a trailing slash here; MakeShortcutFile
    // puts one back before it adds the file name.
    std::string folder = xdgUserDir(readUserDirsFile(userDirsFile), "XDG_DESKTOP_DIR", home);
    if (folder.empty())
        folder = home + "/Desktop";
    return std::string(fs::withoutTrailingSlash(folder));
}

std::string quoteExecArgument(std::string_view argument) {
    std::string out;
    // An empty argument is quoted too, since without quotes it would vanish from the Exec line.
    const bool quote = argument.empty() || argument.find_first_of(kReserved) != std::string_view::npos;
    if (quote)
        out += '"';
    for (const char c : argument) {
        // The percent sign is doubled with or without quotes, because field codes are expanded in
        // both. So /opt/my app/50% becomes "/opt/my app/50%%", quotes included, while /opt/50%
        // becomes /opt/50%% with none.
        if (c == '%')
            out += "%%";
        else if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            out += {'\\', c};
        else
            out += c;
    }
    if (quote)
        out += '"';
    return out;
}

std::string escapeEntryValue(std::string_view value) {
    std::string out;
    // Each value stands on one line of the entry, so a raw line break in a name would end it and
    // start a new key.
    for (const char c : value) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string launcherEntry(const std::string& name, const std::string& description, const std::string& target,
                          const std::string& folder, const std::string& icon) {
    // Exec is quoted first and escaped second, because a reader undoes the two in the opposite
    // order. A backslash in the target is doubled by the quoting and again by the escaping, so it
    // stands as four in the file. The other values take only the escaping.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name=" +
           escapeEntryValue(name) +
           "\n"
           "Comment=" +
           escapeEntryValue(description) +
           "\n"
           "Exec=" +
           escapeEntryValue(quoteExecArgument(target)) +
           "\n"
           "Path=" +
           escapeEntryValue(folder) +
           "\n"
           "Icon=" +
           escapeEntryValue(icon) +
           "\n"
           "Terminal=false\n"
           "Categories=Utility;FileTools;\n";
}

std::string launcherIcon(const std::string& target) {
    // For /usr/bin/foldrune the folder is /usr/bin, and the first candidate is
    // /usr/bin/../share/icons/hicolor/scalable/apps/foldrune.svg; realPath then removes the
    // "bin/.." before the path is written into the entry.
    const std::string folder = target.substr(0, target.rfind('/'));
    for (const char* icon : kInstalledIcons) {
        const std::string file = folder + icon;
        if (fs::FileExists(file))
            return fs::realPath(file);
    }
    return kFallbackIcon;
}

bool MakeShortcutFile(const std::string& name, const std::string& description, const std::string& target,
                      const std::string& folder, const std::function<void(const std::string&)>& markTrusted) {
    const std::string withSlash = fs::withTrailingSlash(folder);
    const std::string path = withSlash + name + ".desktop";
    // The slashed folder serves both as the start of the file's path and as the launcher's working
    // folder. The mode and the trust mark follow only a successful replacement, since both apply
    // to the finished file.
    if (!replaceFileAtomically(path,
                               launcherEntry(name, description, target, withSlash, launcherIcon(target)))
             .replaced)
        return false;
    ::chmod(path.c_str(), 0755);
    if (markTrusted)
        markTrusted(path);
    // True speaks for the written file alone; the results of chmod and of the marking are not
    // looked at.
    return true;
}

void MakeDesktopShortcut() {
    const std::string exe = runningExecutable();
    // On Linux the link of a deleted executable reads with " (deleted)" at its end, so this check
    // also ends the work when the program was removed while running.
    if (exe.empty() || !fs::FileExists(exe))
        return;
    const std::string home = environment("HOME");
    std::string config = environment("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is treated like an unset one, as the base directory specification
    // asks.
    if (config.empty() || config.front() != '/')
        config = home + "/.config";
    const std::string desktop = desktopFolder(home, config + "/user-dirs.dirs");
    // Without HOME the fallback would be /Desktop at the root, so an empty home ends here even if
    // that folder exists. A missing desktop folder is not created.
    if (home.empty() || !fs::FolderExists(desktop))
        return;
    MakeShortcutFile(kAppTitle, translated("foldrune::DesktopLauncher", kLauncherDescription), exe, desktop,
                     markTrustedWithGio);
}

}  // namespace foldrune
