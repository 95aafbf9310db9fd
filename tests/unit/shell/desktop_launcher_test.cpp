// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DesktopLauncher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <QStandardPaths>

#include "TestDir.h"

namespace foldrune {
namespace {

// The value of a key of a desktop entry, string escapes undone.
std::string entryValue(const std::string& text, const std::string& key) {
    // The leading newline ties the match to the start of a line, so a longer key that merely ends
    // in this one is not taken. A key on the very first line would be missed, but the group header
    // stands there.
    const std::size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos)
        return "<missing>";
    // The 2 skips the newline and the equals sign: after the 15 characters of "[Desktop Entry]",
    // Type is found at 15 and its value starts at 15 + 4 + 2 = 21.
    const std::size_t start = at + key.size() + 2;
    // On a last line without a newline, find gives npos; the count is then still huge and substr
    // cuts it at the end of the text.
    const std::string raw = text.substr(start, text.find('\n', start) - start);
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // A backslash takes the next character with it, so a doubled one yields a single backslash
        // and cannot start a second escape. One at the very end is kept as it is.
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            const char c = raw[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        } else {
            out += raw[i];
        }
    }
    return out;
}

// The program an Exec line starts: quotes and their escapes undone, "%%" read as "%".
std::string execProgram(const std::string& exec) {
    std::string out;
    const bool quoted = !exec.empty() && exec.front() == '"';
    for (std::size_t i = quoted ? 1 : 0; i < exec.size(); ++i) {
        // Only an unescaped quote gets here, since the branch below steps over a backslash and
        // copies the character after it; whatever follows the closing quote is left out.
        if (quoted && exec[i] == '"')
            break;
        if (quoted && exec[i] == '\\' && i + 1 < exec.size())
            ++i;
        else if (exec[i] == '%' && i + 1 < exec.size() && exec[i + 1] == '%')
            ++i;
        out += exec[i];
    }
    return out;
}

// Empty when desktop-file-validate accepts the file (or is not installed), else what it said.
std::string validate(const std::string& path) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    // The path is handed over as one argument without a shell, so spaces, quotes and dollar signs
    // in it need no escaping.
    process.start(tool, {QString::fromStdString(path)});
    process.waitForFinished(10000);
    const std::string said = (process.readAllStandardOutput() + process.readAllStandardError()).toStdString();
    return process.exitCode() == 0 && said.empty()
               ? std::string()
               : said + " (exit " + std::to_string(process.exitCode()) + ")";
}

TEST(DesktopLauncher, ExecArgumentsAreQuotedByTheEntryRules) {
    // A space or an apostrophe brings on the quotes; inside them the double quote, dollar sign,
    // backquote and backslash each get a backslash. A percent sign is doubled instead and does not
    // need quotes: 100% becomes 100%%.
    const struct {
        const char* argument;
        const char* quoted;
    } cases[] = {
        {"/usr/bin/foldrune", "/usr/bin/foldrune"},
        {"/opt/my apps/foldrune", "\"/opt/my apps/foldrune\""},
        {"/opt/it's/foldrune", "\"/opt/it's/foldrune\""},
        {"/opt/a\"b$c`d\\e/foldrune", "\"/opt/a\\\"b\\$c\\`d\\\\e/foldrune\""},
        {"/opt/100%/foldrune", "/opt/100%%/foldrune"},
        {"/opt/中文 目录/foldrune", "\"/opt/中文 目录/foldrune\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quoteExecArgument(c.argument), c.quoted) << c.argument;
    EXPECT_EQ(escapeEntryValue("a\\b\nc"), "a\\\\b\\nc");
}

TEST(DesktopLauncher, WrittenTwiceValidAndReadBack) {
    test::TestDir dir;
    const std::string desktop = dir.mkdir("桌面");
    int trusted = 0;
    const std::string first = dir / "bin/foldrune";
    // Mixes a space, both kinds of quote, a dollar sign and a percent sign, so the Exec value read
    // back below equals this path only if the entry escapes are undone first and the argument
    // quoting after them.
    const std::string second = dir / "my apps/it's \"q\" $HOME 100%/foldrune";
    ASSERT_TRUE(MakeShortcutFile("Foldrune", kLauncherDescription, first, desktop,
                                 [&](const std::string&) { ++trusted; }));
    // The same folder, now with a trailing slash: the path passed to the callback must still have
    // a single slash, and the second launcher must replace the first instead of standing beside
    // it.
    ASSERT_TRUE(MakeShortcutFile("Foldrune", kLauncherDescription, second, desktop + "/",
                                 [&](const std::string& path) {
                                     EXPECT_EQ(path, desktop + "/Foldrune.desktop");
                                     ++trusted;
                                 }));
    EXPECT_EQ(trusted, 2);
    EXPECT_EQ(test::folderEntries(desktop), std::vector<std::string>{"Foldrune.desktop"});

    const std::string path = desktop + "/Foldrune.desktop";
    const std::string text = test::TestDir::read(path);
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_EQ(entryValue(text, "Type"), "Application");
    EXPECT_EQ(entryValue(text, "Name"), "Foldrune");
    EXPECT_EQ(entryValue(text, "Comment"), "Quindlo软件帮助您提高到最佳的工作效率！");
    EXPECT_EQ(execProgram(entryValue(text, "Exec")), second);
    EXPECT_EQ(entryValue(text, "Path"), desktop + "/");
    EXPECT_NE(entryValue(text, "Icon"), "<missing>");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    EXPECT_EQ(validate(path), "");
}

// The launcher shows the program's own icon where it is installed beside the program, found by its
// real path (any prefix); the theme's icon otherwise.
TEST(DesktopLauncher, OwnIconWhereInstalled) {
    test::TestDir dir;
    const std::string program = dir.write("prefix/bin/foldrune");
    // Nothing is installed under the prefix yet, so a theme icon name comes back instead of a
    // path.
    EXPECT_EQ(launcherIcon(program), "system-file-manager");
    const std::string png = dir.write("prefix/share/icons/hicolor/256x256/apps/foldrune.png", "png");
    EXPECT_EQ(launcherIcon(program), png);
    const std::string svg = dir.write("prefix/share/icons/hicolor/scalable/apps/foldrune.svg", "<svg/>");
    // The PNG is still there, so this shows that the scalable icon is preferred when both exist.
    EXPECT_EQ(launcherIcon(program), svg);

    const std::string desktop = dir.mkdir("desktop");
    ASSERT_TRUE(MakeShortcutFile("Foldrune", kLauncherDescription, program, desktop));
    EXPECT_EQ(entryValue(test::TestDir::read(desktop + "/Foldrune.desktop"), "Icon"), svg);
}

TEST(DesktopLauncher, NotWrittenIntoAMissingFolder) {
    test::TestDir dir;
    EXPECT_FALSE(MakeShortcutFile("Foldrune", kLauncherDescription, "/usr/bin/foldrune", dir / "missing"));
}

TEST(DesktopLauncher, DesktopFolderFromUserDirs) {
    test::TestDir dir;
    const std::string dirs = dir.write("user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/桌面/\"\n");
    // $HOME is replaced by the first argument, not by the environment variable, and the trailing
    // slash is dropped. Without the file the answer is Desktop below that home.
    EXPECT_EQ(desktopFolder("/home/u", dirs), "/home/u/桌面");
    EXPECT_EQ(desktopFolder("/home/u", dir / "missing"), "/home/u/Desktop");
}

}  // namespace
}  // namespace foldrune
